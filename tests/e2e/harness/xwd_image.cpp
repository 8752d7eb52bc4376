/*
 * Decodes an X Window Dump into a QImage. The header's 32-bit big-endian fields are read into an
 * array indexed by XwdField. They are checked to describe a true- or direct-colour Z-pixmap of 24
 * or 32 bits per pixel with a size the buffer holds. Each pixel is then assembled in the dump's
 * byte order and split into channels by the header's masks; any failed check gives a null image.
 */
#include "xwd_image.h"

#include <QtEndian>
#include <bit>

namespace kestrova::e2e {
namespace {

// The header's fields, in file order; each a 32-bit big-endian number.
enum XwdField {
    HeaderSize, FileVersion, PixmapFormat, PixmapDepth, PixmapWidth, PixmapHeight, XOffset, ByteOrder,
    BitmapUnit, BitmapBitOrder, BitmapPad, BitsPerPixel, BytesPerLine, VisualClass, RedMask, GreenMask,
    BlueMask, BitsPerRgb, ColormapEntries, NColors, WindowWidth, WindowHeight, WindowX, WindowY,
    WindowBorderWidth, FieldCount
};
constexpr quint32 kZPixmap = 2;
constexpr quint32 kTrueColor = 4;
constexpr quint32 kDirectColor = 5;
// Pixels start after HeaderSize bytes plus NColors colormap entries of this size.
constexpr qsizetype kColorEntrySize = 12;

// Scales a masked channel to 0..255. With mask 0x00ff0000 the shift is 16 and max is 255, so pixel
// 0x00804020 gives red 128; a 5-bit mask 0xf800 scales 31 to 255.
int Channel(quint32 pixel, quint32 mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const quint32 max = mask >> shift;
    return int(((pixel & mask) >> shift) * 255 / max);
}

} // namespace

QImage ImageFromXwd(const QByteArray &dump)
{
    if (dump.size() < FieldCount * 4)
        return {};
    quint32 h[FieldCount];
    for (int i = 0; i < FieldCount; ++i)
        h[i] = qFromBigEndian<quint32>(dump.constData() + 4 * i);
    const qsizetype width = h[PixmapWidth], height = h[PixmapHeight], stride = h[BytesPerLine];
    // Each row must hold width whole pixels, and the 20000 cap keeps sizes in range for the int
    // casts below.
    if (h[PixmapFormat] != kZPixmap || (h[VisualClass] != kTrueColor && h[VisualClass] != kDirectColor)
        || (h[BitsPerPixel] != 32 && h[BitsPerPixel] != 24) || width <= 0 || height <= 0 || width > 20000
        || height > 20000 || stride < width * qsizetype(h[BitsPerPixel] / 8))
        return {};
    const qsizetype offset = qsizetype(h[HeaderSize]) + qsizetype(h[NColors]) * kColorEntrySize;
    // The whole pixel area must lie in the dump: 100 rows of stride 5120 need offset plus 512000
    // bytes.
    if (offset < 0 || dump.size() < offset + stride * height)
        return {};
    const int bytesPerPixel = int(h[BitsPerPixel] / 8);
    // A nonzero byte order means the most significant byte comes first in each pixel.
    const bool msbFirst = h[ByteOrder] != 0;
    QImage image(int(width), int(height), QImage::Format_RGB32);
    const auto *data = reinterpret_cast<const uchar *>(dump.constData() + offset);
    for (qsizetype y = 0; y < height; ++y) {
        const uchar *row = data + y * stride;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(int(y)));
        for (qsizetype x = 0; x < width; ++x) {
            const uchar *p = row + x * bytesPerPixel;
            quint32 pixel = 0;
            for (int b = 0; b < bytesPerPixel; ++b)
                pixel |= quint32(p[b]) << (msbFirst ? 8 * (bytesPerPixel - 1 - b) : 8 * b);
            out[x] = qRgb(Channel(pixel, h[RedMask]), Channel(pixel, h[GreenMask]), Channel(pixel, h[BlueMask]));
        }
    }
    return image;
}

} // namespace kestrova::e2e
