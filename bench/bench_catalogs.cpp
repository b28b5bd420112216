// The catalogues: loading every bright-star and deep-sky zone (target <= 30 ms),
// loading one Tycho-2 zone, the largest of the folder (target <= 2 ms), and
// ComputeSkyState with the default layers (bright stars, deep sky, constellation
// tables, Milky Way; target <= 2 ms), also split into its catalogue steps.
//
// Data folder: $ORBISTO_DATA, else ORBISTO_DATA_DIR. When it holds no
// catalogues, a synthetic folder of the real sizes (9096 stars, 10971 deep-sky
// objects in 50 zones each, a Tycho-2 zone of 1800 + 4100 stars, outlines of
// 3052 and 5700 points) is written to a temporary folder and used instead; the
// label of each result names the folder used.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "../tests/catalogs/catalogue_fixtures.h"
#include "catalogs/catalogue_set.h"
#include "catalogs/catalogue_steps.h"
#include "catalogs/constellations.h"
#include "catalogs/display_options.h"
#include "catalogs/faint_stars.h"
#include "catalogs/milky_way.h"
#include "catalogs/zone_catalogues.h"
#include "core/coordinates.h"
#include "core/planetary_theory.h"
#include "core/sky_state.h"

#ifndef ORBISTO_DATA_DIR
#define ORBISTO_DATA_DIR "data"
#endif

