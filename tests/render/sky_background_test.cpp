// The sky behind and in front of the objects: its colour by the Sun's
// altitude, the Milky Way's colours, the Sun's halo, the glow strips and the
// landscape with the conditions under which they stand on the horizon.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <numbers>

#include "core/sky_state.h"
#include "layer_harness.h"
#include "render/landscape.h"

namespace orbisto {
namespace {

using test::LayerHarness;
using test::Uniform;

constexpr double kDeg = SkyState::degToRad;

void PutSun(SkyState& s, double azimuthDeg, double altitudeDeg) {
  s.bodies[kSun].azimuth = azimuthDeg * kDeg;
  s.bodies[kSun].altitude = altitudeDeg * kDeg;
  s.sunMoonSeparation = 50;
}

TEST(SkyColour, FollowsTheSunWithNaturalColours) {
  const struct {
    bool natural;
    double sunDeg, separationDeg;
    QRgb expected;
  } cases[] = {
      {true, 10, 50, qRgb(160, 200, 255)},
      {true, 40, 50, qRgb(160, 200, 255)},
      {true, 0, 50, qRgb(74, 92, 147)},
      {true, -10, 50, qRgb(0, 0, 40)},
      {true, -14, 50, qRgb(0, 0, 0)},
      {false, 30, 50, qRgb(0, 0, 0)},
      // A solar eclipse with the Moon 0.05 degrees from the Sun: the colour
      // of a Sun on the horizon.
      {true, 30, 0.05, qRgb(74, 92, 147)},
  };
  for (const auto& c : cases) {
    LayerHarness h;
    SkyState& s = h.f.sky();
    h.f.options().naturalSkyColors = c.natural;
    PutSun(s, 0, c.sunDeg);
    s.sunMoonSeparation = c.separationDeg;
    const QImage img = h.Draw({DrawSkyColour});
    EXPECT_EQ(img.pixel(10, 10), c.expected) << c.sunDeg;
    // The whole off-screen picture, margins included.
    EXPECT_EQ(img.pixel(img.width() - 1, img.height() - 1), c.expected) << c.sunDeg;
  }
}

// A Milky Way patch around the view centre: outline file 1's contour 0 (or
// file 2's contour 1) as a square of 10 degrees. Points are stored from slot
// 1 (file 1) or slot 0 (file 2); a polygon uses slots 1.. count - 1 and leaves
// out its last point, so two points beyond the square's four are given.
void AddSquare(MilkyWayContour& k, int firstSlot, double azimuthDeg, double altitudeDeg) {
  const double corners[6][2] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}, {-5, -5}, {-5, -5}};
  int slot = 1;  // slot 0 of file 2 is never drawn
  k.count = firstSlot == 0 ? 7 : 6;
  for (const auto& c : corners) {
    MilkyWayPoint& p = k.points[static_cast<size_t>(slot++)];
    p.azimuth = (azimuthDeg + c[0] / std::cos(altitudeDeg * kDeg)) * kDeg;
    p.altitude = (altitudeDeg + c[1]) * kDeg;
  }
  k.visible = true;
}

TEST(MilkyWay, ColoursFollowTheSkyTheLuminosityAndTheZoom) {
  const struct {
    bool natural;
    double sunDeg;
    int luminosity;
    double zoom;
    int mode;
    QRgb expected;
  } cases[] = {
      {true, -20, 3, 1, 1, qRgb(5, 5, 30)},   {true, -20, 5, 1, 1, qRgb(17, 17, 42)},
      {true, -20, 3, 10, 1, qRgb(3, 3, 18)},  {true, -20, 3, 0.5, 1, qRgb(2, 2, 15)},
      {true, -14, 3, 1, 1, qRgb(5, 5, 12)},    // early night: fainter
      {true, -12, 3, 1, 1, qRgb(0, 0, 0)},     // twilight: none
      {false, 30, 3, 1, 1, qRgb(5, 5, 30)},    // without natural colours, always
      {true, -20, 0, 1, 1, qRgb(0, 0, 12)},    // luminosity down: too faint for red and green
      {false, 30, 3, 1, 2, qRgb(10, 10, 40)},  // the second set on top
  };
  for (const auto& c : cases) {
    LayerHarness h;
    SkyState& s = h.f.sky();
    h.f.options().naturalSkyColors = c.natural;
    h.f.options().milkyWayLuminosity = static_cast<std::uint8_t>(c.luminosity);
    h.f.options().milkyWayMode = static_cast<std::uint8_t>(c.mode);
    s.milkyWayActive = true;
    PutSun(s, 0, c.sunDeg);
    h.f.view.zoom = c.zoom;
    AddSquare(h.f.catalogues().milkyWay1.contours[0], 1, 180, 60);
    if (c.mode == 2) AddSquare(h.f.catalogues().milkyWay2.contours[1], 0, 180, 60);
    const QImage img = h.Draw({DrawMilkyWay});
    EXPECT_EQ(img.pixel(200, 150), c.expected) << c.sunDeg << " " << c.luminosity << " " << c.zoom;
  }
}

