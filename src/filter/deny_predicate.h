#pragma once
// The one question the scans ask about an author: is this code on the deny
// list? The stores answer it (KestrovaStores::IsDenied); the scans only see the
// predicate, so they can run without a frame.
#include <QString>
#include <functional>

namespace kestrova::filter {

using IsDeniedFn = std::function<bool(const QString &code)>;

// An unset predicate denies nobody.
inline bool AskDenied(const IsDeniedFn &isDenied, const QString &code)
{
    return isDenied && isDenied(code);
}

} // namespace kestrova::filter
