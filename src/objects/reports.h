// Object reports: one rich-text (RTF) document per object, built as a single
// string of code page 1252 bytes from the program's texts. The document
// frame (header, date, Julian day, place, local position, rise, transit and
// set) is shared by every kind; each builder adds its own blocks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "catalogs/work_unit.h"

namespace orbisto {

struct SkyState;

// Picture shown beside a report, by kind of object.
enum ReportPicture : int {
  kPictureStar = 0,
  kPictureDeepSky = 1,
  kPicturePlanet = 2,
  kPictureMoon = 3,
  kPictureSun = 4,
  kPictureComet = 5,
  kPictureAsteroid = 6,
  kPictureWorkUnit = 7,
  kReportPictureCount = 8
};

// The report of body 0..9 (the numbering of SkyState::bodies) from the last
// ComputeSkyState. The Moon's rise and set search moves the observation's
// clock and puts it back.
std::string BodyReport(SkyState& s, int body);
// The report of the loaded comet or asteroid at an index of its list.
std::string CometReport(SkyState& s, int index);
std::string AsteroidReport(SkyState& s, int index);
// The report of the work unit, its horizontal place computed now.
std::string WorkUnitReport(SkyState& s, const WorkUnit& unit);

// The picture for body 0..9: the Sun's, the Moon's or a planet's.
ReportPicture BodyPicture(int body);

// The text number of the Moon's phase word (" (New Moon)" ... " (Crescent)")
// from p = 1 - d for d >= 0, else -1 - d, where d = (Earth's heliocentric
// longitude - Moon's longitude) / pi: p is 0 at new Moon, 0.5 at first
// quarter, +-1 at full Moon and -0.5 at last quarter.
int MoonPhaseText(double earthLongitude, double moonLongitude);

// UTF-8 to code page 1252: characters outside it become '?'.
std::string ToCodePage1252(const std::string& utf8);

// A built report with what the About object dialog shows beside it.
struct ObjectReport {
  std::string rtf;
  ReportPicture picture = kPictureStar;
  bool belowHorizon = false;
};

struct FindSources;

// The report of the object a name stands for: every name the one-line find
// takes (objects/name_resolver.h), looked for in the order of the Find an
// object dialog. Nothing when no object has the name, or when it names a
// constellation (which has no report; *constellation is then set).
std::optional<ObjectReport> ReportByName(SkyState& s, const FindSources& src, std::string_view name,
                                         bool* constellation = nullptr);

}  // namespace orbisto