TEST(MilkyWay, StaysAboveTheHorizonAndNeedsItsFlags) {
  LayerHarness h;
  SkyState& s = h.f.sky();
  s.milkyWayActive = true;
  h.f.options().milkyWayMode = 1;
  // The view looks at the horizon; the patch reaches 5 degrees below it.
  h.f.view.CentreOnPoint(180 * kDeg, 0);
  AddSquare(h.f.catalogues().milkyWay1.contours[3], 1, 180, 0);
  QImage img = h.Draw({DrawMilkyWay});
  double x, y;
  ASSERT_TRUE(h.Project(180, 0, x, y));
  EXPECT_EQ(img.pixel(200, static_cast<int>(y) - 20), qRgb(5, 5, 30));
  EXPECT_EQ(img.pixel(200, static_cast<int>(y) + 20), qRgb(0, 0, 0));

  // Neither contour of the pair up: not drawn. Switched off: not drawn.
  h.f.catalogues().milkyWay1.contours[3].visible = false;
  EXPECT_EQ(h.Draw({DrawMilkyWay}).pixel(200, static_cast<int>(y) - 20), qRgb(0, 0, 0));
  h.f.catalogues().milkyWay1.contours[13].visible = true;  // the pair's other edge
  EXPECT_EQ(h.Draw({DrawMilkyWay}).pixel(200, static_cast<int>(y) - 20), qRgb(5, 5, 30));
  s.milkyWayActive = false;
  EXPECT_EQ(h.Draw({DrawMilkyWay}).pixel(200, static_cast<int>(y) - 20), qRgb(0, 0, 0));
}

TEST(SunHalo, GlowsAroundTheSunWhileItIsUp) {
  const struct {
    double sunDeg, zoom;
    bool glow;
  } cases[] = {{20, 1, true}, {-4, 1, true}, {-6, 1, false}, {20, 3, true}};
  for (const auto& c : cases) {
    LayerHarness h;
    SkyState& s = h.f.sky();
    h.f.view.zoom = c.zoom;
    h.f.view.CentreOnPoint(180 * kDeg, c.sunDeg * kDeg);
    PutSun(s, 180, c.sunDeg);
    const QImage img = h.Draw({DrawSunHalo});
    double x, y;
    ASSERT_TRUE(h.Project(180, c.sunDeg, x, y));
    const int level = qRed(img.pixel(static_cast<int>(x), static_cast<int>(y)));
    if (!c.glow) {
      EXPECT_EQ(level, 0) << c.sunDeg;
      continue;
    }
    // Centred on the Sun (to a pixel), brightest there, fading outwards, grey.
    const double k = (c.zoom - 1) * 0.5 + 1;
    int brightest = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        brightest = std::max(brightest,
                             qRed(img.pixel(static_cast<int>(x) + dx, static_cast<int>(y) + dy)));
    EXPECT_NEAR(brightest, 192, 10) << c.sunDeg;
    EXPECT_GT(level, 150) << c.sunDeg;
    const QRgb mid = img.pixel(static_cast<int>(x + 32 * k), static_cast<int>(y));
    const QRgb left = img.pixel(static_cast<int>(x - 32 * k), static_cast<int>(y));
    EXPECT_NEAR(qRed(mid), 37, 6);
    EXPECT_NEAR(qRed(left), 37, 6);
    EXPECT_EQ(qRed(mid), qBlue(mid));
    EXPECT_EQ(qRed(img.pixel(static_cast<int>(x), static_cast<int>(y + 95 * k))), 0);
  }
}

