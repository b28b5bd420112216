// `orbisto report`: the report of one object as RTF, PDF or plain text.
#pragma once

#include <string>
#include <vector>

namespace orbisto {

int ReportCommand(const std::vector<std::string>& args);

}  // namespace orbisto
