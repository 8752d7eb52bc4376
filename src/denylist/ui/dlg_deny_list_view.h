#pragma once
// The deny-list dialog "차단 리스트": a modeless window listing every deny-list
// entry with its last seen profile name and time, its note and its expiry,
// as the list stands (a model over the stores, sorted by a click on a
// heading and searched from the box below it). It opens an entry's profile
// page in the active tab and deletes single entries. It deletes itself when
// closed and remembers its "UseAutoProfile" check box in the settings.
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kestrova {

class DenyListHost;
class DenyListModel;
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
    // The rows in list order (null without a host).
    DenyListModel *listModel() const { return m_model; }
    QLineEdit *searchEdit() const { return m_search; }
    // The columns beside the four of the list: the note (edited in place) and the expiry.
    static constexpr int kNoteColumn = 4;
    static constexpr int kExpiryColumn = 5;
    bool autoProfile() const { return m_bAutoProfile != 0; }
    FollowedListsBox *followedLists() const { return m_followedLists; }
    // The words and tags window ("단어 차단 · 태그"), once opened and while open.
    QWidget *wordsTagsWindow() const { return m_wordsTags; }
    static constexpr int kFollowedListsHeight = 76; // dialog units below the template's
    static constexpr int kExtrasWidth = 130;        // dialog units right of it, for the note and expiry

protected:
    // Enter anywhere in the dialog views the selected profile.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OnInitDialog();
    void OnListClick();

    DenyListHost *m_host;
    DenyListModel *m_model = nullptr;
    CDenyListCtrl *m_wndList = nullptr;
    QLineEdit *m_search = nullptr;
    FollowedListsBox *m_followedLists = nullptr;
    QCheckBox *m_wndAutoProfile = nullptr;
    int m_bAutoProfile = 0;
    QPointer<QWidget> m_wordsTags; // the words and tags window, while open
};

// The dialog's caption.
QString DenyListDialogCaption();

} // namespace kestrova
