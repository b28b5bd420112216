#include "render/chart_pictures.h"

#include <QFile>
#include <QImageReader>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/sky_state.h"

namespace orbisto {

namespace {

QImage ReadPicture(const std::string& path) {
  QImageReader reader(QString::fromStdString(path));
  return ToChartFormat(reader.read());
}

// The halo's grey level falls off about exponentially from the centre; these
// are its levels at a few radii, joined by straight lines on a logarithmic
// scale and brought down to nothing at the edge.
struct HaloPoint {
  double r, level;
};
constexpr HaloPoint kHaloProfile[] = {{0, 192}, {12, 97}, {32, 37}, {72, 11}};
constexpr double kHaloEdge = 90;

QImage DrawHalo() {
  QImage halo(ChartPictures::kHaloWidth, ChartPictures::kHaloHeight, QImage::Format_RGB32);
  for (int y = 0; y < halo.height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(halo.scanLine(y));
    for (int x = 0; x < halo.width(); ++x) {
      const double r =
          std::hypot(x + 0.5 - ChartPictures::kHaloCentreX, y + 0.5 - ChartPictures::kHaloCentreY);
      const int v = ChartPictures::HaloLevel(r);
      row[x] = qRgb(v, v, v);
    }
  }
  return halo;
}

// Where the fade of the deep-sky photographs begins, in half widths from the
// centre.
constexpr double kDeepSkyFadeStart = 0.8;

// Body number of the sky state -> planet picture (Mercury, Venus, Mars,
// Jupiter, Saturn, Uranus, Neptune, Pluto); -1 for the Sun and the Moon.
constexpr int kPlanetPictureOfBody[kBodyCount] = {0, 1, -1, 2, 3, 4, 5, 6, 7, -1};

// The smallest rectangle holding every pixel of the picture that is not black.
QRect LitRect(const QImage& picture) {
  int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
  for (int y = 0; y < picture.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      if ((row[x] & 0xFFFFFF) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The line of images/deep_sky_fields.txt for the picture at `path`: "name RA
// Dec width", the name relative to images/, the angles in degrees (J2000).
// Lines starting with # are comments.
DeepSkyField ReadDeepSkyField(const std::string& installPath, const std::string& path) {
  DeepSkyField field;
  const std::string images = installPath + "/images/";
  if (path.compare(0, images.size(), images) != 0) return field;
  const QString name = QString::fromStdString(path.substr(images.size()));
  QFile file(QString::fromStdString(images + "deep_sky_fields.txt"));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return field;
  constexpr qint64 kLongestList = 64 * 1024;
  const QStringList lines = QString::fromUtf8(file.read(kLongestList)).split('\n');
  for (const QString& line : lines) {
    const QStringList f = line.simplified().split(' ');
    if (f.size() != 4 || f[0].startsWith('#') || f[0] != name) continue;
    bool ok[3];
    const double ra = f[1].toDouble(&ok[0]), dec = f[2].toDouble(&ok[1]),
                 width = f[3].toDouble(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2] || !(std::fabs(dec) <= 90) || !(width > 0 && width < 90))
      return field;
    field = {true, ra * SkyState::degToRad, dec * SkyState::degToRad, width * SkyState::degToRad};
    return field;
  }
  return field;
}

}  // namespace

int ChartPictures::HaloLevel(double r) {
  if (r >= kHaloEdge) return 0;
  constexpr int n = static_cast<int>(std::size(kHaloProfile));
  const HaloPoint& last = kHaloProfile[n - 1];
  if (r >= last.r)  // fades linearly to nothing at the edge
    return static_cast<int>(last.level * (kHaloEdge - r) / (kHaloEdge - last.r));
  for (int i = 1; i < n; ++i) {
    const HaloPoint& a = kHaloProfile[i - 1];
    const HaloPoint& b = kHaloProfile[i];
    if (r <= b.r) {
      const double t = (r - a.r) / (b.r - a.r);
      return static_cast<int>(std::lround(a.level * std::pow(b.level / a.level, t)));
    }
  }
  return 0;
}

ChartPictures::ChartPictures(const std::string& installPath)
    : installPath_(installPath), halo_(DrawHalo()), landscape_(installPath) {}

bool ChartPictures::LoadPicture(const StartupPicture& picture) {
  const QImage image = ReadPicture(picture.path);
  SetPicture(picture.kind, picture.number, image);
  if (picture.kind == PictureKind::DeepSky && picture.number >= 0 &&
      picture.number < kDeepSkyPictures)
    deepSkyFields_[static_cast<size_t>(picture.number)] =
        ReadDeepSkyField(installPath_, picture.path);
  return !image.isNull();
}

void ChartPictures::SetPicture(PictureKind kind, int number, const QImage& picture) {
  const QImage image = ToChartFormat(picture);
  switch (kind) {
    case PictureKind::SkyGlow:
      if (number == 0) dayGlow_ = image;
      if (number == 1) {
        nightGlow_ = image;
        nightGlowLit_ = LitRect(image);
      }
      break;
    case PictureKind::DeepSky:
      if (number >= 0 && number < kDeepSkyPictures) {
        // The photographs are turned with the sky: fade their square frames
        // into a circle, which turns without showing an edge. The object
        // itself spans 1 / 1.3 of the width and stays clear of the fade.
        QImage faded = image;
        FadeOutsideCircle(faded, kDeepSkyFadeStart, 1.0);
        deepSky_[static_cast<size_t>(number)] = ScaledPicture(faded);
      }
      break;
    case PictureKind::MoonPhase:
      if (number >= 1 && number <= kMoonPhases)
        moon_[static_cast<size_t>(number)] = ScaledPicture(image);
      break;
    case PictureKind::Planet:
      if (number >= 0 && number < kPlanetPictures)
        planets_[static_cast<size_t>(number)] = ScaledPicture(image);
      break;
    case PictureKind::Comet:
      comet_ = ScaledPicture(image);
      break;
  }
}

const ScaledPicture& ChartPictures::DeepSky(int n) const {
  return n >= 0 && n < kDeepSkyPictures ? deepSky_[static_cast<size_t>(n)] : none_;
}

const DeepSkyField& ChartPictures::DeepSkyFieldOf(int n) const {
  return n >= 0 && n < kDeepSkyPictures ? deepSkyFields_[static_cast<size_t>(n)] : unknownField_;
}

const ScaledPicture& ChartPictures::MoonPhase(int n) const {
  return n >= 1 && n <= kMoonPhases ? moon_[static_cast<size_t>(n)] : none_;
}

const ScaledPicture& ChartPictures::PlanetOfBody(int body) const {
  if (body < 0 || body >= kBodyCount || kPlanetPictureOfBody[body] < 0) return none_;
  return planets_[static_cast<size_t>(kPlanetPictureOfBody[body])];
}

}  // namespace orbisto
