// The right double click end to end without widgets: what is identified at a
// window point, which report and picture are shown, the Select an object
// question, Center and Follow with their rules, and when nothing happens.
#include "interaction/object_identification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "catalogs/catalogue_set.h"
#include "catalogs/work_unit.h"
#include "core/coordinates.h"
#include "objects/selected_object.h"
#include "sky_fixture.h"

namespace orbisto {
namespace {

constexpr double kDeg = std::numbers::pi / 180;

class IdentifyTest : public ::testing::Test, public testing::SkyFixture {
 protected:
  IdentifyTest()
      : identifier(
            sky, options, [this] { return &catalogues; }, view, state, selected, workUnit) {
    view.projection = 3;
    // Every body far below the horizon unless a test places one.
    for (int i = 0; i < kBodyCount; ++i) PlaceBody(i, 12.0 * i, -70);
    identifier.chooseObject = [this](const std::string& a, const std::string& b) {
      questions.push_back(a + " | " + b);
      return answer;
    };
    identifier.showReport = [this](const ObjectReport& r) {
      reports.push_back(r);
      return request;
    };
    identifier.inform = [this](const std::string& text) { messages.push_back(text); };
  }

  // A body at a point of the sky now: its apparent right ascension and
  // declination and its horizontal place agree.
  void PlaceBody(int body, double raDeg, double decDeg) {
    BodyState& b = sky.bodies[body];
    b.rightAscension = raDeg * kDeg;
    b.declination = decDeg * kDeg;
    EquatorialToHorizontal(sky, sky.localSiderealTime, b.rightAscension, b.declination, b.azimuth,
                           b.altitude);
  }
  // A bright star at a J2000 place, its horizontal place as the chart has it.
  StarRecord& Star(double raDeg, double decDeg, int hd = 0) {
    StarRecord& r = catalogues.stars.Append();
    r.rightAscension = raDeg * kDeg;
    r.declination = decDeg * kDeg;
    r.magnitude = 4;
    r.hd = hd;
    CatalogueToHorizontal(sky, r.rightAscension, r.declination, r.azimuth, r.altitude);
    return r;
  }
  // Points the view at a horizontal place and double clicks where a point
  // at an offset from it is drawn.
  void ClickAt(double azimuth, double altitude) {
    double x, y;
    ASSERT_GT(view.ProjectToScreen(azimuth, altitude, x, y), 0);
    identifier.IdentifyAt(x, y);
  }
  bool AtCentre(double azimuth, double altitude) const {
    double x, y;
    return view.ProjectToScreen(azimuth, altitude, x, y) > 0 && std::fabs(x - view.centreX) < 0.5 &&
           std::fabs(y - view.centreY) < 0.5;
  }

