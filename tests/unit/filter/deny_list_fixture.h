#pragma once
// A deny list held by the real stores, asked through the scans' predicate.
#include <QStringList>

#include "denylist/kestrova_stores.h"
#include "filter/deny_predicate.h"

namespace kestrova::filter::test {

struct DenyList {
    KestrovaStores stores;
    explicit DenyList(const QStringList &codes)
    {
        // AddDenied takes a code twice, as the list may hold it.
        for (const QString &code : codes)
            stores.AddDenied({code, QString(), 0});
    }
    IsDeniedFn predicate() const
    {
        return [this](const QString &code) { return stores.IsDenied(code); };
    }
};

} // namespace kestrova::filter::test
