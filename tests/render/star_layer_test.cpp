// Stars as the chart draws them: sizes and kinds by magnitude, discs in their
// spectral colours on the pixel the projection gives, pictures, labels, the
// horizon and the Sun's altitude.
#include "render/star_layer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chart_fixture.h"
#include "render/star_pictures.h"

namespace orbisto {
namespace {

using test::AnyPixelNear;
using test::ChartFixture;
using test::LitPixels;

constexpr double kDeg = SkyState::degToRad;

struct MarkCase {
  const char* what;
  StarCatalogue catalogue;
  double magnitude, starScale;
  bool realistic;
  StarMark::Kind kind;
  double size;    // before rounding
  double radius;  // discs
  int intensity;  // pixels
  int picture;    // pictures
};

TEST(MarkForStar, SizesFollowMagnitudeAndCatalogue) {
  // Zoom 1 with "Magnitude zero : 3 pixel(s)": star scale 2.5 + 3 = 5.5.
  const MarkCase cases[] = {
      {"magnitude 0: a disc of radius 3", StarCatalogue::kBright, 0, 5.5, false, StarMark::kDisc,
       5.5, 3, 385, 0},
      {"magnitude 2: a disc of radius 1", StarCatalogue::kBright, 2, 5.5, false, StarMark::kDisc,
       2.444, 1, 171, 0},
      {"magnitude 4.5: one grey pixel", StarCatalogue::kBright, 4.5, 5.5, false, StarMark::kPixel,
       0.883, 0, 62, 0},
      {"magnitude 6: a pixel", StarCatalogue::kBright, 6, 5.5, false, StarMark::kPixel, 0.483, 0,
       34, 0},
      {"magnitude 6.5: still a pixel", StarCatalogue::kBright, 6.5, 5.5, false, StarMark::kPixel,
       0.395, 0, 28, 0},
      {"too dim for a pixel", StarCatalogue::kBright, 7.5, 5.5, false, StarMark::kNothing, 0.263, 0,
       18, 0},
      {"Sirius, realistic: a picture 13 wide", StarCatalogue::kBright, -1.46, 5.5, true,
       StarMark::kPicture, 6.97, 0, 488, 13},
      {"realistic but small: a disc", StarCatalogue::kBright, 2, 5.5, true, StarMark::kDisc, 2.444,
       1, 171, 0},
      {"Sky2000 folds negative magnitudes", StarCatalogue::kSky2000, -2.5, 10, false,
       StarMark::kDisc, 11.6, 6, 812, 0},
      {"Sky2000 picture (s + 1)^1.3", StarCatalogue::kSky2000, 0, 10, true, StarMark::kPicture, 8,
       0, 560, 17},
      {"Tycho-2 picture from 7 on, (s + 4)^1.3", StarCatalogue::kTycho2, 0, 12, true,
       StarMark::kPicture, 7.8, 0, 546, 24},
      {"Tycho-2 below its picture threshold", StarCatalogue::kTycho2, 0, 10, true, StarMark::kDisc,
       6.5, 3.5, 455, 0},
      {"Tycho-2 part 2 does not fold", StarCatalogue::kTycho2Faint, -1, 10, false, StarMark::kDisc,
       9.1, 4.5, 637, 0},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.what);
    const StarMark m = MarkForStar(c.catalogue, c.magnitude, c.starScale, c.realistic);
    EXPECT_EQ(m.kind, c.kind);
    EXPECT_NEAR(m.size, c.size, 0.01);
    EXPECT_EQ(m.intensity, c.intensity);
    if (c.kind == StarMark::kDisc) {
      EXPECT_DOUBLE_EQ(m.radius, c.radius);
    }
    if (c.kind == StarMark::kPicture) {
      EXPECT_EQ(m.picturePixels, c.picture);
    }
  }
}

TEST(MarkForStar, Hr1949IsNeverADisc) {
  const StarMark m = MarkForStar(StarCatalogue::kBright, 0, 5.5, false, true);
  EXPECT_EQ(m.kind, StarMark::kPixel);
  const StarMark other = MarkForStar(StarCatalogue::kSky2000, 0, 5.5, false, true);
  EXPECT_EQ(other.kind, StarMark::kDisc);  // only the bright-star catalogue knows it
}

// A magnitude-0 star of each spectral letter lands on the pixel the projection
// gives, as a disc 6 pixels across in the colour of its letter.
TEST(DrawStars, DiscLandsOnItsProjectedPixelInItsSpectralColour) {
  const struct {
    const char* spectral;
    QColor colour;
  } cases[] = {
      {"O5", QColor(170, 170, 255)},    {"B2", QColor(200, 200, 255)},
      {"A0", QColor(255, 255, 255)},    {"F5", QColor(160, 255, 160)},
      {"g8III", QColor(255, 255, 150)}, {"K0", QColor(255, 190, 190)},
      {"M2", QColor(255, 160, 160)},    {"C5", QColor(255, 255, 255)},
      {"", QColor(255, 255, 255)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spectral);
    ChartFixture f;
    StarRecord& star = f.AddBrightStar(183, 58, 0.0, c.spectral);
    star.colorIndex = -30;  // a blue star's B-V: the colour comes from the letter alone
    double x, y;
    ASSERT_GT(f.view.ProjectToScreen(star.azimuth, star.altitude, x, y), 0);
    const int px = static_cast<int>(std::round(x)), py = static_cast<int>(std::round(y));
    const QImage img = f.Render();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(QColor(img.pixel(px, py)), c.colour);
    // Six pixels across: x - 3 .. x + 2, outlined in grey.
    EXPECT_EQ(img.pixel(px - 3, py), qRgb(100, 100, 100));
    EXPECT_EQ(img.pixel(px + 2, py), qRgb(100, 100, 100));
    EXPECT_EQ(img.pixel(px - 4, py) & 0xFFFFFF, 0u);
    EXPECT_EQ(img.pixel(px + 3, py) & 0xFFFFFF, 0u);
    EXPECT_EQ(LitPixels(img, px - 10, py - 10, px + 10, py + 10), 32);  // a 6-pixel disc
  }
}

TEST(DrawStars, FaintStarsAreSingleGreyPixelsAndSmallDiscsWhite) {
  ChartFixture f;
  f.AddBrightStar(170, 55, 4.5, "K0");  // size 0.88: one pixel of grey 62
  f.AddBrightStar(190, 62, 2.0, "K0");  // size 2.44: a tiny disc, never the K colour
  f.AddBrightStar(180, 50, 7.0, "K0");  // beyond the limit of 6.5 at zoom 1
  const QImage img = f.Render();
  double x, y;
  f.view.ProjectToScreen(170 * kDeg, 55 * kDeg, x, y);
  const int px = static_cast<int>(std::round(x)), py = static_cast<int>(std::round(y));
  EXPECT_EQ(img.pixel(px, py), qRgb(62, 62, 62));
  EXPECT_EQ(LitPixels(img, px - 5, py - 5, px + 5, py + 5), 1);

  f.view.ProjectToScreen(190 * kDeg, 62 * kDeg, x, y);
  const int qx = static_cast<int>(std::round(x)), qy = static_cast<int>(std::round(y));
  EXPECT_GT(LitPixels(img, qx - 3, qy - 3, qx + 3, qy + 3), 0);
  EXPECT_FALSE(AnyPixelNear(img, qx - 3, qy - 3, qx + 3, qy + 3, QColor(255, 190, 190), 0));

  f.view.ProjectToScreen(180 * kDeg, 50 * kDeg, x, y);
  EXPECT_EQ(LitPixels(img, static_cast<int>(x) - 5, static_cast<int>(y) - 5,
                      static_cast<int>(x) + 5, static_cast<int>(y) + 5),
            0);
}

TEST(DrawStars, NoStarBelowTheHorizon) {
  // The polar chart places points below the horizon outside its circle (it
  // does not hide them itself): the star layer must leave them out.
  ChartFixture f;
  f.view.projection = 1;
  f.view.zoom = 0.12;  // R = 120: the whole chart and its outside in a 400 x 300 window
  f.view.SetHomePointing();
  f.view.viewTilt = 0;
  f.options().horizonColor = 0;  // the polar chart's horizon line, in black
  for (int a = 0; a < 360; a += 30) f.AddBrightStar(a, -0.5, -1.0, "A0");
  f.AddBrightStar(45, 0.0, -1.0, "A0");  // exactly on the horizon: drawn
  const QImage img = f.Render();
  double x, y;
  f.view.ProjectToScreen(45 * kDeg, 0, x, y);
  const int near = LitPixels(img, static_cast<int>(x) - 4, static_cast<int>(y) - 4,
                             static_cast<int>(x) + 4, static_cast<int>(y) + 4);
  EXPECT_GT(near, 0);
  EXPECT_EQ(LitPixels(img, 0, 0, 399, 299), near);
}

TEST(DrawStars, RealisticBrightStarIsAGlowPictureNotADisc) {
  ChartFixture f;
  f.options().realisticStars = true;
  StarRecord& sirius = f.AddBrightStar(180, 60, -1.46, "A1V");
  double x, y;
  f.view.ProjectToScreen(sirius.azimuth, sirius.altitude, x, y);
  const QImage img = f.Render();
  const int px = static_cast<int>(std::round(x)), py = static_cast<int>(std::round(y));
  // The 13 x 13 square starting at the rounded position minus half of 13.94.
  const int left = static_cast<int>(px - 6.97), top = static_cast<int>(py - 6.97);
  EXPECT_GT(LitPixels(img, left, top, left + 12, top + 12), 9);
  // Nothing of it outside its square (planets elsewhere on the chart aside).
  EXPECT_EQ(LitPixels(img, left - 15, top - 15, left + 27, top + 27),
            LitPixels(img, left, top, left + 12, top + 12));
  EXPECT_FALSE(AnyPixelNear(img, 0, 0, 399, 299, QColor(100, 100, 100), 0));  // no disc outline
  // A white-hot centre (the square's truncated corner puts it a pixel up and left).
  EXPECT_TRUE(AnyPixelNear(img, px - 1, py - 1, px + 1, py + 1, QColor(255, 255, 255), 10));
}

TEST(DrawStars, GlowPicturesCombineByOr) {
  // Two overlapping glows: where both are lit the result is at least as bright
  // as either, never darker (a plain copy would cut the first one off).
  ChartFixture f;
  f.options().realisticStars = true;
  f.view.zoom = 3;  // star scale 10.5: big pictures
  f.AddBrightStar(180, 60, -1.0, "M0");
  ChartFixture g;
  g.options().realisticStars = true;
  g.view.zoom = 3;
  g.AddBrightStar(180, 60, -1.0, "M0");
  g.AddBrightStar(180.08, 60, -1.0, "B0");
  const QImage one = f.Render(), two = g.Render();
  int darker = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      const QRgb a = one.pixel(x, y), b = two.pixel(x, y);
      if (qRed(b) < qRed(a) || qGreen(b) < qGreen(a) || qBlue(b) < qBlue(a)) ++darker;
    }
  EXPECT_EQ(darker, 0);
}

