/*
 * Forces saved settings into fixed ranges, in place and without reporting what changed.
 * ClampSettingsToControls sends numbers through Clamp, list choices through ClampChoice and fonts
 * through ClampFont, and masks the colours itself. Each field is treated on its own, so the order
 * does not matter and a second pass changes nothing.
 */
#include "catalogs/settings_limits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "catalogs/display_options.h"
#include "core/sky_state.h"
#include "core/units.h"

namespace orbisto {

namespace {

using units::kPi;

// Limits of the controls (degrees, hours, hPa, degrees Celsius, metres,
// magnitudes, pixels).
constexpr double kUtcOffsetHours = 24.0;
constexpr double kLowestPressure = 0.0, kHighestPressure = 10000.0;
constexpr double kLowestTemperature = -273.0, kHighestTemperature = 10000.0;
constexpr double kLowestSite = -1000.0, kHighestSite = 100000.0;
constexpr double kSmallestStar = 1.0, kLargestStar = 100.0;
// Stars have a much lower faint end than the other objects: 15 against 100.
constexpr double kBrightestLimit = -50.0, kFaintestStarLimit = 15.0, kFaintestOtherLimit = 100.0;
// One image a millisecond to one an hour.
constexpr double kShortestFrame = 0.001, kLongestFrame = 3600.0;
// Animation steps of up to a few thousand years either way.
constexpr double kLongestStepDays = 1.0e6;
constexpr double kSmallestZoomStep = 1.01, kLargestZoomStep = 1.25;
constexpr double kLargestPrintFactor = 100.0;
constexpr int kLargestFontPixels = 500;
constexpr int kLargestFontAngle = 3600;  // tenths of a degree
constexpr int kHeaviestFont = 1000;
constexpr int kLandscapeSteps = 20;

// NaN needs its own case because its comparisons are all false and std::clamp would hand it back
// unchanged. It becomes the lower limit, while infinities go to the nearer end.
void Clamp(double& x, double lo, double hi) { x = std::isnan(x) ? lo : std::clamp(x, lo, hi); }

// Goes through int so that the same code serves integer and enumeration fields.
template <class T>
void ClampChoice(T& x, int lo, int hi) {
  x = static_cast<T>(std::clamp(static_cast<int>(x), lo, hi));
}

void ClampFont(LogFont& f) {
  // |height| without negating the most negative int.
  const std::int64_t h = f.height;
  // The limit is applied in 64 bits, before narrowing: a height of -2147483648 becomes 2147483648,
  // then 500, and is stored as -500. A height of -12 stays -12.
  const auto size =
      static_cast<std::int32_t>(std::min<std::int64_t>(h < 0 ? -h : h, kLargestFontPixels));
  f.height = h < 0 ? -size : size;
  // Unlike the height, a negative width carries no sign to keep and becomes 0.
  f.width = std::clamp(f.width, 0, kLargestFontPixels);
  f.escapement = std::clamp(f.escapement, -kLargestFontAngle, kLargestFontAngle);
  f.orientation = std::clamp(f.orientation, -kLargestFontAngle, kLargestFontAngle);
  f.weight = std::clamp(f.weight, 0, kHeaviestFont);
}

}  // namespace

void ClampSettingsToControls(SkyState& s, DisplayOptions& o) {
  // Latitude and longitude are in radians, so these limits are 90 and 180 degrees either way.
  Clamp(s.latitude, -kPi / 2, kPi / 2);
  Clamp(s.longitude, -kPi, kPi);
  Clamp(s.timeZoneHours, -kUtcOffsetHours, kUtcOffsetHours);
  Clamp(s.pressure, kLowestPressure, kHighestPressure);
  Clamp(s.temperature, kLowestTemperature, kHighestTemperature);
  Clamp(s.observerAltitude, kLowestSite, kHighestSite);

  Clamp(o.starSizeScale, kSmallestStar, kLargestStar);
  Clamp(o.starLimitMagnitude, kBrightestLimit, kFaintestStarLimit);
  Clamp(o.deepSkyLimitMagnitude, kBrightestLimit, kFaintestOtherLimit);
  Clamp(o.cometLimitMagnitude, kBrightestLimit, kFaintestOtherLimit);
  Clamp(o.asteroidLimitMagnitude, kBrightestLimit, kFaintestOtherLimit);
  Clamp(o.frameInterval, kShortestFrame, kLongestFrame);
  Clamp(o.stepDays, -kLongestStepDays, kLongestStepDays);
  // The limits of the hour, minute and second steps are the day limit converted, so every unit
  // reaches the same span: 24 million hours are 1 million days.
  Clamp(o.stepHours, -24 * kLongestStepDays, 24 * kLongestStepDays);
  Clamp(o.stepMinutes, -1440 * kLongestStepDays, 1440 * kLongestStepDays);
  Clamp(o.stepSeconds, -86400 * kLongestStepDays, 86400 * kLongestStepDays);
  Clamp(o.zoomStep, kSmallestZoomStep, kLargestZoomStep);
  Clamp(o.printStarFactor, 0.0, kLargestPrintFactor);

  ClampChoice(o.constellationNameStyle, 0, 3);  // 0: names hidden by the toolbar's cycle
  ClampChoice(o.starNameStyle, 1, 3);
  ClampChoice(o.milkyWayMode, 0, 2);
  // Stored with an offset of 3, so the slider's middle position, 0, is 3 here.
  ClampChoice(o.milkyWayLuminosity, 0, 6);  // the slider's -3..3
  ClampChoice(o.starBitmapModel, 1, 2);
  ClampChoice(o.landscapeVerticalPosition, -kLandscapeSteps, kLandscapeSteps);

  // The list holds pointers so that the mask changes the options themselves. Only the top byte is
  // cleared: 0xFF123456 becomes 0x00123456. A new colour setting has to be added here to be
  // covered.
  for (ColorRef* c : {&o.constellationBordersColor, &o.constellationFiguresColor, &o.starNamesColor,
                      &o.deepSkyNamesColor, &o.constellationNamesColor, &o.planetNamesColor,
                      &o.ruleColor, &o.eclipticColor, &o.equatorColor, &o.cometNamesColor,
                      &o.asteroidNamesColor, &o.gridsColor, &o.horizonColor})
    *c &= 0x00FFFFFFu;
  // Borders, figures and the horizon appear among the colours above but have no font in this list.
  for (LogFont* f : {&o.starNamesFont, &o.deepSkyNamesFont, &o.constellationNamesFont,
                     &o.planetNamesFont, &o.ruleFont, &o.eclipticFont, &o.equatorFont,
                     &o.cometNamesFont, &o.asteroidNamesFont, &o.gridsFont})
    ClampFont(*f);
}

}  // namespace orbisto
