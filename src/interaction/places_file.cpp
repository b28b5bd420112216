#include "interaction/places_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "catalogs/output_file.h"

namespace orbisto {

namespace {

constexpr char kVersion[] = "1.1";
constexpr std::size_t kHeaderSize = 3;

// Bytes 0x80-0x9F of code page 1252; the five it leaves unassigned keep their
// own value, so that every byte has a character and back.
constexpr char16_t kHighCodes[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The decimal integer at the start of an n-byte field (blanks and a sign may
// lead), as the C library reads it.
int FieldInt(const unsigned char* p, std::size_t n) {
  char text[8];
  std::memcpy(text, p, n);
  text[n] = '\0';
  return std::atoi(text);
}

bool FieldHasMinus(const unsigned char* p, std::size_t n) {
  return std::memchr(p, '-', n) != nullptr;
}

// The 20 name bytes: the name ends at its first zero byte and holds at most 19
// bytes (a record written without a terminator gives its first 19). Only the
// format's padding goes: the zero bytes, and the blanks of files padded with
// blanks (the dialog trims a typed name, so no name of ours ends in one).
// Digits, punctuation and accented letters at the end are the name's own
// ("Area 51", "Bogot\xE1", "St. John's").
std::string FieldName(const unsigned char* p) {
  const auto* end = static_cast<const unsigned char*>(std::memchr(p, 0, kPlaceNameLimit));
  std::string text(p, end != nullptr ? end : p + kPlaceNameLimit);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

PlaceRecord DecodeRecord(const unsigned char* r, bool withSeconds) {
  // Offsets of the fields: version 1.1 has the two seconds fields.
  const std::size_t lonMin = 25, lonSec = 28;
  const std::size_t latDeg = withSeconds ? 31 : 28;
  const std::size_t latMin = latDeg + 4, latSec = latMin + 2;
  const std::size_t alt = withSeconds ? 40 : 34;
  PlaceRecord p;
  p.name = FieldName(r);
  p.longitudeDegrees = std::abs(FieldInt(r + 20, 5));
  p.west = !FieldHasMinus(r + 20, 5);
  p.longitudeMinutes = FieldInt(r + lonMin, 3);
  p.latitudeDegrees = std::abs(FieldInt(r + latDeg, 4));
  p.north = !FieldHasMinus(r + latDeg, 4);
  p.latitudeMinutes = FieldInt(r + latMin, 2);
  if (withSeconds) {
    p.longitudeSeconds = FieldInt(r + lonSec, 3);
    p.latitudeSeconds = FieldInt(r + latSec, 3);
  }
  p.altitude = FieldInt(r + alt, 6);
  return p;
}

// `text` into an n-byte field padded with zero bytes.
void PutField(std::string& out, const std::string& text, std::size_t n) {
  std::string field = text.substr(0, n);
  field.resize(n, '\0');
  out += field;
}

std::string Number(int value, int low, int high) {
  return std::to_string(std::clamp(value, low, high));
}

}  // namespace

double PlaceRecord::LatitudeDegrees() const {
  const double magnitude = latitudeDegrees + latitudeMinutes / 60.0 + latitudeSeconds / 3600.0;
  return north ? magnitude : -magnitude;
}

double PlaceRecord::LongitudeDegrees() const {
  const double magnitude = longitudeDegrees + longitudeMinutes / 60.0 + longitudeSeconds / 3600.0;
  return west ? magnitude : -magnitude;
}

std::vector<PlaceRecord> DecodePlaces(std::span<const unsigned char> bytes) {
  const auto firstZero = std::find(bytes.begin(), bytes.end(), 0);
  const std::string head(bytes.begin(), firstZero);
  const bool current = head.find(kVersion) != std::string::npos;
  const std::size_t start = current ? std::min(kHeaderSize, bytes.size()) : 0;
  const std::size_t size = current ? kPlaceRecordSize : kOldPlaceRecordSize;
  std::vector<PlaceRecord> places;
  for (std::size_t at = start; at + size <= bytes.size() && places.size() < kPlaceCapacity;
       at += size)
    places.push_back(DecodeRecord(bytes.data() + at, current));
  return places;
}

std::string EncodePlaces(const std::vector<PlaceRecord>& places) {
  std::string out = kVersion;
  out.reserve(kHeaderSize + places.size() * kPlaceRecordSize);
  for (const PlaceRecord& p : places) {
    PutField(out, p.name.substr(0, kPlaceNameLimit), 20);
    PutField(out, (p.west ? " " : "-") + Number(p.longitudeDegrees, 0, 180), 5);
    PutField(out, Number(p.longitudeMinutes, 0, 59), 3);
    PutField(out, " " + Number(p.longitudeSeconds, 0, 60), 3);
    PutField(out, (p.north ? " " : "-") + Number(p.latitudeDegrees, 0, 90), 4);
    PutField(out, Number(p.latitudeMinutes, 0, 59), 2);
    PutField(out, " " + Number(p.latitudeSeconds, 0, 60), 3);
    PutField(out, " " + Number(p.altitude, -9999, 99999), 6);
    PutField(out, "0.", 30);  // reserved
  }
  return out;
}

QString PlaceNameText(const std::string& bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    text += (b >= 0x80 && b < 0xA0) ? QChar(kHighCodes[b - 0x80]) : QChar(b);
  }
  return text;
}

bool PlaceNameBytes(const QString& text, std::string& bytes) {
  bytes.clear();
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == 0) return false;
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      bytes += static_cast<char>(u);
      continue;
    }
    const auto* hit = std::find(std::begin(kHighCodes), std::end(kHighCodes), u);
    if (hit == std::end(kHighCodes)) return false;
    bytes += static_cast<char>(0x80 + (hit - std::begin(kHighCodes)));
  }
  return true;
}

int FindPlace(const std::vector<PlaceRecord>& places, const QString& text) {
  for (std::size_t i = 0; i < places.size(); ++i)
    if (PlaceNameText(places[i].name).compare(text, Qt::CaseInsensitive) == 0)
      return static_cast<int>(i);
  return -1;
}

PlacesFile PlacesFile::ForDataFolder(const std::string& dataFolder) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (folder.isEmpty()) folder = QDir::homePath() + QStringLiteral("/.orbisto");
  return PlacesFile(dataFolder + "/" + kPlacesFileName,
                    (folder + QLatin1Char('/') + QLatin1String(kPlacesFileName)).toStdString());
}

std::vector<PlaceRecord> PlacesFile::Load() const {
  const QString user = QString::fromStdString(userCopy_);
  QFile file(QFileInfo::exists(user) ? user : QString::fromStdString(dataFolderCopy_));
  // An ordinary file only: opening a FIFO would hold the window's thread until
  // something wrote into it, and a device has no places to give.
  if (!QFileInfo(file.fileName()).isFile()) return {};
  if (!file.open(QIODevice::ReadOnly)) return {};
  // More than a full table is never needed.
  const QByteArray bytes = file.read(kHeaderSize + kPlaceCapacity * kPlaceRecordSize);
  if (file.error() != QFileDevice::NoError) return {};
  return DecodePlaces({reinterpret_cast<const unsigned char*>(bytes.constData()),
                       static_cast<std::size_t>(bytes.size())});
}

bool PlacesFile::Save(const std::vector<PlaceRecord>& places) const {
  const QString path = QString::fromStdString(userCopy_);
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  return WriteOutputFile(userCopy_, EncodePlaces(places));
}

}  // namespace orbisto
