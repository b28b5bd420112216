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
  for (int p = 0; p < 9; ++p) {
    for (auto& point : s.orbitTable[p]) point[0] = point[1] = point[2] = 0;
    ComputeSkyState(s);  // back to the observation's instant
    const double start = s.bodies[p].helioLongitude;
    for (int k = 0; k < kMaxPoints; ++k) {
      s.julianDay += kOrbitStepDays[p];
      ComputeBodiesAndSatellites(s);
      const BodyState& b = s.bodies[p];
      s.orbitTable[p][k][0] = b.helioLongitude;
      s.orbitTable[p][k][1] = b.helioLatitude;
      s.orbitTable[p][k][2] = b.sunDistance;
      const double d = std::fabs(std::remainder(b.helioLongitude - start, 2 * kPi));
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
