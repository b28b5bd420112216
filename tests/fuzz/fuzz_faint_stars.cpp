// Random bytes as a Sky2000 or Tycho-2 zone file appended to a selection that
// may be close to its capacity, and random positions for the zone finders.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "catalogs/catalogue_set.h"
#include "catalogs/faint_stars.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbisto;
  static CatalogueSet* c = new CatalogueSet;
  if (size < 17) return 0;
  double ra, dec;
  std::memcpy(&ra, data + 1, 8);
  std::memcpy(&dec, data + 9, 8);
  const int sky = FindSky2000Zone(ra, dec);
  const int tycho = FindTycho2Zone(ra, dec);
  if (sky < 1 || sky > kSky2000ZoneCount || tycho < 1 || tycho > kTycho2ZoneCount) __builtin_trap();
  const std::span<const unsigned char> file(data + 17, size - 17);
  const int fill = data[0] & 0x3F;  // free records left in the selection
  c->sky2000.count = kSky2000Capacity - fill;
  c->tycho2.count = kTycho2Capacity - fill;
  c->tycho2Faint.count = kTycho2FaintCapacity - fill;
  switch (data[0] >> 6) {
    case 0:
      DecodeSky2000Zone(*c, file);
      break;
    case 1:
      DecodeTycho2Zone(*c, file, false);
      break;
    default:
      DecodeTycho2Zone(*c, file, true);
      break;
  }
  if (c->sky2000.count > kSky2000Capacity || c->tycho2.count > kTycho2Capacity ||
      c->tycho2Faint.count > kTycho2FaintCapacity)
    __builtin_trap();
  return 0;
}
