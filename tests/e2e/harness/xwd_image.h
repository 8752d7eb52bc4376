#pragma once
// Screen grabs of a whole X display: `xwd -root` writes the X Window Dump
// format, which this reads into a QImage (only the true-colour forms an X
// server of depth 24 produces).
#include <QByteArray>
#include <QImage>
#include <QString>

namespace kestrova::e2e {

// A null image when the dump is not a 24/32-bit true-colour Z-pixmap.
QImage ImageFromXwd(const QByteArray &dump);
// Grabs the display's root window; a null image on failure.
QImage GrabDisplay(const QString &display);

} // namespace kestrova::e2e
