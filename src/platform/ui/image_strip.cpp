/*
 * Cuts images out of one strip by index. count is the strip's width divided by the image width,
 * and image copies the cell that starts at index times that width.
 */
#include "platform/ui/image_strip.h"

namespace kestrova {

ImageStrip::ImageStrip(const QPixmap &strip, const QSize &imageSize)
    : m_strip(strip)
    , m_imageSize(imageSize)
{
}

int ImageStrip::count() const
{
    if (isNull())
        return 0;
    // Integer division: a 100-pixel strip of 16-pixel images holds 6 images, and the 4 leftover
    // columns are ignored.
    return m_strip.width() / m_imageSize.width();
}

QPixmap ImageStrip::image(int index) const
{
    if (index < 0 || index >= count())
        return {};
    // Taken from the top of the strip; rows below the image height are never used.
    return m_strip.copy(index * m_imageSize.width(), 0, m_imageSize.width(), m_imageSize.height());
}

QIcon ImageStrip::icon(int index) const
{
    const QPixmap pm = image(index);
    return pm.isNull() ? QIcon() : QIcon(pm);
}

} // namespace kestrova
