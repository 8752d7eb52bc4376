/*
 * Builds the movie pop-up. The constructor creates the close button and the embedded browser.
 * Create then sizes both from dialog units and puts the window at the owner's top-left corner.
 * OnInitDialog replaces that layout with one computed from the URL and the screen, then loads the
 * URL. SetURL must come before Create, because an empty URL leaves the template layout in place.
 */
#include "side_windows/dlg_movie.h"

#include <QPushButton>
#include <QScreen>

#include "platform/ui/dialog_units.h"
#include "side_windows/exp1.h"
#include "side_windows/movie_layout.h"

namespace kestrova {

CDlgMovie::CDlgMovie(QWidget *parentView)
    : BorderedPopup(parentView ? parentView->window() : nullptr)
{
    setObjectName(QStringLiteral("CDlgMovie"));
    // Closing through the X button deletes the pop-up, so each offer needs a new instance.
    setAttribute(Qt::WA_DeleteOnClose);
    // Any part that no control covers drags the window.
    SetDraggable(true);
    m_btnClose = new QPushButton(QStringLiteral("X"), client());
    m_explorer = new CExp1(client());
    connect(m_btnClose, &QPushButton::clicked, this, &QWidget::close);
}

void CDlgMovie::Create()
{
    const DialogBaseUnits units = BaseUnitsOf(DialogFont());
    SetWindowSize(MapDialogSize(units, 316, 181));
    PlaceControl(m_btnClose, units, 297, 0, 18, 11);
    PlaceControl(m_explorer, units, 9, 25, 297, 138);
    if (QWidget *owner = parentWidget())
        move(owner->mapToGlobal(QPoint(0, 0)));
    OnInitDialog();
}

void CDlgMovie::OnInitDialog()
{
    if (m_strURL.isEmpty())
        return;
    // Ampersands are cleaned before the layout is computed, so both the layout and the navigation
    // use the same URL.
    m_strURL = RemoveEntityAmpersands(m_strURL);
    QWidget *owner = parentWidget();
    const QScreen *display = owner ? owner->screen() : screen();
    const QSize available = display ? display->availableGeometry().size() : QSize();
    // With no owner the width passed is 0, and with no screen the size is invalid; MovieLayoutFor
    // then decides whether any layout exists.
    const std::optional<MovieLayout> layout = MovieLayoutFor(m_strURL, owner ? owner->width() : 0, available);
    if (!layout)
        return; // no player size: the template layout with an empty browser
    setGeometry(layout->window);
    show();
    raise();
    m_explorer->setGeometry(layout->browser);
    m_btnClose->setGeometry(layout->closeButton);
    m_explorer->Navigate2(m_strURL);
}

} // namespace kestrova
