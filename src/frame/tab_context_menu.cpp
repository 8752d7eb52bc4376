/*
 * Builds the tab's context menu and the page menu's word and tag entries from QActions that stand
 * for commands in a CommandTable. Each item is made by addItem, which copies the command's
 * enabled, checkable and checked state at the moment the menu is built and, when triggered, asks
 * the table to run that command by id. The edit items come in order from the kEditItems table,
 * followed by two sub-menus whose items are added in code.
 */
#include "frame/tab_context_menu.h"

#include <QMenu>
#include <QPointer>

#include "platform/ui/command_table.h"
#include "res/resource.h"

namespace kestrova {

namespace {

// One row of kEditItems; an id of 0 marks a separator, and its text is then never read.
struct Item {
    int id; // 0: separator
    const char16_t *text;
};

// The "Edit" pop-up, in order.
const Item kEditItems[] = {
    {res::ID_EDIT_CUT, u"잘라내기(&T)\tCtrl+X"},
    {res::ID_EDIT_COPY, u"복사(&C)\tCtrl+C"},
    {res::ID_EDIT_PASTE, u"붙여넣기(&P)\tCtrl+V"},
    {0, nullptr},
    {res::ID_GO_BACK, u"뒤로"},
    {res::ID_GO_FORWARD, u"앞으로"},
    {res::ID_REFRESH, u"새로고침"},
    {res::ID_NEW_TAB_ITEM, u"새탭"},
    {res::ID_LATEST_VERSION, u"최신버젼"},
    {0, nullptr},
    {res::ID_DENY_ADD_CODE, u"차단 리스트 추가"},
    {res::ID_DENY_VIEW_LIST, u"차단 리스트 보기"},
    {res::ID_DENY_TOGGLE_CURRENT, u"현재 글에서 차단 리스트 추가"},
    {res::ID_DENY_COPY_CLIPBOARD, u"차단 리스트 클립보드로 복사"},
    {res::ID_DENY_DELETE_ALL, u"차단 리스트 삭제"},
    {res::ID_DENY_FIND_SHARED, u"웹에서 가져오기"},
    {res::ID_DENY_FOLLOW_LIST, u"이 리스트 구독"},
    {res::ID_DENY_UNDO_IMPORT, u"마지막 가져오기 취소"},
    {res::ID_DENY_EXPORT_FILE, u"파일로 내보내기"},
    {res::ID_DENY_IMPORT_FILE, u"파일에서 가져오기"},
    {0, nullptr},
    {res::ID_USE_NEW_TAB, u"새창시새탭"},
    {res::ID_USE_WEB_FILTER, u"웹필터사용"},
    {res::ID_WHOLE_WHITE, u"차단 글씨 흰색"},
    {res::ID_BROADCAST_SEARCH, u"아프리카 방송보기"},
    {res::ID_RECOM_BEST, u"최신추천베스트"},
};

void addItem(QMenu *menu, int id, const QString &text, CommandTable &commands)
{
    QAction *item = menu->addAction(text);
    // The id in data() lets a caller tell which command an action stands for.
    item->setData(id);
    // The command's state is read only here, so a later change to the command does not reach this
    // item; with no command for the id the item is disabled, unchecked and not checkable.
    const QAction *command = commands.action(id);
    item->setEnabled(command && command->isEnabled());
    item->setCheckable(command && command->isCheckable());
    item->setChecked(command && command->isChecked());
    // The QPointer makes a trigger after the table is destroyed do nothing, and passing the menu
    // as context ends the connection when the menu is deleted.
    QPointer<CommandTable> table(&commands);
    QObject::connect(item, &QAction::triggered, menu, [table, id] {
        if (table)
            table->trigger(id);
    });
}

} // namespace

QMenu *CreateTabContextMenu(QWidget *parent, CommandTable &commands)
{
    auto *menu = new QMenu(kTabMenuEdit, parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    AddTabContextMenuItems(menu, commands);
    return menu;
}

void AddWordTagMenuItems(QMenu *menu, CommandTable &commands)
{
    if (!menu->isEmpty())
        menu->addSeparator();
    addItem(menu, res::ID_WORD_DENY_SELECTION, QStringLiteral("선택한 단어 차단"), commands);
    addItem(menu, res::ID_AUTHOR_TAG, QStringLiteral("작성자 태그"), commands);
}

void AddTabContextMenuItems(QMenu *menu, CommandTable &commands)
{
    menu->setObjectName(QStringLiteral("tabContextMenu"));
    if (!menu->isEmpty())
        menu->addSeparator();
    for (const Item &item : kEditItems) {
        if (item.id == 0)
            menu->addSeparator();
        else
            addItem(menu, item.id, QString::fromUtf16(item.text), commands);
    }
    // This separator is always added, so the sub-menus stand apart from the last edit item.
    menu->addSeparator();
    QMenu *webPage = menu->addMenu(kTabMenuWebPage);
    // The web-page sub-menu holds 15 items labelled 1 to 15, for the consecutive ids
    // res::ID_SITE_1 to res::ID_SITE_1 + 14.
    for (int i = 0; i < 15; ++i)
        addItem(webPage, res::ID_SITE_1 + i, QString::number(i + 1), commands);
    QMenu *misc = menu->addMenu(kTabMenuMisc);
    addItem(misc, res::ID_ALERTWND_CLICK, QStringLiteral("알림 창 누르기"), commands);
}

} // namespace kestrova
