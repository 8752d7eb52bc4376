#pragma once
// The recommended-best tag of one tab: a small white "최신 추천" window over
// the tab's top-left corner. The mouse entering it drops the frame's list
// window under it; the user drags the tag by its client area and the shown
// list follows.
#include <QPointer>

#include "side_windows/bordered_popup.h"

class QLabel;

namespace kestrova {

class RecomWindows;

class CDlgNewRecom : public BorderedPopup {
    Q_OBJECT
public:
    explicit CDlgNewRecom(RecomWindows *windows);

    QLabel *label() const { return m_label; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    // The mouse is over the tag: show the list under it unless it is shown already.
    void OnHover();

    QPointer<RecomWindows> m_windows;
    QLabel *m_label = nullptr;
};

} // namespace kestrova
