/*
 * A table of the followed lists with a 구독 끊기 button, drawn from the subscriptions the stores hold.
 * Refresh rebuilds every row from the stores, so it has to be called again after anything else
 * changes them. OnUnfollow leaves the selected row's list by its address and then refreshes. The
 * box keeps a reference to the stores, which must outlive it.
 */
#include "denylist/ui/followed_lists_box.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "denylist/deny_subscriptions.h"
#include "denylist/kestrova_stores.h"
#include "denylist/ui/profile_time_text.h"

namespace kestrova {

FollowedListsBox::FollowedListsBox(KestrovaStores &stores, QWidget *parent)
    : QWidget(parent)
    , m_stores(stores)
    , m_table(new QTableWidget(0, 3, this))
    , m_unfollow(new QPushButton(QStringLiteral("구독 끊기"), this))
{
    m_table->setObjectName(QStringLiteral("followedLists"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("구독한 리스트"), QStringLiteral("마지막으로 읽은 때"),
                                        QStringLiteral("결과")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_unfollow->setObjectName(QStringLiteral("unfollowButton"));

    auto *caption = new QLabel(QStringLiteral("구독한 차단 리스트"), this);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(caption, 1);
    top->addWidget(m_unfollow);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(m_table, 1);

    connect(m_unfollow, &QPushButton::clicked, this, &FollowedListsBox::OnUnfollow);
    Refresh();
}

void FollowedListsBox::Refresh()
{
    const std::vector<DenySubscription> &lists = m_stores.extras().subscriptions;
    // setRowCount drops the rows past the new count and keeps the rest; the loop then replaces
    // their cells, and the table deletes the items it replaces.
    m_table->setRowCount(int(lists.size()));
    for (int row = 0; row < int(lists.size()); ++row) {
        const DenySubscription &s = lists[size_t(row)];
        m_table->setItem(row, kUrlColumn, new QTableWidgetItem(s.url));
        m_table->setItem(row, kLastReadColumn,
                         new QTableWidgetItem(s.lastReadAt > 0 ? ProfileTimeText(s.lastReadAt, true) : QStringLiteral("아직 읽지 않음")));
        m_table->setItem(row, kOutcomeColumn, new QTableWidgetItem(s.lastOutcome));
    }
    // Only the time column is fitted to its text; the last column stretches to fill the rest.
    m_table->resizeColumnToContents(kLastReadColumn);
    // With no lists the button is off; when it is on, a row still has to be selected for it to
    // act.
    m_unfollow->setEnabled(!lists.empty());
}

void FollowedListsBox::OnUnfollow()
{
    const int row = m_table->currentRow();
    // With no selection currentRow() is -1; the item check also covers a row with no address cell.
    if (row < 0 || !m_table->item(row, kUrlColumn))
        return;
    // The list is named by the address shown in the row, and the table is rebuilt at once so the
    // row of the list just left goes away.
    Unfollow(m_stores, m_table->item(row, kUrlColumn)->text());
    Refresh();
}

} // namespace kestrova
