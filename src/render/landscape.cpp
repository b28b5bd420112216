#include "render/landscape.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

#include "core/display_options.h"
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

bool Landscape::ReadDescription(const std::string& name, std::string& landscapeFile) {
  lines_ = {};
  QFile file(Q(imagesPath_ + name));
  bool complete = false;
  if (!name.empty() && file.open(QIODevice::ReadOnly)) {
    const QByteArray text = file.read(kDescriptionBytes);
    // Each line runs to its carriage return; line feeds are dropped; a last
    // line without its carriage return ends with the text.
    size_t line = 0;
    for (char ch : text) {
      if (line >= lines_.size()) break;
      if (ch == '\r') {
        ++line;
      } else if (ch != '\n') {
        lines_[line].push_back(ch);
      }
    }
    complete = true;
    for (const std::string& l : lines_)
      if (l.empty()) complete = false;
  }
  if (!complete) landscapeFile = kDefaultDescription;
  return complete;
}

bool Landscape::WriteDefaultDescription() const {
  // Written beside it and renamed into place when complete.
  QSaveFile file(Q(imagesPath_ + kDefaultDescription));
  if (!file.open(QIODevice::WriteOnly)) return false;
  const qint64 n = static_cast<qint64>(sizeof kDefaultDescriptionText - 1);
  return file.write(kDefaultDescriptionText, n) == n && file.commit();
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
    // The default description is written when it is missing; one that is
    // there (perhaps the user's own edit) is left alone.
    if (!QFileInfo::exists(Q(imagesPath_ + kDefaultDescription))) WriteDefaultDescription();
  }
  mask_ = mask;
}

void Landscape::Load(DisplayOptions& o, double sunAltitudeDeg) {
  if (!ReadDescription(o.landscapeFile, o.landscapeFile)) {
    std::string unused;
    ReadDescription(kDefaultDescription, unused);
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
