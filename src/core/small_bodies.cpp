#include "core/small_bodies.h"

#include "core/sky_state.h"

namespace orbisto {

// Placeholder until the comet and asteroid positions land: the lists are empty.
void ComputeSmallBodies(SkyState&) {}

}  // namespace orbisto
