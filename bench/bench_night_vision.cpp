// Cost of night vision's red chart: every pixel of the off-screen picture of a
// 1920 x 1080 window (1970 x 1180 with its margins) turned into its brightness
// in red, once per drawing pass.
//
// Run: build/bench/bench_night_vision [--benchmark_repetitions=5]

#include <benchmark/benchmark.h>

#include <QImage>

#include "app/night_vision.h"

namespace orbisto {
namespace {

void BM_TurnChartRed(benchmark::State& state) {
  QImage chart(1970, 1180, QImage::Format_RGB32);
  for (int y = 0; y < chart.height(); ++y)
    for (int x = 0; x < chart.width(); ++x)
      chart.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
  // The same picture again and again: the work per pixel does not depend on
  // its colour.
  for (auto _ : state) {
    TurnChartRed(chart);
    benchmark::DoNotOptimize(chart.constBits());
  }
}
BENCHMARK(BM_TurnChartRed)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbisto

BENCHMARK_MAIN();
