#pragma once
// The deny-list dialog "차단 리스트": a modeless window listing every deny-list
// entry with its last seen profile name and time. It opens an entry's profile
// page in the active tab and deletes single entries. It deletes itself when
// closed and remembers its "UseAutoProfile" check box in the settings.
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QPushButton;
class QTableWidgetItem;

namespace kestrova {

class DenyListHost;
class CDenyListCtrl;
class FollowedListsBox;

class CDlgDenyListView : public QDialog {
    Q_OBJECT
public:
    // Shows and edits the deny list of `host`; `owner` (the opening view)
    // keeps the dialog above it and takes it along when it goes (the host,
    // the main frame, outlives its views).
    explicit CDlgDenyListView(DenyListHost *host, QWidget *owner = nullptr);
    ~CDlgDenyListView() override;

    // Refreshes the first row showing `code` with a profile just read.
    void UpdateProfileRow(const QString &code, const QString &name, qint64 time);

    void OnViewProfile();
    void OnDeleteEntry();
    void OnAutoProfile();
    void OnCloseButton();

    CDenyListCtrl *listCtrl() const { return m_wndList; }
    // The columns beside the four of the list: the note (edited in place) and the expiry.
    static constexpr int kNoteColumn = 4;
    static constexpr int kExpiryColumn = 5;
    bool autoProfile() const { return m_bAutoProfile != 0; }
    FollowedListsBox *followedLists() const { return m_followedLists; }
    static constexpr int kFollowedListsHeight = 76; // dialog units below the template's
    static constexpr int kExtrasWidth = 130;        // dialog units right of it, for the note and expiry

protected:
    // Enter anywhere in the dialog views the selected profile.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OnInitDialog();
    void OnListClick();
    void OnNoteEdited(QTableWidgetItem *item);

    DenyListHost *m_host;
    CDenyListCtrl *m_wndList = nullptr;
    FollowedListsBox *m_followedLists = nullptr;
    QCheckBox *m_wndAutoProfile = nullptr;
    int m_bAutoProfile = 0;
};

// An entry's expiry as the dialog shows it: "영구", or the local time it ends.
QString DenyExpiryText(qint64 expiresAt);

// The caption the dialog has and is found by.
QString DenyListDialogCaption();

// Refreshes the open deny-list dialog (the first top-level dialog window
// titled "차단 리스트" the window registry finds), if there is one.
void UpdateOpenDenyListDialog(const QString &code, const QString &name, qint64 time);

} // namespace kestrova
