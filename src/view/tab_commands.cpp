/*
 * Holds the fixed table of per-tab commands and looks a command up by id. Each entry covers an
 * inclusive id range and has a handler and an optional enabled test. A caller finds the entry with
 * FindTabCommand, checks IsTabCommandEnabled against the tab's view, and then calls run with the
 * view and the id. Every handler that reaches the stores through storesOf is paired with hasHost
 * or a test built on it, so the check must come before run.
 */
#include "view/tab_commands.h"

#include "denylist/ui/deny_list_commands.h"
#include "denylist/ui/deny_list_file_commands.h"
#include "denylist/ui/deny_list_import.h"
#include "denylist/ui/followed_lists.h"
#include "denylist/ui/words_tags_commands.h"
#include "filter/page_filters.h"
#include "res/resource.h"
#include "view/kestrova_view.h"
#include "view/site_addresses.h"
#include "view/view_host.h"

namespace kestrova {

namespace {

// Serves as the enabled test for every command that needs the frame's stores.
bool hasHost(const CKestrovaView &view)
{
    return view.host() != nullptr;
}

KestrovaStores &storesOf(CKestrovaView &view)
{
    // Dereferences the host without a check, so it needs hasHost to have passed.
    return view.host()->stores();
}

// Denies the author shown for `days` (0: for good), or undenies.
void toggleAuthor(CKestrovaView &v, int days)
{
    // Passes the page's current URL and the author code along with the period; the store side
    // decides between deny and undeny.
    ToggleAuthor(&v, storesOf(v), v.currentUrl(), v.authorCode(), days);
}

void navigateSite(CKestrovaView &v, int id)
{
    // The handler receives the actual id of the range, so one entry serves all nine sites and
    // SiteAddress picks the address.
    v.Navigate2(SiteAddress(id));
}

// FindTabCommand takes the first entry whose range holds the id, so order decides the winner if
// ranges ever overlap. The range ID_SITE_1..ID_SITE_9 assumes those ids are contiguous.
const TabCommand kTabCommands[] = {
    {res::ID_GO_BACK, res::ID_GO_BACK, [](CKestrovaView &v, int) { v.OnGoBack(); },
     [](const CKestrovaView &v) { return v.CanGoBack(); }},
    {res::ID_GO_FORWARD, res::ID_GO_FORWARD, [](CKestrovaView &v, int) { v.OnGoForward(); },
     [](const CKestrovaView &v) { return v.CanGoForward(); }},
    {res::ID_STOP, res::ID_STOP, [](CKestrovaView &v, int) { v.OnStop(); },
     [](const CKestrovaView &v) { return v.IsLoading() || v.IsFetchingList(); }},
    {res::ID_REFRESH, res::ID_REFRESH, [](CKestrovaView &v, int) { v.OnReload(); }, nullptr},
    {res::ID_RECOM_BEST, res::ID_RECOM_BEST, [](CKestrovaView &v, int) { v.OnRecomBest(); }, hasHost},
    {res::ID_SITE_1, res::ID_SITE_9, navigateSite, nullptr},
    {res::ID_LATEST_VERSION, res::ID_LATEST_VERSION, navigateSite, nullptr},
    {res::ID_BROADCAST_SEARCH, res::ID_BROADCAST_SEARCH, navigateSite, nullptr},

    {res::ID_DENY_ADD_CODE, res::ID_DENY_ADD_CODE, [](CKestrovaView &v, int) { AddDenyCodeByDialog(&v, storesOf(v)); },
     hasHost},
    {res::ID_DENY_VIEW_LIST, res::ID_DENY_VIEW_LIST,
     [](CKestrovaView &v, int) { v.OnDenyListView(); }, hasHost},
    {res::ID_DENY_TOGGLE_CURRENT, res::ID_DENY_TOGGLE_CURRENT, [](CKestrovaView &v, int) { toggleAuthor(v, 0); },
     hasHost},
    {res::ID_DENY_TOGGLE_1DAY, res::ID_DENY_TOGGLE_1DAY, [](CKestrovaView &v, int) { toggleAuthor(v, 1); }, hasHost},
    {res::ID_DENY_TOGGLE_7DAYS, res::ID_DENY_TOGGLE_7DAYS, [](CKestrovaView &v, int) { toggleAuthor(v, 7); }, hasHost},
    {res::ID_DENY_TOGGLE_30DAYS, res::ID_DENY_TOGGLE_30DAYS, [](CKestrovaView &v, int) { toggleAuthor(v, 30); },
     hasHost},
    {res::ID_DENY_COPY_CLIPBOARD, res::ID_DENY_COPY_CLIPBOARD, [](CKestrovaView &v, int) { CopyDenyList(storesOf(v)); },
     hasHost},
    {res::ID_DENY_DELETE_ALL, res::ID_DENY_DELETE_ALL, [](CKestrovaView &v, int) { DeleteAllDenied(&v, storesOf(v)); },
     hasHost},
    {res::ID_DENY_FIND_SHARED, res::ID_DENY_FIND_SHARED,
     [](CKestrovaView &v, int) { v.Navigate2(ForumSubjectSearchUrl(QStringLiteral("Kestrova 차단 리스트"))); }, hasHost},
    {res::ID_DENY_UNDO_IMPORT, res::ID_DENY_UNDO_IMPORT, [](CKestrovaView &v, int) { UndoLastImport(&v, storesOf(v)); },
     hasHost},
    {res::ID_DENY_EXPORT_FILE, res::ID_DENY_EXPORT_FILE,
     [](CKestrovaView &v, int) { ExportDenyListToFile(&v, storesOf(v)); }, hasHost},
    {res::ID_DENY_IMPORT_FILE, res::ID_DENY_IMPORT_FILE,
     [](CKestrovaView &v, int) { ImportDenyListFromFile(&v, storesOf(v)); }, hasHost},
    // The article itself, not a frame of it that completed later.
    {res::ID_DENY_FOLLOW_LIST, res::ID_DENY_FOLLOW_LIST,
     [](CKestrovaView &v, int) {
         // The followed list is keyed by the followable article URL, and the handler hands over
         // the document's current HTML.
         ToggleFollowList(&v, storesOf(v), v.FollowableArticleUrl(), filter::GetDocumentHtml(v.htmlDocument()));
     },
     hasHost},
    // The page's selection as a word filter; the tag of the author named.
    {res::ID_WORD_DENY_SELECTION, res::ID_WORD_DENY_SELECTION,
     [](CKestrovaView &v, int) {
         // The dialog may return no filter (an empty optional); the open page is filtered again
         // only when a new word filter was made.
         if (const std::optional<WordFilter> filter = AddWordFilterByDialog(&v, storesOf(v), v.SelectedText()))
             v.FilterNewWord(*filter);
     },
     [](const CKestrovaView &v) { return hasHost(v) && !PhraseOfSelection(v.SelectedText()).isEmpty(); }},
    {res::ID_AUTHOR_TAG, res::ID_AUTHOR_TAG,
     [](CKestrovaView &v, int) { TagAuthorByDialog(&v, storesOf(v), v.TagTargetCode()); },
     [](const CKestrovaView &v) { return hasHost(v) && !v.TagTargetCode().isEmpty(); }},
};

} // namespace

// A span over the static table, valid for the program's lifetime.
std::span<const TabCommand> TabCommands()
{
    return kTabCommands;
}

// A linear scan with inclusive bounds. For example, an id equal to ID_SITE_9 matches the site
// entry as its last value.
const TabCommand *FindTabCommand(int id)
{
    for (const TabCommand &command : kTabCommands)
        if (id >= command.first && id <= command.last)
            return &command;
    return nullptr;
}

bool IsTabCommandEnabled(const TabCommand &command, const CKestrovaView &view)
{
    // An entry without an enabled test is always enabled.
    return !command.enabled || command.enabled(view);
}

} // namespace kestrova
