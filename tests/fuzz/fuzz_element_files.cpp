// libFuzzer target for the element-list readers: the input is read as a comet
// list and as an asteroid list, and its two halves as a base comet list and an
// update list to merge; its first bytes also name a comet. Any input must be
// read without a crash and without touching a byte outside it (run under
// AddressSanitizer), and every name must come out of the JSON writer as valid
// UTF-8.
//   fuzz_element_files -max_total_time=60 NEW_CORPUS_DIR tests/fuzz/corpus/element_files
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/sky_json.h"
#include "catalogs/element_files.h"

using namespace orbisto;

namespace {

// Every byte of the text is part of a whole, valid UTF-8 sequence.
bool ValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = Utf8SequenceLength(text.substr(i));
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// A name as the JSON output writes it: valid UTF-8, quoted, with no raw
// control character and no unescaped quote inside.
void CheckJsonName(const std::string& name) {
  const std::string utf8 = SingleByteNameToUtf8(name);
  if (!ValidUtf8(utf8)) __builtin_trap();
  const std::string json = JsonQuoted(utf8);
  if (!ValidUtf8(json) || json.size() < 2 || json.front() != '"' || json.back() != '"')
    __builtin_trap();
  for (std::size_t i = 1; i + 1 < json.size(); ++i) {
    const auto c = static_cast<unsigned char>(json[i]);
    if (c < 0x20) __builtin_trap();
    if (c == '\\')
      ++i;  // the escaped character
    else if (c == '"')
      __builtin_trap();
  }
  // Any bytes at all, not only the element lists' names.
  if (!ValidUtf8(JsonQuoted(name))) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::vector<CometRecord> comets;
  ParseCometList(text, kMaxComets, comets);
  if (comets.size() > kMaxComets) __builtin_trap();
  for (const CometRecord& c : comets) {
    if (c.name.size() > 39) __builtin_trap();
    CheckJsonName(c.name);
  }
  // A comet line whose name field is the input's first 39 bytes, whatever
  // they are: names of every byte reach the reader and the JSON output.
  std::string line(text.substr(0, 39));
  line.resize(122, ' ');
  line.replace(45, 14, "20240101.5000 ");
  std::vector<CometRecord> named;
  ParseCometList(line, kMaxComets, named);
  if (named.size() != 1) __builtin_trap();
  CheckJsonName(named[0].name);

  std::vector<AsteroidRecord> asteroids;
  ParseAsteroidList(text, kMaxBrightAsteroids, asteroids);
  if (asteroids.size() > kMaxBrightAsteroids) __builtin_trap();
  ParseAsteroidList(text, kMaxAsteroids, asteroids);
  if (asteroids.size() > kMaxAsteroids) __builtin_trap();
  for (const AsteroidRecord& a : asteroids) {
    if (a.name.size() > 23) __builtin_trap();
    CheckJsonName(a.name);
  }

  std::vector<CometRecord> base, updates;
  ParseCometList(text.substr(0, size / 2), kMaxComets, base);
  ParseCometList(text.substr(size / 2), kMaxComets, updates);
  const std::size_t before = base.size();
  MergeCometUpdates(base, updates);
  if (base.size() < before || base.size() > kMaxComets) __builtin_trap();
  return 0;
}
