#pragma once
// What the deny-list windows need of the window that owns the deny list (the
// main frame): its stores, and a way to open a page in the current tab.
#include <QString>

namespace kestrova {

class KestrovaStores;

class DenyListHost {
public:
    virtual KestrovaStores &stores() = 0;
    // Opens the address in the active tab; nothing without a tab.
    virtual void NavigateActiveTab(const QString &url) = 0;

protected:
    ~DenyListHost() = default;
};

} // namespace kestrova
