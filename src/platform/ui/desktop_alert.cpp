/*
 * A frameless, always-on-top tool window holds a caller's content below a painted caption strip,
 * with a close button in its top-right corner. Create sizes it from the content (200 by 80 without
 * one), fixes the bottom-right corner it grows from and shows it at its first step. The animation
 * timer then calls AnimationStep until m_step reaches kUnfoldSteps, and ApplyGeometry sets the
 * window's rectangle for each step. Closing by the button, the auto-close timer or otherwise goes
 * through closeEvent, which stops both timers and emits closed at most once; WA_DeleteOnClose then
 * deletes the window.
 */
#include "platform/ui/desktop_alert.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

namespace kestrova {
namespace {
// At this step the window has its full size.
constexpr int kUnfoldSteps = 12;
// Border in pixels on the left, right and bottom; the content is inset by it.
constexpr int kBorder = 1;
} // namespace

DesktopAlertWnd::DesktopAlertWnd(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // The object is deleted after closing, so it must not be used once closed() has been emitted.
    setAttribute(Qt::WA_DeleteOnClose);
    // It must not take the keyboard away from the page the user reads.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("desktopAlert"));

    m_closeButton = new QToolButton(this);
    m_closeButton->setObjectName(QStringLiteral("alertClose"));
    m_closeButton->setText(QStringLiteral("\u00D7"));
    m_closeButton->setAutoRaise(true);
    // The button never takes keyboard focus.
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setCursor(Qt::ArrowCursor);
    connect(m_closeButton, &QToolButton::clicked, this, &QWidget::close);

    connect(&m_animationTimer, &QTimer::timeout, this, &DesktopAlertWnd::AnimationStep);
    m_autoCloseTimer.setSingleShot(true);
    connect(&m_autoCloseTimer, &QTimer::timeout, this, &QWidget::close);
}

DesktopAlertWnd::~DesktopAlertWnd() = default;

int DesktopAlertWnd::CaptionHeight() const
{
    const int text = QFontMetrics(font()).height();
    // Example: a 16-pixel line height gives a 12-pixel small caption or a 24-pixel normal one.
    return m_smallCaption ? text / 2 + 4 : text + 8;
}

void DesktopAlertWnd::Create(QWidget *content, QPoint position)
{
    m_content = content;
    const int caption = CaptionHeight();
    if (content) {
        // Reparented: the content is now deleted together with the alert.
        content->setParent(this);
        content->move(kBorder, caption);
        content->show();
    }
    const QSize contentSize = content ? content->size() : QSize(200, 80);
    // Example: 300 by 100 content with a 24-pixel caption gives a full size of 302 by 125.
    m_fullSize = QSize(contentSize.width() + 2 * kBorder, contentSize.height() + caption + kBorder);
    // A square button that fits inside the caption strip.
    m_closeButton->setFixedSize(caption - 2, caption - 2);
    m_closeButton->raise();

    // Either coordinate negative means the default: the bottom-right of the available area of the
    // owner's screen, else the primary screen, else a 1024 by 768 area.
    if (position.x() < 0 || position.y() < 0) {
        QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        m_bottomRight = area.bottomRight();
    } else {
        // Top-left (100, 50) with full size 302 by 125 gives (401, 174); the -1 is there because
        // QRect corners are inclusive.
        m_bottomRight = position + QPoint(m_fullSize.width() - 1, m_fullSize.height() - 1);
    }

    setWindowOpacity(m_alpha / 255.0);
    // Without Unfold the alert starts at its last step, so it appears at full size and the timer
    // is never started.
    m_step = m_animation == Animation::Unfold ? 1 : kUnfoldSteps;
    ApplyGeometry(m_step);
    show();
    if (m_step < kUnfoldSteps)
        m_animationTimer.start(m_speedMs);
    // Counting starts when the alert is shown, while it is still unfolding.
    if (m_autoCloseMs > 0)
        m_autoCloseTimer.start(m_autoCloseMs);
}

void DesktopAlertWnd::AnimationStep()
{
    ApplyGeometry(++m_step);
    if (m_step >= kUnfoldSteps)
        m_animationTimer.stop();
}

void DesktopAlertWnd::ApplyGeometry(int step)
{
    // Unfolding from the corner: the window grows up and to the left while
    // the content stays on the screen where it is when the alert is fully open.
    const int width = qMax(1, m_fullSize.width() * step / kUnfoldSteps);
    // Example: a full height of 125 at step 1 gives 125 * 1 / 12 = 10 pixels; qMax keeps at least
    // 1 pixel.
    const int height = qMax(1, m_fullSize.height() * step / kUnfoldSteps);
    // Left and top are worked out from the fixed bottom-right corner, so only the top and left
    // edges move.
    setGeometry(m_bottomRight.x() - width + 1, m_bottomRight.y() - height + 1, width, height);
    if (m_content)
        m_content->move(kBorder - (m_fullSize.width() - width), CaptionHeight() - (m_fullSize.height() - height));
    // Keeps the button above the content, which may overlap it.
    m_closeButton->raise();
}

void DesktopAlertWnd::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Runs at every unfolding step, so the button stays in the top-right corner inside the border.
    m_closeButton->move(width() - m_closeButton->width() - kBorder - 1, kBorder + 1);
}

void DesktopAlertWnd::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &p = palette();
    painter.fillRect(rect(), p.color(QPalette::Window));
    QLinearGradient gradient(0, 0, 0, CaptionHeight());
    gradient.setColorAt(0, p.color(QPalette::Highlight).lighter(160));
    gradient.setColorAt(1, p.color(QPalette::Highlight).lighter(115));
    painter.fillRect(QRect(0, 0, width(), CaptionHeight()), gradient);
    painter.setPen(p.color(QPalette::Dark));
    // Shrunk by one so the right and bottom lines fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void DesktopAlertWnd::closeEvent(QCloseEvent *event)
{
    m_animationTimer.stop();
    m_autoCloseTimer.stop();
    QWidget::closeEvent(event);
    // Emitted only when the close is accepted, and only once even if closeEvent runs again.
    if (event->isAccepted() && !m_closedReported) {
        m_closedReported = true;
        emit closed();
    }
}

} // namespace kestrova
