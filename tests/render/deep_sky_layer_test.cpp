// Deep-sky objects on the chart: which get an ellipse (open clusters none),
// galaxy cores, pictures for globular clusters and the named objects, their
// darkening, their orientation on the sky under every mirror, and the
// objects hidden inside a neighbour's picture.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <string>

#include "catalogs/deep_sky_pictures.h"
#include "core/coordinates.h"
#include "core/sky_state.h"
#include "layer_harness.h"

namespace orbisto {
namespace {

using test::LayerHarness;
using test::Uniform;

constexpr double kDeg = SkyState::degToRad;

// One object on the meridian at declination 10 (altitude 55 here), the view
// centred on it; its zone stands high enough not to be culled.
DeepSkyRecord& AddObject(LayerHarness& h, const char* name, const char* type,
                         const char* objectClass, double magnitude, double largeArcmin,
                         double smallArcmin, int positionAngle = 255) {
  SkyState& s = h.f.sky();
  CatalogueSet& c = h.f.catalogues();
  DeepSkyRecord& r = c.deepSky.Append();
  r = DeepSkyRecord{};
  r.rightAscension = static_cast<float>(s.localSiderealTime);
  r.declination = static_cast<float>(10 * kDeg);
  r.magnitude = static_cast<float>(magnitude);
  r.largeSize = static_cast<float>(largeArcmin / 60 * kDeg);
  r.smallSize = static_cast<float>(smallArcmin / 60 * kDeg);
  r.positionAngle = static_cast<std::uint8_t>(positionAngle);
  std::strncpy(r.name, name, sizeof r.name - 1);
  std::strncpy(r.typeCode, type, sizeof r.typeCode - 1);
  std::strncpy(r.objectClass, objectClass, sizeof r.objectClass - 1);
  EquatorialToHorizontal(s, s.localSiderealTime, r.rightAscension, r.declination, r.azimuth,
                         r.altitude);
  for (int z = 1; z <= kCatalogueZoneCount; ++z) c.deepSkyZones[z].end = c.deepSky.count;
  c.deepSkyZones[1].centreAltitude = 1.0;
  ResolveDeepSkyPictures(c);
  h.f.view.CentreOnPoint(r.azimuth, r.altitude);
  return r;
}

// Grey levels at zoom 4 with a star size of 3: the ellipse g = 13 / 3 = 4,
// a galaxy's core g + 50.
TEST(DeepSky, EllipsesByTypeAndNoneForOpenClusters) {
  const struct {
    const char* type;
    const char* objectClass;
    int centre, edge;
  } cases[] = {
      {" Oc", "II2m", 0, 0},  // open cluster: its stars are drawn, not an ellipse
      {" Gx", "Sb", 54, 4},   // galaxy: ellipse and brighter core
      {" Gx", "Irr", 4, 4},   // irregular galaxy: no core
      {"Neb", "", 4, 4},      // nebula: ellipse
      {" Pl", "", 4, 4},
  };
  for (const auto& c : cases) {
    LayerHarness h;
    h.f.view.zoom = 4;
    AddObject(h, "NGC 1", c.type, c.objectClass, 8, 30, 30);
    const QImage img = h.Draw({DrawDeepSkyObjects});
    EXPECT_EQ(qRed(img.pixel(200, 150)), c.centre) << c.type << " " << c.objectClass;
    // a = b = 30 arcmin x 4000 / 2 = 17.5 pixels; 12 pixels from the centre
    // is inside the ellipse but outside the core.
    int edge = 0;
    for (const auto& d : {std::pair{12, 0}, {-12, 0}, {0, 12}, {0, -12}})
      edge = std::max(edge, qRed(img.pixel(200 + d.first, 150 + d.second)));
    EXPECT_EQ(edge, c.edge) << c.type << " " << c.objectClass;
  }
}

TEST(DeepSky, TooFaintOrTooSmallOrTooLowIsNotDrawn) {
  const struct {
    double zoom, magnitude, size;
    bool drawn;
  } cases[] = {
      {4, 8, 30, true},   {4, 9.8, 30, false},  // beyond zoom / 1.3 + 6.5 = 9.58
      {1, 6, 100, false},                       // grey level 10.5 / 3 = 3 at zoom 1: names only
      {2, 6, 100, true},                        // grey level 13 / 3 = 4 at zoom 2
      {4, 8, 0.5, false},                       // under a pixel
  };
  for (const auto& c : cases) {
    LayerHarness h;
    h.f.options().starSizeScale = 8;
    h.f.view.zoom = c.zoom;
    AddObject(h, "NGC 2", " Gx", "E", c.magnitude, c.size, c.size);
    const QImage img = h.Draw({DrawDeepSkyObjects});
    EXPECT_EQ(img.pixel(200, 150) != qRgb(0, 0, 0), c.drawn) << c.zoom << " " << c.magnitude;
  }
  // Not while the Sun is up with natural colours.
  LayerHarness h;
  h.f.view.zoom = 4;
  AddObject(h, "NGC 3", " Gx", "E", 8, 30, 30);
  h.f.options().naturalSkyColors = true;
  h.f.sky().bodies[kSun].altitude = -5 * kDeg;
  EXPECT_EQ(h.Draw({DrawDeepSkyObjects}).pixel(200, 150), qRgb(0, 0, 0));
}

// A picture with north-east red, north-west green and the south blue: the
// photographs are north up and east on the left.
QImage Compass() {
  QImage img(120, 120, QImage::Format_RGB32);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x)
      img.setPixel(x, y, y >= 60 ? qRgb(0, 0, 200) : x < 60 ? qRgb(200, 0, 0) : qRgb(0, 200, 0));
  return img;
}

// The pixel of a chart at a number of pixels north and east of an object,
// along the screen directions of north and east there.
class SkyCompass {
 public:
  SkyCompass(LayerHarness& h, const DeepSkyRecord& r, const QImage& img) : img_(img) {
    const SkyState& s = h.f.sky();
    const ViewFrame f = h.f.view.Frame();
    double a, alt;
    f.ProjectToScreen(r.azimuth, r.altitude, x0_, y0_);
    EquatorialToHorizontal(s, s.localSiderealTime, r.rightAscension, r.declination + 0.001, a, alt);
    f.ProjectToScreen(a, alt, xn_, yn_);
    EquatorialToHorizontal(s, s.localSiderealTime, r.rightAscension + 0.001, r.declination, a, alt);
    f.ProjectToScreen(a, alt, xe_, ye_);
    ln_ = std::hypot(xn_ - x0_, yn_ - y0_);
    le_ = std::hypot(xe_ - x0_, ye_ - y0_);
  }
  QRgb operator()(double north, double east) const {
    return img_.pixel(static_cast<int>(x0_ + north * (xn_ - x0_) / ln_ + east * (xe_ - x0_) / le_),
                      static_cast<int>(y0_ + north * (yn_ - y0_) / ln_ + east * (ye_ - y0_) / le_));
  }

