// Satellites of Mars, Jupiter, Saturn and Uranus: the theories against an
// independent ephemeris, GUST86 against its published test values, and step 6
// of ComputeSkyState (tables, magnitudes, when they are computed).
#include "core/satellites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/planetary_theory.h"
#include "core/satellites/satellite_theories.h"
#include "core/scripted_theory.h"
#include "core/sky_state.h"
#include "test_data.h"

namespace orbisto {
namespace {

// Compares computed satellite offsets, orbital elements and magnitudes with recorded or published
// numbers. The fixture rows give planet positions, which RecordedTheory replays to Moonrel, and
// the satellite offsets that Moonrel's results must match. The GUST86 tests go through that theory
// stage by stage and then end to end for a given Uranus. The last group builds a scripted sky,
// runs ComputeSkyState and reads the satellite tables it leaves in the state. Planets are numbered
// from 4 for Mars to 7 for Uranus in satellite calls, one more than their body index.
struct FixtureInstant {
  double jdTT, jdUT;
};
// Heliocentric longitude, latitude and radius at the instant's jdUT, followed by their changes per
// day. The field instant is an index into kInstants.
struct FixturePlanet {
  int instant, body;
  double l, b, r, dl, db, dr;
};
// Expected offsets x and y in arcseconds; k counts from 1, as in the arrays that Moonrel fills.
struct FixtureMoon {
  int instant, planet, k;
  double x, y;
};
#include "core/fixtures/satellite_fixture.inc"

// The heliocentric positions PyEphem used, moved on linearly from the
// instant: over the light time of a few hours the curvature of the orbits is
// far below a milliarcsecond.
class RecordedTheory : public PlanetaryTheory {
 public:
  explicit RecordedTheory(int instant) : instant_(instant) {}
  double Tarvune(double jd, int body, int quantity) const override {
    for (const FixturePlanet& p : kPlanets) {
      if (p.instant != instant_ || p.body != body) continue;
      // Days from the instant, negative for the earlier moment when the light left the planet.
      // With dt = -0.03, the longitude becomes l - 0.03 dl.
      const double dt = jd - kInstants[instant_].jdUT;
      const double value[3] = {p.l + p.dl * dt, p.b + p.db * dt, p.r + p.dr * dt};
      // The quantity serves as the index, so it must be 0, 1 or 2, in the order longitude,
      // latitude, radius.
      return value[quantity];
    }
    // A body without a row gives NaN instead of a plausible place; a NaN that reaches an offset
    // makes the EXPECT_LE on the miss fail.
    return NAN;
  }

