// The computer's clock. It is read as a UTC instant and expressed in the
// observation's own UT offset, so that the sky is right whatever time zone the
// computer is set to, before and after its daylight-saving changes.
#pragma once

#include <cstdint>

namespace orbisto {

struct SkyState;

// Seconds since 1970 January 1, 0 h UT (leap seconds not counted).
std::int64_t ComputerUtcSeconds();

// The computer's offset from UT at that instant, in hours (local time - UT),
// daylight saving included.
double ComputerUtcOffsetHours(std::int64_t utcSeconds);

// Sets the observation's civil date and time (whole seconds) to the instant
// expressed in its UT offset `timeZoneHours`.
void SetClockFromUtc(SkyState& s, std::int64_t utcSeconds);

}  // namespace orbisto
