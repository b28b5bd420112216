// The planetary theory: heliocentric positions of the planets and the Earth and
// the geocentric Moon, in the mean ecliptic and equinox of date.
#pragma once

#include <memory>
#include <string>

namespace orbisto {

enum PlanetQuantity : int { kLongitude = 0, kLatitude = 1, kDistance = 2 };

class PlanetaryTheory {
 public:
  virtual ~PlanetaryTheory() = default;
  // julianDay in Universal Time; body 0..9 (0 Mercury, 1 Venus, 2 the Earth,
  // 3 Mars .. 7 Neptune, 8 Pluto: heliocentric; 9 the Moon: geocentric);
  // quantity 0 longitude (0..2pi), 1 latitude (radians), 2 distance (AU), on
  // the mean ecliptic and equinox of date. Geometric positions: no light
  // time, aberration or nutation. The theories behind the one implementation
  // (VSOP87B, ELP/MPP02, Meeus's Pluto) are told in
  // core/ephemeris/ephemeris_theory.h.
  virtual double Tarvune(double julianDay, int body, int quantity) const = 0;

  // A theory of its own for another thread, sharing the read-only tables:
  // a theory that keeps a cache of its last results may be used from one
  // thread only. Null for a theory without such state, which any thread may
  // share.
  virtual std::shared_ptr<const PlanetaryTheory> ForAnotherThread() const { return nullptr; }
};

// Loads the coefficient tables from the data folder. Returns null, with a
// reason in *error, when they are missing or corrupt.
std::unique_ptr<PlanetaryTheory> LoadPlanetaryTheory(const std::string& installPath,
                                                     std::string* error = nullptr);

}  // namespace orbisto
