/*
 * Holds the menu bars and toolbars as constant tables and hands them out as spans. A menu is a
 * flat list in which a pop-up entry opens a level and kEnd closes it, so order alone gives the
 * nesting that MainFrame::BuildMenu rebuilds with a stack. Toolbars are plain lists of command
 * numbers that MainFrame turns into shared actions. The tables are static, so the spans stay valid
 * for the whole run.
 */
#include "app/menus.h"

#include "interaction/command_ids.h"

namespace orbisto {

namespace {

// Pop-up titles (string-table numbers).
constexpr int kFile = 28001, kView = 28002, kChart = 28003, kDisplay = 28004,
              kAnimation = 28005, kCalculation = 28006, kOptions = 28007,
              kTelescope = 28008, kInternet = 28009, kWindow = 28010, kHelp = 28011,
              kToolbars = 28012, kAboutSolarSystem = 28013, kQuickfinder = 28014,
              kTelrad = 28015;

constexpr MenuEntry C(int id) { return {MenuEntry::kCommand, id}; }
constexpr MenuEntry P(int title) { return {MenuEntry::kPopup, title}; }
constexpr MenuEntry kSep{MenuEntry::kSeparator, 0};
// An entry for the tables, distinct from the enumerator MenuEntry::kEnd it carries. Its id is not
// read, since BuildMenu uses id only for pop-ups and commands.
constexpr MenuEntry kEnd{MenuEntry::kEnd, 0};

// The Window pop-up is deliberately closed right after it opens, giving an empty menu; its kEnd is
// still required, or Help would land inside it.
constexpr MenuEntry kWithoutView[] = {
    P(kFile), C(cmd::kNew), C(cmd::kOpen), C(cmd::kPrintSetupStandard), kSep, C(cmd::kExit), kEnd,
    P(kWindow), kEnd,
    P(kHelp), C(cmd::kHelpTopics), kSep, C(cmd::kAbout), kEnd,
};

// Indentation is only for the reader. P(kView) opens level 1 and P(kToolbars) level 2; the kEnd
// after the three toolbar commands returns to level 1, so kStatusBar lands in the View menu. A
// missing kEnd would nest all later menus one level too deep.
constexpr MenuEntry kWithView[] = {
    P(kFile),
      C(cmd::kOpen), C(cmd::kSaveAs), kSep,
      C(cmd::kPrint), C(cmd::kPrintPreview), C(cmd::kPrintSetup), kSep,
      C(cmd::kExit),
    kEnd,
    P(kView),
      P(kToolbars), C(cmd::kTopToolbar), C(cmd::kLeftToolbar), C(cmd::kRightToolbar), kEnd,
      C(cmd::kStatusBar), kSep,
      C(cmd::kFullScreen), C(cmd::kNightVision), C(cmd::kNightVisionChartColours),
      C(cmd::kSmoothDrawing), kSep,
      C(cmd::kPlanetarium), C(cmd::kSolarSystem), C(cmd::kHeliocentric),
    kEnd,
    P(kChart),
      C(cmd::kLeft), C(cmd::kRight), C(cmd::kUp), C(cmd::kDown), kSep,
      C(cmd::kZoomIn), C(cmd::kZoomOut), C(cmd::kZoomOne), kSep,
      C(cmd::kNorth), C(cmd::kEast), C(cmd::kSouth), C(cmd::kWest), C(cmd::kZenith), kSep,
      C(cmd::kInvertHorizontally), C(cmd::kInvertVertically),
    kEnd,
    P(kDisplay),
      C(cmd::kConstellations), C(cmd::kConstellationNames), C(cmd::kStarNames),
      C(cmd::kPlanetNames), C(cmd::kNebulae), C(cmd::kNebulaNames), C(cmd::kComets),
      C(cmd::kAsteroids), C(cmd::kMilkyWay), C(cmd::kLandscape), C(cmd::kNaturalSkyColor),
      C(cmd::kCoordinates), C(cmd::kGrids), C(cmd::kEclipticEquator), kSep,
      C(cmd::kEyepieceField),
      P(kQuickfinder), C(cmd::kQuickfinderShow), C(cmd::kQuickfinderHide), kEnd,
      P(kTelrad), C(cmd::kTelradShow), C(cmd::kTelradHide), kEnd,
    kEnd,
    P(kAnimation),
      C(cmd::kSkyRotation), C(cmd::kInvertedSkyRotation), C(cmd::kStopAnimation), kSep,
      C(cmd::kAnimationParameters),
    kEnd,
    P(kCalculation),
      C(cmd::kTimeAndLocation), kSep,
      C(cmd::kFindObject), C(cmd::kHorizontalCoordinates), C(cmd::kSiderealTime), kSep,
      C(cmd::kEphemeris), C(cmd::kLastEphemeris), kSep,
      P(kAboutSolarSystem),
        C(32796), C(32797), C(32804), C(32798), C(32799), C(32800), C(32801), C(32802),
        C(32803), C(32805),
      kEnd,
    kEnd,
    P(kOptions),
      C(cmd::kConfiguration), C(cmd::kFontsAndColors), C(cmd::kZoomSetup), kSep,
      C(cmd::kLookInDirection), C(cmd::kCatalogueInformation),
    kEnd,
    P(kTelescope),
      C(cmd::kSerialConfiguration), kSep,
      C(cmd::kOpenTelescope), C(cmd::kCloseTelescope), kSep,
      C(cmd::kShowTelescopeModule), C(cmd::kHideTelescopeModule),
    kEnd,
    P(kInternet),
      C(cmd::kDssServer), kSep,
      C(cmd::kUpdateComets), C(cmd::kUpdateAsteroids), kSep,
      C(cmd::kWeather), C(cmd::kSatellites), C(cmd::kIridiumFlares), kSep,
      C(cmd::kUpdateProgram), C(cmd::kHomePage), C(cmd::kSendMessage),
    kEnd,
    P(kWindow), C(cmd::kCascade), C(cmd::kTile), kEnd,
    P(kHelp), C(cmd::kHelpTopics), kSep, C(cmd::kAbout), kEnd,
};

// These numbers share the cmd:: numbering, so a button and a menu item with the same number are
// one QAction. The start 57600, 57601, 57603, 0 gives three buttons and then a separator.
constexpr int kTop[] = {57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 57607, 0, 57664, 57669,
                        0, 32771, 0, 32780, 32781, 32782, 32783, 0, 32784, 32785, 32839, 0,
                        32788, 32789, 32790, 32791, 32840, 0, 32892, 32893};
constexpr int kRight[] = {32810, 32836, 32837, 32817, 0, 32827, 0, 32867, 0, 32828, 32829,
                          0, 32813, 0, 32842, 0, 32881, 0, 32915, 0, 32875};
constexpr int kLeft[] = {32858, 32859, 0, 32861, 0, 32870, 0, 32860, 32862, 0, 32863, 32873,
                         32896, 0, 32855, 0, 32895, 0, 32857, 32909, 32854, 0, 32832, 0, 32822};
// EnterFullScreen passes each number straight to Action without testing for 0, so a separator
// cannot be used here.
constexpr int kFullScreen[] = {32916};

}  // namespace

// The span takes its length from the array, so entries can be added without updating a count.
std::span<const MenuEntry> MenuWithoutView() { return kWithoutView; }
std::span<const MenuEntry> MenuWithView() { return kWithView; }
std::span<const int> TopToolbarButtons() { return kTop; }
std::span<const int> RightToolbarButtons() { return kRight; }
std::span<const int> LeftToolbarButtons() { return kLeft; }
std::span<const int> FullScreenToolbarButtons() { return kFullScreen; }

}  // namespace orbisto
