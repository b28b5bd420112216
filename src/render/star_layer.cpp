#include "render/star_layer.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <vector>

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
  double sunBelowDeg;  // drawn only while the Sun is lower than this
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
    case 'O':
    case 'o':
      return QColor(170, 170, 255);
    case 'B':
    case 'b':
      return QColor(200, 200, 255);
    case 'F':
    case 'f':
      return QColor(160, 255, 160);
    case 'G':
    case 'g':
      return QColor(255, 255, 150);
    case 'K':
    case 'k':
      return QColor(255, 190, 190);
    case 'M':
    case 'm':
      return QColor(255, 160, 160);
    default:
      return QColor(255, 255, 255);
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
  // Star pictures are laid on the pixels; on a printer (no pixels) the
  // stars that would be pictures are discs.
  explicit StarPainter(ChartPass& pass)
      : pass_(pass),
        p_(pass.painter),
        pictures_(StarPictures::Shared()),
        model_(pass.options.starBitmapModel),
        colours_(pass.options.starColors),
        realistic_(pass.options.realisticStars && pass.target.pixels != nullptr),
        paper_(pass.target.print),
        limit_(pass.stars.passStarLimit),
        scale_(pass.stars.starScale),
        factor_(pass.target.starFactor) {
    // On paper the discs are ringed with the finest line the printer makes.
    p_.setPen(QPen(QColor(100, 100, 100), paper_ ? 0 : 1));
  }

  ~StarPainter() { FlushPixels(); }

  // Draws a star; true with its rounded position when it was in view.
  bool Draw(StarCatalogue catalogue, double azimuth, double altitude, double magnitude,
            char spectral, bool hr1949, double& x, double& y) {
    if (magnitude > limit_ || altitude < 0) return false;
    double px, py;
    const double flag = pass_.frame.ProjectToScreen(azimuth, altitude, px, py);
    if (!(flag > 0) || !(px > -kStarMargin && px < pass_.width + kStarMargin && py > -kStarMargin &&
                         py < pass_.height + kStarMargin))
      return false;
    const CatalogueLook& look = LookOf(catalogue);
    const StarMark mark = MarkForStar(catalogue, magnitude, scale_, realistic_, hr1949);
    x = RoundHalfAway(px);
    y = RoundHalfAway(py);
    if (paper_) {
      DrawOnPaper(look, mark, catalogue == StarCatalogue::kBright, spectral, x, y);
      return true;
    }
    switch (mark.kind) {
      case StarMark::kPicture: {
        const StarPictures::Tint tint = colours_ && look.spectralColours
                                            ? StarPictures::TintOf(spectral)
                                            : StarPictures::kWhite;
        const double half = mark.pictureSize / 2.0;
        const QRect target(static_cast<int>(x - half), static_cast<int>(y - half),
                           mark.picturePixels, mark.picturePixels);
        FlushPixels();
        p_.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        p_.drawImage(target, pictures_.Picture(model_, tint));
        p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
      }
      case StarMark::kDisc: {
        const bool coloured = colours_ && look.spectralColours && mark.radius >= kColourDiscRadius;
        FlushPixels();
        p_.setBrush(coloured ? DiscColour(spectral) : QColor(255, 255, 255));
        const int left = static_cast<int>(x - mark.radius), top = static_cast<int>(y - mark.radius);
        const int right = static_cast<int>(x + mark.radius),
                  bottom = static_cast<int>(y + mark.radius);
        // The box's right and bottom edges are outside the disc.
        p_.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
        break;
      }
      case StarMark::kPixel: {
        // Only a star kept from being a disc (HR 1949) can be brighter than white.
        const int v = std::min(mark.intensity, 255);
        pixels_.push_back({v, QPoint(static_cast<int>(x), static_cast<int>(y))});
        break;
      }
      case StarMark::kNothing:
        break;
    }
    return true;
  }

  // A star on paper: a disc of the printed diameter (the screen's times the
  // print factor) in printer pixels, white or in its colour, or below two
  // printer pixels one grey dot, darker for a brighter star.
  void DrawOnPaper(const CatalogueLook& look, const StarMark& mark, bool bright, char spectral,
                   double x, double y) {
    const double k = p_.worldTransform().m11();  // printer pixels per window pixel
    const double d = RoundHalfAway(mark.size * factor_ * k);
    if (d > 1) {
      // The bright stars show their colour from 2 printer pixels across, the
      // faint catalogues' from 4.
      const bool coloured = colours_ && look.spectralColours && d >= (bright ? 2 : 4);
      p_.setPen(QPen(QColor(100, 100, 100), 0));
      p_.setBrush(coloured ? DiscColour(spectral) : QColor(255, 255, 255));
      const double w = d / k;
      p_.drawEllipse(QRectF(x - w / 2, y - w / 2, w, w));
    } else {
      const int grey = (200 - mark.intensity) & 0xFF;
      const QPen pen = p_.pen();
      p_.setPen(QPen(QColor(grey, grey, grey), 0));
      p_.drawPoint(QPointF(x, y));
      p_.setPen(pen);
    }
  }

  static double PictureSize(const CatalogueLook& look, double s) {
    return look.pictureAdd < 0 ? 2.0 * s : std::pow(s + look.pictureAdd, 1.3);
  }

  // Draws the waiting one-pixel stars, a run of points per grey level. A
  // faint star adds light: on a twilight sky brighter than its grey it must
  // not show as a dark dot, so each channel keeps the larger of the two
  // (Lighten). Taking the larger does not depend on the order, so only what
  // covers the stars (discs, pictures, names) flushes the batch first.
  void FlushPixels() {
    if (pixels_.empty()) return;
    // Grouped by grey level: a counting sort, the levels being 0..255.
    std::array<int, 257> start{};
    for (const PendingPixel& px : pixels_) ++start[static_cast<size_t>(px.grey) + 1];
    for (size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
    points_.resize(pixels_.size());
    std::array<int, 256> next{};
    std::copy(start.begin(), start.end() - 1, next.begin());
    for (const PendingPixel& px : pixels_)
      points_[static_cast<size_t>(next[static_cast<size_t>(px.grey)]++)] = px.at;
    p_.save();
    p_.setRenderHint(QPainter::Antialiasing, false);  // a point is its pixel
    p_.setCompositionMode(QPainter::CompositionMode_Lighten);
    for (int v = 0; v < 256; ++v) {
      const int n = start[static_cast<size_t>(v) + 1] - start[static_cast<size_t>(v)];
      if (n == 0) continue;
      p_.setPen(QPen(QColor(v, v, v), 0));
      p_.drawPoints(points_.data() + start[static_cast<size_t>(v)], n);
    }
    p_.restore();
    pixels_.clear();
  }

 private:
  // A one-pixel star waiting to be drawn, with its grey level.
  struct PendingPixel {
    int grey;
    QPoint at;
  };

  ChartPass& pass_;
  QPainter& p_;
  std::vector<PendingPixel> pixels_;
  std::vector<QPoint> points_;
  const StarPictures& pictures_;
  int model_;
  bool colours_, realistic_, paper_;
  double limit_, scale_, factor_;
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
  const DisplayOptions& o = pass.options;
  const double zoom = pass.view.zoom;
  return o.showStarNames && zoom >= 0.5 && magnitude < 4.0 * zoom;
}

