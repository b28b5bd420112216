/*
 * Turns the program's settings into one fixed block of bytes and back, and saves that block to
 * disk. VisitFields walks the settings in file order and hands each one to a visitor: Writer
 * appends its bytes, Reader takes them off again, and Spans only notes where each lies. Encoding,
 * decoding and merging are each one such walk, so they share a single layout. A merged save
 * encodes the current settings, reads the file as it stands and picks field by field between the
 * two, which works because every field has a fixed offset.
 */
#include "catalogs/config_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogs/display_options.h"
#include "catalogs/file_read.h"
#include "catalogs/output_file.h"
#include "catalogs/settings_limits.h"
#include "core/numbers.h"
#include "core/sky_state.h"

namespace orbisto {

namespace {

// Widths in bytes. They set the offset of every later field, so changing one makes existing files
// unreadable under the same version tag.
constexpr std::size_t kVersionSize = 5;
constexpr std::size_t kRealSize = 30;
constexpr std::size_t kIntegerSize = 30;
constexpr std::size_t kFontSize = 60;
constexpr std::size_t kFaceSize = 32;
constexpr std::size_t kTextSize = 100;

// Every saved setting, in file order. Reader and writer both walk this one
// list, so the two directions cannot disagree.
template <class State, class Options, class Visitor>
void VisitFields(State& s, Options& o, Visitor& v) {
  // The order here is the file format. The first field sits at offset 5, right after the tag,
  // latitude at 6 and longitude at 36. All widths and the tag add up to kConfigurationFileSize, so
  // a field added or removed here needs a new total, or MergeConfiguration would no longer
  // recognise a whole file.
  v.Projection(o.projection);
  v.Real(s.latitude);   // radians
  v.Real(s.longitude);  // radians, west positive
  v.Real(s.timeZoneHours);
  v.Real(o.starSizeScale);
  v.Real(o.starLimitMagnitude);
  v.Real(o.deepSkyLimitMagnitude);
  v.Real(o.frameInterval);
  v.Real(o.stepDays);
  v.Real(o.stepHours);
  v.Real(o.stepMinutes);
  v.Real(o.stepSeconds);
  v.Real(s.pressure);
  v.Real(s.temperature);
  v.Byte(o.constellationNameStyle);
  v.Flag(o.showCoordinates);
  v.Flag(o.showPlanetNames);
  v.Flag(o.showConstellationNames);
  v.Flag(o.showStarNames);
  v.Flag(o.showConstellationBorders);
  v.Flag(o.showDeepSky);
  v.Flag(o.showDeepSkyNames);
  v.Flag(o.showConstellationFigures);
  v.Flag(o.showLandscape);
  v.Flag(o.animationAutomatic);
  v.Flag(o.showStatusLine);
  v.Flag(o.showEquator);
  v.Flag(o.showEcliptic);
  v.Flag(s.refractionOn);
  v.Flag(o.animationRealTime);
  v.Flag(o.useSky2000);
  v.Flag(o.realisticStars);
  v.Integer(o.constellationBordersColor);
  v.Integer(o.constellationFiguresColor);
  v.Integer(o.starNamesColor);
  v.Integer(o.deepSkyNamesColor);
  v.Integer(o.constellationNamesColor);
  v.Integer(o.planetNamesColor);
  v.Integer(o.ruleColor);
  v.Integer(o.eclipticColor);
  v.Integer(o.equatorColor);
  v.Font(o.starNamesFont);
  v.Font(o.deepSkyNamesFont);
  v.Font(o.constellationNamesFont);
  v.Font(o.planetNamesFont);
  v.Font(o.ruleFont);
  v.Font(o.eclipticFont);
  v.Font(o.equatorFont);
  v.Flag(o.showDeepSkyPictures);
  v.Flag(o.useTycho2);
  v.Real(s.observerAltitude);
  v.Flag(o.showComets);
  v.Integer(o.cometNamesColor);
  v.Font(o.cometNamesFont);
  v.Flag(o.showAsteroids);
  v.Integer(o.asteroidNamesColor);
  v.Font(o.asteroidNamesFont);
  v.Real(o.zoomStep);
  v.Real(o.printStarFactor);
  v.Flag(o.naturalSkyColors);
  v.Byte(o.milkyWayMode);
  v.Byte(o.milkyWayLuminosity);
  v.Byte(o.starNameStyle);
  v.Flag(o.showEquatorialGrid);
  v.Flag(o.showHorizontalGrid);
  v.Integer(o.gridsColor);
  v.Font(o.gridsFont);
  v.Flag(o.starColors);
  v.Flag(o.showWorkUnit);
  v.Text(o.workUnitProgramPath);
  v.Text(o.landscapeFile);
  v.Real(o.asteroidLimitMagnitude);
  v.Real(o.cometLimitMagnitude);
  v.Byte(o.starBitmapModel);
  v.Integer(o.horizonColor);
  v.Byte(o.landscapeVerticalPosition);
}

// Appends to a string owned by the caller, which must outlive the writer and already hold the
// version tag.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  void Projection(std::uint8_t p) { Byte(p); }
  template <class T>
  void Byte(T b) {
    // Keeps the low eight bits, so only values from 0 to 255 come back unchanged.
    out_.push_back(static_cast<char>(static_cast<unsigned char>(b)));
  }
  void Flag(bool f) { out_.push_back(f ? '1' : '0'); }
  // 15 significant digits, trailing zeros dropped, exponent form only for very
  // large or very small values.
  void Real(double x) { Padded(FormatReal(x, 15).c_str(), kRealSize); }
  void Integer(std::uint32_t n) {
    // A 32-bit number has at most ten digits, so neither this buffer nor the 30-byte field can cut
    // it.
    char text[32];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(n));
    Padded(text, kIntegerSize);
  }
  void Font(const LogFont& f) {
    // Starts zeroed. Five 32-bit numbers fill bytes 0 to 19, eight single bytes fill 20 to 27, and
    // the face name fills 28 to 59. Reader::Font takes them from the same offsets.
    unsigned char b[kFontSize] = {};
    StoreU32(b + 0, static_cast<std::uint32_t>(f.height));
    StoreU32(b + 4, static_cast<std::uint32_t>(f.width));
    StoreU32(b + 8, static_cast<std::uint32_t>(f.escapement));
    StoreU32(b + 12, static_cast<std::uint32_t>(f.orientation));
    StoreU32(b + 16, static_cast<std::uint32_t>(f.weight));
    const std::uint8_t bytes[8] = {f.italic,       f.underline,     f.strikeOut, f.charSet,
                                   f.outPrecision, f.clipPrecision, f.quality,   f.pitchAndFamily};
    std::memcpy(b + 20, bytes, sizeof bytes);
    std::memcpy(b + 28, f.faceName.data(), kFaceSize);
    b[kFontSize - 1] = 0;  // the face name always ends in a zero
    out_.append(reinterpret_cast<const char*>(b), kFontSize);
  }
  // At most 99 characters, so that a terminator always remains.
  void Text(const std::string& t) {
    const std::size_t n = std::min(t.size(), kTextSize - 1);
    out_.append(t, 0, n);
    // Fills the rest with zeros: a path of 20 characters is followed by 80 of them, one of 150 is
    // cut to 99 and followed by one.
    out_.append(kTextSize - n, '\0');
  }

