// Derived quantities of the Sun, Moon and planets: apparent diameter, phase,
// illumination, elongation and visual magnitude.
#pragma once

namespace orbisto {

struct SkyState;

// Step 5g of ComputeSkyState for body i (its positions already computed).
void ComputeBodyQuantities(SkyState& s, int i);

}  // namespace orbisto
