/*
 * Drives the colours and fonts dialog through replaceable chooser callbacks, so that no system
 * dialog opens, and then checks that settings survive saving to a file and opening again. A double
 * click on a list row passes the current value to a chooser, and the answer goes into the dialog's
 * result, while the options passed in stay untouched. Colours are stored as integers with red in
 * the lowest byte, so 0x010203 is red 3, green 2, blue 1.
 */
#include "interaction/colors_fonts_dialog.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "core/sky_state.h"
#include "interaction/configuration_dialog.h"
#include "interaction/sky_fixture.h"
#include "render/view_geometry.h"

namespace orbisto {
namespace {

// Emits the list's signal directly, so the list needs neither to be shown nor to receive mouse
// events.
void DoubleClick(QListWidget* list, int row) { emit list->itemDoubleClicked(list->item(row)); }

TEST(ColorsFonts, TheChoosersChangeTheItemDoubleClicked) {
  testing::EnsureApplication();
  DisplayOptions o;
  o.gridsColor = 0x010203;
  ColorsFontsDialog d(o);
  ASSERT_EQ(d.colourList()->count(), kColourItems);
  ASSERT_EQ(d.fontList()->count(), kFontItems);
  EXPECT_EQ(d.colourList()->item(12)->text(), QStringLiteral("Horizon"));
  EXPECT_EQ(d.fontList()->item(9)->text(), QStringLiteral("Grids"));

  QColor offered;
  QList<QColor> custom;
  d.chooseColor = [&](const QColor& initial, const QList<QColor>& c) -> std::optional<QColor> {
    offered = initial;
    custom = c;
    return QColor(10, 20, 30);
  };
  DoubleClick(d.colourList(), 11);  // Grids
  EXPECT_EQ(offered, QColor(3, 2, 1));
  // The chooser also gets 16 custom colours: the first ones follow the order of the list, as
  // entries 0 and 12 show, and entry 13 is white.
  ASSERT_EQ(custom.size(), 16);
  EXPECT_EQ(custom[0], QColor(250, 100, 100));  // star names
  EXPECT_EQ(custom[12], QColor(128, 0, 0));     // horizon
  EXPECT_EQ(custom[13], QColor(Qt::white));
  // Red 10, green 20 and blue 30 are 0x0A, 0x14 and 0x1E, with blue in the highest byte.
  EXPECT_EQ(d.Result().gridsColor, 0x1E140Au);

  // An empty optional stands for a cancelled chooser.
  d.chooseColor = [](const QColor&, const QList<QColor>&) { return std::optional<QColor>(); };
  DoubleClick(d.colourList(), 0);  // cancelled: unchanged
  EXPECT_EQ(d.Result().starNamesColor, o.starNamesColor);

  d.chooseFont = [](const QFont& initial) -> std::optional<QFont> {
    QFont f = initial;
    f.setItalic(false);
    f.setPixelSize(31);
    return f;
  };
  DoubleClick(d.fontList(), 3);  // constellation names
  // A pixel size is stored as a negative height.
  EXPECT_EQ(d.Result().constellationNamesFont.height, -31);
  EXPECT_EQ(d.Result().constellationNamesFont.italic, 0);
  EXPECT_EQ(d.Result().starNamesFont, o.starNamesFont);
}

TEST(ColorsFonts, ByDefaultRestoresEveryColourAndFontAndCloses) {
  testing::EnsureApplication();
  DisplayOptions o;
  o.horizonColor = 0x123456;
  o.constellationFiguresColor = 0;
  o.gridsFont = LogFont::Make("Courier", -40, 400, true);
  o.starLimitMagnitude = 4;  // not a colour: kept
  ColorsFontsDialog d(o);
  d.byDefaultButton()->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Result().horizonColor, 0x000080u);               // 128, 0, 0
  EXPECT_EQ(d.Result().constellationFiguresColor, 0xD87D76u);  // 118, 125, 216
  EXPECT_EQ(d.Result().gridsFont, LogFont::Make("Arial", -10, 600, false));
  EXPECT_EQ(d.Result().starLimitMagnitude, 4);
}

TEST(ConfigurationFiles, SaveThenOpenRestoresTheSettings) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = (dir.path() + "/mine.cfg").toStdString();
  testing::SkyFixture f;
  f.view.projection = 2;
  f.options.starLimitMagnitude = 9.5;
  f.sky.latitude = 0.7, f.sky.pressure = 950;
  ASSERT_TRUE(SaveConfigurationFile(f.sky, f.options, f.view, path));
  // Saving also copies the view's projection into the options.
  EXPECT_EQ(f.options.projection, 2);

  testing::SkyFixture g;
  ASSERT_TRUE(OpenConfigurationFile(g.sky, g.options, path));
  EXPECT_DOUBLE_EQ(g.options.starLimitMagnitude, 9.5);
  EXPECT_DOUBLE_EQ(g.sky.latitude, 0.7);
  // The file gives the latitude, but values derived from it, like this sine and the refraction
  // factor, have to be brought up to date on opening.
  EXPECT_NEAR(g.sky.sinLatitude, std::sin(0.7), 1e-12);  // recomputed
  EXPECT_NEAR(g.sky.refractionFactor, 950 / 1010.0 * 283 / (g.sky.temperature + 273.0000000001),
              1e-12);

  EXPECT_FALSE(
      OpenConfigurationFile(g.sky, g.options, (dir.path() + "/missing.cfg").toStdString()));
  // Beneath a regular file no folder can be made.
  EXPECT_FALSE(SaveConfigurationFile(f.sky, f.options, f.view, path + "/inside.cfg"));
}

}  // namespace
}  // namespace orbisto
