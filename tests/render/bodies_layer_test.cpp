// The Sun, the Moon, the planets and their satellites on the chart: which
// phase picture the Moon shows, its darkening in an eclipse, the Sun's colour
// near the horizon, planets by day, star-like disc or picture by zoom, and
// satellites hidden behind their planet or placed where they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/coordinates.h"
#include "core/satellites.h"
#include "core/sky_state.h"
#include "layer_harness.h"

namespace orbisto {
namespace {

using test::LayerHarness;
using test::Uniform;

constexpr double kDeg = SkyState::degToRad;
constexpr double kPi = std::numbers::pi;
constexpr double kArcsec = kDeg / 3600.0;

QRgb PhaseColour(int n) { return qRgb(10 * n, 255 - 10 * n, 99); }

// Every body out of the way below the horizon, names off: a test then puts
// back the bodies it looks at.
void ClearBodies(SkyState& s, DisplayOptions& o) {
  for (BodyState& b : s.bodies) {
    b.altitude = -80 * kDeg;
    b.azimuth = 0;
  }
  o.showPlanetNames = false;
  s.sunMoonSeparation = 50;
}

void PutBody(SkyState& s, int i, double azimuthDeg, double altitudeDeg) {
  s.bodies[i].azimuth = azimuthDeg * kDeg;
  s.bodies[i].altitude = altitudeDeg * kDeg;
}

// The Moon at the view's centre (azimuth 180, altitude 60, on the meridian),
// full (no shadow), far from the Earth's shadow, at the place `lunation` of
// its month (0 new, 1 full, 2 new again) and about 55 pixels wide. Its
// ecliptic place is that of the centre, so that the ecliptic through it runs
// as it does in the sky; the Earth's longitude is set to give the lunation.
void PutMoon(SkyState& s, double lunation) {
  PutBody(s, kMoon, 180, 60);
  BodyState& m = s.bodies[kMoon];
  const double ra = s.localSiderealTime, dec = s.latitude - 30 * kDeg;
  const double ce = s.cosObliquity, se = s.sinObliquity;
  m.eclipticLongitude =
      NormalizeAngle(std::atan2(std::sin(ra) * ce + std::tan(dec) * se, std::cos(ra)));
  m.eclipticLatitude = std::asin(std::sin(dec) * ce - std::cos(dec) * se * std::sin(ra));
  m.distance = 1.0;  // no parallax to speak of
  s.earthLongitude = NormalizeAngle(m.eclipticLongitude + kPi * (1.0 - lunation));
  m.apparentDiameter = 0.05;
  m.illumination = 1.0;
  m.rightAscension = 0;
  m.declination = 0;
  s.bodies[kSun].rightAscension = 0;
  s.bodies[kSun].declination = 0;
}

void LoadPhasePictures(LayerHarness& h) {
  for (int n = 1; n <= 23; ++n)
    h.pictures.SetPicture(PictureKind::MoonPhase, n, Uniform(64, 64, PhaseColour(n)));
}

TEST(Moon, ThePhasePictureFollowsTheLunation) {
  const struct {
    double lunation;
    int picture;  // 0: a black disc
  } cases[] = {{0.02, 0}, {0.05, 2}, {0.5, 7},  {0.97, 13},
               {1.0, 11}, {1.5, 17}, {1.9, 22}, {1.96, 0}};
  for (const auto& c : cases) {
    LayerHarness h;
    SkyState& s = h.f.sky();
    ClearBodies(s, h.f.options());
    LoadPhasePictures(h);
    PutMoon(s, c.lunation);
    const QImage img = h.Draw({DrawSolarSystemBodies});
    EXPECT_EQ(img.pixel(200, 150), c.picture ? PhaseColour(c.picture) : qRgb(0, 0, 0))
        << c.lunation;
  }
}

// By day the sky shows round the Moon: near new Moon it is a black disc, and a
// phase picture shows its own colours, not the sky's added to them; the unlit
// part takes the sky's colour.
TEST(Moon, OverADaySky) {
  const struct {
    double lunation, illumination;
    QRgb centre;
  } cases[] = {{0.02, 0.0, qRgb(0, 0, 0)},
               {1.96, 0.0, qRgb(0, 0, 0)},
               {0.05, 1.0, PhaseColour(2)},
               {0.25, 0.0, qRgb(160, 200, 255)}};  // all in shadow: sky colour
  for (const auto& c : cases) {
    LayerHarness h;
    SkyState& s = h.f.sky();
    ClearBodies(s, h.f.options());
    LoadPhasePictures(h);
    h.f.options().naturalSkyColors = true;
    PutBody(s, kSun, 0, 30);
    PutMoon(s, c.lunation);
    s.bodies[kMoon].illumination = c.illumination;
    const QImage img = h.Draw({DrawSkyColour, DrawSolarSystemBodies});
    EXPECT_EQ(img.pixel(10, 10), qRgb(160, 200, 255));
    EXPECT_EQ(img.pixel(200, 150), c.centre) << c.lunation;
  }
}

TEST(Moon, DarkensInTheEarthsShadow) {
  const struct {
    double degreesFromAntisolarPoint;
    int level;  // of a picture at 200
  } cases[] = {{0.5, 50}, {0.8, 80}, {1.2, 143}, {1.4, 200}, {5.0, 200}};
  for (const auto& c : cases) {
    LayerHarness h;
    SkyState& s = h.f.sky();
    ClearBodies(s, h.f.options());
    for (int n = 1; n <= 23; ++n)
      h.pictures.SetPicture(PictureKind::MoonPhase, n, Uniform(64, 64, qRgb(200, 200, 200)));
    PutMoon(s, 1.0);
    // The geocentric places decide (the Sun at 0, 0).
    s.bodies[kSun].geoRightAscension = 0;
    s.bodies[kSun].geoDeclination = 0;
    s.bodies[kMoon].geoRightAscension = kPi;
    s.bodies[kMoon].geoDeclination = c.degreesFromAntisolarPoint * kDeg;
    const QImage img = h.Draw({DrawSolarSystemBodies});
    EXPECT_NEAR(qRed(img.pixel(200, 150)), c.level, 1) << c.degreesFromAntisolarPoint;
  }
}

// The unlit side: earthshine grey for a thin crescent, black for a half
// Moon; the lit side faces west (to the right, facing south), towards the Sun.
TEST(Moon, ShadowOnTheUnlitSide) {
  const struct {
    double lunation, illumination;
    QRgb dark;
  } cases[] = {{0.2, 0.1, qRgb(40, 40, 40)}, {0.5, 0.5, qRgb(0, 0, 0)}, {1.5, 0.5, qRgb(0, 0, 0)}};
  for (const auto& c : cases) {
    LayerHarness h;
    SkyState& s = h.f.sky();
    ClearBodies(s, h.f.options());
    LoadPhasePictures(h);
    PutMoon(s, c.lunation);
    s.bodies[kMoon].illumination = c.illumination;
    const QImage img = h.Draw({DrawSolarSystemBodies});
    const bool waxing = c.lunation < 1;
    const QRgb east = img.pixel(200 - 12, 150), west = img.pixel(200 + 12, 150);
    const QRgb lit =
        PhaseColour(static_cast<int>(RoundHalfAway(12 * c.lunation)) + (waxing ? 1 : -1));
    EXPECT_EQ(waxing ? east : west, c.dark) << c.lunation;
    if (c.illumination >= 0.5) {
      EXPECT_EQ(waxing ? west : east, lit) << c.lunation;
    }
  }
}

TEST(Sun, ReddensAndGrowsNearTheHorizon) {
  const struct {
    double altitudeDeg;
    QRgb colour;
    double diameter;
  } cases[] = {{2, qRgb(255, 143, 143), 0.0093 * 2000 + 8 / 1.5},
               {6, qRgb(255, 199, 199), 0.0093 * 2000 + 4 / 1.5},
               {10, qRgb(255, 255, 255), 0.0093 * 2000},
               {40, qRgb(255, 255, 255), 0.0093 * 2000}};
  for (const auto& c : cases) {
    LayerHarness h;
    SkyState& s = h.f.sky();
    ClearBodies(s, h.f.options());
    h.f.options().naturalSkyColors = true;
    h.f.view.zoom = 2;
    h.f.view.CentreOnPoint(180 * kDeg, c.altitudeDeg * kDeg);
    PutBody(s, kSun, 180, c.altitudeDeg);
    s.bodies[kSun].apparentDiameter = 0.0093;
    s.bodies[kSun].magnitude = 0;
    const QImage img = h.Draw({DrawSolarSystemBodies});
    double x, y;
    ASSERT_TRUE(h.Project(180, c.altitudeDeg, x, y));
    const int cx = static_cast<int>(RoundHalfAway(x)), cy = static_cast<int>(RoundHalfAway(y));
    EXPECT_EQ(img.pixel(cx, cy), c.colour) << c.altitudeDeg;
    int width = 0;
    for (int px = cx - 30; px <= cx + 30; ++px)
      if (img.pixel(px, cy) != qRgb(0, 0, 0)) ++width;
    EXPECT_NEAR(width, c.diameter, 1.0) << c.altitudeDeg;
  }
}

TEST(Planets, HiddenInDaylightWithNaturalColours) {
  const struct {
    bool natural;
    double sunDeg;
    bool planets;
  } cases[] = {{true, 5, false}, {true, 0, false}, {true, -1, true}, {false, 5, true}};
  for (const auto& c : cases) {
    LayerHarness h;
    SkyState& s = h.f.sky();
    ClearBodies(s, h.f.options());
    LoadPhasePictures(h);
    h.f.options().naturalSkyColors = c.natural;
    PutBody(s, kSun, 0, c.sunDeg);
    PutBody(s, kJupiter, 180, 60);
    s.bodies[kJupiter].magnitude = -2.5;
    s.bodies[kJupiter].apparentDiameter = 40 * kArcsec;
    PutBody(s, kMars, 175, 58);
    s.bodies[kMars].magnitude = -1;
    s.bodies[kMars].apparentDiameter = 10 * kArcsec;
    PutMoon(s, 0.5);
    s.bodies[kMoon].azimuth = 190 * kDeg;
    const QImage img = h.Draw({DrawSolarSystemBodies});
    double x, y;
    ASSERT_TRUE(h.Project(175, 58, x, y));
    EXPECT_EQ(img.pixel(200, 150), c.planets ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) << c.sunDeg;
    // Mars in its own colour.
    EXPECT_EQ(img.pixel(static_cast<int>(RoundHalfAway(x)), static_cast<int>(RoundHalfAway(y))),
              c.planets ? qRgb(255, 160, 160) : qRgb(0, 0, 0))
        << c.sunDeg;
    // The Moon is drawn by day as by night.
    ASSERT_TRUE(h.Project(190, 60, x, y));
    EXPECT_EQ(img.pixel(static_cast<int>(RoundHalfAway(x)), static_cast<int>(RoundHalfAway(y))),
              PhaseColour(7))
        << c.sunDeg;
  }
}

// Jupiter of magnitude -2.5 and 40 arcseconds: a star-like white disc while
// that is larger than its true size, its picture once it is not.
TEST(Planets, DiscOrPictureByZoom) {
  const struct {
    double zoom;
    int discWidth, pictureWidth;
  } cases[] = {{50, 17, 0}, {150, 0, 29}};
  for (const auto& c : cases) {
    LayerHarness h;
    SkyState& s = h.f.sky();
    ClearBodies(s, h.f.options());
    h.f.options().starSizeScale = 8;
    s.satelliteLibraryLoaded = false;
    h.pictures.SetPicture(PictureKind::Planet, 3, Uniform(64, 64, qRgb(220, 140, 60)));
    h.f.view.zoom = c.zoom;
    PutBody(s, kJupiter, 180, 60);
    s.bodies[kJupiter].magnitude = -2.5;
    s.bodies[kJupiter].apparentDiameter = 40 * kArcsec;
    const QImage img = h.Draw({DrawSolarSystemBodies});
    // The disc is white inside a grey outline.
    int disc = 0, picture = 0;
    for (int x = 150; x <= 250; ++x) {
      const QRgb p = img.pixel(x, 150);
      if (p == qRgb(255, 255, 255) || p == qRgb(100, 100, 100)) ++disc;
      if (p == qRgb(220, 140, 60)) ++picture;
    }
    EXPECT_EQ(disc, c.discWidth) << c.zoom;
    EXPECT_EQ(picture, c.pictureWidth) << c.zoom;
    EXPECT_EQ(img.pixel(200, 150), c.discWidth ? qRgb(255, 255, 255) : qRgb(220, 140, 60));
  }
}

// Saturn on 2026 December 15 (Meeus, chapter 45: B -6.14, P 3.54 degrees):
// the rings nearly edge-on, their major axis 2.27 globe radii from the
// centre and turned 3.5 degrees from the horizontal of a chart with north up,
// the right end up (the northern minor axis leans to the east, on the left).
// Measured from the moments of the lit pixels.
TEST(Planets, SaturnsRingsAsSeenOnTheDate) {
  LayerHarness h;
  SkyState& s = h.f.sky();
  ClearBodies(s, h.f.options());
  s.satelliteLibraryLoaded = false;
  h.pictures.SetPicture(PictureKind::Planet, 4, Uniform(100, 100, qRgb(200, 180, 120)));
  h.f.view.zoom = 1000;
  s.julianDay = 2461390.33333;
  MeanObliquity(s);
  s.nutationLongitude = s.nutationObliquity = 0;
  BodyState& b = s.bodies[kSaturn];
  b.eclipticLongitude = 7.948577 * kDeg;
  b.eclipticLatitude = -2.524517 * kDeg;
  b.distance = 9.123731;
  b.rightAscension = s.localSiderealTime;
  b.declination = 10 * kDeg;
  EquatorialToHorizontal(s, s.localSiderealTime, b.rightAscension, b.declination, b.azimuth,
                         b.altitude);
  h.f.view.CentreOnPoint(b.azimuth, b.altitude);
  b.magnitude = 0.5;
  b.apparentDiameter = 18.2 * kArcsec;  // 88 pixels at zoom 1000
  const QImage img = h.Draw({DrawSolarSystemBodies});
  double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != 0) {
        n += 1;
        sx += x;
        sy += y;
        sxx += double(x) * x;
        syy += double(y) * y;
        sxy += double(x) * y;
      }
  ASSERT_GT(n, 1000);
  const double mx = sx / n, my = sy / n;
  const double cxx = sxx / n - mx * mx, cyy = syy / n - my * my, cxy = sxy / n - mx * my;
  EXPECT_NEAR(mx, 200, 1.0);
  EXPECT_NEAR(my, 150, 1.0);
  const double angle = 0.5 * std::atan2(2 * cxy, cxx - cyy) / kDeg;
  EXPECT_NEAR(angle, -3.54, 0.5);
  // Extents along the major axis (the rings, 2 x 2.27 radii) and across it
  // (the globe's polar diameter, 0.90 of the equatorial one, the rings being
  // thinner than that).
  const double ca = std::cos(angle * kDeg), sa = std::sin(angle * kDeg);
  double along = 0, across = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != 0) {
        along = std::max(along, std::fabs((x + 0.5 - mx) * ca + (y + 0.5 - my) * sa));
        across = std::max(across, std::fabs(-(x + 0.5 - mx) * sa + (y + 0.5 - my) * ca));
      }
  const double globeRadius = 18.2 * kArcsec * 1e6 / 2;
  EXPECT_NEAR(along, 2.27 * globeRadius, 2.0);
  EXPECT_NEAR(across, 0.904 * globeRadius, 2.0);
}

