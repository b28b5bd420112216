// One line of text to the fields of the Find an object dialog: a star's
// proper name ("Betelgeuse"), a Greek letter or Flamsteed number with a
// constellation ("alpha Ori", "Alpha Orion", "alpha Centauri", "58 Ori"), a catalogue number
// ("HD 39801", "SAO 113271", "HR 2061"), a deep-sky designation ("M 42",
// "Messier 42", "NGC 1976"), a planet, the Sun or the Moon, a loaded comet or
// asteroid ("1P/Halley", "Halley", "Ceres") or a constellation ("Orion",
// "Hunter", "Ori"). Pure: names and catalogues in, fields out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "objects/find_object.h"

namespace orbisto {

struct SkyState;

// The fields a line stands for, with at most one field given (its spelling
// that of the dialog's lists); all empty when the line names nothing known.
FindFields ResolveName(std::string_view line, const SkyState& s, const FindSources& src);

// The Latin genitive of a constellation ("Orionis" for "Ori", "Ursae
// Majoris" for "UMa"); empty for an abbreviation it does not know.
std::string_view GenitiveOf(std::string_view abbreviation);

// What the line offers to complete: planets, the Sun and the Moon, star
// proper names, Greek-letter designations ("Alpha Ori"), constellations
// (English and Latin), deep-sky names and their other names, loaded comets
// and asteroids. Sorted without regard to case, no name twice.
std::vector<std::string> CompletionNames(const SkyState& s, const FindSources& src);

}  // namespace orbisto
