// The frame's look at the mouse before the windows see it (an application
// event filter over the main window and all its children, the web pages'
// widgets included): right-button gestures, the extra buttons, hiding the
// recommended-best list on mouse moves, and the tabs' context menu, which
// waits for the right button's release so that a gesture can drop it.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include "frame/child_frame.h"
#include "frame/main_frame.h"
#include "platform/ui/command_table.h"
#include "frame/tab_context_menu.h"
#include "view/kestrova_view.h"
#include "side_windows/recom_windows.h"

namespace kestrova {

namespace {

class FramePreTranslate : public QObject {
public:
    explicit FramePreTranslate(CMainFrame *frame)
        : QObject(frame)
        , m_frame(frame)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return m_frame->PreTranslateMessage(watched, event);
    }

private:
    CMainFrame *m_frame;
};

bool isExtraButton(Qt::MouseButton button)
{
    return button == Qt::XButton1 || button == Qt::XButton2;
}

} // namespace

void CMainFrame::InstallPreTranslate()
{
    if (!m_preTranslate) {
        m_preTranslate = new FramePreTranslate(this);
        qApp->installEventFilter(m_preTranslate);
    }
}

void CMainFrame::StepHistory(HistoryStep step)
{
    // With no tab open there is no browser to move.
    CKestrovaView *view = activeView();
    if (!view || step == HistoryStep::None)
        return;
    if (step == HistoryStep::Back)
        view->GoBack();
    else
        view->GoForward();
}

bool CMainFrame::PreTranslateMessage(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove
        && type != QEvent::MouseButtonDblClick && type != QEvent::ContextMenu)
        return false;
    if (!watched->isWidgetType())
        return false;
    // Dialogs, pop-ups and the side windows keep their own mouse.
    if (static_cast<QWidget *>(watched)->window() != this)
        return false;

    if (type == QEvent::ContextMenu) {
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        if (menuEvent->reason() != QContextMenuEvent::Mouse)
            return false;
        QPointer<QWidget> target(static_cast<QWidget *>(watched));
        const QPoint pos = menuEvent->pos();
        const QPoint globalPos = menuEvent->globalPos();
        const Qt::KeyboardModifiers modifiers = menuEvent->modifiers();
        const auto decision = m_menuGate.Request([target, pos, globalPos, modifiers] {
            if (!target)
                return;
            QContextMenuEvent again(QContextMenuEvent::Mouse, pos, globalPos, modifiers);
            QCoreApplication::sendEvent(target, &again);
        });
        return decision != ContextMenuGate::Decision::ShowNow;
    }

    auto *mouse = static_cast<QMouseEvent *>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (mouse->button() == Qt::RightButton) {
            m_ptGestureStart = mouse->globalPosition().toPoint();
            m_menuGate.Press();
            return false;
        }
        // The page never sees the extra buttons.
        return isExtraButton(mouse->button());
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::RightButton) {
            const HistoryStep step = RightDragStep(m_ptGestureStart, mouse->globalPosition().toPoint());
            if (step != HistoryStep::None) {
                m_menuGate.Release(true);
                StepHistory(step);
                return true;
            }
            // An ordinary right click: its context menu shows once the release is through.
            if (std::function<void()> menu = m_menuGate.Release(false))
                QTimer::singleShot(0, this, menu);
            return false;
        }
        if (isExtraButton(mouse->button())) {
            StepHistory(ExtraButtonStep(ExtraButtonWParam(mouse->button(), mouse->buttons(), mouse->modifiers())));
            return true;
        }
        return false;
    case QEvent::MouseMove:
        m_recom->HideList();
        return false;
    default:
        return false;
    }
}

void CMainFrame::AttachTabContextMenu(CChildFrame *child)
{
    CKestrovaView *view = child ? child->GetActiveView() : nullptr;
    if (!view)
        return;
    // The engine's own menu is rebuilt with menu 119 below it.
    QPointer<CKestrovaView> target(view);
    QPointer<CMainFrame> self(this);
    view->SetContextMenuHandler([this, self, target](const QPoint &globalPos) {
        if (!self)
            return;
        auto show = [this, target, globalPos] {
            if (target)
                ShowTabContextMenu(target, globalPos, true);
        };
        if (m_menuGate.Request(show) == ContextMenuGate::Decision::ShowNow)
            show();
    });
}

QMenu *CMainFrame::ShowTabContextMenu(CKestrovaView *view, const QPoint &globalPos, bool pageEntries)
{
    // The engine's entries for what is under the pointer, then menu 119.
    if (pageEntries)
        view->NoteMenuTarget();
    QMenu *menu = pageEntries ? view->CreatePageContextMenu(view) : nullptr;
    if (menu) {
        m_commands->refresh();
        AddWordTagMenuItems(menu, *m_commands);
        AddTabContextMenuItems(menu, *m_commands);
    }
    else
        menu = CreateTabContextMenu(view, *m_commands);
    menu->popup(globalPos);
    return menu;
}

} // namespace kestrova
