// libFuzzer target for the element-list readers: the input is read as a comet
// list and as an asteroid list, and its two halves as a base comet list and an
// update list to merge. Any input must be read without a crash and without
// touching a byte outside it (run under AddressSanitizer).
//   fuzz_element_files -max_total_time=60 NEW_CORPUS_DIR tests/fuzz/corpus/element_files
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "catalogs/element_files.h"

using namespace orbisto;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::vector<CometRecord> comets;
  ParseCometList(text, kMaxComets, comets);
  if (comets.size() > kMaxComets) __builtin_trap();
  for (const CometRecord& c : comets) {
    if (c.name.size() > 39) __builtin_trap();
  }

  std::vector<AsteroidRecord> asteroids;
  ParseAsteroidList(text, kMaxBrightAsteroids, asteroids);
  if (asteroids.size() > kMaxBrightAsteroids) __builtin_trap();
  ParseAsteroidList(text, kMaxAsteroids, asteroids);
  if (asteroids.size() > kMaxAsteroids) __builtin_trap();
  for (const AsteroidRecord& a : asteroids) {
    if (a.name.size() > 23) __builtin_trap();
  }

  std::vector<CometRecord> base, updates;
  ParseCometList(text.substr(0, size / 2), kMaxComets, base);
  ParseCometList(text.substr(size / 2), kMaxComets, updates);
  const std::size_t before = base.size();
  MergeCometUpdates(base, updates);
  if (base.size() < before || base.size() > kMaxComets) __builtin_trap();
  return 0;
}
