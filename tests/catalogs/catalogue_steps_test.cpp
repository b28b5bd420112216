#include "catalogs/catalogue_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>

#include "catalogs/catalogue_set.h"
#include "catalogs/display_options.h"
#include "catalogs/faint_stars.h"
#include "catalogs/milky_way.h"
#include "catalogs/sky_direction.h"
#include "catalogs/zone_catalogues.h"
#include "catalogue_fixtures.h"
#include "core/coordinates.h"
#include "core/planetary_theory.h"
#include "core/sky_state.h"
#include "test_data.h"

namespace orbisto {
namespace {

using testing::Append;
using testing::Bytes;

constexpr double kDeg = SkyState::degToRad;
constexpr double kUntouched = 99.0;

// A sky state with the display options and the catalogues the application
// keeps beside it, and the catalogue steps run on the three.
struct Sky : SkyState {
  DisplayOptions options;
  std::unique_ptr<CatalogueSet> catalogues = std::make_unique<CatalogueSet>();
};

void ConvertCatalogueObjects(Sky& s) { ConvertCatalogueObjects(s, s.options, *s.catalogues); }
void ConvertFaintZoneCentres(Sky& s) { ConvertFaintZoneCentres(s, s.options, *s.catalogues); }
void ConvertMilkyWay(Sky& s) { ConvertMilkyWay(s, s.options, *s.catalogues); }

// An observer at the north pole, where a star's altitude is its declination
// (below the horizon no refraction is added).
void AtThePole(SkyState& s) {
  s.latitude = 90 * kDeg;
  UpdateObserverTerms(s);
  s.localSiderealTime = 1.0;
}

void MarkUntouched(CatalogueSet& c) {
  for (StarRecord& r : c.stars.loaded()) r.altitude = kUntouched;
  for (DeepSkyRecord& r : c.deepSky.loaded()) r.altitude = kUntouched;
}

Bytes StarsAt(double decDeg, std::initializer_list<int> magnitudesHundredths) {
  Bytes file;
  double ra = 100;
  for (int m : magnitudesHundredths) {
    testing::Star s;
    s.raDeg = ra++;
    s.decDeg = decDeg;
    s.magnitudeHundredths = m;
    Append(file, StarBytes(s));
  }
  return file;
}

// The catalogue steps' conversion gives what EquatorialToHorizontal gives,
// and follows a position that changes under its kept direction vector.
TEST(CatalogueSteps, FrameMatchesTheCoordinateTransform) {
  struct Case {
    double latitudeDeg, lst, raDeg, decDeg;
    bool refraction;
  } cases[] = {
      {44.83, 1.0, 100, 20, true},   {44.83, 1.0, 280, -70, true}, {-33.9, 4.0, 10, -60, true},
      {0.0, 2.5, 143.2, 0.05, true}, {89.99, 0.1, 0, 89.9, true},  {-90, 6.0, 359.9, -45, false},
      {51.5, 3.3, 50, 38.6, true},   {51.5, 3.3, 50, 38.6, false}, {10, 5.9, 337.9, 11.4, true},
  };
  for (const Case& k : cases) {
    Sky s;
    s.latitude = k.latitudeDeg * kDeg;
    s.refractionOn = k.refraction;
    UpdateObserverTerms(s);
    s.localSiderealTime = k.lst;
    double az, alt, az2, alt2;
    EquatorialToHorizontal(s, k.lst, k.raDeg * kDeg, k.decDeg * kDeg, az, alt);
    const HorizontalFrame frame(s);
    SkyDirection d;
    frame.Convert(k.raDeg * kDeg, k.decDeg * kDeg, d, az2, alt2);
    EXPECT_NEAR(alt2, alt, 1e-12) << k.raDeg;
    // (The transform loses a few digits of azimuth where its sine nears 1.)
    EXPECT_NEAR(std::remainder(az2 - az, 2 * std::numbers::pi), 0, 1e-9) << k.raDeg;
    EXPECT_GE(az2, 0);
    EXPECT_LT(az2, 2 * std::numbers::pi);
    // The same vector for another position is remade, not reused.
    frame.Convert(k.raDeg * kDeg + 0.5, k.decDeg * kDeg, d, az2, alt2);
    EquatorialToHorizontal(s, k.lst, k.raDeg * kDeg + 0.5, k.decDeg * kDeg, az, alt);
    EXPECT_NEAR(alt2, alt, 1e-12) << k.raDeg;
  }
}

// Catalogue positions are J2000: the frame precesses them to the date as
// CatalogueToHorizontal does, in 2100 that moves them by up to 1.4 degrees.
TEST(CatalogueSteps, FramePrecessesToTheDate) {
  Sky s;
  s.latitude = 48.85 * kDeg;
  UpdateObserverTerms(s);
  s.julianDay = 2488069.5;  // 2100 January 1
  UpdatePrecession(s);
  s.localSiderealTime = 2.0;
  const HorizontalFrame frame(s);
  for (const auto& [raDeg, decDeg] : {std::pair{88.79, 7.41}, {37.95, 89.26}, {250.0, -30.0}}) {
    double az, alt, az2, alt2, az0, alt0;
    CatalogueToHorizontal(s, raDeg * kDeg, decDeg * kDeg, az, alt);
    SkyDirection d;
    frame.Convert(raDeg * kDeg, decDeg * kDeg, d, az2, alt2);
    EXPECT_NEAR(alt2, alt, 1e-12) << raDeg;
    EXPECT_NEAR(std::remainder(az2 - az, 2 * std::numbers::pi) * std::cos(alt), 0, 1e-9) << raDeg;
    EquatorialToHorizontal(s, s.localSiderealTime, raDeg * kDeg, decDeg * kDeg, az0, alt0);
    const double moved = std::acos(std::sin(alt) * std::sin(alt0) +
                                   std::cos(alt) * std::cos(alt0) * std::cos(az - az0));
    EXPECT_GT(moved, 0.5 * kDeg) << raDeg;
  }
}

// Within the converted zones, stars fainter than the limit keep their old
// coordinates; a zone wholly below the horizon is skipped.
TEST(CatalogueSteps, BrightStarsByZoneAndMagnitude) {
  Sky s;
  AtThePole(s);
  s.options.starLimitMagnitude = 6.5;
  CatalogueSet& c = *s.catalogues;
  Bytes zone1 = StarsAt(-14.9, {650, 651, -146});
  Append(zone1, StarsAt(1.0, {500}));  // brings the zone above the horizon
  DecodeBrightStarZone(c, zone1, 1);
  DecodeBrightStarZone(c, StarsAt(-15.1, {100}), 2);
  DecodeBrightStarZone(c, StarsAt(40.0, {1300}), 3);
  for (int z = 4; z <= kCatalogueZoneCount; ++z) DecodeBrightStarZone(c, {}, z);
  MarkUntouched(c);

  ConvertCatalogueObjects(s);
  EXPECT_NEAR(c.starZones[1].centreAltitude, -6.95 * kDeg, 1e-9);
  EXPECT_NEAR(c.starZones[2].centreAltitude, -15.1 * kDeg, 1e-9);
  EXPECT_NEAR(c.stars[0].altitude, -14.9 * kDeg, 1e-9);  // exactly at the limit
  EXPECT_EQ(c.stars[1].altitude, kUntouched);            // 0.01 fainter
  EXPECT_NEAR(c.stars[2].altitude, -14.9 * kDeg, 1e-9);
  EXPECT_NEAR(c.stars[3].altitude, 1.0 * kDeg, 0.5 * kDeg);  // refraction added
  EXPECT_EQ(c.stars[4].altitude, kUntouched);  // its zone lies wholly below the horizon
  EXPECT_EQ(c.stars[5].altitude, kUntouched);  // magnitude 13 > 6.5

  MarkUntouched(c);
  s.brightStarsActive = false;
  ConvertCatalogueObjects(s);
  EXPECT_EQ(c.stars[0].altitude, kUntouched);
}

// Zones are culled by their own radius: a wide zone whose centre is 16.5
// degrees below the horizon still has a member 3 degrees above it, which is
// converted and drawn; a small zone 5 degrees down is skipped. Deep-sky zones
// alike.
TEST(CatalogueSteps, ZonesAreCulledByTheirOwnRadius) {
  Sky s;
  AtThePole(s);
  CatalogueSet& c = *s.catalogues;
  Bytes wide = StarsAt(-36.0, {300});
  Append(wide, StarsAt(3.0, {300}));
  DecodeBrightStarZone(c, wide, 1);
  Bytes small = StarsAt(-5.5, {300});
  Append(small, StarsAt(-4.5, {300}));
  DecodeBrightStarZone(c, small, 2);
  for (int z = 3; z <= kCatalogueZoneCount; ++z) DecodeBrightStarZone(c, {}, z);
  EXPECT_NEAR(c.starZones[1].radius, 19.5 * kDeg, 0.05 * kDeg);
  EXPECT_NEAR(c.starZones[2].radius, 0.5 * kDeg, 0.05 * kDeg);
  MarkUntouched(c);
  ConvertCatalogueObjects(s);
  EXPECT_NEAR(c.stars[1].altitude, 3.0 * kDeg, 0.3 * kDeg);  // refraction added
  EXPECT_EQ(c.stars[2].altitude, kUntouched);
  EXPECT_EQ(c.stars[3].altitude, kUntouched);

  Bytes objects;
  for (double dec : {-36.0, 3.0}) {
    testing::DeepSky o;
    o.raDeg = 50;
    o.decDeg = static_cast<float>(dec);
    Append(objects, DeepSkyBytes(o));
  }
  DecodeDeepSkyZone(c, objects, 1);
  for (int z = 2; z <= kCatalogueZoneCount; ++z) DecodeDeepSkyZone(c, {}, z);
  s.options.showDeepSky = true;
  s.options.deepSkyLimitMagnitude = 20;
  MarkUntouched(c);
  ConvertCatalogueObjects(s);
  EXPECT_NEAR(c.deepSky[1].altitude, 3.0 * kDeg, 0.3 * kDeg);
}

TEST(CatalogueSteps, DeepSkyLimitIsComparedInSinglePrecision) {
  struct Case {
    float magnitude;
    double limit;
    bool converted;
  } cases[] = {
      {30.0f, 30.0, true},  {29.9f, 29.8, false}, {79.9f, 30.0, false},
      {79.9f, 80.0, true},  {12.3f, 12.3, true},  // 12.3f is above 12.3 in double precision
      {12.4f, 12.3, false},
  };
  for (const Case& k : cases) {
    Sky s;
    AtThePole(s);
    s.options.deepSkyLimitMagnitude = k.limit;
    testing::DeepSky o;
    o.raDeg = 50;
    o.decDeg = 20;
    o.magnitude = k.magnitude;
    DecodeDeepSkyZone(*s.catalogues, DeepSkyBytes(o), 1);
    MarkUntouched(*s.catalogues);
    ConvertCatalogueObjects(s);
    EXPECT_EQ(s.catalogues->deepSky[0].altitude != kUntouched, k.converted) << k.magnitude;
  }
}

// Each state converts its own catalogues: two sky views side by side.
TEST(CatalogueSteps, TwoStatesKeepTheirOwnCatalogues) {
  Sky north, south;
  AtThePole(north);
  AtThePole(south);
  south.latitude = -90 * kDeg;
  UpdateObserverTerms(south);
  DecodeBrightStarZone(*north.catalogues, StarsAt(30.0, {100}), 1);
  DecodeBrightStarZone(*south.catalogues, StarsAt(-30.0, {100}), 1);
  ConvertCatalogueObjects(north);
  ConvertCatalogueObjects(south);
  // 30 degrees up in both skies, raised by about 1.7' of refraction.
  EXPECT_NEAR(north.catalogues->stars[0].altitude, 30 * kDeg, 1e-3);
  EXPECT_GT(north.catalogues->stars[0].altitude, 30 * kDeg);
  EXPECT_EQ(south.catalogues->stars[0].altitude, north.catalogues->stars[0].altitude);
  EXPECT_NE(north.catalogues.get(), south.catalogues.get());
}

TEST(CatalogueSteps, FaintZoneCentresOfTheCatalogueInUse) {
  struct Case {
    bool sky2000Active, useSky2000, tycho2Active, useTycho2;
    bool sky2000Converted, tycho2Converted;
  } cases[] = {
      {true, true, false, true, true, false},
      {true, false, false, true, false, false},
      {false, true, true, true, false, true},
      {false, true, true, false, false, false},
  };
  for (const Case& k : cases) {
    Sky s;
    AtThePole(s);
    CatalogueSet& c = *s.catalogues;
    InitFaintZoneCentres(c);
    s.sky2000Active = k.sky2000Active;
    s.options.useSky2000 = k.useSky2000;
    s.tycho2Active = k.tycho2Active;
    s.options.useTycho2 = k.useTycho2;
    ConvertFaintZoneCentres(s);
    // Zone 92 (dec +82.5) and Tycho-2 zone 746 (dec -86.25) at the pole.
    EXPECT_EQ(std::fabs(c.sky2000Zones[92].altitude - 82.5 * kDeg) < 1e-3, k.sky2000Converted);
    EXPECT_EQ(std::fabs(c.tycho2Zones[746].altitude + 86.25 * kDeg) < 1e-9, k.tycho2Converted);
  }
}

TEST(CatalogueSteps, MilkyWayOfTheSetsShown) {
  Bytes vl1, vl2;
  for (int i = 0; i < 200; ++i)
    Append(vl1, testing::OutlineRecord("050000-200000", kMilkyWay1RecordSize));
  Append(vl2, testing::OutlineRecord("050000+200000", kMilkyWay2RecordSize));
  struct Case {
    int mode;
    bool active;
    bool file1, file2;
  } cases[] = {
      {2, true, true, true},
      {1, true, true, false},
      {0, true, false, false},
      {2, false, false, false},
  };
  for (const Case& k : cases) {
    Sky s;
    AtThePole(s);
    CatalogueSet& c = *s.catalogues;
    DecodeMilkyWayOutline1(c.milkyWay1, vl1);
    DecodeMilkyWayOutline2(c.milkyWay2, vl2);
    c.milkyWay1.contours[0].points[1].altitude = kUntouched;
    c.milkyWay2.contours[1].points[0].altitude = kUntouched;
    s.options.milkyWayMode = static_cast<std::uint8_t>(k.mode);
    s.milkyWayActive = k.active;
    ConvertMilkyWay(s);
    EXPECT_EQ(c.milkyWay1.contours[0].points[1].altitude != kUntouched, k.file1) << k.mode;
    EXPECT_EQ(c.milkyWay2.contours[1].points[0].altitude != kUntouched, k.file2) << k.mode;
    if (k.file1) {
      EXPECT_FALSE(c.milkyWay1.contours[0].visible);  // all 20 degrees below the horizon
      EXPECT_TRUE(c.milkyWay2.contours[1].visible || !k.file2);
    }
  }
}

// Arcturus and 61 Cyg on the chart at their apparent places of 2026 and 2055
// (skyfield with DE405 from kstars-data's Hipparcos places and motions,
// core/fixtures/apparent_fixture.inc): proper motion from epoch 2000.0,
// precession, nutation and aberration, within 2" (61 Cyg's annual parallax,
// 0.3", is not applied). They were drawn at their mean J2000 places
// precessed: Arcturus 61" away in 2026, 61 Cyg 2.7' in 2055.
TEST(CatalogueSteps, FastMoversAtTheirApparentPlaceOnTheChart) {
  ORBISTO_SKIP_WITHOUT_DATA("ephemeris");
  struct StarCase {
    const char* name;
    double raDeg, decDeg, pmRa, pmDec, parallax, jd, apparentRa, apparentDec;
  };
  const StarCase all[] = {
#define APPARENT_STAR(...) {__VA_ARGS__},
#include "core/fixtures/apparent_fixture.inc"
#undef APPARENT_STAR
  };
  const std::unique_ptr<PlanetaryTheory> theory = LoadPlanetaryTheory(test::DataFolder());
  ASSERT_NE(theory, nullptr);
  int checked = 0;
  for (const StarCase& c : all) {
    const std::string name = c.name;
    if ((name != "alp Boo" && name != "61 Cyg A") || c.jd < 2461000) continue;
    Sky s;
    s.latitude = 48.85 * kDeg;
    s.longitude = -2.35 * kDeg;
    s.refractionOn = false;
    UpdateObserverTerms(s);
    s.julianDay = c.jd;
    s.dayFraction = c.jd + 0.5 - std::floor(c.jd + 0.5);
    MeanObliquity(s);
    Nutation(s);
    s.earthLongitude = theory->Tarvune(c.jd, kEarth, kLongitude);
    UpdateApparentFrame(s);
    s.localSiderealTime = SiderealTime(s, s.julianDay, s.dayFraction, s.longitude);
    s.options.starLimitMagnitude = 6.5;
    s.options.showDeepSky = false;
    CatalogueSet& cat = *s.catalogues;
    StarRecord& r = cat.stars.Append();
    r.rightAscension = c.raDeg * kDeg;
    r.declination = c.decDeg * kDeg;
    r.pmRa = static_cast<float>(c.pmRa);
    r.pmDec = static_cast<float>(c.pmDec);
    r.magnitude = 1.0;
    cat.starZones[1].end = 1;
    ConvertCatalogueObjects(s);

    double az, alt;
    EquatorialToHorizontal(s, s.localSiderealTime, c.apparentRa * kDeg, c.apparentDec * kDeg, az,
                           alt);
    const double arcsec = kDeg / 3600;
    EXPECT_NEAR((r.altitude - alt) / arcsec, 0.0, 2.0) << name << " at JD " << c.jd;
    EXPECT_NEAR(std::remainder(r.azimuth - az, 2 * std::numbers::pi) * std::cos(alt) / arcsec, 0.0,
                2.0)
        << name << " at JD " << c.jd;
    ++checked;
  }
  EXPECT_EQ(checked, 4);
}

// The bright stars of the data folder moving faster than 1"/yr are stored at
// their Hipparcos place of J2000, epoch 2000.0 (kstars-data's stars.dat), with
// their motions: Groombridge 1830, 61 Cyg and 40 Eri were at their places of
// about 1991.7, 58", 44" and 34" away.
TEST(BrightStarData, FastMoversAtEpoch2000) {
  ORBISTO_SKIP_WITHOUT_DATA("bsc5/01.dat");
  auto c = std::make_unique<CatalogueSet>();
  ASSERT_TRUE(LoadBrightStarCatalogue(*c, test::DataFolder()));
  struct Case {
    int hr;
    double raDeg, decDeg, pmRa, pmDec;
  };
  const Case cases[] = {
      {4550, 178.2448750, 37.7186667, 4003.7, -5813.0},   // Groombridge 1830
      {8085, 316.7247917, 38.7494167, 4155.1, 3258.9},    // 61 Cyg A
      {1325, 63.8180000, -7.6528611, -2239.3, -3419.9},   // 40 Eri
      {5340, 213.9152917, 19.1824167, -1093.5, -1999.4},  // Arcturus
  };
  for (const Case& k : cases) {
    const StarRecord* found = nullptr;
    for (const StarRecord& r : c->stars.loaded())
      if (r.hr == k.hr) found = &r;
    ASSERT_NE(found, nullptr) << "HR " << k.hr;
    const double dRa = std::remainder(found->rightAscension - k.raDeg * kDeg, 2 * std::numbers::pi);
    const double off =
        std::hypot(dRa * std::cos(found->declination), found->declination - k.decDeg * kDeg) /
        (kDeg / 3600);
    EXPECT_LT(off, 1.0) << "HR " << k.hr;
    // Hipparcos 2007 motions, within a few mas/yr of the 1997 ones above.
    EXPECT_NEAR(found->pmRa, k.pmRa, 20.0) << "HR " << k.hr;
    EXPECT_NEAR(found->pmDec, k.pmDec, 20.0) << "HR " << k.hr;
  }
}

}  // namespace
}  // namespace orbisto
