#pragma once
// Menu 119, the tab's right-click menu in place of the engine's own: the items
// of the "편집" (edit) pop-up, then the "웹 페이지" and "기타" pop-ups as sub-menus.
// Each item carries its command id in data() and sends it through the
// function given; check marks and availability come from the owner.
#include <QString>
#include <functional>

class QMenu;
class QWidget;

namespace kestrova {

struct TabMenuCommands {
    std::function<void(int)> send;
    std::function<bool(int)> checked;
    std::function<bool(int)> enabled;
};

// A new menu (deleted when it closes), owned by the parent.
QMenu *CreateTabContextMenu(QWidget *parent, const TabMenuCommands &commands);
// Adds the items of menu 119 to an existing menu (the page's own entries above them).
void AddTabContextMenuItems(QMenu *menu, const TabMenuCommands &commands);

// The pop-up names of menu 119.
inline const QString kTabMenuEdit = QStringLiteral("편집");
inline const QString kTabMenuWebPage = QStringLiteral("웹 페이지");
inline const QString kTabMenuMisc = QStringLiteral("기타");

} // namespace kestrova
