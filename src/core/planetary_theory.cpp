/*
 * Ties the abstract planetary theory to its table-driven implementation: the loader moves the
 * loaded tables into the new theory object, which then owns them.
 */
#include "core/planetary_theory.h"

#include "core/ephemeris/ephemeris.h"
#include "core/ephemeris/ephemeris_theory.h"

namespace orbisto {

std::unique_ptr<PlanetaryTheory> LoadPlanetaryTheory(const std::string& installPath,
                                                     std::string* error) {
  std::unique_ptr<ephemeris::Ephemeris> e = ephemeris::Ephemeris::Load(installPath, error);
  if (!e) return nullptr;
  return std::make_unique<ephemeris::EphemerisTheory>(std::move(e));
}

}  // namespace orbisto
