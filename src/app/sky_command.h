// `orbisto sky`: the sky state of one observation as JSON, or of many
// instants in one run (--from, --to, --step) as JSON Lines or CSV, of the
// whole sky or of one object (--object).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orbisto {

int SkyCommand(const std::vector<std::string>& args);

// The most instants one run computes.
inline constexpr int kMaxSeriesInstants = 100000;

// A duration of --step: a whole number and a unit, s, m, h or d; in seconds.
// False on anything else, zero, or more than 366 days.
bool ParseStepSeconds(const std::string& text, std::int64_t* seconds);

}  // namespace orbisto
