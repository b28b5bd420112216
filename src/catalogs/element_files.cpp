/*
 * Turns fixed-column lists of comets and asteroids into element records, with angles in radians
 * and dates as Julian days. A loader reads a whole file into bytes, views them as text and passes
 * them to a parser, which cuts out each field and converts it. The parsers append and count what
 * the vector already holds, so a loader clears its list once, before the first file. The second
 * comet file is parsed apart and merged by name, while the second asteroid file simply continues
 * the same vector.
 */
#include "catalogs/element_files.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "catalogs/file_read.h"
#include "core/sky_state.h"
#include "core/units.h"

namespace orbisto {

namespace {

using units::kDegToRad;

// The characters of a field, those past the end of the text left out.
std::string_view Field(std::string_view text, std::size_t start, std::size_t width) {
  // A start beyond the end is normal for a cut-off last line, and substr would throw on it.
  if (start >= text.size()) return {};
  return text.substr(start, width);
}

// Plain text-to-real conversion of a field: leading white space, a sign, the
// longest number that follows; anything else reads as 0. Independent of the
// process locale (a decimal point always).
double ToReal(std::string_view field) {
  std::size_t i = 0;
  auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (i < field.size() && space(field[i])) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  // from_chars accepts a minus sign of its own as well as "inf" and "nan", so the first character
  // must be a digit or a point. "+12.5x" gives 12.5, while "--5" gives 0.
  if (i >= field.size() || !((field[i] >= '0' && field[i] <= '9') || field[i] == '.')) return 0;
  double value = 0;
  const char* first = field.data() + i;
  const auto [end, error] = std::from_chars(first, field.data() + field.size(), value);
  // A number too large for a double also ends here and reads as 0.
  if (error != std::errc() || end == first) return 0;
  return negative ? -value : value;
}

// A name field: cut to `keep` characters, trailing spaces removed.
std::string Name(std::string_view field, std::size_t keep) {
  // Cutting comes before trimming, so spaces that the cut leaves at the end go too.
  field = field.substr(0, keep);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  return std::string(field);
}

// The start of the line after the line feed at or after `from`, or the end.
std::size_t NextLine(std::string_view text, std::size_t from) {
  const std::size_t lf = text.find('\n', from);
  return lf == std::string_view::npos ? text.size() : lf + 1;
}

// The view owns nothing: it is valid only while the vector is neither changed nor destroyed. The
// loaders reuse one buffer for both files, which works because the parsers copy names into
// strings.
std::string_view View(const std::vector<unsigned char>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

double DateNumberToJulianDay(double x) {
  // Splits the number from the left: 19970401.5 gives year 1997 and rest 401.5, then month 4 and
  // day 1.5. The time of day stays in the day's fraction, hence the zero passed as the last
  // argument.
  const double year = TruncateToInt(x / 10000.0);
  const double rest = x - year * 10000.0;
  const double month = TruncateToInt(rest / 100.0);
  const double day = rest - month * 100.0;
  return CalendarToJulianDay(year, month, day, 0.0);
}

void ParseCometList(std::string_view text, std::size_t capacity, std::vector<CometRecord>& out) {
  // Columns: name 0-39, perihelion time 45-58, q 60-69, e 71-79, argument of
  // perihelion 81-89, node 91-99, inclination 101-109, H 111-115, K 117-121.
  constexpr std::size_t kLineEnd = 122;
  std::size_t line = 0;
  while (line < text.size() && out.size() < capacity) {
    auto real = [&](std::size_t column, std::size_t width) {
      return ToReal(Field(text, line + column, width));
    };
    CometRecord c;
    c.name = Name(Field(text, line, 40), 39);
    c.perihelionTime = DateNumberToJulianDay(real(45, 14));
    c.perihelionDistance = real(60, 10);
    c.eccentricity = real(71, 9);
    c.argumentOfPerihelion = real(81, 9) * kDegToRad;
    c.ascendingNode = real(91, 9) * kDegToRad;
    c.inclination = real(101, 9) * kDegToRad;
    c.absoluteMagnitude = real(111, 5);
    c.slope = real(117, 5);
    // The last field starts at column 117 and is 5 wide, so a complete record needs 122 characters
    // from the line start. A cut-off last record is parsed but not kept.
    if (line + kLineEnd <= text.size()) out.push_back(std::move(c));
    line = NextLine(text, line);
  }
}

void ParseAsteroidList(std::string_view text, std::size_t capacity,
                       std::vector<AsteroidRecord>& out) {
  std::size_t line = 0;
  while (line < text.size() && out.size() < capacity) {
    // Leading spaces are not part of the name. The name's length may vary, because the numeric
    // columns are counted from the bar and not from the line start.
    std::size_t start = line;
    while (start < text.size() && text[start] == ' ') ++start;
    std::size_t bar = start;
    while (bar < text.size() && text[bar] != '|' && text[bar] != '\n') ++bar;
    if (bar >= text.size()) break;  // the last line has no '|'
    if (text[bar] == '\n') {        // nor has this one: no asteroid on it
      line = bar + 1;
      continue;
    }
    // After the '|': epoch 0-13, e 15-24, a 26-33, inclination 35-42, node
    // 44-52, argument of perihelion 54-62, seven ignored characters, mean
    // anomaly 70-79, H 81-85, G 87-91.
    const std::size_t f = bar + 1;
    constexpr std::size_t kFieldsEnd = 92;
    auto real = [&](std::size_t column, std::size_t width) {
      return ToReal(Field(text, f + column, width));
    };
    AsteroidRecord a;
    a.name = Name(text.substr(start, bar - start), 23);
    std::string epoch;
    // ToReal stops at the first space, so a date written in groups has to be closed up first:
    // "2000 01 01.5" becomes 20000101.5, where the raw field would read as 2000.
    for (char c : Field(text, f, 14)) {
      if (c != ' ') epoch += c;
    }
    a.epoch = DateNumberToJulianDay(ToReal(epoch));
    a.eccentricity = real(15, 10);
    a.semiMajorAxis = real(26, 8);
    a.inclination = real(35, 8) * kDegToRad;
    a.ascendingNode = real(44, 9) * kDegToRad;
    a.argumentOfPerihelion = real(54, 9) * kDegToRad;
    a.meanAnomaly = real(70, 10) * kDegToRad;
    a.absoluteMagnitude = real(81, 5);
    a.slope = real(87, 5);
    if (f + kFieldsEnd <= text.size()) out.push_back(std::move(a));
    line = NextLine(text, bar);
  }
}

std::string SingleByteNameToUtf8(std::string_view name) {
  // Code points of the bytes 0x80..0x9F.
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::string out;
  out.reserve(name.size());
  for (const char ch : name) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and miss
    // the table range.
    const auto b = static_cast<unsigned char>(ch);
    // Outside the table a byte is its own code point, as in Latin-1: 0xE9 becomes the two bytes C3
    // A9, while 0x80 maps to 0x20AC and becomes E2 82 AC. No table value needs more than three
    // bytes.
    const unsigned c = b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

void MergeCometUpdates(std::vector<CometRecord>& comets, const std::vector<CometRecord>& updates) {
  // The search also covers comets appended by earlier updates, so a name that occurs twice in the
  // update list ends as one comet with the later elements.
  for (const CometRecord& u : updates) {
    bool found = false;
    for (CometRecord& c : comets) {
      if (c.name == u.name) {
        c.perihelionTime = u.perihelionTime;
        c.perihelionDistance = u.perihelionDistance;
        c.inclination = u.inclination;
        c.argumentOfPerihelion = u.argumentOfPerihelion;
        c.ascendingNode = u.ascendingNode;
        c.eccentricity = u.eccentricity;
        c.absoluteMagnitude = u.absoluteMagnitude;
        c.slope = u.slope;
        found = true;
        break;
      }
    }
    // A full list stops only additions; updates of comets already listed still apply.
    if (!found && comets.size() < kMaxComets) comets.push_back(u);
  }
}

std::string ElementFilePath(const std::string& installPath, const std::string& updatesFolder,
                            const char* name) {
  if (!updatesFolder.empty()) {
    const std::string updated = updatesFolder + "/" + name;
    std::error_code error;
    // The error-code overload does not throw, so a missing or inaccessible folder just leads to
    // the data folder's file.
    if (std::filesystem::is_regular_file(updated, error)) return updated;
  }
  return installPath + "/" + name;
}

bool LoadComets(const std::string& installPath, std::vector<CometRecord>& comets,
                const std::string& updatesFolder) {
  std::vector<unsigned char> bytes;
  // The base list is taken straight from the data folder, never from the updates folder. Returning
  // before clear() is what keeps the old comets when the read fails.
  if (!ReadBoundedFile(installPath + "/cometes.dat", bytes, kElementFileLimit)) return false;
  comets.clear();
  ParseCometList(View(bytes), kMaxComets, comets);
  if (ReadBoundedFile(ElementFilePath(installPath, updatesFolder, "cometes2.dat"), bytes,
                      kElementFileLimit)) {
    std::vector<CometRecord> updates;
    ParseCometList(View(bytes), kMaxComets, updates);
    MergeCometUpdates(comets, updates);
  }
  return true;
}

bool LoadComets(SkyState& s, const std::string& installPath, const std::string& updatesFolder) {
  return LoadComets(installPath, s.comets, updatesFolder);
}

bool LoadAsteroids(const std::string& installPath, std::vector<AsteroidRecord>& asteroids,
                   const std::string& updatesFolder) {
  std::vector<unsigned char> bytes;
  if (!ReadBoundedFile(ElementFilePath(installPath, updatesFolder, "asteroides.dat"), bytes,
                       kElementFileLimit))
    return false;
  asteroids.clear();
  ParseAsteroidList(View(bytes), kMaxBrightAsteroids, asteroids);
  if (ReadBoundedFile(ElementFilePath(installPath, updatesFolder, "asteroides2.dat"), bytes,
                      kElementFileLimit)) {
    // The capacity is a total for both files: after 150 bright asteroids, at most 250 unusual ones
    // fit.
    ParseAsteroidList(View(bytes), kMaxAsteroids, asteroids);
  }
  return true;
}

bool LoadAsteroids(SkyState& s, const std::string& installPath, const std::string& updatesFolder) {
  return LoadAsteroids(installPath, s.asteroids, updatesFolder);
}

}  // namespace orbisto
