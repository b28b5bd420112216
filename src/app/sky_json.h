// The sky state as one JSON object (the `sky` command's output).
#pragma once

#include <string>

namespace orbisto {

struct SkyState;

std::string SkyStateToJson(const SkyState& s);

}  // namespace orbisto
