// The link against a real LX200 peer: Debian's INDI telescope simulator behind
// its LX200 bridge, made a serial device by socat. Everything listens and
// talks on 127.0.0.1, on ports found free at the start; the servers are
// stopped at the end whatever happens. Without indiserver (package indi-bin)
// or socat the test is skipped with a message.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/coordinates.h"
#include "core/planetary_theory.h"
#include "core/sky_state.h"
#include "indi_server.h"
#include "link_harness.h"
#include "test_data.h"

namespace orbisto {
namespace {

using testing::EventLoopWatch;
using testing::ReadFile;

constexpr double kRad = SkyState::degToRad;

using testing::FreeLoopbackPort;
using testing::LoopbackAccepts;

// Angle between two equatorial directions, radians.
double Separation(double ra1, double dec1, double ra2, double dec2) {
  const double c =
      std::sin(dec1) * std::sin(dec2) + std::cos(dec1) * std::cos(dec2) * std::cos(ra1 - ra2);
  return std::acos(std::clamp(c, -1.0, 1.0));
}

class IndiPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureCoreApplication();
    indiserver_ = QStandardPaths::findExecutable(QStringLiteral("indiserver"));
    socat_ = QStandardPaths::findExecutable(QStringLiteral("socat"));
    if (indiserver_.isEmpty())
      GTEST_SKIP() << "indiserver not found (Debian package indi-bin): no real LX200 peer";
    if (socat_.isEmpty())
      GTEST_SKIP() << "socat not found: the LX200 peer cannot be made a serial device";
    ASSERT_TRUE(home_.isValid());
    indiPort_ = FreeLoopbackPort();
    bridgePort_ = FreeLoopbackPort();
    ASSERT_GT(indiPort_, 0);
    ASSERT_NE(indiPort_, bridgePort_);

    // The drivers keep their settings under $HOME/.indi: a fresh one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home_.path());
    server_.setProcessEnvironment(env);
    // The servers' chatter goes to a file of the run, shown when they fail.
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.setStandardOutputFile(home_.filePath(QStringLiteral("indiserver.log")));
    // Its local socket too is private to this run.
    server_.start(indiserver_,
                  {QStringLiteral("-p"), QString::number(indiPort_), QStringLiteral("-u"),
                   home_.filePath(QStringLiteral("indiserver")),
                   QStringLiteral("indi_simulator_telescope"), QStringLiteral("indi_skysafari")});
    ASSERT_TRUE(server_.waitForStarted(5000));
    ASSERT_TRUE(Poll(
        [&] {
          return server_.state() != QProcess::Running ||
                 GetProp("SkySafari.SKYSAFARI_SETTINGS.SKYSAFARI_PORT").has_value();
        },
        20000));
    ASSERT_EQ(server_.state(), QProcess::Running)
        << "indiserver ended at start:\n"
        << ReadFile(home_.filePath(QStringLiteral("indiserver.log")));
    ASSERT_TRUE(GetProp("SkySafari.SKYSAFARI_SETTINGS.SKYSAFARI_PORT").has_value())
        << "indiserver did not come up on port " << indiPort_;
    ASSERT_TRUE(SetProp("SkySafari.SKYSAFARI_SETTINGS.INDISERVER_HOST=127.0.0.1;INDISERVER_PORT=" +
                        std::to_string(indiPort_) +
                        ";SKYSAFARI_PORT=" + std::to_string(bridgePort_)));
    ASSERT_TRUE(SetProp("Telescope Simulator.CONNECTION.CONNECT=On"));
    ASSERT_TRUE(
        Poll([&] { return GetProp("Telescope Simulator.CONNECTION.CONNECT") == "On"; }, 10000));
    // A mount tracks the sky, as every LX200 does; the simulator starts
    // without, and would end its first slew behind by the slewing time.
    ASSERT_TRUE(SetProp("Telescope Simulator.TELESCOPE_TRACK_STATE.TRACK_ON=On"));
    ASSERT_TRUE(
        Poll([&] { return GetProp("Telescope Simulator.TELESCOPE_TRACK_STATE.TRACK_ON") == "On"; },
             10000));
    ASSERT_TRUE(SetProp("SkySafari.CONNECTION.CONNECT=On"));
    ASSERT_TRUE(Poll([&] { return LoopbackAccepts(bridgePort_); }, 10000))
        << "the LX200 bridge did not listen on port " << bridgePort_;

