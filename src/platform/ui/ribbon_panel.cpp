/*
 * Builds each panel as three stacked parts: a grid of element widgets, a folded-state button and a
 * caption. It also builds the category row that holds the panels. RibbonCategory::FitPanels runs
 * on every resize and decides which panels fold, calling RibbonPanel::SetCollapsed and fixing each
 * panel's width. A folded panel's button opens a pop-up that borrows the panel's content widget.
 * An event filter moves that content back into the panel when the pop-up hides, so the content
 * never dies with the pop-up.
 */
#include "platform/ui/ribbon_panel.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "platform/ui/ribbon_bar.h"
#include "platform/ui/ribbon_elements.h"
#include "platform/ui/visual_manager.h"

namespace kestrova {

namespace {
// Rows of small elements per column; a large button spans all of them.
constexpr int kRows = 3;
constexpr int kCaptionHeight = 17;
constexpr int kPanelSpacing = 3;
} // namespace

// --- RibbonPanel -------------------------------------------------------------

RibbonPanel::RibbonPanel(const QString &name, const QIcon &collapsedIcon, RibbonCategory *category)
    : QWidget(category)
    , m_name(name)
    , m_collapsedIcon(collapsedIcon)
    , m_category(category)
{
    // The order of widgets added to this layout matters: content sits at index 0, and
    // takeContentBack reinserts it there.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 2, 3, 0);
    outer->setSpacing(0);

    m_content = new QWidget(this);
    m_grid = new QGridLayout(m_content);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(2);
    m_grid->setVerticalSpacing(0);
    m_grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    outer->addWidget(m_content, 1);

    // Id 0 together with the clicked connection below means this button only opens the pop-up.
    m_collapsedButton = new RibbonButton(0, name, collapsedIcon);
    m_collapsedButton->setParent(this);
    m_collapsedButton->SetMode(RibbonButtonMode::Large);
    m_collapsedButton->hide();
    connect(m_collapsedButton, &QToolButton::clicked, this, &RibbonPanel::ShowPopup);
    outer->addWidget(m_collapsedButton, 1, Qt::AlignHCenter | Qt::AlignTop);

    m_caption = new QLabel(name, this);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFixedHeight(kCaptionHeight);
    outer->addWidget(m_caption);
}

void RibbonPanel::Add(RibbonElement *element)
{
    m_elements.append(element);
    // The images come from the strips of the category that owns this panel, so image indices refer
    // to those strips.
    element->SetImages(m_category->smallImages(), m_category->largeImages());
    if (RibbonBar *bar = m_category->bar())
        bar->Adopt(element);
    relayout();
}

void RibbonPanel::relayout()
{
    // takeAt only removes layout items; the widgets survive and are placed again below.
    while (m_grid->count() > 0)
        delete m_grid->takeAt(0);
    int column = 0;
    int row = 0;
    for (RibbonElement *element : m_elements) {
        QWidget *w = element->widget();
        w->setParent(m_content);
        auto *button = dynamic_cast<RibbonButton *>(element);
        // For example, the order small, small, large, small gives small cells (0,0) and (1,0). The
        // large button then starts a new column 1 because row is 2, and the last small element
        // lands at (0,2).
        if (button && button->isLargeButton()) {
            if (row > 0)
                ++column, row = 0;
            button->SetMode(RibbonButtonMode::Large);
            m_grid->addWidget(w, 0, column, kRows, 1, Qt::AlignTop | Qt::AlignLeft);
            ++column;
            continue;
        }
        if (button)
            button->SetMode(RibbonButtonMode::Small);
        m_grid->addWidget(w, row, column, Qt::AlignTop | Qt::AlignLeft);
        if (++row == kRows)
            row = 0, ++column;
        w->show();
    }
    for (RibbonElement *element : m_elements)
        element->widget()->show();
    updateGeometry();
}

int RibbonPanel::fullWidth() const
{
    const int contentWidth = m_content->sizeHint().width();
    const int captionWidth = m_caption->sizeHint().width();
    // The 6 matches the outer layout's left and right margins of 3 each.
    return qMax(contentWidth, captionWidth) + 6;
}

int RibbonPanel::collapsedWidth() const
{
    return qMax(m_collapsedButton->sizeHint().width(), m_caption->sizeHint().width()) + 6;
}

void RibbonPanel::SetCollapsed(bool collapsed)
{
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    // Closing the pop-up first brings the content back through the event filter, before its
    // visibility is set.
    HidePopup();
    m_content->setVisible(!collapsed);
    m_collapsedButton->setVisible(collapsed);
    // FitPanels sets this width again on every pass, because this call is skipped when the state
    // does not change.
    setFixedWidth(collapsed ? collapsedWidth() : fullWidth());
}

void RibbonPanel::ShowPopup()
{
    if (!m_collapsed)
        return;
    // WA_DeleteOnClose destroys the frame when it closes; the filter makes the panel see its Hide
    // event first.
    auto *popup = new QFrame(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::StyledPanel);
    popup->installEventFilter(this);
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(4, 4, 4, 4);
    m_content->setParent(popup);
    layout->addWidget(m_content);
    m_content->show();
    m_popup = popup;
    // The pop-up opens in global coordinates, just under the folded button.
    popup->move(m_collapsedButton->mapToGlobal(QPoint(0, m_collapsedButton->height())));
    popup->show();
}

void RibbonPanel::HidePopup()
{
    if (m_popup)
        m_popup->close();
}

void RibbonPanel::takeContentBack()
{
    // Returns early when the content already sits in the panel, so repeated Hide events do
    // nothing.
    if (m_content->parent() == this)
        return;
    m_content->setParent(this);
    // Index 0 puts the content back above the folded button and the caption.
    static_cast<QBoxLayout *>(layout())->insertWidget(0, m_content, 1);
    m_content->setVisible(!m_collapsed);
}

bool RibbonPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The elements go back into the folded panel before the pop-up is deleted.
    // The event's type goes first: while the pop-up is being destroyed its
    // remaining events still pass here, and it is no QFrame any more.
    if (event->type() == QEvent::Hide && watched == m_popup)
        takeContentBack();
    return QWidget::eventFilter(watched, event);
}

