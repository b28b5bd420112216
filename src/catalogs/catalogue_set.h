// The loaded catalogues of one sky view: the bright stars and the deep-sky
// objects (read whole at start), the current selections of the two faint-star
// catalogues, the zone grids, the Milky Way outlines and the computed parts of
// the built-in constellation tables. Every array is allocated once, when the
// set is made, at its fixed capacity; loaders only refill it and keep a count
// of valid records beside it.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "catalogs/sky_direction.h"
#include "core/units.h"

namespace orbisto {

// ---- capacities ---------------------------------------------------------------
inline constexpr int kCatalogueZoneCount = 50;  // bright-star and deep-sky zone files
inline constexpr int kBrightStarCapacity = 9100;
inline constexpr int kDeepSkyCapacity = 11000;
// The faint-star arrays hold the largest selection one drawing pass can load
// (every zone listed for a 1920 x 1080 window at the lowest zoom that uses
// the catalogue, in any projection; projection 1 at low zoom lists the most),
// measured on our data by tools/catalogs/validate.py, with room to spare; the
// validator reads these numbers and fails when a selection comes near them.
inline constexpr int kSky2000Capacity = 72000;      // worst 63,446 (projection 1, zoom 3.01)
inline constexpr int kTycho2Capacity = 36000;       // part 1: worst 31,677 (projection 1, zoom 10)
inline constexpr int kTycho2FaintCapacity = 50000;  // part 2
inline constexpr int kSky2000ZoneCount = 184;
inline constexpr int kTycho2ZoneCount = 746;

// A fixed-capacity array with its count of valid records: allocated once,
// never grown; loaders append until the capacity is reached.
template <class Record>
class RecordArray {
 public:
  explicit RecordArray(int capacity)
      : records_(std::make_unique<Record[]>(static_cast<std::size_t>(capacity))),
        capacity_(capacity) {}

  int capacity() const { return capacity_; }
  bool full() const { return count >= capacity_; }
  Record& operator[](int i) { return records_[static_cast<std::size_t>(i)]; }
  const Record& operator[](int i) const { return records_[static_cast<std::size_t>(i)]; }
  std::span<Record> loaded() { return {records_.get(), static_cast<std::size_t>(count)}; }
  std::span<const Record> loaded() const {
    return {records_.get(), static_cast<std::size_t>(count)};
  }
  // The next free record; the caller checks full() first.
  Record& Append() { return records_[static_cast<std::size_t>(count++)]; }

  int count = 0;  // valid records, 0..capacity

