// The link against a mount that the test plays on a pseudo-terminal: one that
// keeps silent, one that answers garbage, one whose reply comes in two pieces,
// and one that vanishes in the middle of an exchange. Each ends with the
// program's message (or none), a clean release of the port and no crash; the
// event loop of this (the window's) thread keeps running all along, and the
// longest time it was held is printed with each test.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/sky_state.h"
#include "link_harness.h"

namespace orbisto {
namespace {

using testing::EventLoopWatch;
using testing::ProcessHoldsOpen;
using testing::PtyPeer;
using testing::ReadFile;

const std::string D = "\xDF";

class MisbehavingPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureCoreApplication();
    ASSERT_TRUE(peer.Ok());
    ASSERT_TRUE(dir.isValid());
    sky.latitude = -(33 + 52 / 60.0) * SkyState::degToRad;
    sky.longitude = -(2 + 20 / 60.0) * SkyState::degToRad;
    sky.timeZoneHours = 1;
    link = std::make_unique<Lx200Link>(sky);
    link->logPath = dir.filePath(QStringLiteral("state/Telescope.log"));
    link->showMessage = [this](int id) { messages.push_back(id); };
    settings.portName = peer.SlavePath().toStdString();
  }

  void TearDown() override {
    link.reset();
    std::printf("[ stall    ] longest event-loop stall: %lld ms\n",
                static_cast<long long>(loop.LongestStallMs()));
    ::testing::Test::RecordProperty("longest_event_loop_stall_ms",
                                    static_cast<int>(loop.LongestStallMs()));
  }

  // Connects with a peer that answers the ACK with 'P' (polar mount).
  void ConnectAnswered() {
    peer.onReceive = [](PtyPeer& p) {
      if (p.Received().size() == 1 && p.Received()[0] == '\x06') p.Send("P");
    };
    ASSERT_TRUE(link->OpenConnection(settings));
    ASSERT_TRUE(loop.RunUntil([&] { return link->Idle(); }, 5000));
    ASSERT_TRUE(link->Connected());
    // The five initialisation commands are sent right after the answer.
    ASSERT_TRUE(loop.RunUntil([&] { return peer.Saw("#:SC "); }, 2000));
    loop.Run(100);
  }

  std::string Log() const { return ReadFile(link->logPath); }

  // One tick's exchange, to its end.
  void Tick() {
    link->Exchange();
    ASSERT_TRUE(loop.RunUntil([&] { return !link->ExchangeUnderway(); }, 3000));
  }

  struct ApplicationFirst {
    ApplicationFirst() { testing::EnsureCoreApplication(); }
  } application_;
  SkyState sky;
  PtyPeer peer;
  QTemporaryDir dir;
  EventLoopWatch loop;
  SerialSettings settings;
  std::unique_ptr<Lx200Link> link;
  std::vector<int> messages;
};

TEST_F(MisbehavingPeer, SilenceEndsInNoAnswerAfterTheRetriesAndReleasesThePort) {
  ASSERT_TRUE(link->OpenConnection(settings));
  EXPECT_FALSE(link->Idle());
  // A second attempt while the first runs does nothing.
  EXPECT_FALSE(link->OpenConnection(settings));
  ASSERT_TRUE(loop.RunUntil([&] { return link->Idle(); }, 15000));
  EXPECT_FALSE(link->Connected());
  EXPECT_EQ(messages, std::vector<int>{Lx200Link::kNoAnswerMessage});
  // The first ACK, four more, then one position query.
  EXPECT_EQ(peer.Received(), std::string(5, '\x06') + "#:GR#");
  link->Release();
  link->WaitForWorker();
  EXPECT_FALSE(ProcessHoldsOpen(peer.SlavePath()));
  const std::string log = Log();
  EXPECT_EQ(log.find("\r\n" + std::string(71, '-') +
                     "\r\nDebug LX200 version 1.0310\r\n\r\nOpen serial port.\n\r\n"
                     "Orbisto : *****\r\nOrbisto : #:GR#\r\nLX200 : \r\n(impossible to connect.)"),
            0u)
      << log;
}

