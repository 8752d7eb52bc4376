#pragma once
// The offer to watch a broadcast that an article links to (article-page handling).
#include <QString>

class QWidget;

namespace kestrova {

// Asks whether to watch the broadcast an article links to, and on Yes opens
// the player in a pop-up owned by the view.
void OfferBroadcast(QWidget *view, const QString &playerUrl);

} // namespace kestrova
