#pragma once
// A running program against the demo forum, for the tests of forum filtering:
// one demo forum per test process (the program reads its host names once),
// the application object and the main frame with its first tab, the jobs the
// frame posts to the fetch thread and the boards whose titles it has the
// active tab mark, and the live document read back from the engine.
#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "wait_until.h"
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/hosts.h"
#include "app/kestrova_app.h"
#include "view/kestrova_doc.h"
#include "demo_forum.h"
#include "forum_environment.h"
#include "forum_data.h"
#include "frame/main_frame.h"
#include "net/fetch_records.h"
#include "platform/ui/prompt.h"
#include "platform/web/html_document.h"
#include "view/kestrova_view.h"
#include "running_program.h"
#include "qstring_printer.h"
#include "scripted_prompts.h"


namespace kestrova::test {

// The generated forum and texts from it.
const tolva::ForumData &Data();
inline QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}
// A text as the rendering control serialises it inside an element ("&", "<",
// ">" and the no-break space as entities).
QString SerialisedText(const std::string &text);
// The code of the author of an article of the free-debate board.
QString AuthorOf(int articleId);
// The articles of a page of the free-debate board, in row order.
std::vector<const tolva::Article *> PageArticles(int pageNo);

// Addresses on the demo forum.
QString ListUrl(const QString &boardId = QStringLiteral("D003"));
QString ArticleUrl(int articleId, const QString &boardId = QStringLiteral("D003"));
QString BestPageUrl(const QString &boardId = QStringLiteral("D003"));
QString ProfileUrl(const QString &code, bool withGroupId = true);

// The opening tags the program writes around denied text.
QString RewriteFont(bool wholeWhite); // the list rewrite, as serialised: <FONT color=#DFDFDF>
QString MarkFont(bool wholeWhite);    // the deny mark, as serialised: <FONT color=... style=background-color:white>
inline const QString kFontEnd = QStringLiteral("</FONT>");

// One row of a board list in the serialised live page: the article number
// shown in the row and the markup inside its title link.
struct ShownRow {
    qint32 articleId = 0;
    QString linkMarkup;
};
// The rows behind "게시판 리스트" in page order. A row is found by the tag
// before its number and the tag before its title link (list pages by default,
// "<TD class=gLno>" and "<TD class=gLsubject><A " on best-article pages).
QList<ShownRow> ShownRows(const QString &pageHtml, const QString &numberTag = QStringLiteral("<SPAN class=num>"),
                          const QString &subjectTag = QStringLiteral("<SPAN class=subject><A "));
// The link markup of a row's title: the title wrapped in the rewrite's font
// (outside) and in `marks` deny marks (inside).
QString ExpectedLinkMarkup(const std::string &title, bool rewriteGrey, int marks, bool wholeWhite = false);

// Checks the shown rows against the articles the page lists, in order: each
// row's number, and its link markup as `expected` gives it for the article.
void ExpectRows(const QList<ShownRow> &rows, const std::vector<const tolva::Article *> &articles,
                const std::function<QString(const tolva::Article &)> &expected);

// A fresh read-only snapshot of the live page and its frames.
web::DocumentSnapshot LiveSnapshot(web::HtmlView &view);

class FilteringTest : public ::testing::Test, protected ScriptedPrompts, protected RunningProgram {
protected:
    void SetUp() override;
    void TearDown() override;
    // Closes the program as the reader does and starts it again on the same data.
    void Restart();

    // The program on this test's data, its first tab on the portal, watched.
    void StartProgram();
    // Settings, through the frame's own commands.
    void SetUseWebFilter(bool on);
    void SetWholeWhite(bool on);
    void Deny(const QString &code);

    struct Completion {
        QString url;
        QString innerHtml; // the document as it completed, before any later mark
    };

    // Navigates the tab and waits until a document whose URL is `completesAs`
    // (the URL itself when empty) has completed after this call.
    bool Open(const QString &url, const QString &completesAs = {});
    // Waits for a completion with this URL at index `from` or later; its index, or -1.
    int WaitForCompletion(const QString &url, int from);
    // Waits until the frame has had the active tab mark the titles of the board
    // `count` times in all.
    bool WaitForMarkCalls(const QString &boardId, int count);
    int MarkCalls(const QString &boardId) const;
    // Polls the live page until `done` holds for its snapshot; the last snapshot.
    web::DocumentSnapshot WaitForLive(const std::function<bool(const web::DocumentSnapshot &)> &done);

    // Runs a script in the page's own world (as the user's clicks would act).
    void RunInPage(const QString &script);
    // Runs a script in the page's own world and gives back its value (invalid
    // when the page did not answer).
    QVariant EvalInPage(const QString &script);

    // While the first tab fetches a list page its server does not finish: the
    // tab shows it is loading, queued calls run, and a second tab loads its
    // page (and is closed again), all while the fetch goes on.
    void ExpectWindowAnswersWhileFetching();
    // The number of completions at index `from` or later with this URL.
    int CountCompletions(const QString &url, int from) const;

    // The jobs of one kind posted to the fetch thread, in order.
    std::vector<AuthorJob> AuthorJobs() const;
    QString AddressText() const;


    QList<Completion> completions;
    std::vector<FetchJob> jobs;   // every job the frame posted
    QStringList markCalls;        // the board ids the active tab was asked to mark
    // Called right after each completion was recorded (before the next event).
    std::function<void(const Completion &)> onCompletion;
};

} // namespace kestrova::test
