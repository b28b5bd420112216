/*
 * Pins down how the saved settings become a file of fixed size and come back. Several tests encode
 * a Settings object, alter or cut the bytes at known offsets, decode them into another object and
 * compare; the tests of writing go through real files in a TempFolder. ChangedSettings and
 * ExpectSameSettings are shared between tests, so a new saved setting belongs in both, or the
 * round trip will not notice its loss. Two tests run under a changed locale or file-size limit,
 * which are states of the whole process and not of one test.
 */
#include "catalogs/config_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>

#include "catalogs/display_options.h"
#include "catalogue_fixtures.h"
#include "core/sky_state.h"
#include "decimal_comma.h"

namespace orbisto {
namespace {

using testing::Bytes;
using testing::TempFolder;

constexpr double kDeg = SkyState::degToRad;

// What the configuration file holds: the observation's saved part and the
// display options, kept side by side by the application.
struct Settings : SkyState {
  DisplayOptions options;
};

// Settings derives from SkyState, so one object supplies both arguments: its base part for the
// observation and its options member for the display.
std::string Encode(const Settings& s) { return EncodeConfiguration(s, s.options); }
// Works on s in place, and what a short file does not hold keeps the value s had before, so the
// starting contents of s matter to a test.
bool Decode(Settings& s, std::span<const unsigned char> file) {
  return DecodeConfiguration(s, s.options, file);
}
bool Read(Settings& s, const std::string& path) { return ReadConfiguration(s, s.options, path); }
bool Write(const Settings& s, const std::string& path) {
  return WriteConfiguration(s, s.options, path);
}

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A state whose every saved setting differs from its default.
Settings ChangedSettings() {
  Settings s;
  DisplayOptions& o = s.options;
  o.projection = 1;
  s.latitude = -33.8688 * kDeg;
  s.longitude = -151.2093 * kDeg;
  s.timeZoneHours = 10.5;
  o.starSizeScale = 3;
  o.starLimitMagnitude = 9.75;
  o.deepSkyLimitMagnitude = 12.3;
  // Has no finite decimal or binary form, so the file's 15 digits cannot bring it back bit for
  // bit; the round trip compares it with a tolerance.
  o.frameInterval = 1.0 / 30;
  o.stepDays = 1;
  o.stepHours = 2;
  o.stepMinutes = 0;
  o.stepSeconds = 30;
  s.pressure = 987.6;
  s.temperature = -12.25;
  o.constellationNameStyle = 2;
  o.showCoordinates = false;
  o.showPlanetNames = false;
  o.showConstellationNames = false;
  o.showStarNames = true;
  o.showConstellationBorders = false;
  o.showDeepSky = false;
  o.showDeepSkyNames = true;
  o.showConstellationFigures = false;
  o.showLandscape = false;
  o.animationAutomatic = false;
  o.showStatusLine = false;
  o.showEquator = true;
  o.showEcliptic = true;
  s.refractionOn = false;
  o.animationRealTime = true;
  o.useSky2000 = false;
  o.realisticStars = false;
  o.constellationBordersColor = 0x010203;
  o.constellationFiguresColor = 0x040506;
  o.starNamesColor = 0x070809;
  o.deepSkyNamesColor = 0x0A0B0C;
  o.constellationNamesColor = 0x0D0E0F;
  o.planetNamesColor = 0x101112;
  o.ruleColor = 0x131415;
  o.eclipticColor = 0x161718;
  o.equatorColor = 0xFFFFFF;
  o.starNamesFont = LogFont::Make("Liberation Serif", 20, 400, false);
  // The members that LogFont::Make takes no argument for are set by hand, so that the round trip
  // covers them too.
  o.starNamesFont.width = 7;
  o.starNamesFont.escapement = 900;
  o.starNamesFont.orientation = -900;
  o.starNamesFont.underline = 1;
  o.starNamesFont.strikeOut = 1;
  o.starNamesFont.charSet = 2;
  o.starNamesFont.outPrecision = 3;
  o.starNamesFont.clipPrecision = 4;
  o.starNamesFont.quality = 5;
  o.starNamesFont.pitchAndFamily = 0x22;
  o.deepSkyNamesFont = LogFont::Make("DejaVu Sans", -9, 700, true);
  // At 31 characters this is the longest face name the 32-byte field holds with its terminator.
  o.constellationNamesFont = LogFont::Make("A face name of thirty-one chars", -30, 100, false);
  o.planetNamesFont = LogFont::Make("P", -1, 900, false);
  o.ruleFont = LogFont::Make("R", -2, 300, false);
  o.eclipticFont = LogFont::Make("E", -3, 500, false);
  o.equatorFont = LogFont::Make("Q", -4, 800, false);
  o.showDeepSkyPictures = false;
  o.useTycho2 = false;
  s.observerAltitude = 1234.5;
  o.showComets = true;
  o.cometNamesColor = 1;
  o.cometNamesFont = LogFont::Make("C", -11, 400, true);
  o.showAsteroids = true;
  o.asteroidNamesColor = 2;
  o.asteroidNamesFont = LogFont::Make("A", -12, 400, true);
  o.zoomStep = 1.25;
  o.printStarFactor = 0.5;
  o.naturalSkyColors = true;
  o.milkyWayMode = 1;
  o.milkyWayLuminosity = 5;
  o.starNameStyle = 3;
  o.showEquatorialGrid = true;
  o.showHorizontalGrid = true;
  o.gridsColor = 3;
  o.gridsFont = LogFont::Make("G", -13, 400, true);
  o.starColors = false;
  o.showWorkUnit = true;
  o.workUnitProgramPath = "/opt/seti";
  o.landscapeFile = "guereins.cfg";
  o.asteroidLimitMagnitude = 14.5;
  // Needs an exponent in the text: written out in plain decimals it would not fit the 30-byte
  // field.
  o.cometLimitMagnitude = 1e-300;
  o.starBitmapModel = 2;
  o.horizonColor = 4;
  o.landscapeVerticalPosition = -20;
  return s;
}

// Every setting the file holds, compared field by field.
void ExpectSameSettings(const Settings& a, const Settings& b) {
  // Compares exactly, reals included, so callers whose values lost digits in the text have to even
  // those out first.
  const DisplayOptions& x = a.options;
  const DisplayOptions& y = b.options;
  EXPECT_EQ(x.projection, y.projection);
  EXPECT_EQ(a.latitude, b.latitude);
  EXPECT_EQ(a.longitude, b.longitude);
  EXPECT_EQ(a.timeZoneHours, b.timeZoneHours);
  EXPECT_EQ(x.starSizeScale, y.starSizeScale);
  EXPECT_EQ(x.starLimitMagnitude, y.starLimitMagnitude);
  EXPECT_EQ(x.deepSkyLimitMagnitude, y.deepSkyLimitMagnitude);
  EXPECT_EQ(x.frameInterval, y.frameInterval);
  EXPECT_EQ(x.stepDays, y.stepDays);
  EXPECT_EQ(x.stepHours, y.stepHours);
  EXPECT_EQ(x.stepMinutes, y.stepMinutes);
  EXPECT_EQ(x.stepSeconds, y.stepSeconds);
  EXPECT_EQ(a.pressure, b.pressure);
  EXPECT_EQ(a.temperature, b.temperature);
  EXPECT_EQ(x.constellationNameStyle, y.constellationNameStyle);
  // The two flag arrays list the settings in the same order, since only the index appears in a
  // failure: flag 13 is refractionOn, which comes from the state and not from the options. The
  // first 17 follow the order of the characters at offset 397 in the file.
  const bool flagsA[] = {x.showCoordinates,
                         x.showPlanetNames,
                         x.showConstellationNames,
                         x.showStarNames,
                         x.showConstellationBorders,
                         x.showDeepSky,
                         x.showDeepSkyNames,
                         x.showConstellationFigures,
                         x.showLandscape,
                         x.animationAutomatic,
                         x.showStatusLine,
                         x.showEquator,
                         x.showEcliptic,
                         a.refractionOn,
                         x.animationRealTime,
                         x.useSky2000,
                         x.realisticStars,
                         x.showDeepSkyPictures,
                         x.useTycho2,
                         x.showComets,
                         x.showAsteroids,
                         x.naturalSkyColors,
                         x.showEquatorialGrid,
                         x.showHorizontalGrid,
                         x.starColors,
                         x.showWorkUnit};
  const bool flagsB[] = {y.showCoordinates,
                         y.showPlanetNames,
                         y.showConstellationNames,
                         y.showStarNames,
                         y.showConstellationBorders,
                         y.showDeepSky,
                         y.showDeepSkyNames,
                         y.showConstellationFigures,
                         y.showLandscape,
                         y.animationAutomatic,
                         y.showStatusLine,
                         y.showEquator,
                         y.showEcliptic,
                         b.refractionOn,
                         y.animationRealTime,
                         y.useSky2000,
                         y.realisticStars,
                         y.showDeepSkyPictures,
                         y.useTycho2,
                         y.showComets,
                         y.showAsteroids,
                         y.naturalSkyColors,
                         y.showEquatorialGrid,
                         y.showHorizontalGrid,
                         y.starColors,
                         y.showWorkUnit};
  for (std::size_t i = 0; i < std::size(flagsA); ++i)
    EXPECT_EQ(flagsA[i], flagsB[i]) << "flag " << i;
  const ColorRef coloursA[] = {x.constellationBordersColor,
                               x.constellationFiguresColor,
                               x.starNamesColor,
                               x.deepSkyNamesColor,
                               x.constellationNamesColor,
                               x.planetNamesColor,
                               x.ruleColor,
                               x.eclipticColor,
                               x.equatorColor,
                               x.cometNamesColor,
                               x.asteroidNamesColor,
                               x.gridsColor,
                               x.horizonColor};
  const ColorRef coloursB[] = {y.constellationBordersColor,
                               y.constellationFiguresColor,
                               y.starNamesColor,
                               y.deepSkyNamesColor,
                               y.constellationNamesColor,
                               y.planetNamesColor,
                               y.ruleColor,
                               y.eclipticColor,
                               y.equatorColor,
                               y.cometNamesColor,
                               y.asteroidNamesColor,
                               y.gridsColor,
                               y.horizonColor};
  for (std::size_t i = 0; i < std::size(coloursA); ++i)
    EXPECT_EQ(coloursA[i], coloursB[i]) << "colour " << i;
  const LogFont* fontsA[] = {&x.starNamesFont,   &x.deepSkyNamesFont, &x.constellationNamesFont,
                             &x.planetNamesFont, &x.ruleFont,         &x.eclipticFont,
                             &x.equatorFont,     &x.cometNamesFont,   &x.asteroidNamesFont,
                             &x.gridsFont};
  const LogFont* fontsB[] = {&y.starNamesFont,   &y.deepSkyNamesFont, &y.constellationNamesFont,
                             &y.planetNamesFont, &y.ruleFont,         &y.eclipticFont,
                             &y.equatorFont,     &y.cometNamesFont,   &y.asteroidNamesFont,
                             &y.gridsFont};
  for (std::size_t i = 0; i < std::size(fontsA); ++i)
    EXPECT_EQ(*fontsA[i], *fontsB[i]) << "font " << i;
  EXPECT_EQ(a.observerAltitude, b.observerAltitude);
  EXPECT_EQ(x.zoomStep, y.zoomStep);
  EXPECT_EQ(x.printStarFactor, y.printStarFactor);
  EXPECT_EQ(x.milkyWayMode, y.milkyWayMode);
  EXPECT_EQ(x.milkyWayLuminosity, y.milkyWayLuminosity);
  EXPECT_EQ(x.starNameStyle, y.starNameStyle);
  EXPECT_EQ(x.workUnitProgramPath, y.workUnitProgramPath);
  EXPECT_EQ(x.landscapeFile, y.landscapeFile);
  EXPECT_EQ(x.asteroidLimitMagnitude, y.asteroidLimitMagnitude);
  EXPECT_EQ(x.cometLimitMagnitude, y.cometLimitMagnitude);
  EXPECT_EQ(x.starBitmapModel, y.starBitmapModel);
  EXPECT_EQ(x.landscapeVerticalPosition, y.landscapeVerticalPosition);
}

// The defaults as they lie in the file, field by field at their offsets.
TEST(ConfigurationFile, DefaultsLayout) {
  const std::string file = Encode(Settings{});
  ASSERT_EQ(file.size(), kConfigurationFileSize);
  // Cuts out the fixed-width field first, so a text that fills it, such as the 5 bytes at offset
  // 0, ends there, and a zero-padded one ends at its first zero.
  const auto text = [&](std::size_t at, std::size_t width) {
    const std::string field = file.substr(at, width);
    return std::string(field.c_str());  // up to the first zero
  };
  struct Case {
    std::size_t offset, width;
    std::string value;
  } cases[] = {
      {0, 5, "1.015"},
      {6, 30, "0.782489280729015"},
      {36, 30, "0.00989019967641095"},
      {66, 30, "0"},
      {96, 30, "8"},
      {126, 30, "13"},
      {156, 30, "30"},
      {186, 30, "0.04"},
      {276, 30, "5"},
      {336, 30, "1013"},
      {366, 30, "10"},
      {397, 17, "11101101111001011"},
      {414, 30, "4276545"},
      {654, 30, "13158400"},
      {1106, 30, "0"},
      {1104, 2, "11"},
      {1136, 1, "0"},
      {1137, 30, "13158500"},
      {1227, 1, "0"},
      {1228, 30, "48830"},
      {1318, 30, "1.07"},
      {1348, 30, "1"},
      {1378, 1, "0"},
      {1382, 2, "00"},
      {1384, 30, "4605510"},
      {1474, 2, "10"},
      {1476, 100, ""},
      {1576, 100, ""},
      {1676, 30, "11"},
      {1706, 30, "11"},
      {1737, 30, "128"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(text(k.offset, k.width), k.value) << "offset " << k.offset;
    // Texts are zero-padded to their full width.
    for (std::size_t i = k.offset + k.value.size(); i < k.offset + k.width && k.width >= 30; ++i)
      ASSERT_EQ(file[i], '\0') << "offset " << i;
  }
  // Pairs of offset and value for fields of one byte. The cast keeps a byte of 128 or more from
  // comparing as negative where char is signed.
  const int bytes[][2] = {{5, 3}, {396, 3}, {1379, 2}, {1380, 3}, {1381, 1}, {1736, 1}, {1767, 0}};
  for (const auto& b : bytes) EXPECT_EQ(static_cast<unsigned char>(file[b[0]]), b[1]) << b[0];
  // Star-names font: Arial, height -15, weight 600, italic.
  const unsigned char* font = reinterpret_cast<const unsigned char*>(file.data() + 684);
  // A height of -15 in 32 bits, low byte first, is F1 FF FF FF.
  EXPECT_EQ(font[0], 0xF1);
  EXPECT_EQ(font[1] & font[2] & font[3], 0xFF);
  // The shift binds tighter than the OR, and 600 is 0x0258: 0x58 + (2 << 8) = 88 + 512.
  EXPECT_EQ(font[16] | font[17] << 8, 600);
  EXPECT_EQ(font[20], 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(font + 28), "Arial");
}

TEST(ConfigurationFile, RoundTrip) {
  TempFolder folder;
  // The folder sub does not exist yet, so the first write has to make it; the second pass then
  // overwrites the file of the first.
  const std::string path = folder.path() + "/sub/orbisto.cfg";
  for (const Settings& written : {Settings{}, ChangedSettings()}) {
    ASSERT_TRUE(Write(written, path));
    EXPECT_EQ(std::filesystem::file_size(path), kConfigurationFileSize);
    // Reads into the opposite settings: 3 is the default projection, so a file of defaults is read
    // over changed settings and the other way round. A field the reader left out would then keep a
    // wrong value and show up below.
    Settings read = written.options.projection == 3 ? ChangedSettings() : Settings{};
    ASSERT_TRUE(Read(read, path));
    // Reals that 15 significant digits hold exactly come back bit for bit; the
    // angles in radians to 15 digits.
    for (const auto& [r, w] :
         {std::pair{read.latitude, written.latitude}, std::pair{read.longitude, written.longitude},
          std::pair{read.options.frameInterval, written.options.frameInterval}})
      EXPECT_NEAR(r, w, 1e-15 * std::fabs(w) * 5);
    // These three passed within a relative 5e-15, half a unit in the fifteenth digit at worst, and
    // are evened out so that the exact comparison can cover the rest.
    read.latitude = written.latitude;
    read.longitude = written.longitude;
    read.options.frameInterval = written.options.frameInterval;
    ExpectSameSettings(read, written);
  }
  // The file was replaced in one piece: nothing else is left in its folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path() + "/sub"),
                          std::filesystem::directory_iterator{}),
            1);
}

// The same settings make the same file, and a file reads the same, whatever
// locale the program runs in: under a decimal-comma locale the latitude would
// otherwise be written "-0,59..." and read back elsewhere as 0, the zoom step
// as 1 and the frame interval as 0.
TEST(ConfigurationFile, SameBytesAndSameSettingsInADecimalCommaLocale) {
  const Settings changed = ChangedSettings();
  // The reference bytes and settings are made before the comma locale is set, as the calls further
  // down run under it.
  const std::string inC = Encode(changed);
  Settings readInC;
  ASSERT_TRUE(Decode(readInC, ToBytes(inC)));

  testing::DecimalCommaLocale german;
  ORBISTO_REQUIRE_DECIMAL_COMMA(german);
  EXPECT_EQ(Encode(changed), inC);
  Settings readInGerman;
  ASSERT_TRUE(Decode(readInGerman, ToBytes(inC)));
  // Exact equality is fair here, as both objects were read from the same text. Against the
  // original in changed, the latitude gets a tolerance below for the digits the text drops.
  ExpectSameSettings(readInGerman, readInC);
  EXPECT_EQ(readInGerman.latitude, readInC.latitude);
  EXPECT_NEAR(readInGerman.latitude, changed.latitude, 1e-14);
  EXPECT_EQ(readInGerman.options.zoomStep, changed.options.zoomStep);
  EXPECT_EQ(readInGerman.options.frameInterval, readInC.options.frameInterval);
  EXPECT_EQ(readInGerman.options.starLimitMagnitude, 9.75);
}

TEST(ConfigurationFile, RefusesMissingAndForeignFiles) {
  TempFolder folder;
  // Starts from changed settings while the foreign file holds defaults, so a refusal that came
  // after some fields had been stored would be seen in the comparison below.
  Settings s = ChangedSettings();
  EXPECT_FALSE(Read(s, folder.path() + "/none.cfg"));
  std::string foreign = Encode(Settings{});
  foreign.replace(0, 5, "1.014");
  EXPECT_FALSE(Read(s, folder.Write("foreign.cfg", foreign)));
  ExpectSameSettings(s, ChangedSettings());
  // The path runs through a plain file as though it were a folder, so nothing can be created under
  // it.
  EXPECT_FALSE(Write(s, folder.Write("file", std::string("x")) + "/orbisto.cfg"));
}

// A disk that fills up half way through the rewrite (here a file-size limit
// below the file's 1768 bytes) is a failure, and the settings saved before
// stay as they were.
TEST(ConfigurationFile, AShortWriteLeavesThePreviousFile) {
  TempFolder folder;
  const std::string path = folder.path() + "/orbisto.cfg";
  ASSERT_TRUE(Write(Settings{}, path));
  auto read = [&] {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = read();

  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Passing the limit raises SIGXFSZ, whose default action ends the process. With it ignored, the
  // write call fails with an error instead, which is what Write must notice.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  // Copying old keeps the hard limit, so the soft one can be raised again afterwards without
  // privileges.
  struct rlimit small = old;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept rather than checked at once, so that the limit and the handler are back
  // before an expectation can fail and print; both apply to the whole process.
  const bool saved = Write(ChangedSettings(), path);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved);
  EXPECT_EQ(read(), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}),
            1);  // no leftovers
}

