// The work unit of the SETI@home distributed-computing client: the patch of
// sky its recording came from, read from the header of the client's
// "work_unit.sah" and shown on the chart, identified and reported like an
// object.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orbisto {

struct SkyState;

// The work unit's sky position: its name, the recording's start and end
// (right ascension and declination of date, radians), its angle range
// (degrees, as written) and base frequency (Hz, as written), and the start
// point's place in the sky now.
struct WorkUnit {
  std::string name;
  double startRightAscension = 0, startDeclination = 0;
  double endRightAscension = 0, endDeclination = 0;
  double angleRange = 0;
  double baseFrequency = 0;
  double azimuth = 0, altitude = 0;  // of the start point, from the last sky computation
};

// The client writes its header at the start of the file; only so many bytes
// are read, and a shorter file is not a work unit.
inline constexpr std::size_t kWorkUnitHeaderBytes = 2000;

// The work-unit file beside the client program: the folder before
// "seti@home.exe" (found in any case) followed by "work_unit.sah". Nothing
// when the path does not name the client.
std::optional<std::string> WorkUnitFilePath(const std::string& programPath);

// Reads the header's values into `unit`: the keys "start_ra=" (hours),
// "start_dec=" (degrees), "end_ra=", "end_dec=", "angle_range=", "name=" and
// the markers "end_header" and "time_recorded" must all be present, else
// false and `unit` is left as it was. Each value runs from its key to the line
// break before the key that follows it in the header; "subband_base=" gives
// the base frequency when "subband_sample_rate=" follows it, else it is 0. A
// value that reads as infinite or not a number refuses the header too.
bool ParseWorkUnitHeader(std::string_view header, WorkUnit& unit);

// The whole read: the file of the client at `programPath`, its first
// kWorkUnitHeaderBytes bytes (false when it holds fewer), then
// ParseWorkUnitHeader. A failed read leaves `unit` as it was.
bool ReadWorkUnit(const std::string& programPath, WorkUnit& unit);

// The start point's azimuth and altitude for the state's sidereal time.
void UpdateWorkUnitPlace(const SkyState& s, WorkUnit& unit);

}  // namespace orbisto
