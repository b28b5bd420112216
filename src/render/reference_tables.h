// The fixed point tables of the reference lines: the celestial equator, the
// ecliptic, the equatorial (RA/Dec) grid and the horizontal (Az/Alt) grid.
// The equatorial ones are turned into horizontal coordinates whenever the sky
// changes; the horizontal grid is fixed.
#pragma once

#include <array>

namespace orbisto {

struct SkyState;
struct DisplayOptions;

struct ReferencePoint {
  double azimuth = 0, altitude = 0;            // radians
  double rightAscension = 0, declination = 0;  // radians
};

struct ReferenceTables {
  static constexpr int kLinePoints = 361;           // one per degree, 0..360
  static constexpr int kGridRows = 49;              // every 7.5 degrees, row 48 = row 0 at 360
  static constexpr int kEquatorialGridPoints = 26;  // declination -90..+97.5 by 7.5
  static constexpr int kHorizontalGridPoints = 20;  // altitude -15..+127.5 by 7.5

  std::array<ReferencePoint, kLinePoints> equator{};
  std::array<ReferencePoint, kLinePoints> ecliptic{};
  std::array<std::array<ReferencePoint, kEquatorialGridPoints>, kGridRows> equatorialGrid{};
  std::array<std::array<ReferencePoint, kHorizontalGridPoints>, kGridRows> horizontalGrid{};
  bool built = false;
};

// Fills the four tables (the ecliptic with the obliquity of the state given)
// and converts the equatorial ones to horizontal coordinates.
void BuildReferenceTables(const SkyState& s, ReferenceTables& t);

// Converts the equator, the ecliptic and the equatorial grid, each only when
// it is shown, at the state's sidereal time.
void ConvertReferenceTables(const SkyState& s, const DisplayOptions& o, ReferenceTables& t);

// The reference-line step of a view after ComputeSkyState: builds the tables
// on first use, else converts the ones shown.
void UpdateReferenceTables(const SkyState& s, const DisplayOptions& o, ReferenceTables& t);

}  // namespace orbisto
