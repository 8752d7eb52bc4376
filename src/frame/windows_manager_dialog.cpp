/*
 * Lists the open tabs of a DocumentTabs in a multi-selection list, each item holding its tab's
 * page widget under Qt::UserRole. Activating, by button or double-click, brings the current item's
 * page forward and closes the dialog; closing removes every selected page and rebuilds the list,
 * leaving the dialog open. Pages are looked up by widget rather than by row, so a stale row never
 * points at the wrong tab.
 */
#include "frame/windows_manager_dialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/document_tabs.h"

namespace kestrova {

CWindowsManagerDialog::CWindowsManagerDialog(DocumentTabs *tabs, QWidget *parent)
    : QDialog(parent)
    , m_tabs(tabs)
{
    setWindowTitle(QStringLiteral("창"));
    auto *row = new QHBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setMinimumSize(320, 200);
    row->addWidget(m_list, 1);

    auto *buttons = new QVBoxLayout;
    auto *activate = new QPushButton(QStringLiteral("활성화(&A)"), this);
    auto *ok = new QPushButton(QStringLiteral("확인"), this);
    auto *close = new QPushButton(QStringLiteral("창 닫기(&C)"), this);
    ok->setDefault(true);
    buttons->addWidget(activate);
    buttons->addWidget(ok);
    buttons->addWidget(close);
    buttons->addStretch(1);
    row->addLayout(buttons);

    connect(activate, &QPushButton::clicked, this, [this] {
        ActivateSelected();
        accept();
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &CWindowsManagerDialog::CloseSelected);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        ActivateSelected();
        accept();
    });
    fill();
}

void CWindowsManagerDialog::fill()
{
    m_list->clear();
    if (!m_tabs)
        return;
    for (int i = 0; i < m_tabs->count(); ++i) {
        const QString title = m_tabs->tabText(i);
        // A tab with no title is listed under the program's name.
        auto *item = new QListWidgetItem(title.isEmpty() ? QStringLiteral("Kestrova") : title, m_list);
        item->setData(Qt::UserRole, QVariant::fromValue<QObject *>(m_tabs->widget(i)));
        if (i == m_tabs->currentIndex())
            m_list->setCurrentItem(item);
    }
}

void CWindowsManagerDialog::ActivateSelected()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item || !m_tabs)
        return;
    // A page that is no longer among the tabs gives index -1, and nothing changes.
    const int index = m_tabs->indexOf(qobject_cast<QWidget *>(item->data(Qt::UserRole).value<QObject *>()));
    if (index >= 0)
        m_tabs->setCurrentIndex(index);
}

void CWindowsManagerDialog::CloseSelected()
{
    if (!m_tabs)
        return;
    // The pages are gathered before any is closed, because each close shifts the tab indices; a
    // QPointer turns null if its page was deleted by an earlier close, and that page is skipped.
    QList<QPointer<QWidget>> pages;
    for (QListWidgetItem *item : m_list->selectedItems())
        pages.append(qobject_cast<QWidget *>(item->data(Qt::UserRole).value<QObject *>()));
    for (const QPointer<QWidget> &page : pages) {
        const int index = page ? m_tabs->indexOf(page) : -1;
        if (index >= 0)
            m_tabs->CloseTab(index);
    }
    // The list is rebuilt so that the closed tabs leave it.
    fill();
}

} // namespace kestrova
