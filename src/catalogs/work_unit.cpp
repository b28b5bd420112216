#include "catalogs/work_unit.h"

#include <array>
#include <cmath>
#include <vector>

#include "catalogs/file_read.h"
#include "core/coordinates.h"
#include "core/numbers.h"
#include "core/sky_state.h"
#include "core/units.h"

namespace orbisto {

namespace {

constexpr double kHoursToRadians = 15.0 * units::kDegToRad;

// The header keys, in the order the client writes them.
enum Key {
  kStartRa,
  kStartDec,
  kEndRa,
  kEndDec,
  kAngleRange,
  kName,
  kEndHeader,
  kTimeRecorded,
  kSubbandBase,
  kSubbandRate,
  kKeyCount
};
constexpr std::array<std::string_view, kKeyCount> kKeys = {
    "start_ra=", "start_dec=", "end_ra=",       "end_dec=",      "angle_range=",
    "name=",     "end_header", "time_recorded", "subband_base=", "subband_sample_rate="};
constexpr int kRequiredKeys = 8;

// The text after `key` up to the line break before `closing`; empty when the
// closing key does not follow the value.
std::string_view ValueBetween(std::string_view text, std::size_t key, Key which,
                              std::size_t closing) {
  const std::size_t begin = key + kKeys[which].size();
  if (closing < begin + 1) return {};
  return text.substr(begin, closing - 1 - begin);
}

// As strtod: leading blanks skipped, the number's own characters only, 0
// when there is none.
double Number(std::string_view value) {
  double v = 0;
  return ParseRealPrefix(value, v) > 0 ? v : 0.0;
}

}  // namespace

std::optional<std::string> WorkUnitFilePath(const std::string& programPath) {
  std::string lower = programPath;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const std::size_t at = lower.find("seti@home.exe");
  if (at == std::string::npos) return std::nullopt;
  // The folder keeps its own case: this file system tells cases apart.
  return programPath.substr(0, at) + "work_unit.sah";
}

bool ParseWorkUnitHeader(std::string_view text, WorkUnit& unit) {
  std::array<std::size_t, kKeyCount> at{};
  for (int k = 0; k < kKeyCount; ++k) at[k] = text.find(kKeys[k]);
  for (int k = 0; k < kRequiredKeys; ++k)
    if (at[k] == std::string_view::npos) return false;

  auto value = [&](Key k, Key closing) { return ValueBetween(text, at[k], k, at[closing]); };
  WorkUnit u = unit;
  u.startRightAscension = Number(value(kStartRa, kStartDec)) * kHoursToRadians;
  u.startDeclination = Number(value(kStartDec, kEndRa)) * units::kDegToRad;
  u.endRightAscension = Number(value(kEndRa, kEndDec)) * kHoursToRadians;
  u.endDeclination = Number(value(kEndDec, kAngleRange)) * units::kDegToRad;
  u.angleRange = Number(value(kAngleRange, kTimeRecorded));
  std::string_view name = value(kName, kEndHeader);
  // A header written with CR LF line ends leaves the CR on the name.
  while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.remove_suffix(1);
  u.name = std::string(name);
  u.baseFrequency =
      at[kSubbandBase] != std::string_view::npos && at[kSubbandRate] != std::string_view::npos
          ? Number(value(kSubbandBase, kSubbandRate))
          : 0.0;
  // "nan" and "inf" read as numbers, but no sky position is made of them.
  for (double v : {u.startRightAscension, u.startDeclination, u.endRightAscension, u.endDeclination,
                   u.angleRange, u.baseFrequency})
    if (!std::isfinite(v)) return false;
  unit = std::move(u);
  return true;
}

bool ReadWorkUnit(const std::string& programPath, WorkUnit& unit) {
  const std::optional<std::string> path = WorkUnitFilePath(programPath);
  if (!path) return false;
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(*path, bytes, kWorkUnitHeaderBytes) || bytes.size() < kWorkUnitHeaderBytes)
    return false;
  return ParseWorkUnitHeader({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, unit);
}

void UpdateWorkUnitPlace(const SkyState& s, WorkUnit& unit) {
  EquatorialToHorizontal(s, s.localSiderealTime, unit.startRightAscension, unit.startDeclination,
                         unit.azimuth, unit.altitude);
}

}  // namespace orbisto
