#pragma once
// The X Window Dump format, in which Xvfb mirrors its screen to a file
// (-fbdir), read into a QImage (only the true-colour forms an X server of
// depth 24 produces).
#include <QByteArray>
#include <QImage>

namespace kestrova::e2e {

// A null image when the dump is not a 24/32-bit true-colour Z-pixmap.
QImage ImageFromXwd(const QByteArray &dump);

} // namespace kestrova::e2e
