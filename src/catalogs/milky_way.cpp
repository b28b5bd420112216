/*
 * Turns the two Milky Way text files into contours of points in radians. Each reader empties its
 * outline, loads the file into the catalogue set's shared readBuffer and decodes from there, so a
 * failed read leaves the outline empty. The first decoder deals records out by a fixed table of
 * ranges, the second by the distance between successive points; both store through Append.
 */
#include "catalogs/milky_way.h"

#include <cmath>

#include "catalogs/catalogue_set.h"
#include "catalogs/file_read.h"
#include "core/sky_state.h"
#include "core/units.h"

namespace orbisto {

namespace {

constexpr double kDeg = SkyState::degToRad;
constexpr int kPositionLength = 13;  // HHMMSSsDDMMSS

// Record ranges of the 20 contours of outline file 1; neighbours share a few
// records so that the pieces join.
constexpr int kOutline1Ranges[kMilkyWay1Contours][2] = {
    {0, 185},     {182, 365},   {362, 545},   {542, 956},   {954, 1136},
    {1130, 1383}, {1380, 1500}, {1497, 1630}, {1627, 1740}, {1737, 1824},
    {1820, 1960}, {1954, 2090}, {2084, 2210}, {2204, 2333}, {2327, 2466},
    {2460, 2583}, {2577, 2700}, {2694, 2833}, {2827, 2966}, {2960, 3051},
};

// Value of two ASCII digits: '4' and '7' give 47.
int Digits(const unsigned char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }

// Stores a point in the next slot of a contour; a full contour drops it.
void Append(MilkyWayOutline& outline, int contour, double ra, double dec) {
  MilkyWayContour& c = outline.contours[static_cast<std::size_t>(contour)];
  // The count leaves out the slots before firstSlot, so the offset is added to find the free one.
  const int slot = outline.firstSlot + c.count;
  if (slot >= static_cast<int>(c.points.size())) return;
  MilkyWayPoint& p = c.points[static_cast<std::size_t>(slot)];
  p.rightAscension = static_cast<float>(ra);
  p.declination = static_cast<float>(dec);
  p.azimuth = p.altitude = 0;
  ++c.count;
}

// Records whose position lies inside the file (the rest of a record is never
// read, so a last record cut after its position still counts).
std::size_t PositionCount(std::span<const unsigned char> file, std::size_t recordSize) {
  // Without this test the unsigned subtraction below would wrap to a huge count. With 48-byte
  // records, 61 bytes give (61 - 13) / 48 + 1 = 2 records and 60 bytes give 1.
  if (file.size() < kPositionLength) return 0;
  return (file.size() - kPositionLength) / recordSize + 1;
}

}  // namespace

void ParseMilkyWayPosition(const unsigned char* r, double& ra, double& dec) {
  // For "064500-001530", hours are 6 + 45/60 = 6.75, or 101.25 degrees, and the declination is
  // -(15/60 + 30/3600), about -0.258 degrees.
  const double hours = Digits(r) + Digits(r + 2) / 60.0 + Digits(r + 4) / 3600.0;
  const double degrees = Digits(r + 7) + Digits(r + 9) / 60.0 + Digits(r + 11) / 3600.0;
  ra = hours * 15.0 * kDeg;
  dec = (r[6] == '+' ? degrees : -degrees) * kDeg;
}

void DecodeMilkyWayOutline1(MilkyWayOutline& outline, std::span<const unsigned char> file) {
  outline.Clear();
  const std::size_t records = PositionCount(file, kMilkyWay1RecordSize);
  for (std::size_t i = 0; i < records && i <= kMilkyWay1LastRecord; ++i) {
    double ra, dec;
    ParseMilkyWayPosition(file.data() + i * kMilkyWay1RecordSize, ra, dec);
    // No break after a match: both ends of a range are inclusive and neighbours overlap, so record
    // 183 goes into contours 0 and 1.
    for (int contour = 0; contour < kMilkyWay1Contours; ++contour) {
      const int index = static_cast<int>(i);
      if (index >= kOutline1Ranges[contour][0] && index <= kOutline1Ranges[contour][1])
        Append(outline, contour, ra, dec);
    }
  }
  outline.contourCount = kMilkyWay1Contours;
}

void DecodeMilkyWayOutline2(MilkyWayOutline& outline, std::span<const unsigned char> file) {
  outline.Clear();
  constexpr double kNewContourStep = 2.0 * kDeg;
  const int lastContour = static_cast<int>(outline.contours.size()) - 1;
  double previousRa = 0, previousDec = 0;
  int contour = 0;
  const std::size_t records = PositionCount(file, kMilkyWay2RecordSize);
  for (std::size_t i = 0; i < records; ++i) {
    double ra, dec;
    ParseMilkyWayPosition(file.data() + i * kMilkyWay2RecordSize, ra, dec);
    double dRa = std::fabs(ra - previousRa);
    // Takes the short way round the circle: 359.5 and 0.5 degrees differ by 359, folded to 1, so a
    // contour crossing 0h is not split.
    if (dRa > units::kPi) dRa = units::kTwoPi - dRa;
    const double dDec = dec - previousDec;
    // The first record is measured from (0, 0), so it opens contour 1 unless it lies within 2
    // degrees of that point. Right ascension counts in full, without a cos dec factor.
    if (std::sqrt(dRa * dRa + dDec * dDec) > kNewContourStep) ++contour;
    if (contour <= lastContour) Append(outline, contour, ra, dec);
    // Updated for dropped points too, so each step is measured from the preceding record and not
    // from the last one stored.
    previousRa = ra;
    previousDec = dec;
  }
  outline.contourCount = std::min(contour, lastContour);
}

bool ReadMilkyWayOutline1(CatalogueSet& c, const std::string& installPath) {
  c.milkyWay1.Clear();
  if (!ReadBoundedFile(
          installPath + "/voie-lactee/vl1.dat", c.readBuffer,
          FileLimit(kMilkyWay1Contours * (kMilkyWay1Points + 1), kMilkyWay1RecordSize)))
    return false;
  DecodeMilkyWayOutline1(c.milkyWay1, c.readBuffer);
  return true;
}

bool ReadMilkyWayOutline2(CatalogueSet& c, const std::string& installPath) {
  c.milkyWay2.Clear();
  if (!ReadBoundedFile(
          installPath + "/voie-lactee/vl2.dat", c.readBuffer,
          FileLimit((kMilkyWay2Contours + 1) * kMilkyWay2Points, kMilkyWay2RecordSize)))
    return false;
  DecodeMilkyWayOutline2(c.milkyWay2, c.readBuffer);
  return true;
}

}  // namespace orbisto