TEST(DrawStars, SunAboveMinusOneDegreeHidesTheBrightStars) {
  const struct {
    double sunDeg;
    bool natural;
    bool drawn;
  } cases[] = {{5, true, false}, {-0.5, true, false}, {-5, true, true}, {30, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sunDeg);
    ChartFixture f;
    f.options().naturalSkyColors = c.natural;
    f.sky().bodies[kSun].altitude = c.sunDeg * kDeg;
    f.sky().sunMoonSeparation = 50;
    f.AddBrightStar(180, 60, -1.0, "A0");
    const QImage img = f.Render();
    double x, y;
    f.view.ProjectToScreen(180 * kDeg, 60 * kDeg, x, y);
    EXPECT_EQ(
        AnyPixelNear(img, static_cast<int>(x) - 4, static_cast<int>(y) - 4, static_cast<int>(x) + 4,
                     static_cast<int>(y) + 4, QColor(255, 255, 255), 0),
        c.drawn);
  }
}

// Pixels in the label colour right of and above a star.
bool LabelNear(const QImage& img, double x, double y) {
  return AnyPixelNear(img, static_cast<int>(x) + 4, static_cast<int>(y) - 12,
                      static_cast<int>(x) + 30, static_cast<int>(y) + 8, QColor(250, 100, 100), 60);
}