void RibbonPanel::paintEvent(QPaintEvent *)
{
    const LookColors &colors = CurrentLookColors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, colors.rounded);
    // The half-pixel inset puts the one-pixel border on whole pixels.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = colors.rounded ? 3 : 0;
    QPainterPath body;
    body.addRoundedRect(r, radius, radius);
    p.fillPath(body, colors.panel);
    QPainterPath caption;
    // The caption band is filled over the body's lower part, and the border is stroked last so it
    // covers both fills.
    caption.addRoundedRect(QRectF(r.left(), r.bottom() - kCaptionHeight, r.width(), kCaptionHeight), radius, radius);
    p.fillPath(caption, colors.panelCaption);
    p.setPen(colors.border);
    p.drawPath(body);
}

// --- RibbonCategory ------------------------------------------------------------

RibbonCategory::RibbonCategory(const QString &name, const ImageStrip &small, const ImageStrip &large, RibbonBar *bar)
    : m_name(name)
    , m_small(small)
    , m_large(large)
    , m_bar(bar)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(kPanelSpacing);
    // The trailing stretch keeps panels packed to the left; AddPanel inserts each new panel just
    // before it.
    row->addStretch(1);
}

RibbonPanel *RibbonCategory::AddPanel(const QString &name, const QIcon &collapsedIcon)
{
    auto *panel = new RibbonPanel(name, collapsedIcon, this);
    auto *row = static_cast<QHBoxLayout *>(layout());
    row->insertWidget(row->count() - 1, panel);
    m_panels.append(panel);
    return panel;
}

RibbonPanel *RibbonCategory::FindPanel(const QString &name) const
{
    for (RibbonPanel *panel : m_panels)
        if (panel->name() == name)
            return panel;
    return nullptr;
}

void RibbonCategory::FitPanels()
{
    const QMargins m = layout()->contentsMargins();
    const int available = width() - m.left() - m.right();
    int total = 0;
    for (RibbonPanel *panel : m_panels)
        total += panel->fullWidth() + kPanelSpacing;
    QList<bool> collapse(m_panels.size(), false);
    // For example, with 300 available and three panels of full width 120 and folded width 50, the
    // total is 369; folding the last panel saves 70, leaving 299, so only that one folds. If
    // nothing fits, every panel folds.
    for (qsizetype i = m_panels.size() - 1; i >= 0 && total > available; --i) {
        collapse[i] = true;
        total -= m_panels.at(i)->fullWidth() - m_panels.at(i)->collapsedWidth();
    }
    for (qsizetype i = 0; i < m_panels.size(); ++i) {
        m_panels.at(i)->SetCollapsed(collapse.at(i));
        m_panels.at(i)->setFixedWidth(collapse.at(i) ? m_panels.at(i)->collapsedWidth() : m_panels.at(i)->fullWidth());
    }
}

void RibbonCategory::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Refitting on each resize folds or unfolds panels as the row grows or shrinks.
    FitPanels();
}

} // namespace kestrova
