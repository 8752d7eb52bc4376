#pragma once
// Small pictures and the files they are served as: PNG (8-bit RGBA, zlib),
// GIF (a palette of the picture's colours, one fully transparent colour at
// most) and ICO (one PNG inside, as browsers read favicons).
#include <cstdint>
#include <string>
#include <vector>

namespace tolva {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBBAA, row by row from the top

    Picture(int w, int h, uint32_t fill = 0);
    uint32_t &at(int x, int y) { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
    // Paints a rectangle, clipped to the picture.
    void fill(int x, int y, int w, int h, uint32_t colour);
};

std::string EncodePng(const Picture &picture);
// At most 256 colours (alpha 0 counts as one transparent colour); others are
// refused with an empty result.
std::string EncodeGif(const Picture &picture);
std::string EncodeIco(const Picture &picture);

} // namespace tolva
