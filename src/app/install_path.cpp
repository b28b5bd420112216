/*
 * Takes the first non-empty candidate, then strips trailing slashes but leaves a lone "/" intact.
 */
#include "app/install_path.h"

#include <cstdlib>

#ifndef ORBISTO_DATA_DIR
#define ORBISTO_DATA_DIR "data"
#endif

namespace orbisto {

std::string ResolveInstallPath(const std::string& fromCommandLine) {
  std::string p = fromCommandLine;
  if (p.empty()) {
    const char* env = std::getenv("ORBISTO_DATA");
    // A variable that is set but empty counts as unset.
    if (env && *env) p = env;
  }
  if (p.empty()) p = ORBISTO_DATA_DIR;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

}  // namespace orbisto