    device_ = home_.filePath(QStringLiteral("lx200"));
    bridge_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bridge_.start(socat_, {QStringLiteral("pty,link=%1,raw,echo=0").arg(device_),
                           QStringLiteral("tcp:127.0.0.1:%1").arg(bridgePort_)});
    ASSERT_TRUE(bridge_.waitForStarted(5000));
    ASSERT_TRUE(Poll([&] { return QFileInfo::exists(device_); }, 10000));
  }

  void TearDown() override {
    link_.reset();
    for (QProcess* p : {&bridge_, &server_}) {
      if (p->state() == QProcess::NotRunning) continue;
      p->terminate();
      if (!p->waitForFinished(3000)) {
        p->kill();
        p->waitForFinished(3000);
      }
    }
  }

  template <class F>
  static bool Poll(F done, int limitMs) {
    return testing::Poll(done, limitMs);
  }

  std::optional<std::string> GetProp(const std::string& name) {
    QProcess p;
    p.start(QStringLiteral("indi_getprop"),
            {QStringLiteral("-1"), QStringLiteral("-t"), QStringLiteral("1"), QStringLiteral("-h"),
             QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(indiPort_),
             QString::fromStdString(name)});
    if (!p.waitForFinished(5000) || p.exitCode() != 0) return std::nullopt;
    return p.readAllStandardOutput().trimmed().toStdString();
  }

  bool SetProp(const std::string& assignment) {
    QProcess p;
    p.start(QStringLiteral("indi_setprop"),
            {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
             QString::number(indiPort_), QString::fromStdString(assignment)});
    return p.waitForFinished(5000) && p.exitCode() == 0;
  }

  double NumberProp(const std::string& name) {
    const std::optional<std::string> v = GetProp(name);
    return v ? std::stod(*v) : std::nan("");
  }

  QTemporaryDir home_;
  QString indiserver_, socat_, device_;
  int indiPort_ = 0, bridgePort_ = 0;
  QProcess server_, bridge_;
  std::unique_ptr<Lx200Link> link_;
};

