/*
 * Declares the lookup function together with the numbers that index it. The numbers are plain
 * compile-time constants that callers pass straight to LoadString.
 */
#pragma once
// The string table: the texts the program shows, by their numbers.
#include <QString>

namespace kestrova::res {

// Returns the text for id, or an empty string when id has no entry. A constant added below yields
// text only once strings.cpp has a matching entry.
QString LoadString(int id);

// The values are not contiguous (101, then 108, then 122), so they cannot be walked as a range and
// each must be looked up on its own.
inline constexpr int IDS_DENY_PANEL = 101;
inline constexpr int IDS_FAVORITES_PANEL = 108;
inline constexpr int IDS_STATUS_PANE1 = 122;
inline constexpr int IDS_STATUS_PANE2 = 123;
inline constexpr int IDS_WINDOWS_MANAGER = 132;
inline constexpr int IDS_CAPTION_BUTTON_TIP = 232;
inline constexpr int IDS_CAPTION_IMAGE_TIP = 234;
inline constexpr int IDS_CAPTION_IMAGE_TEXT = 235;
inline constexpr int IDS_RIBBON_FILE = 260;
inline constexpr int IDS_RIBBON_NEW = 262;
inline constexpr int IDS_RIBBON_OPEN = 263;
inline constexpr int IDS_RIBBON_SAVE = 264;
inline constexpr int IDS_RIBBON_SAVEAS = 265;
inline constexpr int IDS_RIBBON_PRINT = 266;
inline constexpr int IDS_RIBBON_PRINT_LABEL = 267;
inline constexpr int IDS_RIBBON_PRINT_QUICK = 268;
inline constexpr int IDS_RIBBON_PRINT_PREVIEW = 269;
inline constexpr int IDS_RIBBON_PRINT_SETUP = 270;
inline constexpr int IDS_RIBBON_CLOSE = 271;
inline constexpr int IDS_RIBBON_RECENT_DOCS = 272;
inline constexpr int IDS_RIBBON_EXIT = 273;
inline constexpr int IDS_RIBBON_HOME = 274;
inline constexpr int IDS_RIBBON_STYLE = 286;
inline constexpr int IDS_RIBBON_STYLE_TIP = 287;
inline constexpr int IDS_RIBBON_STYLE_DESC = 288;
inline constexpr int IDS_ACTION_PANEL = 296;
inline constexpr int IDS_BACK = 297;
inline constexpr int IDS_EDIT_MENU = 306;
// This number sits far above the others, which costs nothing because the lookup is a hash rather
// than an array.
inline constexpr int IDS_APP_TITLE = 57344;

} // namespace kestrova::res
