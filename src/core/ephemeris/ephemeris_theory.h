// Tarvune on top of the ephemeris: Universal Time in, converted to TT once per
// instant (Delta T of delta_t.h), and the three quantities of a body computed
// together. The object keeps, for each body, the result of the last Julian day
// asked, and the time arguments and precession matrix of the last instant, so
// that asking longitude, latitude and distance costs one evaluation; cached
// values are bit-identical to fresh ones, so calls stay independent in
// behaviour. One object is used from one thread only (the cache is not locked).
#pragma once

#include <memory>

#include "core/ephemeris/ephemeris.h"
#include "core/planetary_theory.h"

namespace orbisto::ephemeris {

class EphemerisTheory final : public PlanetaryTheory {
 public:
  explicit EphemerisTheory(std::shared_ptr<const Ephemeris> ephemeris);

  // Body 0..9, quantity 0..2; NaN for any other body or quantity.
  double Tarvune(double julianDayUT, int body, int quantity) const override;

  // A new object on the same (immutable) ephemeris, with an empty cache.
  std::shared_ptr<const PlanetaryTheory> ForAnotherThread() const override;

  // The three quantities of a body at a Julian day (UT); body 0..9.
  const Spherical& Position(double julianDayUT, int body) const;

  const Ephemeris& ephemeris() const { return *ephemeris_; }

  // How many body positions have been computed (cache misses), for tests.
  long evaluations() const { return evaluations_; }

 private:
  std::shared_ptr<const Ephemeris> ephemeris_;
  mutable double instantUT_;
  mutable Instant instant_;
  struct Entry {
    double julianDayUT;
    Spherical value;
  };
  mutable Entry cache_[kBodies];
  mutable long evaluations_ = 0;
};

}  // namespace orbisto::ephemeris