namespace {

using namespace orbisto;
namespace fixtures = orbisto::testing;

// Every body at a fixed place: the stand-in when the folder has no theory.
class FixedTheory : public PlanetaryTheory {
 public:
  double Tarvune(double, int body, int quantity) const override {
    if (quantity == kLongitude) return 0.3 + 0.5 * body;
    if (quantity == kLatitude) return 0.01 * body;
    return body == kMoon ? 0.00257 : 0.4 + 0.6 * body;
  }
};

// Random positions inside one of the 50 zones of the bright-star / deep-sky
// layout (declination bands of 4, 9, 12 zones per hemisphere).
void ZoneBox(int zone, double& ra0, double& ra1, double& dec0, double& dec1) {
  struct Band {
    int first, count;
    double dec0, dec1;
  };
  const Band bands[] = {{1, 4, 60, 90},    {5, 9, 30, 60},    {14, 12, 0, 30},
                        {26, 4, -90, -60}, {30, 9, -60, -30}, {39, 12, -30, 0}};
  for (const Band& b : bands) {
    if (zone < b.first || zone >= b.first + b.count) continue;
    const double width = 360.0 / b.count;
    ra0 = (zone - b.first) * width;
    ra1 = ra0 + width;
    dec0 = b.dec0;
    dec1 = b.dec1;
  }
}

std::string SyntheticFolder() {
  static fixtures::TempFolder temp;  // removed at exit
  static bool written = false;
  fixtures::TempFolder* folder = &temp;
  if (written) return folder->path();
  written = true;
  std::mt19937 rng(2002);
  std::uniform_real_distribution<double> u(0, 1);
  for (int zone = 1; zone <= kCatalogueZoneCount; ++zone) {
    double ra0 = 0, ra1 = 0, dec0 = 0, dec1 = 0;
    ZoneBox(zone, ra0, ra1, dec0, dec1);
    fixtures::Bytes stars, objects;
    const int starCount = 9096 / 50 + (zone <= 9096 % 50);
    const int objectCount = 10971 / 50 + (zone <= 10971 % 50);
    for (int i = 0; i < starCount; ++i) {
      fixtures::Star s;
      s.hr = i + 1;
      s.raDeg = ra0 + u(rng) * (ra1 - ra0);
      s.decDeg = dec0 + u(rng) * (dec1 - dec0);
      s.magnitudeHundredths = static_cast<int>(u(rng) * 800 - 100);
      fixtures::Append(stars, fixtures::StarBytes(s));
    }
    for (int i = 0; i < objectCount; ++i) {
      fixtures::DeepSky o;
      o.raDeg = static_cast<float>(ra0 + u(rng) * (ra1 - ra0));
      o.decDeg = static_cast<float>(dec0 + u(rng) * (dec1 - dec0));
      o.magnitude = static_cast<float>(u(rng) < 0.05 ? 79.9 : 6 + u(rng) * 10);
      fixtures::Append(objects, fixtures::DeepSkyBytes(o));
    }
    char name[32];
    std::snprintf(name, sizeof name, "bsc5/%02d.dat", zone);
    folder->Write(name, stars);
    std::snprintf(name, sizeof name, "sac/%02d.dat", zone);
    folder->Write(name, objects);
  }
  for (const auto& [part, count] : {std::pair{"tycho2-1", 1800}, std::pair{"tycho2-2", 4100}}) {
    fixtures::Bytes zone;
    for (int i = 0; i < count; ++i)
      fixtures::Append(zone, fixtures::Tycho2Bytes(static_cast<std::int32_t>(u(rng) * 3.75e7),
                                                   static_cast<std::int32_t>(u(rng) * 3.75e7),
                                                   0x86A0, 0x86A0, 0x1000 + 1100, 0x1000 + 1000));
    folder->Write(std::string(part) + "/001.dat", zone);
  }
  fixtures::Bytes vl1, vl2;
  for (int i = 0; i < 3052; ++i) {
    char p[16];
    std::snprintf(p, sizeof p, "%02d%02d00-%02d0000", (i / 127) % 24, (i * 7) % 60, i % 60);
    fixtures::Append(vl1, fixtures::OutlineRecord(p, kMilkyWay1RecordSize));
  }
  for (int i = 0; i < 5700; ++i) {  // 46 contours of 124 points, 0.5 degree apart
    char p[16];
    const int contour = i / 124, k = i % 124;
    const int halfDegrees = -60 + k;  // declination in half degrees
    std::snprintf(p, sizeof p, "%02d%02d00%c%02d%02d00", contour / 2, contour % 2 * 30,
                  halfDegrees < 0 ? '-' : '+', std::abs(halfDegrees) / 2,
                  std::abs(halfDegrees) % 2 * 30);
    fixtures::Append(vl2, fixtures::OutlineRecord(p, kMilkyWay2RecordSize));
  }
  folder->Write("voie-lactee/vl1.dat", vl1);
  folder->Write("voie-lactee/vl2.dat", vl2);
  return folder->path();
}

std::string DataFolder() {
  const char* env = std::getenv("ORBISTO_DATA");
  return env && *env ? env : ORBISTO_DATA_DIR;
}

// The data folder, or the synthetic one when it has no catalogues.
const std::string& Folder(bool* real) {
  static bool isReal = false;
  static const std::string path = [] {
    const std::string data = DataFolder();
    isReal = std::filesystem::exists(data + "/bsc5/01.dat");
    return isReal ? data : SyntheticFolder();
  }();
  *real = isReal;
  return path;
}

// The largest zone file of a Tycho-2 part.
int LargestZone(const std::string& folder, const char* part) {
  int best = 1;
  std::uintmax_t bestSize = 0;
  for (int zone = 1; zone <= kTycho2ZoneCount; ++zone) {
    std::error_code ec;
    char name[32];
    std::snprintf(name, sizeof name, "/%s/%03d.dat", part, zone);
    const std::uintmax_t size = std::filesystem::file_size(folder + name, ec);
    if (!ec && size > bestSize) {
      bestSize = size;
      best = zone;
    }
  }
  return best;
}

void BM_LoadBrightStarsAndDeepSky(benchmark::State& state) {
  bool real;
  const std::string& folder = Folder(&real);
  auto c = std::make_unique<CatalogueSet>();
  for (auto _ : state) {
    LoadBrightStarCatalogue(*c, folder);
    LoadDeepSkyCatalogue(*c, folder);
    benchmark::DoNotOptimize(c->deepSky.count);
  }
  state.counters["stars"] = c->stars.count;
  state.counters["deepSky"] = c->deepSky.count;
  state.SetLabel(real ? "data folder" : "synthetic folder");
}
BENCHMARK(BM_LoadBrightStarsAndDeepSky)->Unit(benchmark::kMillisecond);

void BM_LoadTycho2Zone(benchmark::State& state) {
  bool real;
  const std::string& folder = Folder(&real);
  const bool faint = state.range(0) == 2;
  const int zone = LargestZone(folder, faint ? "tycho2-2" : "tycho2-1");
  auto c = std::make_unique<CatalogueSet>();
  for (auto _ : state) {
    c->tycho2.count = 0;
    c->tycho2Faint.count = 0;
    if (faint)
      LoadTycho2FaintZone(*c, folder, zone);
    else
      LoadTycho2Zone(*c, folder, zone);
    benchmark::DoNotOptimize(c->tycho2.count + c->tycho2Faint.count);
  }
  state.counters["zone"] = zone;
  state.counters["stars"] = faint ? c->tycho2Faint.count : c->tycho2.count;
  state.SetLabel(std::string(real ? "data folder" : "synthetic folder") +
                 (faint ? ", part 2" : ", part 1"));
}
BENCHMARK(BM_LoadTycho2Zone)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A state at the default options with every catalogue of the folder loaded.
struct LoadedSkyState {
  std::unique_ptr<SkyState> sky = std::make_unique<SkyState>();
  DisplayOptions options;
  std::unique_ptr<CatalogueSet> catalogues = std::make_unique<CatalogueSet>();
};

LoadedSkyState LoadedSky(bool withTheory, std::string* label) {
  bool real;
  const std::string& folder = Folder(&real);
  LoadedSkyState loaded;
  SkyState* s = loaded.sky.get();
  CatalogueSet& c = *loaded.catalogues;
  LoadBrightStarCatalogue(c, folder);
  LoadDeepSkyCatalogue(c, folder);
  ReadMilkyWayOutline1(c, folder);
  ReadMilkyWayOutline2(c, folder);
  PrepareBorderSegments(c);
  std::shared_ptr<const PlanetaryTheory> theory;
  if (withTheory) theory = LoadPlanetaryTheory(DataFolder());
  *label = std::string(real ? "data folder" : "synthetic folder") +
           (theory ? ", planetary theory" : ", fixed planets");
  s->planetLibrary = theory ? theory : std::make_shared<FixedTheory>();
  s->year = 2024;
  s->month = 3;
  s->day = 20;
  s->hour = 22;
  UpdateObserverTerms(*s);
  ComputeSkyAndCatalogues(*s, loaded.options, c);
  return loaded;
}

void BM_ComputeSkyState(benchmark::State& state) {
  std::string label;
  LoadedSkyState loaded = LoadedSky(state.range(0) == 1, &label);
  SkyState* s = loaded.sky.get();
  for (auto _ : state) {
    s->minute += 1;  // a new instant every time
    if (s->minute >= 60) s->minute = 0;
    ComputeSkyAndCatalogues(*s, loaded.options, *loaded.catalogues);
    benchmark::DoNotOptimize(s->skyStateValid);
  }
  state.SetLabel(label);
}
BENCHMARK(BM_ComputeSkyState)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The catalogue steps alone (8 and 10) at one instant.
void BM_CatalogueSteps(benchmark::State& state) {
  std::string label;
  LoadedSkyState loaded = LoadedSky(false, &label);
  SkyState* s = loaded.sky.get();
  CatalogueSet& c = *loaded.catalogues;
  for (auto _ : state) {
    s->localSiderealTime = NormalizeAngle(s->localSiderealTime + 0.01);
    ConvertFaintZoneCentres(*s, loaded.options, c);
    ConvertCatalogueObjects(*s, loaded.options, c);
    ConvertMilkyWay(*s, loaded.options, c);
    benchmark::DoNotOptimize(c.stars[0].altitude);
  }
  state.SetLabel(label);
}
BENCHMARK(BM_CatalogueSteps)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
