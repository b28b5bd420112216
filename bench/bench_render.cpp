// Speed of one drawing pass on the real data folder, 1920 x 1080.
//
//   default view     projection 3, zoom 1, home pointing (south at 10 degrees)
//   zoom 30          Orion's belt with Tycho-2 parts 1 and 2, zones already loaded
//   zoom 30 reload   the same, reloading both parts' zones in every pass (as an
//                    animation does)
//
// Run: build-*/bin/bench_render [--benchmark_repetitions=5]

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench_support.h"
#include "catalogs/catalogue_set.h"
#include "catalogs/startup.h"
#include "core/coordinates.h"
#include "core/sky_state.h"
#include "render/chart_pass.h"
#include "render/reference_tables.h"
#include "render/view_geometry.h"

namespace orbisto {
namespace {

constexpr double kDeg = SkyState::degToRad;

// A winter evening at the default place, everything as the settings default.
struct Chart {
  // The result of start-up is only kept in ok and the work goes on either way, so a benchmark has
  // to ask Ready before it draws. ComputeSky comes last so that it sees the time zone and the
  // window size set just before it.
  Chart() : sky(std::make_unique<SkyState>()) {
    inputs.installPath = bench::DataFolder();
    SkyState& s = *sky;
    s.year = 2024, s.month = 1, s.day = 15, s.hour = 21, s.minute = 0, s.second = 0;
    const StartupHooks hooks = ChartStartupHooks(view, options);
    bench::QuietMessages messages;
    bench::NoPictures pictures;
    ok = InitialiseSkyView(s, options, *catalogues, inputs.installPath, "", messages, pictures,
                           hooks);
    s.timeZoneHours = 1;
    view.OnViewResized(0, 0, 1920, 1080);
    ComputeSky(s, options, catalogues.get(), view);
  }

  // Centres on Orion's belt (5 h 36 min, -1 deg 12').
  void LookAtOrion(double zoom) {
    double a, h;
    // 5 h 36 min is 5.6 hours, and 5.6 x 15 gives 84.0 degrees; 12 arc minutes are 0.2 degrees,
    // hence -1.2.
    EquatorialToHorizontalNow(84.0, -1.2, a, h);
    view.zoom = zoom;
    view.CentreOnPoint(a, h);
  }

  void EquatorialToHorizontalNow(double raDeg, double decDeg, double& a, double& h);

  std::unique_ptr<SkyState> sky;
  DisplayOptions options;
  std::unique_ptr<CatalogueSet> catalogues = std::make_unique<CatalogueSet>();
  ViewGeometry view;
  DrawingPassInputs inputs;
  QImage image;
  bool ok = false;
};

// Takes degrees and converts them to radians for the core function. It relies on the sidereal time
// already held in sky, so the result fits the instant last computed, not a date changed since.
void Chart::EquatorialToHorizontalNow(double raDeg, double decDeg, double& a, double& h) {
  EquatorialToHorizontal(*sky, sky->localSiderealTime, raDeg * kDeg, decDeg * kDeg, a, h);
}

// SkipWithError only marks the run as failed and does not leave the benchmark, so the caller must
// return on false. The order of the tests matters: the star count is read only after start-up
// succeeded.
bool Ready(Chart& c, benchmark::State& state) {
  if (c.ok && c.catalogues && c.catalogues->stars.count > 0) return true;
  state.SkipWithError("the data folder has no bright stars (set ORBISTO_DATA)");
  return false;
}

void BM_DefaultView(benchmark::State& state) {
  Chart c;
  if (!Ready(c, state)) return;
  // An untimed pass first, so that one-off work such as giving the image its memory stays out of
  // the measurement.
  bench::PrepareAndDraw(*c.sky, c.options, c.catalogues.get(), c.view, c.inputs, c.image);
  for (auto _ : state) {
    bench::PrepareAndDraw(*c.sky, c.options, c.catalogues.get(), c.view, c.inputs, c.image);
    // constBits does not detach the image, so no copy of the pixels is timed; handing the pointer
    // over keeps the drawing from being optimised away.
    benchmark::DoNotOptimize(c.image.constBits());
  }
  state.counters["stars"] = c.catalogues->stars.count;
}
BENCHMARK(BM_DefaultView)->Unit(benchmark::kMillisecond);

void BM_Zoom30(benchmark::State& state) {
  Chart c;
  if (!Ready(c, state)) return;
  c.LookAtOrion(30);
  bench::PrepareAndDraw(*c.sky, c.options, c.catalogues.get(), c.view, c.inputs,
                        c.image);  // loads the zones once
  for (auto _ : state) {
    bench::PrepareAndDraw(*c.sky, c.options, c.catalogues.get(), c.view, c.inputs, c.image);
    benchmark::DoNotOptimize(c.image.constBits());
  }
  const CatalogueSet& cat = *c.catalogues;
  state.counters["tycho2"] = cat.tycho2.count;
  state.counters["tycho2Faint"] = cat.tycho2Faint.count;
  state.counters["zones"] = c.view.faintZones.visibleCount;
  // Without both parts the pass would have less to draw and its time would mislead, so the run is
  // reported as an error instead.
  if (!c.sky->tycho2Active || !c.sky->tycho2PartTwoActive)
    state.SkipWithError("Tycho-2 parts 1 and 2 are not both in use");
}
BENCHMARK(BM_Zoom30)->Unit(benchmark::kMillisecond);

void BM_Zoom30Reload(benchmark::State& state) {
  Chart c;
  if (!Ready(c, state)) return;
  c.LookAtOrion(30);
  bench::PrepareAndDraw(*c.sky, c.options, c.catalogues.get(), c.view, c.inputs, c.image);
  // Set after the untimed pass, and the only difference from BM_Zoom30 in what is timed, so
  // subtracting the two times gives the cost of reloading.
  c.inputs.animationRunning = true;  // every pass reloads both parts
  for (auto _ : state) {
    bench::PrepareAndDraw(*c.sky, c.options, c.catalogues.get(), c.view, c.inputs, c.image);
    benchmark::DoNotOptimize(c.image.constBits());
  }
  const CatalogueSet& cat = *c.catalogues;
  state.counters["tycho2"] = cat.tycho2.count;
  state.counters["tycho2Faint"] = cat.tycho2Faint.count;
}
BENCHMARK(BM_Zoom30Reload)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbisto

// BENCHMARK_MAIN would not do here: the QGuiApplication has to exist before the first benchmark
// draws text, and RunChartBenchmarks creates it before running them.
int main(int argc, char** argv) { return orbisto::bench::RunChartBenchmarks(argc, argv); }
