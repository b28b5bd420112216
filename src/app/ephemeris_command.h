// `orbisto ephemeris`: the events of a month or of a period of days, as text,
// JSON, RTF, PDF or an iCalendar file.
#pragma once

#include <string>
#include <vector>

namespace orbisto {

int EphemerisCommand(const std::vector<std::string>& args);

}  // namespace orbisto