// Jupiter where the sky state puts it, on the meridian, its satellites' offsets
// given east and north of it.
struct JupiterSky {
  explicit JupiterSky(LayerHarness& h, double zoom, double apparentDiameter) : h(h) {
    SkyState& s = h.f.sky();
    ClearBodies(s, h.f.options());
    s.satelliteLibraryLoaded = true;
    h.f.view.zoom = zoom;
    BodyState& j = s.bodies[kJupiter];
    j.rightAscension = s.localSiderealTime;
    j.declination = 10 * kDeg;
    EquatorialToHorizontal(s, s.localSiderealTime, j.rightAscension, j.declination, j.azimuth,
                           j.altitude);
    j.magnitude = -2.5;
    j.apparentDiameter = apparentDiameter;
    h.f.view.CentreOnPoint(j.azimuth, j.altitude);
    Moonrel(*s.planetLibrary, s.julianDay - 0.001, kSatellitesOfJupiter, earlierX, earlierY);
    for (int k = 1; k <= 4; ++k) {
      s.satelliteX[kSatellitesOfJupiter][k] = earlierX[k];
      s.satelliteY[kSatellitesOfJupiter][k] = earlierY[k];
      s.satelliteMagnitude[kSatellitesOfJupiter][k - 1] = 5;
    }
  }
  LayerHarness& h;
  double earlierX[9] = {}, earlierY[9] = {};
};

