/*
 * Draws the site's pictures into Picture buffers in code. Small helpers paint letters from 5 x 7
 * dot patterns, boxes with cut corners, and icons from rows of text. Each public function builds
 * one picture at a fixed size, which site_assets encodes once into its file format.
 */
#include "site_pictures.h"

#include <string_view>

namespace tolva::pictures {
namespace {

constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlue = 0x2B5FB3FF;
constexpr uint32_t kNavy = 0x1F3F7AFF;
constexpr uint32_t kRed = 0xE8412CFF;
constexpr uint32_t kGrey = 0x8C8C8CFF;
constexpr uint32_t kGreen = 0x2EA84AFF;

// Letters of 5 x 7 dots.
std::string_view Glyph(char letter)
{
    switch (letter) {
    // Each pattern is 35 characters read row by row, five to a row, where '#' paints a dot. A
    // letter not listed returns empty, draws nothing and still advances.
    case 'T': return "#####..#....#....#....#....#....#..";
    case 'O': return ".###.#...##...##...##...##...#.###.";
    case 'L': return "#....#....#....#....#....#....#####";
    case 'V': return "#...##...##...##...#.#.#..#.#...#..";
    case 'A': return ".###.#...##...#######...##...##...#";
    case 'P': return "####.#...##...#####.#....#....#....";
    case 'R': return "####.#...##...#####.#.#..#..#.#...#";
    default: return {};
    }
}

// Draws text of 5 x 7 letters, each dot `scale` pixels, one dot column apart.
int DrawText(Picture &p, int x, int y, std::string_view text, int scale, uint32_t colour)
{
    for (char letter : text) {
        const std::string_view dots = Glyph(letter);
        for (size_t i = 0; i < dots.size(); ++i) {
            if (dots[i] == '#')
                p.fill(x + static_cast<int>(i % 5) * scale, y + static_cast<int>(i / 5) * scale, scale, scale, colour);
        }
        // Each letter takes five dot columns plus one blank, so at scale 3 a letter advances 18
        // pixels; the return value is x after the last letter's gap.
        x += 6 * scale;
    }
    return x;
}

// A rectangle with its four corner pixels cut off.
void RoundedBox(Picture &p, int x, int y, int w, int h, uint32_t colour)
{
    // Two overlapping fills, one inset sideways and one inset vertically, cover everything but the
    // four corner pixels. For w=10 and h=10, the first fill is 8 columns of all 10 rows and the
    // second is 10 columns of 8 rows.
    p.fill(x + 1, y, w - 2, h, colour);
    p.fill(x, y + 1, w, h - 2, colour);
}

// Draws dots given as rows of text ('#' paints, anything else leaves the pixel).
Picture FromRows(std::initializer_list<std::string_view> rows, uint32_t colour)
{
    // The width comes from the first row, so every row must be as long, and the list must not be
    // empty.
    Picture p(static_cast<int>(rows.begin()->size()), static_cast<int>(rows.size()), kClear);
    int y = 0;
    for (std::string_view row : rows) {
        for (size_t x = 0; x < row.size(); ++x) {
            if (row[x] == '#')
                p.at(static_cast<int>(x), y) = colour;
        }
        ++y;
    }
    return p;
}

} // namespace

Picture Logo()
{
    Picture p(kLogoWidth, kLogoHeight, kClear);
    // The bubble with its tail, and three dots of talk inside it.
    RoundedBox(p, 4, 5, 30, 22, kBlue);
    p.fill(10, 27, 6, 2, kBlue);
    p.fill(10, 29, 3, 2, kBlue);
    for (int dot = 0; dot < 3; ++dot)
        p.fill(11 + dot * 6, 14, 4, 4, kWhite);
    // "TOLVA" at scale 3 takes 5 x 18 = 90 pixels from x=42, ending at 132 inside the 139-pixel
    // width; the letters are 21 pixels tall from y=8.
    DrawText(p, 42, 8, "TOLVA", 3, kNavy);
    return p;
}

Picture NewIcon()
{
    Picture p(10, 10, kClear);
    RoundedBox(p, 0, 0, 10, 10, kRed);
    // A small "N" of 4 x 6 dots.
    for (int y = 0; y < 6; ++y) {
        p.at(3, 2 + y) = kWhite;
        p.at(6, 2 + y) = kWhite;
    }
    // The chained assignment paints four pixels between the two uprights, stepping from column 4
    // to column 5, to make the N's diagonal.
    p.at(4, 3) = p.at(4, 4) = p.at(5, 5) = p.at(5, 6) = kWhite;
    return p;
}

Picture ReplyIcon()
{
    return FromRows({
                        "#..........",
                        "#..........",
                        "#.......#..",
                        "#.......##.",
                        "###########",
                        "........##.",
                        "........#..",
                    },
                    kGrey);
}

Picture FileIcon()
{
    return FromRows({
                        "....####....",
                        "...#....#...",
                        "...#.##.#...",
                        "...#.#..#...",
                        "...#.#..#...",
                        "...#.#..#...",
                        "...#.#..#...",
                        "...#.#..#...",
                        "...#.#..#...",
                        "...#....#...",
                        "....####....",
                        "............",
                    },
                    kGrey);
}

Picture Bullet()
{
    return Picture(3, 3, kGrey);
}

Picture Favicon()
{
    Picture p(16, 16, kClear);
    // The box covers rows 1 to 12 with the tail below it at rows 13 and 14; the two white fills
    // make the T's bar and stem.
    RoundedBox(p, 0, 1, 16, 12, kBlue);
    p.fill(3, 13, 3, 2, kBlue);
    p.fill(4, 3, 8, 2, kWhite);
    p.fill(7, 5, 2, 6, kWhite);
    return p;
}

Picture PortalBadge()
{
    Picture p(kPortalBadgeWidth, kPortalBadgeHeight, kClear);
    RoundedBox(p, 0, 0, kPortalBadgeWidth, kPortalBadgeHeight, kGreen);
    // "PORTAL" at scale 2 takes 6 x 12 = 72 pixels from x=6, ending at 78 inside the 80-pixel
    // badge; the letters are 14 pixels tall from y=3.
    DrawText(p, 6, 3, "PORTAL", 2, kWhite);
    return p;
}

} // namespace tolva::pictures
