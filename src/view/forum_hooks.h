#pragma once
// What the forum page handling of a tab asks of the windows around it: the
// deny-list alert and its import, the open deny-list dialog, and the
// broadcast pop-up. Each is defined beside the window it concerns.
#include <QString>
#include <QtGlobal>

class QWidget;

namespace kestrova {

class CKestrovaView;

// Shows the alert for a page that carries a deny list, owned by the view, and
// records the view as the one the alert imports into. Returns the alert.
QWidget *ShowDenyListAlert(CKestrovaView *view);
// The page completed again while its alert is open: ask, then import the block.
void ImportFromArticleWithAlertOpen(CKestrovaView *view);
// Refreshes the row of the code in the open deny-list dialog, if one is open.
void UpdateOpenDenyListDialog(const QString &code, const QString &name, qint64 time);
// Offers to open the broadcast player of an article in a pop-up.
void OfferBroadcast(CKestrovaView *view, const QString &playerUrl);

} // namespace kestrova
