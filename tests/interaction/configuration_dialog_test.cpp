/*
 * Checks the configuration dialog and the small dialogs for bitmap stars and zoom. Values are read
 * from the sky, options and view into one set, shown in the controls, taken back on Apply and then
 * written to the live objects by ApplyConfiguration. Cancel leaves the incoming set as the result.
 * Some controls act on each other while the dialog is open, and the tests click them in sequence
 * to follow this. The tab last applied is remembered from one dialog to the next, so it is shared
 * by the tests in this process.
 */
#include "interaction/configuration_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <cmath>

#include "core/sky_state.h"
#include "interaction/sky_fixture.h"
#include "render/view_geometry.h"

namespace orbisto {
namespace {

using D = ConfigurationDialog;
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Options far from every default.
ConfigurationValues Unusual() {
  // Values that differ from the defaults let a test tell a setting carried through the dialog from
  // one that was merely left at its default.
  ConfigurationValues v;
  DisplayOptions& o = v.options;
  o.constellationNameStyle = 1, o.showConstellationNames = false,
  o.showConstellationBorders = false;
  o.starNameStyle = 3, o.showStarNames = true, o.starColors = false, o.useSky2000 = false;
  o.useTycho2 = false, o.starSizeScale = 3, o.starLimitMagnitude = 6.5;
  o.showDeepSky = false, o.deepSkyLimitMagnitude = 12, o.milkyWayMode = 1, o.milkyWayLuminosity = 5;
  o.showPlanetNames = false, o.showComets = true, o.cometLimitMagnitude = 9;
  o.showEquatorialGrid = true, o.showEcliptic = true, o.showStatusLine = false;
  o.naturalSkyColors = true, o.showLandscape = false, o.landscapeVerticalPosition = -7;
  o.starBitmapModel = 2, o.landscapeFile = "montagne.cfg";
  v.refractionOn = false;
  v.projection = 1;
  return v;
}

void Click(QAbstractButton* b) {
  // A fatal assertion leaves only this helper and not the test that called it; it does prevent a
  // click through a null pointer.
  ASSERT_NE(b, nullptr);
  b->click();
}

class Configuration : public ::testing::Test {
 protected:
  // Qt widgets need an application object, so it must exist before a test builds its first dialog.
  void SetUp() override { testing::EnsureApplication(); }
};

// Follows the values in both directions: into the controls on opening, and back out through accept
// with nothing touched.
TEST_F(Configuration, OpeningShowsTheOptions) {
  D d(Unusual(), QString());
  EXPECT_EQ(d.tabs()->count(), 7);
  EXPECT_EQ(d.control<QComboBox>(D::kConstellationStyle)->currentText(), QStringLiteral("Short"));
  EXPECT_EQ(d.control<QComboBox>(D::kStarStyle)->currentText(),
            QStringLiteral("Flamsteed numbers"));
  EXPECT_EQ(d.control<QComboBox>(D::kProjection)->currentText(), QStringLiteral("Projection 1"));
  EXPECT_FALSE(d.control<QCheckBox>(D::kShowConstellationNames)->isChecked());
  EXPECT_TRUE(d.control<QCheckBox>(D::kShowStarNames)->isChecked());
  EXPECT_FALSE(d.control<QCheckBox>(D::kRefraction)->isChecked());
  EXPECT_TRUE(d.control<QCheckBox>(D::kShowMilkyWay)->isChecked());
  EXPECT_TRUE(d.control<QRadioButton>(D::kMilkyWay1)->isChecked());
  EXPECT_FALSE(d.control<QRadioButton>(D::kMilkyWay2)->isChecked());
  // The slider does not show the stored number: luminosity 5 stands at position 2, and the round
  // trip below must turn it into 5 again.
  EXPECT_EQ(d.control<QSlider>(D::kLuminosity)->value(), 2);
  EXPECT_EQ(d.control<QSlider>(D::kLandscapePosition)->value(), -7);
  EXPECT_DOUBLE_EQ(d.control<QDoubleSpinBox>(D::kStarLimit)->value(), 6.5);
  EXPECT_EQ(d.control<QLabel>(D::kSizeText)->text(),
            QStringLiteral("Magnitude zero :  3 pixel(s)"));

  // Apply without a change gives back what came in.
  d.accept();
  const ConfigurationValues r = d.Result();
  const ConfigurationValues u = Unusual();
  EXPECT_EQ(r.options.constellationNameStyle, 1);
  EXPECT_EQ(r.options.starNameStyle, 3);
  EXPECT_EQ(r.options.milkyWayMode, 1);
  EXPECT_EQ(r.options.milkyWayLuminosity, 5);
  EXPECT_EQ(r.options.landscapeVerticalPosition, -7);
  EXPECT_EQ(r.options.starBitmapModel, 2);
  EXPECT_EQ(r.options.landscapeFile, "montagne.cfg");
  EXPECT_EQ(r.options.showStatusLine, u.options.showStatusLine);
  EXPECT_EQ(r.options.naturalSkyColors, u.options.naturalSkyColors);
  EXPECT_DOUBLE_EQ(r.options.cometLimitMagnitude, 9);
  EXPECT_FALSE(r.refractionOn);
  EXPECT_EQ(r.projection, 1);
}

// The button changes only the controls, and the result takes them over on Apply. Cancel after it
// therefore still gives star name style 3 and projection 1, while Apply gives 1 and 3.
TEST_F(Configuration, ByDefaultThenCancelChangesNothingAndThenApplyStoresTheDefaults) {
  {
    D d(Unusual(), QString());
    Click(d.control<QPushButton>(D::kByDefault));
    EXPECT_TRUE(d.control<QCheckBox>(D::kRefraction)->isChecked());  // the controls show them
    Click(d.control<QPushButton>(D::kCancel));
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(d.Result().options.starNameStyle, 3);
    EXPECT_EQ(d.Result().projection, 1);
  }
  D d(Unusual(), QString());
  Click(d.control<QPushButton>(D::kByDefault));
  Click(d.control<QPushButton>(D::kApply));
  ASSERT_EQ(d.result(), QDialog::Accepted);
  const DisplayOptions defaults;
  const DisplayOptions& o = d.Result().options;
  EXPECT_EQ(o.constellationNameStyle, 3);
  EXPECT_EQ(o.starNameStyle, 1);
  EXPECT_EQ(o.showConstellationNames, defaults.showConstellationNames);
  EXPECT_EQ(o.showStarNames, defaults.showStarNames);
  EXPECT_EQ(o.useSky2000, true);
  EXPECT_EQ(o.useTycho2, true);
  EXPECT_DOUBLE_EQ(o.starSizeScale, 8);
  EXPECT_DOUBLE_EQ(o.starLimitMagnitude, 13);
  EXPECT_DOUBLE_EQ(o.deepSkyLimitMagnitude, 30);
  EXPECT_EQ(o.milkyWayMode, 2);
  EXPECT_EQ(o.milkyWayLuminosity, 3);
  EXPECT_FALSE(o.showComets);
  EXPECT_DOUBLE_EQ(o.cometLimitMagnitude, 11);
  EXPECT_TRUE(o.showStatusLine);
  EXPECT_FALSE(o.naturalSkyColors);
  EXPECT_TRUE(o.showLandscape);
  EXPECT_EQ(o.landscapeVerticalPosition, 0);
  EXPECT_TRUE(d.Result().refractionOn);
  EXPECT_EQ(d.Result().projection, 3);
  // What "By default" does not cover stays.
  EXPECT_EQ(o.landscapeFile, "montagne.cfg");
  EXPECT_EQ(o.starBitmapModel, 2);
}

// Changing from projection 1 to 2 must replace the pointing with the home of the new one, azimuth
// 180 and tilt -80 degrees. Applying an unchanged projection must not, or each visit to the dialog
// would turn the user's view.
TEST_F(Configuration, ANewProjectionTakesItsHomePointing) {
  testing::SkyFixture f;
  f.view.projection = 1;
  f.view.viewAzimuth = 0.3, f.view.viewTilt = -0.2;
  ConfigurationValues v = ReadConfigurationValues(f.sky, f.options, f.view);
  v.projection = 2;
  ApplyConfiguration(v, f.sky, f.options, f.view);
  EXPECT_EQ(f.view.projection, 2);
  EXPECT_NEAR(f.view.viewAzimuth, 180 * kDeg, 1e-12);
  EXPECT_NEAR(f.view.viewTilt, -80 * kDeg, 1e-12);
  EXPECT_EQ(f.options.projection, 2);

  // The same projection again keeps the pointing.
  f.view.viewAzimuth = 0.7, f.view.viewTilt = -0.4;
  ApplyConfiguration(ReadConfigurationValues(f.sky, f.options, f.view), f.sky, f.options, f.view);
  EXPECT_DOUBLE_EQ(f.view.viewAzimuth, 0.7);
  EXPECT_DOUBLE_EQ(f.view.viewTilt, -0.4);
}

// Applying clears the remembered faint zones from entry 1 on, entry 0 keeping its 7, and switches
// off both active catalogue flags, so the old selection is not used with new settings.
TEST_F(Configuration, ApplyForgetsTheFaintStarSelectionAndFollowsRefraction) {
  testing::SkyFixture f;
  f.view.faintZones.kept.fill(7);
  f.sky.sky2000Active = true, f.sky.tycho2Active = true;
  f.sky.pressure = 900, f.sky.temperature = 20;
  ConfigurationValues v = ReadConfigurationValues(f.sky, f.options, f.view);
  v.refractionOn = false;
  ApplyConfiguration(v, f.sky, f.options, f.view);
  EXPECT_EQ(f.view.faintZones.kept[0], 7);
  for (int i = 1; i < FaintZoneCache::kCapacity; ++i) ASSERT_EQ(f.view.faintZones.kept[i], 0) << i;
  EXPECT_FALSE(f.sky.sky2000Active);
  EXPECT_FALSE(f.sky.tycho2Active);
  EXPECT_FALSE(f.sky.refractionOn);
  // The factor follows pressure and temperature even with refraction switched off: 900 / 1010 *
  // 283 / 293 is about 0.861.
  EXPECT_NEAR(f.sky.refractionFactor, 900 / 1010.0 * 283 / (20 + 273.0000000001), 1e-12);
}

// One step is one pixel: 2.5 goes up to 3.5, then down through 2.5 and 1.5, where the next step
// would give 0.5 and is held at 1. The last two steps change nothing.
TEST_F(Configuration, TheSizeSpinNeverGoesBelowOne) {
  ConfigurationValues v;
  v.options.starSizeScale = 2.5;
  D d(v, QString());
  auto* spin = d.control<QDoubleSpinBox>(D::kSizeSpin);
  spin->stepUp();
  EXPECT_DOUBLE_EQ(spin->value(), 3.5);
  for (int i = 0; i < 5; ++i) spin->stepDown();
  EXPECT_DOUBLE_EQ(spin->value(), 1.0);
  EXPECT_EQ(d.control<QLabel>(D::kSizeText)->text(),
            QStringLiteral("Magnitude zero :  1 pixel(s)"));
  d.accept();
  EXPECT_DOUBLE_EQ(d.Result().options.starSizeScale, 1.0);
}

// The limit follows the catalogues ticked after each click: 13 whenever Tycho-2 is on, 10 with
// SKY2000 alone and 7 with neither. That is why the third click, which unticks SKY2000, leaves 13.
// The rows build on each other and cannot be reordered.
TEST_F(Configuration, CatalogueTicksSetTheLimitMagnitude) {
  D d(Unusual(), QString());  // both catalogues off
  auto* sky2000 = d.control<QCheckBox>(D::kUseSky2000);
  auto* tycho2 = d.control<QCheckBox>(D::kUseTycho2);
  auto* limit = d.control<QDoubleSpinBox>(D::kStarLimit);
  const struct {
    QCheckBox* box;
    double limit;
  } clicks[] = {{sky2000, 10}, {tycho2, 13}, {sky2000, 13}, {tycho2, 7}, {sky2000, 10}};
  for (const auto& c : clicks) {
    c.box->click();
    EXPECT_DOUBLE_EQ(limit->value(), c.limit);
  }
}

// The box and the two radios together set one mode: 0 when hidden, otherwise 1 or 2. Hiding clears
// both radios, so showing again starts from mode 1, and choosing a radio while hidden ticks the
// box.
TEST_F(Configuration, MilkyWayBoxAndRadiosAreOneChoice) {
  D d(Unusual(), QString());  // mode 1
  auto* box = d.control<QCheckBox>(D::kShowMilkyWay);
  auto* one = d.control<QRadioButton>(D::kMilkyWay1);
  auto* two = d.control<QRadioButton>(D::kMilkyWay2);
  box->click();  // hidden: both radios off
  EXPECT_FALSE(one->isChecked());
  EXPECT_FALSE(two->isChecked());
  box->click();  // shown again from mode 0: mode 1
  EXPECT_TRUE(one->isChecked());
  box->click();
  two->click();  // a radio shows it
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(two->isChecked());
  EXPECT_FALSE(one->isChecked());
  d.accept();
  EXPECT_EQ(d.Result().options.milkyWayMode, 2);
}

// Only the last part of the path is tested, without regard to case: the third path has the name in
// a folder and is refused. An empty path, as from a cancelled chooser, is refused too.
TEST_F(Configuration, ChosenFilesMustPassTheirNameTest) {
  D d(Unusual(), QString());
  QString offered;
  d.chooseSetiProgram = [&offered](const QString&) { return offered; };
  const struct {
    const char* path;
    bool kept;
  } seti[] = {
      {"/opt/boinc/other.exe", false},
      {"/opt/seti/SETI@Home.EXE", true},
      {"/opt/seti@home.exe.d/setup", false},
      {"", false},
  };
  // Holds the last accepted path, since a refused choice must leave the field as it was.
  QString expected;
  for (const auto& c : seti) {
    offered = QString::fromLatin1(c.path);
    Click(d.control<QPushButton>(D::kSetiBrowse));
    if (c.kept) expected = offered;
    EXPECT_EQ(d.control<QLineEdit>(D::kSetiPath)->text(), expected) << c.path;
  }
  QString landscape;
  d.chooseLandscape = [&landscape] { return landscape; };
  landscape = QStringLiteral("/data/images/plage.jpg");
  Click(d.control<QPushButton>(D::kSelectLandscape));
  landscape = QStringLiteral("/data/images/desert.cfg");
  Click(d.control<QPushButton>(D::kSelectLandscape));
  // The empty choice must not wipe out the landscape chosen before it. The result keeps the file
  // name without its folder, desert.cfg.
  landscape.clear();
  Click(d.control<QPushButton>(D::kSelectLandscape));
  // The chooser receives the current model, 2 from the unusual options, and so answers 1.
  d.chooseBitmapModel = [](int current) { return current == 2 ? 1 : 2; };
  Click(d.control<QPushButton>(D::kChooseBitmap));
  d.accept();
  EXPECT_EQ(d.Result().options.workUnitProgramPath, "/opt/seti/SETI@Home.EXE");
  EXPECT_EQ(d.Result().options.landscapeFile, "desert.cfg");
  EXPECT_EQ(d.Result().options.starBitmapModel, 1);
}

// The boxes behave like radio buttons: ticking one clears the other, and a click on the ticked
// one, which would normally untick a check box, leaves it on so that a model is always chosen.
TEST_F(Configuration, BitmapStarsIsOneChoice) {
  BitmapStarsDialog b(2);
  EXPECT_TRUE(b.box(2)->isChecked());
  EXPECT_FALSE(b.box(1)->isChecked());
  b.box(1)->click();
  EXPECT_EQ(b.Model(), 1);
  EXPECT_FALSE(b.box(2)->isChecked());
  b.box(1)->click();  // clicking the ticked one keeps it
  EXPECT_TRUE(b.box(1)->isChecked());
  EXPECT_EQ(b.Model(), 1);
}

// The index outlives each dialog, so the separate scopes destroy one before the next is built.
// Only accept stores it: after the reject on tab 2 the third dialog still opens on 4.
TEST_F(Configuration, TheTabOfTheLastApplyIsShownNext) {
  {
    D d(Unusual(), QString());
    d.tabs()->setCurrentIndex(4);
    d.accept();
  }
  {
    D d(Unusual(), QString());
    EXPECT_EQ(d.tabs()->currentIndex(), 4);
    d.tabs()->setCurrentIndex(2);
    d.reject();  // a cancelled dialog does not count
  }
  D d(Unusual(), QString());
  EXPECT_EQ(d.tabs()->currentIndex(), 4);
  // Puts the remembered tab back to the first, so that later tests in the same process do not open
  // on tab 4.
  d.tabs()->setCurrentIndex(0);
  d.accept();
}

// The slider shows the step's excess over 1 in percent, at most 25, so 1.5 shows 25. It needs
// rounding: 1.13 - 1 in floating point is slightly under 0.13, and cutting it off would show 12.
TEST_F(Configuration, ZoomSetup) {
  const struct {
    double step;
    int shown;
  } opening[] = {{1.07, 7}, {1.13, 13}, {1.01, 1}, {1.0, 0}, {1.5, 25}};
  for (const auto& c : opening)
    EXPECT_EQ(ZoomSetupDialog(c.step).slider()->value(), c.shown) << c.step;
  ZoomSetupDialog z(1.2);
  const struct {
    int value;
    double step;
  } applied[] = {{0, 1.01}, {1, 1.01}, {7, 1.07}, {25, 1.25}};
  // Position 0 would mean a step of 1, which zooms nothing, so it gives 1.01 like position 1.
  for (const auto& c : applied) {
    z.slider()->setValue(c.value);
    EXPECT_DOUBLE_EQ(z.ZoomStep(), c.step) << c.value;
  }
  z.byDefaultButton()->click();
  EXPECT_EQ(z.slider()->value(), 7);
  EXPECT_DOUBLE_EQ(z.ZoomStep(), 1.07);
}

}  // namespace
}  // namespace orbisto