  CatalogueSet catalogues;
  SelectedObject selected;
  WorkUnit workUnit;
  ObjectIdentifier identifier;
  std::vector<std::string> questions, messages;
  std::vector<ObjectReport> reports;
  ReportRequest request;
  int answer = -1;
};

TEST_F(IdentifyTest, FollowAndCentreByKind) {
  // Right ascension 12 h - (LST) puts things near the meridian; the view
  // looks there.
  const double lstDeg = sky.localSiderealTime / kDeg;
  const StarRecord& star = Star(lstDeg + 5, 30, 39801);
  PlaceBody(kMoon, lstDeg - 20, 10);
  ASSERT_GT(star.altitude, 0);
  ASSERT_GT(sky.bodies[kMoon].altitude, 0);
  view.CentreOnPoint(star.azimuth, star.altitude + 0.2);
  view.zoom = 0.6;

  struct Case {
    const char* what;
    bool moon;
    bool centre, follow;
    int picture;
    bool followOn;
    int followedObject;
  } cases[] = {
      {"Follow a star", false, false, true, kPictureStar, true, -1},
      {"Centre on a star", false, true, false, kPictureStar, false, -1},
      {"Close the star's report", false, false, false, kPictureStar, false, -1},
      {"Follow the Moon", true, false, true, kPictureMoon, true, kMoon},
      {"Centre on the Moon", true, true, false, kPictureMoon, false, kMoon},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reports.clear();
    view.CentreOnPoint(star.azimuth, star.altitude + 2 * kDeg);
    sky.followOn = true;  // whatever was followed before ends
    sky.followedObject = 4;
    request = {c.centre, c.follow};
    const double a = c.moon ? sky.bodies[kMoon].azimuth : star.azimuth;
    const double h = c.moon ? sky.bodies[kMoon].altitude : star.altitude;
    if (c.moon) view.CentreOnPoint(a, h + 2 * kDeg);
    ClickAt(a + 0.05 * kDeg, h + 0.05 * kDeg);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].picture, c.picture);
    EXPECT_FALSE(reports[0].belowHorizon);
    EXPECT_TRUE(selected.marked);
    EXPECT_NEAR(selected.azimuth, a, 1e-12);
    EXPECT_EQ(sky.followOn, c.followOn);
    EXPECT_EQ(sky.followedObject, c.followedObject);
    EXPECT_EQ(AtCentre(a, h), c.centre || c.follow);
    if (c.follow && !c.moon) {
      // The telescope goes to the star's catalogue place.
      EXPECT_EQ(sky.followRightAscension, star.rightAscension);
      EXPECT_EQ(sky.followDeclination, star.declination);
    }
  }
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(messages.empty());
}

TEST_F(IdentifyTest, FollowingAnObjectBelowTheHorizonIsRefused) {
  // The Moon just set; the click just above the horizon over it finds it
  // (bodies below the horizon are candidates).
  // Hour angle 90 to 180 degrees west on the equator: from above the
  // horizon to below; halved down to 0.05 degree below it.
  const double lstDeg = sky.localSiderealTime / kDeg;
  double up = lstDeg - 60, down = lstDeg - 150;
  for (int k = 0; k < 60; ++k) {
    const double mid = 0.5 * (up + down);
    PlaceBody(kMoon, mid, 0);
    (sky.bodies[kMoon].altitude > -0.05 * kDeg ? up : down) = mid;
  }
  PlaceBody(kMoon, down, 0);
  const BodyState& moon = sky.bodies[kMoon];
  ASSERT_LT(moon.altitude, 0);
  ASSERT_GT(moon.altitude, -0.2 * kDeg);
  view.CentreOnPoint(moon.azimuth, 5 * kDeg);
  request = {false, true};
  ClickAt(moon.azimuth, 0.1 * kDeg);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].picture, kPictureMoon);
  EXPECT_FALSE(sky.followOn);
  EXPECT_EQ(sky.followedObject, -1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Impossible to follow this object !\r\nIt's below the horizon.");
}

TEST_F(IdentifyTest, AStarInAGalaxyAsksAndTheFirstLineGivesTheGalaxy) {
  const double lstDeg = sky.localSiderealTime / kDeg;
  const StarRecord& star = Star(lstDeg, 40, 3969);
  DeepSkyRecord& galaxy = catalogues.deepSky.Append();
  galaxy.rightAscension = static_cast<float>(star.rightAscension + 0.1 * kDeg);
  galaxy.declination = static_cast<float>(star.declination);
  galaxy.largeSize = static_cast<float>(3 * kDeg);
  galaxy.magnitude = 3.4f;
  std::strcpy(galaxy.name, "M 31");
  CatalogueToHorizontal(sky, galaxy.rightAscension, galaxy.declination, galaxy.azimuth,
                        galaxy.altitude);
  view.CentreOnPoint(star.azimuth, star.altitude);
  for (int line : {0, 1, -1}) {
    answer = line;
    reports.clear();
    questions.clear();
    ClickAt(star.azimuth, star.altitude);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "M 31 | Star HD : 3969");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].picture, line == 1 ? kPictureStar : kPictureDeepSky) << line;
    EXPECT_NE(reports[0].rtf.find(line == 1 ? "Henry Draper catalogue number : 3969" : "M 31"),
              std::string::npos);
  }
}

