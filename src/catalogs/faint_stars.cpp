/*
 * Divides the sky into numbered zones and decodes the binary star file of a zone. The band tables
 * serve both directions, from a position to the nearest zone and from a zone number to its centre.
 * A loader checks the number against the grid, reads the file under a size limit and decodes it,
 * leaving out implausible records and reporting their count. The Load functions share the
 * catalogue's readBuffer and star arrays, so they must not overlap on one CatalogueSet; the Apart
 * functions work with their own buffer and leave the catalogue alone.
 */
#include "catalogs/faint_stars.h"

#include <cmath>

#include "catalogs/catalogue_set.h"
#include "catalogs/file_read.h"
#include "catalogs/record_checks.h"
#include "core/coordinates.h"
#include "core/sky_state.h"
#include "core/units.h"

namespace orbisto {

namespace {

constexpr double kDeg = SkyState::degToRad;
using units::kPi;

// Sky2000: 15-degree bands of 24, 22, 19, 15, 9 and 3 zones from the equator out.
constexpr ZoneBand kSky2000Bands[] = {
    {7.5, 1, 24},     {22.5, 25, 22},   {37.5, 47, 19},  {52.5, 66, 15},
    {67.5, 81, 9},    {82.5, 90, 3},    {-7.5, 93, 24},  {-22.5, 117, 22},
    {-37.5, 139, 19}, {-52.5, 158, 15}, {-67.5, 173, 9}, {-82.5, 182, 3},
};

// Tycho-2: 7.5-degree bands of 48, 47, 46, 44, 40, 37, 32, 27, 22, 16, 10 and 4 zones.
constexpr ZoneBand kTycho2Bands[] = {
    {3.75, 1, 48},     {11.25, 49, 47},   {18.75, 96, 46},   {26.25, 142, 44},  {33.75, 186, 40},
    {41.25, 226, 37},  {48.75, 263, 32},  {56.25, 295, 27},  {63.75, 322, 22},  {71.25, 344, 16},
    {78.75, 360, 10},  {86.25, 370, 4},   {-3.75, 374, 48},  {-11.25, 422, 47}, {-18.75, 469, 46},
    {-26.25, 515, 44}, {-33.75, 559, 40}, {-41.25, 599, 37}, {-48.75, 636, 32}, {-56.25, 668, 27},
    {-63.75, 695, 22}, {-71.25, 717, 16}, {-78.75, 733, 10}, {-86.25, 743, 4},
};

// Zone numbers run on from band to band without a gap, 1 to 184 here and 1 to 746 for Tycho-2.
// Changing one band's zone count shifts the first zone of every band after it.
constexpr ZoneGrid kSky2000Grid{15.0, kSky2000Bands, kSky2000ZoneCount};
constexpr ZoneGrid kTycho2Grid{7.5, kTycho2Bands, kTycho2ZoneCount};

// Right ascension of the middle of a zone, in radians. In a band of 24 zones the first centre lies
// at 1/48 of the circle, 7.5 degrees, and the next at 22.5.
double SectorCentre(const ZoneBand& band, int zone) {
  const double n = band.zoneCount;
  return ((zone - band.firstZone) / n + 1.0 / (2.0 * n)) * 2.0 * kPi;
}

int FindZone(const ZoneGrid& grid, double ra, double dec) {
  const double halfWidth = grid.bandWidthDeg / 2.0 * kDeg;
  // A declination outside every band keeps this value, so the result is a usable zone number in
  // any case.
  int best = 1;
  double bestDistance = 0;
  bool found = false;
  for (const ZoneBand& band : grid.bands) {
    const double dDec = dec - band.centreDeclinationDeg * kDeg;
    if (std::fabs(dDec) > halfWidth) continue;
    for (int zone = band.firstZone; zone < band.firstZone + band.zoneCount; ++zone) {
      double dRa = NormalizeAngle(std::fabs(ra - SectorCentre(band, zone)));
      // Takes the shorter way round the circle: from 359 degrees to a centre at 7.5 the difference
      // is 351.5, which becomes 8.5.
      if (dRa > kPi) dRa = 2.0 * kPi - dRa;
      // All zones of a band share dDec, so within it only dRa decides. The combined distance
      // matters when a declination on a border admits two bands.
      const double d = std::sqrt(dRa * dRa + dDec * dDec);
      if (!found || d < bestDistance) {  // strictly nearer: ties keep the lower number
        best = zone;
        bestDistance = d;
        found = true;
      }
    }
  }
  return best;
}

void FillCentres(const ZoneGrid& grid, FaintZoneCentre* centres) {
  // Element 0 stays unused: centres is indexed by zone number and needs zoneCount + 1 elements.
  for (int zone = 1; zone <= grid.zoneCount; ++zone) {
    FaintZoneCentre& z = centres[zone];
    FaintZoneCentreOf(grid, zone, z.rightAscension, z.declination);
    z.altitude = z.azimuth = z.spare = 0;
  }
}

void DecodeTycho2(RecordArray<Tycho2Record>& stars, std::span<const unsigned char> file,
                  int* dropped) {
  constexpr double kUnit = kDeg / 5000000.0;  // positions in 1/5000000 degree
  // Whole records only; leftover bytes at the end of the file are ignored.
  const std::size_t records = file.size() / kTycho2RecordSize;
  int bad = 0;
  for (std::size_t i = 0; i < records && !stars.full(); ++i) {
    const unsigned char* p = file.data() + i * kTycho2RecordSize;
    const unsigned a = LoadU16(p + 8), b = LoadU16(p + 10);
    const unsigned cWord = LoadU16(p + 16), dWord = LoadU16(p + 18);
    // The visual magnitude decides the drawing; the blue one only the colour.
    if (!PlausiblePosition(LoadI32(p) / 5000000.0, LoadI32(p + 4) / 5000000.0) ||
        !PlausibleMagnitude((static_cast<int>(dWord & 0x0FFF) - 200) / 100.0)) {
      ++bad;
      continue;
    }
    Tycho2Record& s = stars.Append();
    s.rightAscension = LoadI32(p) * kUnit;
    s.declination = LoadI32(p + 4) * kUnit;
    s.azimuth = s.altitude = 0;
    // Magnitudes in hundredths offset by 200; proper motions in tenths of
    // mas/yr offset by 100000, 20 bits split over two words.
    s.magnitudeBT = (static_cast<int>(cWord & 0x0FFF) - 200) / 100.0;
    // The cast to int comes before the subtraction because stored values below 200 stand for
    // negative magnitudes: 150 gives -0.5, where unsigned arithmetic would wrap round.
    s.magnitudeVT = (static_cast<int>(dWord & 0x0FFF) - 200) / 100.0;
    // The word's upper four bits extend the 16-bit value. With cWord 0x14B0 and a = 34564, the low
    // part 0x4B0 is 1200, magnitude 10.00, and the motion is 65536 + 34564 = 100100, or 10.0
    // mas/yr.
    s.pmRa = (static_cast<double>((cWord >> 12) * 65536 + a) - 100000.0) / 10.0;
    s.pmDec = (static_cast<double>((dWord >> 12) * 65536 + b) - 100000.0) / 10.0;
  }
  if (dropped) *dropped = bad;
}

void DecodeSky2000(RecordArray<Sky2000Record>& stars, std::span<const unsigned char> file,
                   int* dropped) {
  constexpr double kUnit = kDeg / 100000.0;  // positions in 0.00001 degree
  const std::size_t records = file.size() / kSky2000RecordSize;
  int bad = 0;
  for (std::size_t i = 0; i < records && !stars.full(); ++i) {
    const unsigned char* p = file.data() + i * kSky2000RecordSize;
    if (!PlausiblePosition(LoadI32(p) / 100000.0, LoadI32(p + 4) / 100000.0) ||
        !PlausibleMagnitude(LoadI16(p + 8) / 100.0)) {
      ++bad;
      continue;
    }
    Sky2000Record& s = stars.Append();
    s.rightAscension = LoadI32(p) * kUnit;
    s.declination = LoadI32(p + 4) * kUnit;
    s.magnitude = LoadI16(p + 8) / 100.0;
    s.colorIndex = LoadI16(p + 10);
    s.companionMagnitudeDifference = LoadI16(p + 12);
    CopyField(s.spectralClass, p + 20, 3);
    CopyField(s.dmPrefix, p + 23, 2);
    s.dm = LoadI32(p + 28);
    s.hd = LoadI32(p + 32);
    s.sao = LoadI32(p + 36);
    s.azimuth = s.altitude = 0;
  }
  if (dropped) *dropped = bad;
}

bool ValidZone(const ZoneGrid& grid, int zone) { return zone >= 1 && zone <= grid.zoneCount; }

}  // namespace

const ZoneGrid& Sky2000Grid() { return kSky2000Grid; }
const ZoneGrid& Tycho2Grid() { return kTycho2Grid; }

// Returns false and leaves ra and dec unchanged when no band holds the zone.
bool FaintZoneCentreOf(const ZoneGrid& grid, int zone, double& ra, double& dec) {
  for (const ZoneBand& band : grid.bands) {
    if (zone >= band.firstZone && zone < band.firstZone + band.zoneCount) {
      ra = SectorCentre(band, zone);
      dec = band.centreDeclinationDeg * kDeg;
      return true;
    }
  }
  return false;
}

void InitFaintZoneCentres(CatalogueSet& c) {
  FillCentres(kSky2000Grid, c.sky2000Zones);
  FillCentres(kTycho2Grid, c.tycho2Zones);
}

int FindSky2000Zone(double ra, double dec) { return FindZone(kSky2000Grid, ra, dec); }
int FindTycho2Zone(double ra, double dec) { return FindZone(kTycho2Grid, ra, dec); }

void DecodeSky2000Zone(CatalogueSet& c, std::span<const unsigned char> file, int* dropped) {
  DecodeSky2000(c.sky2000, file, dropped);
}

void DecodeTycho2Zone(CatalogueSet& c, std::span<const unsigned char> file, bool faintPart,
                      int* dropped) {
  // Both parts have the same record layout and differ only in the array they fill.
  DecodeTycho2(faintPart ? c.tycho2Faint : c.tycho2, file, dropped);
}

bool LoadSky2000Zone(CatalogueSet& c, const std::string& installPath, int zone) {
  if (!ValidZone(kSky2000Grid, zone)) return false;
  const std::string path = ZoneFilePath(installPath, "sky2000", zone, 3);
  if (!ReadBoundedFile(path, c.readBuffer, FileLimit(kSky2000Capacity, kSky2000RecordSize)))
    return false;
  int dropped = 0;
  // Decoding appends and nothing here empties the array, so clearing the stars of earlier zones is
  // up to the caller. A failed read returns before this point and leaves the stars as they were.
  DecodeSky2000Zone(c, c.readBuffer, &dropped);
  NoteDroppedRecords(path, dropped);
  return true;
}

bool LoadTycho2Zone(CatalogueSet& c, const std::string& installPath, int zone) {
  if (!ValidZone(kTycho2Grid, zone)) return false;
  const std::string path = ZoneFilePath(installPath, "tycho2-1", zone, 3);
  if (!ReadBoundedFile(path, c.readBuffer, FileLimit(kTycho2Capacity, kTycho2RecordSize)))
    return false;
  int dropped = 0;
  DecodeTycho2Zone(c, c.readBuffer, false, &dropped);
  NoteDroppedRecords(path, dropped);
  return true;
}

bool LoadTycho2FaintZone(CatalogueSet& c, const std::string& installPath, int zone) {
  if (!ValidZone(kTycho2Grid, zone)) return false;
  const std::string path = ZoneFilePath(installPath, "tycho2-2", zone, 3);
  if (!ReadBoundedFile(path, c.readBuffer, FileLimit(kTycho2FaintCapacity, kTycho2RecordSize)))
    return false;
  int dropped = 0;
  DecodeTycho2Zone(c, c.readBuffer, true, &dropped);
  NoteDroppedRecords(path, dropped);
  return true;
}

namespace {

// Reads a whole zone file into an array sized for it and hands back its
// records.
template <class Record, class Decode>
bool ReadZoneApart(const std::string& path, std::size_t recordSize, std::size_t limit,
                   Decode decode, std::vector<Record>& out) {
  std::vector<unsigned char> buffer;
  out.clear();
  if (!ReadBoundedFile(path, buffer, limit)) return false;
  // Sized from the file itself, so decoding cannot stop early for lack of room; dropped records
  // only leave places unfilled.
  RecordArray<Record> records(static_cast<int>(buffer.size() / recordSize));
  int dropped = 0;
  decode(records, buffer, &dropped);
  NoteDroppedRecords(path, dropped);
  out.assign(records.loaded().begin(), records.loaded().end());
  return true;
}

}  // namespace

bool ReadSky2000ZoneApart(const std::string& installPath, int zone,
                          std::vector<Sky2000Record>& out) {
  // Cleared here as well because an invalid zone returns before ReadZoneApart does it; on failure
  // the caller gets an empty list, not the previous zone's stars.
  out.clear();
  if (!ValidZone(kSky2000Grid, zone)) return false;
  return ReadZoneApart(ZoneFilePath(installPath, "sky2000", zone, 3), kSky2000RecordSize,
                       FileLimit(kSky2000Capacity, kSky2000RecordSize), DecodeSky2000, out);
}

// Reads the first Tycho-2 file of the zone only; the stars of the faint part are not included.
bool ReadTycho2ZoneApart(const std::string& installPath, int zone, std::vector<Tycho2Record>& out) {
  out.clear();
  if (!ValidZone(kTycho2Grid, zone)) return false;
  return ReadZoneApart(ZoneFilePath(installPath, "tycho2-1", zone, 3), kTycho2RecordSize,
                       FileLimit(kTycho2Capacity, kTycho2RecordSize), DecodeTycho2, out);
}

}  // namespace orbisto
