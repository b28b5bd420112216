// The program's command identifiers. They are also the numbers of the
// status-bar prompt and tooltip of each command in the string table ("prompt\n
// tooltip"); the menu text of command n is string 100000 + n.
#pragma once

namespace orbisto::cmd {

// Added to a command number to get its menu text: kTimeAndLocation, 32771, has its menu text at
// string 132771.
inline constexpr int kMenuTextBase = 100000;

// Time, place and calculations
inline constexpr int kTimeAndLocation = 32771;
inline constexpr int kHorizontalCoordinates = 32778;
inline constexpr int kSiderealTime = 32824;
inline constexpr int kLookInDirection = 32827;
inline constexpr int kEphemeris = 32828;
inline constexpr int kLastEphemeris = 32829;
inline constexpr int kCatalogueInformation = 32830;
inline constexpr int kFindObject = 32813;
// About solar system: Mercury .. Sun
inline constexpr int kAboutMercury = 32796;
// The numbers from kAboutMercury to this one run without a gap, 32796 to 32805. The eight in
// between have no names here, and command_table.cpp lists them as plain numbers, so renumbering
// this range means editing that list too.
inline constexpr int kAboutSun = 32805;

// Pointing and zoom
inline constexpr int kLeft = 32780;
inline constexpr int kRight = 32781;
inline constexpr int kUp = 32782;
inline constexpr int kDown = 32783;
inline constexpr int kZoomIn = 32784;
inline constexpr int kZoomOut = 32785;
inline constexpr int kZoomOne = 32839;
inline constexpr int kNorth = 32788;
inline constexpr int kEast = 32789;
inline constexpr int kSouth = 32790;
inline constexpr int kWest = 32791;
inline constexpr int kZenith = 32840;

// Animation
inline constexpr int kAnimationParameters = 32810;
inline constexpr int kSkyRotation = 32817;
inline constexpr int kInvertedSkyRotation = 32836;
// Kept out of both animation lists in command_table.cpp. If it were in kBlockedByAny,
// CommandTable::Run would refuse it just while the animation timer runs.
inline constexpr int kStopAnimation = 32837;

// Options
inline constexpr int kConfiguration = 32822;
// Needs planetarium mode but is in neither animation list, so it can still run during an
// animation.
inline constexpr int kFontsAndColors = 32832;
inline constexpr int kZoomSetup = 32877;
inline constexpr int kPrintSetup = 32878;
inline constexpr int kNightVision = 32875;

// Internet
inline constexpr int kHomePage = 32841;
inline constexpr int kDssServer = 32842;
// Unlike the comet and asteroid updates below, this one is not tied to planetarium mode.
inline constexpr int kUpdateProgram = 32843;
inline constexpr int kUpdateComets = 32844;
inline constexpr int kUpdateAsteroids = 32871;
inline constexpr int kWeather = 32885;
inline constexpr int kSatellites = 32886;
inline constexpr int kSendMessage = 32887;
inline constexpr int kIridiumFlares = 32906;

// Show/hide toggles and mirrors
inline constexpr int kEclipticEquator = 32854;
inline constexpr int kLandscape = 32855;
inline constexpr int kCoordinates = 32857;
inline constexpr int kConstellations = 32858;
inline constexpr int kConstellationNames = 32859;
inline constexpr int kNebulae = 32860;
inline constexpr int kStarNames = 32861;
inline constexpr int kNebulaNames = 32862;
inline constexpr int kComets = 32863;
inline constexpr int kPlanetNames = 32870;
inline constexpr int kAsteroids = 32873;
inline constexpr int kInvertHorizontally = 32892;
inline constexpr int kInvertVertically = 32893;
inline constexpr int kNaturalSkyColor = 32895;
inline constexpr int kMilkyWay = 32896;
inline constexpr int kGrids = 32909;

// Overlays
inline constexpr int kEyepieceField = 32867;
inline constexpr int kQuickfinderShow = 32902;
// Showing and hiding are two commands here and for the Telrad, not one toggle. All four numbers
// have to stay in kPlanetariumOnly to follow the same mode rule.
inline constexpr int kQuickfinderHide = 32903;
inline constexpr int kTelradShow = 32904;
inline constexpr int kTelradHide = 32905;

// Telescope
inline constexpr int kSerialConfiguration = 32879;
inline constexpr int kShowTelescopeModule = 32880;
inline constexpr int kOpenTelescope = 32881;
inline constexpr int kHideTelescopeModule = 32882;
inline constexpr int kCloseTelescope = 32883;
// Lies far from the other telescope numbers, so a range test over 32879 to 32883 would miss it;
// command_table.cpp names each one instead.
inline constexpr int kSyncTelescope = 60800;

// Modes
inline constexpr int kPlanetarium = 32911;
inline constexpr int kSolarSystem = 32912;
inline constexpr int kHeliocentric = 32915;

// Frame
inline constexpr int kFullScreen = 32916;
inline constexpr int kLeftToolbar = 32918;
// The side toolbars and the top toolbar are numbered in separate ranges, so code cannot step from
// one toolbar to the next by adding one.
inline constexpr int kRightToolbar = 32919;
inline constexpr int kNightVisionChartColours = 32961;
inline constexpr int kSmoothDrawing = 32962;
inline constexpr int kTopToolbar = 59392;
inline constexpr int kStatusBar = 59393;

// Standard file, edit, window and help commands
inline constexpr int kNew = 57600;
inline constexpr int kOpen = 57601;
// Not blocked during an animation, whereas kOpen and kSaveAs are refused while the timer runs.
inline constexpr int kSave = 57603;
inline constexpr int kSaveAs = 57604;  // "S&ave..." of a configuration file
// A different command from kPrintSetup, 32878. The command table looks up by number, so a handler
// added under one does not answer the other.
inline constexpr int kPrintSetupStandard = 57606;
inline constexpr int kPrint = 57607;
inline constexpr int kPrintPreview = 57609;
inline constexpr int kCopy = 57634;
inline constexpr int kCut = 57635;
inline constexpr int kPaste = 57637;
inline constexpr int kCascade = 57650;
inline constexpr int kTile = 57651;
inline constexpr int kAbout = 57664;
inline constexpr int kExit = 57665;
inline constexpr int kHelpTopics = 57667;
inline constexpr int kContextHelp = 57669;
inline constexpr int kHelp = 57670;

}  // namespace orbisto::cmd