 private:
  int instant_;
};

// Agreement with PyEphem (1999-2039), arcseconds, by planet and satellites;
// the theories' own accuracy against it is the limit.
double Tolerance(int planet, int k) {
  switch (planet) {
    case kSatellitesOfMars:
      return 1.0;
    case kSatellitesOfJupiter:
      return 2.5;
    case kSatellitesOfSaturn:
      return k <= 5 ? 1.0 : 5.0;  // Titan, Hyperion, Iapetus
    default:
      return 1.0;  // Uranus
  }
}

void ExpectPyEphemOffsets(const PlanetaryTheory& theory, int instant) {
  // Rows are indexed by planet number and columns by satellite number. Nine columns hold Saturn's
  // satellites 1 to 8 plus the unused column 0. Rows below Mars stay unset, so fixture rows may
  // name planets 4 to 7 only.
  double x[kSatellitePlanets][9], y[kSatellitePlanets][9];
  for (int planet = kSatellitesOfMars; planet <= kSatellitesOfUranus; ++planet) {
    Moonrel(theory, kInstants[instant].jdUT, planet, x[planet], y[planet]);
  }
  for (const FixtureMoon& m : kMoons) {
    if (m.instant != instant) continue;
    // The miss is the straight-line distance on the sky: errors of 0.6 and 0.8 arcseconds in the
    // two axes make 1.0, which just meets a limit of 1.0.
    const double miss = std::hypot(x[m.planet][m.k] - m.x, y[m.planet][m.k] - m.y);
    EXPECT_LE(miss, Tolerance(m.planet, m.k))
        << SatelliteName(m.planet, m.k) << " at JD(TT) " << kInstants[instant].jdTT << ": ("
        << x[m.planet][m.k] << ", " << y[m.planet][m.k] << ") against (" << m.x << ", " << m.y
        << ")";
  }
}

TEST(Moonrel, AgreesWithPyEphemFrom1999To2039) {
  for (int i = 0; i < static_cast<int>(std::size(kInstants)); ++i) {
    // Each instant needs its own theory, because the recorded positions and rates hold only near
    // their own date.
    ExpectPyEphemOffsets(RecordedTheory(i), i);
  }
}

TEST(Moonrel, AgreesWithPyEphemOnThePlanetaryTheory) {
  ORBISTO_SKIP_WITHOUT_DATA("ephemeris");
  const std::unique_ptr<PlanetaryTheory> theory = LoadPlanetaryTheory(test::DataFolder());
  // ASSERT ends the test here on a null pointer, before the loop dereferences it.
  ASSERT_TRUE(theory) << "unreadable planetary theory in " << test::DataFolder();
  for (int i = 0; i < static_cast<int>(std::size(kInstants)); ++i) ExpectPyEphemOffsets(*theory, i);
}

TEST(Moonrel, FillsOneToNAndNothingElse) {
  const testing::ScriptedTheory theory;
  struct Case {
    int planet, count;
    std::string first, last;
  };
  // Planets 3 and 8 lie just outside the range with satellites. Their count is 0, so the checks
  // below ask for the names of satellites 1 and 0, and both must be empty.
  const Case cases[] = {{3, 0, "", ""},
                        {4, 2, "Phobos", "Deimos"},
                        {5, 4, "Io", "Callisto"},
                        {6, 8, "Mimas", "Iapetus"},
                        {7, 5, "Miranda", "Oberon"},
                        {8, 0, "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.planet);
    double x[9], y[9];
    // A marker value that no real offset is expected to equal, so a slot that still holds it was
    // not written.
    for (int k = 0; k < 9; ++k) x[k] = y[k] = 1234.5;
    EXPECT_EQ(Moonrel(theory, 2451545.0, c.planet, x, y), c.count);
    EXPECT_EQ(SatelliteCount(c.planet), c.count);
    EXPECT_EQ(SatelliteName(c.planet, 1), c.first);
    EXPECT_EQ(SatelliteName(c.planet, c.count), c.last);
    EXPECT_STREQ(SatelliteName(c.planet, c.count + 1), "");
    for (int k = 0; k < 9; ++k) {
      const bool filled = k >= 1 && k <= c.count;
      // For Mars, with a count of 2, slots 1 and 2 must have changed while slot 0 and slots 3 to 8
      // keep the marker.
      EXPECT_EQ(x[k] == 1234.5, !filled) << k;
      EXPECT_EQ(y[k] == 1234.5, !filled) << k;
    }
  }
  EXPECT_STREQ(SatelliteName(5, 3), "Ganym\u00e8de");
  EXPECT_STREQ(SatelliteName(5, 2), "Europe");
}

// GUST86 at t = 7305.5 days (J2000.0), light time left out: the fundamental
// arguments, elements and positions published with the theory's test values.
TEST(Gust86, ElementsAndPositionsAtJ2000) {
  // The theory counts days from JD 2444239.5, since 2451545.0 - 7305.5 gives that date.
  const double t = 7305.5;
  double bigN[5], bigE[5], bigI[5];
  satellites::Gust86Arguments(t, bigN, bigE, bigI);
  const double args[5][3] = {{2.5998445209, 1.3386269048, 4.8958347236},
                             {0.4084680409, 4.5792649301, 4.4838660054},
                             {1.2497303529, 3.0679161127, 5.8824927970},
                             {1.7784537758, 1.4605394852, 1.1028646043},
                             {3.0172541687, 0.5615156407, 4.1164817567}};
  // The mean motion n is in radians per day and the semi-major axis a in kilometres. For the first
  // satellite, 2 pi / 4.4436 gives a period of about 1.41 days.
  struct Expected {
    double n, lambda, k, h, q, p, a;
    double ume50[3], j2000[3];
  };
  const Expected expected[5] = {
      {4.443624937612,
       2.57999637400,
       0.000061963210,
       0.001471042805,
       0.006933187863,
       -0.037268138851,
       129870.1241,
       {-109749.1152, 68879.3101, -7240.8009},
       {-104308.3974, 34831.6787, -68906.9607}},
      {2.492524008183,
       0.41010949064,
       -0.000948137519,
       -0.001035104833,
       0.000188772793,
       -0.000283222526,
       190945.7488,
       {175249.4754, 76429.4969, 128.1248},
       {175685.9467, -19228.4441, -72928.5823}},
      {1.515830733262,
       1.24931454772,
       -0.003903703919,
       0.001434803368,
       0.001139809546,
       -0.000119846760,
       266012.6989,
       {86138.9150, 251648.2578, 594.3103},
       {99727.1994, 45209.8842, -242399.8012}},
      {0.721662205410,
       1.77883093150,
       0.002144290317,
       0.001188079922,
       -0.000032098961,
       0.000355991584,
       436298.6291,
       {-92047.7254, 426159.5269, 38.1779},
       {-63369.7611, 128169.1604, -411875.7911}},
      {0.466547479453,
       3.01670285366,
       0.000165439695,
       0.000606763541,
       -0.000488526973,
       -0.000919717524,
       583546.1051,
       {-579141.6288, 71974.4956, -1135.6182},
       {-560630.9880, 144980.5469, -72527.0996}},
  };
  satellites::UranianElements el[5];
  // This takes the time alone, so the arguments checked below come from the separate call above
  // and are not passed on to it.
  satellites::Gust86Elements(t, el);
  for (int m = 0; m < 5; ++m) {
    SCOPED_TRACE(SatelliteName(kSatellitesOfUranus, m + 1));
    EXPECT_NEAR(bigN[m], args[m][0], 1e-10);
    EXPECT_NEAR(bigE[m], args[m][1], 1e-10);
    EXPECT_NEAR(bigI[m], args[m][2], 1e-10);
    const Expected& e = expected[m];
    EXPECT_NEAR(el[m].n, e.n, 1e-11);
    EXPECT_NEAR(el[m].lambda, e.lambda, 1e-10);
    EXPECT_NEAR(el[m].k, e.k, 1e-11);
    EXPECT_NEAR(el[m].h, e.h, 1e-11);
    EXPECT_NEAR(el[m].q, e.q, 1e-11);
    EXPECT_NEAR(el[m].p, e.p, 1e-11);
    EXPECT_NEAR(el[m].a, e.a, 0.001);
    double ume50[3], j2000[3];
    // Each position is worked out from the computed elements, not the expected ones, and the J2000
    // vector from the computed ume50. An error therefore carries forward, and the first stage that
    // fails is the one to look at.
    satellites::Gust86Position(el[m], ume50);
    satellites::Gust86ToJ2000(ume50, j2000);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(ume50[c], e.ume50[c], 0.01) << c;
      EXPECT_NEAR(j2000[c], e.j2000[c], 0.01) << c;
    }
  }
}

// End to end with Uranus given (distance, light time, J2000 direction): light
// time and the projection on the sky.
TEST(Gust86, SkyOffsetsForAGivenUranus) {
  // Distance is in astronomical units, light time in days, and ra and dec in degrees. The first
  // row fits together: 20.7271843 times 0.0057755 days per unit is 0.11971.
  struct Instant {
    double jdTT, distance, lightTime, ra, dec;
    double east[5], north[5];
  };
  const Instant instants[] = {
      {2451545.00,
       20.7271843,
       0.11971023,
       317.483837,
       -17.018820,
       {-0.3795, 6.6065, 7.8570, 4.7574, -17.4458},
       {-8.3986, 1.8845, -12.5793, -28.5554, -16.5407}},
      {2453967.50,
       19.1110172,
       0.11037603,
       344.918243,
       -7.314598,
       {1.7493, 3.5310, -5.0960, -2.8518, 4.5735},
       {-8.1390, -11.4573, 17.8756, 1.8594, -27.0397}},
      {2456423.75,
       20.8141251,
       0.12021236,
       10.027332,
       3.583073,
       {-4.2674, -2.6296, 7.9663, -0.4439, -16.0177},
       {3.6903, 12.2774, -7.0880, 25.1758, 29.5795}},
      {2460631.50,
       18.5721931,
       0.10726404,
       52.608162,
       18.731999,
       {-3.4162, 0.2214, -4.1122, -29.5667, 32.4529},
       {8.7332, -14.1565, 19.0913, -2.4518, -24.3356}},
      {2465119.25,
       18.1799717,
       0.10499876,
       106.556869,
       23.011257,
       {0.2954, -3.7122, 10.5247, 28.0135, 13.4433},
       {9.7302, 13.9910, 15.5424, -10.6826, 40.5766}},
  };
  for (const Instant& in : instants) {
    satellites::PlanetView view;
    view.jdTT = in.jdTT;
    view.distance = in.distance;
    view.lightTime = in.lightTime;
    // The view takes radians: 317.483837 degrees becomes about 5.541.
    view.ra = in.ra * satellites::kDegToRad;
    view.dec = in.dec * satellites::kDegToRad;
    double x[9], y[9];
    satellites::UranianSatellites(view, x, y);
    for (int m = 0; m < 5; ++m) {
      // The results start at slot 1, while the expected arrays start at 0.
      EXPECT_NEAR(x[m + 1], in.east[m], 0.001) << in.jdTT << " " << m;
      EXPECT_NEAR(y[m + 1], in.north[m], 0.001) << in.jdTT << " " << m;
    }
  }
}

// A scripted sky at 2000 January 1.5 with the Earth at longitude 1.0 rad and
// each planet at the longitude given.
SkyState SkyWithPlanetsAt(std::shared_ptr<testing::ScriptedTheory> theory, double planetLongitude) {
  theory->places[kEarth] = {1.0, 0, 1.0};
  // Indexed by body, so the three leading zeros are placeholders for the bodies before Mars, which
  // the loop doesn't read.
  const double radius[] = {0, 0, 0, 1.52, 5.2, 9.5, 19.2};
  for (int body = kMars; body <= kUranus; ++body) {
    theory->places[body] = {planetLongitude, 0, radius[body]};
  }
  SkyState s = testing::StateAtJ2000(theory);
  // Without this flag ComputeSkyState leaves the satellite tables as they were, so it must be set
  // before that call.
  s.satelliteLibraryLoaded = true;
  return s;
}

// At opposition the phase angle is zero and each satellite's magnitude is
// 5 log10(r delta) + c0 - 0.4 (plus the phase terms of the satellite's own
// longitude offset, a few thousandths).
TEST(ComputeSatellites, MagnitudesAtOpposition) {
  auto theory = std::make_shared<testing::ScriptedTheory>();
  // The planets share the Earth's longitude of 1.0, which puts the Earth on the line between them
  // and the Sun. Jupiter's distance is then about 5.2 - 1 = 4.2.
  SkyState s = SkyWithPlanetsAt(theory, 1.0);
  ComputeSkyState(s);
  struct Case {
    int planet, k;
    double c0;
  };
  const Case cases[] = {{4, 1, 11.8}, {4, 2, 12.89}, {5, 1, -1.68}, {5, 4, -1.05},
                        {6, 1, 3.3},  {6, 6, -1.28}, {6, 8, 1.5},   {7, 1, 3.6},
                        {7, 2, 1.45}, {7, 4, 1.02},  {7, 5, 1.23}};
  for (const Case& c : cases) {
    const BodyState& p = s.bodies[c.planet - 1];
    // The expected value has no phase terms, so it holds only at a phase angle of zero; otherwise
    // the test stops here.
    ASSERT_NEAR(p.phaseAngle, 0, 1e-12);
    // For Io, 5 log10(5.2 * 4.2) is about 6.70, and adding -1.68 - 0.4 gives about 4.62.
    const double expected = 5 * std::log10(p.sunDistance * p.distance) + c.c0 - 0.4;
    EXPECT_NEAR(s.satelliteMagnitude[c.planet][c.k - 1], expected, 0.02)
        << SatelliteName(c.planet, c.k);
  }
}

// Away from opposition the Galilean satellites follow their phase laws
// c0 + c1 x + c2 x^2, x = phase angle in degrees / 100.
TEST(ComputeSatellites, GalileanPhaseLaws) {
  auto theory = std::make_shared<testing::ScriptedTheory>();
  SkyState s = SkyWithPlanetsAt(theory, 1.0 + 1.2);  // Jupiter near quadrature
  ComputeSkyState(s);
  const BodyState& jupiter = s.bodies[kJupiter];
  const double x = jupiter.phaseAngle * SkyState::radToDeg / 100;
  // Guards against a test that proves nothing: near x = 0 the phase terms vanish. Here the phase
  // angle is about 10.9 degrees, so x is about 0.109 and Io's terms add about 0.38, far above the
  // tolerance of 0.02.
  ASSERT_GT(x, 0.09);
  const double base = 5 * std::log10(jupiter.sunDistance * jupiter.distance) - 0.4;
  const double laws[4][3] = {
      {-1.68, 4.6, -10.0}, {-1.41, 3.12, -12.5}, {-2.09, 3.23, -6.6}, {-1.05, 7.8, -27.4}};
  for (int k = 1; k <= 4; ++k) {
    const double* c = laws[k - 1];
    EXPECT_NEAR(s.satelliteMagnitude[kSatellitesOfJupiter][k - 1],
                base + c[0] + c[1] * x + c[2] * x * x, 0.02)
        << SatelliteName(kSatellitesOfJupiter, k);
  }
}

// The tables change only when the satellite library is loaded and no
// ephemeris computation is running.
TEST(ComputeSatellites, OnlyWhenLoadedAndNoEphemerisRuns) {
  struct Case {
    bool loaded, ephemerisRunning, updated;
  };
  // The three cases change one flag at a time from the state that updates, so each flag is shown
  // to block the update by itself.
  for (const Case c :
       {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
    auto theory = std::make_shared<testing::ScriptedTheory>();
    SkyState s = SkyWithPlanetsAt(theory, 2.0);
    s.satelliteLibraryLoaded = c.loaded;
    s.ephemerisRunning = c.ephemerisRunning;
    // Fill the tables with 99 before the computation, so that a changed entry proves a write and
    // an unchanged one proves that the step was left out.
    for (int p = kSatellitesOfMars; p <= kSatellitesOfUranus; ++p) {
      for (int k = 0; k < 9; ++k)
        s.satelliteX[p][k] = s.satelliteY[p][k] = s.satelliteMagnitude[p][k] = 99;
    }
    ComputeSkyState(s);
    for (int p = kSatellitesOfMars; p <= kSatellitesOfUranus; ++p) {
      for (int k = 1; k <= SatelliteCount(p); ++k) {
        EXPECT_EQ(s.satelliteX[p][k] != 99, c.updated) << p << " " << k;
        EXPECT_EQ(s.satelliteY[p][k] != 99, c.updated) << p << " " << k;
        // Magnitudes are stored from slot 0 and offsets from slot 1, hence k - 1 here and k above.
        EXPECT_EQ(s.satelliteMagnitude[p][k - 1] != 99, c.updated) << p << " " << k;
      }
      // Slot 0 of the offsets belongs to no satellite and must keep its 99 even in the case that
      // updates.
      EXPECT_EQ(s.satelliteX[p][0], 99);
    }
  }
}

}  // namespace
}  // namespace orbisto
