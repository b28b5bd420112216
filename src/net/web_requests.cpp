/*
 * Turns an observation, a sky position or a survey choice into the path and query of a web
 * request, and reads the version page's text. Numbers are written by FixedNumber and read by
 * LeadingNumber, which rest on std::to_chars and std::from_chars and so ignore the locale. Both
 * prediction queries take their place and time zone from PlaceQuery. A time-zone row indexes the
 * code table here and a run of texts in the string table, so both must keep the same order.
 */
#include "net/web_requests.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/sky_state.h"
#include "core/string_table.h"
#include "core/units.h"
#include "net/download.h"
#include "net/net_settings.h"

namespace orbisto {

namespace {

constexpr int kNewVersion = 7404;
// The names must be kTimeZoneCount consecutive texts: row 0 is text 7410, row 76 is text 7486.
constexpr int kFirstTimeZoneName = 7410;
using units::kRadToDeg;

// The codes of the time-zone rows, in the order of their names.
constexpr const char* kTimeZoneCodes[kTimeZoneCount] = {
    "UCT11",  "AlST",   "UCT10",        "NAST",          "PST",   "Arizona", "MST",
    "UCT7",   "CST",    "Sask",         "UCT6",          "ACRE",  "EST",     "Indiana",
    "UCT5",   "AST",    "Chile",        "UCT4",          "WBST",  "NST",     "EBST",
    "NAST3",  "SAT",    "NORO",         "EUT1",          "UCT1",  "GMT",     "PWT",
    "UCT",    "WET",    "CET",          "UCTm1",         "EET",   "Egypt",   "EUTm2",
    "Israel", "JST",    "RFTm2",        "SAST",          "SST",   "UCTm2",   "IST",
    "RFTm3",  "UCTm3",  "Iran",         "RFTm4",         "UAEST", "UCTm4",   "AFG",
    "RFTm5",  "UCTm5",  "UCTm5colon30", "UCTm5colon45",  "RFTm6", "UCTm6",   "UCTm6colon30",
    "RFTm7",  "UCTm7",  "ChST",         "MALST",         "RFTm8", "UCTm8",   "JapST",
    "RFTm9",  "UCTm9",  "ACST",         "UCTm9colon30",  "AEST",  "RFTm10",  "TST",
    "UCTm10", "RFTm11", "UCTm11",       "UCTm11colon30", "NZST",  "RFTm12",  "UCTm12",
};

// The decimal number at the start of `text` (sign, digits, point, digits), 0
// when there is none.
double LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) ++i;
  // std::from_chars accepts a minus sign but no plus, so a plus is stepped over. "1.0400b" gives
  // 1.04, since the scan stops at the letter.
  if (start < text.size() && text[start] == '+') ++start;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + i, value);
  return error == std::errc() ? value : 0.0;
}

// lat, lng (east positive for the service) and alt of the query.
std::string PlaceQuery(const SkyState& s, int row) {
  // The record holds radians with longitude positive to the west, hence the changed sign: 16.5
  // degrees east is stored as a negative angle and sent as 16.5000. An altitude of 170 is sent as
  // 000170.
  return "lat=" + FixedNumber(s.latitude * kRadToDeg, 6, 4, true) +
         "&lng=" + FixedNumber(-s.longitude * kRadToDeg, 6, 4, true) +
         "&alt=" + FixedNumber(s.observerAltitude, 6, 0, true) +
         "&loc=Unspecified&TZ=" + TimeZoneCode(row);
}

}  // namespace

std::string FixedNumber(double value, int width, int precision, bool zeroPad) {
  char buffer[64];
  // A number too long for the buffer makes to_chars fail, and "0" is written in its place.
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
  std::string digits = error == std::errc() ? std::string(buffer, end) : std::string("0");
  const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
  if (digits.size() >= w) return digits;
  if (!zeroPad) return std::string(w - digits.size(), ' ') + digits;
  // Zeros go between the sign and the digits: -5.25 with width 8 and precision 2 becomes -0005.25.
  const std::size_t sign = digits[0] == '-' ? 1 : 0;
  return digits.substr(0, sign) + std::string(w - digits.size(), '0') + digits.substr(sign);
}

