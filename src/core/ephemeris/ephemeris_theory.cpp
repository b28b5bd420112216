/*
 * Serves single quantities from two levels of cache: the last result of each body, and the last
 * Instant, which all bodies share. Tarvune checks its arguments, then Position computes only what
 * the caches lack.
 */
#include "core/ephemeris/ephemeris_theory.h"

#include <limits>

#include "core/ephemeris/delta_t.h"

namespace orbisto::ephemeris {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

EphemerisTheory::EphemerisTheory(std::shared_ptr<const Ephemeris> ephemeris)
    : ephemeris_(std::move(ephemeris)), instantUT_(kNaN) {
  // A NaN key never compares equal, so every entry starts empty.
  for (Entry& e : cache_) e = {kNaN, {}};
}

// The body must be 0..9. The reference points into the cache, so a later call for the same body
// and another day overwrites what it shows. A NaN day never matches and is computed each time.
const Spherical& EphemerisTheory::Position(double julianDayUT, int body) const {
  Entry& e = cache_[body];
  if (e.julianDayUT == julianDayUT) return e.value;
  if (!(instantUT_ == julianDayUT)) {
    instant_ = MakeInstant(TerrestrialTimeFromUT(julianDayUT));
    instantUT_ = julianDayUT;
  }
  e.value = ephemeris_->OfDate(instant_, body);
  ++evaluations_;
  e.julianDayUT = julianDayUT;
  return e.value;
}

std::shared_ptr<const PlanetaryTheory> EphemerisTheory::ForAnotherThread() const {
  return std::make_shared<EphemerisTheory>(ephemeris_);
}

double EphemerisTheory::Tarvune(double julianDayUT, int body, int quantity) const {
  if (body < 0 || body >= kBodies || quantity < 0 || quantity > 2) return kNaN;
  const Spherical& p = Position(julianDayUT, body);
  return quantity == 0 ? p.longitude : quantity == 1 ? p.latitude : p.distance;
}

}  // namespace orbisto::ephemeris