TEST_F(IdentifyTest, NothingInSolarSystemModeUnderAcceleratedAnimationOrOnTheGround) {
  const double lstDeg = sky.localSiderealTime / kDeg;
  const StarRecord& star = Star(lstDeg, -30);  // 15 degrees up in the south, nearer than any body
  view.CentreOnPoint(star.azimuth, 5 * kDeg);
  struct Case {
    const char* what;
    bool planetarium, timer, realTime;
    double clickAltitudeDeg;
    bool reported, followEnded;
  } cases[] = {
      {"planetarium", true, false, false, 3, true, true},
      {"real-time animation", true, true, true, 3, true, true},
      {"solar-system mode", false, false, false, 3, false, false},
      {"accelerated animation", true, true, false, 3, false, false},
      {"the ground", true, false, false, -3, false, true},
  };
  for (const Case& c : cases) {
    reports.clear();
    sky.planetariumMode = c.planetarium;
    state.animation.timerRunning = c.timer;
    options.animationRealTime = c.realTime;
    sky.followOn = true;
    sky.followedObject = kJupiter;
    ClickAt(star.azimuth, c.clickAltitudeDeg * kDeg);
    EXPECT_EQ(reports.size(), c.reported ? 1u : 0u) << c.what;
    EXPECT_EQ(!sky.followOn && sky.followedObject == -1, c.followEnded) << c.what;
  }
}

TEST_F(IdentifyTest, MirroredChartsIdentifyWhatIsDrawnUnderTheCursor) {
  const double lstDeg = sky.localSiderealTime / kDeg;
  Star(lstDeg - 3, 25);
  const StarRecord& wanted = Star(lstDeg + 3, 25, 111);
  for (int projection = 1; projection <= 3; ++projection) {
    for (int mirrors = 0; mirrors < 4; ++mirrors) {
      view.projection = projection;
      view.zoom = 1;
      view.CentreOnPoint(wanted.azimuth, wanted.altitude);
      view.invertHorizontal = mirrors & 1;
      view.invertVertical = mirrors & 2;
      reports.clear();
      ClickAt(wanted.azimuth, wanted.altitude);  // where the mirrored chart draws it
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_NE(reports[0].rtf.find("Henry Draper catalogue number : 111"), std::string::npos)
          << projection << mirrors;
    }
  }
}

// Following a fixed point (a star, or a body's place from the About solar
// system report): the sky computation keeps it at the centre as the sky
// turns, and the telescope's target is its J2000 place.
TEST_F(IdentifyTest, AFollowedFixedPointStaysCentredAsTheSkyTurns) {
  const double lstDeg = sky.localSiderealTime / kDeg;
  PlaceBody(kMars, lstDeg + 10, 15);
  sky.followedObject = -1;
  const SelectedObject target =
      FixedPointOfDate(sky, sky.bodies[kMars].rightAscension, sky.bodies[kMars].declination);
  ASSERT_TRUE(FollowSelected(sky, view, target));
  EXPECT_TRUE(AtCentre(sky.bodies[kMars].azimuth, sky.bodies[kMars].altitude));
  EXPECT_EQ(sky.followRightAscension, target.rightAscension);

  sky.minute += 40;  // the sky turns by ten degrees
  ComputeSky(sky, options, &catalogues, view);
  double a, h;
  PlaceNow(sky, target, a, h);
  ASSERT_GT(h, 0);
  EXPECT_TRUE(AtCentre(a, h));
  // Within arcseconds of where the body's place of date now stands.
  double ba, bh;
  EquatorialToHorizontal(sky, sky.localSiderealTime, (lstDeg + 10) * kDeg, 15 * kDeg, ba, bh);
  EXPECT_NEAR(a, ba, 2e-4);
  EXPECT_NEAR(h, bh, 2e-4);
}

}  // namespace
}  // namespace orbisto