// Two instances started on the same file: each saves at its exit only the
// fields it changed, over what the other saved meanwhile, so the instance that
// ends last does not undo the other's change; a field both changed keeps the
// last saver's value. A file removed meanwhile is written whole.
TEST(ConfigurationFile, TwoInstancesMergeTheirChangesFieldByField) {
  using Change = void (*)(Settings&);
  const Change none = [](Settings&) {};
  const struct {
    const char* what;
    Change first, second;  // the changes of the instance that saves first / last
    bool removedBetween;
    Change expected;  // applied to the defaults
  } cases[] = {
      {"different fields of each kind", [](Settings& s) { s.latitude = 0.5; },
       [](Settings& s) { s.options.showStarNames = !s.options.showStarNames; }, false,
       [](Settings& s) {
         s.latitude = 0.5;
         s.options.showStarNames = !s.options.showStarNames;
       }},
      {"a text and a font", [](Settings& s) { s.options.landscapeFile = "hills.bmp"; },
       [](Settings& s) { s.options.starNamesFont.height = -21; }, false,
       [](Settings& s) {
         s.options.landscapeFile = "hills.bmp";
         s.options.starNamesFont.height = -21;
       }},
      {"the last instance changed nothing", [](Settings& s) { s.options.stepMinutes = 5; }, none,
       false, [](Settings& s) { s.options.stepMinutes = 5; }},
      {"the same field: the last saver's value",
       [](Settings& s) { s.options.starLimitMagnitude = 7; },
       [](Settings& s) { s.options.starLimitMagnitude = 8; }, false,
       [](Settings& s) { s.options.starLimitMagnitude = 8; }},
      {"the file removed before the last save", [](Settings& s) { s.latitude = 0.5; },
       [](Settings& s) { s.options.projection = 2; }, true,
       [](Settings& s) { s.options.projection = 2; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string path = folder.path() + "/orbisto.cfg";
    ASSERT_TRUE(Write(Settings{}, path));
    Settings first, second;  // the two instances, each as it read the file
    ASSERT_TRUE(Read(first, path));
    ASSERT_TRUE(Read(second, path));
    // The merge tells an instance's own changes by comparing with what it loaded, so these must be
    // taken before the changes are applied; taken later, they would match the settings and hide
    // the changes.
    const std::string firstLoaded = Encode(first), secondLoaded = Encode(second);
    c.first(first);
    c.second(second);
    ASSERT_TRUE(WriteConfigurationMerged(first, first.options, firstLoaded, path));
    // With the file gone there is nothing to merge into, so the second instance writes its own
    // settings and the first one's latitude is lost with the file.
    if (c.removedBetween) std::filesystem::remove(path);
    // By now secondLoaded can be older than the file. In the first case the second instance still
    // has the default latitude, equal to its loaded text, so the 0.5 saved by the first one stays,
    // while its own flag differs and is written.
    ASSERT_TRUE(WriteConfigurationMerged(second, second.options, secondLoaded, path));
    Settings expected;
    c.expected(expected);
    Settings saved;
    ASSERT_TRUE(Read(saved, path));
    // Comparing the encoded texts puts both sides through the same rounding: saved has passed
    // through a file and expected has not.
    EXPECT_EQ(Encode(saved), Encode(expected));
  }
}

// A file that ends early keeps the settings it holds whole.
TEST(ConfigurationFile, TruncatedFiles) {
  const std::string full = Encode(ChangedSettings());
  // The lengths sit on or near field borders. Nine colours of 30 bytes start at 414 and end at
  // 684, so 683 cuts the ninth one byte short; 700 ends inside the first font, and 1104 ends
  // exactly after the seventh. With 3 bytes not even the opening text is whole.
  struct Case {
    std::size_t length;
    int colours;  // colours restored
    bool fonts;
  } cases[] = {{700, 9, false}, {684, 9, false}, {683, 8, false},
               {1104, 9, true}, {3, 0, false},   {0, 0, false}};
  for (const Case& k : cases) {
    Settings s;
    const std::string cut = full.substr(0, k.length);
    // An empty or very short file is accepted, not refused as foreign; the settings checked below
    // then keep their defaults.
    EXPECT_TRUE(Decode(s, ToBytes(cut))) << k.length;
    const DisplayOptions& o = s.options;
    const Settings defaults;
    if (k.length >= 700) {
      EXPECT_EQ(o.projection, 1);
      EXPECT_EQ(s.timeZoneHours, 10.5);
      EXPECT_EQ(o.deepSkyLimitMagnitude, 12.3);
      EXPECT_EQ(o.stepSeconds, 30);
      EXPECT_EQ(s.temperature, -12.25);
      EXPECT_EQ(o.constellationNameStyle, 2);
      EXPECT_FALSE(o.showCoordinates);
      EXPECT_FALSE(o.realisticStars);  // the seventeenth flag
      EXPECT_FALSE(s.refractionOn);
    } else if (k.length < 6) {
      EXPECT_EQ(o.projection, defaults.options.projection);
    }
    // Comparing two truths checks both ways: the colour is restored when it was whole and is not
    // when it was cut. The equator colour is the ninth, at 654 to 683, and the ecliptic colour the
    // eighth, at 624 to 653.
    EXPECT_EQ(o.equatorColor == 0xFFFFFF, k.colours == 9) << k.length;
    EXPECT_EQ(o.eclipticColor == 0x161718, k.colours >= 8) << k.length;
    EXPECT_EQ(o.starNamesFont == ChangedSettings().options.starNamesFont, k.fonts) << k.length;
    EXPECT_EQ(o.equatorFont == ChangedSettings().options.equatorFont, k.fonts) << k.length;
    // Everything after the fonts keeps its default.
    EXPECT_EQ(o.useTycho2, defaults.options.useTycho2);
    EXPECT_EQ(o.landscapeFile, "");
    EXPECT_EQ(o.horizonColor, defaults.options.horizonColor);
  }
}

TEST(ConfigurationFile, SingleByteFields) {
  struct Case {
    std::size_t offset;
    unsigned char byte;
    // The results agree with the byte's size as a signed number, held to at most 3: 0xFE is -2 and
    // gives 2, 0xFF is -1 and gives 1, while 7 and 0x80, which is -128, give 3.
    int projection;  // -1: not the projection
    // Just the character '1' means true; the byte value 1, a zero byte and 'Y' read as false.
    bool flag;
  } cases[] = {
      {5, 0xFE, 2, false},   {5, 7, 3, false},     {5, 0, 0, false},      {5, 0x80, 3, false},
      {5, 0xFF, 1, false},   {397, '1', -1, true}, {397, '0', -1, false}, {397, 0, -1, false},
      {397, 'Y', -1, false}, {397, 1, -1, false},
  };
  for (const Case& k : cases) {
    std::string file = Encode(Settings{});
    file[k.offset] = static_cast<char>(k.byte);
    Settings s;
    ASSERT_TRUE(Decode(s, ToBytes(file)));
    if (k.projection >= 0)
      EXPECT_EQ(s.options.projection, k.projection) << int(k.byte);
    else
      EXPECT_EQ(s.options.showCoordinates, k.flag) << int(k.byte);
  }
}

TEST(ConfigurationFile, TextFieldsKeepRoomForTheirTerminator) {
  Settings s;
  // Too long by 51: 99 characters are kept, as the 100-byte field needs one for the zero. The next
  // text, at 99, is the longest that fits uncut.
  s.options.landscapeFile = std::string(150, 'L');
  s.options.workUnitProgramPath = std::string(99, 'W');
  const std::string file = Encode(s);
  ASSERT_EQ(file.size(), kConfigurationFileSize);
  EXPECT_EQ(file[1576 + 99], '\0');
  Settings read;
  ASSERT_TRUE(Decode(read, ToBytes(file)));
  EXPECT_EQ(read.options.landscapeFile, std::string(99, 'L'));
  EXPECT_EQ(read.options.workUnitProgramPath, std::string(99, 'W'));

  // A foreign file that fills a text field and a face name to the brim.
  std::string brim = file;
  // With no zero in the field the reader has to stop by width. Reading on would pick up the L's of
  // the next field, and even the hundredth X is dropped to leave 99.
  std::memset(brim.data() + 1476, 'X', 100);
  std::memset(brim.data() + 684 + 28, 'F', 32);
  ASSERT_TRUE(Decode(read, ToBytes(brim)));
  EXPECT_EQ(read.options.workUnitProgramPath, std::string(99, 'X'));
  EXPECT_EQ(read.options.starNamesFont.Face(), std::string(31, 'F'));
}

TEST(ConfigurationFile, NumbersThatAreNotNumbers) {
  // Text without a leading number reads as 0, and leading blanks and trailing junk are tolerated,
  // while a value that is not finite leaves the default of 13. 1e999 belongs with the last kind,
  // as it overflows a double.
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"", 0},     {"junk", 0},   {"12.5junk", 12.5}, {"  7", 7},
               {"nan", 13}, {"1e999", 13}, {"-inf", 13}};
  for (const Case& k : cases) {
    std::string file = Encode(Settings{});
    // Clears the old "13" first, since the copy below brings no terminator; otherwise the empty
    // case would still read 13.
    std::memset(file.data() + 126, 0, 30);
    std::memcpy(file.data() + 126, k.text, std::strlen(k.text));
    Settings s;
    ASSERT_TRUE(Decode(s, ToBytes(file)));
    EXPECT_EQ(s.options.starLimitMagnitude, k.value) << k.text;
  }
}