 private:
  void Padded(const char* text, std::size_t width) {
    // Text longer than the field is cut rather than allowed to push later fields out of place.
    const std::size_t n = std::min(std::strlen(text), width);
    out_.append(text, n);
    out_.append(width - n, '\0');
  }
  std::string& out_;
};

// Applies each field only when its whole size is in the file; from the first
// short field on, nothing more changes.
class Reader {
 public:
  explicit Reader(std::span<const unsigned char> file) : file_(file) {}

  // The byte 0xFE is -2 as a signed number and gives 2; 0x80 is -128 and is limited to 3.
  void Projection(std::uint8_t& p) {
    if (const unsigned char* b = Take(1)) {
      // A negative byte counts by its size; projections stop at 3.
      p = static_cast<std::uint8_t>(
          std::min(std::abs(static_cast<int>(static_cast<std::int8_t>(*b))), 3));
    }
  }
  template <class T>
  void Byte(T& x) {
    if (const unsigned char* b = Take(1)) x = static_cast<T>(*b);
  }
  void Flag(bool& f) {
    // Anything but the character '1' reads as off, a raw byte of value 1 included.
    if (const unsigned char* b = Take(1)) f = *b == '1';
  }
  void Real(double& x) {
    if (const unsigned char* b = Take(kRealSize)) {
      char text[kRealSize + 1];
      CopyField(text, b, kRealSize);
      double v = 0;  // no number at all reads as 0
      ParseRealPrefix(text, v);
      if (std::isfinite(v)) x = v;  // "nan" or an overflow keeps the setting
    }
  }
  void Integer(std::uint32_t& n) {
    if (const unsigned char* b = Take(kIntegerSize)) {
      char text[kIntegerSize + 1];
      CopyField(text, b, kIntegerSize);
      // Text without digits gives 0, and a number beyond 32 bits keeps its low 32 bits, so
      // 4294967297 reads as 1.
      n = static_cast<std::uint32_t>(std::strtoull(text, nullptr, 10));
    }
  }
  void Font(LogFont& f) {
    const unsigned char* b = Take(kFontSize);
    if (!b) return;
    f.height = LoadI32(b);
    f.width = LoadI32(b + 4);
    f.escapement = LoadI32(b + 8);
    f.orientation = LoadI32(b + 12);
    f.weight = LoadI32(b + 16);
    f.italic = b[20];
    f.underline = b[21];
    f.strikeOut = b[22];
    f.charSet = b[23];
    f.outPrecision = b[24];
    f.clipPrecision = b[25];
    f.quality = b[26];
    f.pitchAndFamily = b[27];
    std::memcpy(f.faceName.data(), b + 28, kFaceSize);
    f.faceName[kFaceSize - 1] = '\0';  // a foreign file may lack the terminator
  }
  void Text(std::string& t) {
    if (const unsigned char* b = Take(kTextSize)) {
      const auto* text = reinterpret_cast<const char*>(b);
      // Stops at the first zero, or after 99 characters when there is none; the field's last byte
      // is never part of the text.
      t.assign(text, strnlen(text, kTextSize - 1));
    }
  }

