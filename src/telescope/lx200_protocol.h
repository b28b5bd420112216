// The LX200 serial command set as this program speaks it: the text of every
// command it sends, and the bounded reading of the position replies. Real
// mounts and their clones differ in small ways: low precision (HH:MM.T,
// sDD*MM) or high precision (HH:MM:SS, sDD*MM:SS), and the degree sign sent as
// byte 0xDF, as '*' or as ':'. Every reader here takes them all and never
// reads past the text it is given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbisto::lx200 {

inline constexpr char kDegreeSign = '\xDF';  // the LX200's own degree sign
inline constexpr char kAck = '\x06';

inline constexpr std::string_view kMoveNorth = "#:Mn#";
inline constexpr std::string_view kMoveSouth = "#:Ms#";
inline constexpr std::string_view kMoveEast = "#:Me#";
inline constexpr std::string_view kMoveWest = "#:Mw#";
inline constexpr std::string_view kStopAll = "#:Qn#:Qs#:Qe#:Qw#";
inline constexpr std::string_view kSlewToTarget = "#:MS#";
// The mount takes the target just set as the place it points at.
inline constexpr std::string_view kSyncToTarget = "#:CM#";
inline constexpr std::string_view kQueryEquatorial = "#:GR##:GD#";
inline constexpr std::string_view kQueryHorizontal = "#:GA##:GZ#";
// Asked once when a mount keeps silent to the ACK byte: bridges and clones
// that ignore ACK still answer a position query.
inline constexpr std::string_view kQueryRightAscension = "#:GR#";

// Slew speeds of the module window: 0 none, 1 guide, 2 centre, 3 find, 4 slew.
enum Speed : int { kNoSpeed = 0, kGuide = 1, kCentre = 2, kFind = 3, kSlew = 4 };
// "#:RG#", "#:RC#", "#:RM#", "#:RS#"; empty for kNoSpeed or anything else.
std::string_view SpeedCommand(int speed);

// Motion requests of the module window; only the last button pressed counts.
enum class Motion { kNone, kNorth, kSouth, kEast, kWest, kStop };
std::string_view MotionCommand(Motion m);

// Site and clock. Angles in radians; the longitude is positive WEST, as the
// sky state holds it and as the LX200 wants it. Minutes are rounded and a
// rounded 60 is carried into the degrees.
std::string LatitudeCommand(double latitude);        // "#:St +48\xDF51#"
std::string LongitudeCommand(double westLongitude);  // "#:Sg 357\xDF40#", degrees in [0, 360)
// The mount wants the hours to add to local time to get UT: the opposite
// sign of the UT offset. A fractional offset is sent with one decimal.
std::string UtOffsetCommand(double timeZoneHours);               // "#:SG -01#"
std::string LocalTimeCommand(int hour, int minute, int second);  // "#:SL 08:20:00#"
std::string DateCommand(int month, int day, int year);           // "#:SC 12/15/26#"

// Go-to target, coordinates of the date. RA as HH:MM.T (tenths of a minute of
// time, carried, 24h wraps to 0); declination as sDD*MM.
std::string RightAscensionCommand(double rightAscension);  // "#:Sr 12:34.5#"
std::string DeclinationCommand(double declination);        // "#:Sd +45\xDF30#"

// One field of a reply, between two '#': sign, units, minutes, and either
// tenths of a minute or seconds (or neither).
struct Sexagesimal {
  bool negative = false;
  int units = 0;  // hours or degrees
  int minutes = 0;
  int tenths = -1;       // HH:MM.T form
  int seconds = -1;      // :SS form
  double Value() const;  // signed, in units
};

// Reads one field (no '#'): leading blanks, optional sign, 1 to 3 digits of
// units, a separator (':', '*', 0xDF, or the UTF-8 degree sign), 2 digits of
// minutes, then optionally '.' and one digit or ':' or '\'' and 2 digits.
// False for anything else or for minutes or seconds above 59.
bool ParseSexagesimal(std::string_view field, Sexagesimal* out);

// The reply to "#:GR##:GD#": right ascension then declination, each ended by
// '#'. Anything before or after is ignored; valid only when both parse and
// lie in range. The texts are what the module window shows, in UTF-8:
// "12h34.5'" and "+45°30'" (low precision) or "12h34m56s" and "+45°30'15\""
// (high precision); a field that does not parse gives an empty text.
struct EquatorialReading {
  bool valid = false;
  double rightAscension = 0;  // radians
  double declination = 0;
  std::string rightAscensionText, declinationText;
};
EquatorialReading ParseEquatorialReply(std::string_view reply);

// The reply to "#:GA##:GZ#": altitude then azimuth, texts only ("+45°30'",
// "123°45'"); empty where a field does not parse.
struct HorizontalReading {
  std::string altitudeText, azimuthText;
};
HorizontalReading ParseHorizontalReply(std::string_view reply);

// The fields of a reply: the texts between '#' terminators, at most
// `maxFields`; a last piece without its '#' is not a field.
std::vector<std::string_view> ReplyFields(std::string_view reply, size_t maxFields);

// Number of complete ('#'-ended) fields in what has arrived so far.
int CompleteFields(std::string_view received);

// ---- one tick's commands ------------------------------------------------------

// What the module window asked for since the last tick, the sync on the
// selected object and the go-to of the follow (coordinates of the date,
// radians).
struct TickRequests {
  Motion motion = Motion::kNone;
  int speed = kNoSpeed;
  bool goTo = false;
  double rightAscension = 0, declination = 0;
  bool sync = false;
  double syncRightAscension = 0, syncDeclination = 0;
};

// One write to the port and what goes into the log with it.
struct CommandStep {
  std::string log;
  std::string send;
};

// The commands of one tick, in the order they are sent: the motion, the speed,
// the sync (target right ascension, declination, match), then the go-to
// (target right ascension, declination, slew).
std::vector<CommandStep> TickCommands(const TickRequests& r);

}  // namespace orbisto::lx200
