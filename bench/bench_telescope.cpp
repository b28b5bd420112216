// The telescope link seen from the window's thread: one tick's exchange with
// the position read back, against a mount played on a pseudo-terminal that
// answers at once. The counter "longest_stall_ms" is the longest time the
// window's event loop went without running during the exchanges (the dialogue
// itself waits 0.1 s and up to 0.2 s on the link's own thread). Also the
// reading of one position reply.
#include <benchmark/benchmark.h>

#include "../tests/telescope/link_harness.h"
#include "core/sky_state.h"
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

}  // namespace

BENCHMARK_MAIN();
