// Frame changes and corrections.
#include "core/coordinates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "core/sky_state.h"

namespace orbisto {
namespace {

constexpr double kDeg = SkyState::degToRad;
constexpr double kArcmin = kDeg / 60;

SkyState StateAt(double julianDay, double latitudeDeg) {
  SkyState s;
  s.julianDay = julianDay;
  MeanObliquity(s);
  Nutation(s);
  s.latitude = latitudeDeg * kDeg;
  UpdateObserverTerms(s);
  return s;
}

TEST(NormalizeAngle, IntoZeroTwoPi) {
  EXPECT_NEAR(NormalizeAngle(-0.1), 2 * M_PI - 0.1, 1e-15);
  EXPECT_NEAR(NormalizeAngle(7.0), 7.0 - 2 * M_PI, 1e-15);
  EXPECT_EQ(NormalizeAngle(0.0), 0.0);
  EXPECT_NEAR(NormalizeAngle(-4 * M_PI - 1), 2 * M_PI - 1, 1e-12);
}

TEST(EclipticToEquatorial, EquinoxAndSolstice) {
  SkyState s = StateAt(2451545.0, 45);
  double ra, dec;
  EclipticToEquatorial(s, 0, 0, ra, dec);
  EXPECT_NEAR(ra, 0, 1e-15);
  EXPECT_NEAR(dec, 0, 1e-15);
  EclipticToEquatorial(s, M_PI / 2, 0, ra, dec);
  EXPECT_NEAR(ra, M_PI / 2, 1e-12);
  EXPECT_NEAR(dec, s.obliquity, 1e-12);
  // Pollux, Meeus' example 13.a: lambda 113.215630, beta 6.684170, eps 23.4392911
  // gives alpha 116.328942, delta 28.026183.
  s.obliquity = 23.4392911 * kDeg;
  s.cosObliquity = std::cos(s.obliquity);
  s.sinObliquity = std::sin(s.obliquity);
  EclipticToEquatorial(s, 113.215630 * kDeg, 6.684170 * kDeg, ra, dec);
  EXPECT_NEAR(ra / kDeg, 116.328942, 1e-5);
  EXPECT_NEAR(dec / kDeg, 28.026183, 1e-5);
}

TEST(EquatorialToHorizontal, MeridianAndHorizon) {
  struct Case {
    double latitudeDeg, hourAngle, dec;
    double azimuth, altitude;
  };
  const Case cases[] = {
      // On the meridian south of the zenith: due south.
      {45, 0, 10 * kDeg, M_PI, 55 * kDeg},
      // On the meridian north of the zenith (above the pole): due north.
      {45, 0, 80 * kDeg, 0, 55 * kDeg},
      // From the equator, dec 0.5 rad six hours west: on the horizon, north of west.
      {0, M_PI / 2, 0.5, 3 * M_PI / 2 + 0.5, 0},
      // East at rising.
      {0, -M_PI / 2, 0, M_PI / 2, 0},
  };
  for (const Case& c : cases) {
    SkyState s = StateAt(2451545.0, c.latitudeDeg);
    s.refractionOn = false;
    double az, alt;
    EquatorialToHorizontal(s, 1.0 + c.hourAngle, 1.0, c.dec, az, alt);
    EXPECT_NEAR(alt, c.altitude, 1e-9) << c.latitudeDeg << " " << c.dec;
    EXPECT_NEAR(std::remainder(az - c.azimuth, 2 * M_PI), 0, 1e-9) << c.latitudeDeg << " " << c.dec;
  }
}

TEST(Refraction, SaemundssonThroughTheHorizon) {
  SkyState s;
  s.pressure = 1010;
  s.temperature = 10;
  UpdateObserverTerms(s);  // factor 1: the formula's own air
  struct Case {
    double altitudeDeg, arcmin, tolerance;
  };
  const Case cases[] = {
      {45.0, 1.013, 0.002},                           // 1.02' cot(45.206 degrees)
      {10.0, 5.408, 0.002},                           // 1.02' cot(10.682 degrees)
      {0.0, 28.98, 0.01},                             // on the true horizon
      {-0.5667, 34.36, 0.01},                         // the standard altitude of rising and setting
      {-1.0, 38.795, 0.002},                          // where the fade begins
      {-2.0, 38.795 / 2, 0.002},                      // half of it, half way down the fade
      {-3.0, 0.0, 0.0},                               // nothing from -3 degrees down
      {-10.0, 0.0, 0.0},         {90.0, 0.0, 0.001},  // nothing at the zenith
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Refraction(s, c.altitudeDeg * kDeg) / kArcmin, c.arcmin, c.tolerance)
        << c.altitudeDeg;
  // The apparent altitude rises with the true one everywhere and without a
  // jump (the refraction stopped at 0.1 degree: a 33' step).
  double previous = -5.0 * kDeg;
  for (double h = -5.0 + 0.001; h <= 90.0; h += 0.001) {
    const double apparent = h * kDeg + Refraction(s, h * kDeg);
    ASSERT_GT(apparent, previous) << h;
    ASSERT_LT(apparent - previous, 0.003 * kDeg) << h;
    previous = apparent;
  }
  s.refractionOn = false;
  EXPECT_EQ(Refraction(s, 10 * kDeg), 0.0);
  // Thinner, warmer air bends less.
  s.refractionOn = true;
  s.pressure = 800;
  s.temperature = 30;
  UpdateObserverTerms(s);
  EXPECT_NEAR(Refraction(s, 45 * kDeg) / kArcmin, 1.013 * 800 / 1010 * 283 / 303, 0.002);
}

TEST(PrecessFromJ2000, MeeusExampleAndIdentity) {
  // At J2000.0 (JD 2451545.0, t = 0) nothing moves.
  SkyState s = StateAt(2451545.0, 45);
  double ra = 1.234, dec = -0.567;
  PrecessFromJ2000(s, ra, dec);
  EXPECT_NEAR(ra, 1.234, 1e-14);
  EXPECT_NEAR(dec, -0.567, 1e-14);
  // Theta Persei, Meeus' example 21.b: J2000 2h44m11.986s +49 13' 42.48"
  // with its proper motion to 2028 November 13.19 TD: 2h46m11.331s +49 20' 54.54".
  s = StateAt(2462088.69, 45);
  ra = (2 + 44 / 60.0 + 11.986 / 3600) * 15 * kDeg;
  dec = (49 + 13 / 60.0 + 42.48 / 3600) * kDeg;
  // Proper motion +0.03425 s/yr and -0.0895"/yr: on the sky, as the catalogues
  // store it, mu_alpha cos delta in mas/yr.
  ApplyProperMotion(s, ra, dec, 0.03425 * 15 * 1000 * std::cos(dec), -0.0895 * 1000);
  PrecessFromJ2000(s, ra, dec);
  EXPECT_NEAR(ra / kDeg * 240, (2 * 3600 + 46 * 60 + 11.331), 0.05);  // seconds of time
  EXPECT_NEAR(dec / kDeg * 3600, (49 * 3600 + 20 * 60 + 54.54), 0.5);
}

// The matrix form turns a position exactly as the three-angle rotation does,
// over two centuries either side of J2000 and near the poles.
TEST(PrecessionMatrix, AgreesWithTheRotation) {
  for (double jd : {2415020.5, 2451544.5, 2460325.375, 2488069.5}) {
    SkyState s = StateAt(jd, 45);
    const auto m = PrecessionMatrix(jd);
    for (const auto& [raDeg, decDeg] :
         {std::pair{0.0, 0.0}, {88.79, 7.41}, {37.95, 89.26}, {250.0, -75.0}, {359.9, -89.5}}) {
      double ra = raDeg * kDeg, dec = decDeg * kDeg;
      const double x = std::cos(dec) * std::cos(ra), y = std::cos(dec) * std::sin(ra),
                   z = std::sin(dec);
      PrecessFromJ2000(s, ra, dec);
      EXPECT_NEAR(m[0][0] * x + m[0][1] * y + m[0][2] * z, std::cos(dec) * std::cos(ra), 1e-12);
      EXPECT_NEAR(m[1][0] * x + m[1][1] * y + m[1][2] * z, std::cos(dec) * std::sin(ra), 1e-12);
      EXPECT_NEAR(m[2][0] * x + m[2][1] * y + m[2][2] * z, std::sin(dec), 1e-12);
      // And back to J2000.
      PrecessToJ2000(s, ra, dec);
      EXPECT_NEAR(std::cos(dec) * std::cos(ra), x, 1e-12);
      EXPECT_NEAR(std::cos(dec) * std::sin(ra), y, 1e-12);
      EXPECT_NEAR(std::sin(dec), z, 1e-12);
    }
  }
}

// Betelgeuse (J2000 88.792939, +7.407064) from Paris on 2024 January 15,
// 21:00 at UTC+1, without refraction. skyfield 1.45 with DE405 puts its
// apparent place (precession, nutation, aberration) at altitude 40.579702,
// azimuth 136.219222 degrees; its mean place of date (precession only) is
// 15" away from there, its J2000 place 19.4'. One pixel at zoom 30 is 6.9".
TEST(CatalogueToHorizontal, BetelgeuseAtItsApparentPlace) {
  SkyState s;
  s.latitude = 48.85 * kDeg;
  s.longitude = -2.35 * kDeg;  // west positive
  s.refractionOn = false;
  UpdateObserverTerms(s);
  s.year = 2024;
  s.month = 1;
  s.day = 15;
  s.hour = 21;
  s.timeZoneHours = 1;
  s.dayFraction = 20.0 / 24.0;
  s.julianDay = CalendarToJulianDay(s, s.dayFraction);
  MeanObliquity(s);
  Nutation(s);
  s.earthLongitude = (295.1641 - 180) * kDeg;  // the Sun's geometric longitude less 180
  UpdateApparentFrame(s);
  s.localSiderealTime = SiderealTime(s, s.julianDay, s.dayFraction, s.longitude);

  double az, alt;
  CatalogueToHorizontal(s, 88.792939 * kDeg, 7.407064 * kDeg, az, alt);
  const double arcsec = kDeg / 3600;
  EXPECT_NEAR(alt / kDeg, 40.579702, 1 * arcsec / kDeg);
  EXPECT_NEAR((az / kDeg - 136.219222) * std::cos(alt), 0.0, 1 * arcsec / kDeg);
  // The place of date itself: skyfield's 89.1223493, +7.4111422.
  double ra = 88.792939 * kDeg, dec = 7.407064 * kDeg;
  J2000ToApparent(s, ra, dec);
  EXPECT_NEAR((ra / kDeg - 89.1223493) * std::cos(dec) * 3600, 0.0, 0.3);
  EXPECT_NEAR((dec / kDeg - 7.4111422) * 3600, 0.0, 0.3);
}

TEST(Corrections, NutationAberrationParallax) {
  // Meeus' example 23.a (theta Persei, 2028 Nov 13.19): nutation +15.843" in RA,
  // +6.217" in dec; aberration +30.045" and +6.697" (the ring of ecliptic
  // longitude of the Sun 231.328 degrees). Our first-order forms agree to
  // about half an arcsecond.
  SkyState s = StateAt(2462088.69, 45);
  s.earthLongitude = (231.328 - 180) * kDeg;
  const double ra0 = 41.5599646 * kDeg, dec0 = 49.3520685 * kDeg;
  double ra = ra0, dec = dec0;
  ApplyNutation(s, ra, dec);
  EXPECT_NEAR((ra - ra0) / kDeg * 3600, 15.843, 0.8);
  EXPECT_NEAR((dec - dec0) / kDeg * 3600, 6.217, 0.5);
  ra = ra0;
  dec = dec0;
  ApplyAberration(s, ra, dec);
  EXPECT_NEAR((ra - ra0) / kDeg * 3600, 30.045, 0.8);
  EXPECT_NEAR((dec - dec0) / kDeg * 3600, 6.697, 0.5);

  // The Moon on the horizon is pushed down by about its horizontal parallax
  // (57'); a planet at 1 AU hardly moves.
  s.localSiderealTime = 0;
  s.latitude = 0;
  UpdateObserverTerms(s);
  ra = M_PI / 2;  // hour angle -6h: rising in the east
  dec = 0;
  ApplyParallax(s, ra, dec, 0.00257);
  EXPECT_NEAR(std::remainder(ra - M_PI / 2, 2 * M_PI) / kArcmin, 57.0, 1.0);
  EXPECT_NEAR(dec, 0.0, 1e-9);
}

}  // namespace
}  // namespace orbisto