int LitPixels(const QImage& img, int width, int height) {
  int n = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != 0) ++n;
  return n;
}

TEST(Satellites, OneBehindItsPlanetIsNotDrawn) {
  // Jupiter made large enough that every satellite lies within its disc (and
  // too large for its picture to be drawn): whether a satellite shows depends
  // only on its motion, east (behind the planet) or west (in front of it).
  const struct {
    double eastwardMotionArcsec;
    bool drawn;
  } cases[] = {{+1, false}, {-1, true}, {0, true}};
  for (const auto& c : cases) {
    LayerHarness h;
    JupiterSky sky(h, 150, 0.01);
    SkyState& s = h.f.sky();
    for (int k = 2; k <= 4; ++k) s.satelliteX[kSatellitesOfJupiter][k] += 1;  // behind
    s.satelliteX[kSatellitesOfJupiter][1] += c.eastwardMotionArcsec;
    const QImage img = h.Draw({DrawSolarSystemBodies});
    EXPECT_EQ(LitPixels(img, 400, 300) > 0, c.drawn) << c.eastwardMotionArcsec;
  }
}

// A satellite 100 arcseconds east of Jupiter is drawn 100 arcseconds from it on
// the chart, towards increasing right ascension, whatever Jupiter's altitude.
TEST(Satellites, DrawnAtTheirOffsetsOnTheSky) {
  for (double northArcsec : {0.0, 60.0}) {
    LayerHarness h;
    JupiterSky sky(h, 150, 40 * kArcsec);
    SkyState& s = h.f.sky();
    s.satelliteX[kSatellitesOfJupiter][1] = 100;
    s.satelliteY[kSatellitesOfJupiter][1] = northArcsec;
    sky.earlierX[1] = 100;
    for (int k = 2; k <= 4; ++k)
      s.satelliteX[kSatellitesOfJupiter][k] = 20000;  // far off the window
    const QImage img = h.Draw({DrawSolarSystemBodies});
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x)
        if ((img.pixel(x, y) & 0xFFFFFF) != 0) sx += x, sy += y, ++n;
    ASSERT_GT(n, 0);
    const BodyState& j = s.bodies[kJupiter];
    double jx, jy;
    h.f.view.ProjectToScreen(j.azimuth, j.altitude, jx, jy);
    const double dx = sx / n + 0.5 - RoundHalfAway(jx), dy = sy / n + 0.5 - RoundHalfAway(jy);
    const double expected = std::hypot(100.0, northArcsec) * kArcsec * 150000;
    EXPECT_NEAR(std::hypot(dx, dy), expected, 2.0) << northArcsec;
    // East: the way right ascension grows on the chart.
    double a, alt, ex, ey;
    EquatorialToHorizontal(s, s.localSiderealTime, j.rightAscension + 0.001, j.declination, a, alt);
    h.f.view.ProjectToScreen(a, alt, ex, ey);
    const double eastX = ex - jx, eastY = ey - jy;
    const double along = (dx * eastX + dy * eastY) / std::hypot(eastX, eastY);
    EXPECT_NEAR(along, 100 * kArcsec * 150000, 2.0) << northArcsec;
  }
}

