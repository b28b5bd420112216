// The planetary theory of the data folder ($ORBISTO_DATA, else the build's),
// loaded once for the whole test run.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "core/planetary_theory.h"

namespace orbisto::testing {

inline std::string DataFolder() {
  const char* env = std::getenv("ORBISTO_DATA");
  return env && *env ? env : ORBISTO_DATA_DIR;
}

inline std::shared_ptr<const PlanetaryTheory> Theory() {
  static std::shared_ptr<const PlanetaryTheory> theory = LoadPlanetaryTheory(DataFolder());
  return theory;
}

}  // namespace orbisto::testing
