/*
 * The reader's side of followed deny lists. ToggleFollowList follows the list an article carries
 * or, after a question, leaves it, and reports the result in a message box. TakeFollowedListRead
 * passes one fetched read to ApplySubscriptionRead together with a failure text from
 * FollowedListFailureText, and turns the result into a status line, a needsConfirmation flag and
 * the number of codes held back. ConfirmLargeFollowedList is the yes/no question for such a large
 * addition; the take itself asks nothing and only reports that a question is needed.
 */
#include "denylist/ui/followed_lists.h"

#include <QPointer>
#include <QWidget>

#include "denylist/deny_list_block.h"
#include "denylist/deny_subscriptions.h"
#include "denylist/kestrova_stores.h"
#include "platform/ui/prompt.h"

#include <algorithm>

namespace kestrova {

void ToggleFollowList(QWidget *owner, KestrovaStores &stores, const QString &articleUrl, const QString &pageHtml)
{
    // The followed check comes first, so an article already followed can be left even when its
    // page no longer carries a list.
    if (FindSubscription(stores, articleUrl)) {
        // The question is modal; if owner goes while it waits, nothing is unfollowed.
        QPointer<QWidget> guard(owner);
        if (MessageBox(owner,
                       QStringLiteral("이미 구독하고 있는 리스트입니다. 구독을 끊으시겠습니까?\r\n"
                                      "이 리스트로만 들어온 아이디는 차단 리스트에서 빠집니다."),
                       QStringLiteral("차단 리스트"), PromptButtons::YesNo)
                != PromptResult::Yes
            || !guard)
            return;
        const int removed = Unfollow(stores, articleUrl);
        // The guard cannot be null here, because the check above returned in that case. A negative
        // count from Unfollow shows as 0개.
        MessageBox(guard, QStringLiteral("구독을 끊었습니다. 차단 리스트에서 %1개를 뺐습니다.").arg(std::max(removed, 0)));
        return;
    }
    // An article with an empty address is never followed, even when its page holds a block.
    if (articleUrl.isEmpty() || !HasDenyListBlock(pageHtml)) {
        MessageBox(owner, QStringLiteral("이 페이지에는 차단 리스트가 없습니다."));
        return;
    }
    // Following asks nothing; the codes come in later through the reads.
    Follow(stores, articleUrl);
    MessageBox(owner, QStringLiteral("이 글의 차단 리스트를 구독합니다. 새로 올라오는 아이디는 "
                                     "몇 시간마다 차단 리스트에 더해집니다."));
}

QString FollowedListFailureText(SubscriptionOutcome outcome)
{
    switch (outcome) {
    // A read that succeeded has no failure text, so the list's outcome shows empty.
    case SubscriptionOutcome::Read: return {};
    case SubscriptionOutcome::NoBlock: return QStringLiteral("글에 차단 리스트가 없음");
    case SubscriptionOutcome::Unreachable: return QStringLiteral("연결 실패");
    case SubscriptionOutcome::TimedOut: return QStringLiteral("시간 초과");
    case SubscriptionOutcome::ServerError: return QStringLiteral("서버 오류");
    case SubscriptionOutcome::TooLarge:
        // Integer division in MiB, e.g. a cap of 8,388,608 bytes shows as 8.
        return QStringLiteral("읽지 못함: 글이 너무 큼 (%1 MiB 넘음)").arg(kFollowedListByteCap / (1024 * 1024));
    }
    // Reached only for a value outside the listed cases, which is reported as a failed connection.
    return QStringLiteral("연결 실패");
}

FollowedListTaken TakeFollowedListRead(KestrovaStores &stores, const FollowedListRead &read, qint64 now,
                                       bool confirmed)
{
    FollowedListTaken taken;
    const SubscriptionRead applied = ApplySubscriptionRead(stores, read.articleUrl, read.lines, now,
                                                           FollowedListFailureText(read.outcome), confirmed);
    taken.needsConfirmation = applied.needsConfirmation;
    taken.wouldAdd = applied.wouldAdd;
    // statusText stays empty when nothing was added, e.g. a failed read or one held back for the
    // reader's answer.
    if (applied.added > 0)
        taken.statusText = QStringLiteral("구독한 차단 리스트에서 아이디 %1개를 더했습니다.").arg(applied.added);
    return taken;
}

bool ConfirmLargeFollowedList(QWidget *owner, const QString &url, int wouldAdd, int listSize)
{
    return MessageBox(owner,
                      QStringLiteral("구독한 차단 리스트(%1)에 새 아이디가 %2개 있습니다. 지금 차단 리스트는 %3개입니다.\r\n"
                                     "모두 더하시겠습니까?")
                          .arg(url)
                          .arg(wouldAdd)
                          .arg(listSize),
                      QStringLiteral("차단 리스트"), PromptButtons::YesNo)
        == PromptResult::Yes;
}

} // namespace kestrova
