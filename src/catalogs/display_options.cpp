/*
 * Fills a font record from a few arguments, cutting the face name to 31 characters so that the
 * zero-initialised last byte always ends it.
 */
#include "catalogs/display_options.h"

#include <cstring>

namespace orbisto {

LogFont LogFont::Make(const char* face, int height, int weight, bool italic) {
  LogFont f;
  f.height = height;
  f.weight = weight;
  f.italic = italic ? 1 : 0;
  std::strncpy(f.faceName.data(), face, f.faceName.size() - 1);
  return f;
}

std::string LogFont::Face() const {
  return std::string(faceName.data(), strnlen(faceName.data(), faceName.size()));
}

}  // namespace orbisto
