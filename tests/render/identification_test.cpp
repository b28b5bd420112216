// Which object a double click names: the nearest candidate of every kind by
// the chart's measure, the choice among kinds, the star inside a deep-sky
// object, the Moon first, and the record the chart marks.
#include "render/identification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "catalogs/catalogue_set.h"
#include "catalogs/display_options.h"
#include "catalogs/work_unit.h"
#include "core/sky_state.h"

namespace orbisto {
namespace {

constexpr double kDeg = std::numbers::pi / 180;

// A sky with nothing near anything: every body low in the north-east, no
// catalogue object until a test adds one.
class Sky {
 public:
  Sky() {
    for (int i = 0; i < kBodyCount; ++i) {
      s.bodies[i].azimuth = (20 + 3 * i) * kDeg;
      s.bodies[i].altitude = -60 * kDeg;
      s.bodies[i].rightAscension = i * 0.1;
      s.bodies[i].declination = 0.05 * i;
    }
    o.showComets = o.showAsteroids = true;
  }

  StarRecord& Star(double azDeg, double altDeg, double magnitude = 3, int hd = 0) {
    StarRecord& r = c.stars.Append();
    r = StarRecord{};
    r.azimuth = azDeg * kDeg;
    r.altitude = altDeg * kDeg;
    r.magnitude = magnitude;
    r.hd = hd;
    r.rightAscension = 1.5;
    r.declination = 0.25;
    return r;
  }
  DeepSkyRecord& DeepSky(double azDeg, double altDeg, double sizeDeg, const char* name,
                         float magnitude = 9) {
    DeepSkyRecord& r = c.deepSky.Append();
    r = DeepSkyRecord{};
    r.azimuth = azDeg * kDeg;
    r.altitude = altDeg * kDeg;
    r.largeSize = static_cast<float>(sizeDeg * kDeg);
    r.smallSize = static_cast<float>(sizeDeg * kDeg / 3);
    r.magnitude = magnitude;
    std::strncpy(r.name, name, sizeof r.name - 1);
    return r;
  }
  void Body(int i, double azDeg, double altDeg) {
    s.bodies[i].azimuth = azDeg * kDeg;
    s.bodies[i].altitude = altDeg * kDeg;
  }
  CometRecord& Comet(double azDeg, double altDeg) {
    CometRecord& r = s.comets.emplace_back();
    r.azimuth = azDeg * kDeg;
    r.altitude = altDeg * kDeg;
    return r;
  }

  Candidates At(double azDeg, double altDeg, const WorkUnit* unit = nullptr) const {
    return NearestCandidates(s, c, o, unit, azDeg * kDeg, altDeg * kDeg);
  }
  // The whole choice, answering the Select an object dialog with `line`
  // (and counting the questions).
  Identification Identify(double azDeg, double altDeg, int line = -1) {
    return ChooseIdentified(At(azDeg, altDeg), c, [&](const std::string& a, const std::string& b) {
      asked.push_back({a, b});
      return line;
    });
  }

