#pragma once
// Menu 119, the tab's right-click menu in place of the engine's own: the items
// of the "편집" (edit) pop-up, then the "웹 페이지" and "기타" pop-ups as sub-menus.
// Each item is the command table's action of its id under the menu's own
// text (data() is the id): it is enabled and checked as the command is, and
// runs it.
#include <QString>

class QMenu;
class QWidget;

namespace kestrova {

class CommandTable;

// A new menu (deleted when it closes), owned by the parent.
QMenu *CreateTabContextMenu(QWidget *parent, CommandTable &commands);
// Adds the items of menu 119 to an existing menu (the page's own entries above them).
void AddTabContextMenuItems(QMenu *menu, CommandTable &commands);
// The page menu's own entries for the reader's words and tags, after what
// the engine offers for the thing under the pointer: "선택한 단어 차단" and
// "작성자 태그", greyed when there is nothing to act on.
void AddWordTagMenuItems(QMenu *menu, CommandTable &commands);

// The pop-up names of menu 119.
inline const QString kTabMenuEdit = QStringLiteral("편집");
inline const QString kTabMenuWebPage = QStringLiteral("웹 페이지");
inline const QString kTabMenuMisc = QStringLiteral("기타");

} // namespace kestrova
