#include "render/landscape.h"

#include <QFile>
#include <QImageReader>

#include "catalogs/display_options.h"
#include "render/picture_ops.h"

namespace orbisto {

namespace {

constexpr qint64 kDescriptionBytes = 2000;

// Day, twilight and night all show the default mountains; the colour picture
// comes last.
constexpr char kDefaultDescriptionText[] =
    "paysage.jpg\r\npaysage.jpg\r\npaysage.jpg\r\npaysage2.jpg\r\n";

// Twilight lasts until the Sun is this far below the horizon (degrees).
constexpr double kTwilightEndDeg = -7.0;

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

Landscape::Landscape(const std::string& installPath) : imagesPath_(installPath + "/images/") {}

std::array<std::string, 4> Landscape::SplitDescription(const QByteArray& text) {
  // Each line runs to its line end: a carriage return, a line feed or both
  // (files edited on any system); a last line without its line end ends with
  // the text.
  std::array<std::string, 4> lines;
  size_t line = 0;
  bool afterCarriageReturn = false;
  for (char ch : text) {
    if (line >= lines.size()) break;
    if (ch == '\r' || (ch == '\n' && !afterCarriageReturn)) {
      ++line;
    } else if (ch != '\n') {
      lines[line].push_back(ch);
    }
    afterCarriageReturn = ch == '\r';
  }
  return lines;
}

bool Landscape::ReadDescription(const std::string& name, std::string& landscapeFile) {
  lines_ = {};
  QFile file(Q(imagesPath_ + name));
  bool complete = false;
  if (!name.empty() && file.open(QIODevice::ReadOnly)) {
    lines_ = SplitDescription(file.read(kDescriptionBytes));
    complete = true;
    for (const std::string& l : lines_)
      if (l.empty()) complete = false;
  }
  if (!complete) landscapeFile = kDefaultDescription;
  return complete;
}

QImage Landscape::LoadLandscapePicture(const std::string& name) const {
  if (name.empty()) return {};
  QImageReader reader(Q(imagesPath_ + name));
  QImage picture = reader.read();
  if (picture.isNull()) return {};
  if (picture.size() != QSize(kWidth, kHeight)) return Rescaled(picture, kWidth, kHeight);
  return ToChartFormat(picture);
}

void Landscape::SelectMask(DisplayOptions& o, double h) {
  int a = 2;
  if (o.landscapeFile == kDefaultDescription) {
    a = 0;
  } else if (o.naturalSkyColors && h >= kTwilightEndDeg) {
    a = h >= 0 ? 0 : 1;
  }
  if (a == maskIndex_) return;
  maskIndex_ = a;
  QImage mask = LoadLandscapePicture(lines_[static_cast<size_t>(a)]);
  if (mask.isNull()) {
    mask = LoadLandscapePicture(kFallbackMask);
    o.landscapeFile = kDefaultDescription;
    loadedFrom_ = o.landscapeFile;
  }
  mask_ = mask;
}

void Landscape::Load(DisplayOptions& o, double sunAltitudeDeg) {
  if (!ReadDescription(o.landscapeFile, o.landscapeFile)) {
    // The default description of the data folder, else the built-in one: the
    // data folder is only read, never written.
    std::string unused;
    if (!ReadDescription(kDefaultDescription, unused))
      lines_ = SplitDescription(QByteArray(kDefaultDescriptionText));
  }
  loaded_ = true;
  loadedFrom_ = o.landscapeFile;
  maskIndex_ = kForceReload;
  SelectMask(o, sunAltitudeDeg);
  colour_ = LoadLandscapePicture(lines_[3]);
  if (colour_.isNull()) colour_ = LoadLandscapePicture(kFallbackColour);
}

void Landscape::EnsureLoaded(DisplayOptions& o, double sunAltitudeDeg) {
  if (!loaded_ || o.landscapeFile != loadedFrom_) Load(o, sunAltitudeDeg);
}

}  // namespace orbisto
