#include "core/satellites.h"

#include "core/sky_state.h"

namespace orbisto {

// Placeholder until the satellite theories land: no satellite is computed, and
// start-up leaves satelliteLibraryLoaded off.
int Moonrel(double, int, double[9], double[9]) { return 0; }
int SatelliteCount(int) { return 0; }
void ComputeSatellites(SkyState&) {}

}  // namespace orbisto
