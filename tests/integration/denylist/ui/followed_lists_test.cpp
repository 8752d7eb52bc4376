// Followed deny lists through the window: the command follows the article
// shown, the frame reads it on the fetch thread and takes its codes in, the
// dialog lists it, and the same command leaves it again.
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include "deny_list_ui_fixture.h"
#include "denylist/deny_subscriptions.h"
#include "denylist/ui/dlg_deny_list_view.h"
#include "denylist/ui/followed_lists.h"
#include "denylist/ui/followed_lists_box.h"
#include "denylist/ui/profile_time_text.h"
#include "platform/hosts.h"
#include "res/resource.h"

namespace kestrova::test {
namespace {

const QString kArticleTarget = QStringLiteral("/gaia/do/debate/read?bbsId=D003&articleId=4242");

// An article as the forum serves it, its block written with the line breaks posts carry.
QByteArray ArticlePage(const QStringList &codes)
{
    QString block = QStringLiteral("KestrovaDenyListStart<br>\r\n");
    for (const QString &code : codes)
        block += code + QStringLiteral("<br />\n");
    block += QStringLiteral("KestrovaDenyListEnd");
    return (QStringLiteral("<html><head><meta charset=\"utf-8\"><title>공유 리스트</title></head><body>"
                           "<div class=\"article\">제가 쓰는 리스트입니다.<br>")
            + block + QStringLiteral("</div></body></html>"))
        .toUtf8();
}

using FollowedListsTest = DenyListUiTest;

TEST_F(FollowedListsTest, TheCommandFollowsTheArticleItsCodesArriveAndTheSameCommandLeavesIt)
{
    SetDenyList({{QStringLiteral("mine1"), QString(), 0}, {QStringLiteral("mine2"), QString(), 0}});
    Site().setPage(kArticleTarget, ArticlePage({QStringLiteral("fol1"), QStringLiteral("mine1"), QStringLiteral("fol2")}));
    const QString article = ForumBaseUrl() + kArticleTarget;
    view->Navigate2(article);
    ASSERT_TRUE(WaitUntil([&] { return view->CompletedPageURL() == article; }));

    // The read is stamped with the list's clock.
    constexpr qint64 kReadAt = 1'800'000'000;
    frame->stores().setClock([] { return kReadAt; });
    prompts.clear();
    EXPECT_TRUE(view->OnCommand(res::ID_DENY_FOLLOW_LIST));
    EXPECT_EQ(promptTexts(), QStringList{QStringLiteral("이 글의 차단 리스트를 구독합니다. 새로 올라오는 아이디는 "
                                                        "몇 시간마다 차단 리스트에 더해집니다.")});
    // Read at once on the fetch thread, not hours later.
    KestrovaStores &stores = frame->stores();
    ASSERT_TRUE(WaitUntil([&] { return stores.IsDenied(QStringLiteral("fol2")); }));
    EXPECT_EQ(CodesOf(stores.denyList()),
              (QStringList{QStringLiteral("mine1"), QStringLiteral("mine2"), QStringLiteral("fol1"), QStringLiteral("fol2")}));
    EXPECT_EQ(stores.denyList()[2].source, (DenySource{DenySourceKind::Subscription, article}));
    const DenySubscription *followed = FindSubscription(stores, article);
    ASSERT_NE(followed, nullptr);
    EXPECT_EQ(followed->lastOutcome, QStringLiteral("새 코드 2개 추가"));
    EXPECT_EQ(followed->lastReadAt, kReadAt);

    EXPECT_TRUE(view->OnCommand(res::ID_DENY_VIEW_LIST));
    auto *dialog = qobject_cast<CDlgDenyListView *>(view->denyListDialog());
    ASSERT_NE(dialog, nullptr);
    QTableWidget *lists = dialog->followedLists()->table();
    ASSERT_EQ(lists->rowCount(), 1);
    EXPECT_EQ(lists->item(0, FollowedListsBox::kUrlColumn)->text(), article);
    EXPECT_EQ(lists->item(0, FollowedListsBox::kOutcomeColumn)->text(), QStringLiteral("새 코드 2개 추가"));
    EXPECT_EQ(lists->item(0, FollowedListsBox::kLastReadColumn)->text(), ProfileTimeText(kReadAt, true));
    // Escape ends the dialog from its new part as from the rest.
    QPointer<CDlgDenyListView> open(dialog);
    lists->setFocus();
    QTest::keyClick(lists, Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return !open || !open->isVisible(); }));
    if (open)
        open->close();

    // Leaving it takes out only what came from it alone.
    prompts.clear();
    answers = {PromptResult::Yes};
    EXPECT_TRUE(view->OnCommand(res::ID_DENY_FOLLOW_LIST));
    ASSERT_EQ(promptTexts().size(), 2);
    EXPECT_EQ(promptTexts()[1], QStringLiteral("구독을 끊었습니다. 차단 리스트에서 2개를 뺐습니다."));
    EXPECT_EQ(CodesOf(stores.denyList()), (QStringList{QStringLiteral("mine1"), QStringLiteral("mine2")}));
    EXPECT_EQ(FindSubscription(stores, article), nullptr);
}