void WriteStarNames(ChartPass& pass, std::vector<PendingName>& names) {
  if (names.empty()) return;
  const DisplayOptions& o = pass.options;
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
  const DisplayOptions& o = pass.options;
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
  painter.FlushPixels();  // the names go over the stars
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
    case 1:
      return star.hr != 0 && std::binary_search(kNamedHr.begin(), kNamedHr.end(), star.hr);
    case 2:
      return star.bayer[0] != 0 && GreekLetterIndex(std::string_view(star.bayer)) >= 0;
    case 3:
      return star.flamsteed != 0;
    default:
      return false;
  }
}

// Names of the bright stars while a faint catalogue draws them: the bright
// stars are not kept converted then, so each named one is turned to the
// horizon here, and named where the faint catalogue's disc of it lies.
void NameBrightStarsOverFaint(ChartPass& pass) {
  const CatalogueSet& c = *pass.catalogues;
  const DisplayOptions& o = pass.options;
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
void BuildVisibleZoneList(FaintZoneCache& fz, const ViewFrame& frame,
                          const FaintZoneCentre* centres, int zones, double marginDeg) {
  const double m = marginDeg * SkyState::degToRad * frame.R;
  fz.visibleCount = 0;
  for (int zone = 1; zone <= zones && fz.visibleCount < FaintZoneCache::kCapacity; ++zone) {
    double x, y;
    if (!(frame.ProjectToScreen(centres[zone].azimuth, centres[zone].altitude, x, y) > 0)) continue;
    if (x > -m && x < frame.width + m && y > -m && y < frame.height + m)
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
  for (int i = 0; i < fz.visibleCount; ++i)
    fz.kept[static_cast<size_t>(i)] = fz.visible[static_cast<size_t>(i)];
  fz.keptCatalogue = catalogue;
}

template <class Record>
void ConvertLoaded(const SkyState& s, RecordArray<Record>& stars) {
  ClearUpperVectorHalves();
  const HorizontalFrame frame(s);
  for (Record& r : stars.loaded())
    frame.Convert(r.rightAscension, r.declination, r.azimuth, r.altitude);
}

// Loads the listed zones into a catalogue's selection; false when a zone could
// not be read (the zones that could stay loaded).
template <class Loader>
bool LoadListedZones(const FaintZoneCache& fz, CatalogueSet& c, const std::string& installPath,
                     Loader load) {
  bool ok = true;
  for (int i = 0; i < fz.visibleCount; ++i)
    if (!load(c, installPath, fz.visible[static_cast<size_t>(i)])) ok = false;
  return ok;
}

template <class Record>
void DrawLoaded(StarPainter& painter, StarCatalogue catalogue, const RecordArray<Record>& stars) {
  for (const Record& r : stars.loaded()) {
    double x, y;
    if constexpr (std::is_same_v<Record, Sky2000Record>)
      painter.Draw(catalogue, r.azimuth, r.altitude, r.magnitude, r.spectralClass[0], false, x, y);
    else
      painter.Draw(catalogue, r.azimuth, r.altitude, r.magnitudeVT, 0, false, x, y);
  }
}

}  // namespace

QColor SpectralDiscColour(char letter) { return DiscColour(letter); }

void LoadFaintStarZones(SkyState& s, DisplayOptions& o, ViewGeometry& view, CatalogueSet& c,
                        const DrawingPassInputs& inputs, double sunAltitudeDeg,
                        StarSelection& stars) {
  if (!(sunAltitudeDeg < kLooks[1].sunBelowDeg)) return;
  FaintZoneCache& fz = view.faintZones;
  const ViewFrame frame = view.Frame();
  if (s.sky2000Active && o.useSky2000) {
    stars.sky2000Drawn = true;
    BuildVisibleZoneList(fz, frame, c.sky2000Zones, kSky2000ZoneCount, kSky2000ZoneMarginDeg);
    if (VisibleZonesChanged(fz, FaintZoneCache::kSky2000) || inputs.animationRunning) {
      c.sky2000.count = 0;
      if (!LoadListedZones(fz, c, inputs.installPath, LoadSky2000Zone)) {
        o.useSky2000 = false;
        s.sky2000Active = false;
      }
      ConvertLoaded(s, c.sky2000);
    }
    KeepVisibleZones(fz, FaintZoneCache::kSky2000);
  }
  if (s.tycho2Active && o.useTycho2) {
    stars.tycho2Drawn = true;
    BuildVisibleZoneList(fz, frame, c.tycho2Zones, kTycho2ZoneCount, kTycho2ZoneMarginDeg);
    if (VisibleZonesChanged(fz, FaintZoneCache::kTycho2) || inputs.animationRunning) {
      c.tycho2.count = 0;
      if (!LoadListedZones(fz, c, inputs.installPath, LoadTycho2Zone)) {
        o.useTycho2 = false;
        s.tycho2Active = false;
      }
      ConvertLoaded(s, c.tycho2);
      stars.partTwoReload = true;  // part 2 follows part 1's zones
    }
    KeepVisibleZones(fz, FaintZoneCache::kTycho2);
  }
  if (s.tycho2PartTwoActive && s.tycho2PartTwoAvailable && o.useTycho2) {
    stars.tycho2FaintDrawn = true;
    if (stars.partTwoReload) {
      c.tycho2Faint.count = 0;
      if (!LoadListedZones(fz, c, inputs.installPath, LoadTycho2FaintZone)) {
        s.tycho2PartTwoAvailable = false;
        s.tycho2PartTwoActive = false;
      }
      ConvertLoaded(s, c.tycho2Faint);
      stars.partTwoReload = false;
    }
  }
}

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
  const SkyState& s = pass.sky;
  const CatalogueSet& c = *pass.catalogues;
  const double sun = pass.sunAltitudeDeg;
  ClearUpperVectorHalves();
  {
    StarPainter painter(pass);
    if (s.brightStarsActive && sun < kLooks[0].sunBelowDeg) DrawBrightStars(pass, painter);
    if (sun < kLooks[1].sunBelowDeg) {
      // The faint zones were loaded by the preparation (LoadFaintStarZones).
      if (pass.stars.sky2000Drawn) DrawLoaded(painter, StarCatalogue::kSky2000, c.sky2000);
      if (pass.stars.tycho2Drawn) DrawLoaded(painter, StarCatalogue::kTycho2, c.tycho2);
      if (pass.stars.tycho2FaintDrawn)
        DrawLoaded(painter, StarCatalogue::kTycho2Faint, c.tycho2Faint);
    }
  }
  if (sun < kLooks[1].sunBelowDeg && !s.brightStarsActive) NameBrightStarsOverFaint(pass);
  pass.painter.setBrush(Qt::NoBrush);
}

}  // namespace orbisto
