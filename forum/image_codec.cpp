/*
 * Turns a Picture of 0xRRGGBBAA pixels into PNG, GIF or ICO bytes, built in memory with no files.
 * Small helpers write integers in the byte order each format needs. The PNG path packs raw
 * scanlines with zlib and wraps them in CRC-checked chunks. The GIF path maps pixels to a palette
 * and feeds 9-bit LZW codes through GifBitWriter. The ICO path wraps the PNG bytes in a one-entry
 * icon directory.
 */
#include "image_codec.h"

#include <zlib.h>

#include <algorithm>
#include <map>

namespace tolva {
namespace {

// Most significant byte first, e.g. 13 becomes 00 00 00 0D.
void PutBigEndian32(std::string &out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// Low byte first, e.g. 0x1234 becomes 34 12.
void PutLittleEndian16(std::string &out, unsigned value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void PutLittleEndian32(std::string &out, uint32_t value)
{
    PutLittleEndian16(out, value & 0xFFFF);
    PutLittleEndian16(out, value >> 16);
}

void PutPngChunk(std::string &out, const char *type, const std::string &data)
{
    // The length counts only the data, while the CRC covers the four type bytes plus the data.
    PutBigEndian32(out, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    PutBigEndian32(out, static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef *>(typed.data()), static_cast<uInt>(typed.size()))));
}

// Bits to the LZW stream, least significant first, in sub-blocks of 255 bytes.
class GifBitWriter {
public:
    // Each code goes above the pending bits and every full byte is flushed low byte first;
    // put(256, 9) on an empty writer emits 0x00 and keeps one bit.
    void put(unsigned code, int width)
    {
        m_bits |= static_cast<uint64_t>(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            m_bytes += static_cast<char>(m_bits & 0xFF);
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    std::string finish()
    {
        // The last partial byte keeps zeros in its unused high bits.
        if (m_count > 0)
            m_bytes += static_cast<char>(m_bits & 0xFF);
        std::string blocks;
        // Each sub-block starts with its length and a zero-length block ends the data: 600 bytes
        // go out as blocks of 255, 255 and 90, then 0.
        for (size_t at = 0; at < m_bytes.size(); at += 255) {
            const size_t n = std::min<size_t>(255, m_bytes.size() - at);
            blocks += static_cast<char>(n);
            blocks.append(m_bytes, at, n);
        }
        return blocks + '\0';
    }

private:
    uint64_t m_bits = 0;
    int m_count = 0;
    std::string m_bytes;
};

} // namespace

Picture::Picture(int w, int h, uint32_t fillColour)
    : width(w)
    , height(h)
    , pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fillColour)
{
}

// Both loops are clipped to the picture: fill(-2, 0, 5, 1) on a 3-wide picture paints columns 0 to
// 2 of row 0.
void Picture::fill(int x, int y, int w, int h, uint32_t colour)
{
    for (int row = std::max(0, y); row < std::min(height, y + h); ++row) {
        for (int col = std::max(0, x); col < std::min(width, x + w); ++col)
            at(col, row) = colour;
    }
}

std::string EncodePng(const Picture &picture)
{
    std::string raw;
    // Each row is a filter byte plus 4 bytes per pixel; written big-endian, 0xRRGGBBAA comes out
    // in PNG's R, G, B, A order.
    raw.reserve(static_cast<size_t>(picture.height) * (static_cast<size_t>(picture.width) * 4 + 1));
    for (int y = 0; y < picture.height; ++y) {
        raw += '\0'; // filter: none
        for (int x = 0; x < picture.width; ++x)
            PutBigEndian32(raw, picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)]);
    }
    // compressBound gives the worst-case size, and compress2 sets packedSize to the real length
    // before the resize.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize, reinterpret_cast<const Bytef *>(raw.data()),
              static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
    packed.resize(packedSize);

