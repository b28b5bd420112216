/*
 * Reads files into a caller's buffer and keeps the run's list of data file problems.
 * ReadBoundedFile checks the length first and hands acceptable files to ReadWholeFile, while
 * refusals go through NoteFileProblem into one mutex-guarded store that TakeFileProblems empties.
 */
#include "catalogs/file_read.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <utility>

#include "core/string_table.h"

namespace orbisto {

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& buffer,
                   std::size_t maxBytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error_code overloads report failure through ec instead of throwing. Up to the resize
  // below, a failure leaves the buffer as it was.
  if (!fs::is_regular_file(path, ec) || ec) return false;
  const std::uintmax_t length = fs::file_size(path, ec);
  if (ec) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // The minimum is taken in the wider type, so the narrowing cast cannot wrap a huge length.
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::uintmax_t>(length, maxBytes));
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

namespace {

constexpr int kFileTooLarge = 29001;

struct FileProblems {
  std::mutex lock;
  std::set<std::string> noted;
  std::vector<std::string> pending;
};

FileProblems& Problems() {
  static FileProblems problems;
  return problems;
}

}  // namespace

bool ReadBoundedFile(const std::string& path, std::vector<unsigned char>& buffer,
                     std::size_t limit) {
  std::error_code ec;
  const std::uintmax_t length = std::filesystem::file_size(path, ec);
  // When the length cannot be had, the call falls through and ReadWholeFile decides. Passing it
  // the limit also caps a file that grows in between.
  if (!ec && length > limit) {
    NoteFileProblem(path,
                    StrFormat(kFileTooLarge, path.c_str(), static_cast<unsigned long long>(length),
                              static_cast<unsigned long long>(limit)));
    buffer.clear();
    return false;
  }
  return ReadWholeFile(path, buffer, limit);
}

void NoteFileProblem(const std::string& path, const std::string& text) {
  FileProblems& p = Problems();
  std::lock_guard<std::mutex> hold(p.lock);
  // Paths stay in noted after their text is taken, so a second, different problem with the same
  // path is dropped too.
  if (p.noted.insert(path).second) p.pending.push_back(text);
}

std::vector<std::string> TakeFileProblems() {
  FileProblems& p = Problems();
  std::lock_guard<std::mutex> hold(p.lock);
  return std::exchange(p.pending, {});
}

std::string TakeFileProblemsText() {
  std::string text;
  for (const std::string& problem : TakeFileProblems()) {
    if (!text.empty()) text += "\r\n";
    text += problem;
  }
  return text;
}

std::string ZoneFilePath(const std::string& installPath, const char* folder, int zone, int digits) {
  char name[32];
  // Zone 7 with 3 digits gives "007.dat"; a longer number is not cut, so 1234 gives "1234.dat".
  std::snprintf(name, sizeof name, "%0*d.dat", digits, zone);
  return installPath + "/" + folder + "/" + name;
}

}  // namespace orbisto
