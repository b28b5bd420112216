// The INDI link against a real INDI server: Debian's indiserver running the
// telescope simulator on a free port of 127.0.0.1. Each test drives the link
// from this thread's event loop, one exchange a tick as the animation clock
// does, and reads the simulator back through its own properties. Without
// indiserver (package indi-bin) the tests are skipped with a message.
//
// The longest time the event loop was kept from running while the link worked
// is printed at the end of each test; it is not asserted (the machine may be
// loaded), but it shows that no wait of the link is done on this thread. (The
// simulator's properties are read with indi_getprop outside those runs.)
#include "telescope/indi_link.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <cmath>
#include <memory>

#include "core/coordinates.h"
#include "core/planetary_theory.h"
#include "core/sky_state.h"
#include "indi_server.h"
#include "link_harness.h"
#include "test_data.h"

namespace orbisto {
namespace {

using testing::EventLoopWatch;
using testing::IndiServer;
using testing::Poll;
using testing::ReadFile;

constexpr double kRad = SkyState::degToRad;
constexpr double kArcmin = kRad / 60;
const char kDevice[] = "Telescope Simulator";

qint64 longestStallMs = 0;  // over every test of this file

// The sky of the test: Paris, now, with or without the planetary theory.
void SetUpSky(SkyState& sky, bool withTheory) {
  std::string error;
  if (withTheory)
    sky.planetLibrary = LoadPlanetaryTheory(test::DataFolder(), &error);
  else
    sky.planetLibrary = std::make_shared<testing::FixedTheory>();
  sky.latitude = 48.85 * kRad;
  sky.longitude = -2.35 * kRad;  // west positive: 2.35 degrees east
  sky.timeZoneHours = 1;
  sky.observerAltitude = 35;
  const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(3600);
  sky.year = now.date().year(), sky.month = now.date().month(), sky.day = now.date().day();
  sky.hour = now.time().hour(), sky.minute = now.time().minute(), sky.second = now.time().second();
  if (sky.planetLibrary) ComputeSkyState(sky);
}

class IndiLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureCoreApplication();
    if (IndiServer::Executable().isEmpty())
      GTEST_SKIP() << "indiserver not found (Debian package indi-bin): no INDI server to talk to";
    const std::string failure = server_.Start({QStringLiteral("indi_simulator_telescope")});
    ASSERT_TRUE(failure.empty()) << failure;
  }

  void TearDown() override {
    if (link_)
      std::printf("[ stall    ] longest event-loop stall so far: %lld ms\n",
                  static_cast<long long>(longestStallMs));
    link_.reset();
    server_.Stop();
  }

  // Opens the link on the simulator and waits (on the event loop) for the
  // outcome.
  void Connect(SkyState& sky) {
    link_ = std::make_unique<IndiLink>(sky);
    link_->logPath = logs_.filePath(QStringLiteral("Telescope.log"));
    link_->limits.deviceKnown = 20000;  // a loaded machine starts drivers slowly
    link_->showMessage = [this](int id) { messages_.push_back(id); };
    IndiSettings s;
    s.host = "127.0.0.1";
    s.port = server_.Port();
    s.device = kDevice;
    ASSERT_TRUE(link_->OpenConnection(s));
    ASSERT_TRUE(Run([&] { return link_->Idle(); }, 40000));
    ASSERT_TRUE(link_->Connected()) << ReadFile(link_->logPath) << server_.Log();
    EXPECT_TRUE(messages_.empty());
    link_->SetShowPosition(true);
  }

  bool Run(const std::function<bool()>& done, int limitMs) {
    const bool ok = loop_.RunUntil(done, limitMs);
    longestStallMs = std::max(longestStallMs, loop_.LongestStallMs());
    return ok;
  }

  // One tick: the exchange, then the rest of the tick's time on the event loop.
  void Tick(int ms = 500) {
    link_->Exchange();
    EXPECT_TRUE(Run([&] { return !link_->ExchangeUnderway(); }, 5000));
    Run([] { return false; }, ms);
  }

