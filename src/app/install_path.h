#pragma once

#include <string>

namespace orbisto {

// The data folder: --data DIR when given, else $ORBISTO_DATA, else the folder
// the build prepared. Always with '/' separators and no trailing slash.
std::string ResolveInstallPath(const std::string& fromCommandLine);

}  // namespace orbisto
