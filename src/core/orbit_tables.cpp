#include "core/orbit_tables.h"

#include <cmath>

#include "core/planetary_theory.h"
#include "core/satellites.h"
#include "core/sky_state.h"
#include "core/units.h"

namespace orbisto {

namespace {

using units::kPi;
constexpr int kMaxPoints = 99;

}  // namespace

void FillOrbitTables(SkyState& s) {
  // The heliocentric orbits straight from the theory (the bodies' records hold
  // the places their light left them at).
  const PlanetaryTheory& lib = *s.planetLibrary;
  ComputeSkyState(s);  // the observation's instant
  for (int p = 0; p < 9; ++p) {
    for (auto& point : s.orbitTable[p]) point[0] = point[1] = point[2] = 0;
    double jd = s.julianDay;
    const double start = lib.Tarvune(jd, p, kLongitude);
    for (int k = 0; k < kMaxPoints; ++k) {
      jd += kOrbitStepDays[p];
      const double l = lib.Tarvune(jd, p, kLongitude);
      s.orbitTable[p][k][0] = l;
      s.orbitTable[p][k][1] = lib.Tarvune(jd, p, kLatitude);
      s.orbitTable[p][k][2] = lib.Tarvune(jd, p, kDistance);
      const double d = std::fabs(std::remainder(l - start, 2 * kPi));
      if (k >= 4 && d <= 0.1) break;
    }
  }
  ComputeSkyState(s);
}

int OrbitPointCount(const SkyState& s, int planet) {
  int n = 0;
  while (n < kMaxPoints && s.orbitTable[planet][n][2] != 0) ++n;
  return n;
}

}  // namespace orbisto