  // Ticks until the mount reports a place within `tolerance` of (ra, dec)
  // of date, or the time limit; the last separation.
  double TickUntilAt(const SkyState& sky, double ra, double dec, double tolerance, int limitMs) {
    QElapsedTimer t;
    t.start();
    double separation = 10;
    while (t.elapsed() < limitMs) {
      Tick();
      if (!sky.telescope.positionRead) continue;
      separation =
          AngularSeparation(sky.telescope.rightAscension, sky.telescope.declination, ra, dec);
      if (separation < tolerance) break;
    }
    return separation;
  }

  std::string Prop(const std::string& p) {
    return server_.GetProp(std::string(kDevice) + "." + p).value_or("?");
  }
  double Number(const std::string& p) { return server_.NumberProp(std::string(kDevice) + "." + p); }

  IndiServer server_;
  QTemporaryDir logs_;
  EventLoopWatch loop_;
  std::unique_ptr<IndiLink> link_;
  std::vector<int> messages_;
};

TEST_F(IndiLinkTest, ConnectsGivesSiteAndClockGoesToAJ2000PointAndSyncs) {
  SkyState sky;
  SetUpSky(sky, false);
  const QDateTime before = QDateTime::currentDateTimeUtc();
  ASSERT_NO_FATAL_FAILURE(Connect(sky));
  const QDateTime after = QDateTime::currentDateTimeUtc();

  // The site and the clock, as the simulator holds them: longitude east.
  EXPECT_TRUE(Poll([&] { return std::abs(Number("GEOGRAPHIC_COORD.LAT") - 48.85) < 1e-4; }, 10000))
      << Prop("GEOGRAPHIC_COORD.LAT");
  EXPECT_NEAR(Number("GEOGRAPHIC_COORD.LONG"), 2.35, 1e-4);
  EXPECT_NEAR(Number("GEOGRAPHIC_COORD.ELEV"), 35, 1e-3);
  const QDateTime mountUtc = QDateTime::fromString(
      QString::fromStdString(Prop("TIME_UTC.UTC")).left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  ASSERT_TRUE(mountUtc.isValid()) << Prop("TIME_UTC.UTC");
  const QDateTime mountUtcAsUtc(mountUtc.date(), mountUtc.time(), Qt::UTC);
  EXPECT_GE(before.secsTo(mountUtcAsUtc), -1) << Prop("TIME_UTC.UTC");
  EXPECT_GE(mountUtcAsUtc.secsTo(after), -1) << Prop("TIME_UTC.UTC");
  EXPECT_NEAR(Number("TIME_UTC.OFFSET"), 1, 1e-9);

  // Follow a fixed J2000 point an hour east of the meridian at +40 degrees:
  // the mount is sent its apparent place of date, once, and arrives there.
  sky.followOn = true;
  sky.followedObject = -1;
  sky.followRightAscension = NormalizeAngle(sky.localSiderealTime + 15 * kRad);
  sky.followDeclination = 40 * kRad;
  const MountTarget target = FollowedTarget(sky);
  // Precession since 2000 moves it by far more than the tolerance.
  ASSERT_GT(AngularSeparation(target.rightAscension, target.declination, sky.followRightAscension,
                              sky.followDeclination),
            5 * kArcmin);
  const double separation =
      TickUntilAt(sky, target.rightAscension, target.declination, 1 * kArcmin, 120000);
  EXPECT_LT(separation / kArcmin, 1.0) << "arcminutes from the followed point";
  EXPECT_NEAR(Number("EQUATORIAL_EOD_COORD.RA") * 15 * kRad, target.rightAscension, 1 * kArcmin);
  EXPECT_NEAR(Number("EQUATORIAL_EOD_COORD.DEC") * kRad, target.declination, 1 * kArcmin);
  EXPECT_EQ(link_->follow().Count(), 1);
  EXPECT_FALSE(link_->PositionText(0).empty());

  // Sync on an object half a degree north: the simulator takes it as where
  // it points, and goes on taking go-tos afterwards.
  const MountTarget synced =
      TargetFromCatalogue(sky, sky.followRightAscension, sky.followDeclination + 0.5 * kRad);
  link_->RequestSync(synced);
  const double afterSync =
      TickUntilAt(sky, synced.rightAscension, synced.declination, 1 * kArcmin, 20000);
  EXPECT_LT(afterSync / kArcmin, 1.0) << "arcminutes from the synced object";
  EXPECT_EQ(Prop("ON_COORD_SET.TRACK"), "On");
  EXPECT_EQ(link_->follow().Count(), 1);
  EXPECT_TRUE(messages_.empty());

  const std::string log = ReadFile(link_->logPath);
  EXPECT_NE(log.find("name=\"GEOGRAPHIC_COORD\""), std::string::npos) << log;
  EXPECT_NE(log.find("<oneSwitch name=\"SYNC\">On</oneSwitch>"), std::string::npos) << log;
  EXPECT_NE(log.find("(connection OK.)"), std::string::npos) << log;
}

TEST_F(IndiLinkTest, MovesNorthThenStops) {
  SkyState sky;
  SetUpSky(sky, false);
  ASSERT_NO_FATAL_FAILURE(Connect(sky));
  // First away from the pole, where north has no meaning left.
  sky.followOn = true;
  sky.followedObject = -1;
  sky.followRightAscension = NormalizeAngle(sky.localSiderealTime);
  sky.followDeclination = 20 * kRad;
  const MountTarget target = FollowedTarget(sky);
  ASSERT_LT(TickUntilAt(sky, target.rightAscension, target.declination, 1 * kArcmin, 120000),
            1 * kArcmin);
  sky.followOn = false;
  const double start = sky.telescope.declination;

  link_->RequestMotion(lx200::Motion::kNorth);
  Tick(100);
  EXPECT_TRUE(Poll([&] { return Prop("TELESCOPE_MOTION_NS.MOTION_NORTH") == "On"; }, 5000));
  QElapsedTimer moving;
  moving.start();
  // The switch asked for is MOTION_NORTH (read back above); which way the
  // declination then runs is the driver's (the simulator's German mount
  // turns its declination axis over with the pier side).
  while (moving.elapsed() < 20000 && std::abs(sky.telescope.declination - start) < 10 * kArcmin)
    Tick(200);
  EXPECT_GT(std::abs(sky.telescope.declination - start) / kArcmin, 10) << "arcminutes moved";
  std::printf("[ motion   ] N moved the declination by %+.1f'\n",
              (sky.telescope.declination - start) / kArcmin);

  link_->RequestMotion(lx200::Motion::kStop);
  Tick(100);
  EXPECT_TRUE(Poll([&] { return Prop("TELESCOPE_MOTION_NS.MOTION_NORTH") == "Off"; }, 5000));
  Tick(1000);
  const double stopped = sky.telescope.declination;
  for (int i = 0; i < 4; ++i) Tick(500);
  EXPECT_LT(std::abs(sky.telescope.declination - stopped) / kArcmin, 0.5)
      << "arcminutes moved after Stop";
  EXPECT_TRUE(messages_.empty());
}

TEST_F(IndiLinkTest, AFollowedMoonIsSentAgainAsItMovesAStarOnce) {
  ORBISTO_SKIP_WITHOUT_DATA("ephemeris");
  SkyState sky;
  SetUpSky(sky, true);
  ASSERT_TRUE(sky.planetLibrary);
  ASSERT_NO_FATAL_FAILURE(Connect(sky));

  // The animation's clock, accelerated: five minutes of sky a tick, in which
  // the Moon moves some 2.5' against the stars.
  auto advance = [&](int minutes) {
    sky.minute += minutes;
    ComputeSkyState(sky);
  };
  sky.followOn = true;
  sky.followedObject = kMoon;
  sky.followRightAscension = sky.bodies[kMoon].rightAscension;
  sky.followDeclination = sky.bodies[kMoon].declination;
  for (int i = 0; i < 4; ++i) {
    Tick(200);
    advance(5);
  }
  EXPECT_EQ(link_->follow().Count(), 4);
  // The mount ends on the Moon's last place sent.
  const MountTarget last = FollowedTarget(sky);
  Tick(200);
  EXPECT_EQ(link_->follow().Count(), 5);
  EXPECT_LT(TickUntilAt(sky, last.rightAscension, last.declination, 1 * kArcmin, 120000) / kArcmin,
            1.0);

  // Under the threshold (half a minute of sky: 0.25'), no new go-to.
  const int sent = link_->follow().Count();
  advance(0);
  sky.second += 30;
  ComputeSkyState(sky);
  Tick(100);
  EXPECT_EQ(link_->follow().Count(), sent);

  // A star, with the same clock: once.
  sky.followedObject = -1;
  sky.followRightAscension = sky.bodies[kMoon].rightAscension + 5 * kRad;
  sky.followDeclination = sky.bodies[kMoon].declination;
  for (int i = 0; i < 3; ++i) {
    Tick(100);
    advance(5);
  }
  EXPECT_EQ(link_->follow().Count(), sent + 1);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(IndiLinkTest, TheServerKilledMidSlewEndsTheLinkWithAMessage) {
  SkyState sky;
  SetUpSky(sky, false);
  ASSERT_NO_FATAL_FAILURE(Connect(sky));
  sky.followOn = true;
  sky.followedObject = -1;
  sky.followRightAscension = NormalizeAngle(sky.localSiderealTime - 60 * kRad);
  sky.followDeclination = -20 * kRad;
  const MountTarget target = FollowedTarget(sky);
  // Two ticks into the slew the mount is still far from the target.
  Tick(300);
  Tick(300);
  ASSERT_TRUE(sky.telescope.positionRead);
  ASSERT_GT(AngularSeparation(sky.telescope.rightAscension, sky.telescope.declination,
                              target.rightAscension, target.declination),
            2 * kRad);

  server_.Kill();
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 10000 && link_->Connected()) Tick(200);
  EXPECT_FALSE(link_->Connected());
  EXPECT_EQ(messages_, std::vector<int>{IndiLink::kLostMessage});
  EXPECT_FALSE(sky.telescope.connected);
  // A new opening against the dead address fails with its own message, as
  // quickly as the refusal comes.
  IndiSettings s;
  s.host = "127.0.0.1";
  s.port = server_.Port();
  s.device = kDevice;
  ASSERT_TRUE(link_->OpenConnection(s));
  EXPECT_TRUE(Run([&] { return link_->Idle(); }, 10000));
  EXPECT_FALSE(link_->Connected());
  EXPECT_EQ(messages_.back(), IndiLink::kNoServerMessage);
}

TEST_F(IndiLinkTest, AnUnknownDeviceIsReportedAndTheDeviceListOffersTheSimulator) {
  SkyState sky;
  SetUpSky(sky, false);
  link_ = std::make_unique<IndiLink>(sky);
  link_->logPath = logs_.filePath(QStringLiteral("Telescope.log"));
  link_->limits.deviceKnown = 3000;
  link_->showMessage = [this](int id) { messages_.push_back(id); };
  IndiSettings s;
  s.host = "127.0.0.1";
  s.port = server_.Port();
  s.device = "No Such Mount";
  ASSERT_TRUE(link_->OpenConnection(s));
  EXPECT_TRUE(Run([&] { return link_->Idle(); }, 10000));
  EXPECT_FALSE(link_->Connected());
  EXPECT_EQ(messages_, std::vector<int>{IndiLink::kNoDeviceMessage});

  QStringList devices;
  bool reached = false, done = false;
  IndiDeviceQuery query(QStringLiteral("127.0.0.1"), server_.Port(), 10000,
                        [&](const QStringList& d, bool r) {
                          devices = d;
                          reached = r;
                          done = true;
                        });
  EXPECT_TRUE(Run([&] { return done; }, 15000));
  EXPECT_TRUE(reached);
  EXPECT_TRUE(devices.contains(QString::fromLatin1(kDevice))) << devices.join(u',').toStdString();
}

}  // namespace
}  // namespace orbisto
