#pragma once
// The followed lists in the deny-list dialog: each article's address, when it
// was last read and what that read did, and a button that leaves the list
// chosen.
#include <QWidget>

class QPushButton;
class QTableWidget;

namespace kestrova {

class KestrovaStores;

class FollowedListsBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUrlColumn = 0;
    static constexpr int kLastReadColumn = 1;
    static constexpr int kOutcomeColumn = 2;

    FollowedListsBox(KestrovaStores &stores, QWidget *parent = nullptr);

    // Shows the followed lists as the stores hold them now.
    void Refresh();
    // Leaves the list in the selected row; its codes from no other list go.
    void OnUnfollow();

    QTableWidget *table() const { return m_table; }

private:
    KestrovaStores &m_stores;
    QTableWidget *m_table;
    QPushButton *m_unfollow;
};

} // namespace kestrova
