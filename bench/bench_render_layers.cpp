// Speed of the drawing pass with the sky background, the deep sky, the bodies
// and the landscape, on the real data folder and its pictures, 1920 x 1080.
//
//   every layer     projection 3, zoom 1, facing south at 10 degrees on a
//                   winter night: natural sky colours, both Milky Way sets,
//                   the glow over the stars, the landscape, deep-sky pictures
//                   and names, comets and asteroids, star and planet names,
//                   equator, ecliptic and both grids
//   every layer, smooth   the same with smooth drawing (antialiasing and smooth
//                   picture scaling), hard edges being the line above
//   every layer, smooth, zoom 5   Orion with Sky2000 and every name, the
//                   bright stars' names placed over the faint catalogue
//   Moon zoom 200   the first-quarter Moon filling the window
//   Jupiter zoom 150, M 31 zoom 10   for comparison
//
// Run: ORBISTO_DATA=<data folder> build-*/bin/bench_render_layers [--benchmark_repetitions=5]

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
#include "render/chart_pictures.h"
#include "render/reference_tables.h"
#include "render/view_geometry.h"

namespace orbisto {
namespace {

constexpr double kDeg = SkyState::degToRad;

struct Observation {
  double year, month, day, hour, minute, timeZone;
};

// The chart of one observation at the default place, with every picture of
// the data folder loaded.
struct Chart {
  explicit Chart(const Observation& when)
      : sky(std::make_unique<SkyState>()), pictures(bench::DataFolder()) {
    inputs.installPath = bench::DataFolder();
    inputs.pictures = &pictures;
    SkyState& s = *sky;
    s.year = when.year, s.month = when.month, s.day = when.day;
    s.hour = when.hour, s.minute = when.minute, s.second = 0;
    const StartupHooks hooks = ChartStartupHooks(view, options);
    bench::QuietMessages messages;
    ok = InitialiseSkyView(s, options, *catalogues, inputs.installPath, "", messages, pictures,
                           hooks);
    s.timeZoneHours = when.timeZone;
    view.OnViewResized(0, 0, 1920, 1080);
    ComputeSky(s, options, catalogues.get(), view);
  }

  void EveryLayerOn() {
    DisplayOptions& o = options;
    o.naturalSkyColors = true;
    o.milkyWayMode = 2;
    o.milkyWayLuminosity = 2;  // the night glow goes over the stars too
    o.showLandscape = true;
    o.showDeepSky = o.showDeepSkyNames = o.showDeepSkyPictures = true;
    o.showComets = o.showAsteroids = true;
    o.showStarNames = o.showPlanetNames = true;
    o.showEquator = o.showEcliptic = true;
    o.showEquatorialGrid = o.showHorizontalGrid = true;
    sky->milkyWayActive = true;
    ComputeSky(*sky, options, catalogues.get(), view);
  }

  void CentreOnBody(int body, double zoom) {
    view.zoom = zoom;
    view.CentreOnPoint(sky->bodies[body].azimuth, sky->bodies[body].altitude);
  }

  void CentreOn(double raDeg, double decDeg, double zoom) {
    double a, h;
    EquatorialToHorizontal(*sky, sky->localSiderealTime, raDeg * kDeg, decDeg * kDeg, a, h);
    view.zoom = zoom;
    view.CentreOnPoint(a, h);
  }

  std::unique_ptr<SkyState> sky;
  DisplayOptions options;
  std::unique_ptr<CatalogueSet> catalogues = std::make_unique<CatalogueSet>();
  ViewGeometry view;
  ChartPictures pictures;
  DrawingPassInputs inputs;
  QImage image;
  bool ok = false;
};

bool Ready(Chart& c, benchmark::State& state) {
  if (c.ok && c.catalogues && c.catalogues->stars.count > 0) return true;
  state.SkipWithError("the data folder has no bright stars (set ORBISTO_DATA)");
  return false;
}

void Run(Chart& c, benchmark::State& state) {
  bench::PrepareAndDraw(*c.sky, c.options, c.catalogues.get(), c.view, c.inputs,
                        c.image);  // zones and the landscape load once
  for (auto _ : state) {
    bench::PrepareAndDraw(*c.sky, c.options, c.catalogues.get(), c.view, c.inputs, c.image);
    benchmark::DoNotOptimize(c.image.constBits());
  }
}

// A winter night: Orion, the winter Milky Way and Jupiter in the south-west.
constexpr Observation kWinterNight{2024, 2, 10, 22, 0, 1};
// The Moon near first quarter, Jupiter next to it, Saturn low in the west.
constexpr Observation kFirstQuarter{2024, 1, 18, 19, 0, 1};

void BM_EveryLayer(benchmark::State& state) {
  Chart c(kWinterNight);
  if (!Ready(c, state)) return;
  c.EveryLayerOn();
  Run(c, state);
  state.counters["deepSky"] = c.catalogues->deepSky.count;
  state.counters["comets"] = static_cast<double>(c.sky->comets.size());
}
BENCHMARK(BM_EveryLayer)->Unit(benchmark::kMillisecond);

void BM_EveryLayerSmooth(benchmark::State& state) {
  Chart c(kWinterNight);
  if (!Ready(c, state)) return;
  c.EveryLayerOn();
  c.inputs.smooth = true;
  Run(c, state);
}
BENCHMARK(BM_EveryLayerSmooth)->Unit(benchmark::kMillisecond);

void BM_EveryLayerSmoothZoom5(benchmark::State& state) {
  Chart c(kWinterNight);
  if (!Ready(c, state)) return;
  c.EveryLayerOn();
  c.inputs.smooth = true;
  c.CentreOn(84.0, -1.2, 5);  // Orion's belt
  Run(c, state);
}
BENCHMARK(BM_EveryLayerSmoothZoom5)->Unit(benchmark::kMillisecond);

void BM_MoonZoom200(benchmark::State& state) {
  Chart c(kFirstQuarter);
  if (!Ready(c, state)) return;
  c.CentreOnBody(kMoon, 200);
  Run(c, state);
  state.counters["moonAltitudeDeg"] = c.sky->bodies[kMoon].altitude / kDeg;
}
BENCHMARK(BM_MoonZoom200)->Unit(benchmark::kMillisecond);

void BM_JupiterZoom150(benchmark::State& state) {
  Chart c(kFirstQuarter);
  if (!Ready(c, state)) return;
  c.CentreOnBody(kJupiter, 150);
  Run(c, state);
}
BENCHMARK(BM_JupiterZoom150)->Unit(benchmark::kMillisecond);

void BM_M31Zoom10(benchmark::State& state) {
  Chart c(kFirstQuarter);
  if (!Ready(c, state)) return;
  c.CentreOn(10.68, 41.27, 10);
  Run(c, state);
}
BENCHMARK(BM_M31Zoom10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbisto

int main(int argc, char** argv) { return orbisto::bench::RunChartBenchmarks(argc, argv); }