// A settings file holding values no dialog lets through comes out with each
// value at the nearest end of its control's range, so that nothing drawn
// from it overflows (a font height of -2^31 negated, a star scale of 1e300).
TEST(ConfigurationFile, ValuesAreClampedToTheirControls) {
  Settings extreme;
  DisplayOptions& e = extreme.options;
  e.starNamesFont.height = std::numeric_limits<std::int32_t>::min();
  e.ruleFont.height = std::numeric_limits<std::int32_t>::max();
  e.gridsFont.width = -5;
  e.gridsFont.weight = 1 << 30;
  e.eclipticFont.escapement = -1 << 30;
  e.starSizeScale = 1e300;
  e.starLimitMagnitude = -1e300;
  e.deepSkyLimitMagnitude = 1e300;
  e.frameInterval = 0;
  e.stepDays = -1e300;
  e.stepSeconds = 1e300;
  e.zoomStep = 1;
  e.printStarFactor = -3;
  e.milkyWayLuminosity = 200;
  e.milkyWayMode = 9;
  e.starNameStyle = 0;
  e.constellationNameStyle = 255;
  e.starBitmapModel = 0;
  e.landscapeVerticalPosition = -128;
  // Colours are masked, not clamped: the top byte goes and 0x123456 stays.
  e.horizonColor = 0xFF123456;
  // Angles are in radians here, so 10 is far past the pole and comes back as pi/2.
  extreme.latitude = 10;
  extreme.longitude = -1e300;
  extreme.timeZoneHours = 1e9;
  extreme.pressure = -1;
  extreme.temperature = -1e6;
  extreme.observerAltitude = 1e300;

  Settings s;
  // The values are checked after encoding and decoding together, so the test does not say which of
  // the two does the clamping.
  ASSERT_TRUE(Decode(s, ToBytes(Encode(extreme))));
  const DisplayOptions& o = s.options;
  // Heights keep their sign and are held to 500 in size, so negating one afterwards cannot
  // overflow.
  EXPECT_EQ(o.starNamesFont.height, -500);
  EXPECT_EQ(o.ruleFont.height, 500);
  EXPECT_EQ(o.gridsFont.width, 0);
  EXPECT_EQ(o.gridsFont.weight, 1000);
  EXPECT_EQ(o.eclipticFont.escapement, -3600);
  EXPECT_EQ(o.starSizeScale, 100);
  EXPECT_EQ(o.starLimitMagnitude, -50);
  EXPECT_EQ(o.deepSkyLimitMagnitude, 100);
  EXPECT_EQ(o.frameInterval, 0.001);
  // The limits for days and seconds span the same time: 1e6 days * 86400 = 8.64e10 seconds.
  EXPECT_EQ(o.stepDays, -1e6);
  EXPECT_EQ(o.stepSeconds, 8.64e10);
  EXPECT_EQ(o.zoomStep, 1.01);
  EXPECT_EQ(o.printStarFactor, 0);
  EXPECT_EQ(o.milkyWayLuminosity, 6);
  EXPECT_EQ(o.milkyWayMode, 2);
  EXPECT_EQ(o.starNameStyle, 1);
  EXPECT_EQ(o.constellationNameStyle, 3);
  EXPECT_EQ(o.starBitmapModel, 1);
  EXPECT_EQ(o.landscapeVerticalPosition, -20);
  EXPECT_EQ(o.horizonColor, 0x123456u);
  EXPECT_DOUBLE_EQ(s.latitude, std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(s.longitude, -std::numbers::pi);
  EXPECT_EQ(s.timeZoneHours, 24);
  EXPECT_EQ(s.pressure, 0);
  EXPECT_EQ(s.temperature, -273);
  EXPECT_EQ(s.observerAltitude, 100000);
}

TEST(ConfigurationFile, DefaultPathIsInTheUsersConfigurationFolder) {
  // Checks the end alone, since the front depends on the user. The leading slash makes sure that
  // orbisto is the folder's full name.
  const std::string path = DefaultConfigurationPath();
  EXPECT_TRUE(path.ends_with("/orbisto/orbisto.cfg")) << path;
}

}  // namespace
}  // namespace orbisto
