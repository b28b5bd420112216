/*
 * Pairs deep-sky objects with their pictures in two steps, so that drawing needs no name
 * comparison. ResolveDeepSkyPictures searches the loaded catalogue for each table row and stores
 * the row's index in deepSkyPictureEntry, at the object's own index. DeepSkyPictureFor later reads
 * that slot and turns the row into a picture and a corrected size and angle. The slots go by
 * position in deepSky, so they hold only until the catalogue is loaded again.
 */
#include "catalogs/deep_sky_pictures.h"

#include <cctype>
#include <cstring>
#include <string>

#include "catalogs/catalogue_set.h"
#include "core/units.h"

namespace orbisto {

namespace {

using units::kPi;

// Rows may stand in any order, since what is stored per object is the row index, not the picture
// number: M 31 is row 13 and shows picture 1. Picture 3 is absent here because kGlobularCluster
// uses it.
constexpr DeepSkyPictureEntry kEntries[] = {
    {"M 74", 19, 300, 1.2, 0, false},
    {"M 77", 21, 200, 1.2, 0, false},
    {"M 1", 2, 200, 1.2, kPi / 2, false},
    {"M 96", 28, 150, 1.3, 0.7, false},
    {"M 65", 18, 200, 1.9, 1.5, false},
    {"M 99", 25, 200, 1.9, 0, false},
    {"M 61", 15, 150, 1.2, 0, false},
    {"M 100", 11, 200, 1, 0, false},
    {"M 87", 26, 300, 1, 0, false},
    {"M 64", 17, 200, 1, -1.1, false},
    {"M 27", 4, 200, 1, kPi / 2, false},
    {"M 32", -1, 0, 1, 0, false},  // M31's companions, inside its picture
    {"M 110", -1, 0, 1, 0, false},
    {"M 31", 1, 300, 1 / 1.7, -0.1, false},
    {"M 33", 6, 300, 1.2, -0.5, false},
    {"M 97", 24, 200, 1.4, 0, false},
    {"M 109", 14, 200, 1.1, -0.4, false},
    {"M 106", 13, 200, 1, -0.9, false},
    {"M 94", 23, 300, 1.6, kPi / 2, false},
    {"M 63", 16, 200, 1.6, 0, false},
    {"M 51", 7, 300, 1.9, kPi, false},
    {"NGC 5195", -1, 0, 1, 0, true},  // M51's companion, inside its picture
    {"M 101", 12, 300, 1.3, 3.0, false},
    {"M 57", 5, 200, 1, -0.9, false},
    {"M 81", 20, 300, 1, 0.8, false},
    {"M 42", 0, 200, 0.6, -1.5, false},
    {"M 43", -1, 0, 1, 0, false},  // M42's neighbour, inside its picture
    {"M 104", 8, 300, 1.1, 0, false},
    {"M 83", 22, 300, 1.5, 0, false},
    {"M 20", 9, 300, 0.9, 0, false},
    {"M 8", 10, 400, 0.8, -1.5, false},
    {"M 17", 27, 200, 1, 0, false},
};
constexpr DeepSkyPictureEntry kGlobularCluster{"", kGlobularClusterPicture, 300, 1, 0, false};

// A designation without its spaces, in capitals: "M 31" and "m31" are one.
std::string Key(const char* text, std::size_t length) {
  std::string k;
  // The length bound matters for a name that fills its whole field and has no terminating zero.
  for (std::size_t i = 0; i < length && text[i]; ++i)
    if (text[i] != ' ')
      k.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(text[i]))));
  return k;
}

}  // namespace

void ResolveDeepSkyPictures(CatalogueSet& c) {
  c.deepSkyPictureEntry.assign(static_cast<std::size_t>(c.deepSky.capacity()), -1);
  for (int e = 0; e < static_cast<int>(std::size(kEntries)); ++e) {
    const std::string wanted = Key(kEntries[e].designation, std::strlen(kEntries[e].designation));
    for (int i = 0; i < c.deepSky.count; ++i) {
      const DeepSkyRecord& o = c.deepSky[i];
      if (Key(o.name, sizeof o.name) == wanted || Key(o.otherName, sizeof o.otherName) == wanted) {
        // The slot is a signed byte, enough for the 32 rows here; row indices above 127 would not
        // fit.
        c.deepSkyPictureEntry[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(e);
        break;
      }
    }
  }
}

DeepSkyPicture DeepSkyPictureFor(const CatalogueSet& c, int index, bool picture7Loaded,
                                 double& halfSize, double& angle) {
  if (index < 0 || index >= c.deepSky.count) return {};
  const DeepSkyPictureEntry* entry = nullptr;
  // Tested before the table, so a globular cluster needs no row.
  if (std::strstr(c.deepSky[index].typeCode, "Gb")) {
    entry = &kGlobularCluster;
  } else if (static_cast<std::size_t>(index) < c.deepSkyPictureEntry.size()) {
    const int e = c.deepSkyPictureEntry[static_cast<std::size_t>(index)];
    if (e < 0) return {};
    entry = &kEntries[e];
    if (entry->hiddenOnlyUnderPicture7 && !picture7Loaded) return {};
  } else {
    return {};
  }
  // Both values are changed in place, so pass fresh ones for each call: a second call on the same
  // variables would apply the factor and the angle twice.
  halfSize *= entry->sizeFactor;
  angle += entry->angle;
  return {true, entry->picture, entry->nominalSize, entry == &kGlobularCluster};
}

}  // namespace orbisto
