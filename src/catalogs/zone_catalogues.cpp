/*
 * Fills the star and deep-sky arrays from binary zone files and records, for each zone, where its
 * objects end in the array, its centre and its angular radius. A catalogue load empties the array
 * and walks the zones in ascending order; each file goes through the shared read buffer to a
 * decoder, which checks each record before appending it. A zone's objects run from the previous
 * zone's end index up to its own, so zones have to be decoded in order, with entry 0 as the
 * starting point. Files that cannot be read leave an empty range, and the walk carries on.
 */
#include "catalogs/zone_catalogues.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "catalogs/catalogue_set.h"
#include "catalogs/file_read.h"
#include "catalogs/record_checks.h"
#include "core/sky_state.h"

namespace orbisto {

namespace {

constexpr double kDeg = SkyState::degToRad;

// The bounding box of a zone's positions, from an extent that any position
// widens. An empty zone keeps it and gets the centre (5e49, 0): never above the
// horizon, and with no objects to show anyway.
struct ZoneExtent {
  double minRa = 1e50, maxRa = 1e-50, minDec = 1e50, maxDec = -1e50;
  void Add(double ra, double dec) {
    minRa = std::min(minRa, ra);
    maxRa = std::max(maxRa, ra);
    minDec = std::min(minDec, dec);
    maxDec = std::max(maxDec, dec);
  }
  void Store(CatalogueZone& z, int end) const {
    z.centreRightAscension = (minRa + maxRa) / 2.0;
    z.centreDeclination = (minDec + maxDec) / 2.0;
    z.end = end;
  }
};

// The farthest member's distance from the zone centre, radians.
template <class Record>
void StoreZoneRadius(CatalogueZone& z, const RecordArray<Record>& records, int begin) {
  // Needs the centre and end index already in the zone, so ZoneExtent::Store has to run first.
  const double cd0 = std::cos(z.centreDeclination), sd0 = std::sin(z.centreDeclination);
  // The smallest cosine belongs to the largest separation, so one acos at the end is enough. A
  // zone without objects keeps 1 and gets radius 0; a smallest cosine of 0.5 gives 60 degrees,
  // stored as about 1.047.
  double minCos = 1.0;
  for (int i = std::max(begin, 0); i < z.end; ++i) {
    const double dec = records[i].declination;
    const double c =
        sd0 * std::sin(dec) +
        cd0 * std::cos(dec) * std::cos(records[i].rightAscension - z.centreRightAscension);
    minCos = std::min(minCos, c);
  }
  // Rounding can push the cosine just past 1 in size, where acos would return NaN.
  z.radius = std::acos(std::clamp(minCos, -1.0, 1.0));
}

// Zone 0 is refused because its table entry only supplies the start index of zone 1.
bool ValidZone(int zone) { return zone >= 1 && zone <= kCatalogueZoneCount; }

// Copies a space-padded name of `width` characters keeping at most width - 1
// and dropping the trailing spaces.
void CopyTrimmedName(char* out, const unsigned char* in, std::size_t width) {
  // With width 18, "NGC 224" padded with spaces shrinks from 17 to 7 characters. Inner spaces
  // stay, and an all-blank field gives an empty string.
  std::size_t n = width - 1;
  while (n > 0 && in[n - 1] == ' ') --n;
  std::memcpy(out, in, n);
  out[n] = '\0';
}

// The zone number is checked before the file is read, and a failed read returns before the decoder
// can touch the array or the zone table. The buffer is reused, so its bytes last only until the
// next load.
template <class Decode>
bool LoadZoneFile(CatalogueSet& c, const std::string& path, int zone, std::size_t limit,
                  Decode decode) {
  if (!ValidZone(zone)) return false;
  if (!ReadBoundedFile(path, c.readBuffer, limit)) return false;
  int dropped = 0;
  const bool decoded = decode(c, std::span<const unsigned char>(c.readBuffer), zone, &dropped);
  NoteDroppedRecords(path, dropped);
  return decoded;
}

template <class LoadZone>
bool LoadAllZones(CatalogueSet& c, CatalogueZone* zones, int& count, const std::string& installPath,
                  LoadZone load) {
  // This is the array's own counter, passed by reference: zeroing it discards the old records, and
  // the first zone then begins at index 0.
  count = 0;
  zones[0].end = 0;
  bool loaded = false;
  for (int zone = 1; zone <= kCatalogueZoneCount; ++zone) {
    loaded = load(c, installPath, zone);
    if (!loaded) zones[zone].end = zones[zone - 1].end;  // an empty range
  }
  return loaded;
}

}  // namespace

bool DecodeBrightStarZone(CatalogueSet& c, std::span<const unsigned char> file, int zone,
                          int* dropped) {
  if (!ValidZone(zone)) return false;
  ZoneExtent extent;
  int bad = 0;
  const std::size_t records = file.size() / kStarRecordSize;
  for (std::size_t i = 0; i < records && !c.stars.full(); ++i) {
    const unsigned char* p = file.data() + i * kStarRecordSize;
    // Checked before Append, so a rejected record takes no slot in the array. Magnitudes are
    // stored in hundredths (146 is 1.46) and angles in 1/100000 degree (18000000 is 180 degrees).
    if (!PlausibleMagnitude(LoadI16(p + 20) / 100.0) ||
        !PlausiblePosition(LoadI32(p + 8) / 100000.0, LoadI32(p + 12) / 100000.0)) {
      ++bad;
      continue;
    }
    StarRecord& s = c.stars.Append();
    s.hd = LoadI32(p);
    s.hr = LoadI32(p + 4);
    s.rightAscension = LoadI32(p + 8) / 100000.0 * kDeg;
    s.declination = LoadI32(p + 12) / 100000.0 * kDeg;
    // Proper motions in whole mas/yr (mu_alpha cos delta, mu_delta); zero in
    // files that have none.
    s.pmRa = static_cast<float>(LoadI16(p + 16));
    s.pmDec = static_cast<float>(LoadI16(p + 18));
    // The position of date starts out equal to the catalogue position.
    s.rightAscensionOfDate = s.rightAscension;
    s.declinationOfDate = s.declination;
    s.magnitude = LoadI16(p + 20) / 100.0;
    s.colorIndex = LoadI16(p + 22);
    CopyField(s.constellation, p + 24, 3);
    s.flamsteed = p[27];
    CopyField(s.bayer, p + 28, 4);
    CopyField(s.spectralClass, p + 32, 20);
    s.azimuth = 0;
    s.altitude = 0;
    extent.Add(s.rightAscension, s.declination);
  }
  extent.Store(c.starZones[zone], c.stars.count);
  // NaN compares unequal to every date, itself included, so no date can match this one.
  c.starMotionJulianDay = std::numeric_limits<double>::quiet_NaN();  // new stars to move
  StoreZoneRadius(c.starZones[zone], c.stars, c.starZones[zone - 1].end);
  if (dropped) *dropped = bad;
  return true;
}

bool DecodeDeepSkyZone(CatalogueSet& c, std::span<const unsigned char> file, int zone,
                       int* dropped) {
  if (!ValidZone(zone)) return false;
  ZoneExtent extent;
  int bad = 0;
  const std::size_t records = file.size() / kDeepSkyRecordSize;
  for (std::size_t i = 0; i < records && !c.deepSky.full(); ++i) {
    const unsigned char* p = file.data() + i * kDeepSkyRecordSize;
    const double magnitude = LoadF32(p + 8);
    const double large = LoadF32(p + 16), small = LoadF32(p + 20);
    const bool known = PlausibleMagnitude(magnitude, kFaintestDeepSkyMagnitude);
    const bool unknown = magnitude >= kUnknownMagnitude && magnitude <= kLargestUnknownMagnitude;
    // The ranges are written as negated "inside" tests because comparisons with NaN are false: a
    // NaN magnitude or size therefore fails and the record is dropped.
    if (!(known || unknown) || !PlausiblePosition(LoadF32(p), LoadF32(p + 4)) ||
        !(large >= 0.0 && large <= kLargestSizeArcmin) ||
        !(small >= 0.0 && small <= kLargestSizeArcmin) || !std::isfinite(LoadF32(p + 12))) {
      ++bad;
      continue;
    }
    DeepSkyRecord& o = c.deepSky.Append();
    o.rightAscension = static_cast<float>(LoadF32(p) * kDeg);
    o.declination = static_cast<float>(LoadF32(p + 4) * kDeg);
    o.magnitude = LoadF32(p + 8);
    o.surfaceBrightness = LoadF32(p + 12);
    // A size of 60 arcminutes becomes 1 degree, about 0.01745 radians.
    o.largeSize = static_cast<float>(LoadF32(p + 16) * kDeg / 60.0);  // arcminutes
    o.smallSize = static_cast<float>(LoadF32(p + 20) * kDeg / 60.0);
    o.positionAngle = p[24];
    // The text fields sit at fixed offsets; bytes 25, 62, 66, 70 and 121 of the record are not
    // read.
    CopyTrimmedName(o.name, p + 26, 18);
    CopyField(o.otherName, p + 44, 18);
    CopyField(o.typeCode, p + 63, 3);
    CopyField(o.constellation, p + 67, 3);
    CopyField(o.description, p + 71, 50);
    CopyField(o.objectClass, p + 122, 10);
    o.azimuth = 0;
    o.altitude = 0;
    extent.Add(o.rightAscension, o.declination);
  }
  extent.Store(c.deepSkyZones[zone], c.deepSky.count);
  // The previous zone's end is this zone's first index, so that entry must already be set for the
  // current load.
  StoreZoneRadius(c.deepSkyZones[zone], c.deepSky, c.deepSkyZones[zone - 1].end);
  if (dropped) *dropped = bad;
  return true;
}

bool LoadBrightStarZone(CatalogueSet& c, const std::string& installPath, int zone) {
  return LoadZoneFile(c, ZoneFilePath(installPath, "bsc5", zone, 2), zone,
                      FileLimit(kBrightStarCapacity, kStarRecordSize), DecodeBrightStarZone);
}

bool LoadDeepSkyZone(CatalogueSet& c, const std::string& installPath, int zone) {
  return LoadZoneFile(c, ZoneFilePath(installPath, "sac", zone, 2), zone,
                      FileLimit(kDeepSkyCapacity, kDeepSkyRecordSize), DecodeDeepSkyZone);
}

bool LoadBrightStarCatalogue(CatalogueSet& c, const std::string& installPath) {
  return LoadAllZones(c, c.starZones, c.stars.count, installPath, LoadBrightStarZone);
}

bool LoadDeepSkyCatalogue(CatalogueSet& c, const std::string& installPath) {
  return LoadAllZones(c, c.deepSkyZones, c.deepSky.count, installPath, LoadDeepSkyZone);
}

}  // namespace orbisto
