// The headless commands of the orbisto executable.
#pragma once

#include <string>
#include <vector>

namespace orbisto {

// Returns true and sets *status when args (without the program name) name a
// headless command that ran; false when the window should start instead.
bool RunCommandLine(const std::vector<std::string>& args, int* status);

}  // namespace orbisto
