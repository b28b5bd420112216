/*
 * Finds a text by number with a binary search of a sorted table and formats it printf-style; an
 * unknown number yields an empty string either way.
 */
#include "core/string_table.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <vector>

namespace orbisto {

namespace {

struct Entry {
  int id;
  const char* text;
};

// Keep sorted by number. Texts are the program's own English texts, byte for byte.
constexpr Entry kStrings[] = {
    {300, "Impossible to load the Plovex.dll file"},
    {1001, "Error !  Orbisto 1.0"},
    {1027, "Orbisto 1.0"},
};

}  // namespace

const std::string& Str(int id) {
  // Built once, in table order, so an index into the table also selects the text here.
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> v;
    for (const Entry& e : kStrings) v.emplace_back(e.text);
    return v;
  }();
  static const std::string empty;
  auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                             [](const Entry& e, int n) { return e.id < n; });
  // A search for 500 stops at 1001, so the id must still be compared.
  if (it == std::end(kStrings) || it->id != id) return empty;
  return texts[static_cast<size_t>(it - std::begin(kStrings))];
}

std::string StrFormat(int id, ...) {
  const std::string& fmt = Str(id);
  va_list args;
  va_start(args, id);
  va_list copy;
  // Measuring uses up its argument list, so writing needs one of its own.
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, fmt.c_str(), copy);
  va_end(copy);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  // The extra byte is for the NUL, which lands on the string's own terminator.
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt.c_str(), args);
  va_end(args);
  return out;
}

}  // namespace orbisto
