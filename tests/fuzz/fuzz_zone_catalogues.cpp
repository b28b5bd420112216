// Random bytes as a bright-star or deep-sky zone file (the first byte picks
// the catalogue and the zone), then the horizontal-coordinate step that walks
// the zone ranges the decoding left behind.
#include <cstddef>
#include <cstdint>
#include <span>

#include "catalogs/catalogue_set.h"
#include "catalogs/catalogue_steps.h"
#include "catalogs/display_options.h"
#include "catalogs/zone_catalogues.h"
#include "core/sky_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbisto;
  static SkyState* s = [] {
    auto* state = new SkyState;
    state->localSiderealTime = 1.0;
    return state;
  }();
  static DisplayOptions* options = [] {
    auto* o = new DisplayOptions;
    // The constellation tables are fixed: leave them out of every run.
    o->showConstellationNames = false;
    o->showConstellationBorders = false;
    o->showConstellationFigures = false;
    return o;
  }();
  static CatalogueSet* catalogues = new CatalogueSet;
  if (size == 0) return 0;
  CatalogueSet& c = *catalogues;
  const int zone = data[0] % 52;  // 0 and 51 are no zones
  const std::span<const unsigned char> file(data + 1, size - 1);
  // Half the inputs start from a nearly full catalogue, to reach the capacity.
  const bool nearlyFull = data[0] & 0x80;
  c.stars.count = nearlyFull ? kBrightStarCapacity - 2 : 0;
  c.deepSky.count = nearlyFull ? kDeepSkyCapacity - 2 : 0;
  // Every zone empty up to there, as after a load of the zones before.
  for (int z = 0; z <= kCatalogueZoneCount; ++z) {
    c.starZones[z].end = c.stars.count;
    c.deepSkyZones[z].end = c.deepSky.count;
  }
  if (data[0] & 0x40)
    DecodeDeepSkyZone(c, file, zone);
  else
    DecodeBrightStarZone(c, file, zone);
  ConvertCatalogueObjects(*s, *options, c);
  return 0;
}
