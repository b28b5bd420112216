// Comets and asteroids: step 9 of ComputeSkyState with 400 comets and 400
// asteroids (target <= 1 ms). Satellites: step 6, all 19 of them (target <=
// 100 us). Each is measured on the planetary theory of the data folder
// ($ORBISTO_DATA, else ORBISTO_DATA_DIR) and, to isolate this code from the
// theory, on a theory that costs nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/planetary_theory.h"
#include "core/satellites.h"
#include "core/sky_state.h"
#include "core/small_bodies.h"

#ifndef ORBISTO_DATA_DIR
#define ORBISTO_DATA_DIR "data"
#endif

namespace {

using namespace orbisto;

std::shared_ptr<const PlanetaryTheory> DataTheory(std::string* error) {
  static std::shared_ptr<const PlanetaryTheory> theory;
  static std::string why;
  if (!theory && why.empty()) {
    const char* env = std::getenv("ORBISTO_DATA");
    theory = LoadPlanetaryTheory(env && *env ? env : ORBISTO_DATA_DIR, &why);
  }
  *error = why;
  return theory;
}

// Circular orbits with the planets' periods: no cost, plausible geometry.
class FreeTheory : public PlanetaryTheory {
 public:
  double Tarvune(double jd, int body, int quantity) const override {
    static const double period[10] = {88, 225, 365.25, 687, 4333, 10759, 30689, 60182, 90560, 27.3};
    static const double radius[10] = {0.39, 0.72, 1, 1.52, 5.2, 9.54, 19.2, 30.1, 39.5, 0.00257};
    if (quantity == kLatitude) return 0.01 * body;
    if (quantity == kDistance) return radius[body];
    return std::fmod(0.7 * body + 2 * M_PI * (jd - 2451545.0) / period[body], 2 * M_PI);
  }
};

SkyState MakeSky(std::shared_ptr<const PlanetaryTheory> theory) {
  SkyState s;
  s.year = 2024;
  s.month = 3;
  s.day = 20;
  s.hour = 21;
  s.planetLibrary = std::move(theory);
  s.satelliteLibraryLoaded = true;
  ComputeSkyState(s);
  return s;
}

// 400 comets, one in three between e = 0.9 and 1.05, and 400 asteroids of
// the main belt and beyond, with elements spread as in the element lists.
void AddSmallBodies(SkyState& s) {
  unsigned x = 2024;
  auto uniform = [&x](double lo, double hi) {
    x = x * 1664525u + 1013904223u;
    return lo + (hi - lo) * (x >> 8) / 16777216.0;
  };
  const double deg = M_PI / 180;
  for (int i = 0; i < 400; ++i) {
    CometRecord c;
    c.name = "comet";
    c.perihelionTime = s.julianDay + uniform(-400, 400);
    c.perihelionDistance = uniform(0.3, 5);
    c.eccentricity = i % 3 == 0 ? uniform(0.9, 1.05) : uniform(0.1, 0.9);
    c.argumentOfPerihelion = uniform(0, 360) * deg;
    c.ascendingNode = uniform(0, 360) * deg;
    c.inclination = uniform(0, 180) * deg;
    c.absoluteMagnitude = uniform(5, 16);
    c.slope = 10;
    s.comets.push_back(c);
  }
  for (int i = 0; i < 400; ++i) {
    AsteroidRecord a;
    a.name = "asteroid";
    a.epoch = s.julianDay - uniform(0, 800);
    a.semiMajorAxis = uniform(1.1, 40);
    a.eccentricity = uniform(0, 0.6);
    a.argumentOfPerihelion = uniform(0, 360) * deg;
    a.ascendingNode = uniform(0, 360) * deg;
    a.inclination = uniform(0, 40) * deg;
    a.meanAnomaly = uniform(0, 360) * deg;
    a.absoluteMagnitude = uniform(3, 12);
    a.slope = 0.15;
    s.asteroids.push_back(a);
  }
}

void SmallBodies(benchmark::State& state, std::shared_ptr<const PlanetaryTheory> theory) {
  SkyState s = MakeSky(std::move(theory));
  AddSmallBodies(s);
  for (auto _ : state) {
    ComputeSmallBodies(s, {true, true});
    benchmark::DoNotOptimize(s.comets[0].rightAscension);
  }
  state.counters["bodies"] = static_cast<double>(s.comets.size() + s.asteroids.size());
}

void Satellites(benchmark::State& state, std::shared_ptr<const PlanetaryTheory> theory) {
  SkyState s = MakeSky(std::move(theory));
  for (auto _ : state) {
    ComputeSatellites(s);
    benchmark::DoNotOptimize(s.satelliteX[5][1]);
  }
}

void BM_SmallBodies800(benchmark::State& state) {
  std::string error;
  auto theory = DataTheory(&error);
  if (!theory) return state.SkipWithError(error.c_str());
  SmallBodies(state, theory);
}
BENCHMARK(BM_SmallBodies800)->Unit(benchmark::kMicrosecond);

void BM_SmallBodies800FreeTheory(benchmark::State& state) {
  SmallBodies(state, std::make_shared<FreeTheory>());
}
BENCHMARK(BM_SmallBodies800FreeTheory)->Unit(benchmark::kMicrosecond);

// Step 6 as ComputeSkyState runs it, on the data folder's theory: the whole
// ComputeSkyState with and without the satellites; the difference is the
// step (the theory finds each planet at the instant in its cache from step
// 5, and evaluates it anew at the instant less the light time).
void SkyState(benchmark::State& state, bool satellites) {
  std::string error;
  auto theory = DataTheory(&error);
  if (!theory) return state.SkipWithError(error.c_str());
  orbisto::SkyState s = MakeSky(theory);
  s.satelliteLibraryLoaded = satellites;
  for (auto _ : state) {
    s.minute += 1;  // a new instant each time: nothing cached across iterations
    ComputeSkyState(s);
    benchmark::DoNotOptimize(s.satelliteX[5][1]);
  }
}
void BM_ComputeSkyStateWithoutSatellites(benchmark::State& state) { SkyState(state, false); }
BENCHMARK(BM_ComputeSkyStateWithoutSatellites)->Unit(benchmark::kMicrosecond);
void BM_ComputeSkyStateWithSatellites(benchmark::State& state) { SkyState(state, true); }
BENCHMARK(BM_ComputeSkyStateWithSatellites)->Unit(benchmark::kMicrosecond);

void BM_AllSatellitesFreeTheory(benchmark::State& state) {
  Satellites(state, std::make_shared<FreeTheory>());
}
BENCHMARK(BM_AllSatellitesFreeTheory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
