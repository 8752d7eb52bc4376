#pragma once
// The forum's pictures, drawn in code: the logo, the icons, the favicon, the
// list bullet and the portal's badge.
#include "image_codec.h"

namespace tolva::pictures {

inline constexpr int kLogoWidth = 139;
inline constexpr int kLogoHeight = 36;
inline constexpr int kPortalBadgeWidth = 80;
inline constexpr int kPortalBadgeHeight = 20;

Picture Logo();         // a speech bubble and "TOLVA"
Picture NewIcon();      // the red "N" beside a board with new posts
Picture ReplyIcon();    // the arrow before a comment count
Picture FileIcon();     // the paper clip of an attachment field
Picture Bullet();       // the square before a board name
Picture Favicon();      // the bubble with a "T", 16 x 16
Picture PortalBadge();  // "PORTAL" on green, linked from the forum's footer

} // namespace tolva::pictures
