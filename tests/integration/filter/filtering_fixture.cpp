/*
 * Provides the helpers and the fixture for the forum-filtering integration tests. Free functions
 * build demo-forum addresses and the markup expected around denied titles, and they parse
 * serialised pages back into rows for comparison. FilteringTest starts the program on a fresh data
 * directory for each test. It wraps the frame's postJob and markDeniedTitles hooks so that every
 * fetch job and mark request is recorded and then passed on, and it records each completed
 * document with its inner HTML. The wait helpers poll these records, or the engine, through
 * WaitUntil, starting from an index taken before the action so that earlier entries don't count.
 */
#include "filtering_fixture.h"

#include <optional>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTabWidget>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "platform/hosts.h"
#include "denylist/deny_list_file.h"
#include "platform/settings_store.h"
#include "res/resource.h"
#include "test_environment.h"
#include "frame/address_combo.h"

namespace kestrova::test {

// --- forum data and addresses ---------------------------------------------------

const tolva::ForumData &Data()
{
    return tolva::ForumData::instance();
}

// The ampersand is replaced first so the entities added by later replacements are not escaped
// again; for example "<속보> A&B" becomes "&lt;속보&gt; A&amp;B".
QString SerialisedText(const std::string &text)
{
    QString s = Q(text);
    s.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    s.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    s.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    s.replace(QChar(0xA0), QStringLiteral("&nbsp;"));
    return s;
}

QString AuthorOf(int articleId)
{
    return Q(Data().authorCodeOf(tolva::ids::kFreeBoard, articleId));
}

std::vector<const tolva::Article *> PageArticles(int pageNo)
{
    return Data().pageRows(*Data().board(tolva::ids::kFreeBoard), pageNo);
}

QString ListUrl(const QString &boardId)
{
    return ForumBaseUrl() + QStringLiteral("/gaia/do/debate/list?bbsId=") + boardId;
}

QString ArticleUrl(int articleId, const QString &boardId)
{
    const tolva::Board *board = Data().board(boardId.toStdString());
    // Falls back to page 1 when the forum data has no board with this id.
    const int page = board ? Data().pageOf(*board, articleId) : 1;
    return ForumBaseUrl() + QStringLiteral("/gaia/do/debate/read?bbsId=%1&articleId=%2&pageNo=%3").arg(boardId).arg(articleId).arg(page);
}

QString BestPageUrl(const QString &boardId)
{
    return ForumBaseUrl() + QStringLiteral("/gaia/do/debate/agreeBasedBestArticleContent?bbsId=") + boardId;
}

QString ProfileUrl(const QString &code, bool withGroupId)
{
    return ForumBaseUrl() + QStringLiteral("/profile/list?key=") + code
        + (withGroupId ? QStringLiteral("&group_id=1") : QString());
}

QString RewriteFont(bool wholeWhite)
{
    return wholeWhite ? QStringLiteral("<FONT color=#FFFFFF>") : QStringLiteral("<FONT color=#DFDFDF>");
}

QString MarkFont(bool wholeWhite)
{
    return wholeWhite ? QStringLiteral("<FONT color=#FFFFFF style=background-color:white>")
                      : QStringLiteral("<FONT color=#DFDFDF style=background-color:white>");
}

QList<ShownRow> ShownRows(const QString &pageHtml, const QString &numberTag, const QString &subjectTag)
{
    QList<ShownRow> rows;
    // The scan starts at the "게시판 리스트" heading, so number tags before it are ignored; if the
    // heading is absent, pos is -1 and the loop never runs, giving an empty list.
    qsizetype pos = pageHtml.indexOf(QStringLiteral("게시판 리스트"));
    while (pos >= 0 && (pos = pageHtml.indexOf(numberTag, pos)) >= 0) {
        pos += numberTag.size();
        // Each search below starts from the previous result, and a -1 carries through, so a row
        // cut short ends the whole scan at the break.
        const qsizetype numberEnd = pageHtml.indexOf(QLatin1Char('<'), pos);
        const qsizetype subject = numberEnd < 0 ? -1 : pageHtml.indexOf(subjectTag, numberEnd);
        const qsizetype tagEnd = subject < 0 ? -1 : pageHtml.indexOf(QLatin1Char('>'), subject + subjectTag.size());
        const qsizetype linkEnd = tagEnd < 0 ? -1 : pageHtml.indexOf(QStringLiteral("</A>"), tagEnd);
        if (linkEnd < 0)
            break;
        // The number is the text from the number tag up to the next '<', so "<SPAN
        // class=num>100298</SPAN>" gives 100298. The markup is everything between the '>' closing
        // the opening A tag and "</A>".
        rows.append({pageHtml.mid(pos, numberEnd - pos).toInt(), pageHtml.mid(tagEnd + 1, linkEnd - tagEnd - 1)});
        // Resumes after this row's link so the next search finds the following row.
        pos = linkEnd;
    }
    return rows;
}

QString ExpectedLinkMarkup(const std::string &title, bool rewriteGrey, int marks, bool wholeWhite)
{
    QString markup = SerialisedText(title);
    // Marks wrap from the inside out, and the rewrite's font goes outermost; with marks=2,
    // rewriteGrey and not wholeWhite this gives <FONT color=#DFDFDF>, then two mark fonts, then
    // the title and three kFontEnd.
    for (int i = 0; i < marks; ++i)
        markup = MarkFont(wholeWhite) + markup + kFontEnd;
    if (rewriteGrey)
        markup = RewriteFont(wholeWhite) + markup + kFontEnd;
    return markup;
}

void ExpectRows(const QList<ShownRow> &rows, const std::vector<const tolva::Article *> &articles,
                const std::function<QString(const tolva::Article &)> &expected)
{
    // ASSERT returns before the loop when the counts differ, so indexing rows by the article index
    // stays in range.
    ASSERT_EQ(size_t(rows.size()), articles.size());
    for (size_t i = 0; i < articles.size(); ++i) {
        EXPECT_EQ(rows[qsizetype(i)].articleId, articles[i]->id) << "row " << i;
        EXPECT_EQ(rows[qsizetype(i)].linkMarkup, expected(*articles[i])) << "article " << articles[i]->id;
    }
}

// --- waiting for the engine ----------------------------------------------------------

web::DocumentSnapshot LiveSnapshot(web::HtmlView &view)
{
    // Shared state: an answer that comes after the time-out must not write to a dead frame.
    auto state = std::make_shared<std::pair<bool, web::DocumentSnapshot>>();
    view.TakeSnapshot([state](const web::DocumentSnapshot &snapshot) {
        state->second = snapshot;
        state->first = true;
    });
    // If WaitUntil gives up, state->second is still default-constructed and that empty snapshot is
    // returned.
    WaitUntil([&] { return state->first; });
    return state->second;
}

// --- the running program ---------------------------------------------------------------

void FilteringTest::SetUp()
{
    // Fresh settings and data for every test, also when one process runs several.
    qputenv("KESTROVA_DATA_DIR", MakeTempDir(QStringLiteral("data")).toLocal8Bit());
    ASSERT_NO_FATAL_FAILURE(StartProgram());
}

void FilteringTest::Restart()
{
    // The callback is cleared before closing so no test callback runs while the program shuts
    // down. The records are cleared after CloseProgram, so anything recorded during closing is
    // dropped too and indices start again at zero.
    onCompletion = nullptr;
    CloseProgram();
    completions.clear();
    jobs.clear();
    markCalls.clear();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
}

void FilteringTest::StartProgram()
{
    // Written before launch so the program starts with new tabs on and the web filter, whole-white
    // colour and auto profile off; tests change these later through the frame's commands.
    WriteWorkspaceInt(QStringLiteral("UseNewTab"), 1);
    WriteWorkspaceInt(QStringLiteral("UseWebFilter"), 0);
    WriteWorkspaceInt(QStringLiteral("WholeWhite"), 0);
    WriteWorkspaceInt(QStringLiteral("UseAutoProfile"), 0);

    // Questions (deny-list blocks, broadcasts) are answered No and recorded.
    InstallPromptAnswers();

    ASSERT_NO_FATAL_FAILURE(LaunchProgram(false));

    // Watch what goes to the fetch thread and what comes back as marking.
    auto post = frame->fetchJobs().postJob;
    // The previous hook is captured and called after recording, so jobs still reach the fetch
    // thread; it may be empty, hence the check.
    frame->fetchJobs().postJob = [this, post](const FetchJob &job) {
        jobs.push_back(job);
        if (post)
            post(job);
    };
    auto mark = frame->fetchJobs().markDeniedTitles;
    frame->fetchJobs().markDeniedTitles = [this, mark](const QString &boardId) {
        markCalls << boardId;
        if (mark)
            mark(boardId);
    };
    QObject::connect(view, &web::HtmlView::documentCompleted, view, [this](const QString &url) {
        const web::HtmlDocument *doc = view->GetHtmlDocument();
        // The HTML is copied at completion so later marking does not change the record; with no
        // document the entry gets an empty string.
        completions.append({url, doc ? doc->RootInnerHtml() : QString()});
        // A copy: the callback may replace itself.
        if (const auto callback = onCompletion)
            callback(completions.last());
    });
    // The first tab starts on the portal's home page.
    ASSERT_TRUE(WaitUntil([&] { return !completions.isEmpty(); })) << "the first tab never completed";
}

void FilteringTest::TearDown()
{
    onCompletion = nullptr;
    RemovePromptAnswers();
    CloseProgram();
}

void FilteringTest::SetUseWebFilter(bool on)
{
    // The command toggles the setting, so it is sent only when the current value differs; the
    // assert confirms the result.
    if ((app->workspace().useWebFilter()) != on)
        frame->OnCommand(res::ID_USE_WEB_FILTER);
    ASSERT_EQ(app->workspace().useWebFilter(), on);
}

void FilteringTest::SetWholeWhite(bool on)
{
    if ((app->workspace().wholeWhite()) != on)
        frame->OnCommand(res::ID_WHOLE_WHITE);
    ASSERT_EQ(app->workspace().wholeWhite(), on);
}

void FilteringTest::Deny(const QString &code)
{
    frame->stores().AddDenied(DenyListEntry{code, QString(), 0});
}

bool FilteringTest::Open(const QString &url, const QString &completesAs)
{
    // The index is taken before navigating so only completions caused by this navigation can
    // match.
    const int from = int(completions.size());
    view->Navigate2(url);
    return WaitForCompletion(completesAs.isEmpty() ? url : completesAs, from) >= 0;
}

int FilteringTest::WaitForCompletion(const QString &url, int from)
{
    int found = -1;
    WaitUntil(
        [&] {
            for (int i = from; i < completions.size(); ++i)
                if (completions[i].url == url)
                    return (found = i) >= 0;
            return false;
        });
    // Stays -1 when WaitUntil times out without a match.
    return found;
}

int FilteringTest::MarkCalls(const QString &boardId) const
{
    return int(markCalls.count(boardId));
}

bool FilteringTest::WaitForMarkCalls(const QString &boardId, int count)
{
    return WaitUntil([&] { return MarkCalls(boardId) >= count; });
}

web::DocumentSnapshot FilteringTest::WaitForLive(const std::function<bool(const web::DocumentSnapshot &)> &done)
{
    web::DocumentSnapshot snapshot;
    WaitUntil([&] {
        // A new snapshot is taken on every poll, and each one waits for the engine's own answer.
        snapshot = LiveSnapshot(*view);
        return done(snapshot);
    });
    return snapshot;
}

void FilteringTest::RunInPage(const QString &script)
{
    // Returns at once, without waiting for the script or any result.
    view->engineView()->page()->runJavaScript(script, 0);
}

QVariant FilteringTest::EvalInPage(const QString &script)
{
    auto answer = std::make_shared<std::optional<QVariant>>();
    view->engineView()->page()->runJavaScript(script, 0, [answer](const QVariant &v) { *answer = v; });
    WaitUntil([&] { return answer->has_value(); });
    // value_or yields an invalid QVariant when the page did not answer before WaitUntil gave up.
    return answer->value_or(QVariant());
}

void FilteringTest::ExpectWindowAnswersWhileFetching()
{
    ASSERT_TRUE(view->IsFetchingList());
    QTabWidget *tabs = frame->tabWidget();
    // The tab is looked up through the view's parent widget, which is the page held by the tab
    // widget.
    EXPECT_EQ(tabs->tabText(tabs->indexOf(view->parentWidget())), QStringLiteral("불러오는 중…"));
    EXPECT_TRUE(frame->statusPaneText().startsWith(QStringLiteral("게시판 목록을 불러오는 중입니다: ")))
        << frame->statusPaneText().toStdString();

    // The event loop runs: a queued call comes while the fetch goes on.
    bool ran = false;
    bool fetchingThen = false;
    // A zero-delay timer runs only when the event loop processes events, so its running at all
    // shows the loop is not blocked; it also records whether the fetch was still going then.
    QTimer::singleShot(0, view, [&] {
        ran = true;
        fetchingThen = view->IsFetchingList();
    });
    ASSERT_TRUE(WaitUntil([&] { return ran; }));
    EXPECT_TRUE(fetchingThen);

    // Another tab opens and completes its page while the fetch goes on.
    frame->OnCommand(res::ID_FILE_NEW);
    CKestrovaView *second = frame->activeView();
    ASSERT_NE(second, view);
    bool completed = false;
    bool fetchingMeanwhile = false;
    // The lambda captures locals by reference, so the connection is dropped right after the wait,
    // before those locals go out of scope.
    const QMetaObject::Connection watch = QObject::connect(second, &web::HtmlView::documentCompleted, second, [&] {
        completed = true;
        fetchingMeanwhile = view->IsFetchingList();
    });
    const bool secondCompleted = WaitUntil([&] { return completed; });
    QObject::disconnect(watch);
    ASSERT_TRUE(secondCompleted);
    EXPECT_TRUE(fetchingMeanwhile);
    // Closes the second tab, which is active, and the first tab is expected to become active
    // again.
    frame->OnCommand(res::ID_FILE_CLOSE);
    ASSERT_EQ(frame->activeView(), view);
}

int FilteringTest::CountCompletions(const QString &url, int from) const
{
    int count = 0;
    for (int i = from; i < completions.size(); ++i)
        count += completions[i].url == url;
    return count;
}

std::vector<AuthorJob> FilteringTest::AuthorJobs() const
{
    std::vector<AuthorJob> result;
    for (const FetchJob &job : jobs)
        if (const AuthorJob *authorJob = std::get_if<AuthorJob>(&job))
            result.push_back(*authorJob);
    return result;
}

QString FilteringTest::AddressText() const
{
    // Gives an empty string when the frame has no address combo.
    return frame->addressCombo() ? frame->addressCombo()->currentText() : QString();
}

} // namespace kestrova::test
