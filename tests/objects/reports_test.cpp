// Object reports: the document frame, the blocks each kind leaves out, the
// Moon's phase word, the code page and the lookup by name.
#include "objects/reports.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>

#include "core/scripted_theory.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "core/units.h"
#include "objects/find_object.h"

namespace orbisto {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

bool Has(const std::string& report, const std::string& text) {
  return report.find(text) != std::string::npos;
}

// 2024 March 20, 21:00 local (UTC+1) at 48.85 N, 2.35 E, on a scripted
// theory, with a comet, an asteroid and the satellites' library off.
SkyState Observation() {
  SkyState s;
  s.planetLibrary = std::make_shared<testing::ScriptedTheory>();
  s.year = 2024;
  s.month = 3;
  s.day = 20;
  s.hour = 21;
  s.timeZoneHours = 1;
  s.latitude = 48.85 * kDeg;
  s.longitude = -2.35 * kDeg;
  UpdateObserverTerms(s);
  CometRecord c;
  c.name = "1P/Halley";
  c.perihelionTime = 2446470.5;
  c.perihelionDistance = 0.587;
  c.eccentricity = 0.967;
  c.inclination = 162.2 * kDeg;
  s.comets.push_back(c);
  AsteroidRecord a;
  a.name = "(1) Ceres";
  a.semiMajorAxis = 2.77;
  a.eccentricity = 0.0786;
  a.epoch = 2459800.5;
  s.asteroids.push_back(a);
  ComputeSkyState(s, {true, true});
  return s;
}

TEST(Reports, FrameOfEveryKind) {
  SkyState s = Observation();
  struct Case {
    std::string report, header, title;
  };
  const Case cases[] = {
      {CometReport(s, 0), Str(24000), "1P/Halley" + Str(3000) + "1P/Halley"},
      {AsteroidReport(s, 0), Str(24000), "(1) Ceres" + Str(3027) + "(1) Ceres"},
      {BodyReport(s, kJupiter), Str(24001), "Jupiter" + Str(3050) + "Jupiter"},
      {WorkUnitReport(s, WorkUnit{"wu 01", 1.0, 0.3, 1.1, 0.31, 0.5, 1.4e9}), Str(24001),
       "SETI@home" + Str(24007) + "\\par  About Seti@home"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(c.report.rfind(c.header + c.title, 0), 0u);
    EXPECT_TRUE(Has(c.report, " \\par\\par  Position information for march 20, 2024   21:00:00"));
    EXPECT_TRUE(Has(c.report, "\\par  (Julian day number = 2460390.3333)"));
    // Angles in code page 1252: the degree sign is the byte 0xB0.
    EXPECT_TRUE(Has(c.report,
                    "\\par\\par  Location :\\par  48 \xB0  51 '  0.0 '' North         2 \xB0  21 ' "
                    " 0.0 '' East"));
    EXPECT_FALSE(Has(c.report, "\xC2\xB0"));
    EXPECT_TRUE(Has(c.report, "\\par _________________________________________________"));
    EXPECT_EQ(c.report.substr(c.report.size() - 9), "\\par\\par}");
  }
  EXPECT_TRUE(Has(cases[1].report, "\\par\\par    Phase angle = "));
  EXPECT_FALSE(Has(cases[0].report, "Phase angle"));
  EXPECT_TRUE(Has(cases[3].report, "\\par    Name : wu 01"));
  EXPECT_TRUE(Has(cases[3].report, "\\par\\par    Base frequency =  1400000000 Hz"));
}

// The Sun and the Moon have no heliocentric block and no magnitude,
// illumination, phase angle or elongation; the Moon's distance is in km.
// Without the satellites' library a planet has no satellite block.
TEST(Reports, BlocksEachBodyLeavesOut) {
  SkyState s = Observation();
  for (const int body : {kSun, kMoon}) {
    const std::string r = BodyReport(s, body);
    EXPECT_FALSE(Has(r, "Heliocentric information")) << body;
    EXPECT_FALSE(Has(r, "Magnitude")) << body;
    EXPECT_FALSE(Has(r, "Illumination = ")) << body;
    EXPECT_FALSE(Has(r, "Elongation")) << body;
    EXPECT_TRUE(Has(r, "Real diameter")) << body;
  }
  const std::string moon = BodyReport(s, kMoon);
  EXPECT_TRUE(Has(
      moon, "\\par    (" +
                std::to_string(static_cast<int>(s.bodies[kMoon].distance * units::kKmPerAu + 0.5)) +
                " km)"));
  EXPECT_TRUE(Has(moon, "\\par\\par    Phase : "));
  const std::string jupiter = BodyReport(s, kJupiter);
  EXPECT_TRUE(Has(jupiter, "Heliocentric information"));
  EXPECT_TRUE(Has(jupiter, "million km)"));
  EXPECT_FALSE(Has(jupiter, "Satellites of"));
  s.satelliteLibraryLoaded = true;
  const std::string withSatellites = BodyReport(s, kJupiter);
  EXPECT_TRUE(
      Has(withSatellites, "\\ul Satellites of Jupiter :\\par\\par\\plain\\f2\\fs18 \\b  IO :"));
  EXPECT_TRUE(Has(withSatellites, "\\par\\par\\b  CALLISTO :\\par\\plain\\f2\\fs18     X = "));
}

// The Sun's geocentric longitude is the Earth's heliocentric one plus 180
// degrees.
TEST(Reports, SunSeenFromTheEarth) {
  SkyState s = Observation();
  auto theory = std::make_shared<testing::ScriptedTheory>();
  theory->places[kEarth] = {10 * kDeg, 0, 1.0};
  s.planetLibrary = theory;
  ComputeSkyState(s);
  EXPECT_TRUE(
      Has(BodyReport(s, kSun), "\\par\\par    Geocentric longitude = 190 \xB0   0 '  0.0 ''"));
}

// A comet that never sets has no rise, transit or set line at all.
TEST(Reports, CircumpolarCometHasNoEventLines) {
  SkyState s = Observation();
  s.comets[0].declination = 89 * kDeg;
  const std::string r = CometReport(s, 0);
  EXPECT_FALSE(Has(r, "Rise = "));
  EXPECT_FALSE(Has(r, "Transit = "));
  EXPECT_FALSE(Has(r, "Set = "));
  s.comets[0].declination = 10 * kDeg;
  const std::string up = CometReport(s, 0);
  EXPECT_TRUE(Has(up, "\\par\\par    Rise = "));
  EXPECT_TRUE(Has(up, "\\par    Set = "));
}

TEST(Reports, MoonPhaseWord) {
  const double pi = std::numbers::pi;
  struct Case {
    double earthLongitude, moonLongitude;
    int text;
  };
  const Case cases[] = {
      {0.0, 1.5 * pi, 3067},  // 90 degrees east of the Sun: p = 0.5, first quarter
      {0.9 * pi, 0.0, 3065},  // p = 0.1: still new Moon
      {0.0, 0.1 * pi, 3069},  // p = -0.9: full Moon
      {0.0, pi, 3065},        // with the Sun: new
      {0.0, 0.5 * pi, 3071},  // p = -0.5: last quarter
      {0.0, 1.25 * pi, 3066}, {0.0, 1.8 * pi, 3068}, {0.0, 0.3 * pi, 3070}, {0.0, 0.75 * pi, 3072},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MoonPhaseText(c.earthLongitude, c.moonLongitude), c.text) << c.moonLongitude;
}

TEST(Reports, CodePage1252) {
  EXPECT_EQ(ToCodePage1252("12 \xC2\xB0 \xE2\x82\xAC \xC3\xA9"), "12 \xB0 \x80 \xE9");
  EXPECT_EQ(ToCodePage1252("\xE6\x97\xA5 \xFF \xC3"), "? ? ?");
}

TEST(Reports, ByNameWithoutRegardToCase) {
  SkyState s = Observation();
  struct Case {
    const char* name;
    bool found;
    ReportPicture picture;
  };
  const Case cases[] = {{"jupiter", true, kPicturePlanet},
                        {"SUN", true, kPictureSun},
                        {"Moon", true, kPictureMoon},
                        {"1p/halley", true, kPictureComet},
                        {"(1) Ceres", true, kPictureAsteroid},
                        {" ceres ", true, kPictureAsteroid},
                        {"Earth", false, kPictureStar},
                        {"Vulcan", false, kPictureStar},
                        {"", false, kPictureStar}};
  for (const Case& c : cases) {
    const auto r = ReportByName(s, FindSources{}, c.name);
    ASSERT_EQ(r.has_value(), c.found) << c.name;
    if (!r) continue;
    EXPECT_EQ(r->picture, c.picture) << c.name;
  }
  const auto jupiter = ReportByName(s, FindSources{}, "jupiter");
  EXPECT_EQ(jupiter->belowHorizon, s.bodies[kJupiter].altitude < 0);
}

}  // namespace
}  // namespace orbisto
