// A planetary theory whose bodies stand where a test puts them: each body at a
// fixed heliocentric longitude, latitude and distance (the Moon: geocentric),
// optionally turning at a constant rate.
#pragma once

#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include "core/planetary_theory.h"
#include "core/sky_state.h"

namespace orbisto::testing {

class ScriptedTheory : public PlanetaryTheory {
 public:
  struct Place {
    double longitude = 0, latitude = 0, distance = 1;
    double period = 0;  // days per revolution; 0 for a body at rest
  };

  ScriptedTheory() {
    // Far apart and at rest unless a test says otherwise.
    for (int i = 0; i < kBodyCount; ++i) places[i] = {0.5 * i, 0, 1.0 + i};
    places[kMoon] = {1.0, 0, 0.00257};
  }

  double Tarvune(double jd, int body, int quantity) const override {
    const Place& p = places[body];
    switch (quantity) {
      case kLongitude: {
        double l = p.longitude;
        if (p.period > 0) l += 2 * std::numbers::pi * (jd - epoch) / p.period;
        l = std::fmod(l, 2 * std::numbers::pi);
        return l < 0 ? l + 2 * std::numbers::pi : l;
      }
      case kLatitude:
        return p.latitude;
      default:
        return p.distance;
    }
  }

  std::array<Place, kBodyCount> places;
  double epoch = 2451545.0;
};

// An observation at 2000 January 1, 12h UT (Julian day 2451545.0).
inline SkyState StateAtJ2000(std::shared_ptr<const PlanetaryTheory> theory) {
  SkyState s;
  s.year = 2000;
  s.month = 1;
  s.day = 1;
  s.hour = 12;
  s.planetLibrary = std::move(theory);
  return s;
}

}  // namespace orbisto::testing