// A landscape of 3000 x 534 pixels in a data folder made for the test: the
// colour picture shows its column number (red = column / 12) below the
// horizon row 210 and black above; the mask is white above and the same as
// the colour picture below.
class LandscapeFolder {
 public:
  LandscapeFolder() {
    QDir().mkpath(dir_.path() + "/images");
    QImage colour(3000, 534, QImage::Format_RGB32), mask(3000, 534, QImage::Format_RGB32);
    for (int y = 0; y < 534; ++y)
      for (int x = 0; x < 3000; ++x) {
        colour.setPixel(x, y, y < 210 ? qRgb(0, 0, 0) : qRgb(x / 12, 200, 0));
        mask.setPixel(x, y, y < 210 ? qRgb(255, 255, 255) : qRgb(x / 12, 200, 0));
      }
    colour.save(dir_.path() + "/images/colour.png");
    mask.save(dir_.path() + "/images/mask.png");
    Write("test.cfg", "mask.png\r\nmask.png\r\nmask.png\r\ncolour.png\r\n");
  }
  void Write(const char* name, const char* text) {
    QFile f(dir_.path() + "/images/" + name);
    f.open(QIODevice::WriteOnly);
    f.write(text);
  }
  std::string path() const { return dir_.path().toStdString(); }
  QString images() const { return dir_.path() + "/images/"; }

 private:
  QTemporaryDir dir_;
};

TEST(Landscape, StandsOnTheHorizonOnlyWhereItFits) {
  LandscapeFolder folder;
  const struct {
    int projection;
    double zoom;
    bool invertV, show;
    bool drawn;
  } cases[] = {
      {3, 1, false, true, true},    {3, 0.7, false, true, false}, {3, 0.75, false, true, true},
      {3, 1.99, false, true, true}, {3, 2, false, true, false},   {2, 1, false, true, true},
      {1, 1, false, true, false},   {3, 1, true, true, false},    {3, 1, false, false, false},
  };
  for (const auto& c : cases) {
    LayerHarness h(folder.path());
    h.f.options().landscapeFile = "test.cfg";
    h.f.options().showLandscape = c.show;
    h.f.view.projection = c.projection;
    h.f.view.zoom = c.zoom;
    h.f.view.invertVertical = c.invertV;
    h.f.view.CentreOnPoint(180 * kDeg, 0);  // the horizon across the middle
    if (c.projection == 1) h.f.view.viewTilt = 0;
    const QImage img = h.Draw({DrawLandscape});
    const QRgb below = img.pixel(200, 160), above = img.pixel(200, 140);
    EXPECT_EQ(qGreen(below) == 200, c.drawn) << c.projection << " zoom " << c.zoom;
    EXPECT_EQ(above, qRgb(0, 0, 0)) << c.projection << " zoom " << c.zoom;
  }
}

// The picture covers 180 degrees: the view's azimuth picks its column, and
// half a turn later the same picture comes round again.
TEST(Landscape, TheViewsAzimuthPicksTheColumn) {
  LandscapeFolder folder;
  const struct {
    double facingDeg;
    int columnAtLeftEdge;
  } cases[] = {
      {90, 1500 - 200}, {270, 1500 - 200}, {45, 750 - 200}, {135, 2250 - 200}, {225, 750 - 200}};
  for (const auto& c : cases) {
    LayerHarness h(folder.path());
    h.f.options().landscapeFile = "test.cfg";
    h.f.view.projection = 2;
    h.f.view.CentreOnPoint(c.facingDeg * kDeg, 0);
    const QImage img = h.Draw({DrawLandscape});
    EXPECT_EQ(qRed(img.pixel(0, 160)), c.columnAtLeftEdge / 12) << c.facingDeg;
    EXPECT_EQ(qRed(img.pixel(120, 160)), (c.columnAtLeftEdge + 120) / 12) << c.facingDeg;
  }
  // Across the picture's seam the second copy takes over without a gap:
  // facing 5 degrees the window's centre shows column 83.3, its left edge
  // column 2883 and column 0 comes at x = 117.
  LayerHarness h(folder.path());
  h.f.options().landscapeFile = "test.cfg";
  h.f.view.projection = 2;
  h.f.view.CentreOnPoint(5 * kDeg, 0);
  const QImage img = h.Draw({DrawLandscape});
  EXPECT_EQ(qRed(img.pixel(0, 160)), 2883 / 12);
  EXPECT_EQ(qRed(img.pixel(116, 160)), 2999 / 12);
  EXPECT_EQ(qRed(img.pixel(117, 160)), 0);
  EXPECT_EQ(qRed(img.pixel(399, 160)), (399 - 117) / 12);
}

