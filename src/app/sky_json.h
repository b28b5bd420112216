// The sky state as one JSON object (the `sky` command's output).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/small_bodies.h"

namespace orbisto {

struct SkyState;

std::string SkyStateToJson(const SkyState& s, SmallBodiesShown lists);

// A JSON string of UTF-8 text: quotes, backslashes and control characters
// escaped; a byte that does not start a whole, valid UTF-8 sequence becomes
// U+FFFD, so that the output is valid UTF-8 whatever the input.
std::string JsonQuoted(std::string_view utf8);

// The length of the valid UTF-8 sequence at the start of s (shortest form, no
// surrogate, at most U+10FFFF); 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view s);

}  // namespace orbisto