TEST(SmallBodies, CometsAndAsteroidsAtNightOnly) {
  const struct {
    double sunDeg;
    bool drawn;
  } cases[] = {{-20, true}, {-9, false}};
  for (const auto& c : cases) {
    LayerHarness h;
    SkyState& s = h.f.sky();
    h.f.options().naturalSkyColors = true;
    h.f.options().showComets = h.f.options().showAsteroids = true;
    h.f.options().cometNamesFont = h.f.options().asteroidNamesFont;
    PutBody(s, kSun, 0, c.sunDeg);
    h.pictures.SetPicture(PictureKind::Comet, 0, Uniform(50, 50, qRgb(0, 120, 200)));
    CometRecord comet;
    comet.azimuth = 180 * kDeg;
    comet.altitude = 60 * kDeg;
    comet.magnitude = 1;  // a 13-pixel picture at zoom 1, not darkened
    s.comets = {comet};
    AsteroidRecord asteroid;
    asteroid.azimuth = 170 * kDeg;
    asteroid.altitude = 60 * kDeg;
    asteroid.magnitude = -1;  // a disc 6 pixels wide
    s.asteroids = {asteroid};
    const QImage img = h.Draw({DrawCometsAndAsteroids});
    EXPECT_EQ(img.pixel(200, 150) == qRgb(0, 120, 200), c.drawn) << c.sunDeg;
    double x, y;
    ASSERT_TRUE(h.Project(170, 60, x, y));
    bool white = false;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (img.pixel(static_cast<int>(x) + dx, static_cast<int>(y) + dy) == qRgb(255, 255, 255))
          white = true;
    EXPECT_EQ(white, c.drawn) << c.sunDeg;
  }
}

