#pragma once
// A strip of equally sized images side by side in one picture, addressed by
// index (the way toolbar and ribbon bitmaps hold their images).
#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace kestrova {

class ImageStrip {
public:
    ImageStrip() = default;
    ImageStrip(const QPixmap &strip, const QSize &imageSize);

    bool isNull() const { return m_strip.isNull() || m_imageSize.isEmpty(); }
    QSize imageSize() const { return m_imageSize; }
    int count() const;
    // The image at the index; a null pixmap for -1 or an index past the end.
    QPixmap image(int index) const;
    QIcon icon(int index) const;

private:
    QPixmap m_strip;
    QSize m_imageSize;
};

} // namespace kestrova
