#include "core/satellites.h"

#include <cmath>

#include "core/satellites/satellite_theories.h"
#include "core/sky_state.h"

namespace orbisto {

namespace {

constexpr int kCount[kSatellitePlanets] = {0, 0, 0, 0, 2, 4, 8, 5};

// Labels, in the theories' order.
const char* const kNames[kSatellitePlanets][8] = {
    {},
    {},
    {},
    {},
    {"Phobos", "Deimos"},
    {"Io", "Europe", "Ganym\u00e8de", "Callisto"},
    {"Mimas", "Enceladus", "Tethys", "Dione", "Rhea", "Titan", "Hyperion", "Iapetus"},
    {"Miranda", "Ariel", "Umbriel", "Titania", "Oberon"},
};

// Visual magnitude of satellite k at unit distances and zero phase (c0), with
// the phase coefficients c1, c2 of the Galilean satellites (x = phase angle
// in degrees / 100).
struct SatelliteMagnitudeLaw {
  double c0, c1, c2;
};
const SatelliteMagnitudeLaw kMagnitude[kSatellitePlanets][8] = {
    {},
    {},
    {},
    {},
    {{11.8, 0, 0}, {12.89, 0, 0}},
    {{-1.68, 4.6, -10.0}, {-1.41, 3.12, -12.5}, {-2.09, 3.23, -6.6}, {-1.05, 7.8, -27.4}},
    {{3.3, 0, 0},
     {2.1, 0, 0},
     {0.6, 0, 0},
     {0.88, 0, 0},
     {0.16, 0, 0},
     {-1.28, 0, 0},
     {4.63, 0, 0},
     {1.5, 0, 0}},
    // Miranda, Ariel, Umbriel, Titania, Oberon. Miranda, the smallest, is
    // also the faintest.
    {{3.6, 0, 0}, {1.45, 0, 0}, {2.1, 0, 0}, {1.02, 0, 0}, {1.23, 0, 0}},
};

constexpr double kPi = satellites::kPi;

}  // namespace

int SatelliteCount(int planet) {
  return planet >= 0 && planet < kSatellitePlanets ? kCount[planet] : 0;
}

const char* SatelliteName(int planet, int k) {
  if (k < 1 || k > SatelliteCount(planet)) return "";
  return kNames[planet][k - 1];
}

int Moonrel(const PlanetaryTheory& theory, double julianDay, int planet, double x[9], double y[9]) {
  const int n = SatelliteCount(planet);
  if (n == 0) return 0;
  const satellites::PlanetView view = satellites::ViewPlanet(theory, julianDay, planet - 1);
  switch (planet) {
    case kSatellitesOfMars:
      satellites::MartianSatellites(view, x, y);
      break;
    case kSatellitesOfJupiter:
      satellites::GalileanSatellites(view, x, y);
      break;
    case kSatellitesOfSaturn:
      satellites::SaturnianSatellites(view, x, y);
      break;
    case kSatellitesOfUranus:
      satellites::UranianSatellites(view, x, y);
      break;
  }
  return n;
}

void ComputeSatellites(SkyState& s) {
  for (int planet = kSatellitesOfMars; planet <= kSatellitesOfUranus; ++planet) {
    Moonrel(*s.planetLibrary, s.julianDay, planet, s.satelliteX[planet], s.satelliteY[planet]);
    const BodyState& p = s.bodies[planet - 1];
    const double base = 5.0 * std::log10(p.distance * p.sunDistance);
    for (int k = 1; k <= SatelliteCount(planet); ++k) {
      // The planet's phase angle from the longitudes, with the satellite's
      // east offset taken as a difference of longitude.
      double d = std::fabs(p.eclipticLongitude - p.helioLongitude +
                           s.satelliteX[planet][k] / 3600.0 * SkyState::degToRad);
      if (d > kPi) d = 2.0 * kPi - d;
      const double x = d * SkyState::radToDeg / 100.0;
      const SatelliteMagnitudeLaw& m = kMagnitude[planet][k - 1];
      s.satelliteMagnitude[planet][k - 1] = base + m.c0 + m.c1 * x + m.c2 * x * x - 0.4;
    }
  }
}

}  // namespace orbisto
