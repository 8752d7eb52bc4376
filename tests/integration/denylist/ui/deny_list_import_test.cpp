// Taking over a posted deny list: from the alert (the tab's posted import) and
// from a second completion of the article while its alert is open.
#include <QFile>

#include "denylist/ui/deny_list_alert_wnd.h"
#include "denylist/ui/deny_list_import.h"
#include "filter/page_filters.h"
#include "view/view_host.h"
#include "deny_list_ui_fixture.h"
#include "test_environment.h"
#include "stores_setup.h"

namespace kestrova::test {
namespace {

const QString kWarning = QStringLiteral("리스트를 올린 사람에 대한 평가나 신용, 댓글, 추천등을 확인하셨습니까?");
const QString kClearFirst = QStringLiteral("기존의 차단 리스트 삭제후 추가하시겠습니까?");
const QString kArticleQuestion = QStringLiteral(
    "이 페이지에는 차단 리스트가 포함되어있습니다. 이 페이지에 포함된 차단리스트 모두를 추가하시겠습니까?");

QString Added(int count, int skipped = 0)
{
    QString text = QStringLiteral("중복을 제외한 총 %1개의 차단리스트가 추가되었습니다.").arg(count);
    if (skipped > 0)
        text += QStringLiteral(" 아이디가 아닌 %1줄은 건너뛰었습니다.").arg(skipped);
    return text;
}

QString LargeImportQuestion(int adding, int listSize)
{
    return QStringLiteral("이번 가져오기로 %1개의 아이디가 차단 리스트에 추가됩니다. "
                          "지금 차단 리스트는 %2개입니다. 그래도 추가하시겠습니까?")
        .arg(adding)
        .arg(listSize);
}

// The import a second completion of the article starts while its alert is open.
void ImportFromArticlePage(CKestrovaView *view)
{
    ImportFromArticle(view, view->host()->stores(), filter::GetDocumentInnerHtml(view->htmlDocument()),
                      view->currentUrl());
}

using DenyListImportTest = DenyListUiTest;

// The window's part of an import: the two questions, the codes behind the
// list, and the report with what was added and skipped. Which lines of a block
// are codes is the block reader's, in its own unit table.
TEST_F(DenyListImportTest, AlertImportAsksTwiceAndReportsWhatItTook)
{
    const QString fourteen(14, QLatin1Char('n'));
    struct Case {
        const char *name;
        QString body;
        QStringList added; // behind the existing entries
        int skipped = 0;   // lines that cannot be codes
    };
    const Case cases[] = {
        {"codes added", PostedBlock({QStringLiteral("code1"), QStringLiteral("old"), QStringLiteral("code2")}),
         {QStringLiteral("code1"), QStringLiteral("code2")}},
        {"a line skipped", PostedBlock({fourteen, QStringLiteral("k1")}), {QStringLiteral("k1")}, 1},
        {"nothing to add", QStringLiteral("KestrovaDenyListStart code1 code2 KestrovaDenyListEnd"), {}},
    };
    // Three codes before: no block here adds more than double the list.
    const QStringList before{QStringLiteral("old"), QStringLiteral("old2"), QStringLiteral("old3")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetDenyList({{before[0], {}, 0}, {before[1], {}, 0}, {before[2], {}, 0}});
        ShowDocument(view, ArticleHtml(c.body));
        prompts.clear();
        answers = {PromptResult::Yes, PromptResult::No};
        view->OnImportDenyBlock();
        EXPECT_EQ(CodesOf(frame->stores().denyList()), before + c.added);
        EXPECT_EQ(promptTexts(), (QStringList{kWarning, kClearFirst, Added(int(c.added.size()), c.skipped)}));
    }
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0].caption, QStringLiteral("경고"));
    EXPECT_EQ(prompts[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompts[1].caption, QStringLiteral("확인"));
    EXPECT_EQ(prompts[1].buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompts[2].caption, appTitle());
    EXPECT_EQ(prompts[2].buttons, PromptButtons::Ok);
}

TEST_F(DenyListImportTest, PagesWithoutAWholeBlockAskNothing)
{
    SetDenyList({{QStringLiteral("old"), {}, 0}});
    const QString bodies[] = {
        QStringLiteral("KestrovaDenyListEnd<BR>a<BR>b<BR>KestrovaDenyListStart<BR>"),
        QStringLiteral("KestrovaDenyListStart<BR>a<BR>b<BR>"),
        QStringLiteral("<BR>a<BR>b<BR>KestrovaDenyListEnd"),
        QString(),
    };
    for (const QString &body : bodies) {
        ShowDocument(view, ArticleHtml(body));
        view->OnImportDenyBlock();
        ImportFromArticlePage(view);
    }
    // A new tab before its first page has completed has no document.
    ASSERT_TRUE(frame->OnFileNew());
    CKestrovaView *fresh = frame->activeView();
    ASSERT_EQ(fresh->htmlDocument(), nullptr);
    fresh->OnImportDenyBlock();
    ImportFromArticlePage(fresh);
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(CodesOf(frame->stores().denyList()), QStringList{QStringLiteral("old")});
}

TEST_F(DenyListImportTest, AnsweringNoToTheWarningChangesNothing)
{
    // The list is set after the page has loaded: its own save waits for the event loop.
    ASSERT_NO_FATAL_FAILURE(ShowPostedList(view, {QStringLiteral("new1")}));
    SetDenyList({{QStringLiteral("old"), QStringLiteral("이름"), 1215579909}});
    answers = {PromptResult::No};
    view->OnImportDenyBlock();
    EXPECT_EQ(promptTexts(), QStringList{kWarning});
    EXPECT_EQ(CodesOf(frame->stores().denyList()), QStringList{QStringLiteral("old")});
    EXPECT_FALSE(QFile::exists(frame->stores().profilesPath())) << "nothing changed, nothing written";
    EXPECT_TRUE(previews.empty());
    EXPECT_TRUE(view->alertWindow()) << "the alert stays for a later answer";
}

TEST_F(DenyListImportTest, LineLimitsOfBothImports)
{
    struct Case {
        bool fromAlert;
        int lines;
        int added;
    };
    const Case cases[] = {{true, 6000, 6000}, {true, 7000, 6000}, {false, 5000, 5000}, {false, 6000, 5000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.fromAlert ? "alert " : "article ") << c.lines);
        SetDenyList({});
        const QStringList codes = NumberedCodes(c.lines);
        ShowDocument(view, ArticleHtml(PostedBlock(codes)));
        prompts.clear();
        // Checked, clear first, and yes to adding thousands of codes.
        answers = {PromptResult::Yes, PromptResult::Yes, PromptResult::Yes};
        if (c.fromAlert)
            view->OnImportDenyBlock();
        else
            ImportFromArticlePage(view);
        EXPECT_EQ(CodesOf(frame->stores().denyList()), codes.mid(0, c.added));
        ASSERT_EQ(prompts.size(), 4u);
        EXPECT_EQ(prompts[2].text, LargeImportQuestion(c.added, 0));
        EXPECT_EQ(prompts.back().text, Added(c.added));
    }
}

