// The rewritten list page is the forum's own page: at the list's address,
// with the forum's stylesheet, script, pictures and the reader's login, its
// search form and paging working, however large the list; and a hostile
// post's own events change nothing.
#include <algorithm>

#include <QFileInfo>
#include <QUrl>

#include "filtering_fixture.h"
#include "platform/data_paths.h"
#include "platform/hosts.h"
#include "res/resource.h"

namespace kestrova::test {
namespace {

namespace ids = tolva::ids;

class FilteringListOrigin : public FilteringTest {
protected:
    QString Live(const QString &script) { return EvalInPage(script).toString(); }

    // Navigates and waits for the rewritten page; the address box then shows `list`.
    void OpenList(const QString &url, const QString &list)
    {
        const int from = int(completions.size());
        view->Navigate2(url);
        ASSERT_GE(WaitForCompletion(TempPageUrl(), from), 0) << url.toStdString();
        EXPECT_EQ(AddressText(), list);
    }
    // Runs a history or reload command of the tab and waits for the rewritten
    // page; it stands at `list`'s address.
    void MoveTo(int command, const QString &list)
    {
        const int from = int(completions.size());
        view->OnCommand(command);
        ASSERT_GE(WaitForCompletion(TempPageUrl(), from), 0);
        EXPECT_EQ(AddressText(), list);
        EXPECT_EQ(Live(QStringLiteral("location.href")), list);
    }
};

TEST_F(FilteringListOrigin, TheRewrittenListIsTheForumsOwnPage)
{
    Deny(AuthorOf(100298));
    // The forum's login sends the reader on to the list.
    const QString login = ForumBaseUrl() + QStringLiteral("/login?user=") + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("토론왕")));
    ASSERT_NO_FATAL_FAILURE(OpenList(login, ListUrl()));
    EXPECT_TRUE(completions.last().innerHtml.contains(RewriteFont(false)));

    EXPECT_EQ(Live(QStringLiteral("location.href")), ListUrl());
    EXPECT_EQ(Live(QStringLiteral("document.documentElement.getAttribute('data-tolva-script')")), QStringLiteral("3"));
    EXPECT_EQ(Live(QStringLiteral("getComputedStyle(document.querySelector('ul.article_list')).borderTopColor")),
              QStringLiteral("rgb(43, 95, 179)"));
    EXPECT_TRUE(WaitUntil([&] {
        return EvalInPage(QStringLiteral("Array.from(document.images).some(i => i.src.endsWith('/img/logo.png') && i.naturalWidth === 139)"))
            .toBool();
    }));
    // The script asked the forum who is reading, with the reader's cookie.
    EXPECT_TRUE(WaitUntil([&] { return Live(QStringLiteral("document.getElementById('memberState').getAttribute('data-state')")) == QStringLiteral("member"); }));
    EXPECT_EQ(Live(QStringLiteral("document.getElementById('memberState').textContent")), QStringLiteral("토론왕님"));

    // The search form's handler refuses an empty search and sends a real one,
    // which is taken over like any list.
    RunInPage(QStringLiteral("document.forms.searchForm.searchValue.value = '  '; document.forms.searchForm.requestSubmit();"));
    EXPECT_EQ(Live(QStringLiteral("document.forms.searchForm.searchValue.placeholder")), QStringLiteral("검색어를 입력하세요"));
    int from = int(completions.size());
    RunInPage(QStringLiteral("document.forms.searchForm.searchValue.value = '예산'; document.forms.searchForm.requestSubmit();"));
    ASSERT_GE(WaitForCompletion(TempPageUrl(), from), 0);
    EXPECT_TRUE(AddressText().startsWith(BoardServerUrl() + QStringLiteral("gaia/do/debate/list?bbsId=D003")))
        << AddressText().toStdString();
    EXPECT_TRUE(AddressText().contains(QStringLiteral("searchValue="))) << AddressText().toStdString();

    // Paging by the script's page form (a relative address, left as the forum wrote it).
    ASSERT_NO_FATAL_FAILURE(OpenList(ListUrl(), ListUrl()));
    from = int(completions.size());
    RunInPage(QStringLiteral("goPage(2)"));
    ASSERT_GE(WaitForCompletion(TempPageUrl(), from), 0);
    EXPECT_EQ(AddressText(), ListUrl() + QStringLiteral("&pageNo=2"));
    EXPECT_EQ(Live(QStringLiteral("location.href")), ListUrl() + QStringLiteral("&pageNo=2"));
}

