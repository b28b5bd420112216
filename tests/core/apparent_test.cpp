// Apparent places against skyfield with JPL DE405 and the Hipparcos stars of
// kstars-data (fixtures/apparent_fixture.inc, written by
// tools/reference/make_apparent_fixture.py): stars with proper motion,
// precession, nutation and aberration; the Moon with its light time and
// without the Earth's orbital aberration; the planets with light time; the
// refracted Sun through the horizon; Saturn's and the asteroids' magnitudes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/bodies.h"
#include "core/coordinates.h"
#include "core/planetary_theory.h"
#include "core/sky_state.h"
#include "core/small_bodies.h"
#include "test_data.h"

namespace orbisto {
namespace {

constexpr double kDeg = SkyState::degToRad;
constexpr double kArcsec = kDeg / 3600.0;

// Angle between two places, arcseconds.
double Separation(double ra1, double dec1, double ra2, double dec2) {
  const double s =
      std::sin(dec1) * std::sin(dec2) + std::cos(dec1) * std::cos(dec2) * std::cos(ra1 - ra2);
  const double x = std::cos(dec1) * std::sin(ra1 - ra2);
  const double y =
      std::cos(dec2) * std::sin(dec1) - std::sin(dec2) * std::cos(dec1) * std::cos(ra1 - ra2);
  return std::atan2(std::hypot(x, y), s) / kArcsec;
}

// The record at a Julian day (UT) with its time terms, no planet library:
// what the catalogue conversions need (the Earth's longitude set from it).
SkyState AtJulianDay(double jd, const PlanetaryTheory* theory) {
  SkyState s;
  s.julianDay = jd;
  s.dayFraction = jd + 0.5 - std::floor(jd + 0.5);
  MeanObliquity(s);
  Nutation(s);
  if (theory != nullptr) s.earthLongitude = theory->Tarvune(jd, kEarth, kLongitude);
  UpdateApparentFrame(s);
  return s;
}

const PlanetaryTheory* Theory() {
  static std::unique_ptr<PlanetaryTheory> theory = LoadPlanetaryTheory(test::DataFolder(), nullptr);
  return theory.get();
}

struct StarCase {
  const char* name;
  double raDeg, decDeg, pmRa, pmDec, parallax, jd, apparentRa, apparentDec;
};
const StarCase kStars[] = {
#define APPARENT_STAR(...) {__VA_ARGS__},
#include "core/fixtures/apparent_fixture.inc"
#undef APPARENT_STAR
};

// Catalogue place at J2000 to the apparent place of date within 1" from 1975
// to 2055, the fast movers (61 Cyg, Groombridge 1830, mu Cas, eps Ind, alpha
// Cen) and the stars by the poles included. Annual parallax, which skyfield
// applies and we do not, is at most 0.74" (alpha Cen).
TEST(ApparentPlace, StarsAgainstSkyfield) {
  ORBISTO_SKIP_WITHOUT_DATA("ephemeris");
  ASSERT_NE(Theory(), nullptr);
  for (const StarCase& c : kStars) {
    const SkyState s = AtJulianDay(c.jd, Theory());
    double ra = c.raDeg * kDeg, dec = c.decDeg * kDeg;
    CatalogueToApparent(s, ra, dec, &c.pmRa, &c.pmDec);
    const double tolerance = 0.3 + c.parallax / 1000.0;
    EXPECT_LT(Separation(ra, dec, c.apparentRa * kDeg, c.apparentDec * kDeg), tolerance)
        << c.name << " at JD " << c.jd;
    // And back to the J2000 place, proper motion apart.
    double ra0 = ra, dec0 = dec;
    ApparentToJ2000(s, ra0, dec0);
    double raPm = c.raDeg * kDeg, decPm = c.decDeg * kDeg;
    ApplyProperMotion(s, raPm, decPm, c.pmRa, c.pmDec);
    EXPECT_LT(Separation(ra0, dec0, raPm, decPm), 0.01) << c.name;
  }
}

// The proper motion in right ascension is mu_alpha cos delta: mu Cas (dec 55)
// was 39.7" off in 2026 when the rate was added to the right ascension as it
// stands. The exact linear motion for a quarter century near the equator
// and a star moving straight over the pole.
TEST(ApplyProperMotion, MotionOnTheSky) {
  struct Case {
    double raDeg, decDeg, pmRa, pmDec, years, wantRaDeg, wantDecDeg, toleranceArcsec;
  };
  const Case cases[] = {
      // 1000 mas/yr in each direction on the equator for 25 years: 25" each.
      {10.0, 0.0, 1000.0, 1000.0, 25.0, 10.0 + 25.0 / 3600.0, 25.0 / 3600.0, 0.001},
      // At dec 60 degrees, 1000 mas/yr on the sky is 2000 mas/yr of RA.
      {10.0, 60.0, 1000.0, 0.0, 36.0, 10.0 + 72.0 / 3600.0, 60.0, 0.01},
      // Through the pole: 89.999 deg + 10" northwards along RA 0 comes down
      // RA 180 on the other side.
      {0.0, 90.0 - 3.6 / 3600.0, 0.0, 1000.0, 10.0, 180.0, 90.0 - 6.4 / 3600.0, 0.001},
  };
  for (const Case& c : cases) {
    SkyState s;
    s.julianDay = 2451545.0 + c.years * 365.25;
    double ra = c.raDeg * kDeg, dec = c.decDeg * kDeg;
    ApplyProperMotion(s, ra, dec, c.pmRa, c.pmDec);
    EXPECT_LT(Separation(ra, dec, c.wantRaDeg * kDeg, c.wantDecDeg * kDeg), c.toleranceArcsec)
        << c.raDeg << " " << c.decDeg;
  }
}

struct BodyCase {
  int body;
  double jd, apparentRa, apparentDec;
};
const BodyCase kBodies[] = {
#define APPARENT_BODY(...) {__VA_ARGS__},
#include "core/fixtures/apparent_fixture.inc"
#undef APPARENT_BODY
};

SkyState ComputedAt(double jd) {
  SkyState s;
  std::string error;
  s.planetLibrary = LoadPlanetaryTheory(test::DataFolder(), &error);
  // The civil date of the Julian day, UT.
  const double z = std::floor(jd + 0.5), f = jd + 0.5 - z;
  const double alpha = std::floor((z - 1867216.25) / 36524.25);
  const double a = z + 1 + alpha - std::floor(alpha / 4);
  const double b = a + 1524, c = std::floor((b - 122.1) / 365.25);
  const double d = std::floor(365.25 * c), e = std::floor((b - d) / 30.6001);
  s.day = b - d - std::floor(30.6001 * e);
  s.month = e < 14 ? e - 1 : e - 13;
  s.year = s.month > 2 ? c - 4716 : c - 4715;
  s.hour = f * 24.0;
  s.planetariumMode = false;
  ComputeSkyState(s);
  return s;
}

// Geocentric apparent places of the Moon, the Sun and the planets. The Moon
// carried the annual aberration of a distant body (7 to 18" off); the planets
// lacked their light time (Mercury 27").
TEST(ApparentPlace, BodiesAgainstSkyfield) {
  ORBISTO_SKIP_WITHOUT_DATA("ephemeris");
  for (const BodyCase& c : kBodies) {
    const SkyState s = ComputedAt(c.jd);
    ASSERT_NEAR(s.julianDay, c.jd, 1e-6);
    const BodyState& b = s.bodies[c.body];
    const double off = Separation(b.geoRightAscension, b.geoDeclination, c.apparentRa * kDeg,
                                  c.apparentDec * kDeg);
    // VSOP87 itself is within 1" of DE405 for the inner planets, 2-3" for
    // Uranus and Neptune.
    const double tolerance = c.body == kUranus || c.body == kNeptune ? 3.0 : 1.5;
    EXPECT_LT(off, tolerance) << "body " << c.body << " at JD " << c.jd;
  }
}

// The refracted Sun over Paris as it sets on 2024 March 20, against skyfield
// (Bennett's formula solved for the apparent altitude, 10 C, 1013 hPa), and
// its altitude every ten seconds through the horizon: it falls by 0.02 to
// 0.04 degree a step and never jumps (it dropped 0.48 degree in one step when the
// refraction stopped at a true altitude of 0.1 degree).
TEST(Refraction, SettingSunThroughTheHorizon) {
  ORBISTO_SKIP_WITHOUT_DATA("ephemeris");
  struct Case {
    double jd, altitudeDeg;
  };
  const Case cases[] = {
#define SUN_ALTITUDE(...) {__VA_ARGS__},
#include "core/fixtures/apparent_fixture.inc"
#undef SUN_ALTITUDE
  };
  auto altitudeAt = [](double jd) {
    SkyState s = ComputedAt(jd);
    s.latitude = 48.85 * kDeg;
    s.longitude = -2.35 * kDeg;
    s.pressure = 1013;
    s.temperature = 10;
    UpdateObserverTerms(s);
    ComputeSkyState(s);
    return s.bodies[kSun].altitude / kDeg;
  };
  for (const Case& c : cases)
    EXPECT_NEAR(altitudeAt(c.jd), c.altitudeDeg, 1.0 / 60.0) << "JD " << c.jd;
  double previous = altitudeAt(cases[0].jd);
  for (double jd = cases[0].jd + 10.0 / 86400.0; jd < cases[0].jd + 20.0 / 1440.0;
       jd += 10.0 / 86400.0) {
    const double now = altitudeAt(jd);
    EXPECT_LT(now, previous) << "JD " << jd;
    EXPECT_GT(now, previous - 0.05) << "JD " << jd;
    previous = now;
  }
}

// Saturn with its rings (skyfield's Mallama & Hilton 2018): near the ring-plane
// crossing of 2025 (0.58, not -0.13) and with the rings open.
TEST(Magnitude, SaturnWithItsRings) {
  ORBISTO_SKIP_WITHOUT_DATA("ephemeris");
  struct Case {
    double jd, magnitude;
  };
  const Case cases[] = {
#define SATURN_MAGNITUDE(...) {__VA_ARGS__},
#include "core/fixtures/apparent_fixture.inc"
#undef SATURN_MAGNITUDE
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ComputedAt(c.jd).bodies[kSaturn].magnitude, c.magnitude, 0.05) << "JD " << c.jd;
}

// Vesta and Juno by the IAU H, G system against PyEphem (7.9 where the linear
// phase law gave about 10.5 for Vesta at 23 degrees of phase).
TEST(Magnitude, AsteroidsByHAndG) {
  struct Case {
    double h, g, r, delta, phaseDeg, magnitude;
  };
  const Case cases[] = {
#define ASTEROID_MAGNITUDE(...) {__VA_ARGS__},
#include "core/fixtures/apparent_fixture.inc"
#undef ASTEROID_MAGNITUDE
  };
  for (const Case& c : cases)
    EXPECT_NEAR(AsteroidMagnitude(c.h, c.g, c.r, c.delta, c.phaseDeg * kDeg), c.magnitude, 0.02)
        << c.h << " at " << c.phaseDeg;
}

// The total lunar eclipse of 2018 July 27 seen from Jerusalem: the Moon's
// distance from the shadow's axis is the geocentric one (0.11 degree at
// greatest eclipse, not the 0.64 of the topocentric Moon), so the chart
// darkens a totally eclipsed Moon the most.
TEST(MoonShadowDistance, GeocentricInTheEclipseOf2018) {
  ORBISTO_SKIP_WITHOUT_DATA("ephemeris");
  struct Case {
    double jd, distanceDeg;
  };
  const Case cases[] = {
#define MOON_SHADOW(...) {__VA_ARGS__},
#include "core/fixtures/apparent_fixture.inc"
#undef MOON_SHADOW
  };
  for (const Case& c : cases) {
    SkyState s = ComputedAt(c.jd);
    s.latitude = 31.78 * kDeg;
    s.longitude = -35.22 * kDeg;
    UpdateObserverTerms(s);
    ComputeSkyState(s);
    EXPECT_NEAR(MoonShadowDistance(s), c.distanceDeg, 0.002) << "JD " << c.jd;
  }
}

}  // namespace
}  // namespace orbisto
