// The status bar's count of the titles and comments of denied authors on the
// active tab's page, as the page's marks land.
#include <QCoreApplication>
#include <QLabel>
#include <set>

#include "filtering_fixture.h"
#include "platform/data_paths.h"

namespace kestrova::test {
namespace {

namespace ids = tolva::ids;

class FilteringDenyCount : public FilteringTest {
protected:
    QString PaneText() const { return frame->denyCountPaneText(); }
    bool WaitForPane(const QString &text)
    {
        return WaitUntil([&] { return PaneText() == text; });
    }
};

// Web filter off: the rewrite greys the titles before the page loads, the
// marks after the author lookup mark some of them again; each counts once.
// The count belongs to its tab and to its page.
TEST_F(FilteringDenyCount, ListPageCountFollowsTheActiveTabAndItsPage)
{
    const std::set<QString> denied = {AuthorOf(100298), AuthorOf(100294)};
    for (const QString &code : denied)
        Deny(code);
    int greyed = 0;
    for (const tolva::Article *a : PageArticles(1))
        greyed += denied.count(Q(Data().authorOf(*a).code)) ? 1 : 0;
    ASSERT_EQ(greyed, 4);
    const QString expected = QStringLiteral("차단: 글 %1").arg(greyed);

    EXPECT_TRUE(PaneText().isEmpty());
    ASSERT_TRUE(Open(ListUrl(), TempPageUrl()));
    EXPECT_EQ(PaneText(), expected);
    ASSERT_TRUE(WaitForMarkCalls(QStringLiteral("D003"), 1));
    EXPECT_EQ(view->denyCount().titles(), greyed);
    EXPECT_EQ(PaneText(), expected);
    // The whole count shows, however long the page's status text is.
    auto *pane = frame->findChild<QLabel *>(QStringLiteral("paneDenyCount"));
    ASSERT_NE(pane, nullptr);
    frame->SetStatusText(QString(400, u'가'));
    QCoreApplication::processEvents();
    EXPECT_TRUE(pane->isVisible());
    EXPECT_GE(pane->contentsRect().width(), pane->fontMetrics().horizontalAdvance(expected));

    // A second tab has a page of its own; the first tab's count comes back with it.
    ASSERT_TRUE(frame->OnFileNew());
    CKestrovaView *second = frame->activeView();
    ASSERT_NE(second, view);
    EXPECT_TRUE(PaneText().isEmpty());
    frame->tabWidget()->setCurrentIndex(0);
    ASSERT_EQ(frame->activeView(), view);
    EXPECT_EQ(PaneText(), expected);

    // A new page in the tab starts with nothing.
    ASSERT_TRUE(Open(ProfileUrl(AuthorOf(100298))));
    EXPECT_TRUE(PaneText().isEmpty());
    EXPECT_TRUE(view->denyCount().isEmpty());
}

// The article page counts the titles of its board list once their authors
// are known, and the comments once the comment frame is marked, whichever
// lands first.
TEST_F(FilteringDenyCount, ArticlePageCountsTitlesAndComments)
{
    const tolva::Article &article = *Data().article(ids::kFreeBoard, ids::kQuoteReplyArticle);
    std::set<QString> denied;
    for (size_t i : {1u, 5u, 7u})
        denied.insert(Q(Data().authors().at(size_t(article.comments[i].author)).code));
    ASSERT_EQ(denied.size(), 3u);
    // One more author whose titles stand among the list's first ten rows.
    denied.insert(AuthorOf(100298));
    for (const QString &code : denied)
        Deny(code);
    int deniedComments = 0;
    for (const tolva::Comment &c : article.comments)
        deniedComments += denied.count(Q(Data().authors().at(size_t(c.author)).code)) ? 1 : 0;
    // The list's first ten rows are marked once their authors are known (but
    // the one whose author link lies beyond what the fetch thread reads).
    int deniedTitles = 0;
    int row = 0;
    for (const tolva::Article *a : PageArticles(1)) {
        if (row++ < 10 && a->id != ids::kLongPreambleArticle && denied.count(Q(Data().authorOf(*a).code)))
            ++deniedTitles;
    }
    ASSERT_GE(deniedComments, 3);
    ASSERT_GE(deniedTitles, 1);

    ASSERT_TRUE(Open(ArticleUrl(ids::kQuoteReplyArticle)));
    EXPECT_TRUE(WaitForPane(QStringLiteral("차단: 글 %1, 댓글 %2").arg(deniedTitles).arg(deniedComments)))
        << PaneText().toStdString();
    EXPECT_EQ(view->denyCount().titles(), deniedTitles);
    EXPECT_EQ(view->denyCount().comments(), deniedComments);
}

} // namespace
} // namespace kestrova::test