 private:
  std::unique_ptr<Record[]> records_;
  int capacity_;
};

// ---- bright stars ---------------------------------------------------------------
struct StarRecord {
  std::int32_t hd = 0;          // Henry Draper number, 0 when none
  std::int32_t hr = 0;          // Bright Star Catalogue number, 0 when none
  std::int16_t colorIndex = 0;  // B-V in hundredths
  char constellation[4] = {};   // three letters and a zero
  std::uint8_t flamsteed = 0;   // 0 when none
  char bayer[5] = {};           // Greek-letter abbreviation, optional superscript digit
  char spectralClass[21] = {};
  double rightAscension = 0;  // radians, J2000, epoch 2000.0
  double declination = 0;
  double azimuth = 0;   // computed
  double altitude = 0;  // computed
  double magnitude = 0;
  float pmRa = 0;   // mas/yr, mu_alpha cos dec
  float pmDec = 0;  // mas/yr
  // The J2000 place carried by the proper motion to the epoch of the chart's
  // date (MoveStars), which the chart converts.
  double rightAscensionOfDate = 0;
  double declinationOfDate = 0;
};

// One entry of the zone table of a catalogue read whole (bright stars, deep
// sky). The zone's objects occupy [end of the previous zone, end).
struct CatalogueZone {
  double centreRightAscension = 0;  // middle of the zone's bounding box, radians
  double centreDeclination = 0;
  double centreAltitude = 0;  // computed
  double spare = 0;
  std::int32_t end = 0;
  // Angular distance of the zone's farthest member from the centre, radians
  // (set by the loader; a half-turn until then, so that nothing is culled).
  double radius = units::kPi;
};

// Whether any member of a zone can stand above the horizon: the centre is
// less than the zone's radius below it. A little slack covers the rounding of
// the centre's altitude; refraction only lifts what is already above 0.1 deg.
inline bool ZoneReachesHorizon(const CatalogueZone& z) {
  constexpr double kSlack = 0.1 * units::kDegToRad;
  return z.centreAltitude > -(z.radius + kSlack);
}

// ---- faint stars ----------------------------------------------------------------
struct Sky2000Record {
  std::int32_t hd = 0;
  std::int32_t dm = 0;  // Durchmusterung: zone x 100000 + number, negative in the south
  std::int32_t sao = 0;
  std::int16_t colorIndex = 0;                    // B-V in hundredths
  std::int16_t companionMagnitudeDifference = 0;  // hundredths; 0 for a single star
  char spectralClass[4] = {};
  char dmPrefix[3] = {};      // "BD", "CD", "CP"
  double rightAscension = 0;  // radians, J2000
  double declination = 0;
  double azimuth = 0;
  double altitude = 0;
  double magnitude = 0;
};

struct Tycho2Record {
  double rightAscension = 0;  // radians, J2000
  double declination = 0;
  double azimuth = 0;
  double altitude = 0;
  double magnitudeBT = 0;
  double magnitudeVT = 0;
  double pmRa = 0;   // milliarcseconds per year, mu_alpha cos dec (on the sky)
  double pmDec = 0;  // milliarcseconds per year
};

// Centre of one zone of a faint-star grid.
struct FaintZoneCentre {
  double rightAscension = 0;  // radians
  double declination = 0;
  double altitude = 0;  // computed
  double azimuth = 0;   // computed
  double spare = 0;
};

// ---- deep sky -------------------------------------------------------------------
struct DeepSkyRecord {
  float rightAscension = 0;  // radians, J2000
  float declination = 0;
  float magnitude = 0;               // 79 or more: unknown
  float surfaceBrightness = 0;       // magnitudes per square arcminute
  float largeSize = 0;               // radians
  float smallSize = 0;               // radians
  std::uint8_t positionAngle = 255;  // degrees; 255 when unknown
  char name[18] = {};                // trailing spaces removed
  char otherName[19] = {};
  char typeCode[4] = {};  // " Gx", " Oc", " Pl", "Neb", "C+N", "Unk", " Gb", " Nb"
  char constellation[4] = {};
  char description[51] = {};
  char objectClass[11] = {};
  double azimuth = 0;   // computed
  double altitude = 0;  // computed
};

// ---- Milky Way --------------------------------------------------------------------
struct MilkyWayPoint {
  float rightAscension = 0;  // radians
  float declination = 0;
  double azimuth = 0;   // computed
  double altitude = 0;  // computed
  // The same direction as a unit vector to the north, the east and the zenith
  // (without refraction), computed with the azimuth and altitude; zero until
  // then.
  std::array<double, 3> horizontal{};
};

struct MilkyWayContour {
  explicit MilkyWayContour(int slotCount)
      : points(static_cast<std::size_t>(slotCount)), directions(points.size()) {}
  std::vector<MilkyWayPoint> points;     // fixed number of slots, never resized
  std::vector<SkyDirection> directions;  // of the points, slot for slot
  int count = 0;                         // points stored
  bool visible = false;                  // some point above the horizon (computed)
};

// One outline file. File 1 keeps a contour's points in slots 1..count (slot 0
// stays empty); file 2 in slots 0..count-1.
struct MilkyWayOutline {
  MilkyWayOutline(int contours, int slotsPerContour, int firstSlot);
  std::vector<MilkyWayContour> contours;
  int firstSlot;
  int contourCount = 0;  // file 1: 20 once read; file 2: index of the last contour opened
  void Clear();
};

inline constexpr int kMilkyWay1Contours = 20;
inline constexpr int kMilkyWay1Points = 450;
inline constexpr int kMilkyWay1LastRecord = 3051;
// File 2 numbers its contours from 1 (contour 0 only collects points that lie
// within the step of the starting point (0, 0)); up to 112 are kept.
inline constexpr int kMilkyWay2Contours = 112;
inline constexpr int kMilkyWay2Points = 250;

// ---- constellation tables (computed parts) -------------------------------------------
// One record per entry of the built-in tables (catalogs/generated), in their
// order, with the positions in radians and the horizontal coordinates.
struct ConstellationLabel {
  double rightAscension = 0;  // radians, from the table's hours
  double declination = 0;     // radians
  double azimuth = 0;
  double altitude = 0;
};

struct BorderPointRecord {
  double rightAscension = 0;  // radians, from the table's dotted hours.minutes form
  double declination = 0;     // radians, from the dotted degrees.minutes form
  double azimuth = 0;
  double altitude = 0;
  double spare = 0;
};

// A border segment between two border points with its points at one third and
// two thirds of the way, so that long segments follow the sky's curvature.
struct BorderSegmentRecord {
  std::int16_t from = 0, to = 0;  // border-point indices
  double rightAscension1 = 0, rightAscension2 = 0;
  double declination1 = 0, declination2 = 0;
  double altitude1 = 0, altitude2 = 0;
  double azimuth1 = 0, azimuth2 = 0;
};

struct FigurePointRecord {
  double rightAscension = 0;  // radians, J2000
  double declination = 0;
  std::int32_t pen = 0;  // 0: a new line starts here; 1: drawn from the previous point
  double azimuth = 0;
  double altitude = 0;
};

// ---- the set ------------------------------------------------------------------------
struct CatalogueSet {
  CatalogueSet();

