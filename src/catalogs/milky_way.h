// The Milky Way outlines: two text files of fixed-length records, each record
// starting with a position written HHMMSSsDDMMSS (right ascension hours,
// minutes, seconds; declination sign, degrees, arcminutes, arcseconds).
//   "voie-lactee/vl1.dat", 48-byte records: 20 fixed, overlapping slices of
//     the record sequence make the 20 contours of the band's outline;
//   "voie-lactee/vl2.dat", 112-byte records: free contours, a new one starting
//     wherever a point lies more than 2 degrees from the previous one.
#pragma once

#include <span>
#include <string>

namespace orbisto {

struct CatalogueSet;
struct MilkyWayOutline;

inline constexpr int kMilkyWay1RecordSize = 48;
inline constexpr int kMilkyWay2RecordSize = 112;

// Read an outline file into c.milkyWay1 / c.milkyWay2 (emptied first). False
// when the file cannot be read whole; points beyond the capacities (20 x 450,
// 112 x 250) are dropped.
bool ReadMilkyWayOutline1(CatalogueSet& c, const std::string& installPath);
bool ReadMilkyWayOutline2(CatalogueSet& c, const std::string& installPath);

// The decoding halves.
void DecodeMilkyWayOutline1(MilkyWayOutline& outline, std::span<const unsigned char> file);
void DecodeMilkyWayOutline2(MilkyWayOutline& outline, std::span<const unsigned char> file);

// One record's position, radians; the sign applies to the whole declination
// even when its degrees are 0.
void ParseMilkyWayPosition(const unsigned char* record, double& ra, double& dec);

}  // namespace orbisto
