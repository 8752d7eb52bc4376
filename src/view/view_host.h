#pragma once
// What a tab's view needs of the window around it (the main frame), handed to
// the view when it is made: the stores and the background fetch jobs, the
// settings, the recommended-best windows, the status and address bars, and
// the tabs.
#include <QString>

#include "denylist/ui/deny_list_host.h"

namespace kestrova {

class CKestrovaView;
class FetchJobs;
class RecomWindows;
class Workspace;

class ViewHost : public DenyListHost {
public:
    virtual FetchJobs &fetchJobs() = 0;
    virtual Workspace &workspace() = 0;
    virtual RecomWindows &recomWindows() = 0;
    virtual void SetStatusText(const QString &text) = 0;
    // The active tab's count of denied titles and comments on its page;
    // empty when it has none.
    virtual void SetDenyCountText(const QString &text) = 0;
    // Replaces the address box's text, except while the reader is typing
    // there or holds an unconfirmed edit (unless `replaceTyped`).
    virtual void SetAddressText(const QString &text, bool replaceTyped = false) = 0;
    // Opens a new tab on the portal's home page and makes it the active one;
    // false when it could not be made.
    virtual bool OnFileNew() = 0;
    virtual CKestrovaView *activeView() const = 0; // null with no tab open

protected:
    ~ViewHost() = default;
};

} // namespace kestrova
