/*
 * Checks the conversion of typed coordinates, the texts for horizontal coordinates and sidereal
 * time, and turning the view to a given position. Entered positions are in degrees, while the sky
 * and view hold radians, so the tests convert between them. Most expected values come from
 * geometry: a point whose right ascension is the local sidereal time is on the meridian, and its
 * declination then fixes its altitude. The sky must be computed before its sidereal time is read.
 */
#include "interaction/calculation_commands.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <cmath>

#include "core/coordinates.h"
#include "core/string_table.h"
#include "interaction/sky_fixture.h"
#include "objects/formatting.h"

namespace orbisto {
namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Right ascension is 15 degrees an hour: 5 h 34 min 32 s is 5.575556 h, or 83.6333 degrees.
// Minutes and seconds of declination count away from zero, so -45 with 36 arcseconds is -45.01.
TEST(Calculations, EnteredPositionsInDegrees) {
  EXPECT_NEAR(RightAscensionDegrees(5, 34, 32), 83.633333333, 1e-8);
  const struct {
    const char* degrees;
    int arcminutes;
    double arcseconds, expected;
  } cases[] = {
      {"22", 0, 52, 22.014444444}, {"-0", 30, 0, -0.5},  // the sign of the text, not of the number
      {" -0", 30, 0, -0.5},        {"0", 30, 0, 0.5},   {"-1", 30, 0, -1.5},
      {"-45", 0, 36, -45.01},      {"+3", 6, 0, 3.1},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(DeclinationDegrees(QString::fromLatin1(c.degrees), c.arcminutes, c.arcseconds),
                c.expected, 1e-8)
        << c.degrees;
}

TEST(Calculations, EnterCoordinatesDialog) {
  testing::EnsureApplication();
  EnterCoordinatesDialog d;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(d.field(i)->text(), QStringLiteral("0"));
  const char* typed[6] = {"5", "34", "32", "-0", "30", "0"};
  for (int i = 0; i < 6; ++i) {
    // Each field opens with "0", which would otherwise stay in front of or behind the typed
    // digits.
    d.field(i)->clear();
    QTest::keyClicks(d.field(i), QString::fromLatin1(typed[i]));
  }
  d.accept();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_NEAR(d.RaDegrees(), 83.633333333, 1e-8);
  EXPECT_NEAR(d.DecDegrees(), -0.5, 1e-12);

  // A malformed number is refused and the dialog stays.
  for (const char* bad : {"x", "", "1,5"}) {
    EnterCoordinatesDialog e;
    QStringList refused;
    e.refuse = [&refused](const QString& text) { refused << text; };
    e.field(2)->setText(QString::fromLatin1(bad));
    e.accept();
    EXPECT_NE(e.result(), QDialog::Accepted) << bad;
    EXPECT_EQ(refused.size(), 1) << bad;
  }
}

// Right ascension equal to the sidereal time and declination equal to the latitude give the
// zenith. Refraction is off to keep the altitude at 90. The azimuth has no defined value there, so
// only its label is checked.
TEST(Calculations, HorizontalCoordinatesOfThePositionAtTheZenith) {
  testing::SkyFixture f;
  f.sky.refractionOn = false;
  ComputeSkyState(f.sky);
  const double ra = f.sky.localSiderealTime / kDeg, dec = f.sky.latitude / kDeg;
  const std::string text = HorizontalCoordinatesText(f.sky, ra, dec);
  EXPECT_EQ(text.rfind("Star position :\r\n\r\nAzimuth : ", 0), 0u) << text;
  EXPECT_NE(text.find("\r\nAltitude : " + FormatAngle(90, false, false)), std::string::npos)
      << text;
}

TEST(Calculations, SiderealTimeLines) {
  testing::SkyFixture f;
  // Local midnight at UT + 6 h: the day fraction is -0.25, 18:00 UT the day before.
  f.sky.hour = 0, f.sky.minute = 0, f.sky.second = 0, f.sky.timeZoneHours = 6;
  ComputeSkyState(f.sky);
  // The fraction may be negative, -6 h / 24 h here, and the text has to wrap it to 18:00.
  ASSERT_DOUBLE_EQ(f.sky.dayFraction, -0.25);
  const std::string text = SiderealTimeText(f.sky);
  EXPECT_EQ(text,
            "Universal Time (UT) = 18:00:00\r\n" +
                StrFormat(1034, FormatAngle(f.sky.localSiderealTime / kDeg, true, false).c_str()) +
                StrFormat(1035, f.sky.julianDay));
  EXPECT_NE(text.find(" h "), std::string::npos);
}

TEST(Calculations, LookInADirectionTurnsOnlyTowardsTheVisibleSky) {
  testing::SkyFixture f;
  f.sky.refractionOn = false;
  ComputeSkyState(f.sky);
  const double lst = f.sky.localSiderealTime / kDeg, lat = f.sky.latitude / kDeg;
  // Below the horizon: the point opposite the zenith.
  const double azimuthBefore = f.view.viewAzimuth, tiltBefore = f.view.viewTilt;
  // Adding 180 degrees may pass 360, so fmod brings the right ascension back into range. A refused
  // position must leave the view as it was.
  EXPECT_FALSE(LookInDirection(f.sky, f.view, std::fmod(lst + 180, 360), -lat));
  EXPECT_EQ(f.view.viewAzimuth, azimuthBefore);
  EXPECT_EQ(f.view.viewTilt, tiltBefore);

  // On the meridian, 30 degrees above the southern horizon.
  ASSERT_TRUE(LookInDirection(f.sky, f.view, lst, lat - 60));
  ViewGeometry expected = f.view;
  double azimuth = 0, altitude = 0;
  EquatorialToHorizontal(f.sky, f.sky.localSiderealTime, lst * kDeg, (lat - 60) * kDeg, azimuth,
                         altitude);
  EXPECT_NEAR(altitude / kDeg, 30, 1e-6);
  expected.CentreOnPoint(azimuth, altitude);
  EXPECT_DOUBLE_EQ(f.view.viewAzimuth, expected.viewAzimuth);
  EXPECT_DOUBLE_EQ(f.view.viewTilt, expected.viewTilt);
  EXPECT_TRUE(f.view.viewAzimuth != azimuthBefore || f.view.viewTilt != tiltBefore);
}

// The time of the sky is refreshed from the calendar before the position is
// placed: an hour later the same position stands elsewhere.
TEST(Calculations, LookInADirectionUsesTheCalendarTime) {
  testing::SkyFixture f;
  ComputeSkyState(f.sky);
  const double before = f.sky.localSiderealTime;
  f.sky.hour += 1;
  // The result does not matter here, only the refresh of the sidereal time.
  LookInDirection(f.sky, f.view, 0, 0);
  // Sidereal time gains about 15.041 degrees in an hour; remainder keeps the difference right when
  // it passes a full turn.
  EXPECT_NEAR(std::remainder(f.sky.localSiderealTime - before, 2 * 3.14159265358979323846),
              15.041 * kDeg, 0.01 * kDeg);
}

}  // namespace
}  // namespace orbisto
