#include "render/star_layer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "catalogs/catalogue_set.h"
#include "catalogs/constellations.h"
#include "catalogs/faint_stars.h"
#include "catalogs/sky_direction.h"
#include "core/coordinates.h"
#include "core/sky_state.h"
#include "render/chart_pass.h"
#include "render/chart_style.h"
#include "render/font_mapping.h"
#include "render/label_grid.h"
#include "render/star_pictures.h"

namespace orbisto {

namespace {

// How each catalogue turns a magnitude into a size. A star of magnitude m has
// the diameter base^-m x starScale x factor; negative magnitudes are folded
// (divided) so that the brightest stars do not swamp the chart. Above the
// picture threshold a realistic star is a glow picture of the given size.
struct CatalogueLook {
  double sunBelowDeg;       // drawn only while the Sun is lower than this
  double base;
  double factor;
  double foldDivisor;       // 0: no fold
  double pictureThreshold;  // size above which a realistic star is a picture
  double pictureAdd;        // picture size: 2 s for bright stars, else (s + add)^1.3
  bool spectralColours;     // the records carry a spectral class
};

constexpr CatalogueLook kLooks[] = {
    {-1.0, 1.5, 1.0, 2.5, 5.0, -1.0, true},    // bright stars
    {-10.0, 1.45, 0.8, 2.5, 5.0, 1.0, true},   // Sky2000
    {-10.0, 1.4, 0.65, 2.5, 7.0, 4.0, false},  // Tycho-2 part 1
    {-10.0, 1.4, 0.65, 0.0, 9.0, 4.0, false},  // Tycho-2 part 2
};

const CatalogueLook& LookOf(StarCatalogue c) { return kLooks[static_cast<int>(c)]; }

// Disc colours by spectral letter, as the eye sees the stars' colours: blue-white
// O and B, white A, greenish F, yellow G, orange-pink K, red M.
QColor DiscColour(char letter) {
  switch (letter) {
    case 'O': case 'o': return QColor(170, 170, 255);
    case 'B': case 'b': return QColor(200, 200, 255);
    case 'F': case 'f': return QColor(160, 255, 160);
    case 'G': case 'g': return QColor(255, 255, 150);
    case 'K': case 'k': return QColor(255, 190, 190);
    case 'M': case 'm': return QColor(255, 160, 160);
    default: return QColor(255, 255, 255);
  }
}

// A disc no smaller than this radius shows its spectral colour; smaller ones
// are white (too few pixels for the colour to read).
constexpr double kColourDiscRadius = 2.0;
// Single pixels dimmer than this grey level are not worth setting.
constexpr int kFaintestPixel = 20;
// Stars are drawn up to this far outside the window (their glow reaches in).
constexpr double kStarMargin = 100.0;
// Labels sit right of the star and a little above it.
constexpr double kLabelDx = 6.0, kLabelDy = -9.0;

// The star that is never a disc (see MarkForStar).
constexpr int kHiddenDiscHr = 1949;

// Draws one star after another into the pass's picture.
class StarPainter {
 public:
  explicit StarPainter(ChartPass& pass)
      : pass_(pass),
        p_(pass.painter),
        bits_(reinterpret_cast<QRgb*>(pass.image.bits())),
        stride_(pass.image.bytesPerLine() / 4),
        imageWidth_(pass.image.width()),
        imageHeight_(pass.image.height()),
        pictures_(StarPictures::Shared()),
        model_(pass.sky.options.starBitmapModel),
        colours_(pass.sky.options.starColors),
        realistic_(pass.sky.options.realisticStars),
        limit_(pass.stars.passStarLimit),
        scale_(pass.stars.starScale) {
    p_.setPen(QPen(QColor(100, 100, 100), 1));
  }

