/*
 * Converts a saved Windows font description to a QFont and back. On the way in, the requested face
 * stays first in the family list and a metric-compatible one may follow it. On the way out the
 * first family is written, so the substitute's name does not replace the saved one.
 */
#include "render/font_mapping.h"

#include <QStringList>
#include <algorithm>
#include <cstring>

namespace orbisto {

namespace {

// Windows faces and the free fonts of the same metrics.
struct Substitute {
  const char* face;
  const char* metricCompatible;
};
constexpr Substitute kSubstitutes[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"MS Sans Serif", "Liberation Sans"},
};

// LOGFONT pitch-and-family: the family is in the high nibble.
constexpr int kFamilyRoman = 0x10, kFamilySwiss = 0x20, kFamilyModern = 0x30, kFamilyScript = 0x40,
              kFamilyDecorative = 0x50;
constexpr int kFixedPitch = 0x01;
// LOGFONT output quality.
constexpr int kNonAntialiasedQuality = 3, kAntialiasedQuality = 4;

QFont::StyleHint StyleHintOf(int pitchAndFamily) {
  // The mask drops the pitch bits: 0x22 becomes 0x20, sans serif.
  switch (pitchAndFamily & 0xF0) {
    case kFamilyRoman:
      return QFont::Serif;
    case kFamilySwiss:
      return QFont::SansSerif;
    case kFamilyModern:
      return QFont::TypeWriter;
    case kFamilyScript:
      return QFont::Cursive;
    case kFamilyDecorative:
      return QFont::Decorative;
    default:
      return QFont::AnyStyle;
  }
}

}  // namespace

QFont LogFontToQFont(const LogFont& f) {
  QFont font;
  const QString face = QString::fromStdString(f.Face());
  QStringList families{face};
  for (const Substitute& s : kSubstitutes)
    if (face.compare(QLatin1String(s.face), Qt::CaseInsensitive) == 0)
      families << QString::fromLatin1(s.metricCompatible);
  font.setFamilies(families);
  // Both signs of height give the same pixel size: -16 and 16 become 16, and 0 falls back to 12.
  font.setPixelSize(std::max(1, f.height < 0 ? -f.height : (f.height > 0 ? f.height : 12)));
  font.setWeight(static_cast<QFont::Weight>(f.weight > 0 ? std::clamp(f.weight, 1, 1000) : 400));
  font.setItalic(f.italic != 0);
  font.setUnderline(f.underline != 0);
  font.setStrikeOut(f.strikeOut != 0);
  font.setFixedPitch((f.pitchAndFamily & 0x03) == kFixedPitch);
  QFont::StyleStrategy strategy = QFont::PreferDefault;
  if (f.quality == kNonAntialiasedQuality) strategy = QFont::NoAntialias;
  if (f.quality == kAntialiasedQuality) strategy = QFont::PreferAntialias;
  // The hint steers Qt's choice when none of the listed families is installed.
  font.setStyleHint(StyleHintOf(f.pitchAndFamily), strategy);
  return font;
}

LogFont QFontToLogFont(const QFont& font, const LogFont& base) {
  // Starting from base keeps what is not written below, such as pitch, family and quality.
  LogFont f = base;
  // pixelSize is -1 for a font sized in points, which is converted at 96 dots per inch: 12 points
  // give 16.
  const int pixels = font.pixelSize() > 0 ? font.pixelSize()
                                          : static_cast<int>(font.pointSizeF() * 96.0 / 72.0 + 0.5);
  // A positive height in the description stays a cell height.
  f.height = base.height > 0 ? pixels : -pixels;
  f.weight = font.weight();
  f.italic = font.italic() ? 1 : 0;
  f.underline = font.underline() ? 1 : 0;
  f.strikeOut = font.strikeOut() ? 1 : 0;
  const QStringList families = font.families();
  const QByteArray face = (families.isEmpty() ? font.family() : families.front()).toLatin1();
  // Zeroing first and copying at most size - 1 bytes keeps a terminating zero after a long name.
  f.faceName.fill('\0');
  std::memcpy(f.faceName.data(), face.constData(),
              std::min<std::size_t>(static_cast<std::size_t>(face.size()), f.faceName.size() - 1));
  return f;
}

}  // namespace orbisto