// The element lists' names are single-byte text: two names that differ only
// in a letter above 127 are labelled differently (read as UTF-8, both would
// be the same replacement character).
TEST(SmallBodies, LabelsReadNamesAsSingleByteText) {
  QImage labels[2];
  const char* names[2] = {"Br\xE9hat", "Br\xE8hat"};
  for (int k = 0; k < 2; ++k) {
    LayerHarness h;
    SkyState& s = h.f.sky();
    h.f.options().showComets = true;
    CometRecord comet;
    comet.name = names[k];
    comet.azimuth = 180 * kDeg;
    comet.altitude = 60 * kDeg;
    comet.magnitude = 1;
    s.comets = {comet};
    labels[k] = h.Draw({DrawCometsAndAsteroids});
  }
  EXPECT_NE(labels[0], labels[1]);
}

// Through the whole drawing pass: the pictures handed to the pass are the
// ones drawn.
TEST(Bodies, ThePassDrawsThePicturesItIsGiven) {
  LayerHarness h;
  SkyState& s = h.f.sky();
  h.f.AddBrightStar(0, 10, 3, "A0");  // the pass needs a bright star
  ClearBodies(s, h.f.options());
  h.f.options().showStatusLine = false;
  LoadPhasePictures(h);
  PutMoon(s, 0.5);
  QImage img = h.f.Render();
  EXPECT_EQ(img.pixel(200, 150), PhaseColour(7));
  h.f.inputs.pictures = nullptr;
  img = h.f.Render();
  EXPECT_EQ(img.pixel(200, 150), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace orbisto