TEST_F(MisbehavingPeer, AnsweredConnectionSendsSiteAndClockThenStopAll) {
  ConnectAnswered();
  // 33 deg 52 min south, 2 deg 20 min east, UT offset +1.
  EXPECT_TRUE(peer.Saw("#:St -33" + D + "52##:Sg 357" + D + "40##:SG -01##:SL "));
  EXPECT_TRUE(messages.empty());
  link->StopAllMotion();
  ASSERT_TRUE(loop.RunUntil([&] { return peer.Saw("#:Qn#:Qs#:Qe#:Qw#"); }, 2000));
  const std::string log = Log();
  EXPECT_NE(log.find("\r\nLX200 : P\r\n(connection OK.)\r\n\r\nOrbisto : #:St -33" + D +
                     "52##:Sg 357" + D + "40##:SG -01##:SL "),
            std::string::npos)
      << log;
  link->WaitForWorker();
  EXPECT_NE(Log().find("\r\nOrbisto : #:Qn#:Qs#:Qe#:Qw#"), std::string::npos);
}

TEST_F(MisbehavingPeer, GarbageIsNoPositionAndASplitReplyIsReadWhole) {
  ConnectAnswered();
  link->SetShowPosition(true);
  size_t queries = 0;
  peer.onReceive = [&](PtyPeer& p) {
    size_t n = 0;
    for (size_t at = 0; (at = p.Received().find("#:GR##:GD#", at)) != std::string::npos; ++at) ++n;
    if (n <= queries) return;
    queries = n;
    if (queries == 1) {
      p.Send(std::string("\xff\x00\x06#", 4) + "**:#" + std::string(40, '\xDF'));
    } else {
      // The reply comes in two pieces, 60 ms apart.
      p.Send("12:34.5#+45");
      QTimer::singleShot(60, [&p] { p.Send(D + "30#"); });
    }
  };
  Tick();
  // The mount's garbage: no position, nothing shown, still connected.
  EXPECT_TRUE(link->Connected());
  EXPECT_FALSE(sky.telescope.positionRead);
  EXPECT_EQ(link->PositionText(0), "");
  Tick();
  EXPECT_TRUE(link->Connected());
  EXPECT_TRUE(sky.telescope.positionRead);
  EXPECT_EQ(link->PositionText(0), "12h34.5'");
  EXPECT_EQ(link->PositionText(1), "+45°30'");
  EXPECT_NEAR(sky.telescope.rightAscension * SkyState::radToDeg, 188.625, 1e-9);
  EXPECT_NEAR(sky.telescope.declination * SkyState::radToDeg, 45.5, 1e-9);
  EXPECT_TRUE(messages.empty());
  const std::string log = Log();
  EXPECT_NE(log.find("\r\nOrbisto : #:RS#\r\nLX200 (VMT) : \r\nOrbisto : #:GR##:GD#\r\nLX200 : "),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("\r\nLX200 : 12:34.5#+45" + D + "30#\r\nOrbisto : #:GA##:GZ#\r\nLX200 : "),
            std::string::npos)
      << log;
}

