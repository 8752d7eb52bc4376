// The command bar at the top of the main window.
#include <QAction>
#include <QToolBar>

#include "frame/main_frame.h"
#include "res/resource.h"

namespace kestrova {

void CMainFrame::CreateRibbonBar()
{
    auto *bar = addToolBar(QStringLiteral("Home"));
    bar->setObjectName(QStringLiteral("ribbonBar"));
    bar->setMovable(false);
    struct Item {
        int id;
        const char *text;
        bool checkable;
    };
    static const Item items[] = {
        {res::ID_GO_BACK, "뒤로", false},
        {res::ID_GO_FORWARD, "앞으로", false},
        {res::ID_REFRESH, "새로 고침", false},
        {res::ID_FILE_NEW, "새탭 생성", false},
        {res::ID_DENY_TOGGLE_CURRENT, "차단 (해제)", false},
        {res::ID_DENY_VIEW_LIST, "차단 리스트", false},
        {res::ID_SITE_9, "자토방", false},
        {res::ID_USE_NEW_TAB, "새창시새탭", true},
        {res::ID_USE_WEB_FILTER, "토론방이 안보일때", true},
        {res::ID_WHOLE_WHITE, "차단시 글씨 흰색", true},
    };
    for (const Item &item : items) {
        QAction *action = bar->addAction(QString::fromUtf8(item.text));
        action->setData(item.id);
        action->setCheckable(item.checkable);
        connect(action, &QAction::triggered, this, [this, id = item.id] { OnCommand(id); });
    }
    auto refreshChecks = [this, bar] {
        for (QAction *action : bar->actions())
            if (action->isCheckable())
                action->setChecked(IsCommandChecked(action->data().toInt()));
    };
    connect(this, &CMainFrame::commandStatesChanged, bar, refreshChecks);
    refreshChecks();
}

} // namespace kestrova
