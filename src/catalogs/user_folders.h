// Where the program keeps what the user downloads: the element lists that
// replace the shipped update lists, and the sky-survey picture.
#pragma once

#include <string>

namespace orbisto {

// The application's data folder in the user's home (created when written).
std::string UpdatedElementsFolder();

}  // namespace orbisto
