// The planetary theory: Tarvune for every body and quantity of one instant
// (target <= 250 us), and ComputeSkyState with the bodies only (target <= 300
// us). The instant moves at every iteration so that no cached result is reused
// across iterations. Data folder: $ORBISTO_DATA, else ORBISTO_DATA_DIR.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "core/planetary_theory.h"
#include "core/sky_state.h"
#include "objects/ephemeris_search.h"

#ifndef ORBISTO_DATA_DIR
#define ORBISTO_DATA_DIR "data"
#endif

namespace {

using orbisto::PlanetaryTheory;

// The planetary theory of the data folder, loaded once; null, with the
// benchmark marked as skipped and why, when it cannot be loaded.
std::shared_ptr<const PlanetaryTheory> Theory(benchmark::State& state) {
  static std::shared_ptr<const PlanetaryTheory> theory;
  static std::string why;
  if (!theory && why.empty()) {
    const char* env = std::getenv("ORBISTO_DATA");
    theory = orbisto::LoadPlanetaryTheory(env && *env ? env : ORBISTO_DATA_DIR, &why);
  }
  if (!theory) state.SkipWithError(why.c_str());
  return theory;
}

// The observer (degrees, east positive) with the theory and nothing else.
void Place(orbisto::SkyState& s, double latitude, double eastLongitude,
           std::shared_ptr<const PlanetaryTheory> theory) {
  s.latitude = latitude * orbisto::SkyState::degToRad;
  s.longitude = -eastLongitude * orbisto::SkyState::degToRad;
  orbisto::UpdateObserverTerms(s);
  s.planetLibrary = std::move(theory);
}

// A new instant each call, wandering over 1900-2100.
double NextJulianDay(double& jd) {
  jd += 3.7138;
  if (jd > 2488069.5) jd -= 73049.0;
  return jd;
}

void BM_TarvuneAllBodies(benchmark::State& state) {
  auto theory = Theory(state);
  if (!theory) return;
  double jd = 2415020.5;
  for (auto _ : state) {
    const double t = NextJulianDay(jd);
    double sum = 0;
    for (int body = 0; body < 10; ++body)
      for (int q = 0; q < 3; ++q) sum += theory->Tarvune(t, body, q);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_TarvuneAllBodies)->Unit(benchmark::kMicrosecond);

// One body's three quantities, to see where the time goes.
void BM_TarvuneOneBody(benchmark::State& state) {
  auto theory = Theory(state);
  if (!theory) return;
  const int body = static_cast<int>(state.range(0));
  double jd = 2415020.5;
  for (auto _ : state) {
    const double t = NextJulianDay(jd);
    double sum = 0;
    for (int q = 0; q < 3; ++q) sum += theory->Tarvune(t, body, q);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_TarvuneOneBody)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

void BM_ComputeSkyStateBodiesOnly(benchmark::State& state) {
  auto theory = Theory(state);
  if (!theory) return;
  orbisto::SkyState s;
  s.year = 2024;
  s.month = 3;
  s.day = 20;
  s.hour = 21;
  Place(s, 48.85, 2.35, theory);  // no catalogues, comets, asteroids or satellites
  long step = 0;
  for (auto _ : state) {
    s.second = double(++step % 100000);  // a new instant each frame
    orbisto::ComputeSkyState(s);
    benchmark::DoNotOptimize(s.bodies[orbisto::kMoon].altitude);
  }
}
BENCHMARK(BM_ComputeSkyStateBodiesOnly)->Unit(benchmark::kMicrosecond);

// The month's ephemeris with rise and set lines (target <= 2 s): 2024 March
// at Bordeaux. The counters give each pass's share of the time.
void BM_EphemerisMonthWithRiseSet(benchmark::State& state) {
  auto theory = Theory(state);
  if (!theory) return;
  orbisto::SkyState s;
  Place(s, 44.8333333, -0.5666667, theory);
  double seconds[3] = {}, samples[3] = {};
  for (auto _ : state) {
    const orbisto::EphemerisDays days = orbisto::SearchEphemerisEvents(s, {2024, 3, 1, 31, true});
    for (int k = 0; k < 3; ++k) {
      seconds[k] += days.seconds[k];
      samples[k] += static_cast<double>(days.samples[k]);
    }
    benchmark::DoNotOptimize(days.dayTexts.size());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["hour_pass_s"] = seconds[0] / n;
  state.counters["minute_pass_s"] = seconds[1] / n;
  state.counters["daily_lines_s"] = seconds[2] / n;
  state.counters["hour_samples"] = samples[0] / n;
  state.counters["minute_samples"] = samples[1] / n;
}
BENCHMARK(BM_EphemerisMonthWithRiseSet)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