// The data folder is only read: without a description of the default
// mountains the built-in one stands in, and nothing is written.
TEST(Landscape, AMissingDescriptionFallsBackToTheDefaultMountainsWithoutWriting) {
  LandscapeFolder folder;
  QFile::copy(folder.images() + "mask.png", folder.images() + "paysage.jpg");
  QFile::copy(folder.images() + "colour.png", folder.images() + "paysage2.jpg");
  folder.Write("badmask.cfg", "nosuch.png\r\nnosuch.png\r\nnosuch.png\r\ncolour.png\r\n");
  const QStringList before = QDir(folder.images()).entryList(QDir::Files);
  for (const char* named : {"nowhere.cfg", "badmask.cfg"}) {
    LayerHarness h(folder.path());
    h.f.options().landscapeFile = named;
    h.f.view.CentreOnPoint(180 * kDeg, 0);
    const QImage img = h.Draw({DrawLandscape});
    EXPECT_EQ(qGreen(img.pixel(200, 160)), 200) << named;
    EXPECT_EQ(h.f.options().landscapeFile, "montagnes(mountains).cfg") << named;
    EXPECT_EQ(h.pictures.landscape().lines()[0],
              named == std::string("nowhere.cfg") ? "paysage.jpg" : "nosuch.png");
  }
  EXPECT_EQ(QDir(folder.images()).entryList(QDir::Files), before);
}

// Descriptions saved on any system read alike.
TEST(Landscape, DescriptionsWithAnyLineEnds) {
  const struct {
    const char* what;
    const char* text;
  } cases[] = {
      {"CR LF", "mask.png\r\nmask.png\r\nmask.png\r\ncolour.png\r\n"},
      {"LF", "mask.png\nmask.png\nmask.png\ncolour.png\n"},
      {"LF, none at the end", "mask.png\nmask.png\nmask.png\ncolour.png"},
      {"CR", "mask.png\rmask.png\rmask.png\rcolour.png\r"},
  };
  for (const auto& c : cases) {
    LandscapeFolder folder;
    folder.Write("ends.cfg", c.text);
    LayerHarness h(folder.path());
    h.f.options().landscapeFile = "ends.cfg";
    h.f.view.CentreOnPoint(180 * kDeg, 0);
    const QImage img = h.Draw({DrawLandscape});
    EXPECT_EQ(h.f.options().landscapeFile, "ends.cfg") << c.what;
    EXPECT_EQ(h.pictures.landscape().lines(),
              (std::array<std::string, 4>{"mask.png", "mask.png", "mask.png", "colour.png"}))
        << c.what;
    EXPECT_EQ(qGreen(img.pixel(200, 160)), 200) << c.what;
  }
  // A blank line is an empty line, whichever the line ends.
  EXPECT_EQ(Landscape::SplitDescription("a\n\nb\nc\n")[1], "");
  EXPECT_EQ(Landscape::SplitDescription("a\r\n\r\nb\r\nc\r\n")[1], "");
}

// Looking straight up or straight down, in every projection and either
// mirror, the horizon straight ahead is out of view (in the gnomonic
// projection its row runs off towards infinity, and at the exact zenith to
// the wrong side): neither the landscape nor the glow strips are laid, and
// at twilight the whole window shows one colour, the sky's looking up. The
// full pass with every layer runs too, under the address checker in CI.
TEST(Landscape, LeftOutLookingAtTheZenithOrTheNadir) {
  LandscapeFolder folder;
  const struct {
    const char* name;
    bool ownAngles;  // the view's own azimuth and tilt, else a point to centre on
    double a, b;     // degrees
    bool up;
    int onlyProjection;  // 0: every projection
  } pointings[] = {
      {"zenith", false, 0, 90, true, 0},
      {"nadir", false, 0, -90, false, 0},
      {"near zenith", false, 123, 89.9999, true, 0},
      // The gnomonic projection's own angles for the zenith and the nadir.
      {"tilt -90", true, 0, -90, true, 3},
      {"tilt -270", true, 0, -270, false, 3},
  };
  for (int projection = 1; projection <= 3; ++projection) {
    for (int mirror = 0; mirror < 4; ++mirror) {
      for (const auto& p : pointings) {
        if (p.onlyProjection != 0 && p.onlyProjection != projection) continue;
        LayerHarness h(folder.path());
        SkyState& s = h.f.sky();
        h.f.options().landscapeFile = "test.cfg";
        h.f.options().naturalSkyColors = true;
        h.f.options().milkyWayLuminosity = 1;  // the night strip again over the stars
        s.milkyWayActive = true;
        h.pictures.SetPicture(PictureKind::SkyGlow, 0, Uniform(200, 400, qRgb(90, 90, 90)));
        h.pictures.SetPicture(PictureKind::SkyGlow, 1, Uniform(200, 400, qRgb(90, 90, 90)));
        PutSun(s, 270, -3);
        ViewGeometry& v = h.f.view;
        v.projection = projection;
        v.invertHorizontal = mirror & 1;
        v.invertVertical = mirror & 2;
        if (p.ownAngles) {
          v.viewAzimuth = p.a * kDeg;
          v.viewTilt = p.b * kDeg;
        } else {
          v.CentreOnPoint(p.a * kDeg, p.b * kDeg);
        }
        const std::string where = std::string(p.name) + ", projection " +
                                  std::to_string(projection) + ", mirror " + std::to_string(mirror);
        const QImage img =
            h.Draw({DrawSkyColour, DrawHorizonGlow, DrawHorizonGlowOverStars, DrawLandscape});
        const QRgb first = img.pixel(0, 0);
        int other = 0;
        for (int y = 0; y < 300; ++y)
          for (int x = 0; x < 400; ++x) other += img.pixel(x, y) != first;
        EXPECT_EQ(other, 0) << where;
        if (p.up) {
          EXPECT_NE(first, qRgb(0, 0, 0)) << where;
        }

        h.f.options().showEquator = h.f.options().showEcliptic = true;
        h.f.options().showEquatorialGrid = h.f.options().showHorizontalGrid = true;
        h.f.options().showCoordinates = h.f.options().showConstellationNames = true;
        h.f.options().showConstellationBorders = h.f.options().showConstellationFigures = true;
        h.f.AddBrightStar(p.a, p.up ? 80 : 10, 1.0, "A0");
        EXPECT_FALSE(h.f.Render().isNull()) << where;
      }
    }
  }
}

