// Random bytes as either Milky Way outline file, then the conversion of the
// contours to horizontal coordinates.
#include <cstddef>
#include <cstdint>
#include <span>

#include "catalogs/catalogue_set.h"
#include "catalogs/catalogue_steps.h"
#include "catalogs/display_options.h"
#include "catalogs/milky_way.h"
#include "core/sky_state.h"

// The low bit of the first byte picks the decoder for the remaining bytes, then both outlines'
// counts are checked against their arrays before the conversion uses the same catalogue set, which
// is kept from one input to the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbisto;
  static SkyState* s = [] {
    auto* state = new SkyState;
    state->localSiderealTime = 2.0;
    return state;
  }();
  static const DisplayOptions* options = new DisplayOptions;
  static CatalogueSet* catalogues = new CatalogueSet;
  // Without a first byte, size - 1 below would wrap around to a huge length.
  if (size == 0) return 0;
  CatalogueSet& c = *catalogues;
  const std::span<const unsigned char> file(data + 1, size - 1);
  if (data[0] & 1)
    DecodeMilkyWayOutline2(c.milkyWay2, file);
  else
    DecodeMilkyWayOutline1(c.milkyWay1, file);
  for (const MilkyWayOutline* o : {&c.milkyWay1, &c.milkyWay2}) {
    if (o->contourCount < 0 || o->contourCount > static_cast<int>(o->contours.size()))
      __builtin_trap();
    // Covers slots past contourCount too; with firstSlot 1, a count equal to points.size() already
    // traps.
    for (const MilkyWayContour& k : o->contours)
      if (k.count < 0 || o->firstSlot + k.count > static_cast<int>(k.points.size()))
        __builtin_trap();
  }
  ConvertMilkyWay(*s, *options, c);
  return 0;
}
