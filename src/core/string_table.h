// The program's texts, by number. Every text a user sees comes from here.
#pragma once

#include <string>

namespace orbisto {

// The text of string `id`; an empty string for a number that has no text.
const std::string& Str(int id);

// printf-style formatting of a string-table text.
std::string StrFormat(int id, ...);

}  // namespace orbisto
