// The coefficient-table files of the planetary theory (data folder,
// ephemeris/*.eph), written by tools/ephemeris/make_tables.py, which documents
// the layout. Reading checks everything before use: magic, kind, column count,
// that the counts fit the file exactly, the CRC-32 and that every number is
// finite; nothing is read past the end of the bytes given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orbisto::ephemeris {

inline constexpr char kTableMagic[8] = {'O', 'R', 'B', 'E', 'P', 'H', 'v', '1'};
inline constexpr size_t kTableHeaderSize = 32;

// One series: the rows of one body, coordinate and power of time.
struct TableSeries {
  int body = 0;
  int coordinate = 0;  // 0 longitude (L), 1 latitude (B), 2 distance (R), 3 whole-row table
  int power = 0;
  size_t firstRow = 0;  // index of its first row in TableFile::values / columns
  size_t rowCount = 0;
};

struct TableFile {
  int columns = 0;
  std::vector<double> constants;
  std::vector<TableSeries> series;
  std::vector<double> values;  // all rows, columns doubles each

  const double* Row(size_t row) const { return values.data() + row * columns; }
};

// CRC-32 with the zlib polynomial (the value of Python's zlib.crc32).
uint32_t Crc32(const uint8_t* data, size_t size);

// Decodes the bytes of one table file of the given kind (four ASCII letters)
// and column count. false with a reason when anything is wrong.
bool ParseTableFile(const uint8_t* data, size_t size, const char kind[4], int columns,
                    TableFile* out, std::string* error);

// The largest table file read: the full planetary series take a few
// megabytes; a file beyond this is not a table, and is refused unread.
inline constexpr std::uintmax_t kLargestTableFile = std::uintmax_t{256} << 20;

// Reads a whole file, then ParseTableFile. The reason names the file.
bool ReadTableFile(const std::string& path, const char kind[4], int columns, TableFile* out,
                   std::string* error);

}  // namespace orbisto::ephemeris
