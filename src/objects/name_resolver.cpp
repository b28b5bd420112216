/*
 * Turns one typed line into search fields by trying each kind of name in turn: bodies, proper star
 * names, constellations, catalogue numbers, star designations, deep-sky names, comets and
 * asteroids. The first match wins, so the order decides what an ambiguous name means. HR and
 * Flamsteed numbers have no field of their own and are translated to HD numbers through the loaded
 * bright stars. The line is tidied once at the start, and the helpers rely on its single spaces.
 * The completion list is gathered from the same tables and loaded lists, then sorted and stripped
 * of repeats.
 */
#include "objects/name_resolver.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <set>

#include "catalogs/constellations.h"
#include "core/sky_state.h"

namespace orbisto {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters: tolower is undefined for negative char values, which bytes above 127 can be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool Same(std::string_view a, std::string_view b) { return SameIgnoringCase(a, b); }

// Blanks at either end dropped and runs of blanks inside made one space.
std::string Tidy(std::string_view line) {
  // A tab or other blank also becomes a space, so the later helpers need to look for ' ' alone. A
  // leading blank is skipped because `out` is still empty, and at most one trailing space is left
  // to remove.
  std::string out;
  for (char c : line) {
    const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
    if (blank) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Lower case with every space removed, so that spacing and case do not matter in comet and
// asteroid names.
std::string Squeezed(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The result is a view into the caller's text and lives no longer than it.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Empty text is not a number.
bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A positive number that fits the catalogues' numbers, else 0.
unsigned Number(std::string_view s) {
  // Zero doubles as the failure value, so a typed 0 counts as no number. The upper limit keeps the
  // result within a signed 32-bit integer, which the HR comparison casts to: 3000000000 parses but
  // is refused.
  unsigned v = 0;
  if (!AllDigits(s)) return 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() && v <= 0x7FFFFFFF ? v : 0;
}

// The Latin genitives that designations use ("alpha Centauri", "61 Cygni").
struct Genitive {
  const char* abbreviation;
  const char* genitive;
};
// Both lookups scan from the top, so the order of rows has no meaning. The abbreviation ties a row
// to its entry in the constellation table.
constexpr Genitive kGenitives[] = {
    {"And", "Andromedae"},
    {"Ant", "Antliae"},
    {"Aps", "Apodis"},
    {"Aqr", "Aquarii"},
    {"Aql", "Aquilae"},
    {"Ara", "Arae"},
    {"Ari", "Arietis"},
    {"Aur", "Aurigae"},
    {"Boo", "Bootis"},
    {"Cae", "Caeli"},
    {"Cam", "Camelopardalis"},
    {"Cnc", "Cancri"},
    {"CVn", "Canum Venaticorum"},
    {"CMa", "Canis Majoris"},
    {"CMi", "Canis Minoris"},
    {"Cap", "Capricorni"},
    {"Car", "Carinae"},
    {"Cas", "Cassiopeiae"},
    {"Cen", "Centauri"},
    {"Cep", "Cephei"},
    {"Cet", "Ceti"},
    {"Cha", "Chamaeleontis"},
    {"Cir", "Circini"},
    {"Col", "Columbae"},
    {"Com", "Comae Berenices"},
    {"CrA", "Coronae Australis"},
    {"CrB", "Coronae Borealis"},
    {"Crv", "Corvi"},
    {"Crt", "Crateris"},
    {"Cru", "Crucis"},
    {"Cyg", "Cygni"},
    {"Del", "Delphini"},
    {"Dor", "Doradus"},
    {"Dra", "Draconis"},
    {"Equ", "Equulei"},
    {"Eri", "Eridani"},
    {"For", "Fornacis"},
    {"Gem", "Geminorum"},
    {"Gru", "Gruis"},
    {"Her", "Herculis"},
    {"Hor", "Horologii"},
    {"Hya", "Hydrae"},
    {"Hyi", "Hydri"},
    {"Ind", "Indi"},
    {"Lac", "Lacertae"},
    {"Leo", "Leonis"},
    {"LMi", "Leonis Minoris"},
    {"Lep", "Leporis"},
    {"Lib", "Librae"},
    {"Lup", "Lupi"},
    {"Lyn", "Lyncis"},
    {"Lyr", "Lyrae"},
    {"Men", "Mensae"},
    {"Mic", "Microscopii"},
    {"Mon", "Monocerotis"},
    {"Mus", "Muscae"},
    {"Nor", "Normae"},
    {"Oct", "Octantis"},
    {"Oph", "Ophiuchi"},
    {"Ori", "Orionis"},
    {"Pav", "Pavonis"},
    {"Peg", "Pegasi"},
    {"Per", "Persei"},
    {"Phe", "Phoenicis"},
    {"Pic", "Pictoris"},
    {"Psc", "Piscium"},
    {"PsA", "Piscis Austrini"},
    {"Pup", "Puppis"},
    {"Pyx", "Pyxidis"},
    {"Ret", "Reticuli"},
    {"Sge", "Sagittae"},
    {"Sgr", "Sagittarii"},
    {"Sco", "Scorpii"},
    {"Scl", "Sculptoris"},
    {"Sct", "Scuti"},
    {"Ser", "Serpentis"},
    {"Sex", "Sextantis"},
    {"Tau", "Tauri"},
    {"Tel", "Telescopii"},
    {"Tri", "Trianguli"},
    {"TrA", "Trianguli Australis"},
    {"Tuc", "Tucanae"},
    {"UMa", "Ursae Majoris"},
    {"UMi", "Ursae Minoris"},
    {"Vel", "Velorum"},
    {"Vir", "Virginis"},
    {"Vol", "Volantis"},
    {"Vul", "Vulpeculae"},
};

// A constellation by its abbreviation, Latin or English name.
const ConstellationEntry* Constellation(std::string_view name) {
  // Returns a pointer to the table's own entry, or null when no name matches.
  for (const ConstellationEntry& e : kConstellations)
    if (Same(name, e.abbreviation) || Same(name, e.latinName) || Same(name, e.englishName))
      return &e;
  return nullptr;
}

// The constellation of a designation: as above, or by its genitive.
const ConstellationEntry* ConstellationOfDesignation(std::string_view name) {
  // Genitives count only here, inside a designation: "58 Orionis" finds Orion, while "Orionis"
  // alone is not taken as a constellation name by ResolveName.
  if (const ConstellationEntry* e = Constellation(name)) return e;
  for (const Genitive& g : kGenitives)
    if (Same(name, g.genitive)) return FindConstellation(g.abbreviation);
  return nullptr;
}

// A Greek letter written in full or by its first three letters ("alpha",
// "Alp", "chi" for the table's "Khi"), with a component digit or not
// ("alpha1"); its name as the dialog lists it.
std::string GreekLetter(std::string_view word) {
  // Trailing digits are cut first, so "alpha1" and "alpha2" both give plain Alpha.
  while (!word.empty() && std::isdigit(static_cast<unsigned char>(word.back())))
    word.remove_suffix(1);
  if (Same(word, "chi")) word = "khi";
  for (int i = 0; i < kGreekLetterCount; ++i) {
    const std::string_view name = Trimmed(kGreekLetters[i]);
    // The short form must be exactly three letters, which is enough to tell Omicron ("omi") from
    // Omega ("ome"). Two-letter names such as "mu" match only in full.
    if (Same(word, name) || (word.size() == 3 && Same(word, name.substr(0, 3))))
      return std::string(name);
  }
  return {};
}

// "HD 39801", "HD39801", "SAO 113271", "HR 2061": the prefix and the number.
bool CatalogueNumber(std::string_view line, std::string& prefix, unsigned& number) {
  // "HD39801" splits after two letters into "hd" and 39801. Any run of letters is accepted as a
  // prefix, so "M 42" succeeds too and the caller decides which prefixes it knows. "alpha 1 Cen"
  // fails because "1 Cen" is not all digits. The outputs may be written even when the result is
  // false.
  size_t letters = 0;
  while (letters < line.size() && std::isalpha(static_cast<unsigned char>(line[letters])))
    ++letters;
  if (letters == 0) return false;
  std::string_view rest = line.substr(letters);
  if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  number = Number(rest);
  prefix = Lower(line.substr(0, letters));
  return number != 0;
}

// The words are views into `line`, which must outlive them. Two spaces in a row would produce an
// empty word, which a tidied line rules out.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  for (size_t at = 0; at < line.size();) {
    const size_t end = std::min(line.find(' ', at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// Puts constellation names of several words back together, such as "Canis Majoris".
std::string Joined(const std::vector<std::string_view>& words, size_t from) {
  std::string out;
  for (size_t i = from; i < words.size(); ++i)
    out += (out.empty() ? "" : " ") + std::string(words[i]);
  return out;
}

// The HD number of a bright star, 0 when there is none.
template <class Pick>
unsigned BrightStarHd(const FindSources& src, Pick pick) {
  // The first star picked ends the search, even if it has no HD number, in which case the result
  // is 0 just as for no match or no catalogues.
  if (src.stars.catalogues == nullptr) return 0;
  for (const StarRecord& b : src.stars.catalogues->stars.loaded())
    if (pick(b)) return static_cast<unsigned>(std::max(b.hd, 0));
  return 0;
}

// "alpha Ori", "Alpha Orion", "alpha 1 Centauri", "58 Ori", "61 Cygni".
bool Designation(std::string_view line, const FindSources& src, FindFields& f) {
  const std::vector<std::string_view> words = Words(line);
  if (words.size() < 2) return false;
  size_t next = 1;
  // A component number written apart ("alpha 1 Cen") goes with the letter.
  if (words.size() > 2 && AllDigits(words[1]) && !AllDigits(words[0])) next = 2;
  // Everything after the letter or number must name a constellation. In "alpha 1 Centauri" the
  // component 1 is skipped and "Centauri" looked up; the component does not reach the fields, so
  // "alpha 2 Centauri" gives the same result.
  const ConstellationEntry* c = ConstellationOfDesignation(Joined(words, next));
  if (c == nullptr) return false;
  if (AllDigits(words[0])) {
    // Stars without a Flamsteed number hold 0, and so does a number that does
    // not fit: neither names a star.
    const unsigned flamsteed = Number(words[0]);
    if (flamsteed == 0) return false;
    // The same Flamsteed number occurs in many constellations, so both must agree. The star's
    // constellation is read as exactly three characters, without counting on a terminating zero.
    f.hd = BrightStarHd(src, [&](const StarRecord& b) {
      return b.flamsteed == flamsteed &&
             Same(std::string_view(b.constellation, 3), c->abbreviation);
    });
    return f.hd != 0;
  }
  const std::string letter = GreekLetter(words[0]);
  if (letter.empty()) return false;
  // Letter and constellation are set together, once both are known, since neither identifies a
  // star alone.
  f.greekLetter = letter;
  f.greekConstellation = c->englishName;
  return true;
}

// The parts of a comet's name a user may type alone: "Halley" of
// "1P/Halley", "Hale-Bopp" of "C/1995 O1 (Hale-Bopp)".
bool CometAlias(std::string_view full, std::string_view query) {
  const std::string q = Squeezed(query);
  if (Squeezed(full) == q) return true;
  const size_t open = full.find('('), close = full.rfind(')');
  if (open != std::string_view::npos && close != std::string_view::npos && close > open &&
      Squeezed(full.substr(open + 1, close - open - 1)) == q)
    return true;
  // The part after the slash counts only for names without parentheses. "1P/Halley" gives
  // "Halley", while for "C/1995 O1 (Hale-Bopp)" the text in parentheses is the short name.
  const size_t slash = full.find('/');
  return slash != std::string_view::npos && full.find('(') == std::string_view::npos &&
         Squeezed(full.substr(slash + 1)) == q;
}

// "(1) Ceres" is "(1) Ceres", "Ceres" or "1".
bool AsteroidAlias(std::string_view full, std::string_view query) {
  const std::string q = Squeezed(query);
  if (Squeezed(full) == q) return true;
  // Only names that open with a number in parentheses have short forms. In "(1) Ceres" the closing
  // one is at index 2, leaving "1" before it and "Ceres" after it.
  if (full.empty() || full.front() != '(') return false;
  const size_t close = full.find(')');
  if (close == std::string_view::npos) return false;
  return Squeezed(full.substr(close + 1)) == q || Squeezed(full.substr(1, close - 1)) == q;
}

}  // namespace

FindFields ResolveName(std::string_view text, const SkyState& s, const FindSources& src) {
  // Each search below either returns with its field set or leaves `f` empty for the next one.
  // Moving a search changes the meaning of names that fit two kinds.
  const std::string line = Tidy(text);
  FindFields f;
  if (line.empty()) return f;
  for (int b = 0; b < kBodyCount; ++b) {
    if (Same(line, kPlanetNames[b])) {
      f.planet = kPlanetNames[b];
      return f;
    }
  }
  for (const StarProperName& p : kStarProperNames) {
    if (Same(line, p.name)) {
      f.starName = p.name;
      return f;
    }
  }
  // Comes before the designations and deep-sky names, so a bare "Ori" is the constellation.
  if (const ConstellationEntry* c = Constellation(line)) {
    f.constellation = c->englishName;
    return f;
  }
  std::string prefix;
  unsigned number = 0;
  if (CatalogueNumber(line, prefix, number)) {
    // HD and SAO numbers are passed on without checking that such a star exists; that is left to
    // the search. An HR number must be found among the loaded bright stars: HR 2061 becomes HD
    // 39801. Another prefix, or an HR number not found, falls through to the later searches.
    if (prefix == "hd") f.hd = number;
    if (prefix == "sao") f.sao = number;
    if (prefix == "hr" || prefix == "bsc")
      f.hd = BrightStarHd(
          src, [&](const StarRecord& b) { return b.hr == static_cast<std::int32_t>(number); });
    if (f.hd != 0 || f.sao != 0) return f;
    f = {};
  }
  if (Designation(line, src, f)) return f;
  f = {};
  // Deep-sky designations, compared as the dialog's deep-sky field compares
  // them ("seti" names the work unit when it is shown).
  FindFields deepSky;
  // With this one field given, the shared search has nothing else to look for. Only the kind of
  // its result is used, and the typed line itself becomes the field.
  deepSky.deepSkyName = line;
  const FoundKind kind = SearchFields(deepSky, s, {src.stars, src.workUnit}).kind;
  if (kind == FoundKind::kDeepSky || kind == FoundKind::kWorkUnit) return deepSky;
  for (const CometRecord& c : s.comets) {
    if (CometAlias(Trimmed(c.name), line)) {
      // Aliases are tested on the trimmed name, but the field receives the name as the list stores
      // it. If two comets share an alias, the first in the list wins.
      f.comet = c.name;
      return f;
    }
  }
  // A bare number such as "1" can get this far, because CatalogueNumber wants letters first and
  // Designation wants two words.
  for (const AsteroidRecord& a : s.asteroids) {
    if (AsteroidAlias(Trimmed(a.name), line)) {
      f.asteroid = a.name;
      return f;
    }
  }
  return f;
}

// The view points into the constant table, so it stays valid for the whole run.
std::string_view GenitiveOf(std::string_view abbreviation) {
  for (const Genitive& g : kGenitives)
    if (Same(abbreviation, g.abbreviation)) return g.genitive;
  return {};
}

std::vector<std::string> CompletionNames(const SkyState& s, const FindSources& src) {
  std::vector<std::string> names;
  for (int b = 0; b < kBodyCount; ++b) names.emplace_back(kPlanetNames[b]);
  for (const StarProperName& p : kStarProperNames) names.emplace_back(p.name);
  for (const ConstellationEntry& e : kConstellations) {
    names.emplace_back(e.englishName);
    names.emplace_back(e.latinName);
  }
  // Without catalogues the list simply lacks the designations and deep-sky names.
  if (const CatalogueSet* c = src.stars.catalogues) {
    for (const StarRecord& b : c->stars.loaded()) {
      // The record texts are fixed-size arrays that may be full with no terminating zero, hence
      // strnlen with the field's size. Stars whose Bayer text is no Greek letter give a negative
      // index and are left out.
      const int letter = GreekLetterIndex(std::string_view(b.bayer, strnlen(b.bayer, 3)));
      if (letter >= 0)
        names.push_back(std::string(Trimmed(GreekLetterName(letter))) + " " +
                        std::string(b.constellation, strnlen(b.constellation, 3)));
    }
    for (const DeepSkyRecord& d : c->deepSky.loaded()) {
      for (std::string_view name :
           {std::string_view(d.name, strnlen(d.name, sizeof d.name)),
            std::string_view(d.otherName, strnlen(d.otherName, sizeof d.otherName))}) {
        name = Trimmed(name);
        // An unused second name would otherwise put an empty line into the list.
        if (!name.empty()) names.emplace_back(name);
      }
    }
  }
  for (const CometRecord& c : s.comets) names.emplace_back(Trimmed(c.name));
  for (const AsteroidRecord& a : s.asteroids) names.emplace_back(Trimmed(a.name));
  // Sorted by their lower-case forms, made once.
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(names.size());
  // Lower makes its own copy before the pair is built, so moving `n` in the same call cannot empty
  // it too early.
  for (std::string& n : names) keyed.emplace_back(Lower(n), std::move(n));
  // Names with equal lower-case forms are ordered by their actual spelling. Capitals sort first,
  // so of "Orion" and "ORION" the latter would be the one kept below.
  std::sort(keyed.begin(), keyed.end());
  // Removes only neighbouring repeats, so it depends on the sort just done.
  keyed.erase(std::unique(keyed.begin(), keyed.end(),
                          [](const auto& a, const auto& b) { return a.first == b.first; }),
              keyed.end());
  // The strings left in `names` have been moved from; they are dropped before the sorted ones go
  // in.
  names.clear();
  for (auto& [key, name] : keyed) names.push_back(std::move(name));
  return names;
}

}  // namespace orbisto
