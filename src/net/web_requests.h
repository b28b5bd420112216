// The addresses the internet commands build: the sky-survey picture requests,
// the program's own pages, the weather page, the satellite and Iridium-flare
// predictions for the place of observation, and the reading of the version
// page. Numbers in addresses are written with a decimal point whatever the
// user's locale.
#pragma once

#include <QUrl>
#include <string>
#include <string_view>

namespace orbisto {

struct NetSettings;
struct SkyState;

// printf's %<width>.<precision>f without the locale: blanks (or zeros) on the
// left up to `width` characters.
std::string FixedNumber(double value, int width, int precision, bool zeroPad = false);

// ---- sky-survey pictures ----------------------------------------------------
inline constexpr int kStsciServer = 1, kEsoServer = 2;
inline constexpr int kDss1 = 1, kDss2Red = 2, kDss2Blue = 3, kDss2Infrared = 4;

// Path and query of a request for a square of `sideArcmin` arcminutes centred
// on (raDegrees, decDegrees).
std::string DssRequestPath(int server, int survey, double raDegrees, double decDegrees,
                           double sideArcmin);
QUrl DssRequestUrl(const NetSettings& settings, int server, int survey, double raDegrees,
                   double decDegrees, double sideArcmin);

// ---- the program's pages ----------------------------------------------------
inline constexpr double kProgramVersion = 1.031;

// The version page's announcement: the text after the first "version" up to
// the next '/', and the decimal number it starts with.
struct VersionAnnouncement {
  std::string text;
  double value = 0;
};
VersionAnnouncement ReadVersionPage(std::string_view page);
// "The version %s (revision %c) of Orbisto is available." for a newer one.
std::string NewVersionMessage(const VersionAnnouncement& version);

// ---- predictions for the place of observation -----------------------------
inline constexpr int kTimeZoneCount = 77;
inline constexpr int kDefaultTimeZoneRow = 30;
// The row's display name (a text of the string table) and the code the
// prediction service knows it by.
std::string TimeZoneName(int row);
const char* TimeZoneCode(int row);
// The last row whose name equals `text` without regard to case; -1 when none.
int FindTimeZoneRow(const std::string& text);

// The satellites query ("/allsats.asp?...") and the Iridium query
// ("/iridium.asp?...") for the observation of `s`.
std::string SatellitesQuery(const SkyState& s, int row);
std::string IridiumQuery(const SkyState& s, int row);

}  // namespace orbisto
