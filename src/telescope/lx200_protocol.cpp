/*
 * Turns angles, clock values and offsets into command strings, and reply bytes into angles and
 * display texts, without touching the port or keeping state between calls. On the way out,
 * TickCommands picks the strings of one exchange and pairs each with its log text, while the
 * formatters round to the last digit sent before they split a value. On the way in, a reply is cut
 * at its '#' marks, each field goes through one strict parser, and range checks then decide which
 * texts and values are filled.
 */
#include "telescope/lx200_protocol.h"

#include <cmath>
#include <cstdio>

#include "core/units.h"

namespace orbisto::lx200 {

namespace {

using units::kDegToRad;
using units::kRadToDeg;
// Goes into the log only, never to the port; its line break starts a new log line.
constexpr std::string_view kLogPrefix = "\r\nOrbisto : ";

// |degrees| as whole degrees and rounded minutes, a rounded 60 carried.
struct DegreesMinutes {
  int degrees;
  int minutes;
};

// Rounding the total before the split does the carry: 47.9999 degrees is 2879.994 minutes, rounded
// to 2880, hence 48 and 0 instead of 47 and 60. The argument must not be negative, or both parts
// would come out negative.
DegreesMinutes SplitDegrees(double absDegrees) {
  const long total = std::lround(absDegrees * 60.0);
  return {static_cast<int>(total / 60), static_cast<int>(total % 60)};
}

// "<head> sDD\xDFMM#": a blank, then the sign, as the LX200 reads it.
std::string SignedDegreesCommand(const char* head, double degrees) {
  // The sign is sent apart from the digits because whole degrees can be zero: -0.5 becomes -00 and
  // 30, where a signed number would lose the minus.
  const DegreesMinutes dm = SplitDegrees(std::fabs(degrees));
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s %c%02d%c%02d#", head, degrees >= 0 ? '+' : '-', dm.degrees,
                kDegreeSign, dm.minutes);
  return buf;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads exactly n digits at field[i...]; advances i.
bool Digits(std::string_view f, size_t& i, size_t n, int* value) {
  // Neither i nor *value changes unless all n digits are present.
  if (i + n > f.size()) return false;
  int v = 0;
  for (size_t k = 0; k < n; ++k) {
    if (!IsDigit(f[i + k])) return false;
    v = v * 10 + (f[i + k] - '0');
  }
  i += n;
  *value = v;
  return true;
}

// The separator between units and minutes: ':', '*', 0xDF, or UTF-8 "°".
bool Separator(std::string_view f, size_t& i) {
  if (i >= f.size()) return false;
  const char c = f[i];
  if (c == ':' || c == '*' || c == kDegreeSign) {
    ++i;
    return true;
  }
  // This form takes two bytes, so both are skipped together; skipping one would leave a stray byte
  // where the minutes must start.
  if (c == '\xC2' && i + 1 < f.size() && f[i + 1] == '\xB0') {
    i += 2;
    return true;
  }
  return false;
}

std::string TwoDigits(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

// Writes no sign itself; DegreesText puts it in front. The degree sign is UTF-8 here because the
// text is for display, unlike the single byte used in commands. Seconds of -1 mean the field had
// none.
std::string SignedText(const Sexagesimal& s, int unitDigits) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%0*d", unitDigits, s.units);
  std::string t = buf;
  t += "\xC2\xB0" + TwoDigits(s.minutes) + "'";
  if (s.seconds >= 0) t += TwoDigits(s.seconds) + "\"";
  return t;
}

std::string DegreesText(const Sexagesimal& s, bool withSign, int unitDigits) {
  std::string t;
  if (withSign) t += s.negative ? '-' : '+';
  return t + SignedText(s, unitDigits);
}

std::string HoursText(const Sexagesimal& s) {
  std::string t = TwoDigits(s.units) + "h" + TwoDigits(s.minutes);
  // The parser sets tenths or seconds but never both, so the order of these tests does not matter;
  // with neither, 12:34 reads 12h34'.
  if (s.tenths >= 0) return t + "." + std::to_string(s.tenths) + "'";
  if (s.seconds >= 0) return t + "m" + TwoDigits(s.seconds) + "s";
  return t + "'";
}

// A signed field has a sign character, or a blank standing for '+'.
bool HasSign(std::string_view f) {
  size_t i = 0;
  while (i < f.size() && f[i] == ' ') ++i;
  return i < f.size() && (f[i] == '+' || f[i] == '-');
}

}  // namespace

std::string_view SpeedCommand(int speed) {
  switch (speed) {
    case kGuide:
      return "#:RG#";
    case kCentre:
      return "#:RC#";
    case kFind:
      return "#:RM#";
    case kSlew:
      return "#:RS#";
    default:
      // TickCommands skips an empty command, so speed 0 sends nothing.
      return {};
  }
}

std::string_view MotionCommand(Motion m) {
  switch (m) {
    case Motion::kNorth:
      return kMoveNorth;
    case Motion::kSouth:
      return kMoveSouth;
    case Motion::kEast:
      return kMoveEast;
    case Motion::kWest:
      return kMoveWest;
    case Motion::kStop:
      return kStopAll;
    case Motion::kNone:
      break;
  }
  return {};
}

std::string LatitudeCommand(double latitude) {
  return SignedDegreesCommand("#:St", latitude * kRadToDeg);
}

std::string LongitudeCommand(double westLongitude) {
  // fmod keeps the sign of its argument, so an east longitude comes out negative and needs the
  // shift: -2.3333 degrees becomes 357.6667, sent as 357 and 40.
  double deg = std::fmod(westLongitude * kRadToDeg, 360.0);
  if (deg < 0) deg += 360.0;
  DegreesMinutes dm = SplitDegrees(deg);
  // Rounding can reach the full circle after the reduction: 359.995 degrees is 21599.7 minutes,
  // rounded to 21600, which must go out as 000.
  if (dm.degrees >= 360) dm.degrees -= 360;
  char buf[32];
  std::snprintf(buf, sizeof buf, "#:Sg %03d%c%02d#", dm.degrees, kDegreeSign, dm.minutes);
  return buf;
}

std::string UtOffsetCommand(double timeZoneHours) {
  const double a = std::fabs(timeZoneHours);
  const char sign = timeZoneHours >= 0 ? '-' : '+';
  char buf[32];
  // The form is chosen after rounding to tenths: 1.0 gives 10 and is sent as -01, 5.5 gives 55 and
  // is sent as -05.5. The width of 4 in the second format counts the decimal point.
  const double tenths = std::round(a * 10.0);
  if (std::fmod(tenths, 10.0) == 0.0) {
    std::snprintf(buf, sizeof buf, "#:SG %c%02d#", sign, static_cast<int>(tenths / 10.0));
  } else {
    std::snprintf(buf, sizeof buf, "#:SG %c%04.1f#", sign, tenths / 10.0);
  }
  return buf;
}

std::string LocalTimeCommand(int hour, int minute, int second) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "#:SL %02d:%02d:%02d#", hour, minute, second);
  return buf;
}

