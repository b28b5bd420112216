#include "render/font_mapping.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include "chart_fixture.h"

namespace orbisto {
namespace {

// Every default font of the settings survives the trip through a QFont, and
// the Qt font carries the size, weight and style asked for.
TEST(FontMapping, SettingsFontsRoundTrip) {
  test::EnsureGuiApplication();
  const DisplayOptions defaults;
  LogFont odd =
      LogFont::Make("Times New Roman", 20, 0, false);  // a cell height, weight "don't care"
  odd.width = 8;
  odd.escapement = 450;
  odd.underline = 1;
  odd.strikeOut = 1;
  odd.charSet = 2;
  odd.quality = 3;
  odd.pitchAndFamily = 0x12;
  struct Case {
    LogFont font;
    int pixels, weight;
    bool italic;
  } cases[] = {
      {defaults.starNamesFont, 15, 600, true},
      {defaults.deepSkyNamesFont, 16, 600, false},
      {defaults.constellationNamesFont, 22, 700, true},
      {defaults.gridsFont, 10, 600, false},
      {odd, 20, 400, false},
  };
  for (const Case& k : cases) {
    const QFont q = LogFontToQFont(k.font);
    EXPECT_EQ(q.pixelSize(), k.pixels) << k.font.Face();
    EXPECT_EQ(q.weight(), k.weight) << k.font.Face();
    EXPECT_EQ(q.italic(), k.italic) << k.font.Face();
    LogFont back = QFontToLogFont(q, k.font);
    if (k.font.weight == 0) back.weight = 0;  // "don't care" comes back as normal
    EXPECT_EQ(back, k.font) << k.font.Face();
  }
  const QFont q = LogFontToQFont(odd);
  EXPECT_TRUE(q.underline());
  EXPECT_TRUE(q.strikeOut());
  EXPECT_EQ(q.styleHint(), QFont::Serif);
  EXPECT_EQ(q.styleStrategy(), QFont::NoAntialias);
}

// Windows faces fall back to free fonts of the same metrics.
TEST(FontMapping, ArialFallsBackToAMetricCompatibleFace) {
  test::EnsureGuiApplication();
  const QFont q = LogFontToQFont(LogFont::Make("Arial", -15, 600, true));
  ASSERT_GE(q.families().size(), 2);
  EXPECT_EQ(q.families()[0], "Arial");
  EXPECT_EQ(q.families()[1], "Liberation Sans");
  EXPECT_EQ(LogFontToQFont(LogFont::Make("DejaVu Sans", -12, 400, false)).families().size(), 1);
  // The chosen face, whatever the machine has, is a real one.
  EXPECT_FALSE(QFontInfo(q).family().isEmpty());
}

}  // namespace
}  // namespace orbisto
