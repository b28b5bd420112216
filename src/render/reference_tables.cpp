/*
 * Fills the point tables behind the equator, the ecliptic and the two grids, and keeps their
 * horizontal coordinates in step with the sky. The first update builds and converts everything,
 * whatever the options show; later ones convert only the lines shown. A hidden line therefore
 * keeps old positions until an update runs with it switched on, which must happen before it is
 * drawn.
 */
#include "render/reference_tables.h"

#include <cmath>

#include "catalogs/display_options.h"
#include "core/coordinates.h"
#include "core/sky_state.h"

namespace orbisto {

namespace {
constexpr double kDeg = SkyState::degToRad;

void Convert(const SkyState& s, ReferencePoint& p) {
  EquatorialToHorizontal(s, s.localSiderealTime, p.rightAscension, p.declination, p.azimuth,
                         p.altitude);
}
}  // namespace

void BuildReferenceTables(const SkyState& s, ReferenceTables& t) {
  for (int i = 0; i < ReferenceTables::kLinePoints; ++i) {
    ReferencePoint& e = t.equator[i];
    e.rightAscension = NormalizeAngle(i * kDeg);
    e.declination = 0;
    ReferencePoint& c = t.ecliptic[i];
    EclipticToEquatorial(s, i * kDeg, 0.0, c.rightAscension, c.declination);
  }
  for (int i = 0; i < ReferenceTables::kGridRows; ++i) {
    // Row 48 closes the circle: right ascension 360 degrees, stored as is so
    // that the labels of row 0 and row 48 read alike after rounding.
    for (int j = 0; j < ReferenceTables::kEquatorialGridPoints; ++j) {
      ReferencePoint& p = t.equatorialGrid[i][j];
      p.rightAscension = 7.5 * i * kDeg;
      // Index 24 is the pole at +90.
      p.declination = (7.5 * j - 90.0) * kDeg;
    }
    for (int j = 0; j < ReferenceTables::kHorizontalGridPoints; ++j) {
      ReferencePoint& p = t.horizontalGrid[i][j];
      p.azimuth = 7.5 * i * kDeg;
      // Index 2 is the horizon and index 14 the zenith, 7.5 * 12 = 90.
      p.altitude = 7.5 * (j - 2) * kDeg;
    }
  }
  // The horizontal grid is left out because its azimuths and altitudes were set directly and do
  // not depend on the sidereal time.
  for (ReferencePoint& p : t.equator) Convert(s, p);
  for (ReferencePoint& p : t.ecliptic) Convert(s, p);
  for (auto& row : t.equatorialGrid)
    for (ReferencePoint& p : row) Convert(s, p);
  t.built = true;
}

void ConvertReferenceTables(const SkyState& s, const DisplayOptions& o, ReferenceTables& t) {
  if (o.showEquator)
    for (ReferencePoint& p : t.equator) Convert(s, p);
  if (o.showEcliptic)
    for (ReferencePoint& p : t.ecliptic) Convert(s, p);
  if (o.showEquatorialGrid)
    for (auto& row : t.equatorialGrid)
      for (ReferencePoint& p : row) Convert(s, p);
}

void UpdateReferenceTables(const SkyState& s, const DisplayOptions& o, ReferenceTables& t) {
  if (!t.built)
    BuildReferenceTables(s, t);
  else
    ConvertReferenceTables(s, o, t);
}

}  // namespace orbisto
