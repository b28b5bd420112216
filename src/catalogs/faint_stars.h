// The faint-star catalogues, cut into fixed sky zones and loaded a few zones at
// a time around the field of view: Sky2000 (184 zones, "sky2000/NNN.dat",
// 40-byte records) and Tycho-2 in two parts sharing one grid of 746 zones
// ("tycho2-1/NNN.dat" and the fainter "tycho2-2/NNN.dat", 20-byte records).
#pragma once

#include <span>
#include <string>
#include <vector>

namespace orbisto {

struct CatalogueSet;
struct Sky2000Record;
struct Tycho2Record;

inline constexpr int kSky2000RecordSize = 40;
inline constexpr int kTycho2RecordSize = 20;

// A zone grid: declination bands of equal width, numbered from the equator
// northward, then from the equator southward; each band cut into equal
// right-ascension sectors.
struct ZoneBand {
  double centreDeclinationDeg;
  int firstZone;
  int zoneCount;
};

struct ZoneGrid {
  double bandWidthDeg;
  std::span<const ZoneBand> bands;  // in zone-number order
  int zoneCount;
};

const ZoneGrid& Sky2000Grid();
const ZoneGrid& Tycho2Grid();

// Centre of zone `zone` (1..zoneCount) of a grid, radians; false for a zone
// number outside the grid.
bool FaintZoneCentreOf(const ZoneGrid& grid, int zone, double& ra, double& dec);

// Fills the zone-centre tables of both grids (their horizontal coordinates are
// kept current by ComputeSkyState).
void InitFaintZoneCentres(CatalogueSet& c);

// The zone whose centre is nearest to (ra, dec) among those whose band holds
// the declination; ties go to the lower number, and 1 when no band holds it.
// The distance is sqrt(dRA^2 + dDec^2) with dRA folded to 0..pi, without the
// cos dec factor.
int FindSky2000Zone(double ra, double dec);
int FindTycho2Zone(double ra, double dec);

// Append zone `zone`'s stars to the catalogue's current selection until its
// capacity is reached (the caller empties the selection first by setting its
// count to 0). False when the file cannot be read whole or the zone number is
// outside the grid; a full selection takes nothing and still succeeds.
bool LoadSky2000Zone(CatalogueSet& c, const std::string& installPath, int zone);
bool LoadTycho2Zone(CatalogueSet& c, const std::string& installPath, int zone);
bool LoadTycho2FaintZone(CatalogueSet& c, const std::string& installPath, int zone);

// One zone of Sky2000 or of Tycho-2 part 1 read into an array of the caller's,
// leaving the chart's selection as the drawing loaded it (the star reports
// and the catalogue-number search read zones this way). False, with `out`
// empty, when the file cannot be read whole or the zone is outside the grid.
bool ReadSky2000ZoneApart(const std::string& installPath, int zone,
                          std::vector<Sky2000Record>& out);
bool ReadTycho2ZoneApart(const std::string& installPath, int zone, std::vector<Tycho2Record>& out);

// The decoding half of the loaders; a trailing partial record is ignored, and
// so is a record no star can have (a position outside the sphere, a visual
// magnitude outside -2..20): *dropped counts those, and the loaders note a
// zone with any once, naming its file.
void DecodeSky2000Zone(CatalogueSet& c, std::span<const unsigned char> file,
                       int* dropped = nullptr);
void DecodeTycho2Zone(CatalogueSet& c, std::span<const unsigned char> file, bool faintPart,
                      int* dropped = nullptr);

}  // namespace orbisto
