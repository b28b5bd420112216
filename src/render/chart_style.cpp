/*
 * Converts saved settings to Qt colours and fonts, and places text by its top edge where Qt
 * expects a baseline.
 */
#include "render/chart_style.h"

#include <QFontMetrics>
#include <QPainter>

#include "render/font_mapping.h"

namespace orbisto {

QColor ColourOf(ColorRef c) {
  // 0x000080FF gives red 255, green 128, blue 0; the top byte is ignored.
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

QFont GreekLetterFont(const LogFont& starNames) {
  QFont font = LogFontToQFont(starNames);
  font.setItalic(false);
  font.setWeight(QFont::DemiBold);
  return font;
}

void DrawTextAt(QPainter& p, double x, double y, const QString& text) {
  p.drawText(QPointF(x, y + p.fontMetrics().ascent()), text);
}

}  // namespace orbisto
