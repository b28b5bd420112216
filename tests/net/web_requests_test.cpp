// Addresses built for the servers: survey requests, the version page, and
// the satellite predictions for the place of observation.
#include "net/web_requests.h"

#include <gtest/gtest.h>

#include <numbers>

#include "core/sky_state.h"
#include "core/string_table.h"
#include "net/net_settings.h"

namespace orbisto {
namespace {

// Compares request strings and page readings with literal expected texts, without a server or an
// event loop. Settings or an observer go in, a finished address, query or message comes out, and
// any difference in padding, sign or order of the fields fails. Numbers in the requests have a
// fixed width, which FixedNumber's own test pins down apart from the addresses. SkyState holds
// angles in radians, hence this factor.
constexpr double kDeg = std::numbers::pi / 180.0;

// Coordinates fill ten columns with five decimals, and the padding appears as %20: 201.36506 has
// nine characters and gets one, 0.00000 has seven and gets three. One server is set with a
// trailing slash and one without, and both must give a single slash before the path.
TEST(DssRequest, UrlsForKnownFields) {
  NetSettings settings;
  settings.stsciServer = "https://archive.stsci.edu";
  settings.esoServer = "http://archive.eso.org/";
  struct Case {
    int server, survey;
    double ra, dec, side;
    const char* url;
  } cases[] = {
      // M42, a 30' square from both servers
      {kStsciServer, kDss1, 83.82208, -5.39111, 30,
       "https://archive.stsci.edu/cgi-bin/dss_search?v=1&r=%20%2083.82208&d=%20%20-5.39111"
       "&e=J2000&h=30.00&w=30.00&f=gif&c=none&s=on&fov=NONE&v3="},
      {kStsciServer, kDss2Red, 83.82208, -5.39111, 30,
       "https://archive.stsci.edu/cgi-bin/dss_search?v=2r&r=%20%2083.82208&d=%20%20-5.39111"
       "&e=J2000&h=30.00&w=30.00&f=gif&c=none&s=on&fov=NONE&v3="},
      {kStsciServer, kDss2Blue, 10.68479, 41.26906, 12.5,
       "https://archive.stsci.edu/cgi-bin/dss_search?v=2b&r=%20%2010.68479&d=%20%2041.26906"
       "&e=J2000&h=12.50&w=12.50&f=gif&c=none&s=on&fov=NONE&v3="},
      {kEsoServer, kDss1, 83.82208, -5.39111, 30,
       "http://archive.eso.org/dss/dss?ra=%20%2083.82208&dec=%20%20-5.39111&equinox=J2000"
       "&x=30.00&y=30.00&Sky-Survey=DSS1&mime-type=download-gif"},
      {kEsoServer, kDss2Red, 201.36506, -43.01911, 8.25,
       "http://archive.eso.org/dss/dss?ra=%20201.36506&dec=%20-43.01911&equinox=J2000"
       "&x=8.25&y=8.25&Sky-Survey=DSS2-red&mime-type=download-gif"},
      {kEsoServer, kDss2Blue, 0.0, 89.26411, 5,
       "http://archive.eso.org/dss/dss?ra=%20%20%200.00000&dec=%20%2089.26411&equinox=J2000"
       "&x=5.00&y=5.00&Sky-Survey=DSS2-blue&mime-type=download-gif"},
      {kEsoServer, kDss2Infrared, 279.23473, 38.78369, 20,
       "http://archive.eso.org/dss/dss?ra=%20279.23473&dec=%20%2038.78369&equinox=J2000"
       "&x=20.00&y=20.00&Sky-Survey=DSS2-infrared&mime-type=download-gif"},
  };
  for (const Case& c : cases) {
    // FullyEncoded keeps the padding as %20; the default form of toString() would show plain
    // spaces and not match.
    EXPECT_EQ(DssRequestUrl(settings, c.server, c.survey, c.ra, c.dec, c.side)
                  .toString(QUrl::FullyEncoded)
                  .toStdString(),
              c.url);
  }
}

// The width is a minimum, as in printf: -2.3500 takes seven columns where six were asked, and
// nothing is cut. Zero padding counts the point and the decimals, so 0.5 in eight columns is
// 000.5000.
TEST(FixedNumber, LikePrintfWithoutTheLocale) {
  EXPECT_EQ(FixedNumber(83.822084, 10, 5), "  83.82208");
  EXPECT_EQ(FixedNumber(-5.391111, 10, 5), "  -5.39111");
  EXPECT_EQ(FixedNumber(2.35, 6, 4, true), "2.3500");
  EXPECT_EQ(FixedNumber(-2.35, 6, 4, true), "-2.3500");
  EXPECT_EQ(FixedNumber(0.5, 8, 4, true), "000.5000");
  EXPECT_EQ(FixedNumber(35, 6, 0, true), "000035");
  EXPECT_EQ(FixedNumber(30, 3, 2), "30.00");
}

// The message repeats the digits as the page writes them (1.0400) while the comparison uses the
// value (1.04). The rows need a kProgramVersion of at least 1.031 and below 1.04, so raising it
// means changing them.
TEST(VersionPage, NewerVersionsAreOffered) {
  struct Case {
    const char* page;
    double value;
    bool newer;
    const char* message;
  } cases[] = {
      {"<html>Orbisto version1.0400b/ released</html>", 1.04, true,
       "The version 1.0400 (revision b) of Orbisto is available."},
      {"<p>version1.031b/</p>", 1.031, false, ""},
      {"<p>version 2.5/</p>", 2.5, true, "The version  2.5 (revision  ) of Orbisto is available."},
      {"abcdef1.2000c/", 1.2, true, "The version 1.2000 (revision c) of Orbisto is available."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const VersionAnnouncement v = ReadVersionPage(c.page);
    EXPECT_DOUBLE_EQ(v.value, c.value);
    EXPECT_EQ(v.value > kProgramVersion, c.newer);
    // The message is compared only for newer versions; the text in the other row is not used.
    if (c.newer) {
      EXPECT_EQ(NewVersionMessage(v), c.message);
    }
  }
}

SkyState Observer(double hour, double utcOffset) {
  SkyState s;
  s.latitude = 48.85 * kDeg;
  s.longitude = -2.35 * kDeg;  // west positive: Paris
  s.observerAltitude = 35;
  s.hour = hour;
  s.timeZoneHours = utcOffset;
  // 2024 March 20 at `hour` local time, as a Julian day in UT.
  s.julianDay = 2460389.5 + (hour - utcOffset) / 24.0;
  return s;
}

TEST(SatellitePredictions, DateOfTheEveningOrTheMorning) {
  // 2024 March 20 is day 45371 counted from 1899 December 30.
  struct Case {
    double hour;
    const char* date;
  } cases[] = {
      {23.5, "&Date=45371.6875&Mag=4.5"},
      {0.5, "&Date=45370.6875&Mag=4.5"},
      {6.0, "&Date=45371.1875&Mag=4.5&AM=T"},
      {12.0, "&Date=45371.6875&Mag=4.5"},
  };
  // At 0.5 h the evening meant is the one that began the day before, so the day drops to 45370. At
  // 6 h it is the morning of the same day, marked AM=T, and at noon the coming evening. The
  // longitude of -2.35 comes out as 2.3500 because the query counts east as positive.
  for (const Case& c : cases) {
    const std::string q = SatellitesQuery(Observer(c.hour, 1), kDefaultTimeZoneRow);
    EXPECT_EQ(q, "/allsats.asp?lat=48.8500&lng=2.3500&alt=000035&loc=Unspecified&TZ=CET" +
                     std::string(c.date))
        << c.hour;
  }
  // The zone code follows the row passed in and not the observer's offset: an offset of 1 hour
  // with row 74 still gives NZST.
  EXPECT_EQ(IridiumQuery(Observer(21, 1), 74),
            "/iridium.asp?lat=48.8500&lng=2.3500&alt=000035&loc=Unspecified&TZ=NZST&Dur=7");
}

// A name leads back to its row whatever its case, and an unknown one gives -1, which callers must
// test before using it as a row. Codes are C strings, so EXPECT_STREQ compares their text where
// EXPECT_EQ would compare pointers.
TEST(SatellitePredictions, TimeZonesByNameWithoutCase) {
  EXPECT_EQ(FindTimeZoneRow(TimeZoneName(30)), 30);
  EXPECT_EQ(FindTimeZoneRow("(gmt+2) EGYPT"), 33);
  EXPECT_EQ(FindTimeZoneRow("Somewhere else"), -1);
  EXPECT_STREQ(TimeZoneCode(0), "UCT11");
  EXPECT_STREQ(TimeZoneCode(76), "UCTm12");
  EXPECT_EQ(TimeZoneName(76),
            "(GMT+12) Fiji, Kiribati, Nauru, Tuvalu, Wake Is., Wallis & Futana Is.");
  for (int row = 0; row < kTimeZoneCount; ++row) EXPECT_FALSE(TimeZoneName(row).empty()) << row;
}

}  // namespace
}  // namespace orbisto
