#pragma once
// The program's bitmaps: strips of equally sized pictures addressed by index,
// numbered as the window furniture refers to them. The pictures are drawn
// here rather than loaded, so they scale and need no image files.
#include <QPixmap>
#include <QSize>

namespace kestrova::res {

inline constexpr int IDB_HOME_SMALL = 110;    // 15 images, 16x16: small images of the "&Home" category
inline constexpr int IDB_PANEL_ICONS = 113;   // 28 images, 16x16: panel icons
inline constexpr int IDB_MAIN_LARGE = 114;    // 14 images, 32x32: large images of the application menu
inline constexpr int IDB_MAIN_SMALL = 115;    // 16 images, 16x16: small images of the application menu
inline constexpr int IDB_CAPTION_INFO = 230;  // 1 image, 20x20: the caption bar's information picture
inline constexpr int IDB_MAIN_BUTTON = 311;   // 1 image, 32x32: the application button's picture
inline constexpr int IDB_HOME_LARGE = 313;    // 12 images, 32x32: large images of the "&Home" category

// The whole strip (count x image width wide); a null pixmap for an unknown id.
QPixmap LoadBitmap(int id);
QSize BitmapImageSize(int id);
int BitmapImageCount(int id);

} // namespace kestrova::res