    std::string header;
    PutBigEndian32(header, static_cast<uint32_t>(picture.width));
    PutBigEndian32(header, static_cast<uint32_t>(picture.height));
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter choice, not interlaced
    std::string png = "\x89PNG\r\n\x1A\n";
    PutPngChunk(png, "IHDR", header);
    PutPngChunk(png, "IDAT", packed);
    PutPngChunk(png, "IEND", {});
    return png;
}

std::string EncodeGif(const Picture &picture)
{
    // The palette: every opaque colour once, and one entry for transparency.
    std::map<uint32_t, unsigned> index;
    std::vector<uint32_t> palette;
    int transparent = -1;
    std::vector<unsigned> indices;
    indices.reserve(picture.pixels.size());
    for (uint32_t p : picture.pixels) {
        // Every pixel with alpha 0 shares one transparent key whatever its RGB; any other alpha
        // counts as opaque, e.g. 0x11223380 becomes 0x112233FF.
        const uint32_t key = (p & 0xFF) == 0 ? 0 : (p | 0xFF);
        auto it = index.find(key);
        if (it == index.end()) {
            if (palette.size() == 256)
                return {};
            it = index.emplace(key, static_cast<unsigned>(palette.size())).first;
            if (key == 0)
                transparent = static_cast<int>(palette.size());
            palette.push_back(key);
        }
        indices.push_back(it->second);
    }
    int sizeField = 0; // the table holds 2^(sizeField + 1) colours
    // Finds the smallest table that holds the palette: for 5 colours, 2 < 5 and 4 < 5 but 8 >= 5,
    // so sizeField is 2 and the table has 8 entries.
    while ((2u << sizeField) < palette.size())
        ++sizeField;

    std::string gif = "GIF89a";
    PutLittleEndian16(gif, static_cast<unsigned>(picture.width));
    PutLittleEndian16(gif, static_cast<unsigned>(picture.height));
    gif += static_cast<char>(0x80 | 0x70 | sizeField); // global table, 8-bit colour resolution
    gif += '\0';                                        // background colour
    gif += '\0';                                        // no aspect ratio
    // Entries past the palette are padded black; each entry is R, G, B, with alpha dropped.
    for (unsigned i = 0; i < (2u << sizeField); ++i) {
        const uint32_t c = i < palette.size() ? palette[i] : 0;
        gif += static_cast<char>(c >> 24);
        gif += static_cast<char>((c >> 16) & 0xFF);
        gif += static_cast<char>((c >> 8) & 0xFF);
    }
    if (transparent >= 0) {
        // A graphic control extension with the transparency flag set, so the decoder shows palette
        // entry `transparent` as see-through.
        gif += "\x21\xF9\x04\x01";
        PutLittleEndian16(gif, 0); // no delay
        gif += static_cast<char>(transparent);
        gif += '\0';
    }
    // One image descriptor at 0,0 covering the whole canvas.
    gif += '\x2C';
    PutLittleEndian16(gif, 0);
    PutLittleEndian16(gif, 0);
    PutLittleEndian16(gif, static_cast<unsigned>(picture.width));
    PutLittleEndian16(gif, static_cast<unsigned>(picture.height));
    gif += '\0'; // no local table, not interlaced

    // LZW with 8-bit literals and 9-bit codes. Every pixel goes out as its own
    // literal, and a clear code comes before the table would grow to 10 bits,
    // so any decoder reads the same pixels back.
    constexpr unsigned kClear = 256;
    constexpr unsigned kEnd = 257;
    constexpr int kCodeWidth = 9;
    constexpr int kLiteralsPerClear = 200;
    // The minimum code size is 8, which puts clear at 256 and end at 257.
    gif += '\x08';
    GifBitWriter bits;
    // After a clear the decoder's table starts at 258 and gains one entry per later code; 200
    // literals bring it only to 457, below 512, so 9 bits are always enough.
    for (size_t i = 0; i < indices.size(); ++i) {
        if (i % kLiteralsPerClear == 0)
            bits.put(kClear, kCodeWidth);
        bits.put(indices[i], kCodeWidth);
    }
    bits.put(kEnd, kCodeWidth);
    gif += bits.finish();
    return gif + '\x3B';
}

std::string EncodeIco(const Picture &picture)
{
    const std::string png = EncodePng(picture);
    std::string ico;
    PutLittleEndian16(ico, 0); // reserved
    PutLittleEndian16(ico, 1); // an icon
    PutLittleEndian16(ico, 1); // one image
    // Sizes of 256 or more are written as 0.
    ico += static_cast<char>(picture.width >= 256 ? 0 : picture.width);
    ico += static_cast<char>(picture.height >= 256 ? 0 : picture.height);
    ico += '\0'; // no palette
    ico += '\0';
    PutLittleEndian16(ico, 1);  // colour planes
    PutLittleEndian16(ico, 32); // bits per pixel
    PutLittleEndian32(ico, static_cast<uint32_t>(png.size()));
    // 22 is the 6-byte header plus one 16-byte directory entry.
    PutLittleEndian32(ico, 22); // the image follows this directory
    return ico + png;
}

} // namespace tolva
