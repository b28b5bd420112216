// Centring the chart on what the user names: an object Find knows or an
// equatorial position, at the picture's centre in every projection.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/render_command.h"
#include "app/run_orbisto.h"
#include "core/coordinates.h"
#include "qt_application.h"
#include "test_data.h"

namespace {

using orbisto::RenderSession;
using orbisto::testing::CommandRun;
using orbisto::testing::RunOrbisto;

constexpr double kPi = 3.14159265358979323846;

// The deep-sky record of M 42 (the catalogue's NGC 1976), where the chart draws it.
const orbisto::DeepSkyRecord* M42(const orbisto::CatalogueSet& c) {
  for (const orbisto::DeepSkyRecord& r : c.deepSky.loaded())
    if (!std::strcmp(r.name, "NGC 1976")) return &r;
  return nullptr;
}

std::string Fixed(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.12f", v);
  return text;
}

// A winter evening at Bordeaux: Orion in the south-east, Jupiter high in the
// south-west. Each way of naming the target, each projection, zoom 1 and 30:
// the target where the chart draws it lies within a pixel of the centre.
TEST(ChartCentre, NamedTargetsLandOnThePictureCentre) {
  ORBISTO_SKIP_WITHOUT_DATA("bsc5/50.dat");
  orbisto::testing::EnsureApplication();
  // M 42's own catalogue place, typed as the user would type it.
  double raHours = 0, decDeg = 0;
  {
    auto probe = std::make_unique<RenderSession>();
    ASSERT_EQ(orbisto::PrepareRender({"--at", "2024-01-15T21:00:00", "--out", "x.png"}, *probe),
              -1);
    const orbisto::DeepSkyRecord* m42 = M42(*probe->catalogues);
    ASSERT_NE(m42, nullptr);
    raHours = m42->rightAscension * 12.0 / kPi;
    decDeg = m42->declination * 180.0 / kPi;
  }
  enum Target { kM42, kJupiter };
  const struct {
    std::vector<std::string> how;
    Target target;
  } cases[] = {{{"--centre", "M 42"}, kM42},
               {{"--centre", "NGC 1976"}, kM42},
               {{"--centre", "jupiter"}, kJupiter},
               {{"--centre-ra", Fixed(raHours), "--centre-dec", Fixed(decDeg)}, kM42}};
  for (const char* projection : {"1", "2", "3"}) {
    for (const char* zoom : {"1", "30"}) {
      for (const auto& c : cases) {
        std::vector<std::string> args = {"--at",         "2024-01-15T21:00:00",
                                         "--utc-offset", "1",
                                         "--size",       "640x400",
                                         "--projection", projection,
                                         "--zoom",       zoom,
                                         "--out",        "x.png"};
        args.insert(args.end(), c.how.begin(), c.how.end());
        const std::string what = c.how[1] + " projection " + projection + " zoom " + zoom;
        auto session = std::make_unique<RenderSession>();
        ASSERT_EQ(orbisto::PrepareRender(args, *session), -1) << what;
        double azimuth = 0, altitude = 0;
        if (c.target == kM42) {
          const orbisto::DeepSkyRecord* m42 = M42(*session->catalogues);
          azimuth = m42->azimuth, altitude = m42->altitude;
        } else {
          azimuth = session->sky->bodies[orbisto::kJupiter].azimuth;
          altitude = session->sky->bodies[orbisto::kJupiter].altitude;
        }
        EXPECT_GT(altitude, 0.3) << what;
        double x = 0, y = 0;
        ASSERT_GT(session->view.ProjectToScreen(azimuth, altitude, x, y), 0) << what;
        EXPECT_NEAR(x, 320, 1.0) << what;
        EXPECT_NEAR(y, 200, 1.0) << what;
      }
    }
  }
}

// J2000 and of date differ by 24 years of precession (about 20 arcminutes
// here): the same numbers put different points at the centre.
TEST(ChartCentre, OfDateIsTheEquatorOfTheDate) {
  ORBISTO_SKIP_WITHOUT_DATA("bsc5/50.dat");
  orbisto::testing::EnsureApplication();
  const std::vector<std::string> base = {
      "--at", "2024-01-15T21:00:00", "--centre-ra", "5.5", "--centre-dec", "-5", "--out", "x.png"};
  auto j2000 = std::make_unique<RenderSession>();
  auto ofDate = std::make_unique<RenderSession>();
  ASSERT_EQ(orbisto::PrepareRender(base, *j2000), -1);
  std::vector<std::string> args = base;
  args.push_back("--of-date");
  ASSERT_EQ(orbisto::PrepareRender(args, *ofDate), -1);
  double a = 0, h = 0;
  orbisto::EquatorialToHorizontal(*ofDate->sky, ofDate->sky->localSiderealTime, 5.5 * kPi / 12,
                                  -5 * kPi / 180, a, h);
  EXPECT_NEAR(ofDate->centreAzimuth, a, 1e-12);
  EXPECT_NEAR(ofDate->centreAltitude, h, 1e-12);
  const double apart =
      std::hypot((j2000->centreAzimuth - a) * std::cos(h), j2000->centreAltitude - h);
  EXPECT_GT(apart * 180 / kPi * 60, 10) << "arcminutes";
  EXPECT_LT(apart * 180 / kPi * 60, 30) << "arcminutes";
}

// Below the horizon: said, and drawn all the same (status 0), unless
// --above-horizon asks otherwise (status 2, nothing written). Names Find
// does not know and mixed pointings are refused in one line.
TEST(ChartCentre, BelowTheHorizonAndRefusals) {
  ORBISTO_SKIP_WITHOUT_DATA("bsc5/50.dat");
  const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                    ("orbisto-centre-" + std::to_string(getpid()) + ".png");
  const std::string at = "render --at 2024-01-15T21:00:00 --utc-offset 1 --size 320x200 ";
  CommandRun r = RunOrbisto(at + "--centre Sun --out " + out.string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Sun is below the horizon"), std::string::npos) << r.out;
  EXPECT_TRUE(std::filesystem::exists(out));
  std::filesystem::remove(out);
  r = RunOrbisto(at + "--centre Sun --above-horizon --out " + out.string());
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_EQ(orbisto::testing::OutputLines(r.out), 1) << r.out;
  EXPECT_FALSE(std::filesystem::exists(out));
  for (const char* bad :
       {"--centre 'Planet X'", "--centre M42x", "--centre-ra 5", "--centre-dec 5",
        "--centre-ra 25 --centre-dec 0", "--centre-ra 5 --centre-dec 91",
        "--centre M42 --centre-az 0 --centre-alt 5", "--centre M42 --azimuth 0 --tilt 5",
        "--of-date", "--above-horizon", "--centre M42 --of-date", "--solar-system --centre M42"}) {
    r = RunOrbisto(at + bad + " --out " + out.string());
    EXPECT_EQ(r.status, 2) << bad << ": " << r.out;
    EXPECT_EQ(orbisto::testing::OutputLines(r.out), 1) << bad << ": " << r.out;
    EXPECT_FALSE(std::filesystem::exists(out)) << bad;
  }
}

}  // namespace