 private:
  const unsigned char* Take(std::size_t n) {
    // The first field that does not fit ends the reading for good. Without the flag, a 30-byte
    // number with only 20 bytes left would be passed over, and the one-byte flag after it would
    // then take a byte of that number.
    if (!complete_ || offset_ + n > file_.size()) {
      complete_ = false;
      return nullptr;
    }
    const unsigned char* p = file_.data() + offset_;
    offset_ += n;
    return p;
  }

  std::span<const unsigned char> file_;
  // Begins behind the version tag, which DecodeConfiguration has checked before it makes a reader.
  std::size_t offset_ = kVersionSize;
  bool complete_ = true;
};

// The byte range of each field, in file order.
class Spans {
 public:
  void Projection(std::uint8_t) { Add(1); }
  template <class T>
  void Byte(T) {
    Add(1);
  }
  void Flag(bool) { Add(1); }
  void Real(double) { Add(kRealSize); }
  void Integer(std::uint32_t) { Add(kIntegerSize); }
  void Font(const LogFont&) { Add(kFontSize); }
  void Text(const std::string&) { Add(kTextSize); }

  // Begins with (5, 1), (6, 30), (36, 30), one pair for each field visited.
  std::vector<std::pair<std::size_t, std::size_t>> spans;  // offset, size

 private:
  void Add(std::size_t n) {
    spans.emplace_back(offset_, n);
    offset_ += n;
  }
  std::size_t offset_ = kVersionSize;
};

// The exact size matters as much as the tag: it guarantees that every span lies inside the string.
bool IsWholeFileOfThisVersion(std::string_view file) {
  return file.size() == kConfigurationFileSize &&
         file.compare(0, kVersionSize, kConfigurationVersion) == 0;
}

}  // namespace

