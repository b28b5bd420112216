#include "catalogs/file_read.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace orbisto {

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& buffer,
                   std::size_t maxBytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec) || ec) return false;
  const std::uintmax_t length = fs::file_size(path, ec);
  if (ec) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::size_t wanted =
      static_cast<std::size_t>(std::min<std::uintmax_t>(length, maxBytes));
  buffer.resize(wanted);
  if (wanted == 0) return true;
  in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(wanted));
  const auto got = static_cast<std::size_t>(in.gcount());
  if (got < wanted) {  // the file shrank or could not be read: a short read
    buffer.resize(got);
    return false;
  }
  return true;
}

std::string ZoneFilePath(const std::string& installPath, const char* folder, int zone, int digits) {
  char name[32];
  std::snprintf(name, sizeof name, "%0*d.dat", digits, zone);
  return installPath + "/" + folder + "/" + name;
}

}  // namespace orbisto