TEST(DrawStars, LabelsOnlyForStarsBrightEnoughForTheZoom) {
  const struct {
    double zoom, magnitude;
    bool labelled;
  } cases[] = {
      {0.4, -1.0, false},                    // never below zoom 0.5
      {0.5, 1.0, true},                      // m < 2
      {0.5, 2.5, false},  {1.0, 3.9, true},  // m < 4
      {1.0, 4.1, false},  {2.0, 6.0, true},  // m < 8 (the star is still within the limit of 6.5)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " magnitude " << c.magnitude);
    ChartFixture f;
    f.options().showStarNames = true;
    f.options().starNameStyle = 3;  // Flamsteed numbers
    f.view.zoom = c.zoom;
    f.AddBrightStar(180, 60, c.magnitude, "A0", 0, "    ", 58);
    const QImage img = f.Render();
    double x, y;
    f.view.ProjectToScreen(180 * kDeg, 60 * kDeg, x, y);
    EXPECT_EQ(LabelNear(img, std::round(x), std::round(y)), c.labelled);
  }
}

TEST(DrawStars, StarsWithoutALabelOfTheStyleGetNone) {
  ChartFixture f;
  f.options().showStarNames = true;
  f.options().starNameStyle = 2;                   // Bayer letters
  f.AddBrightStar(175, 60, 1.0, "A0", 0, "Chi ");  // spelled "Khi" in the table
  f.AddBrightStar(185, 60, 1.0, "A0", 0, "Bet ");
  const QImage img = f.Render();
  double x, y;
  f.view.ProjectToScreen(175 * kDeg, 60 * kDeg, x, y);
  EXPECT_FALSE(LabelNear(img, std::round(x), std::round(y)));
  f.view.ProjectToScreen(185 * kDeg, 60 * kDeg, x, y);
  EXPECT_TRUE(LabelNear(img, std::round(x), std::round(y)));
}

