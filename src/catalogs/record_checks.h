// What no catalogue record can hold. Such values come from a damaged file:
// drawn, they fill the chart with discs or land nowhere. The loaders leave
// those records out and note the file once.
#pragma once

#include <string>

#include "catalogs/file_read.h"
#include "core/string_table.h"

namespace orbisto {

// Star magnitudes from the brightest star to far below any catalogue's
// limit; deep-sky magnitudes up to the deep-sky limit at its faintest
// default, and 79 and more for "unknown"; sizes in arcminutes up to the
// largest object (the Magellanic Clouds are a few hundred).
inline constexpr double kBrightestMagnitude = -2.0, kFaintestMagnitude = 20.0;
inline constexpr double kFaintestDeepSkyMagnitude = 30.0;
inline constexpr double kUnknownMagnitude = 79.0, kLargestUnknownMagnitude = 100.0;
inline constexpr double kLargestSizeArcmin = 3000.0;

inline bool PlausibleMagnitude(double m, double faintest = kFaintestMagnitude) {
  return m >= kBrightestMagnitude && m <= faintest;
}

// Right ascension and declination in degrees.
inline bool PlausiblePosition(double raDeg, double decDeg) {
  return raDeg >= 0.0 && raDeg < 360.0 && decDeg >= -90.0 && decDeg <= 90.0;
}

// Notes a zone file with `dropped` records left out (nothing when none).
inline void NoteDroppedRecords(const std::string& path, int dropped) {
  constexpr int kRecordsDropped = 29002;
  if (dropped > 0) NoteFileProblem(path, StrFormat(kRecordsDropped, path.c_str(), dropped));
}

}  // namespace orbisto