// A followed list of a million lines is read only up to the cap: nothing of
// it is taken, and the dialog shows the read as failed and why.
TEST_F(FollowedListsTest, AListPastTheReadCapIsShownAsNotRead)
{
    const QString target = QStringLiteral("/gaia/do/debate/read?bbsId=D003&articleId=4244");
    Site().setPage(target, ArticlePage(NumberedCodes(1'000'000)));
    const QString article = ForumBaseUrl() + target;
    KestrovaStores &stores = frame->stores();
    ASSERT_TRUE(Follow(stores, article)); // as the command does; the frame reads it at once
    ASSERT_TRUE(WaitUntil([&] { return !FindSubscription(stores, article)->lastOutcome.isEmpty(); }));
    const QString failed = QStringLiteral("읽지 못함: 글이 너무 큼 (4 MiB 넘음)");
    EXPECT_EQ(FindSubscription(stores, article)->lastOutcome, failed);
    EXPECT_TRUE(stores.denyList().empty());

    EXPECT_TRUE(view->OnCommand(res::ID_DENY_VIEW_LIST));
    auto *dialog = qobject_cast<CDlgDenyListView *>(view->denyListDialog());
    ASSERT_NE(dialog, nullptr);
    QTableWidget *lists = dialog->followedLists()->table();
    ASSERT_EQ(lists->rowCount(), 1);
    EXPECT_EQ(lists->item(0, FollowedListsBox::kOutcomeColumn)->text(), failed);
    dialog->close();
}

TEST_F(FollowedListsTest, OnlyAnArticleWithAListCanBeFollowed)
{
    const QString plain = QStringLiteral("/gaia/do/debate/read?bbsId=D003&articleId=4243");
    Site().setPage(plain, QByteArray("<html><body><div class=\"article\">리스트 없는 글</div></body></html>"));
    const QString article = ForumBaseUrl() + plain;
    view->Navigate2(article);
    ASSERT_TRUE(WaitUntil([&] { return view->CompletedPageURL() == article; }));
    prompts.clear();
    EXPECT_TRUE(view->OnCommand(res::ID_DENY_FOLLOW_LIST));
    EXPECT_EQ(promptTexts(), QStringList{QStringLiteral("이 페이지에는 차단 리스트가 없습니다.")});
    EXPECT_TRUE(frame->stores().extras().subscriptions.empty());
}

// What each kind of read does to the list and to what the window says.
TEST(FollowedListReads, EachOutcomeIsRecordedAndALargeReadWaitsForTheReader)
{
    KestrovaStores stores;
    stores.setClock([] { return qint64(1'900'000'000); });
    const QString url = QStringLiteral("http://b.example/gaia/do/debate/read?bbsId=D003&articleId=1");
    stores.AddDenied({QStringLiteral("own1"), QString(), 0});
    ASSERT_TRUE(Follow(stores, url));
    struct Case {
        SubscriptionOutcome outcome;
        const char16_t *recorded;
    };
    const Case failures[] = {
        {SubscriptionOutcome::NoBlock, u"글에 차단 리스트가 없음"},
        {SubscriptionOutcome::Unreachable, u"연결 실패"},
        {SubscriptionOutcome::TimedOut, u"시간 초과"},
        {SubscriptionOutcome::ServerError, u"서버 오류"},
    };
    for (const Case &c : failures) {
        const FollowedListTaken taken = TakeFollowedListRead(stores, {url, {}, c.outcome}, 1'900'000'100);
        EXPECT_TRUE(taken.statusText.isEmpty());
        EXPECT_FALSE(taken.needsConfirmation);
        EXPECT_EQ(FindSubscription(stores, url)->lastOutcome, QString::fromUtf16(c.recorded));
        EXPECT_EQ(stores.denyList().size(), 1u);
    }

    // Three new codes on a list of one: more than double, so nothing yet.
    const FollowedListRead large{url, {QStringLiteral("n1"), QStringLiteral("n2"), QStringLiteral("n3")}, SubscriptionOutcome::Read};
    FollowedListTaken taken = TakeFollowedListRead(stores, large, 1'900'000'200);
    EXPECT_TRUE(taken.needsConfirmation);
    EXPECT_EQ(taken.wouldAdd, 3);
    EXPECT_EQ(stores.denyList().size(), 1u);
    taken = TakeFollowedListRead(stores, large, 1'900'000'300, true);
    EXPECT_FALSE(taken.needsConfirmation);
    EXPECT_EQ(taken.statusText, QStringLiteral("구독한 차단 리스트에서 아이디 3개를 더했습니다."));
    EXPECT_EQ(stores.denyList().size(), 4u);
}

} // namespace
} // namespace kestrova::test
