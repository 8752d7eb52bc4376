// Followed deny lists: reads adding codes with their source and the
// protections, the recorded outcome, and unfollowing.
#include "denylist/deny_subscriptions.h"
#include "denylist/kestrova_stores.h"
#include "deny_list_test_support.h"
#include "qstring_printer.h"
#include "stores_setup.h"

#include <gtest/gtest.h>

using namespace kestrova;
using test::Entry;

namespace {

// The fixed start time; each read below advances it by one, so lastReadAt can be matched to one
// exact read.
constexpr qint64 kNow = 1'800'000'000;
const QString kA = QStringLiteral("http://f/read?articleId=1");
const QString kB = QStringLiteral("http://f/read?articleId=2");

class SubscriptionsTest : public ::testing::Test {
protected:
    // The stores read the time through this lambda, so changing `now` in a test changes what they
    // record without setting a new clock.
    void SetUp() override { stores.setClock([this] { return now; }); }
    // Collects, in deny-list order, the codes whose source is the subscription at url; codes
    // entered by hand or from another subscription are left out.
    QStringList CodesFrom(const QString &url) const
    {
        QStringList codes;
        for (const DenyListEntry &e : stores.denyList())
            if (e.source == DenySource{DenySourceKind::Subscription, url})
                codes << e.code;
        return codes;
    }
    qint64 now = kNow;
    KestrovaStores stores;
};

TEST_F(SubscriptionsTest, ReadsAddNewCodesThenUnfollowRemovesOnlyTheirOwn)
{
    // Four codes: the reads below stay under double the list.
    test::SetDenyList(stores, {Entry(QStringLiteral("typed1")), Entry(QStringLiteral("t2")), Entry(QStringLiteral("t3")),
                               Entry(QStringLiteral("t4")), Entry(QStringLiteral("gone1"))});
    // gone1 is removed by hand before anything is followed, so the first read of A must hold it
    // back instead of adding it again.
    stores.RemoveDeniedByHand(QStringLiteral("gone1"));
    EXPECT_TRUE(Follow(stores, kA));
    EXPECT_FALSE(Follow(stores, kA)) << "followed once";
    EXPECT_TRUE(Follow(stores, kB));

    struct Read {
        QString url;
        QStringList lines;
        QString failure;
        int added;
        int heldBack;
        QString outcome;
    };
    // Each row gives a read and its expected result. In the first row, of a1, typed1, gone1, a2
    // and a line that is not a code, only a1 and a2 are added: typed1 is already listed and gone1
    // is held back, which gives 2 added and 1 held back. The failed read adds nothing and records
    // its failure text as the outcome. The URL that was never followed has no subscription, so its
    // row expects no outcome.
    const Read reads[] = {
        {kA, {"a1", "typed1", "gone1", "a2", "not a code"}, {}, 2, 1, "새 코드 2개 추가, 직접 뺀 코드 1개 제외"},
        {kA, {"a1", "a2"}, {}, 0, 0, "변경 없음"},
        {kA, {"a1", "a2", "a3"}, {}, 1, 0, "새 코드 1개 추가"}, // the post changed
        {kA, {}, "읽지 못했습니다", 0, 0, "읽지 못했습니다"},
        {kB, {"a2", "b1"}, {}, 1, 0, "새 코드 1개 추가"},
        {QStringLiteral("http://not/followed"), {"z1"}, {}, 0, 0, {}},
    };
    for (const Read &r : reads) {
        SCOPED_TRACE(r.outcome.toStdString());
        // Advancing before each read makes the lastReadAt check prove that this read was recorded,
        // not an earlier one.
        ++now;
        const SubscriptionRead read = ApplySubscriptionRead(stores, r.url, r.lines, now, r.failure);
        EXPECT_EQ(read.added, r.added);
        EXPECT_EQ(read.heldBack, r.heldBack);
        // A read for a URL that was never followed leaves no subscription, and the row's empty
        // outcome stands for that case.
        if (const DenySubscription *s = FindSubscription(stores, r.url)) {
            EXPECT_EQ(s->lastReadAt, now);
            EXPECT_EQ(s->lastOutcome, r.outcome);
        } else {
            EXPECT_TRUE(r.outcome.isEmpty());
        }
    }
    // Read codes follow the hand-entered ones in the order they were first added; a2, met again on
    // B, is not duplicated, and gone1 never comes back.
    EXPECT_EQ(test::CodesOf(stores.denyList()),
              (QStringList{"typed1", "t2", "t3", "t4", "a1", "a2", "a3", "b1"}));
    EXPECT_EQ(CodesFrom(kA), (QStringList{"a1", "a2", "a3"}));
    EXPECT_EQ(FindSubscription(stores, kA)->codes, (QStringList{"a1", "a2", "a3"}))
        << "the failed read kept the codes of the last good one";

    // a2 is also on B's list: it stays, as B's.
    EXPECT_EQ(Unfollow(stores, kA), 2);
    EXPECT_EQ(test::CodesOf(stores.denyList()), (QStringList{"typed1", "t2", "t3", "t4", "a2", "b1"}));
    EXPECT_EQ(CodesFrom(kB), (QStringList{"a2", "b1"}));
    EXPECT_EQ(FindSubscription(stores, kA), nullptr);
    // Unfollowing a URL that is no longer followed returns -1, which is kept apart from 0 codes
    // removed.
    EXPECT_EQ(Unfollow(stores, kA), -1);
    EXPECT_EQ(Unfollow(stores, kB), 2);
    // Unfollowing B now removes a2 as well, since no followed list names it any more, so only the
    // hand-entered codes are left.
    EXPECT_EQ(test::CodesOf(stores.denyList()), (QStringList{"typed1", "t2", "t3", "t4"}));
}

TEST_F(SubscriptionsTest, ALargeReadWaitsForTheReader)
{
    struct Case {
        int listSize;
        int newCodes;
        bool held;
    };
    // Each pair sits on either side of a limit: with an empty list, 500 new codes go in and 501
    // wait; with three codes listed, 3 go in and 4 wait.
    const Case cases[] = {{0, 500, false}, {0, 501, true}, {3, 3, false}, {3, 4, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.listSize << " + " << c.newCodes);
        std::deque<DenyListEntry> list;
        for (int i = 0; i < c.listSize; ++i)
            list.push_back(Entry(QStringLiteral("old%1").arg(i)));
        // The list and the follow of A are reset for each case, so codes and outcomes from earlier
        // cases do not carry over.
        test::SetDenyList(stores, list);
        Unfollow(stores, kA);
        Follow(stores, kA);
        QStringList lines;
        for (int i = 0; i < c.newCodes; ++i)
            lines << QStringLiteral("n%1").arg(i);
        // The read is made without the confirmation flag, so a held read adds nothing and the list
        // keeps exactly listSize entries.
        const SubscriptionRead read = ApplySubscriptionRead(stores, kA, lines, now);
        EXPECT_EQ(read.needsConfirmation, c.held);
        EXPECT_EQ(stores.denyList().size(), size_t(c.listSize + (c.held ? 0 : c.newCodes)));
        if (c.held) {
            EXPECT_EQ(FindSubscription(stores, kA)->lastOutcome,
                      QStringLiteral("확인 필요: 새 코드 %1개 (지금 %2개)").arg(c.newCodes).arg(c.listSize));
            // The same lines read again with the confirmation flag set add every code that was
            // held.
            const SubscriptionRead confirmed = ApplySubscriptionRead(stores, kA, lines, now, {}, true);
            EXPECT_EQ(confirmed.added, c.newCodes);
        }
    }
}

} // namespace