TEST_F(MisbehavingPeer, HangUpMidExchangeEndsTheLinkWithThePortMessage) {
  ConnectAnswered();
  link->SetShowPosition(true);
  peer.onReceive = [](PtyPeer& p) {
    if (p.Saw("#:GR##:GD#")) p.HangUp();
  };
  link->Exchange();
  ASSERT_TRUE(loop.RunUntil([&] { return !link->Connected(); }, 5000));
  EXPECT_EQ(messages, std::vector<int>{Lx200Link::kPortErrorMessage});
  EXPECT_FALSE(sky.telescope.connected);
  EXPECT_FALSE(sky.telescope.positionRead);
  // The next tick, not connected and idle, releases the port and the log.
  link->Release();
  link->WaitForWorker();
  EXPECT_FALSE(ProcessHoldsOpen(peer.SlavePath()));
  // A new connection is possible (and fails cleanly: the device is gone).
  messages.clear();
  ASSERT_TRUE(link->OpenConnection(settings));
  ASSERT_TRUE(loop.RunUntil([&] { return link->Idle(); }, 15000));
  EXPECT_FALSE(link->Connected());
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(MisbehavingPeer, FollowSendsOneGoToPerFollow) {
  ConnectAnswered();
  sky.followOn = true;
  sky.followedObject = kMoon;  // a body: sent at its place of the moment, which stays
  sky.followRightAscension = (12 + 34.5 / 60) * 15 * SkyState::degToRad;
  sky.followDeclination = -(0 + 30 / 60.0) * SkyState::degToRad;
  sky.bodies[kMoon].rightAscension = sky.followRightAscension;
  sky.bodies[kMoon].declination = sky.followDeclination;
  auto goTos = [&] {
    size_t n = 0;
    for (size_t at = 0; (at = peer.Received().find("#:MS#", at)) != std::string::npos; ++at) ++n;
    return n;
  };
  Tick();
  EXPECT_TRUE(peer.Saw("#:Sr 12:34.5##:Sd -00" + D + "30##:MS#"));
  Tick();
  EXPECT_EQ(goTos(), 1u);
  sky.followOn = false;
  Tick();
  sky.followOn = true;
  Tick();
  EXPECT_EQ(goTos(), 2u);
  // The body moves 2' (past the 1' of the setting): sent again, once.
  sky.bodies[kMoon].declination += 2.0 / 60 * SkyState::degToRad;
  Tick();
  Tick();
  EXPECT_EQ(goTos(), 3u);
  EXPECT_TRUE(peer.Saw("#:Sd -00" + D + "28##:MS#"));
  // N then Stop before the tick: only the stop goes.
  link->RequestMotion(lx200::Motion::kNorth);
  link->RequestMotion(lx200::Motion::kStop);
  const size_t before = peer.Received().size();
  Tick();
  EXPECT_EQ(peer.Received().substr(before), "#:Qn#:Qs#:Qe#:Qw#");
}

TEST_F(MisbehavingPeer, ClosingDuringTheAttemptAbandonsItAndANewOneCounts) {
  ASSERT_TRUE(link->OpenConnection(settings));
  loop.Run(300);
  link->CloseConnection();
  EXPECT_TRUE(link->Idle());
  // The mount wakes up; the next attempt connects, and the abandoned one
  // neither reports nor spoils it.
  const size_t before = peer.Received().size();
  bool answered = false;
  peer.onReceive = [&](PtyPeer& p) {
    if (!answered && p.Received().size() > before && p.Received().back() == '\x06') {
      answered = true;
      p.Send("P");
    }
  };
  ASSERT_TRUE(link->OpenConnection(settings));
  ASSERT_TRUE(loop.RunUntil([&] { return link->Idle(); }, 5000));
  loop.Run(300);
  EXPECT_TRUE(link->Connected());
  EXPECT_TRUE(messages.empty());
}

TEST_F(MisbehavingPeer, MissingDeviceIsThePortMessage) {
  settings.portName = dir.filePath(QStringLiteral("no-such-device")).toStdString();
  ASSERT_TRUE(link->OpenConnection(settings));
  ASSERT_TRUE(loop.RunUntil([&] { return link->Idle(); }, 5000));
  EXPECT_EQ(messages, std::vector<int>{Lx200Link::kPortErrorMessage});
  EXPECT_NE(Log().find("Error, impossible to open serial port.\r\n\r\n"), std::string::npos);
}

TEST_F(MisbehavingPeer, LongLogIsEmptiedAtTheNextConnection) {
  QDir().mkpath(QFileInfo(link->logPath).absolutePath());
  {
    QFile f(link->logPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(kLogSizeLimit + 1, 'x'));
  }
  ConnectAnswered();
  const std::string log = Log();
  EXPECT_EQ(log.find('x'), std::string::npos);
  EXPECT_EQ(log.find("\r\n---"), 0u);
}

// A mount that answers every query with garbage: the log stays under its
// limit while the link runs, not only at the next connection. (A log just
// under the limit is kept by the connection; the garbage takes it over.)
TEST_F(MisbehavingPeer, TheLogStaysBoundedWhileGarbageArrives) {
  QDir().mkpath(QFileInfo(link->logPath).absolutePath());
  {
    QFile f(link->logPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(kLogSizeLimit - 3000, 'x'));
  }
  ConnectAnswered();
  ASSERT_EQ(Log().find('x'), 0u);
  link->SetShowPosition(true);
  size_t queries = 0;
  peer.onReceive = [&](PtyPeer& p) {
    size_t n = 0;
    for (size_t at = 0; (at = p.Received().find("#:GR##:GD#", at)) != std::string::npos; ++at) ++n;
    if (n <= queries) return;
    queries = n;
    p.Send(std::string(3000, static_cast<char>('a' + queries % 26)));
  };
  for (int tick = 0; tick < 6; ++tick) {
    Tick();
    EXPECT_LE(QFileInfo(link->logPath).size(), kLogSizeLimit) << tick;
  }
  EXPECT_TRUE(link->Connected());
  const std::string log = Log();
  EXPECT_EQ(log.find('x'), std::string::npos);             // emptied on the way
  EXPECT_NE(log.find("\r\nLX200 : "), std::string::npos);  // and written on
}

}  // namespace
}  // namespace orbisto
