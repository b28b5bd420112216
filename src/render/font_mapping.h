// The saved font descriptions (Windows LOGFONT records) as Qt fonts and back.
#pragma once

#include <QFont>

#include "catalogs/display_options.h"

namespace orbisto {

// Height: a negative LOGFONT height is the character height in pixels, a
// positive one the cell height (taken as the pixel size). Weight 0 means
// normal. Faces of Windows fonts fall back to their metric-compatible
// namesakes (Arial to Liberation Sans, and so on) where they are absent.
QFont LogFontToQFont(const LogFont& f);

// The description of a Qt font. What Qt does not hold (width, escapement,
// orientation, character set, precisions) is taken from `base`, so that a
// description survives the round trip through a QFont unchanged.
LogFont QFontToLogFont(const QFont& font, const LogFont& base = {});

}  // namespace orbisto