// Whether the list is cleared first or not, the codes that were in it before
// keep their profile names and times; new codes come without.
TEST_F(DenyListImportTest, AlertImportKeepsTheProfilesOfKeptCodes)
{
    const DenyListEntry keep1{QStringLiteral("keep1"), QStringLiteral("가나다"), 1215579909};
    const DenyListEntry drop1{QStringLiteral("drop1"), QStringLiteral("라마"), 1215579000};
    const DenyListEntry keep2{QStringLiteral("keep2"), QStringLiteral("바사"), 1215570000};
    const DenyListEntry new1{QStringLiteral("new1"), QString(), 0};
    struct Case {
        const char *name;
        PromptResult clearFirst;
        std::vector<DenyListEntry> after;
        int added;
    };
    const Case cases[] = {
        {"cleared first", PromptResult::Yes, {keep2, new1, keep1}, 3},
        {"added behind", PromptResult::No, {keep1, drop1, keep2, new1}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetDenyList({keep1, drop1, keep2});
        ASSERT_NO_FATAL_FAILURE(ShowPostedList(view, {QStringLiteral("keep2"), QStringLiteral("new1"), QStringLiteral("keep1"),
                                                      QStringLiteral("n0123456789abcd")}));
        QPointer<QWidget> alert = view->alertWindow();
        prompts.clear();
        answers = {PromptResult::Yes, c.clearFirst};
        view->OnImportDenyBlock();

        EXPECT_EQ(promptTexts(), (QStringList{kWarning, kClearFirst, Added(c.added, 1)}));
        const std::deque<DenyListEntry> &list = frame->stores().denyList();
        ASSERT_EQ(list.size(), c.after.size());
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].code, c.after[i].code) << i;
            EXPECT_EQ(list[i].profileName, c.after[i].profileName) << i;
            EXPECT_EQ(list[i].profileCheckedAt, c.after[i].profileCheckedAt) << i;
        }
        // The import closes the alert.
        EXPECT_FALSE(view->alertWindow());
        EXPECT_TRUE(WaitUntil([&] { return alert.isNull(); }));
    }
}

TEST_F(DenyListImportTest, ArticleImportTakesCodesOnlyAndLeavesAlertAndFilesAlone)
{
    const QString long400(400, QLatin1Char('q'));
    SetDenyList({{QStringLiteral("keep1"), QStringLiteral("가나다"), 1215579909}, {QStringLiteral("drop1"), {}, 0}});
    ASSERT_NO_FATAL_FAILURE(ShowPostedList(view, {QStringLiteral("keep1"), long400, QStringLiteral("new1"), QString()}));
    const QByteArray profilesBefore = ReadFileBytes(frame->stores().profilesPath());
    answers = {PromptResult::Yes, PromptResult::No};
    ImportFromArticlePage(view);

    EXPECT_EQ(promptTexts(), (QStringList{kArticleQuestion, kClearFirst, Added(1, 1)}));
    EXPECT_EQ(prompts[0].caption, QStringLiteral("경고"));
    EXPECT_EQ(prompts[1].caption, QStringLiteral("확인"));
    EXPECT_EQ(CodesOf(frame->stores().denyList()),
              (QStringList{QStringLiteral("keep1"), QStringLiteral("drop1"), QStringLiteral("new1")}));
    EXPECT_TRUE(view->alertWindow()) << "the alert stays open";
    EXPECT_EQ(ReadFileBytes(frame->stores().profilesPath()), profilesBefore);

    // Clearing first: exactly the block's codes, the long line and the empty line left out.
    prompts.clear();
    answers = {PromptResult::Yes, PromptResult::Yes};
    ImportFromArticlePage(view);
    EXPECT_EQ(CodesOf(frame->stores().denyList()), (QStringList{QStringLiteral("keep1"), QStringLiteral("new1")}));
    EXPECT_EQ(prompts.back().text, Added(2, 1));

    // No to the first question: nothing more is asked.
    prompts.clear();
    answers = {PromptResult::No};
    ImportFromArticlePage(view);
    EXPECT_EQ(promptTexts(), QStringList{kArticleQuestion});
}

} // namespace
} // namespace kestrova::test
