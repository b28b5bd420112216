// Whole-file reads and the little-endian fields of the binary catalogues.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace orbisto {

// Reads the regular file at `path` whole into `buffer` (resized to the bytes
// read). False when it cannot be opened, is not a regular file, or fewer bytes
// than its length arrive. A file longer than maxBytes gives its first maxBytes
// only (and counts as read): readers of fixed-size formats pass their size.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& buffer,
                   std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// Reads the regular file at `path` whole when it holds at most `limit` bytes.
// A longer file is refused unread, and noted with NoteFileProblem: the files
// of the data folder are bounded by what their arrays can take, and a file
// far beyond that is damaged or foreign, and would only cost memory and time.
// False when refused or when ReadWholeFile fails.
bool ReadBoundedFile(const std::string& path, std::vector<unsigned char>& buffer,
                     std::size_t limit);

// The most bytes a file of `records` fixed-size records can sensibly hold: its
// readers' capacity with a margin of as much again (and a little for a file of
// text with longer lines).
constexpr std::size_t FileLimit(std::size_t records, std::size_t recordSize) {
  return 2 * records * recordSize + 65536;
}

// Problems with the data folder's files found while loading (a file refused
// for its size, a zone with records that cannot be): each file is noted once
// in a run, whatever the number of loads; the start-up shows the notes.
void NoteFileProblem(const std::string& path, const std::string& text);
// The notes since the last call, in the order they came; and the same as the
// text of one message, a note a line (empty when there is none).
std::vector<std::string> TakeFileProblems();
std::string TakeFileProblemsText();

// Zone file name: installPath + "/" + folder + "/" + zone with `digits` digits + ".dat".
std::string ZoneFilePath(const std::string& installPath, const char* folder, int zone, int digits);

// Little-endian fields. The catalogue files are little-endian whatever the host.
inline std::uint32_t LoadU32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline std::int32_t LoadI32(const unsigned char* p) {
  return static_cast<std::int32_t>(LoadU32(p));
}
inline std::uint16_t LoadU16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::int16_t LoadI16(const unsigned char* p) {
  return static_cast<std::int16_t>(LoadU16(p));
}
inline float LoadF32(const unsigned char* p) { return std::bit_cast<float>(LoadU32(p)); }

inline void StoreU32(unsigned char* p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}

// Copies n characters of a fixed-width text field and terminates them.
inline void CopyField(char* out, const unsigned char* in, std::size_t n) {
  std::memcpy(out, in, n);
  out[n] = '\0';
}

}  // namespace orbisto