TEST(StarLabel, BayerLettersFlamsteedNumbersAndProperNames) {
  auto star = [](const char* bayer, int flamsteed, int hr) {
    StarRecord s;
    std::snprintf(s.bayer, sizeof s.bayer, "%s", bayer);
    s.flamsteed = static_cast<std::uint8_t>(flamsteed);
    s.hr = hr;
    return s;
  };
  const struct {
    StarRecord star;
    int style;
    QString text;
    bool greek;
  } cases[] = {
      {star("Alp1", 0, 0), 2, QString(QChar(0x03B1)), true},  // the superscript digit is not shown
      {star("alp ", 0, 0), 2, QString(QChar(0x03B1)), true},  // case is ignored
      {star("Khi ", 0, 0), 2, QString(QChar(0x03C7)), true},
      {star("Chi ", 0, 0), 2, QString(), false},
      {star("Sig ", 0, 0), 2, QString(QChar(0x03C3)), true},  // not the final sigma
      {star("Ome2", 0, 0), 2, QString(QChar(0x03C9)), true},
      {star("Mu  ", 0, 0), 2, QString(QChar(0x03BC)), true},
      {star("    ", 0, 0), 2, QString(), false},
      {star("    ", 58, 0), 3, QString("58"), false},
      {star("    ", 0, 0), 3, QString(), false},
      {star("    ", 0, 897), 1, QString("ACAMAR"), false},
      {star("    ", 0, 1), 1, QString(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.star.bayer << " style " << c.style);
    bool greek = !c.greek;
    EXPECT_EQ(StarLabel(c.star, c.style, &greek), c.text);
    EXPECT_EQ(greek, c.greek);
  }
}

TEST(StarPictures, FourteenWhiteCentredGlowsOfTheirTint) {
  const StarPictures& p = StarPictures::Shared();
  for (int model : {1, 2}) {
    for (int t = 0; t < StarPictures::kTintCount; ++t) {
      const QImage& img = p.Picture(model, static_cast<StarPictures::Tint>(t));
      ASSERT_EQ(img.size(), QSize(100, 100));
      const QRgb centre = img.pixel(50, 50);
      EXPECT_GE(qRed(centre) + qGreen(centre) + qBlue(centre), 3 * 250) << model << " " << t;
      EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0u);
      EXPECT_EQ(img.pixel(99, 50) & 0xFFFFFF, 0u);
    }
  }
  // Model 1 is compact (dark 40 pixels out), model 2 reaches farther.
  EXPECT_EQ(p.Picture(1, StarPictures::kWhite).pixel(50 + 40, 50 + 3) & 0xFFFFFF, 0u);
  EXPECT_NE(p.Picture(2, StarPictures::kWhite).pixel(50 + 30, 50 + 3) & 0xFFFFFF, 0u);
  // The glow of an M star is redder than its blue, a B star's bluer than its red.
  const QRgb m = p.Picture(1, StarPictures::kM).pixel(50 + 12, 50 + 5);
  const QRgb b = p.Picture(1, StarPictures::kB).pixel(50 + 12, 50 + 5);
  EXPECT_GT(qRed(m), qBlue(m));
  EXPECT_GT(qBlue(b), qRed(b));
  EXPECT_EQ(StarPictures::TintOf('k'), StarPictures::kK);
  EXPECT_EQ(StarPictures::TintOf('W'), StarPictures::kWhite);
}

}  // namespace
}  // namespace orbisto

namespace orbisto {
namespace {

using test::ChartFixture;

TEST(DrawStars, FaintStarNeverDarkensATwilightSky) {
  ChartFixture f;
  f.options().naturalSkyColors = true;
  StarRecord& star = f.AddBrightStar(180, 60, 4.0, "G2");
  f.Render();  // selections settle
  f.sky().bodies[kSun].altitude = -7 * SkyState::degToRad;
  const QColor sky = ComputeSkyColour(f.sky(), f.options()).colour;
  ASSERT_GT(qGray(sky.rgb()), 0) << "a twilight sky is not black";
  double x, y;
  f.view.ProjectToScreen(star.azimuth, star.altitude, x, y);
  const QImage img = f.Render();
  const QRgb p = img.pixel(static_cast<int>(std::round(x)), static_cast<int>(std::round(y)));
  EXPECT_GE(qRed(p), sky.red());
  EXPECT_GE(qGreen(p), sky.green());
  EXPECT_GE(qBlue(p), sky.blue());
}

}  // namespace
}  // namespace orbisto
