/*
 * Decodes a binary coefficient table, accepting it only if every check passes. ReadTableFile loads
 * the bytes and hands them to ParseTableFile, which expects a header, constants, a series
 * directory, rows of doubles and a final checksum. Counts are compared with the length before
 * anything is read or allocated by them. The result is moved to the caller only at the end, so a
 * failure leaves the output untouched.
 */
#include "core/ephemeris/table_file.h"

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace orbisto::ephemeris {

namespace {

// Entry i is byte i taken through eight single-bit steps, which lets Crc32 do one lookup per byte.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// Little-endian reads from a range already checked to be inside the bytes.
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t U64(const uint8_t* p) { return uint64_t(U32(p)) | uint64_t(U32(p + 4)) << 32; }
// Copying the bits avoids an aliasing or misaligned read; double must be 64 bits wide.
double F64(const uint8_t* p) {
  const uint64_t bits = U64(p);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = kCrcTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

bool ParseTableFile(const uint8_t* data, size_t size, const char kind[4], int columns,
                    TableFile* out, std::string* error) {
  // The 4 is the checksum. This test also keeps the subtraction for avail from wrapping below
  // zero.
  if (size < kTableHeaderSize + 4) return Fail(error, "file too short for a header");
  if (std::memcmp(data, kTableMagic, sizeof kTableMagic) != 0) return Fail(error, "bad magic");
  if (std::memcmp(data + 8, kind, 4) != 0) {
    return Fail(error, "table of another kind (" +
                           std::string(reinterpret_cast<const char*>(data + 8), 4) + ", expected " +
                           std::string(kind, 4) + ")");
  }
  const uint32_t cols = U32(data + 12);
  const uint64_t nConst = U32(data + 16);
  const uint64_t nSeries = U32(data + 20);
  const uint64_t nRows = U64(data + 24);
  // This must precede the division by cols below; columns itself must be positive.
  if (cols != static_cast<uint32_t>(columns)) return Fail(error, "unexpected column count");
  // Every count is checked against the size before it is multiplied, so that
  // no product can overflow: size is far below 2^61.
  const uint64_t avail = size - kTableHeaderSize - 4;
  if (nConst > avail / 8 || nSeries > avail / 8 || nRows > avail / 8 / cols) {
    return Fail(error, "counts beyond the file length");
  }
  // With 5 constants, 2 series and 10 rows of 6 columns, need is 40 + 16 + 480 = 536 bytes, and
  // the body must be exactly that long.
  const uint64_t need = 8 * nConst + 8 * nSeries + 8 * uint64_t(cols) * nRows;
  if (need != avail) {
    return Fail(error,
                need > avail ? "counts beyond the file length" : "file longer than its counts");
  }
  const uint32_t stored = U32(data + size - 4);
  if (Crc32(data, size - 4) != stored) return Fail(error, "checksum mismatch");

  TableFile t;
  t.columns = columns;
  const uint8_t* p = data + kTableHeaderSize;
  for (uint64_t i = 0; i < nConst; ++i, p += 8) t.constants.push_back(F64(p));
  uint64_t rowSum = 0;
  // A directory entry is 8 bytes: body, coordinate, power, a zero byte and a 32-bit row count.
  // First rows are running sums, so counts 4 and 3 start at rows 0 and 4.
  for (uint64_t i = 0; i < nSeries; ++i, p += 8) {
    TableSeries s;
    s.body = p[0];
    s.coordinate = p[1];
    s.power = p[2];
    s.rowCount = U32(p + 4);
    s.firstRow = rowSum;
    // rowSum never exceeds nRows, so the unsigned subtraction cannot wrap.
    if (p[3] != 0 || s.rowCount > nRows - rowSum) return Fail(error, "bad series directory");
    rowSum += s.rowCount;
    t.series.push_back(s);
  }
  if (rowSum != nRows) return Fail(error, "series rows do not add up to the row count");
  const uint64_t nValues = nRows * cols;
  t.values.resize(nValues);
  for (uint64_t i = 0; i < nValues; ++i, p += 8) t.values[i] = F64(p);
  // A matching checksum does not rule out NaN or infinity, and one such value would spoil every
  // sum it enters.
  for (double v : t.constants) {
    if (!std::isfinite(v)) return Fail(error, "non-finite constant");
  }
  for (double v : t.values) {
    if (!std::isfinite(v)) return Fail(error, "non-finite coefficient");
  }
  *out = std::move(t);
  return true;
}

bool ReadTableFile(const std::string& path, const char kind[4], int columns, TableFile* out,
                   std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return Fail(error, path + ": cannot be opened");
  // The length first: a table far larger than any theory's is refused unread.
  std::error_code ec;
  const std::uintmax_t length = std::filesystem::file_size(path, ec);
  if (ec) return Fail(error, path + ": not a file of known length");
  if (length > kLargestTableFile) return Fail(error, path + ": too large for a coefficient table");
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  f.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that shrinks after its length was taken ends up here. An empty one passes and is
  // refused by ParseTableFile as too short.
  if (static_cast<std::uintmax_t>(f.gcount()) != length) return Fail(error, path + ": read error");
  std::string why;
  if (!ParseTableFile(bytes.data(), bytes.size(), kind, columns, out, &why)) {
    return Fail(error, path + ": " + why);
  }
  return true;
}

}  // namespace orbisto::ephemeris