 private:
  const QImage& img_;
  double x0_, y0_, xn_, yn_, xe_, ye_, ln_, le_;
};

// Every globular cluster shows the picture of M 3, framed so that its size
// spans 1 / 1.3 of the picture, turned so that north and east on it lie
// towards north and east on the sky, with or without the mirrors.
TEST(DeepSky, GlobularClustersShowTheirPictureTheRightWayRound) {
  const struct {
    bool invertH, invertV;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const auto& c : cases) {
    LayerHarness h;
    h.pictures.SetPicture(PictureKind::DeepSky, kGlobularClusterPicture, Compass());
    h.f.view.zoom = 10;
    h.f.view.invertHorizontal = c.invertH;
    h.f.view.invertVertical = c.invertV;
    const DeepSkyRecord& r = AddObject(h, "NGC 5272", " Gb", "VI", 1, 20, 20);
    const QImage img = h.Draw({DrawDeepSkyObjects});
    const SkyCompass at(h, r, img);
    // 20 arcmin at zoom 10: a = 29 pixels, the picture 76 pixels wide.
    EXPECT_EQ(at(15, 15), qRgb(200, 0, 0)) << c.invertH << c.invertV;   // north-east
    EXPECT_EQ(at(15, -15), qRgb(0, 200, 0)) << c.invertH << c.invertV;  // north-west
    EXPECT_EQ(at(-15, 0), qRgb(0, 0, 200)) << c.invertH << c.invertV;   // south
    // The picture's edge: 1.3 times the half size from the centre.
    EXPECT_NE(at(-0.9 * 1.3 * 29, 0), qRgb(0, 0, 0));
    EXPECT_EQ(at(-1.2 * 1.3 * 29, 0), qRgb(0, 0, 0));
  }
}

TEST(DeepSky, PicturesDarkenForFaintObjectsAtLowZoom) {
  const struct {
    double zoom, magnitude;
    int level;  // of a picture at 200
  } cases[] = {{2, 7, 200 / 16}, {40, 9, 100}, {10, 1, 200}, {10, 0, 200}};
  for (const auto& c : cases) {
    LayerHarness h;
    h.pictures.SetPicture(PictureKind::DeepSky, kGlobularClusterPicture,
                          Uniform(80, 80, qRgb(200, 200, 200)));
    h.f.view.zoom = c.zoom;
    AddObject(h, "NGC 6205", " Gb", "V", c.magnitude, 300 / c.zoom, 300 / c.zoom);
    const QImage img = h.Draw({DrawDeepSkyObjects});
    EXPECT_NEAR(qRed(img.pixel(200, 150)), c.level, 1) << c.zoom << " " << c.magnitude;
  }
}

// A photograph whose field the data folder lists is laid on that field, not
// on the catalogue size: M 31 (189 arcmin, which would make a picture 4.1
// degrees wide) with a photograph 2 degrees wide at zoom 2 (70 pixels), north
// and east on it towards north and east on the sky under every mirror.
TEST(DeepSky, APhotographLiesOnItsOwnField) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = dir.path().toStdString();
  ASSERT_TRUE(QDir(dir.path()).mkpath("images"));
  ASSERT_TRUE(Compass().save(dir.path() + "/images/M31.jpg", "JPG"));
  const struct {
    bool invertH, invertV;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const auto& c : cases) {
    LayerHarness h(folder);
    h.f.view.zoom = 2;
    h.f.view.invertHorizontal = c.invertH;
    h.f.view.invertVertical = c.invertV;
    const DeepSkyRecord& r =
        AddObject(h, "M 31", " Gx", "SA(s)b", 1, 189, 62, 35);  // bright: not darkened
    {
      QFile fields(dir.path() + "/images/deep_sky_fields.txt");
      ASSERT_TRUE(fields.open(QIODevice::WriteOnly));
      fields.write(QString("# name RA Dec width\nM31.jpg %1 %2 2.0\n")
                       .arg(r.rightAscension / kDeg, 0, 'f', 6)
                       .arg(r.declination / kDeg, 0, 'f', 6)
                       .toLatin1());
    }
    h.pictures.LoadPicture({PictureKind::DeepSky, 1, folder + "/images/M31.jpg"});
    ASSERT_TRUE(h.pictures.DeepSkyFieldOf(1).known);
    h.pictures.SetPicture(PictureKind::DeepSky, 1, Compass());  // the exact colours
    const QImage img = h.Draw({DrawDeepSkyObjects});
    const SkyCompass at(h, r, img);
    const double half = 1.0 * kDeg * 2000;                              // 34.9 pixels
    EXPECT_EQ(at(12, 12), qRgb(200, 0, 0)) << c.invertH << c.invertV;   // north-east
    EXPECT_EQ(at(12, -12), qRgb(0, 200, 0)) << c.invertH << c.invertV;  // north-west
    EXPECT_EQ(at(-12, 0), qRgb(0, 0, 200)) << c.invertH << c.invertV;   // south
    EXPECT_NE(at(-0.85 * half, 0), qRgb(0, 0, 0)) << c.invertH << c.invertV;
    EXPECT_EQ(at(-1.1 * half, 0), qRgb(0, 0, 0)) << c.invertH << c.invertV;
    EXPECT_EQ(at(0, 1.1 * half), qRgb(0, 0, 0)) << c.invertH << c.invertV;
  }
}

// M 32 and M 110 lie inside the picture of M 31 and are not drawn over it;
// without pictures they get their ellipses.
TEST(DeepSky, NeighboursInsideAPictureAreLeftOut) {
  for (bool pictures : {true, false}) {
    LayerHarness h;
    h.f.options().showDeepSkyPictures = pictures;
    h.f.view.zoom = 4;
    AddObject(h, "M 32", " Gx", "cE2", 8, 30, 20);
    const QImage img = h.Draw({DrawDeepSkyObjects});
    EXPECT_EQ(img.pixel(200, 150) != qRgb(0, 0, 0), !pictures);
  }
  // A picture that is not loaded: the object is an ellipse after all.
  LayerHarness h;
  h.f.view.zoom = 4;
  AddObject(h, "M 51", " Gx", "Sbc", 1, 30, 30);
  EXPECT_EQ(qRed(h.Draw({DrawDeepSkyObjects}).pixel(200, 150)), 54);
  h.pictures.SetPicture(PictureKind::DeepSky, 7, Uniform(80, 80, qRgb(90, 90, 90)));
  EXPECT_EQ(qRed(h.Draw({DrawDeepSkyObjects}).pixel(200, 150)), 90);
}

}  // namespace
}  // namespace orbisto
