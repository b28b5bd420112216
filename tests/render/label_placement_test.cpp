// Names that do not run into each other: the grid that keeps the names of a
// pass, the places a name tries, which name gives way, the bright-star names
// while a faint catalogue draws the stars, and real star fields with every
// kind of name on.
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <filesystem>
#include <string>

#include "catalogs/sky_direction.h"
#include "catalogs/startup.h"
#include "chart_fixture.h"
#include "core/coordinates.h"
#include "render/chart_pictures.h"
#include "render/font_mapping.h"
#include "render/label_grid.h"
#include "test_data.h"

namespace orbisto {
namespace {

using test::ChartFixture;
using test::PrepareAndDraw;

constexpr double kDeg = SkyState::degToRad;

// Pairs of rectangles that share area; touching edges do not count.
int Overlaps(const std::vector<QRectF>& r) {
  int n = 0;
  for (size_t i = 0; i < r.size(); ++i)
    for (size_t j = i + 1; j < r.size(); ++j)
      if (r[i].intersects(r[j])) ++n;
  return n;
}

TEST(LabelGrid, FindsEveryRectangleItCovers) {
  // Cells are 64 pixels: rectangles across cell edges, beyond the picture on
  // every side, and far apart.
  LabelGrid grid(300, 200);
  const QRectF taken[] = {QRectF(60, 60, 10, 10), QRectF(-40, -30, 50, 40),
                          QRectF(280, 190, 80, 30)};
  for (const QRectF& r : taken) grid.Take(r);
  const struct {
    QRectF r;
    bool free;
  } cases[] = {
      {QRectF(65, 65, 2, 2), false},   // inside the first, across four cells
      {QRectF(70, 60, 10, 10), true},  // touches its right edge only
      {QRectF(0, 0, 5, 5), false},     // the part of the second inside the picture
      {QRectF(-100, -100, 5, 5), true},
      {QRectF(340, 210, 5, 5), false},  // beyond the picture, in the third
      {QRectF(150, 100, 40, 15), true},
  };
  for (const auto& c : cases) EXPECT_EQ(grid.Free(c.r), c.free) << c.r.x() << "," << c.r.y();
  EXPECT_EQ(grid.Placed().size(), 3u);
}

TEST(WriteName, MovesAroundItsObjectThenGivesUp) {
  QImage img = test::BlackPicture(200, 200);
  QPainter p(&img);
  p.setPen(Qt::white);
  LabelGrid grid(200, 200);
  // The same name for the same object, again and again: each takes the next
  // free place around the object, none covers another, and once the six
  // places are taken the name is left out.
  const QRectF usual = NameRect(p, 106, 91, "Name");
  const std::vector<QRectF> places = NamePlaces(100, usual);
  ASSERT_EQ(places.size(), 6u);
  for (size_t i = 0; i < places.size(); ++i) {
    ASSERT_TRUE(WriteName(p, grid, 100, 106, 91, "Name")) << i;
    EXPECT_EQ(grid.Placed().back(), places[i]) << i;
  }
  EXPECT_FALSE(WriteName(p, grid, 100, 106, 91, "Name"));
  EXPECT_EQ(Overlaps(grid.Placed()), 0);
  EXPECT_EQ(places[0], usual);
  EXPECT_LT(places[2].right(), 100);  // mirrored to the left of the object
  EXPECT_GT(places[1].top(), 100);    // below it
}

// The rectangle of a name holds its letters, in the chart's fonts: the grid
// can only keep apart what it measures right.
TEST(NameRect, HoldsTheLettersWritten) {
  test::EnsureGuiApplication();
  const DisplayOptions o;
  for (const LogFont& font :
       {o.constellationNamesFont, o.starNamesFont, o.planetNamesFont, o.deepSkyNamesFont}) {
    QImage img = test::BlackPicture(400, 100);
    QPainter p(&img);
    p.setPen(Qt::white);
    p.setFont(LogFontToQFont(font));
    const QString text = "Compass Box";
    LabelGrid grid(400, 100);
    ASSERT_TRUE(WriteName(p, grid, 40, 50, 30, text));
    p.end();
    const QRectF r = grid.Placed().front();
    QRect ink;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (qRed(img.pixel(x, y)) > 0) ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    // Italic letters may lean a pixel or two past their advance.
    EXPECT_TRUE(r.adjusted(-1, -1, 3, 1).contains(QRectF(ink)))
        << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height() << " in " << r.x()
        << "," << r.y() << " " << r.width() << "x" << r.height();
    EXPECT_GT(ink.width(), r.width() * 0.8);
  }
}

// Two named stars three pixels apart: the brighter keeps the usual place
// whichever comes first in the catalogue; the other goes elsewhere.
TEST(DrawStars, TheBrighterStarKeepsItsNamesPlace) {
  for (bool brightFirst : {true, false}) {
    SCOPED_TRACE(brightFirst);
    ChartFixture f;
    f.options().showStarNames = true;
    f.options().starNameStyle = 1;
    const double bright = 0.5, faint = 2.0;
    f.AddBrightStar(180, 60, brightFirst ? bright : faint, "A0", brightFirst ? 2061 : 1790);
    f.AddBrightStar(180.2, 60, brightFirst ? faint : bright, "A0", brightFirst ? 1790 : 2061);
    std::vector<QRectF> names;
    f.inputs.nameRects = &names;
    f.Render();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(Overlaps(names), 0);
    double x, y;
    f.view.ProjectToScreen((brightFirst ? 180 : 180.2) * kDeg, 60 * kDeg, x, y);
    EXPECT_EQ(names[0].topLeft(), QPointF(std::round(x) + 6, std::round(y) - 9));
  }
}

// While Sky2000 or Tycho-2 draws the stars (zoom above 3), the bright stars
// still carry their names, on the faint catalogue's disc of the same star.
TEST(DrawStars, BrightStarNamesStayWhenAFaintCatalogueDraws) {
  for (double zoom : {3.0, 4.0, 5.0, 12.0}) {
    SCOPED_TRACE(zoom);
    ChartFixture f;
    const double ra = f.sky().localSiderealTime / kDeg, dec = 30;
    f.WriteEmptyZoneFiles();
    f.AddBrightStarAt(ra, dec, 1.7, "B0").hr = 1903;
    f.WriteSky2000Zone({{ra, dec, 1.7, 'B'}});
    f.WriteTycho2Zone("tycho2-1", {{ra, dec, 1.7}});
    f.CentreOn(ra, dec);
    f.options().showStarNames = true;
    f.options().starNameStyle = 1;
    f.view.zoom = zoom;
    std::vector<QRectF> names;
    f.inputs.nameRects = &names;
    f.Render();
    ASSERT_EQ(names.size(), 1u);
    // Where the chart puts the star: its apparent place of the date.
    double a, h, x, y;
    CatalogueToHorizontal(f.sky(), ra * kDeg, dec * kDeg, a, h);
    ASSERT_GT(f.view.ProjectToScreen(a, h, x, y), 0);
    EXPECT_NEAR(names[0].left(), std::round(x) + 6, 1.0);
    EXPECT_NEAR(names[0].top(), std::round(y) - 9, 1.0);
  }
}

class QuietMessages : public StartupMessages {
 public:
  void Message(const std::string&, const std::string&, MessageIcon) override {}
  void Beep() override {}
};

// The data folder's sky on a January evening: the Pleiades, Orion and the
// Big Dipper, with the names of stars (each style), deep-sky objects,
// planets and constellations all on.
TEST(NamesOnTheSky, NoTwoNamesOverlap) {
  ORBISTO_SKIP_WITHOUT_DATA("bsc5/50.dat");
  const std::string data = test::DataFolder();
  test::EnsureGuiApplication();
  SkyState s;
  DisplayOptions o;
  CatalogueSet c;
  ViewGeometry view;
  const StartupHooks hooks = ChartStartupHooks(view, o);
  QuietMessages messages;
  ChartPictures pictures(data);
  ASSERT_TRUE(InitialiseSkyView(s, o, c, data, "", messages, pictures, hooks));
  s.year = 2026, s.month = 1, s.day = 15, s.hour = 22, s.minute = 0, s.second = 0;
  s.timeZoneHours = 0;
  o.showStarNames = o.showDeepSkyNames = o.showPlanetNames = o.showConstellationNames = true;
  o.naturalSkyColors = false;
  view.projection = 3;
  view.OnViewResized(0, 0, 1280, 800);
  DrawingPassInputs inputs;
  inputs.installPath = data;
  inputs.pictures = &pictures;
  inputs.smooth = true;
  std::vector<QRectF> names;
  inputs.nameRects = &names;
  const struct {
    const char* what;
    double raHours, decDeg;
  } fields[] = {{"Pleiades", 3.79, 24.1}, {"Orion", 5.6, 0.0}, {"Big Dipper", 11.9, 55.0}};
  QImage img;
  for (const auto& field : fields) {
    for (int style = 1; style <= 3; ++style) {
      for (double zoom : {1.0, 3.0, 4.0, 10.0}) {
        SCOPED_TRACE(testing::Message() << field.what << " style " << style << " zoom " << zoom);
        o.starNameStyle = style;
        ComputeSky(s, o, &c, view);
        double a, h;
        HorizontalFrame(s).Convert(field.raHours * 15 * kDeg, field.decDeg * kDeg, a, h);
        ASSERT_GT(h, 0);
        view.zoom = zoom;
        view.CentreOnPoint(a, h);
        ASSERT_TRUE(PrepareAndDraw(s, o, &c, view, inputs, img));
        EXPECT_GT(names.size(), 0u);
        EXPECT_EQ(Overlaps(names), 0);
      }
    }
  }
}

}  // namespace
}  // namespace orbisto
