// The comet and asteroid element lists of the data folder: text files of fixed
// columns, one body a line, in the layout of the published element lists that
// the orbital-elements update downloads over them.
//
//   cometes.dat     base comet list (shipped, only ever read)
//   cometes2.dat    comet update list, merged over the base list by name
//   asteroides.dat  bright asteroids (at most 150 kept)
//   asteroides2.dat unusual asteroids, appended up to 400 asteroids in all
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/small_bodies.h"

namespace orbisto {

struct SkyState;

inline constexpr std::size_t kMaxComets = 400;
inline constexpr std::size_t kMaxBrightAsteroids = 150;
inline constexpr std::size_t kMaxAsteroids = 400;

// The element lists are lines of text, as many as their source publishes
// (the readers keep the first few hundred): a list of all known comets or
// unusual asteroids stays well under this. A longer file is refused unread.
inline constexpr std::size_t kElementFileLimit = std::size_t{16} << 20;

// A date written as the number yyyymmdd.dddd (day with its fraction) to its
// Julian day: Gregorian from 1582 October 15, Julian before.
double DateNumberToJulianDay(double dateNumber);

// Parses a comet list held in memory, appending to `out` while it holds fewer
// than `capacity` comets. Columns are counted from the start of each line
// without looking for its end, so a short line takes characters of the next;
// a comet counts only when its last column lies inside the text.
void ParseCometList(std::string_view text, std::size_t capacity, std::vector<CometRecord>& out);

// The same for an asteroid list: the name up to the first '|' of the line
// (a line without one is no asteroid), then the fixed-width fields.
void ParseAsteroidList(std::string_view text, std::size_t capacity,
                       std::vector<AsteroidRecord>& out);

// Each update comet replaces the elements of the listed comet of exactly the
// same name, or is appended while the list holds fewer than 400 comets.
void MergeCometUpdates(std::vector<CometRecord>& comets, const std::vector<CometRecord>& updates);

// A name of the element lists, single-byte text in the Windows Western code
// page (1252, Latin-1 with printable characters in 0x80..0x9F), as UTF-8:
// the names stay as the files hold them, and are converted where text leaves
// the program as Unicode. The five bytes that code page leaves unassigned
// become the C1 control characters of the same value.
std::string SingleByteNameToUtf8(std::string_view name);
// The update lists cometes2.dat, asteroides.dat and asteroides2.dat are read
// from the user's folder of downloaded lists (UpdatedElementsFolder) when they
// are there; the data folder keeps the lists as shipped.
//
// `name` in the updates folder when a file of that name is there, else in the
// data folder.
std::string ElementFilePath(const std::string& installPath, const std::string& updatesFolder,
                            const char* name);

// Reads the base comet list and merges the update list over it. False, with
// the list untouched, when the base list cannot be read; a missing update
// list leaves the base list as it is. An empty updates folder: the data
// folder's lists only.
bool LoadComets(const std::string& installPath, std::vector<CometRecord>& comets,
                const std::string& updatesFolder = {});
bool LoadComets(SkyState& s, const std::string& installPath, const std::string& updatesFolder = {});

// Reads the bright asteroids, then appends the unusual ones. False, with the
// list untouched, when the bright list cannot be read; a missing second list
// is no error.
bool LoadAsteroids(const std::string& installPath, std::vector<AsteroidRecord>& asteroids,
                   const std::string& updatesFolder = {});
bool LoadAsteroids(SkyState& s, const std::string& installPath,
                   const std::string& updatesFolder = {});

}  // namespace orbisto