  // Bright stars, read whole; zone table indexed 0..50 (entry 0 carries end 0).
  RecordArray<StarRecord> stars{kBrightStarCapacity};
  CatalogueZone starZones[kCatalogueZoneCount + 1];

  // Deep-sky objects, read whole, with their zone table.
  RecordArray<DeepSkyRecord> deepSky{kDeepSkyCapacity};
  CatalogueZone deepSkyZones[kCatalogueZoneCount + 1];
  // Per object, the entry of the deep-sky picture table found for it by its
  // designation, -1 for none (catalogs/deep_sky_pictures).
  std::vector<std::int8_t> deepSkyPictureEntry;

  // Faint stars: the current selections, refilled zone by zone by the drawing.
  RecordArray<Sky2000Record> sky2000{kSky2000Capacity};
  RecordArray<Tycho2Record> tycho2{kTycho2Capacity};
  RecordArray<Tycho2Record> tycho2Faint{kTycho2FaintCapacity};
  // Zone centres indexed by zone number (entry 0 unused).
  FaintZoneCentre sky2000Zones[kSky2000ZoneCount + 1];
  FaintZoneCentre tycho2Zones[kTycho2ZoneCount + 1];

  MilkyWayOutline milkyWay1{kMilkyWay1Contours, kMilkyWay1Points + 1, 1};
  MilkyWayOutline milkyWay2{kMilkyWay2Contours + 1, kMilkyWay2Points, 0};

  // Computed parts of the built-in constellation tables, in table order.
  std::vector<ConstellationLabel> constellationLabels;
  std::vector<BorderPointRecord> borderPoints;
  std::vector<BorderSegmentRecord> borderSegments;
  std::vector<FigurePointRecord> figurePoints;

  // Direction vectors of the entries above, index for index (two per border
  // segment), kept for the conversions of every ComputeSkyState.
  std::vector<SkyDirection> starDirections;
  // The Julian day the bright stars' places of date were moved to (NaN: not
  // yet).
  double starMotionJulianDay = std::numeric_limits<double>::quiet_NaN();
  std::vector<SkyDirection> deepSkyDirections;
  std::vector<SkyDirection> borderPointDirections;
  std::vector<SkyDirection> borderSegmentDirections;
  std::vector<SkyDirection> figureDirections;

  // Scratch buffer of the whole-file reads, kept to spare an allocation per zone.
  std::vector<unsigned char> readBuffer;
};

}  // namespace orbisto
