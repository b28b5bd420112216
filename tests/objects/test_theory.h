// The planetary theory of the tests' data folder (test_data.h),
// loaded once for the whole test run.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "core/planetary_theory.h"
#include "test_data.h"

namespace orbisto::testing {

using test::DataFolder;

inline std::shared_ptr<const PlanetaryTheory> Theory() {
  static std::shared_ptr<const PlanetaryTheory> theory = LoadPlanetaryTheory(DataFolder());
  return theory;
}

}  // namespace orbisto::testing
