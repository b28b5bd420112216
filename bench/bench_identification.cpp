// Speed of one identification (the nearest object of every kind to a clicked
// direction) over the largest star selections, on the real data folder:
//
//   bright stars     the bright-star catalogue (9,100 records at most)
//   Sky2000 full     the Sky2000 selection filled to its capacity (72,000)
//   Tycho-2 full     Tycho-2 part 1 and part 2 filled to their capacities
//                    (36,000 + 50,000), the worst case: both are searched
//
// Each adds the deep-sky catalogue, the ten bodies and the comets and
// asteroids shown. Target: at most 5 ms per identification.
//
// Run: build/bin/bench_identification [--benchmark_repetitions=5]

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_support.h"
#include "catalogs/catalogue_set.h"
#include "catalogs/display_options.h"
#include "catalogs/faint_stars.h"
#include "catalogs/startup.h"
#include "core/coordinates.h"
#include "core/sky_state.h"
#include "render/identification.h"
#include "render/view_geometry.h"

namespace orbisto {
namespace {

constexpr double kDeg = SkyState::degToRad;

template <class Record>
void PlaceAll(const SkyState& s, RecordArray<Record>& a) {
  for (Record& r : a.loaded())
    CatalogueToHorizontal(s, r.rightAscension, r.declination, r.azimuth, r.altitude);
}

struct Sky {
  Sky() : sky(std::make_unique<SkyState>()) {
    SkyState& s = *sky;
    s.year = 2024, s.month = 1, s.day = 15, s.hour = 21, s.minute = 0, s.second = 0;
    const std::string data = bench::DataFolder();
    const StartupHooks hooks = ChartStartupHooks(view, options);
    bench::QuietMessages messages;
    bench::NoPictures pictures;
    ok = InitialiseSkyView(s, options, catalogues, data, "", messages, pictures, hooks) &&
         catalogues.stars.count > 0;
    if (!ok) return;
    options.showComets = options.showAsteroids = true;
    ComputeSky(s, options, &catalogues, view);
    CatalogueSet& c = catalogues;
    // Every zone until each selection is full, all placed in the sky.
    c.sky2000.count = c.tycho2.count = c.tycho2Faint.count = 0;
    for (int z = 1; z <= kSky2000ZoneCount && !c.sky2000.full(); ++z) LoadSky2000Zone(c, data, z);
    for (int z = 1; z <= kTycho2ZoneCount && !c.tycho2.full(); ++z) LoadTycho2Zone(c, data, z);
    for (int z = 1; z <= kTycho2ZoneCount && !c.tycho2Faint.full(); ++z)
      LoadTycho2FaintZone(c, data, z);
    PlaceAll(s, c.sky2000);
    PlaceAll(s, c.tycho2);
    PlaceAll(s, c.tycho2Faint);
    PlaceAll(s, c.deepSky);
    PlaceAll(s, c.stars);
  }

  std::unique_ptr<SkyState> sky;
  DisplayOptions options;
  CatalogueSet catalogues;
  ViewGeometry view;
  bool ok = false;
};

void Identify(benchmark::State& state, bool sky2000, bool tycho2) {
  Sky w;
  if (!w.ok) {
    state.SkipWithError("the data folder has no bright stars (set ORBISTO_DATA)");
    return;
  }
  SkyState& s = *w.sky;
  s.sky2000Active = sky2000;
  s.tycho2Active = s.tycho2PartTwoActive = tycho2;
  const CatalogueSet& c = w.catalogues;
  double azimuth = 10 * kDeg;
  for (auto _ : state) {
    const Candidates found = NearestCandidates(s, c, w.options, nullptr, azimuth, 40 * kDeg);
    benchmark::DoNotOptimize(found);
    azimuth += 7 * kDeg;  // a new click each time
  }
  state.counters["stars"] = tycho2    ? c.tycho2.count + c.tycho2Faint.count
                            : sky2000 ? c.sky2000.count
                                      : c.stars.count;
  state.counters["deepSky"] = c.deepSky.count;
}

void BM_IdentifyBrightStars(benchmark::State& state) { Identify(state, false, false); }
void BM_IdentifySky2000Full(benchmark::State& state) { Identify(state, true, false); }
void BM_IdentifyTycho2Full(benchmark::State& state) { Identify(state, true, true); }

BENCHMARK(BM_IdentifyBrightStars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdentifySky2000Full)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdentifyTycho2Full)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbisto

int main(int argc, char** argv) { return orbisto::bench::RunChartBenchmarks(argc, argv); }
