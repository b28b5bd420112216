// The two catalogues read whole at start, each from 50 zone files of fixed
// binary records: the bright stars ("bsc5/NN.dat", 52-byte records) and the
// deep-sky objects ("sac/NN.dat", 132-byte records).
#pragma once

#include <span>
#include <string>

namespace orbisto {

struct CatalogueSet;

inline constexpr int kStarRecordSize = 52;
inline constexpr int kDeepSkyRecordSize = 132;

// Reads zone `zone` (1..50) and appends its stars after those already loaded,
// up to the array's capacity; then sets the zone's centre (middle of its
// bounding box in right ascension and declination) and its end index. False,
// with the zone table untouched, when the file cannot be read whole.
bool LoadBrightStarZone(CatalogueSet& c, const std::string& installPath, int zone);
bool LoadDeepSkyZone(CatalogueSet& c, const std::string& installPath, int zone);

// The decoding half of the loaders: the bytes of one zone file. A trailing
// partial record is ignored, and so is a record whose values no object can
// have (a star magnitude outside -2..20, a deep-sky one outside -2..30 and
// 79..100 for "unknown"; a position outside the sphere's ranges; a deep-sky
// size below 0 or above 3000 arcminutes): *dropped counts those. The loaders note a zone
// with dropped records once, naming its file. False only for a zone number
// out of 1..50.
bool DecodeBrightStarZone(CatalogueSet& c, std::span<const unsigned char> file, int zone,
                          int* dropped = nullptr);
bool DecodeDeepSkyZone(CatalogueSet& c, std::span<const unsigned char> file, int zone,
                       int* dropped = nullptr);

// Empties the catalogue and loads zones 1..50 in order. A zone that cannot be
// read contributes no objects: its end index is the previous zone's. Returns
// the result of the last zone's load (the deep-sky check at start-up wants it).
bool LoadBrightStarCatalogue(CatalogueSet& c, const std::string& installPath);
bool LoadDeepSkyCatalogue(CatalogueSet& c, const std::string& installPath);

}  // namespace orbisto