std::string DssRequestPath(int server, int survey, double ra, double dec, double side) {
  // The clamp keeps survey - 1 inside the four-entry tables below, whatever number the caller
  // passes.
  survey = std::clamp(survey, kDss1, kDss2Infrared);
  if (server == kStsciServer) {
    static constexpr const char* kVersion[] = {"1", "2r", "2b", "2b"};
    const std::string s = FixedNumber(side, 3, 2);
    return std::string("/cgi-bin/dss_search?v=") + kVersion[survey - 1] +
           "&r=" + FixedNumber(ra, 10, 5) + "&d=" + FixedNumber(dec, 10, 5) + "&e=J2000&h=" + s +
           "&w=" + s + "&f=gif&c=none&s=on&fov=NONE&v3=";
  }
  static constexpr const char* kSurvey[] = {"DSS1", "DSS2-red", "DSS2-blue", "DSS2-infrared"};
  const std::string s = FixedNumber(side, 3, 2);
  return "/dss/dss?ra=" + FixedNumber(ra, 10, 5) + "&dec=" + FixedNumber(dec, 10, 5) +
         "&equinox=J2000&x=" + s + "&y=" + s + "&Sky-Survey=" + kSurvey[survey - 1] +
         "&mime-type=download-gif";
}

QUrl DssRequestUrl(const NetSettings& settings, int server, int survey, double ra, double dec,
                   double side) {
  // The host is chosen by the same test as the path in DssRequestPath, so any server number other
  // than kStsciServer gets ESO for both.
  return JoinServer(server == kStsciServer ? settings.stsciServer : settings.esoServer,
                    DssRequestPath(server, survey, ra, dec, side));
}

VersionAnnouncement ReadVersionPage(std::string_view page) {
  // The announcement reads "version1.0400b/...": number, revision letter,
  // slash. A page without the word is read from its 7th byte.
  constexpr std::string_view kWord = "version";
  // The limit counts from the start of the page, not from the word. When the word ends beyond it,
  // the text is empty and the value 0.
  constexpr std::size_t kSearchEnd = 1000;
  std::size_t start = page.find(kWord);
  // The min keeps start within a page shorter than 6 bytes, where substr would otherwise throw.
  start = start == std::string_view::npos ? std::min<std::size_t>(6, page.size())
                                          : start + kWord.size();
  std::size_t end = start;
  while (end < page.size() && end < kSearchEnd && page[end] != '/') ++end;
  VersionAnnouncement v;
  v.text = std::string(page.substr(start, end - start));
  v.value = LeadingNumber(v.text);
  return v;
}

std::string NewVersionMessage(const VersionAnnouncement& version) {
  // The columns are fixed: "1.0400b" splits into "1.0400" and 'b'. A text of six characters or
  // fewer gets a blank as its revision.
  const std::string number = version.text.substr(0, 6);
  const char revision = version.text.size() > 6 ? version.text[6] : ' ';
  return StrFormat(kNewVersion, number.c_str(), revision);
}

std::string TimeZoneName(int row) {
  return row >= 0 && row < kTimeZoneCount ? Str(kFirstTimeZoneName + row) : std::string();
}

const char* TimeZoneCode(int row) {
  return row >= 0 && row < kTimeZoneCount ? kTimeZoneCodes[row] : "";
}

int FindTimeZoneRow(const std::string& text) {
  const QString wanted = QString::fromStdString(text);
  int found = -1;
  for (int row = 0; row < kTimeZoneCount; ++row) {
    // There is no early exit, because the last of several equal names wins. QString compares
    // without case beyond ASCII too.
    if (QString::fromStdString(TimeZoneName(row)).compare(wanted, Qt::CaseInsensitive) == 0) {
      found = row;
    }
  }
  return found;
}

std::string SatellitesQuery(const SkyState& s, int row) {
  // The service counts local days from 1899 December 30 and takes the
  // evening (0.6875) or, before noon, the morning (0.1875) of that day; the
  // first hour after midnight still belongs to the previous evening.
  double date = std::floor(s.julianDay + s.timeZoneHours / 24.0 - 2415018.5);
  std::string morning;
  // With local day 45000, 5h gives 45000.1875 and the morning flag, 20h gives 45000.6875, and half
  // past midnight takes the evening branch and then loses a day, giving 44999.6875.
  if (s.hour >= 1 && s.hour < 12) {
    date += 0.1875;
    morning = "&AM=T";
  } else {
    date += 0.6875;
  }
  if (s.hour < 1) date -= 1;
  return "/allsats.asp?" + PlaceQuery(s, row) + "&Date=" + FixedNumber(date, 5, 4) + "&Mag=4.5" +
         morning;
}

std::string IridiumQuery(const SkyState& s, int row) {
  return "/iridium.asp?" + PlaceQuery(s, row) + "&Dur=7";
}

}  // namespace orbisto
