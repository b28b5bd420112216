#include "core/planetary_theory.h"

namespace orbisto {

// Placeholder until the coefficient tables land.
std::unique_ptr<PlanetaryTheory> LoadPlanetaryTheory(const std::string&, std::string* error) {
  if (error) *error = "planetary theory not available";
  return nullptr;
}

}  // namespace orbisto
