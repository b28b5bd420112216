// Colours, fonts and text placement of the chart, from the saved settings.
// Fonts themselves come from LogFontToQFont (font_mapping.h).
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "catalogs/display_options.h"

class QPainter;

namespace orbisto {

// A saved colour 0x00BBGGRR.
QColor ColourOf(ColorRef c);

// The font of the Bayer letters: the height of the star-name font, semi-bold,
// upright, in a face that has the Greek alphabet.
QFont GreekLetterFont(const LogFont& starNames);

// Writes text with its top-left corner at (x, y), in the painter's current
// font and pen colour, on a transparent background.
void DrawTextAt(QPainter& p, double x, double y, const QString& text);

}  // namespace orbisto
