// The saved user settings and the unsaved view options that travel with them.
// Field names, units and defaults are those of the configuration file; the file
// reader and writer live in catalogs/config_file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orbisto {

// A Windows ANSI font description as the configuration file stores it (60 bytes).
struct LogFont {
  std::int32_t height = 0;  // negative: character height in pixels
  std::int32_t width = 0;
  std::int32_t escapement = 0;
  std::int32_t orientation = 0;
  std::int32_t weight = 0;  // 400 normal, 600 semi-bold, 700 bold
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strikeOut = 0;
  std::uint8_t charSet = 0;
  std::uint8_t outPrecision = 0;
  std::uint8_t clipPrecision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitchAndFamily = 0;
  std::array<char, 32> faceName{};  // zero-terminated

  static LogFont Make(const char* face, int height, int weight, bool italic);
  std::string Face() const;
  bool operator==(const LogFont&) const = default;
};

// Windows colour value 0x00BBGGRR.
using ColorRef = std::uint32_t;

struct DisplayOptions {
  // ---- saved in the configuration file, in file order -----------------------
  // The projection as the configuration file keeps it. The view's projection
  // (ViewGeometry) is the one in use: it is taken from here once at start
  // (ViewGeometry::TakeSavedProjection) and written back when the view ends.
  std::uint8_t projection = 3;
  // latitude, longitude, timeZoneHours, pressure, temperature, observerAltitude
  // and refractionOn are saved too but live in the observation of SkyState.
  double starSizeScale = 8.0;
  double starLimitMagnitude = 13.0;
  double deepSkyLimitMagnitude = 30.0;
  double frameInterval = 0.04;
  double stepDays = 0.0;
  double stepHours = 0.0;
  double stepMinutes = 5.0;
  double stepSeconds = 0.0;
  std::uint8_t constellationNameStyle = 3;  // 1 abbreviation, 2 Latin, 3 English
  bool showCoordinates = true;
  bool showPlanetNames = true;
  bool showConstellationNames = true;
  bool showStarNames = false;
  bool showConstellationBorders = true;
  bool showDeepSky = true;
  bool showDeepSkyNames = false;
  bool showConstellationFigures = true;
  bool showLandscape = true;
  bool animationAutomatic = true;
  bool showStatusLine = true;
  bool showEquator = false;
  bool showEcliptic = false;
  bool animationRealTime = false;
  bool useSky2000 = true;
  bool realisticStars = true;
  ColorRef constellationBordersColor = 0x414141;
  ColorRef constellationFiguresColor = 0xD87D76;
  ColorRef starNamesColor = 0x6464FA;
  ColorRef deepSkyNamesColor = 0xA0A0A0;
  ColorRef constellationNamesColor = 0x006000;
  ColorRef planetNamesColor = 0xFA6464;
  ColorRef ruleColor = 0x969696;
  ColorRef eclipticColor = 0xC86464;
  ColorRef equatorColor = 0xC8C800;
  LogFont starNamesFont = LogFont::Make("Arial", -15, 600, true);
  LogFont deepSkyNamesFont = LogFont::Make("Arial", -16, 600, false);
  LogFont constellationNamesFont = LogFont::Make("Arial", -22, 700, true);
  LogFont planetNamesFont = LogFont::Make("Arial", -18, 600, true);
  LogFont ruleFont = LogFont::Make("Arial", -16, 600, true);
  LogFont eclipticFont = LogFont::Make("Arial", -17, 600, true);
  LogFont equatorFont = LogFont::Make("Arial", -17, 600, true);
  bool showDeepSkyPictures = true;
  bool useTycho2 = true;
  bool showComets = false;
  ColorRef cometNamesColor = 0xC8C864;
  LogFont cometNamesFont = LogFont::Make("Arial", -10, 600, false);
  bool showAsteroids = false;
  ColorRef asteroidNamesColor = 0x00BEBE;
  LogFont asteroidNamesFont = LogFont::Make("Arial", -10, 600, false);
  double zoomStep = 1.07;
  double printStarFactor = 1.0;
  bool naturalSkyColors = false;
  std::uint8_t milkyWayMode = 2;        // 0 hidden, 1 outline file 1, 2 both files
  std::uint8_t milkyWayLuminosity = 3;  // the dialog's slider shows value - 3
  std::uint8_t starNameStyle = 1;       // 1 proper names, 2 Bayer, 3 Flamsteed
  bool showEquatorialGrid = false;
  bool showHorizontalGrid = false;
  ColorRef gridsColor = 0x464646;
  LogFont gridsFont = LogFont::Make("Arial", -10, 600, false);
  bool starColors = true;
  bool showWorkUnit = false;
  std::string workUnitProgramPath;  // at most 99 characters are saved
  std::string landscapeFile;        // at most 99 characters are saved
  double asteroidLimitMagnitude = 11.0;
  double cometLimitMagnitude = 11.0;
  std::uint8_t starBitmapModel = 1;
  ColorRef horizonColor = 0x000080;
  std::int8_t landscapeVerticalPosition = 0;  // -20..20

  // ---- not saved ----------------------------------------------------------
  bool nightVision = false;
  bool showTelrad = false;
  bool showQuickfinder = false;
};

}  // namespace orbisto
