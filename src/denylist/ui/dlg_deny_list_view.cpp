#include "denylist/ui/dlg_deny_list_view.h"
#include "denylist/ui/followed_lists_box.h"
#include "denylist/ui/words_tags_window.h"

#include <QApplication>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "platform/hosts.h"
#include "denylist/ui/deny_list_ctrl.h"
#include "denylist/ui/deny_list_model.h"
#include "platform/ui/dialog_units.h"
#include "platform/url_encoding.h"
#include "denylist/kestrova_stores.h"
#include "denylist/ui/deny_list_host.h"
#include "platform/settings_store.h"
#include "platform/ui/prompt.h"

namespace kestrova {
namespace {
const QString kAutoProfileSetting = QStringLiteral("UseAutoProfile");
}

QString DenyListDialogCaption()
{
    return QStringLiteral("차단 리스트");
}

CDlgDenyListView::CDlgDenyListView(DenyListHost *host, QWidget *owner)
    : QDialog(owner)
    , m_host(host)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // A profile page read while the dialog is open refreshes its row.
    if (m_host)
        connect(&m_host->stores().notifier(), &StoresNotifier::profileSeen, this, &CDlgDenyListView::UpdateProfileRow);
    setWindowTitle(DenyListDialogCaption());
    setFont(DialogFont());
    const DialogBaseUnits units = BaseUnitsOf(font());
    // The template's 228 units, and the followed lists below them.
    setFixedSize(MapDialogSize(units, 246 + kExtrasWidth, 228 + kFollowedListsHeight));

