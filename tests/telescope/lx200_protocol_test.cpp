// The LX200 command texts and the reading of the replies real mounts send.
#include "telescope/lx200_protocol.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <numbers>
#include <string>

#include "telescope/serial_port.h"

namespace orbisto {
namespace {

using namespace lx200;

// Checks the text side of the LX200 link, then the port settings and a port that never opens.
// Commands are built from radians and compared as complete strings; replies go the other way, from
// raw bytes to display texts and, for equatorial ones, to radians and a validity flag.
// TickCommands joins single commands into the steps of one tick, each with the bytes to send and
// its log text.
constexpr double kDeg = std::numbers::pi / 180.0;
// Kept apart from the literals because a hex escape takes in all the hex digits that follow it:
// written in one piece with 52, it would no longer be this byte followed by two digits.
const std::string D = "\xDF";  // the LX200 degree sign

// The parts are added, so a negative angle must negate the result: -Deg(33, 52) is -33.87 degrees,
// whereas Deg(-33, 52) would be -32.13.
double Deg(double d, double m = 0, double s = 0) { return (d + m / 60.0 + s / 3600.0) * kDeg; }
double Hours(double h, double m = 0, double s = 0) {
  return (h + m / 60.0 + s / 3600.0) * 15.0 * kDeg;
}

// Rounding to whole minutes comes before the split into fields. Longitude counts west from 0 to
// below 360: 10 seconds east is 359.997 degrees, which rounds to 360 and wraps to 000. The UT
// offset has its sign turned, being the hours to add to local time to get UT, and the year keeps
// two digits, 2100 becoming 00.
TEST(Lx200Commands, SiteAndClockAsTheMountReadsThem) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {LatitudeCommand(-Deg(33, 52)), "#:St -33" + D + "52#"},
      {LatitudeCommand(Deg(48, 51, 24)), "#:St +48" + D + "51#"},
      {LatitudeCommand(Deg(0, 0)), "#:St +00" + D + "00#"},
      // Just south of the equator: the sign is kept apart from the degrees.
      {LatitudeCommand(-Deg(0, 30)), "#:St -00" + D + "30#"},
      // 12 deg 59.7 min rounds to 13 deg 00 min, never 12*60.
      {LatitudeCommand(Deg(12, 59, 42)), "#:St +13" + D + "00#"},
      // 2 deg 20 min east is 357 deg 40 min west.
      {LongitudeCommand(-Deg(2, 20)), "#:Sg 357" + D + "40#"},
      {LongitudeCommand(Deg(71, 3)), "#:Sg 071" + D + "03#"},
      {LongitudeCommand(-Deg(0, 0, 10)), "#:Sg 000" + D + "00#"},
      {UtOffsetCommand(1), "#:SG -01#"},
      {UtOffsetCommand(0), "#:SG -00#"},
      {UtOffsetCommand(-5), "#:SG +05#"},
      {UtOffsetCommand(5.5), "#:SG -05.5#"},
      {LocalTimeCommand(8, 5, 9), "#:SL 08:05:09#"},
      {DateCommand(12, 15, 2026), "#:SC 12/15/26#"},
      {DateCommand(1, 2, 2100), "#:SC 01/02/00#"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Right ascension is rounded to tenths of a minute and declination to whole minutes: 36 min 56.3 s
// is 36.94 min, sent as 36.9, and 16 deg 42 min 58 s becomes 16 deg 43 min. A negative right
// ascension is brought back into the day, so -1 h is sent as 23 h.
TEST(Lx200Commands, GoToTargetCarriesRoundedUnits) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {RightAscensionCommand(Hours(12, 34, 30)), "#:Sr 12:34.5#"},
      {RightAscensionCommand(Hours(18, 36, 56.3)), "#:Sr 18:36.9#"},
      // 5h59m59s is 6h00.0m, and 23h59m59s wraps to 0h.
      {RightAscensionCommand(Hours(5, 59, 59)), "#:Sr 06:00.0#"},
      {RightAscensionCommand(Hours(23, 59, 59)), "#:Sr 00:00.0#"},
      {RightAscensionCommand(-Hours(1)), "#:Sr 23:00.0#"},
      {DeclinationCommand(Deg(45, 30)), "#:Sd +45" + D + "30#"},
      {DeclinationCommand(-Deg(0, 30)), "#:Sd -00" + D + "30#"},
      {DeclinationCommand(-Deg(16, 42, 58)), "#:Sd -16" + D + "43#"},
      {DeclinationCommand(Deg(89, 59, 50)), "#:Sd +90" + D + "00#"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Lx200Commands, TickSendsMotionSpeedThenGoToInThatOrder) {
  TickRequests r;
  r.motion = Motion::kStop;
  r.speed = kGuide;
  r.goTo = true;
  r.rightAscension = Hours(12, 34, 30);
  r.declination = Deg(45, 30);
  const std::vector<CommandStep> steps = TickCommands(r);
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps[0].send, "#:Qn#:Qs#:Qe#:Qw#");
  // One opening # and four commands of four characters: 1 + 4 * 4 = 17.
  EXPECT_EQ(steps[0].send.size(), 17u);
  EXPECT_EQ(steps[1].send, "#:RG#");
  EXPECT_EQ(steps[2].send, "#:Sr 12:34.5#");
  EXPECT_EQ(steps[3].send, "#:Sd +45" + D + "30#");
  EXPECT_EQ(steps[4].send, "#:MS#");
  std::string log;
  for (const CommandStep& s : steps) log += s.log;
  // The declination continues the log line of the right ascension, hence the ## between them; the
  // other steps begin a line of their own.
  EXPECT_EQ(
      log, "\r\nOrbisto : #:Qn#:Qs#:Qe#:Qw#\r\nOrbisto : #:RG#\r\nOrbisto : #:Sr 12:34.5##:Sd +45" +
               D + "30#\r\nOrbisto : #:MS#");
  // A tick without requests puts nothing on the line.
  EXPECT_TRUE(TickCommands(TickRequests{}).empty());
  EXPECT_EQ(SpeedCommand(kSlew), "#:RS#");
  EXPECT_EQ(SpeedCommand(kFind), "#:RM#");
  EXPECT_EQ(SpeedCommand(kCentre), "#:RC#");
  EXPECT_TRUE(SpeedCommand(7).empty());
}

// The texts keep the precision of the reply: 12:34.5 shows tenths of a minute, 06:54:21 shows
// seconds. After the degrees, the degree byte, * and : are all accepted, and the minus applies to
// the whole value, so -00 deg 30 min is -0.5 degrees.
TEST(Lx200Replies, EquatorialInEveryPrecisionAndSeparator) {
  struct Case {
    std::string reply;
    double ra, dec;  // radians
    std::string raText, decText;
  } cases[] = {
      {"12:34.5#+45" + D + "30#", Hours(12, 34.5), Deg(45, 30), "12h34.5'", "+45°30'"},
      {"12:34.5#+45*30#", Hours(12, 34.5), Deg(45, 30), "12h34.5'", "+45°30'"},
      {"06:54:21#+90:00:00#", Hours(6, 54, 21), Deg(90), "06h54m21s", "+90°00'00\""},
      {"18:38:29#-16" + D + "42:58#", Hours(18, 38, 29), -Deg(16, 42, 58), "18h38m29s",
       "-16°42'58\""},
      // Minus zero: the sign stands apart from the degrees.
      {"00:10.0#-00" + D + "30#", Hours(0, 10), -Deg(0, 30), "00h10.0'", "-00°30'"},
      {"00:10.0#-00" + D + "30'15#", Hours(0, 10), -Deg(0, 30, 15), "00h10.0'", "-00°30'15\""},
      // A blank for the plus sign, and a third field (the next reply) after.
      {"23:59:59# 05" + D + "00#1", Hours(23, 59, 59), Deg(5), "23h59m59s", "+05°00'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    const EquatorialReading r = ParseEquatorialReply(c.reply);
    EXPECT_TRUE(r.valid);
    EXPECT_NEAR(r.rightAscension, c.ra, 1e-12);
    EXPECT_NEAR(r.declination, c.dec, 1e-12);
    EXPECT_EQ(r.rightAscensionText, c.raText);
    EXPECT_EQ(r.declinationText, c.decText);
  }
  // The worked value: 12.575 h is 188.625 degrees.
  EXPECT_NEAR(ParseEquatorialReply("12:34.5#+45" + D + "30#").rightAscension, 188.625 * kDeg,
              1e-12);
}

TEST(Lx200Replies, ShortOrGarbledRepliesAreNotPositions) {
  // Both fields need their closing #, so a reply cut off after 45 deg 3 is not taken for a
  // position. The entry that starts with a null byte states its length, 6, since the string would
  // otherwise end before its first character.
  const std::string bad[] = {
      "",
      "#",
      "##",
      "12:34.5",
      "12:34.5#",
      "12:34.5#+45" + D + "3",
      "12:34.5#+45" + D,
      "24:00.0#+10" + D + "00#",
      "12:60.0#+10" + D + "00#",
      "12:34.5#+91" + D + "00#",
      "12:34.5#+45" + D + "60#",
      "+12:34.5#+45" + D + "30#",
      "1a:34.5#+45" + D + "30#",
      "12:34.5#+45" + D + "30:6#",
      "12:34.5#+4500#",
      "12:34.5#++45" + D + "30#",
      std::string("\0\x06\xff#\xff#", 6),
      "12:34.5#+1234" + D + "30#",
  };
  for (const std::string& b : bad) {
    SCOPED_TRACE(b);
    EXPECT_FALSE(ParseEquatorialReply(b).valid);
  }
  // What did arrive is still shown.
  const EquatorialReading half = ParseEquatorialReply("12:34.5#+45");
  // Texts do not depend on validity: the first field has its # and is shown, while +45 without one
  // stays blank.
  EXPECT_EQ(half.rightAscensionText, "12h34.5'");
  EXPECT_EQ(half.declinationText, "");
}

TEST(Lx200Replies, HorizontalTexts) {
  HorizontalReading r = ParseHorizontalReply("+45" + D + "30#123" + D + "45#");
  EXPECT_EQ(r.altitudeText, "+45°30'");
  EXPECT_EQ(r.azimuthText, "123°45'");
  r = ParseHorizontalReply("-05*02:09#359*59:59#");
  EXPECT_EQ(r.altitudeText, "-05°02'09\"");
  EXPECT_EQ(r.azimuthText, "359°59'59\"");
  // An azimuth of 3 without its # may be the start of a longer number, so it stays blank while the
  // finished altitude is kept.
  r = ParseHorizontalReply("+45" + D + "30#3");
  EXPECT_EQ(r.altitudeText, "+45°30'");
  EXPECT_EQ(r.azimuthText, "");
  r = ParseHorizontalReply("garbage");
  EXPECT_EQ(r.altitudeText, "");
}

// A name outside the known COM ports counts as port 1, and port n maps to ttyS(n-1): COM4 gives
// ttyS3 and ttyXYZ gives ttyS0. A full device path is used as it stands.
TEST(SerialSettings, PortNamesAndDevices) {
  EXPECT_EQ(PortNumberFromName("COM3"), 3);
  EXPECT_EQ(PortNumberFromName("COM1"), 1);
  EXPECT_EQ(PortNumberFromName("COM9"), 1);
  EXPECT_EQ(PortNumberFromName(""), 1);
  EXPECT_EQ(DevicePathFor("COM1"), "/dev/ttyS0");
  EXPECT_EQ(DevicePathFor("COM4"), "/dev/ttyS3");
  EXPECT_EQ(DevicePathFor("ttyXYZ"), "/dev/ttyS0");
  EXPECT_EQ(DevicePathFor("/dev/ttyUSB0"), "/dev/ttyUSB0");
  const SerialSettings s;
  EXPECT_EQ(s.portName, "COM1");
  EXPECT_EQ(s.speed, 9600);
  EXPECT_EQ(s.parity, 'N');
  EXPECT_EQ(s.dataBits, 8);
  EXPECT_EQ(s.stopBits, 1);
}

TEST(SerialPort, RefusesWhatIsNotADeviceAndNeverCreatesIt) {
  SerialPort port;
  const QString missing = QStringLiteral("/tmp/orbisto-no-such-serial-device");
  EXPECT_FALSE(port.Open(missing, SerialSettings{}));
  // An open that created the missing path would leave an ordinary file where a device is expected.
  EXPECT_FALSE(QFile::exists(missing));
  EXPECT_FALSE(port.Open(QStringLiteral("/etc/hostname"), SerialSettings{}));
  EXPECT_FALSE(port.Open(QStringLiteral("/tmp"), SerialSettings{}));
  EXPECT_FALSE(port.IsOpen());
  // The x marks show whether Read touches the buffer: on a closed port it returns 0 and leaves the
  // first byte as it was.
  char buffer[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(port.Read(buffer, 4), 0);
  EXPECT_EQ(buffer[0], 'x');
  EXPECT_EQ(port.Write("#:GR#"), 0);
  EXPECT_EQ(port.BytesWaiting(), 0);
  // Closing a port that was never open counts as success.
  EXPECT_TRUE(port.Close());
}

}  // namespace
}  // namespace orbisto
