// The deny-list commands of the tab view, driven as the ribbon drives them.
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <optional>

#include "platform/hosts.h"
#include "denylist/ui/deny_list_commands.h"
#include "denylist/ui/dlg_deny_list_add.h"
#include "deny_list_ui_fixture.h"
#include "platform/code_page.h"
#include "platform/ui/clipboard.h"
#include "res/resource.h"
#include "stores_setup.h"

namespace kestrova::test {
namespace {

// The clipboard as another program of the desktop reads it. The event loop
// runs meanwhile, so this process can hand its clipboard over.
QByteArray ReadClipboardFromOutside()
{
    // xclip -o prints the clipboard selection, and its standard output is what another desktop
    // program would paste.
    QProcess xclip;
    QEventLoop loop;
    QObject::connect(&xclip, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&xclip, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // The 10-second timer bounds the wait if xclip hangs or the clipboard owner never answers.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    // The loop ends on whichever comes first: xclip finishing, an error such as xclip failing to
    // start, or the timeout.
    loop.exec();
    // An xclip still running after the timeout is killed and reaped so it does not outlive the
    // test; whatever it printed by then, possibly nothing, is returned.
    if (xclip.state() != QProcess::NotRunning) {
        xclip.kill();
        xclip.waitForFinished();
    }
    return xclip.readAllStandardOutput();
}

// Answers the add dialog as soon as it is shown: types the text and presses
// Enter, or cancels when there is no text. Records the dialog's caption.
void AnswerAddDialog(std::optional<QString> text, QString *caption)
{
    // The callback runs once a CDlgDenyListAdd is shown modally, while the OnCommand that opened
    // it is still blocked inside the dialog.
    WhenModalShown<CDlgDenyListAdd>([text, caption](CDlgDenyListAdd *dialog) {
        *caption = dialog->windowTitle();
        // std::nullopt means Cancel; an empty QString is different, because it is typed in as
        // empty text and confirmed with Enter.
        if (!text) {
            dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
            return;
        }
        dialog->codeEdit()->setText(*text);
        // Enter in the code field, not a button click, confirms the typed text.
        QTest::keyClick(dialog->codeEdit(), Qt::Key_Return);
    });
}

using DenyListCommandsTest = DenyListUiTest;

// One test holds every clipboard check: test processes share the display and
// with it the clipboard.
TEST_F(DenyListCommandsTest, CopyPutsTheExchangeBlockOnTheDesktopClipboard)
{
    // Each case holds the list stored before the copy and the exact bytes expected on the
    // clipboard.
    struct Case {
        std::vector<DenyListEntry> list;
        QByteArray expected;
    };
    // The name and time of the first entry are not copied, only the codes, each followed by CR LF
    // between the start and end markers, with nothing after the end marker; an empty list gives
    // the two markers alone.
    const Case cases[] = {
        {{{QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("이름"), 1215579909}, {QStringLiteral("abc"), {}, 0}},
         "KestrovaDenyListStart\r\nQw7RtPz3LmKa\r\nabc\r\nKestrovaDenyListEnd"},
        {{}, "KestrovaDenyListStart\r\nKestrovaDenyListEnd"},
    };
    for (const Case &c : cases) {
        SetDenyList(c.list);
        EXPECT_TRUE(view->OnCommand(res::ID_DENY_COPY_CLIPBOARD));
        // The clipboard is read from outside through xclip and inside the process; a missing
        // clipboard text becomes an empty array and so fails the comparison.
        EXPECT_EQ(ReadClipboardFromOutside(), c.expected);
        EXPECT_EQ(GetClipboardAnsiText().value_or(QByteArray()), c.expected);
    }
    EXPECT_TRUE(prompts.empty()) << "copying shows no message";

    // Text beyond ASCII goes in the locale's encoding.
    const QString text = QStringLiteral("KestrovaDenyListStart\r\n가나다\r\nKestrovaDenyListEnd");
    // The Korean text is copied directly because the list cases hold only ASCII codes and so never
    // need the locale conversion.
    ASSERT_TRUE(CopyTextToClipboard(text));
    EXPECT_EQ(GetClipboardAnsiText().value_or(QByteArray()), ToAnsi(text));
    EXPECT_EQ(ReadClipboardFromOutside(), ToAnsi(text));
}

TEST_F(DenyListCommandsTest, AddCommandTakesCodesShorterThanFourteenCharacters)
{
    // Set once for all cases: they run in order on the same store, so each expected list includes
    // whatever earlier cases added.
    SetDenyList({{QStringLiteral("Qw7RtPz3LmKa"), {}, 0}});
    struct Case {
        std::optional<QString> typed;
        QStringList expectedList;
        QStringList expectedMessages;
    };
    // Thirteen and fourteen characters are the edge: thirteen is accepted, fourteen is refused
    // with no message.
    const QString thirteen = QStringLiteral("ABCDEFGHIJKLM");
    const QString fourteen = QStringLiteral("ABCDEFGHIJKLMN");
    // Traced in order: thirteen is added with a message; fourteen changes nothing and says
    // nothing; the already listed code gets a message and no duplicate; empty text and Cancel
    // leave the list unchanged and show nothing.
    const Case cases[] = {
        {thirteen, {QStringLiteral("Qw7RtPz3LmKa"), thirteen}, {QStringLiteral("추가하였습니다.")}},
        {fourteen, {QStringLiteral("Qw7RtPz3LmKa"), thirteen}, {}},
        {QStringLiteral("Qw7RtPz3LmKa"), {QStringLiteral("Qw7RtPz3LmKa"), thirteen}, {QStringLiteral("이미 존재하는 값입니다")}},
        {QString(), {QStringLiteral("Qw7RtPz3LmKa"), thirteen}, {}},
        {std::nullopt, {QStringLiteral("Qw7RtPz3LmKa"), thirteen}, {}},
    };
    for (const Case &c : cases) {
        // A failure is labelled with the typed text, or with "(cancel)" for the Cancel case.
        SCOPED_TRACE(c.typed.value_or(QStringLiteral("(cancel)")).toStdString());
        // Cleared for each case, so expectedMessages holds only this case's messages.
        prompts.clear();
        QString caption;
        AnswerAddDialog(c.typed, &caption);
        EXPECT_TRUE(view->OnCommand(res::ID_DENY_ADD_CODE));
        EXPECT_EQ(caption, QStringLiteral("차단 리스트 추가"));
        EXPECT_EQ(CodesOf(frame->stores().denyList()), c.expectedList);
        EXPECT_EQ(promptTexts(), c.expectedMessages);
        // Every message from the add command carries the application title as its caption.
        for (const PromptRequest &request : prompts)
            EXPECT_EQ(request.caption, appTitle());
    }
}

// The add dialog and the deny command offer a time: 1, 7, 30 days or for
// good (the default); the entry keeps its end and where it came from.
TEST_F(DenyListCommandsTest, AddAndDenyOfferATime)
{
    // With a fixed clock the expiries are exact: 7 days gives 1,900,000,000 + 604,800 =
    // 1,900,604,800, and 30 days gives 1,902,592,000.
    const qint64 now = 1'900'000'000;
    frame->stores().setClock([now] { return now; });
    SetDenyList({});
    QStringList durations;
    WhenModalShown<CDlgDenyListAdd>([&durations](CDlgDenyListAdd *dialog) {
        for (int i = 0; i < dialog->durationCombo()->count(); ++i)
            durations << dialog->durationCombo()->itemText(i);
        // The current text is appended after the four items, so the fifth string records the
        // default choice before index 1, the second item, is picked.
        durations << dialog->durationCombo()->currentText();
        dialog->durationCombo()->setCurrentIndex(1);
        dialog->codeEdit()->setText(QStringLiteral("week1"));
        QTest::keyClick(dialog->codeEdit(), Qt::Key_Return);
    });
    EXPECT_TRUE(view->OnCommand(res::ID_DENY_ADD_CODE));
    EXPECT_EQ(durations, (QStringList{QStringLiteral("1일"), QStringLiteral("7일"), QStringLiteral("30일"),
                                      QStringLiteral("영구"), QStringLiteral("영구")}));

    const QString article = ForumBaseUrl() + QStringLiteral("/gaia/do/debate/read?bbsId=D003&articleId=77");
    // An authored article page gives the view an author code for the toggle commands to act on.
    ASSERT_NO_FATAL_FAILURE(ShowPage(view, article, AuthoredArticleHtml(QStringLiteral("month1"))));
    prompts.clear();
    EXPECT_TRUE(view->OnCommand(res::ID_DENY_TOGGLE_30DAYS));
    EXPECT_EQ(promptTexts(), QStringList{QStringLiteral("month1 를 30일 동안 차단하였습니다.")});

    const std::deque<DenyListEntry> &list = frame->stores().denyList();
    ASSERT_EQ(CodesOf(list), (QStringList{QStringLiteral("week1"), QStringLiteral("month1")}));
    EXPECT_EQ(list[0].expiresAt, now + 7 * 86400);
    // Typed marks the entry made through the add dialog, and Toggled the one made by the command
    // on the page shown.
    EXPECT_EQ(list[0].source.kind, DenySourceKind::Typed);
    EXPECT_EQ(list[1].expiresAt, now + 30 * 86400);
    EXPECT_EQ(list[1].source.kind, DenySourceKind::Toggled);

    // Undenied by the same command: the removal is the reader's own.
    answers = {PromptResult::Yes};
    // month1 is listed, so the toggle asks whether to remove it, and the single queued Yes removes
    // it.
    EXPECT_TRUE(view->OnCommand(res::ID_DENY_TOGGLE_CURRENT));
    EXPECT_EQ(CodesOf(list), QStringList{QStringLiteral("week1")});
    // The removal is recorded for month1 at the fixed time.
    EXPECT_NE(frame->stores().FindHandRemoval(QStringLiteral("month1"), now), nullptr);
    frame->stores().setClock({});
}

TEST_F(DenyListCommandsTest, ToggleDeniesOrUndeniesTheAuthorShown)
{
    const QString article = ForumBaseUrl() + QStringLiteral("/gaia/do/debate/read?bbsId=D003&articleId=77");
    // Article 76 is shown before each case's page to give the tab an author first.
    const QString earlierArticle = ForumBaseUrl() + QStringLiteral("/gaia/do/debate/read?bbsId=D003&articleId=76");
    const QString profile = ForumBaseUrl() + QStringLiteral("/profile/list?key=Qw7RtPz3LmKa&group_id=1");
    // This guidance is expected whenever the page is neither an article nor a profile, even when
    // the tab still holds an author.
    const QString guidance = QStringLiteral(
        "현재 읽고있는 글을 쓴 아이디 또는 프로필을 차단 하는 기능입니다. "
        "차단하려면 차단하려는 글 또는 프로필을 보고 있는 상태에서 가능합니다.");
    const QString removeQuestion = QStringLiteral("이미 존재하는 값입니다. 해당 아이디를 차단리스트에서 삭제하시겠습니까?");
    // Each case gives the page address, the author code the tab must then hold, the list before,
    // the queued answers, the list after, and the prompts in order.
    struct Case {
        const char *name;
        QString url;
        QString authorCode;
        QStringList listBefore;
        std::deque<PromptResult> answers;
        QStringList listAfter;
        QStringList texts;
    };
    // The first two cases keep the earlier article's author, Qw7RtPz3LmKa, yet the command still
    // refuses because of the page shown; the last two leave no code and show kNoAuthorOnPageText.
    const Case cases[] = {
        {"not an article", Site().url(QStringLiteral("/news.html")), QStringLiteral("Qw7RtPz3LmKa"), {}, {}, {}, {guidance}},
        {"comment list", ForumBaseUrl() + QStringLiteral("/gaia/do/debate/commentList?bbsId=D003"),
         QStringLiteral("Qw7RtPz3LmKa"), {}, {}, {}, {guidance}},
        {"article, not denied", article, QStringLiteral("Qw7RtPz3LmKa"), {QStringLiteral("abc")}, {},
         {QStringLiteral("abc"), QStringLiteral("Qw7RtPz3LmKa")}, {QStringLiteral("Qw7RtPz3LmKa 를 차단하였습니다.")}},
        {"profile, denied, keep", profile, QStringLiteral("Qw7RtPz3LmKa"), {QStringLiteral("Qw7RtPz3LmKa")},
         {PromptResult::No}, {QStringLiteral("Qw7RtPz3LmKa")}, {removeQuestion}},
        {"article, denied, remove", article, QStringLiteral("Qw7RtPz3LmKa"),
         {QStringLiteral("abc"), QStringLiteral("Qw7RtPz3LmKa")}, {PromptResult::Yes}, {QStringLiteral("abc")},
         {removeQuestion, QStringLiteral("해당 아이디를 차단리스트에서 삭제하였습니다.")}},
        {"profile without a code", ForumBaseUrl() + QStringLiteral("/profile/list?key=Qw7"), QString(), {}, {}, {},
         {QString::fromUtf8(kNoAuthorOnPageText)}},
        {"article without a code", article, QString(), {}, {}, {}, {QString::fromUtf8(kNoAuthorOnPageText)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DenyListEntry> list;
        for (const QString &code : c.listBefore)
            list.push_back({code, {}, 0});
        SetDenyList(list);
        prompts.clear();
        answers = c.answers;
        // An article read before names an author; the page of the case then
        // gives the tab its own (an article or a profile) or keeps it.
        const QString earlierAuthor = c.authorCode.isEmpty() ? QStringLiteral("Earlier1") : c.authorCode;
        ASSERT_NO_FATAL_FAILURE(ShowPage(view, earlierArticle, AuthoredArticleHtml(earlierAuthor)));
        // Only the article address gets authored HTML, so a profile's code can come only from its
        // address, and other pages carry none.
        const QString page = c.url == article ? AuthoredArticleHtml(c.authorCode) : QStringLiteral("<p>page</p>");
        ASSERT_NO_FATAL_FAILURE(ShowPage(view, c.url, page));
        // This is an ASSERT because with the wrong author held, the command's outcome would check
        // the wrong thing.
        ASSERT_EQ(view->authorCode(), c.authorCode);
        EXPECT_TRUE(view->OnCommand(res::ID_DENY_TOGGLE_CURRENT));
        EXPECT_EQ(CodesOf(frame->stores().denyList()), c.listAfter);
        EXPECT_EQ(promptTexts(), c.texts);
        // The caption and Yes/No buttons are checked only on the removal question.
        if (!prompts.empty() && prompts.front().text == removeQuestion) {
            EXPECT_EQ(prompts.front().caption, QStringLiteral("차단 리스트"));
            EXPECT_EQ(prompts.front().buttons, PromptButtons::YesNo);
        }
    }
}

TEST_F(DenyListCommandsTest, DeleteAllAsksFirst)
{
    SetDenyList({{QStringLiteral("a"), {}, 0}, {QStringLiteral("b"), {}, 0}});
    // Answered No: the list stays as it was and only the question is shown.
    answers = {PromptResult::No};
    EXPECT_TRUE(view->OnCommand(res::ID_DENY_DELETE_ALL));
    EXPECT_EQ(CodesOf(frame->stores().denyList()), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, QStringLiteral("정말 모든 차단 리스트를 삭제하시겠습니까?"));
    EXPECT_EQ(prompts[0].caption, QStringLiteral("차단 리스트삭제"));

    prompts.clear();
    answers = {PromptResult::Yes};
    // Answered Yes: the list empties and a second message confirms it.
    EXPECT_TRUE(view->OnCommand(res::ID_DENY_DELETE_ALL));
    EXPECT_TRUE(frame->stores().denyList().empty());
    EXPECT_EQ(promptTexts(), (QStringList{QStringLiteral("정말 모든 차단 리스트를 삭제하시겠습니까?"),
                                          QStringLiteral("모든 차단 리스트를 삭제하였습니다.")}));
}

TEST_F(DenyListCommandsTest, FindSharedListsAsksTheForumForPostedLists)
{
    // Clearing the site's requests lets the check below see only this command's request.
    Site().clearRequests();
    EXPECT_TRUE(view->OnCommand(res::ID_DENY_FIND_SHARED));
    // The target is compared in its encoded form, exactly as the site receives it.
    const QString expected = QStringLiteral(
        "/gaia/do/debate/list?bbsId=D003&sortKey=depth&searchKey=subject"
        "&searchValue=Kestrova+%EC%B0%A8%EB%8B%A8+%EB%A6%AC%EC%8A%A4%ED%8A%B8");
    // On failure the message lists every target the site saw, one per line.
    EXPECT_TRUE(WaitUntil([&] { return Site().targets().contains(expected); })) << Site().targets().join(QLatin1Char('\n')).toStdString();
}

TEST_F(DenyListCommandsTest, OtherCommandsAreNotTaken)
{
    for (int id : {32779, 32899, 32788 + 100}) // ids no command has
        EXPECT_FALSE(view->OnCommand(id)) << id;
    EXPECT_TRUE(prompts.empty());
}

} // namespace
} // namespace kestrova::test