std::string DateCommand(int month, int day, int year) {
  char buf[32];
  // The remainder of a negative year is negative, so 100 is added and the remainder taken again:
  // -5 gives 95, while 2026 still gives 26.
  std::snprintf(buf, sizeof buf, "#:SC %02d/%02d/%02d#", month, day, ((year % 100) + 100) % 100);
  return buf;
}

std::string RightAscensionCommand(double rightAscension) {
  double hours = std::fmod(rightAscension * kRadToDeg / 15.0, 24.0);
  if (hours < 0) hours += 24.0;
  // One integer holds the whole time, so a carry runs through minutes and hours at once: 23.9999 h
  // is 14399.94 tenths, rounded to 14400, and wraps to 00:00.0. In the same way 7545 splits into
  // 12, 34 and 5.
  long tenths = std::lround(hours * 600.0);  // tenths of a minute of time
  if (tenths >= 24 * 600) tenths -= 24 * 600;
  char buf[32];
  std::snprintf(buf, sizeof buf, "#:Sr %02ld:%02ld.%ld#", tenths / 600, (tenths % 600) / 10,
                tenths % 10);
  return buf;
}

std::string DeclinationCommand(double declination) {
  return SignedDegreesCommand("#:Sd", declination * kRadToDeg);
}

double Sexagesimal::Value() const {
  double v = units + minutes / 60.0;
  if (tenths >= 0) v += tenths / 600.0;
  if (seconds >= 0) v += seconds / 3600.0;
  // The sign applies to the whole sum, so a field of -00 degrees 30 minutes gives -0.5 even though
  // its units are zero.
  return negative ? -v : v;
}

