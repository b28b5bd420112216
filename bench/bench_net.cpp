// The sky-survey request's costly steps: the inversion of the horizontal
// transform for the view centre (three grid searches and Newton's finish),
// and the turning and cutting of a survey picture of 1000 x 1000 pixels.
#include <benchmark/benchmark.h>

#include <QImage>
#include <numbers>

#include "core/coordinates.h"
#include "core/sky_state.h"
#include "interaction/dss_field.h"
#include "interaction/dss_picture.h"

namespace {

using namespace orbisto;

constexpr double kDeg = std::numbers::pi / 180.0;

SkyState Paris() {
  SkyState s;
  s.latitude = 48.85 * kDeg;
  s.longitude = -2.35 * kDeg;
  s.localSiderealTime = 2.1;
  UpdateObserverTerms(s);
  return s;
}

void BM_SurveyCentreInversion(benchmark::State& state) {
  const SkyState s = Paris();
  double A, h;
  EquatorialToHorizontal(s, s.localSiderealTime, 1.7, 0.6, A, h);
  for (auto _ : state) {
    double ra, dec;
    HorizontalToEquatorialBySearch(s, A, h, ra, dec);
    benchmark::DoNotOptimize(ra);
  }
}
BENCHMARK(BM_SurveyCentreInversion)->Unit(benchmark::kMillisecond);

void BM_SurveyPictureTurnAndCut(benchmark::State& state) {
  QImage picture(1000, 1000, QImage::Format_Grayscale8);
  picture.fill(90);
  DssField field;
  field.theta = 0.6;
  for (auto _ : state) {
    const QImage out = OrientSurveyPicture(picture, field, 640, 400);
    benchmark::DoNotOptimize(out.constBits());
  }
}
BENCHMARK(BM_SurveyPictureTurnAndCut)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