std::string MergeConfiguration(std::string_view loaded, std::string_view mine,
                               std::string_view onDisk) {
  if (!IsWholeFileOfThisVersion(loaded) || !IsWholeFileOfThisVersion(mine) ||
      !IsWholeFileOfThisVersion(onDisk))
    return std::string(mine);
  // These default objects only give VisitFields something to walk; Spans looks at the kind of each
  // field and never at its value.
  const auto s = std::make_unique<const SkyState>();
  const DisplayOptions o;
  Spans layout;
  VisitFields(*s, o, layout);
  std::string merged(onDisk);
  for (const auto& [offset, size] : layout.spans) {
    // Compares raw bytes. If a flag was '0' when loaded and is '1' in `mine`, the '1' is written;
    // if `mine` still has '0', whatever the disk holds stays. Both sides of the replacement have
    // the same size, so later offsets remain valid.
    if (mine.compare(offset, size, loaded, offset, size) != 0)
      merged.replace(offset, size, mine, offset, size);
  }
  return merged;
}

// Equal settings give equal bytes, which is what lets MergeConfiguration detect a change by
// comparing encoded fields.
std::string EncodeConfiguration(const SkyState& s, const DisplayOptions& o) {
  std::string out;
  out.reserve(kConfigurationFileSize);
  out.append(kConfigurationVersion, kVersionSize);
  Writer w(out);
  VisitFields(s, o, w);
  return out;
}

bool DecodeConfiguration(SkyState& s, DisplayOptions& o, std::span<const unsigned char> file) {
  // A file shorter than its version tag is not refused: it just holds no field.
  if (file.size() >= kVersionSize &&
      std::memcmp(file.data(), kConfigurationVersion, kVersionSize) != 0)
    return false;
  // Returns before the clamping step, so the settings stay exactly as they were.
  if (file.size() < kVersionSize) return true;
  Reader r(file);
  VisitFields(s, o, r);
  // Runs once all fields are in, after a file that ended early too, since the reader itself limits
  // nothing but the projection.
  ClampSettingsToControls(s, o);
  return true;
}

bool ReadConfiguration(SkyState& s, DisplayOptions& o, const std::string& path) {
  std::vector<unsigned char> file;
  if (!ReadWholeFile(path, file, kConfigurationFileSize)) return false;
  return DecodeConfiguration(s, o, file);
}

bool IsConfigurationOfAnotherVersion(const std::string& path) {
  std::vector<unsigned char> file;
  // A file too short to hold a whole tag does not count as another version's, nor does one that
  // cannot be read.
  return ReadWholeFile(path, file, kVersionSize) && file.size() == kVersionSize &&
         std::memcmp(file.data(), kConfigurationVersion, kVersionSize) != 0;
}

bool WriteConfiguration(const SkyState& s, const DisplayOptions& o, const std::string& path) {
  const QString name = QString::fromStdString(path);
  // Creates the missing parent folders, as on a first save, when the settings folder may not exist
  // yet.
  QDir().mkpath(QFileInfo(name).absolutePath());
  return WriteOutputFile(path, EncodeConfiguration(s, o));
}

// `loaded` is not updated here: after a successful save the caller has to renew it, or the next
// merge would treat the fields just saved as changed again.
bool WriteConfigurationMerged(const SkyState& s, const DisplayOptions& o, const std::string& loaded,
                              const std::string& path) {
  const QString name = QString::fromStdString(path);
  QDir().mkpath(QFileInfo(name).absolutePath());
  const std::string mine = EncodeConfiguration(s, o);
  std::vector<unsigned char> file;
  // An unreadable or absent file becomes an empty string, which fails the whole-file test in the
  // merge, so this instance's settings are written alone.
  if (!ReadWholeFile(path, file, kConfigurationFileSize)) file.clear();
  const std::string onDisk(file.begin(), file.end());
  return WriteOutputFile(path, MergeConfiguration(loaded, mine, onDisk));
}

std::string DefaultConfigurationPath() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  // Without a configuration folder the name is relative, so the file lands in the current working
  // directory.
  if (folder.isEmpty()) return "orbisto.cfg";
  return (folder + "/orbisto/orbisto.cfg").toStdString();
}

}  // namespace orbisto