  // Draws a star; true with its rounded position when it was in view.
  bool Draw(StarCatalogue catalogue, double azimuth, double altitude, double magnitude,
            char spectral, bool hr1949, double& x, double& y) {
    if (magnitude > limit_ || altitude < 0) return false;
    double px, py;
    const double flag = pass_.frame.ProjectToScreen(azimuth, altitude, px, py);
    if (!(flag > 0) || !(px > -kStarMargin && px < pass_.width + kStarMargin &&
                         py > -kStarMargin && py < pass_.height + kStarMargin))
      return false;
    const CatalogueLook& look = LookOf(catalogue);
    const StarMark mark = MarkForStar(catalogue, magnitude, scale_, realistic_, hr1949);
    x = RoundHalfAway(px);
    y = RoundHalfAway(py);
    switch (mark.kind) {
      case StarMark::kPicture: {
        const StarPictures::Tint tint = colours_ && look.spectralColours
                                            ? StarPictures::TintOf(spectral)
                                            : StarPictures::kWhite;
        const double half = mark.pictureSize / 2.0;
        const QRect target(static_cast<int>(x - half), static_cast<int>(y - half),
                           mark.picturePixels, mark.picturePixels);
        p_.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        p_.drawImage(target, pictures_.Picture(model_, tint));
        p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
      }
      case StarMark::kDisc: {
        const bool coloured = colours_ && look.spectralColours && mark.radius >= kColourDiscRadius;
        p_.setBrush(coloured ? DiscColour(spectral) : QColor(255, 255, 255));
        const int left = static_cast<int>(x - mark.radius), top = static_cast<int>(y - mark.radius);
        const int right = static_cast<int>(x + mark.radius), bottom = static_cast<int>(y + mark.radius);
        // The box's right and bottom edges are outside the disc.
        p_.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
        break;
      }
      case StarMark::kPixel: {
        const int ix = static_cast<int>(x), iy = static_cast<int>(y);
        // Only a star kept from being a disc (HR 1949) can be brighter than white.
        const int v = std::min(mark.intensity, 255);
        if (ix >= 0 && iy >= 0 && ix < imageWidth_ && iy < imageHeight_) {
          // A faint star adds light: on a twilight sky brighter than its grey
          // it must not show as a dark dot, so each channel keeps the larger.
          QRgb& px =
              bits_[static_cast<size_t>(iy) * static_cast<size_t>(stride_) + static_cast<size_t>(ix)];
          px = qRgb(std::max(qRed(px), v), std::max(qGreen(px), v), std::max(qBlue(px), v));
        }
        break;
      }
      case StarMark::kNothing:
        break;
    }
    return true;
  }

  static double PictureSize(const CatalogueLook& look, double s) {
    return look.pictureAdd < 0 ? 2.0 * s : std::pow(s + look.pictureAdd, 1.3);
  }

