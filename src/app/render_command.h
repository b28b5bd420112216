// `orbisto render`: draws the chart of one observation into a PNG file,
// without a window.
#pragma once

#include <string>
#include <vector>

namespace orbisto {

int RenderCommand(const std::vector<std::string>& args);

}  // namespace orbisto
