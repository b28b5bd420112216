// The telescope link seen from the window's thread: one tick's exchange with
// the position read back, against a mount played on a pseudo-terminal that
// answers at once. The counter "longest_stall_ms" is the longest time the
// window's event loop went without running during the exchanges (the dialogue
// itself waits 0.1 s and up to 0.2 s on the link's own thread). Also the
// reading of one position reply.
//
// The same for the INDI link against indiserver running the telescope
// simulator on 127.0.0.1 (skipped without indiserver): one exchange with a
// slew-rate change sent and the position read, worker hop and XML included;
// and the reading of one coordinate update of the server's stream.
#include <benchmark/benchmark.h>

#include "../tests/telescope/indi_server.h"
#include "../tests/telescope/link_harness.h"
#include "core/sky_state.h"
#include "telescope/indi_link.h"
#include "telescope/indi_protocol.h"
#include "telescope/lx200_link.h"
#include "telescope/lx200_protocol.h"

namespace {

using namespace orbisto;

void BM_ParseEquatorialReply(benchmark::State& state) {
  const std::string reply =
      "12:34.5#+45\xDF"
      "30#";
  for (auto _ : state) benchmark::DoNotOptimize(lx200::ParseEquatorialReply(reply));
}
BENCHMARK(BM_ParseEquatorialReply);

void BM_TickExchangeWithPosition(benchmark::State& state) {
  testing::EnsureCoreApplication();
  testing::PtyPeer peer;
  testing::EventLoopWatch loop;
  SkyState sky;
  QTemporaryDir dir;
  Lx200Link link(sky);
  link.logPath = dir.filePath(QStringLiteral("Telescope.log"));
  size_t answered = 0;
  peer.onReceive = [&](testing::PtyPeer& p) {
    if (p.Received() == "\x06") p.Send("P");
    size_t n = 0;
    for (size_t at = 0; (at = p.Received().find("#:GR##:GD#", at)) != std::string::npos; ++at) ++n;
    if (n > answered) {
      answered = n;
      p.Send(
          "12:34.5#+45\xDF"
          "30#");
    }
  };
  SerialSettings settings;
  settings.portName = peer.SlavePath().toStdString();
  link.OpenConnection(settings);
  if (!loop.RunUntil([&] { return link.Idle(); }, 10000) || !link.Connected()) {
    state.SkipWithError("the pseudo-terminal mount did not connect");
    return;
  }
  link.SetShowPosition(true);
  qint64 longest = 0;
  for (auto _ : state) {
    link.Exchange();
    loop.RunUntil([&] { return !link.ExchangeUnderway(); }, 5000);
    longest = std::max(longest, loop.LongestStallMs());
  }
  state.counters["longest_stall_ms"] = static_cast<double>(longest);
  state.counters["position_read"] = sky.telescope.positionRead ? 1 : 0;
}
BENCHMARK(BM_TickExchangeWithPosition)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_IndiStreamCoordinateUpdate(benchmark::State& state) {
  indi::StreamReader reader;
  reader.Feed(
      "<defNumberVector device=\"Mount\" name=\"EQUATORIAL_EOD_COORD\" state=\"Idle\">"
      "<defNumber name=\"RA\">0</defNumber><defNumber name=\"DEC\">0</defNumber>"
      "</defNumberVector>\n");
  const QByteArray update =
      "<setNumberVector device=\"Mount\" name=\"EQUATORIAL_EOD_COORD\" state=\"Busy\" "
      "timeout=\"60\" timestamp=\"2026-12-18T05:00:00\">\n"
      "    <oneNumber name=\"RA\">\n      5.51234567\n    </oneNumber>\n"
      "    <oneNumber name=\"DEC\">\n      -12.2512345\n    </oneNumber>\n"
      "</setNumberVector>\n";
  for (auto _ : state) benchmark::DoNotOptimize(reader.Feed(update));
  state.SetBytesProcessed(state.iterations() * update.size());
}
BENCHMARK(BM_IndiStreamCoordinateUpdate);

void BM_IndiExchangeWithPosition(benchmark::State& state) {
  testing::EnsureCoreApplication();
  if (testing::IndiServer::Executable().isEmpty()) {
    state.SkipWithError("indiserver not found (Debian package indi-bin)");
    return;
  }
  testing::IndiServer server;
  const std::string failure = server.Start({QStringLiteral("indi_simulator_telescope")});
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  testing::EventLoopWatch loop;
  SkyState sky;
  sky.planetLibrary = std::make_shared<testing::FixedTheory>();
  ComputeSkyState(sky);
  QTemporaryDir dir;
  IndiLink link(sky);
  link.logPath = dir.filePath(QStringLiteral("Telescope.log"));
  link.limits.deviceKnown = 20000;
  IndiSettings settings;
  settings.host = "127.0.0.1";
  settings.port = server.Port();
  if (!link.OpenConnection(settings) || !loop.RunUntil([&] { return link.Idle(); }, 40000) ||
      !link.Connected()) {
    state.SkipWithError("the INDI simulator did not connect");
    return;
  }
  link.SetShowPosition(true);
  qint64 longest = 0;
  int speed = lx200::kGuide;
  for (auto _ : state) {
    link.RequestSpeed(speed);
    speed = speed == lx200::kGuide ? lx200::kSlew : lx200::kGuide;
    link.Exchange();
    loop.RunUntil([&] { return !link.ExchangeUnderway(); }, 5000);
    longest = std::max(longest, loop.LongestStallMs());
  }
  state.counters["longest_stall_ms"] = static_cast<double>(longest);
  state.counters["position_read"] = sky.telescope.positionRead ? 1 : 0;
}
BENCHMARK(BM_IndiExchangeWithPosition)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