 private:
  ChartPass& pass_;
  QPainter& p_;
  QRgb* bits_;
  int stride_;
  int imageWidth_, imageHeight_;
  const StarPictures& pictures_;
  int model_;
  bool colours_, realistic_;
  double limit_, scale_;
};

// ---- bright stars ---------------------------------------------------------

// A bright star's name waiting to be written: names go on after the stars of
// the layer, brightest first, so that a faint star's name gives way.
struct PendingName {
  double x, y;  // the star's rounded position
  double magnitude;
  QString text;
  bool greek;
};

bool WantsName(const ChartPass& pass, double magnitude) {
  const DisplayOptions& o = pass.sky.options;
  const double zoom = pass.view.zoom;
  return o.showStarNames && zoom >= 0.5 && magnitude < 4.0 * zoom;
}

void WriteStarNames(ChartPass& pass, std::vector<PendingName>& names) {
  if (names.empty()) return;
  const DisplayOptions& o = pass.sky.options;
  std::stable_sort(names.begin(), names.end(), [](const PendingName& a, const PendingName& b) {
    return a.magnitude < b.magnitude;
  });
  const QFont nameFont = LogFontToQFont(o.starNamesFont);
  const QFont greekFont = GreekLetterFont(o.starNamesFont);
  QPainter& p = pass.painter;
  p.setPen(ColourOf(o.starNamesColor));
  for (const PendingName& n : names) {
    p.setFont(n.greek ? greekFont : nameFont);
    WriteName(p, pass.names, n.x, n.x + kLabelDx, n.y + kLabelDy, n.text);
  }
  p.setPen(QPen(QColor(100, 100, 100), 1));
}

void AddName(std::vector<PendingName>& names, const StarRecord& star, int style, double x,
             double y) {
  bool greek = false;
  QString text = StarLabel(star, style, &greek);
  if (!text.isEmpty()) names.push_back({x, y, star.magnitude, std::move(text), greek});
}

void DrawBrightStars(ChartPass& pass, StarPainter& painter) {
  const CatalogueSet& c = *pass.catalogues;
  const DisplayOptions& o = pass.sky.options;
  std::vector<PendingName> names;
  for (int zone = 1; zone <= kCatalogueZoneCount; ++zone) {
    if (!ZoneReachesHorizon(c.starZones[zone])) continue;
    const int end = std::min(c.starZones[zone].end, c.stars.count);
    for (int i = c.starZones[zone - 1].end; i < end; ++i) {
      const StarRecord& star = c.stars[i];
      double x, y;
      if (!painter.Draw(StarCatalogue::kBright, star.azimuth, star.altitude, star.magnitude,
                        star.spectralClass[0], star.hr == kHiddenDiscHr, x, y))
        continue;
      if (WantsName(pass, star.magnitude)) AddName(names, star, o.starNameStyle, x, y);
    }
  }
  WriteStarNames(pass, names);
}

// Whether the star has a name in this style, without making the text: most
// stars have none, and this is asked of every bright star in close views.
bool HasName(const StarRecord& star, int style) {
  static const std::vector<int> kNamedHr = [] {
    std::vector<int> v;
    for (const StarProperName& n : kStarProperNames) v.push_back(n.hr);
    std::sort(v.begin(), v.end());
    return v;
  }();
  switch (style) {
    case 1: return star.hr != 0 && std::binary_search(kNamedHr.begin(), kNamedHr.end(), star.hr);
    case 2: return star.bayer[0] != 0 && GreekLetterIndex(std::string_view(star.bayer)) >= 0;
    case 3: return star.flamsteed != 0;
    default: return false;
  }
}

// Names of the bright stars while a faint catalogue draws them: the bright
// stars are not kept converted then, so each named one is turned to the
// horizon here, and named where the faint catalogue's disc of it lies.
void NameBrightStarsOverFaint(ChartPass& pass) {
  const CatalogueSet& c = *pass.catalogues;
  const DisplayOptions& o = pass.sky.options;
  if (!o.showStarNames || !(pass.view.zoom >= 0.5)) return;
  const HorizontalFrame frame(pass.sky);
  std::vector<PendingName> names;
  for (int i = 0; i < c.stars.count; ++i) {
    const StarRecord& star = c.stars[i];
    if (star.magnitude > pass.stars.passStarLimit || !WantsName(pass, star.magnitude)) continue;
    if (!HasName(star, o.starNameStyle)) continue;
    double azimuth, altitude, px, py;
    frame.Convert(star.rightAscension, star.declination, azimuth, altitude);
    if (altitude < 0 || !(pass.frame.ProjectToScreen(azimuth, altitude, px, py) > 0)) continue;
    if (!(px > -kStarMargin && px < pass.width + kStarMargin && py > -kStarMargin &&
          py < pass.height + kStarMargin))
      continue;
    AddName(names, star, o.starNameStyle, RoundHalfAway(px), RoundHalfAway(py));
  }
  WriteStarNames(pass, names);
}

// ---- faint stars ------------------------------------------------------------

// Zone centres within this many degrees of the window (scaled by the sphere
// radius) are listed: about half the diagonal of a zone, so that a zone whose
// stars reach into the window is loaded.
constexpr double kSky2000ZoneMarginDeg = 10.62;
constexpr double kTycho2ZoneMarginDeg = 5.31;

// Lists the zones of a grid whose centres project into the enlarged window.
void BuildVisibleZoneList(ChartPass& pass, const FaintZoneCentre* centres, int zones,
                          double marginDeg) {
  FaintZoneCache& fz = pass.view.faintZones;
  const double m = marginDeg * SkyState::degToRad * pass.frame.R;
  fz.visibleCount = 0;
  for (int zone = 1; zone <= zones && fz.visibleCount < FaintZoneCache::kCapacity; ++zone) {
    double x, y;
    if (!(pass.frame.ProjectToScreen(centres[zone].azimuth, centres[zone].altitude, x, y) > 0))
      continue;
    if (x > -m && x < pass.width + m && y > -m && y < pass.height + m)
      fz.visible[static_cast<size_t>(fz.visibleCount++)] = zone;
  }
}

// Whether this pass's list differs from the kept one, position by position
// over the new list's length. A list of the other catalogue always differs.
bool VisibleZonesChanged(const FaintZoneCache& fz, FaintZoneCache::Catalogue catalogue) {
  if (fz.keptCatalogue != catalogue) return true;
  for (int i = 0; i < fz.visibleCount; ++i)
    if (fz.visible[static_cast<size_t>(i)] != fz.kept[static_cast<size_t>(i)]) return true;
  return false;
}

void KeepVisibleZones(FaintZoneCache& fz, FaintZoneCache::Catalogue catalogue) {
  if (fz.visibleCount == 0) return;
  for (int i = 0; i < fz.visibleCount; ++i) fz.kept[static_cast<size_t>(i)] = fz.visible[static_cast<size_t>(i)];
  fz.keptCatalogue = catalogue;
}

template <class Record>
void ConvertLoaded(const SkyState& s, RecordArray<Record>& stars) {
  const HorizontalFrame frame(s);
  for (Record& r : stars.loaded()) frame.Convert(r.rightAscension, r.declination, r.azimuth, r.altitude);
}

// Loads the listed zones into a catalogue's selection; false when a zone could
// not be read (the zones that could stay loaded).
template <class Loader>
bool LoadListedZones(const ChartPass& pass, Loader load) {
  const FaintZoneCache& fz = pass.view.faintZones;
  bool ok = true;
  for (int i = 0; i < fz.visibleCount; ++i)
    if (!load(*pass.catalogues, pass.inputs.installPath, fz.visible[static_cast<size_t>(i)])) ok = false;
  return ok;
}

void DrawSky2000(ChartPass& pass, StarPainter& painter) {
  CatalogueSet& c = *pass.catalogues;
  SkyState& s = pass.sky;
  FaintZoneCache& fz = pass.view.faintZones;
  BuildVisibleZoneList(pass, c.sky2000Zones, kSky2000ZoneCount, kSky2000ZoneMarginDeg);
  if (VisibleZonesChanged(fz, FaintZoneCache::kSky2000) || pass.inputs.animationRunning) {
    c.sky2000.count = 0;
    if (!LoadListedZones(pass, LoadSky2000Zone)) {
      s.options.useSky2000 = false;
      s.sky2000Active = false;
    }
    ConvertLoaded(s, c.sky2000);
  }
  KeepVisibleZones(fz, FaintZoneCache::kSky2000);
  for (const Sky2000Record& r : c.sky2000.loaded()) {
    double x, y;
    painter.Draw(StarCatalogue::kSky2000, r.azimuth, r.altitude, r.magnitude, r.spectralClass[0],
                 false, x, y);
  }
}

void DrawTycho2(ChartPass& pass, StarPainter& painter) {
  CatalogueSet& c = *pass.catalogues;
  SkyState& s = pass.sky;
  FaintZoneCache& fz = pass.view.faintZones;
  BuildVisibleZoneList(pass, c.tycho2Zones, kTycho2ZoneCount, kTycho2ZoneMarginDeg);
  if (VisibleZonesChanged(fz, FaintZoneCache::kTycho2) || pass.inputs.animationRunning) {
    c.tycho2.count = 0;
    if (!LoadListedZones(pass, LoadTycho2Zone)) {
      s.options.useTycho2 = false;
      s.tycho2Active = false;
    }
    ConvertLoaded(s, c.tycho2);
    pass.stars.partTwoReload = true;  // part 2 follows part 1's zones
  }
  KeepVisibleZones(fz, FaintZoneCache::kTycho2);
  for (const Tycho2Record& r : c.tycho2.loaded()) {
    double x, y;
    painter.Draw(StarCatalogue::kTycho2, r.azimuth, r.altitude, r.magnitudeVT, 0, false, x, y);
  }
}

void DrawTycho2Faint(ChartPass& pass, StarPainter& painter) {
  CatalogueSet& c = *pass.catalogues;
  if (pass.stars.partTwoReload) {
    c.tycho2Faint.count = 0;
    if (!LoadListedZones(pass, LoadTycho2FaintZone)) {
      pass.sky.tycho2PartTwoAvailable = false;
      pass.sky.tycho2PartTwoActive = false;
    }
    ConvertLoaded(pass.sky, c.tycho2Faint);
    pass.stars.partTwoReload = false;
  }
  for (const Tycho2Record& r : c.tycho2Faint.loaded()) {
    double x, y;
    painter.Draw(StarCatalogue::kTycho2Faint, r.azimuth, r.altitude, r.magnitudeVT, 0, false, x, y);
  }
}

}  // namespace

QColor SpectralDiscColour(char letter) { return DiscColour(letter); }

StarMark MarkForStar(StarCatalogue catalogue, double m, double starScale, bool realistic,
                     bool hr1949) {
  const CatalogueLook& look = LookOf(catalogue);
  StarMark mark;
  const double folded = (m > 0 || look.foldDivisor == 0) ? m : m / look.foldDivisor;
  double s = std::pow(look.base, -folded) * starScale * look.factor;
  mark.size = s;
  mark.intensity = static_cast<int>(RoundHalfAway(70.0 * s));
  if (realistic && s > look.pictureThreshold) {
    mark.kind = StarMark::kPicture;
    mark.pictureSize = StarPainter::PictureSize(look, s);
    mark.picturePixels = static_cast<int>(mark.pictureSize);
    return mark;
  }
  if (catalogue == StarCatalogue::kBright && hr1949) s = 0;
  s = RoundHalfAway(s);
  if (s > 1) {
    mark.kind = StarMark::kDisc;
    mark.radius = s / 2.0;
  } else if (mark.intensity > kFaintestPixel) {
    mark.kind = StarMark::kPixel;
  }
  return mark;
}

QChar GreekLetter(int index) {
  // The Greek block has a final sigma between rho and sigma; the Bayer
  // alphabet skips it.
  const int offset = index >= 17 ? index + 1 : index;
  return QChar(static_cast<char16_t>(0x03B1 + offset));
}

QString StarLabel(const StarRecord& star, int style, bool* greek) {
  if (greek) *greek = false;
  switch (style) {
    case 1: {
      const std::string_view name = ProperNameOf(star.hr);
      return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
    case 2: {
      const int letter = GreekLetterIndex(std::string_view(star.bayer));
      if (letter < 0) return {};
      if (greek) *greek = true;
      return QString(GreekLetter(letter));
    }
    case 3:
      if (star.flamsteed == 0) return {};
      return QString::number(star.flamsteed);
    default:
      return {};
  }
}

void DrawStars(ChartPass& pass) {
  if (!pass.catalogues) return;
  SkyState& s = pass.sky;
  const DisplayOptions& o = s.options;
  const double sun = pass.sunAltitudeDeg;
  StarPainter painter(pass);
  if (s.brightStarsActive && sun < kLooks[0].sunBelowDeg) DrawBrightStars(pass, painter);
  if (sun < kLooks[1].sunBelowDeg) {
    if (s.sky2000Active && o.useSky2000) DrawSky2000(pass, painter);
    if (s.tycho2Active && o.useTycho2) DrawTycho2(pass, painter);
    if (s.tycho2PartTwoActive && s.tycho2PartTwoAvailable && s.options.useTycho2)
      DrawTycho2Faint(pass, painter);
    if (!s.brightStarsActive) NameBrightStarsOverFaint(pass);
  }
  pass.painter.setBrush(Qt::NoBrush);
}

}  // namespace orbisto