    auto *closeButton = new QPushButton(QStringLiteral("닫기"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setDefault(true);
    PlaceControl(closeButton, units, 191 + kExtrasWidth, 211, 50, 14);
    auto *viewButton = new QPushButton(QStringLiteral("프로필 보기"), this);
    viewButton->setObjectName(QStringLiteral("viewProfileButton"));
    PlaceControl(viewButton, units, 4, 211, 53, 14);
    auto *deleteButton = new QPushButton(QStringLiteral("해당 아이디 삭제"), this);
    deleteButton->setObjectName(QStringLiteral("deleteButton"));
    PlaceControl(deleteButton, units, 60, 211, 71, 14);
    m_wndList = new CDenyListCtrl(this);
    PlaceControl(m_wndList, units, 4, 4, 237 + kExtrasWidth, 191);
    m_wndAutoProfile = new QCheckBox(QStringLiteral("선택시 자동으로 프로필 보기"), this);
    m_wndAutoProfile->setObjectName(QStringLiteral("autoProfileCheck"));
    PlaceControl(m_wndAutoProfile, units, 5, 199, 118, 10);
    // The search, between the buttons: it narrows the rows as it is typed.
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("searchEdit"));
    m_search->setPlaceholderText(QStringLiteral("아이디, 프로필명, 메모 찾기"));
    m_search->setClearButtonEnabled(true);
    PlaceControl(m_search, units, 136, 211, 180, 14);
    if (m_host) {
        // The reader's word filters and author tags, in a window of their own.
        auto *wordsButton = new QPushButton(QStringLiteral("단어 차단 · 태그"), this);
        wordsButton->setObjectName(QStringLiteral("wordsTagsButton"));
        PlaceControl(wordsButton, units, 151 + kExtrasWidth, 197, 90, 12);
        DenyListHost *host = m_host;
        connect(wordsButton, &QPushButton::clicked, this, [this, host] {
            if (!m_wordsTags)
                m_wordsTags = new WordsTagsWindow(*host, this);
            m_wordsTags->show();
            m_wordsTags->raise();
        });
        m_followedLists = new FollowedListsBox(m_host->stores(), this);
        PlaceControl(m_followedLists, units, 4, 228, 237 + kExtrasWidth, kFollowedListsHeight - 4);
    }
    // Tab order of the template: list first, as the dialog opens with it.
    setTabOrder(m_wndList, m_wndAutoProfile);
    setTabOrder(m_wndAutoProfile, viewButton);
    setTabOrder(viewButton, deleteButton);
    setTabOrder(deleteButton, m_search);
    setTabOrder(m_search, closeButton);

    connect(closeButton, &QPushButton::clicked, this, &CDlgDenyListView::OnCloseButton);
    connect(viewButton, &QPushButton::clicked, this, &CDlgDenyListView::OnViewProfile);
    connect(deleteButton, &QPushButton::clicked, this, &CDlgDenyListView::OnDeleteEntry);
    connect(m_wndAutoProfile, &QCheckBox::clicked, this, &CDlgDenyListView::OnAutoProfile);
    connect(m_wndList, &CDenyListCtrl::clicked, this, &CDlgDenyListView::OnListClick);
    connect(m_search, &QLineEdit::textChanged, m_wndList, &CDenyListCtrl::SetSearchText);
    // Escape and the window's close box end the dialog as the close button does.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);

    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    OnInitDialog();
}

CDlgDenyListView::~CDlgDenyListView()
{
    WriteWorkspaceInt(kAutoProfileSetting, m_bAutoProfile);
}

void CDlgDenyListView::OnInitDialog()
{
    // The rows are the stores' entries, drawn as they come into sight.
    if (m_host) {
        m_model = new DenyListModel(m_host->stores(), this);
        m_wndList->SetDenyListModel(m_model);
        const int widths[DenyListModel::ColumnCount] = {40, 90, 90, 115, 120, 135};
        for (int column = 0; column < DenyListModel::ColumnCount; ++column)
            m_wndList->setColumnWidth(column, widths[column]);
    }
    m_wndList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_wndList->SetFullRowSelect(true);
    m_wndList->SetGridLines(true);
    m_wndList->viewport()->update();

    m_bAutoProfile = ReadWorkspaceInt(kAutoProfileSetting, 0) != 0 ? 1 : 0;
    m_wndAutoProfile->setChecked(m_bAutoProfile != 0);
    m_wndList->setFocus();
}

void CDlgDenyListView::OnViewProfile()
{
    const int row = m_wndList->GetFirstSelectedItem();
    if (row < 0) {
        MessageBox(this, QStringLiteral("프로필을 보고 싶은 아이디 고유값을 선택해주세요."));
        return;
    }
    // The code is percent-encoded: a code from a forum page must not be able
    // to end the key's value or add keys of its own.
    const QString code = m_wndList->GetItemText(row, 1);
    const QString url = ForumBaseUrl() + kForumProfilePath + QStringLiteral("?key=")
        + EncodeQueryValue(code) + QStringLiteral("&group_id=1");
    if (m_host)
        m_host->NavigateActiveTab(url);
}

void CDlgDenyListView::OnDeleteEntry()
{
    const int row = m_wndList->GetFirstSelectedItem();
    if (row < 0) {
        MessageBox(this, QStringLiteral("삭제할 아이디 고유값을 선택해주세요."));
        return;
    }
    // Removed by the reader: imports and followed lists leave it out from
    // now on. The row goes with the entry; the other rows keep their numbers.
    const QString code = m_wndList->GetItemText(row, 1);
    if (m_host)
        m_host->stores().RemoveDeniedByHand(code);
}

void CDlgDenyListView::OnAutoProfile()
{
    m_bAutoProfile = m_bAutoProfile ? 0 : 1;
    m_wndAutoProfile->setChecked(m_bAutoProfile != 0);
}

void CDlgDenyListView::OnListClick()
{
    if (m_bAutoProfile)
        OnViewProfile();
}

void CDlgDenyListView::OnCloseButton()
{
    close();
}

void CDlgDenyListView::UpdateProfileRow(const QString &code, const QString &name, qint64 time)
{
    if (m_model)
        m_model->showProfile(code, name, time);
}

bool CDlgDenyListView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The Enter that ends a note's edit is the editor's, not a request
        // for the profile (the focus is still in the cell's editor then).
        QWidget *focus = QApplication::focusWidget();
        const bool editing = focus && focus != m_wndList && m_wndList && m_wndList->isAncestorOf(focus);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !editing) {
            OnViewProfile();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kestrova
