// The places file villes.dat: the named places of the time-and-location dialog.
//
// Version 1.1 (the one written): the text "1.1", then one 76-byte record per
// place; version 1.0 (read only): no header, 40-byte records without seconds.
// Numbers are decimal text in fixed fields padded with zero bytes. Names are
// bytes in code page 1252, the program's one single-byte encoding, and are
// shown as Unicode.
#pragma once

#include <QString>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace orbisto {

inline constexpr int kPlaceCapacity = 1000;  // places the table holds
inline constexpr int kPlaceNameLimit = 19;   // bytes of a name (20 with its terminator)
inline constexpr std::size_t kPlaceRecordSize = 76;
inline constexpr std::size_t kOldPlaceRecordSize = 40;
inline constexpr char kPlacesFileName[] = "villes.dat";

struct PlaceRecord {
  std::string name;  // code page 1252 bytes, at most kPlaceNameLimit
  int longitudeDegrees = 0, longitudeMinutes = 0, longitudeSeconds = 0;  // magnitude
  int latitudeDegrees = 0, latitudeMinutes = 0, latitudeSeconds = 0;     // magnitude
  int altitude = 0;                                                      // metres
  bool west = true;   // longitude west of Greenwich (positive)
  bool north = true;  // latitude north of the equator (positive)

  // Signed degrees: north and west positive.
  double LatitudeDegrees() const;
  double LongitudeDegrees() const;

  bool operator==(const PlaceRecord&) const = default;
};

// The places of a file's bytes, in file order: version 1.1 when "1.1" occurs
// before the first zero byte, else version 1.0. A file ending inside a record
// keeps the whole records before it; beyond kPlaceCapacity places the rest is
// left out.
std::vector<PlaceRecord> DecodePlaces(std::span<const unsigned char> bytes);

// The version 1.1 file of these places. Values beyond what a field can hold
// are brought to its nearest limit, names cut at kPlaceNameLimit bytes.
std::string EncodePlaces(const std::vector<PlaceRecord>& places);

// Names between the file's bytes and Unicode. NameBytes is false for a text
// with a character code page 1252 does not have.
QString PlaceNameText(const std::string& bytes);
bool PlaceNameBytes(const QString& text, std::string& bytes);

// Index of the place named `text` (compared without regard to case), or -1.
int FindPlace(const std::vector<PlaceRecord>& places, const QString& text);

// Where the places are read from and written to. The data folder's copy is
// never written: the first change writes the user's copy, which is read from
// then on.
class PlacesFile {
 public:
  PlacesFile(std::string dataFolderCopy, std::string userCopy)
      : dataFolderCopy_(std::move(dataFolderCopy)), userCopy_(std::move(userCopy)) {}

  // The user's copy in the application data folder and the data folder's copy.
  static PlacesFile ForDataFolder(const std::string& dataFolder);

  // The user's copy when it exists, else the data folder's. Missing or
  // unreadable: no places.
  std::vector<PlaceRecord> Load() const;

  // Rewrites the user's copy whole, atomically: on failure (false) the
  // previous file stays as it was.
  bool Save(const std::vector<PlaceRecord>& places) const;

  const std::string& UserCopy() const { return userCopy_; }
  const std::string& DataFolderCopy() const { return dataFolderCopy_; }

 private:
  std::string dataFolderCopy_;
  std::string userCopy_;
};

}  // namespace orbisto
