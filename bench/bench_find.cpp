// Speed of the star and deep-sky reports and of the name lookups behind Find,
// on the real data folder (a January evening at Paris).
//
//   BrightStarReport    Sirius: its Sky2000 and Tycho-2 zones read and searched,
//                       the position of date, rise and set, the document
//   Sky2000StarReport   Sirius's Sky2000 record: the bright stars and a Tycho-2 zone
//   TychoStarReport     Sirius's Tycho-2 record: the bright stars and a Sky2000 zone
//   DeepSkyReport       M 31
//   ResolveName         one line per iteration, of each kind in turn
//   CompletionNames     the names the dialog's line offers (some 20,000)
//   SaoSweep            the SAO search through the Sky2000 zones up to SAO 113271
//   SweepEveryZone      the same for a number no star has: all 184 zones read
//
// Run: build/bin/bench_find [--benchmark_repetitions=5]

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "catalogs/catalogue_set.h"
#include "catalogs/catalogue_steps.h"
#include "catalogs/display_options.h"
#include "catalogs/faint_stars.h"
#include "catalogs/startup.h"
#include "core/sky_state.h"
#include "objects/find_object.h"
#include "objects/name_resolver.h"
#include "objects/star_reports.h"

namespace orbisto {
namespace {

struct Evening {
  Evening() : sky(std::make_unique<SkyState>()), catalogues(std::make_unique<CatalogueSet>()) {
    SkyState& s = *sky;
    StartupHooks hooks;
    hooks.utcNow = [] { return std::int64_t{1768514400}; };  // 2026-01-15 22:00 UT
    hooks.utcOffsetHours = [](std::int64_t) { return 0.0; };
    bench::QuietMessages messages;
    bench::NoPictures pictures;
    ok = InitialiseSkyView(s, options, *catalogues, bench::DataFolder(), "", messages, pictures,
                           hooks) &&
         catalogues->stars.count > 0;
    if (!ok) return;
    ComputeSkyAndCatalogues(s, options, *catalogues);
    src = FindSources{{catalogues.get(), bench::DataFolder(), true, true}, nullptr};
    for (int i = 0; i < catalogues->stars.count; ++i)
      if (catalogues->stars[i].hr == 2491) sirius = i;
    for (int i = 0; i < catalogues->deepSky.count; ++i)
      if (std::strcmp(catalogues->deepSky[i].name, "NGC 224") == 0) andromeda = i;
    const StarRecord& b = catalogues->stars[sirius];
    std::vector<Sky2000Record> zone;
    ReadSky2000ZoneApart(bench::DataFolder(), FindSky2000Zone(b.rightAscension, b.declination),
                         zone);
    for (const Sky2000Record& k : zone)
      if (k.hd == 48915) sky2000 = k;
    std::vector<Tycho2Record> tycho;
    ReadTycho2ZoneApart(bench::DataFolder(), FindTycho2Zone(b.rightAscension, b.declination),
                        tycho);
    double best = 1;
    for (const Tycho2Record& t : tycho) {
      const double d =
          MatchDistance(b.rightAscension, b.declination, t.rightAscension, t.declination);
      if (d < best) best = d, tycho2 = t;
    }
  }
  std::unique_ptr<SkyState> sky;
  DisplayOptions options;
  std::unique_ptr<CatalogueSet> catalogues;
  FindSources src;
  int sirius = 0, andromeda = 0;
  Sky2000Record sky2000;
  Tycho2Record tycho2;
  bool ok = false;
};

Evening& TheEvening() {
  static Evening e;
  return e;
}

#define NEEDS_DATA(e)                                         \
  if (!(e).ok) {                                              \
    state.SkipWithError("no data folder (set ORBISTO_DATA)"); \
    return;                                                   \
  }

void BM_BrightStarReport(benchmark::State& state) {
  Evening& e = TheEvening();
  NEEDS_DATA(e);
  for (auto _ : state) benchmark::DoNotOptimize(BrightStarReport(*e.sky, e.src.stars, e.sirius));
}
BENCHMARK(BM_BrightStarReport)->Unit(benchmark::kMillisecond);

void BM_Sky2000StarReport(benchmark::State& state) {
  Evening& e = TheEvening();
  NEEDS_DATA(e);
  for (auto _ : state) benchmark::DoNotOptimize(Sky2000StarReport(*e.sky, e.src.stars, e.sky2000));
}
BENCHMARK(BM_Sky2000StarReport)->Unit(benchmark::kMillisecond);

void BM_TychoStarReport(benchmark::State& state) {
  Evening& e = TheEvening();
  NEEDS_DATA(e);
  for (auto _ : state) benchmark::DoNotOptimize(TychoStarReport(*e.sky, e.src.stars, e.tycho2));
}
BENCHMARK(BM_TychoStarReport)->Unit(benchmark::kMillisecond);

void BM_DeepSkyReport(benchmark::State& state) {
  Evening& e = TheEvening();
  NEEDS_DATA(e);
  for (auto _ : state) benchmark::DoNotOptimize(DeepSkyReport(*e.sky, *e.catalogues, e.andromeda));
}
BENCHMARK(BM_DeepSkyReport)->Unit(benchmark::kMillisecond);

void BM_ResolveName(benchmark::State& state) {
  Evening& e = TheEvening();
  NEEDS_DATA(e);
  const char* lines[] = {"Betelgeuse", "alpha Ori", "HD 39801", "M 42",  "NGC 1976",
                         "Jupiter",    "Halley",    "Ceres",    "Orion", "Vulcan"};
  size_t k = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(ResolveName(lines[k++ % std::size(lines)], *e.sky, e.src));
}
BENCHMARK(BM_ResolveName)->Unit(benchmark::kMicrosecond);

// What the dialog's line offers, gathered each time the dialog opens.
void BM_CompletionNames(benchmark::State& state) {
  Evening& e = TheEvening();
  NEEDS_DATA(e);
  for (auto _ : state) benchmark::DoNotOptimize(CompletionNames(*e.sky, e.src));
}
BENCHMARK(BM_CompletionNames)->Unit(benchmark::kMillisecond);

void BM_SaoSweep(benchmark::State& state) {
  Evening& e = TheEvening();
  NEEDS_DATA(e);
  for (auto _ : state)
    benchmark::DoNotOptimize(SweepSky2000(e.src.stars.installPath, 113271, true));
}
BENCHMARK(BM_SaoSweep)->Unit(benchmark::kMillisecond);

// The worst sweep: a number no star has, every zone read.
void BM_SweepEveryZone(benchmark::State& state) {
  Evening& e = TheEvening();
  NEEDS_DATA(e);
  for (auto _ : state)
    benchmark::DoNotOptimize(SweepSky2000(e.src.stars.installPath, 999999999, true));
}
BENCHMARK(BM_SweepEveryZone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbisto

BENCHMARK_MAIN();
