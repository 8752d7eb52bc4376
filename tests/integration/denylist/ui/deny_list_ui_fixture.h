#pragma once
// A running program for the deny-list tests: the application object, the main
// frame with its first tab (on the loopback site), a fresh data directory, and
// every message box answered by a script and recorded.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <deque>
#include <ostream>
#include <functional>
#include <memory>
#include <vector>

#include "app/kestrova_app.h"
#include "denylist/kestrova_stores.h"
#include "frame/main_frame.h"
#include "platform/ui/prompt.h"
#include "platform/web/html_document.h"
#include "view/kestrova_view.h"
#include "loopback_server.h"
#include "running_program.h"
#include "qstring_printer.h"
#include "scripted_prompts.h"

namespace kestrova::test {

// The sites the program talks to, for the whole test process: every host name
// of the program points at this one server, and paths without a page of their
// own get a small empty page.
LoopbackServer &Site();

// The page HTML of a forum article whose body is `body`, as the rendering
// control serialises it.
QString ArticleHtml(const QString &body);
// The HTML of a forum article by `authorCode` (no author link when empty)
// whose body is `body`.
QString AuthoredArticleHtml(const QString &authorCode, const QString &body = QStringLiteral("<p>본문</p>"));
// "KestrovaDenyListStart<BR>" + each code + "<BR>" + "KestrovaDenyListEnd",
// the way a posted block reads in the page HTML.
QString PostedBlock(const QStringList &codes);
// Codes "c0", "c1", ... of the given count.
QStringList NumberedCodes(int count);
QStringList CodesOf(const std::deque<DenyListEntry> &entries);

// Runs `answer` on the modal dialog of this class as soon as one is shown
// (the code that opens it waits in the dialog's own loop meanwhile).
void WhenModalShown(const std::function<bool(QWidget *modal)> &isIt, const std::function<void(QWidget *modal)> &answer);
template <typename Dialog>
void WhenModalShown(const std::function<void(Dialog *dialog)> &answer)
{
    WhenModalShown([](QWidget *w) { return qobject_cast<Dialog *>(w) != nullptr; },
                   [answer](QWidget *w) { answer(qobject_cast<Dialog *>(w)); });
}

class DenyListUiTest : public ::testing::Test, protected ScriptedPrompts, protected RunningProgram {
protected:
    void SetUp() override;
    void TearDown() override;

    // Serves `html` at `url` on the site, loads it in the tab and waits until
    // the tab has handled the completed page.
    void ShowPage(CKestrovaView *tab, const QString &url, const QString &html);
    // The same at an address of its own that is no forum page.
    void ShowDocument(CKestrovaView *tab, const QString &html);
    // Loads an article of its own at a forum article address, by an author
    // with a profile link, whose body is `body`, and checks that the tab
    // raised its deny-list alert on completing it, as it does for an article
    // that posts a deny list while the tab has no alert open.
    void ShowPostedArticle(CKestrovaView *tab, const QString &body);
    // The same with a block of `codes` as the body (PostedBlock).
    void ShowPostedList(CKestrovaView *tab, const QStringList &codes);
    void SetDenyList(const std::vector<DenyListEntry> &entries);

    QStringList promptTexts() const;

    QString appTitle() const;

    QString dataDir;

private:
    int m_shownPages = 0;
    int m_postedArticles = 0;
};

} // namespace kestrova::test