TEST_F(IndiPeer, ConnectsSendsSiteAndClockAndArrivesAtTheFollowedPoint) {
  SkyState sky;
  std::string error;
  ORBISTO_SKIP_WITHOUT_DATA("ephemeris");
  std::shared_ptr<PlanetaryTheory> theory = LoadPlanetaryTheory(test::DataFolder(), &error);
  ASSERT_TRUE(theory) << error;
  sky.planetLibrary = theory;
  sky.latitude = 48.85 * kRad;   // Paris
  sky.longitude = -2.35 * kRad;  // west positive: 2.35 degrees east
  sky.timeZoneHours = 1;
  const QDateTime now = QDateTime::currentDateTime();
  sky.year = now.date().year(), sky.month = now.date().month(), sky.day = now.date().day();
  sky.hour = now.time().hour(), sky.minute = now.time().minute(), sky.second = now.time().second();
  ComputeSkyState(sky);

  link_ = std::make_unique<Lx200Link>(sky);
  QTemporaryDir logs;
  link_->logPath = logs.filePath(QStringLiteral("Telescope.log"));
  std::vector<int> messages;
  link_->showMessage = [&](int id) { messages.push_back(id); };
  EventLoopWatch loop;

  SerialSettings settings;
  settings.portName = device_.toStdString();
  ASSERT_TRUE(link_->OpenConnection(settings));
  ASSERT_TRUE(loop.RunUntil([&] { return link_->Idle(); }, 20000));
  const QDateTime utcAfterConnection = QDateTime::currentDateTimeUtc();
  ASSERT_TRUE(link_->Connected()) << ReadFile(link_->logPath);
  EXPECT_TRUE(messages.empty());

  // The mount took the site and the clock the link sent.
  loop.Run(1500);
  EXPECT_NEAR(NumberProp("Telescope Simulator.GEOGRAPHIC_COORD.LAT"), 48.85, 1.0 / 60);
  EXPECT_NEAR(NumberProp("Telescope Simulator.GEOGRAPHIC_COORD.LONG"), 2.35, 1.0 / 60);
  const std::optional<std::string> utc = GetProp("Telescope Simulator.TIME_UTC.UTC");
  ASSERT_TRUE(utc.has_value());
  const QDateTime sentLocal(QDate(int(sky.year), int(sky.month), int(sky.day)),
                            QTime(int(sky.hour), int(sky.minute), int(sky.second)), Qt::UTC);
  const QDateTime mountUtc = QDateTime::fromString(QString::fromStdString(*utc), Qt::ISODate);
  ASSERT_TRUE(mountUtc.isValid()) << *utc;
  EXPECT_LE(
      std::abs(
          QDateTime(mountUtc.date(), mountUtc.time(), Qt::UTC).secsTo(sentLocal.addSecs(-3600))),
      2)
      << *utc;
  // And that is the real UT, whatever time zone this computer is set to:
  // between the start of the test and the end of the connection (which
  // takes longer on a loaded machine).
  const QDateTime mountUtcAsUtc(mountUtc.date(), mountUtc.time(), Qt::UTC);
  EXPECT_GE(now.toUTC().secsTo(mountUtcAsUtc), -2) << *utc;
  EXPECT_GE(mountUtcAsUtc.secsTo(utcAfterConnection), -2) << *utc;

  // Follow a fixed J2000 point an hour east of the meridian at +40 degrees.
  sky.followOn = true;
  sky.followedObject = -1;
  sky.followRightAscension = NormalizeAngle(sky.localSiderealTime + 15 * kRad);
  sky.followDeclination = 40 * kRad;
  double targetRa = 0, targetDec = 0;
  Lx200Link::GoToTarget(sky, &targetRa, &targetDec);
  link_->SetShowPosition(true);

  double separation = 10;
  auto tick = [&] {
    link_->Exchange();
    EXPECT_TRUE(loop.RunUntil([&] { return !link_->ExchangeUnderway(); }, 5000));
    if (sky.telescope.positionRead)
      separation =
          Separation(sky.telescope.rightAscension, sky.telescope.declination, targetRa, targetDec);
  };
  // One tick a second, as the real-time clock drives them, until the mount
  // has arrived (or three minutes have passed).
  QElapsedTimer slewing;
  slewing.start();
  while (slewing.elapsed() < 180000 && !(separation < 1.0 / 60 * kRad)) {
    tick();
    loop.Run(900);
  }
  EXPECT_TRUE(link_->GoToSent());
  EXPECT_LT(separation * SkyState::radToDeg * 60, 1.0) << "arcminutes from the followed point";
  EXPECT_TRUE(link_->Connected());
  EXPECT_TRUE(messages.empty());
  std::printf("[ slew     ] arrived within %.2f arcmin after %.1f s\n",
              separation * SkyState::radToDeg * 60, slewing.elapsed() / 1000.0);

  link_->StopAllMotion();
  link_->WaitForWorker();
  const std::string log = ReadFile(link_->logPath);
  const std::string D = "\xDF";
  EXPECT_EQ(log.find("\r\n" + std::string(71, '-') +
                     "\r\nDebug LX200 version 1.0310\r\n\r\nOpen serial port.\n\r\n"
                     "Orbisto : *"),
            0u);
  EXPECT_NE(log.find("\r\n(connection OK.)\r\n\r\nOrbisto : #:St +48" + D + "51##:Sg 357" + D +
                     "39##:SG -01##:SL "),
            std::string::npos);
  EXPECT_NE(log.find("\r\nOrbisto : #:RS#\r\nOrbisto : #:Sr "), std::string::npos);
  EXPECT_NE(log.find("#\r\nOrbisto : #:MS#\r\nLX200 (VMT) : "), std::string::npos);
  EXPECT_NE(log.find("\r\nOrbisto : #:GR##:GD#\r\nLX200 : "), std::string::npos);
  EXPECT_NE(log.find("\r\nOrbisto : #:Qn#:Qs#:Qe#:Qw#"), std::string::npos);
  std::printf("[ stall    ] longest event-loop stall: %lld ms\n",
              static_cast<long long>(loop.LongestStallMs()));
  ::testing::Test::RecordProperty("longest_event_loop_stall_ms",
                                  static_cast<int>(loop.LongestStallMs()));
}

}  // namespace
}  // namespace orbisto