bool ParseSexagesimal(std::string_view f, Sexagesimal* out) {
  Sexagesimal s;
  size_t i = 0;
  while (i < f.size() && f[i] == ' ') ++i;
  if (i < f.size() && (f[i] == '+' || f[i] == '-')) {
    s.negative = f[i] == '-';
    ++i;
  }
  // 1 to 3 digits of units.
  size_t n = 0;
  while (i + n < f.size() && n < 4 && IsDigit(f[i + n])) ++n;
  // The scan stops at a fourth digit, enough to refuse a longer run here and to keep units far
  // from overflow.
  if (n == 0 || n > 3 || !Digits(f, i, n, &s.units)) return false;
  if (!Separator(f, i)) return false;
  if (!Digits(f, i, 2, &s.minutes) || s.minutes > 59) return false;
  if (i < f.size() && f[i] == '.') {
    ++i;
    if (!Digits(f, i, 1, &s.tenths)) return false;
  } else if (i < f.size() && (f[i] == ':' || f[i] == '\'')) {
    ++i;
    if (!Digits(f, i, 2, &s.seconds) || s.seconds > 59) return false;
  }
  // Leftover text refuses the whole field, so 12:34.56 or a trailing blank fails. *out is written
  // only after this test and keeps its old content on failure.
  if (i != f.size()) return false;
  *out = s;
  return true;
}

// The views point into the reply's own text and must not outlive it. Two marks in a row give an
// empty field, which still takes one of the maxFields places.
std::vector<std::string_view> ReplyFields(std::string_view reply, size_t maxFields) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (fields.size() < maxFields) {
    const size_t end = reply.find('#', start);
    if (end == std::string_view::npos) break;
    fields.push_back(reply.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

int CompleteFields(std::string_view received) {
  int n = 0;
  for (char c : received) n += c == '#';
  return n;
}

EquatorialReading ParseEquatorialReply(std::string_view reply) {
  EquatorialReading r;
  const std::vector<std::string_view> f = ReplyFields(reply, 2);
  Sexagesimal ra, dec;
  // A signed first field is refused, so a declination such as +12*30 arriving in first place is
  // not taken for hours.
  const bool raOk =
      !f.empty() && !HasSign(f[0]) && ParseSexagesimal(f[0], &ra) && ra.Value() < 24.0;
  // The limit is on the combined value: 90*00 passes and 90*01 does not.
  const bool decOk = f.size() > 1 && ParseSexagesimal(f[1], &dec) && std::fabs(dec.Value()) <= 90.0;
  if (raOk) {
    r.rightAscensionText = HoursText(ra);
    // An hour is 15 degrees: 12:34.5 is 12.575 h, or 188.625 degrees, before the step to radians.
    r.rightAscension = ra.Value() * 15.0 * kDegToRad;
  }
  if (decOk) {
    r.declinationText = DegreesText(dec, true, 2);
    r.declination = dec.Value() * kDegToRad;
  }
  // Each half is filled on its own merit, so one text may be present while valid is false; the two
  // angles are usable together only when it is true.
  r.valid = raOk && decOk;
  return r;
}

// There is no valid flag; an empty text marks the failure. The azimuth shows a sign only if the
// mount sent one and is padded to three digits, so 5*07 becomes 005°07'.
HorizontalReading ParseHorizontalReply(std::string_view reply) {
  HorizontalReading r;
  const std::vector<std::string_view> f = ReplyFields(reply, 2);
  Sexagesimal alt, az;
  if (!f.empty() && ParseSexagesimal(f[0], &alt) && std::fabs(alt.Value()) <= 90.0)
    r.altitudeText = DegreesText(alt, true, 2);
  if (f.size() > 1 && ParseSexagesimal(f[1], &az) && az.Value() < 360.0)
    r.azimuthText = DegreesText(az, HasSign(f[1]), 3);
  return r;
}

std::vector<CommandStep> TickCommands(const TickRequests& r) {
  std::vector<CommandStep> steps;
  auto plain = [&steps](std::string_view command) {
    if (command.empty()) return;
    steps.push_back({std::string(kLogPrefix) + std::string(command), std::string(command)});
  };
  plain(MotionCommand(r.motion));
  plain(SpeedCommand(r.speed));
  if (r.sync) {
    // The target first, then "match": the mount takes it as where it points.
    const std::string ra = RightAscensionCommand(r.syncRightAscension);
    const std::string dec = DeclinationCommand(r.syncDeclination);
    steps.push_back({std::string(kLogPrefix) + ra, ra});
    // Logged without the prefix, so it stays on the log line begun by the right ascension.
    steps.push_back({dec, dec});
    plain(kSyncToTarget);
  }
  if (r.goTo) {
    const std::string ra = RightAscensionCommand(r.rightAscension);
    const std::string dec = DeclinationCommand(r.declination);
    steps.push_back({std::string(kLogPrefix) + ra, ra});
    steps.push_back({dec, dec});
    // The slew goes to the target last set, so it must follow its two coordinates. A sync in the
    // same tick comes before them, or it would match on the go-to's target.
    plain(kSlewToTarget);
  }
  return steps;
}

}  // namespace orbisto::lx200
