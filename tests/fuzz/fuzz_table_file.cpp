// libFuzzer target for the planetary theory's coefficient-table reader: the
// input's first byte picks the kind of table (and its column count), the rest
// is the file. Any input must be refused or read without a crash and without
// touching a byte outside it (run under AddressSanitizer); what is read must
// hold only finite numbers, in series that cover its rows exactly.
//   fuzz_table_file -max_total_time=60 NEW_CORPUS_DIR
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/ephemeris/table_file.h"

using namespace orbisto::ephemeris;

namespace {

struct Kind {
  char name[4];
  int columns;
};
constexpr Kind kKinds[] = {
    {{'V', 'S', 'O', 'P'}, 3}, {{'E', 'L', 'P', 'M'}, 6}, {{'P', 'L', 'U', 'T'}, 9}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Kind& kind = kKinds[data[0] % 3];
  // Half the inputs get a valid magic, kind and column count and a right CRC,
  // so that the directory and rows are reached.
  std::vector<std::uint8_t> file(data + 1, data + size);
  if ((data[0] & 4) && file.size() >= kTableHeaderSize + 4) {
    std::memcpy(file.data(), kTableMagic, 8);
    std::memcpy(file.data() + 8, kind.name, 4);
    file[12] = static_cast<std::uint8_t>(kind.columns);
    file[13] = file[14] = file[15] = 0;
    const std::uint32_t crc = Crc32(file.data(), file.size() - 4);
    for (int k = 0; k < 4; ++k)
      file[file.size() - 4 + k] = static_cast<std::uint8_t>(crc >> (8 * k));
  }
  TableFile table;
  std::string error;
  if (!ParseTableFile(file.data(), file.size(), kind.name, kind.columns, &table, &error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (table.columns != kind.columns) __builtin_trap();
  std::size_t rows = 0;
  for (const TableSeries& s : table.series) {
    if (s.firstRow != rows) __builtin_trap();
    rows += s.rowCount;
  }
  if (rows * static_cast<std::size_t>(table.columns) != table.values.size()) __builtin_trap();
  for (double v : table.values)
    if (!std::isfinite(v)) __builtin_trap();
  for (double v : table.constants)
    if (!std::isfinite(v)) __builtin_trap();
  return 0;
}
