/*
 * Turns the built-in constellation tables into records in radians and answers lookups by name,
 * number or abbreviation. FillConstellationTables comes first: it creates the border points and
 * gives each segment its two end indices. PrepareBorderSegments then uses both to place two
 * intermediate points on each segment, so it has to run again whenever the tables are refilled.
 * The lookups read only the constant tables and need no preparation.
 */
#include "catalogs/constellations.h"

#include <cctype>
#include <cmath>

#include "catalogs/catalogue_set.h"
#include "core/coordinates.h"
#include "core/sky_state.h"
#include "core/units.h"

namespace orbisto {

namespace {

using units::kPi;
constexpr double kDeg = SkyState::degToRad;

// Splits a dotted value into whole units and hundredths of the next unit down
// (minutes), both with the value's sign.
double Dotted(double v) {
  // Truncation goes towards zero, so both parts keep the sign: 5.11 gives 5 + 11/60 = 5.183, and
  // -17.3 gives -17 - 30/60 = -17.5.
  const double whole = std::trunc(v);
  return whole + (v - whole) * 100.0 / 60.0;
}

// Right ascension `raA` moved by `fraction` of the short way towards raB.
double StepTowards(double raA, double raB, double fraction) {
  const double d = raA - raB;
  double span = NormalizeAngle(d);
  if (span > kPi) span = 2.0 * kPi - span;
  // The sign of raA - raB gives the direction except across the zero meridian, where it is
  // reversed. From 6.2 to 0.1 the difference is 6.1, the short span 0.183, and a third of it is
  // added, giving 6.261.
  const bool crossesZero = (raA > 5.0 && raB < 1.0) || (raB > 5.0 && raA < 1.0);
  double step = fraction * span;
  if ((d >= 0) != crossesZero) step = -step;
  return NormalizeAngle(raA + step);
}

}  // namespace

double DottedHoursToRadians(double v) { return NormalizeAngle(Dotted(v) * 15.0 * kDeg); }
double DottedDegreesToRadians(double v) { return Dotted(v) * kDeg; }

void FillConstellationTables(CatalogueSet& c) {
  c.constellationLabels.assign(kConstellationCount, {});
  for (int i = 0; i < kConstellationCount; ++i) {
    ConstellationLabel& l = c.constellationLabels[static_cast<std::size_t>(i)];
    // Label anchors are in decimal hours and degrees, not the dotted form of the border points;
    // figure points below are copied without conversion.
    l.rightAscension = kConstellations[i].labelRightAscension * 15.0 * kDeg;
    l.declination = kConstellations[i].labelDeclination * kDeg;
  }
  c.borderPoints.assign(kBorderPointCount, {});
  for (int i = 0; i < kBorderPointCount; ++i) {
    BorderPointRecord& p = c.borderPoints[static_cast<std::size_t>(i)];
    p.rightAscension = DottedHoursToRadians(kBorderPoints[i].rightAscension);
    p.declination = DottedDegreesToRadians(kBorderPoints[i].declination);
  }
  // Only the end indices are set here; the intermediate points wait for PrepareBorderSegments.
  c.borderSegments.assign(kBorderSegmentCount, {});
  for (int i = 0; i < kBorderSegmentCount; ++i) {
    BorderSegmentRecord& g = c.borderSegments[static_cast<std::size_t>(i)];
    g.from = kBorderSegments[i].from;
    g.to = kBorderSegments[i].to;
  }
  c.figurePoints.assign(kFigurePointCount, {});
  for (int i = 0; i < kFigurePointCount; ++i) {
    FigurePointRecord& p = c.figurePoints[static_cast<std::size_t>(i)];
    p.rightAscension = kFigurePoints[i].rightAscension;
    p.declination = kFigurePoints[i].declination;
    p.pen = kFigurePoints[i].pen;
  }
}

void PrepareBorderSegment(double raA, double decA, double raB, double decB,
                          BorderSegmentRecord& g) {
  double dec1 = decA + (decB - decA) / 3.0;
  if (dec1 >= 90.0 * kDeg - 0.1) {
    // Close to the pole: the same point written from the other side of it.
    raA = NormalizeAngle(raA + kPi);
    raB = NormalizeAngle(raB + kPi);
    // Half a turn in right ascension with the declination mirrored about 90 degrees is the same
    // direction: 88 degrees becomes 92. Both ends are turned, so the span between them is
    // unchanged.
    dec1 = kPi - dec1;
  }
  double dec2 = decA + 2.0 * (decB - decA) / 3.0;
  if (dec2 >= 90.0 * kDeg - 0.2) dec2 = dec1;
  g.rightAscension1 = StepTowards(raA, raB, 1.0 / 3.0);
  g.rightAscension2 = StepTowards(raA, raB, 2.0 / 3.0);
  g.declination1 = dec1;
  g.declination2 = dec2;
}

void PrepareBorderSegments(CatalogueSet& c) {
  const int points = static_cast<int>(c.borderPoints.size());
  for (BorderSegmentRecord& g : c.borderSegments) {
    // A segment with an index outside the point table is passed over and keeps its record as it
    // was.
    if (g.from < 0 || g.from >= points || g.to < 0 || g.to >= points) continue;
    const BorderPointRecord& a = c.borderPoints[static_cast<std::size_t>(g.from)];
    const BorderPointRecord& b = c.borderPoints[static_cast<std::size_t>(g.to)];
    PrepareBorderSegment(a.rightAscension, a.declination, b.rightAscension, b.declination, g);
  }
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter because std::tolower is undefined for negative char values other than EOF.
  for (std::size_t k = 0; k < a.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(a[k])) !=
        std::tolower(static_cast<unsigned char>(b[k])))
      return false;
  return true;
}

std::string_view ProperNameOf(int hr) {
  for (const StarProperName& r : kStarProperNames)
    if (r.hr == hr) return r.name;
  return {};
}

int GreekLetterIndex(std::string_view bayer) {
  // Shorter fields cannot match, so a two-letter name needs its trailing space.
  if (bayer.size() < 3) return -1;
  for (int i = 0; i < kGreekLetterCount; ++i)
    if (SameIgnoringCase(bayer.substr(0, 3), std::string_view(kGreekLetters[i]).substr(0, 3)))
      return i;
  return -1;
}

std::string_view GreekLetterName(int index) {
  if (index < 0 || index >= kGreekLetterCount) return {};
  return kGreekLetters[index];
}

// The pointer refers to an entry of the constant table, so the caller must not free it.
const ConstellationEntry* FindConstellation(std::string_view abbreviation) {
  for (const ConstellationEntry& e : kConstellations)
    if (SameIgnoringCase(abbreviation, e.abbreviation)) return &e;
  return nullptr;
}

}  // namespace orbisto
