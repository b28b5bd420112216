// The data folder that tests read: $ORBISTO_DATA when it is set and not empty,
// else the folder the build was configured with. A test that needs part of it
// skips, naming what is missing, when that part is not there, so that a build
// without data (or ORBISTO_DATA pointing at an empty folder) runs the rest.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace orbisto::test {

inline std::string DataFolder() {
  const char* env = std::getenv("ORBISTO_DATA");
  if (env && *env) return env;
  return ORBISTO_DATA_DIR;
}

// True when the data folder holds `relative` (a file or a subfolder).
inline bool DataHas(const std::string& relative) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::path(DataFolder()) / relative, ec);
}

inline std::string MissingData(const std::string& relative) {
  return "data folder '" + DataFolder() + "' has no " + relative +
         " (build one with tools/build_data.sh, or point ORBISTO_DATA at one)";
}

}  // namespace orbisto::test

// Skips the current test when the data folder lacks `relative`.
#define ORBISTO_SKIP_WITHOUT_DATA(relative)                   \
  do {                                                        \
    if (!::orbisto::test::DataHas(relative))                  \
      GTEST_SKIP() << ::orbisto::test::MissingData(relative); \
  } while (0)