  SkyState s;
  CatalogueSet c;
  DisplayOptions o;
  std::vector<std::array<std::string, 2>> asked;
};

TEST(IdentificationMeasure, AzimuthWeighsFullyAndFoldsAcrossNorth) {
  struct Case {
    double a, h, ao, ho, degrees;  // expected square root of the measure, degrees
  } cases[] = {
      {10, 89, 0, 89, 10},   // near the zenith: 10 degrees of azimuth are 10 degrees
      {10, 0, 0, 0, 10},     // on the horizon the same
      {355, 40, 5, 40, 10},  // across north
      {5, 40, 355, 40, 10},  {180, 30, 0, 30, 180},  // the farthest azimuth
      {0, 50, 0, 20, 30},                            // altitude alone
      {3, 14, 0, 10, 5},                             // both
      {-350, 10, 0, 10, 10},                         // azimuths outside 0..360
  };
  for (const Case& c : cases) {
    const double m = IdentificationMeasure(c.a * kDeg, c.h * kDeg, c.ao * kDeg, c.ho * kDeg);
    EXPECT_NEAR(std::sqrt(m) / kDeg, c.degrees, 1e-9) << c.a << " " << c.h;
  }
}

TEST(Identification, TheNearestCandidateWinsHoweverFarAndKindsCompare) {
  struct Case {
    const char* what;
    double clickAz, clickAlt;
    ObjectKind kind;
    int index;
  };
  Sky sky;
  sky.Star(100, 30);                       // star 0
  sky.Star(250, 45, 2);                    // star 1
  sky.Star(250, 46, 14);                   // star 2: fainter than the limit of 13
  sky.DeepSky(200, 20, 0.1, "NGC 1");      // deep sky 0
  sky.DeepSky(201, 20, 0.1, "NGC 2", 31);  // fainter than the deep-sky limit of 30
  sky.Body(kMars, 300, -5);                // below the horizon, still a candidate
  sky.Comet(330, 12);
  const Case cases[] = {
      {"empty sky far from all", 150, 80, ObjectKind::kStar, 0},
      {"next to a star", 101, 31, ObjectKind::kStar, 0},
      {"beside the faint star", 250, 46.5, ObjectKind::kStar, 1},
      {"beside the faint galaxy", 201, 20, ObjectKind::kDeepSky, 0},
      {"a planet below the horizon", 300, 1, ObjectKind::kBody, kMars},
      {"a comet above it", 331, 12, ObjectKind::kComet, 0},
  };
  for (const Case& c : cases) {
    const Identification id = sky.Identify(c.clickAz, c.clickAlt);
    EXPECT_EQ(id.kind, c.kind) << c.what;
    EXPECT_EQ(id.index, c.index) << c.what;
  }
  EXPECT_TRUE(sky.asked.empty());
}

// Near the zenith the azimuth weighs fully: a star 1.4 degrees from the click
// but 90 degrees of azimuth away loses to one 9 degrees straight below it.
TEST(Identification, NearTheZenithAzimuthDifferencesWeighFully) {
  Sky sky;
  sky.Star(10, 89);   // 1.4 degrees away in the sky, 90 by the measure
  sky.Star(100, 80);  // 9 degrees away
  const Identification id = sky.Identify(100, 89);
  EXPECT_EQ(id.kind, ObjectKind::kStar);
  EXPECT_EQ(id.index, 1);
}

TEST(Identification, CometsAndAsteroidsOnlyAboveTheHorizonAndWhenShown) {
  Sky sky;
  sky.Star(90, 60);
  sky.Body(kSaturn, 200, -1.0);
  sky.Comet(200, -0.1);  // nearer to the click than Saturn, but set
  EXPECT_EQ(sky.Identify(200, 0.5).kind, ObjectKind::kBody);
  sky.Comet(200, 0.6);  // comet 1, risen
  EXPECT_EQ(sky.Identify(200, 0.5).kind, ObjectKind::kComet);
  EXPECT_EQ(sky.Identify(200, 0.5).index, 1);
  sky.o.showComets = false;
  EXPECT_EQ(sky.Identify(200, 0.5).kind, ObjectKind::kBody);

  AsteroidRecord& a = sky.s.asteroids.emplace_back();
  a.azimuth = 200.1 * kDeg, a.altitude = 0.5 * kDeg;
  EXPECT_EQ(sky.Identify(200, 0.5).kind, ObjectKind::kAsteroid);
  sky.o.showAsteroids = false;
  EXPECT_EQ(sky.Identify(200, 0.5).kind, ObjectKind::kBody);

  // The work unit takes part only when it is shown (given).
  WorkUnit unit;
  unit.azimuth = 200 * kDeg, unit.altitude = 0.5 * kDeg;
  EXPECT_EQ(NearestKind(sky.At(200, 0.5, &unit)), ObjectKind::kWorkUnit);
  EXPECT_EQ(NearestKind(sky.At(200, 0.5)), ObjectKind::kBody);
}

TEST(Identification, TheMoonComesFirstWithinAQuarterDegree) {
  struct Case {
    const char* what;
    int body;
    double bodyOffsetDeg;  // from the click, in altitude
    ObjectKind kind;
  } cases[] = {
      {"the Moon 0.2 degree away over a star at the click", kMoon, 0.2, ObjectKind::kBody},
      {"the Moon 0.24 degree away", kMoon, 0.24, ObjectKind::kBody},
      {"the Moon 0.26 degree away", kMoon, 0.26, ObjectKind::kStar},
      {"Jupiter 0.2 degree away", kJupiter, 0.2, ObjectKind::kStar},
  };
  for (const Case& c : cases) {
    Sky sky;
    sky.Star(120, 40);
    sky.DeepSky(120, 40.001, 0, "M 1");  // a deep-sky object nearer than the Moon too
    sky.Body(c.body, 120, 40 + c.bodyOffsetDeg);
    const Identification id = sky.Identify(120, 40);
    EXPECT_EQ(id.kind, c.kind) << c.what;
    if (c.kind == ObjectKind::kBody) {
      EXPECT_EQ(id.index, kMoon) << c.what;
    }
  }
}

TEST(Identification, AStarInsideADeepSkyObjectAsksWhichWasMeant) {
  struct Case {
    const char* what;
    double galaxySizeDeg;  // larger dimension
    int hd;
    int line;  // the Select an object dialog's answer
    bool asked;
    ObjectKind kind;
  } cases[] = {
      {"inside, first line", 1.0, 48915, 0, true, ObjectKind::kDeepSky},
      {"inside, second line", 1.0, 48915, 1, true, ObjectKind::kStar},
      {"inside, nothing chosen", 1.0, 0, -1, true, ObjectKind::kDeepSky},
      {"outside half the size", 0.3, 48915, 1, false, ObjectKind::kStar},
  };
  for (const Case& c : cases) {
    Sky sky;
    sky.DeepSky(60, 30, c.galaxySizeDeg, "M 31");
    sky.Star(60.2, 30.1, 12, c.hd);  // the click is 0.2 degree from the galaxy's centre
    const Identification id = sky.Identify(60.2, 30.1, c.line);
    EXPECT_EQ(id.kind, c.kind) << c.what;
    ASSERT_EQ(sky.asked.size(), c.asked ? 1u : 0u) << c.what;
    if (c.asked) {
      EXPECT_EQ(sky.asked[0][0], "M 31");
      EXPECT_EQ(sky.asked[0][1], c.hd ? "Star HD : 48915" : "Star") << c.what;
    }
  }
  // A Tycho-2 star has no HD number to show.
  Sky sky;
  sky.s.tycho2Active = true;
  sky.DeepSky(60, 30, 1.0, "M 31");
  Tycho2Record& t = sky.c.tycho2.Append();
  t.azimuth = 60.2 * kDeg, t.altitude = 30.1 * kDeg, t.magnitudeVT = 11;
  sky.Identify(60.2, 30.1, 1);
  ASSERT_EQ(sky.asked.size(), 1u);
  EXPECT_EQ(sky.asked[0][1], "Star");
}

TEST(Identification, TheStarArraysInUseAndTheFaintPartOfTycho2) {
  Sky sky;
  sky.Star(10, 10);  // bright star 0, far
  Sky2000Record& s2 = sky.c.sky2000.Append();
  s2.azimuth = 10 * kDeg, s2.altitude = 50 * kDeg, s2.magnitude = 8;
  Tycho2Record& t1 = sky.c.tycho2.Append();
  t1.azimuth = 10 * kDeg, t1.altitude = 51 * kDeg, t1.magnitudeVT = 10;
  Tycho2Record& t2 = sky.c.tycho2Faint.Append();
  t2.azimuth = 10 * kDeg, t2.altitude = 52 * kDeg, t2.magnitudeVT = 12;

  struct Case {
    bool sky2000, tycho2, partTwo;
    double clickAlt;
    StarArray array;
  } cases[] = {
      {false, false, false, 51.9, StarArray::kBright},  // the bright stars alone, however far
      {true, false, false, 51.9, StarArray::kSky2000},
      {true, true, false, 51.9, StarArray::kTycho2},  // Tycho-2 before Sky2000
      {true, true, true, 51.9, StarArray::kTycho2Faint},
      {true, true, true, 50.9, StarArray::kTycho2},  // part 1 nearer: the running minimum keeps it
  };
  for (const Case& c : cases) {
    sky.s.sky2000Active = c.sky2000;
    sky.s.tycho2Active = c.tycho2;
    sky.s.tycho2PartTwoActive = c.partTwo;
    const Candidates found = sky.At(10, c.clickAlt);
    EXPECT_EQ(found.starArray, c.array) << c.clickAlt;
    EXPECT_EQ(found.Index(ObjectKind::kStar), 0);
  }
  sky.o.starLimitMagnitude = 11.5;  // the faint part's star is left out
  sky.s.tycho2PartTwoActive = true;
  EXPECT_EQ(sky.At(10, 51.9).starArray, StarArray::kTycho2);
}

TEST(Identification, TheSelectionCarriesThePlaceTheFrameAndTheFollowIndex) {
  Sky sky;
  sky.Star(100, 30);
  sky.Body(kMoon, 10, 20);
  sky.Comet(40, 10).rightAscension = 2.5;
  const struct {
    Identification id;
    bool catalogueFrame;
    int followed;
    double azDeg;
  } cases[] = {
      {{ObjectKind::kStar, 0, StarArray::kBright}, true, -1, 100},
      {{ObjectKind::kBody, kMoon, StarArray::kBright}, false, kMoon, 10},
      {{ObjectKind::kComet, 0, StarArray::kBright}, false, 10, 40},
  };
  for (const auto& c : cases) {
    const SelectedObject o = SelectionOf(c.id, sky.s, sky.c, nullptr);
    EXPECT_TRUE(o.marked);
    EXPECT_EQ(o.catalogueFrame, c.catalogueFrame);
    EXPECT_EQ(o.followedObject, c.followed);
    EXPECT_NEAR(o.azimuth, c.azDeg * kDeg, 1e-12);
  }
  EXPECT_EQ(SelectionOf(cases[0].id, sky.s, sky.c, nullptr).rightAscension, 1.5);  // J2000 record
  EXPECT_EQ(SelectionOf(cases[2].id, sky.s, sky.c, nullptr).rightAscension, 2.5);
}

}  // namespace
}  // namespace orbisto