TEST(Landscape, MasksFollowTheSunWithNaturalColours) {
  LandscapeFolder folder;
  // Day mask white all over (the sky everywhere), twilight mask as usual,
  // night mask black all over.
  Uniform(3000, 534, qRgb(255, 255, 255)).save(folder.images() + "day.png");
  Uniform(3000, 534, qRgb(0, 0, 0)).save(folder.images() + "night.png");
  folder.Write("sun.cfg", "day.png\r\nmask.png\r\nnight.png\r\ncolour.png\r\n");
  const struct {
    bool natural;
    double sunDeg;
    int mask;
  } cases[] = {{true, 5, 0}, {true, -3, 1}, {true, -8, 2}, {false, 20, 2}};
  LayerHarness h(folder.path());
  for (const auto& c : cases) {
    SkyState& s = h.f.sky();
    h.f.options().landscapeFile = "sun.cfg";
    h.f.options().naturalSkyColors = c.natural;
    PutSun(s, 0, c.sunDeg);
    h.f.view.CentreOnPoint(180 * kDeg, 0);
    h.Draw({DrawLandscape});
    EXPECT_EQ(h.pictures.landscape().maskIndex(), c.mask) << c.sunDeg;
  }
}

TEST(HorizonGlow, DayStripByDayNightStripAddedAtNight) {
  LayerHarness h;
  SkyState& s = h.f.sky();
  h.f.options().naturalSkyColors = true;
  h.pictures.SetPicture(PictureKind::SkyGlow, 0, Uniform(200, 400, qRgb(150, 190, 250)));
  QImage night = Uniform(200, 400, qRgb(0, 0, 0));
  for (int y = 250; y < 400; ++y)
    for (int x = 3; x < 200; ++x) night.setPixel(x, y, qRgb(20, 20, 30));
  h.pictures.SetPicture(PictureKind::SkyGlow, 1, night);
  h.f.view.CentreOnPoint(180 * kDeg, 0);  // horizon on row 150

  PutSun(s, 30, 20);
  QImage img = h.Draw({DrawSkyColour, DrawHorizonGlow});
  // The day strip spans rows 50..449 from the left edge to the right one.
  EXPECT_EQ(img.pixel(5, 60), qRgb(150, 190, 250));
  EXPECT_EQ(img.pixel(395, 160), qRgb(150, 190, 250));
  EXPECT_EQ(img.pixel(5, 45), qRgb(160, 200, 255));  // the sky above it

  PutSun(s, 30, -30);
  img = h.Draw({DrawSkyColour, DrawHorizonGlow});
  // The night strip's glow sits over the horizon (its rows 250.. at 100..).
  EXPECT_EQ(img.pixel(100, 90), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(100, 110), qRgb(20, 20, 30));
  EXPECT_EQ(img.pixel(390, 110), qRgb(20, 20, 30));

  // Twilight: the glow adds to the sky colour, component by component.
  PutSun(s, 30, 0);
  img = h.Draw({DrawSkyColour, DrawHorizonGlow});
  EXPECT_EQ(img.pixel(100, 110), qRgb(74 + 20, 92 + 20, 147 + 30));
}

}  // namespace
}  // namespace orbisto
