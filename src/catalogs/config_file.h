// The configuration file: every saved setting in one fixed binary layout of
// 1768 bytes (version tag "1.015", then the fields in a fixed order as raw
// bytes, '0'/'1' flags, 30-byte zero-padded decimal texts, 60-byte Windows
// LOGFONT records and 100-byte zero-padded texts).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace orbisto {

struct SkyState;
struct DisplayOptions;

inline constexpr std::size_t kConfigurationFileSize = 1768;
inline constexpr char kConfigurationVersion[] = "1.015";

// Reads the settings into the display options and the observation (latitude,
// longitude, time zone, weather, height, refraction). False, with nothing
// changed, when the file cannot be opened or carries another version tag. A
// file that ends early keeps the fields it holds whole and leaves the others
// as they were. Nothing derived is recomputed: the caller does that.
bool ReadConfiguration(SkyState& s, DisplayOptions& o, const std::string& path);

// The same from the file's bytes.
bool DecodeConfiguration(SkyState& s, DisplayOptions& o, std::span<const unsigned char> file);

// True when `path` is a settings file of another version of the program (an
// ordinary file whose first bytes are another version tag): the program runs
// on its defaults and leaves that file as it is, for the version that wrote it.
bool IsConfigurationOfAnotherVersion(const std::string& path);

// Writes every setting. The file is replaced whole or not at all (written
// beside it, then renamed over it); false when it cannot be written.
bool WriteConfiguration(const SkyState& s, const DisplayOptions& o, const std::string& path);

// Saving beside another running instance on the same file: `loaded` is what
// this instance read at start (or last saved), `mine` what it holds now and
// `onDisk` the file as it is just before saving. Each field this instance
// changed since `loaded` is taken from `mine`, every other one from `onDisk`,
// so that a change the other instance saved meanwhile survives; a field both
// changed keeps this instance's value. When any of the three is not a whole
// file of this version, `mine` alone is the result.
std::string MergeConfiguration(std::string_view loaded, std::string_view mine,
                               std::string_view onDisk);

// WriteConfiguration, merged field by field with the file as it is now (see
// MergeConfiguration); `loaded` is EncodeConfiguration of the settings as
// read at start or last saved.
bool WriteConfigurationMerged(const SkyState& s, const DisplayOptions& o, const std::string& loaded,
                              const std::string& path);

// The 1768 bytes WriteConfiguration writes.
std::string EncodeConfiguration(const SkyState& s, const DisplayOptions& o);

// "orbisto.cfg" in the user's configuration folder ($XDG_CONFIG_HOME/orbisto,
// normally ~/.config/orbisto).
std::string DefaultConfigurationPath();

}  // namespace orbisto
