// The blocks every report shares (date and place, local position, rise,
// transit and set), for the builders of each kind of object.
#pragma once

#include <string>

namespace orbisto {

struct SkyState;
struct RiseTransitSetTimes;

// Angles of radians in the reports' hours and degrees forms (not compact).
std::string HoursForm(double radians);
std::string DegreesForm(double radians);

// Date and local time, Julian day, place and the closing rule.
void AppendDatePlace(std::string& r, const SkyState& s);
// The "RA = " and "Dec = " lines.
void AppendEquatorial(std::string& r, double ra, double dec);
// The apparent place, "(Apparent coordinates)", then azimuth and altitude.
void AppendLocalPlace(std::string& r, double ra, double dec, double azimuth, double altitude);
// The lines of the events that happen; none when the computation failed.
void AppendRiseTransitSet(std::string& r, const SkyState& s, bool ok, const RiseTransitSetTimes& t);

}  // namespace orbisto
