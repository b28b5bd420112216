// Speed of the solar-system view and of the printed page, on the real data
// folder.
//
//   solar system     the window's pass at 1920 x 1080, zoom 1, turned 30 degrees
//                    and tilted 45, with the planet and Sun pictures
//   print solar      its page: A4 at 300 dpi (3390 x 2362 printer pixels across
//                    the printable area), drawn on a white picture as on paper
//   print chart      the planetarium chart of a 1920 x 1080 window (home
//                    pointing, zoom 1, every default layer) on the same page:
//                    on a white picture, and into a PDF in memory
//
// Run: build-*/bin/bench_print [--benchmark_repetitions=5]

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

#include "bench_support.h"
#include "catalogs/catalogue_set.h"
#include "catalogs/display_options.h"
#include "catalogs/startup.h"
#include "core/orbit_tables.h"
#include "core/sky_state.h"
#include "render/chart_pass.h"
#include "render/chart_pictures.h"
#include "render/print_pass.h"
#include "render/solar_system_pass.h"
#include "render/view_geometry.h"

namespace orbisto {
namespace {

constexpr double kDeg = SkyState::degToRad;
// A4 less 5 mm at each edge, landscape, at 300 dots per inch.
constexpr int kPageWidth = 3390, kPageHeight = 2362;

// A winter evening of 2024 at the default place, read from the data folder
// with its pictures and orbits, viewed in a 1920 x 1080 window.
struct Evening {
  Evening() : sky(std::make_unique<SkyState>()), pictures(bench::DataFolder()) {
    SkyState& s = *sky;
    s.year = 2024, s.month = 1, s.day = 15, s.hour = 21, s.minute = 0, s.second = 0;
    StartupHooks hooks = ChartStartupHooks(view, options);
    hooks.orbitTables = [](SkyState& st) { FillOrbitTables(st); };
    bench::QuietMessages messages;
    ok = InitialiseSkyView(s, options, *catalogues, bench::DataFolder(), "", messages, pictures,
                           hooks);
    s.timeZoneHours = 1;
    view.OnViewResized(0, 0, 1920, 1080);
    ComputeSky(s, options, catalogues.get(), view);
    s.planetariumMode = false;
    view.viewAzimuth = 30 * kDeg;
    view.viewTilt = 45 * kDeg;
  }

  SolarSystemInputs Inputs() const {
    SolarSystemInputs in{*sky, options};
    in.catalogues = catalogues.get();
    in.pictures = &pictures;
    in.starScale = DefaultSolarSystemStarScale(options);
    in.smooth = true;
    return in;
  }

  std::unique_ptr<SkyState> sky;
  DisplayOptions options;
  std::unique_ptr<CatalogueSet> catalogues = std::make_unique<CatalogueSet>();
  ViewGeometry view;
  ChartPictures pictures;
  bool ok = false;
};

// False, with the benchmark skipped, when the data folder could not be read.
bool Ready(const Evening& solar, benchmark::State& state) {
  if (!solar.ok) state.SkipWithError("data folder missing");
  return solar.ok;
}

void BM_SolarSystemPass(benchmark::State& state) {
  Evening solar;
  if (!Ready(solar, state)) return;
  const SolarSystemInputs in = solar.Inputs();
  QImage picture;
  for (auto _ : state) {
    RunSolarSystemPass(in, SolarSystemViewOf(solar.view), picture);
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_SolarSystemPass)->Unit(benchmark::kMillisecond);

void BM_PrintSolarSystemA4(benchmark::State& state) {
  Evening solar;
  if (!Ready(solar, state)) return;
  const SolarSystemInputs in = solar.Inputs();
  QImage page(kPageWidth, kPageHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    page.fill(Qt::white);
    QPainter p(&page);
    PrintSolarSystemPage(p, QSizeF(kPageWidth, kPageHeight), in, SolarSystemViewOf(solar.view),
                         solar.options.printStarFactor);
    p.end();
    benchmark::DoNotOptimize(page.constBits());
  }
}
BENCHMARK(BM_PrintSolarSystemA4)->Unit(benchmark::kMillisecond);

// The chart's page on a paint device of page pixels.
void PrintChart(Evening& chart, QPaintDevice& device, QSizeF size) {
  SkyState& s = *chart.sky;
  DrawingPassInputs inputs;
  inputs.installPath = bench::DataFolder();
  inputs.pictures = &chart.pictures;
  inputs.smooth = true;
  QPainter p(&device);
  PrintChartPage(p, size, s, chart.view, chart.catalogues.get(), chart.options, inputs,
                 chart.options.printStarFactor);
}

Evening& ChartOnScreen(Evening& chart) {
  chart.sky->planetariumMode = true;
  chart.view.SetHomePointing();
  return chart;
}

void BM_PrintChartA4(benchmark::State& state) {
  Evening chart;
  if (!Ready(chart, state)) return;
  ChartOnScreen(chart);
  QImage page(kPageWidth, kPageHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    page.fill(Qt::white);
    PrintChart(chart, page, QSizeF(kPageWidth, kPageHeight));
    benchmark::DoNotOptimize(page.constBits());
  }
}
BENCHMARK(BM_PrintChartA4)->Unit(benchmark::kMillisecond);

void BM_PrintChartA4Pdf(benchmark::State& state) {
  Evening chart;
  if (!Ready(chart, state)) return;
  ChartOnScreen(chart);
  for (auto _ : state) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
      QPdfWriter writer(&pdf);
      writer.setResolution(300);
      writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                       QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
      PrintChart(chart, writer, QSizeF(writer.width(), writer.height()));
    }
    benchmark::DoNotOptimize(pdf.data().size());
  }
}
BENCHMARK(BM_PrintChartA4Pdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbisto

int main(int argc, char** argv) { return orbisto::bench::RunChartBenchmarks(argc, argv); }