// About 5 MiB of list rows (the archive board with a page size): too large
// for a content address, written whole into its page, with the rewrite's marks.
TEST_F(FilteringListOrigin, ASeveralMegabyteListShowsWithItsMarks)
{
    const int newest = ids::kArchiveFirstId + ids::kArchiveArticles - 1;
    const int rows = 13000;
    Deny(Q(Data().authorCodeOf(ids::kArchiveBoard, newest)));
    const QString list = ListUrl(Q(std::string(ids::kArchiveBoard))) + QStringLiteral("&pageSize=%1").arg(rows);
    ASSERT_NO_FATAL_FAILURE(OpenList(list, list));
    EXPECT_GT(QFileInfo(TempPagePath()).size(), 4 * 1024 * 1024);
    const QString shown = completions.last().innerHtml;
    EXPECT_TRUE(shown.contains(RewriteFont(false)));
    EXPECT_TRUE(shown.contains(QStringLiteral("<SPAN class=num>%1</SPAN>").arg(newest - rows + 1)));
    EXPECT_EQ(Live(QStringLiteral("location.href")), list);
    EXPECT_EQ(Live(QStringLiteral("document.querySelectorAll('ul.article_list > li').length")).toInt(), rows);
    EXPECT_EQ(Live(QStringLiteral("document.documentElement.getAttribute('data-tolva-script')")), QStringLiteral("3"));
    // The first row's title is drawn grey in the live page.
    const QString firstTitleColour =
        QStringLiteral("getComputedStyle(document.querySelector('ul.article_list > li.first .subject font')).color");
    EXPECT_EQ(Live(firstTitleColour), QStringLiteral("rgb(223, 223, 223)"));

    // Another list, then back: the large list comes back whole at its own
    // address (from the tab's copy of it), and forward goes on to the other.
    const QString free = ListUrl();
    ASSERT_NO_FATAL_FAILURE(OpenList(free, free));
    ASSERT_NO_FATAL_FAILURE(MoveTo(res::ID_GO_BACK, list));
    EXPECT_EQ(Live(QStringLiteral("document.querySelectorAll('ul.article_list > li').length")).toInt(), rows);
    EXPECT_TRUE(completions.last().innerHtml.contains(QStringLiteral("<SPAN class=num>%1</SPAN>").arg(newest - rows + 1)));
    EXPECT_EQ(Live(firstTitleColour), QStringLiteral("rgb(223, 223, 223)"));
    ASSERT_NO_FATAL_FAILURE(MoveTo(res::ID_GO_FORWARD, free));
}

// Back to an earlier list shows that list's rewrite at its own address, and
// a reload there fetches that list again.
TEST_F(FilteringListOrigin, BackToAnEarlierListKeepsItsAddress)
{
    const QString free = ListUrl();
    const QString news = ListUrl(Q(std::string(ids::kNewsBoard)));
    ASSERT_NO_FATAL_FAILURE(OpenList(free, free));
    ASSERT_NO_FATAL_FAILURE(OpenList(news, news));
    ASSERT_NO_FATAL_FAILURE(MoveTo(res::ID_GO_BACK, free));
    ASSERT_NO_FATAL_FAILURE(MoveTo(res::ID_REFRESH, free));
}

// A hostile post dispatches load and pageshow events of its own at a
// sandboxed frame that shows a denied author's profile, beside text that
// reads like a profile name: the tab completes nothing for them and records
// no profile.
TEST_F(FilteringListOrigin, APostsOwnEventsChangeNothing)
{
    const QString target = Q(Data().authors().at(ids::kForgedEventsTarget).code);
    Deny(target);
    const QString article = ArticleUrl(ids::kForgedEventsArticle);
    ASSERT_TRUE(Open(article));
    // The post reloads its agree frame after its own events: that real
    // frame load comes after anything they could have caused.
    const QString reloaded = ForumBaseUrl() + QStringLiteral("/gaia/do/debate/agreeInfo?bbsId=D003&articleId=%1&again=1")
                                                  .arg(ids::kForgedEventsArticle);
    ASSERT_GE(WaitForCompletion(reloaded, 0), 0);
    for (const Completion &c : completions)
        EXPECT_FALSE(c.url.contains(QStringLiteral("/profile/list"))) << c.url.toStdString();
    EXPECT_EQ(view->authorCode(), AuthorOf(ids::kForgedEventsArticle));
    const auto &list = frame->stores().denyList();
    const auto entry = std::find_if(list.begin(), list.end(), [&](const DenyListEntry &e) { return e.code == target; });
    ASSERT_NE(entry, list.end());
    EXPECT_TRUE(entry->profileName.isEmpty()) << entry->profileName.toStdString();
    EXPECT_EQ(entry->profileCheckedAt, 0);
}

} // namespace
} // namespace kestrova::test
