// The sky-survey picture: the field found for the chart (centre, north,
// size), the picture turned like the chart, and the whole request against a
// local server with a real GIF.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <cmath>
#include <numbers>
#include <optional>

#include "core/coordinates.h"
#include "interaction/dss_field.h"
#include "interaction/dss_picture.h"
#include "interaction/gif_writer.h"
#include "interaction/internet_commands.h"
#include "interaction/internet_harness.h"
#include "interaction/sky_fixture.h"
#include "net/local_http_server.h"
#include "net/web_requests.h"

namespace orbisto {
namespace {

using testing::EnsureApplication;
using testing::SkyFixture;

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;

struct Pointing {
  const char* name;
  double hourAngle, decDegrees;  // hours west of the meridian, degrees
  int projection;
  double zoom;
  bool invertHorizontal;
};

const Pointing kPointings[] = {
    {"south, gnomonic", 0.3, 10.0, 3, 60, false},
    {"east, gnomonic", -4.0, 20.0, 3, 60, false},
    {"north-west, orthographic", 5.0, 45.0, 2, 60, false},
    {"near the pole, polar chart", 2.0, 80.0, 1, 60, false},
    {"west, mirrored", 3.0, -5.0, 3, 60, true},
};

// The right ascension of a pointing, degrees.
double RaOf(const SkyFixture& f, const Pointing& p) {
  return NormalizeAngle(f.sky.localSiderealTime - p.hourAngle * 15 * kDeg) / kDeg;
}

// The view of a fixture turned onto a pointing; false when it is below the horizon.
bool PointAt(SkyFixture& f, const Pointing& p) {
  f.sky.latitude = 48.85 * kDeg;
  f.sky.longitude = -2.35 * kDeg;
  ComputeSkyState(f.sky);
  double A, h;
  EquatorialToHorizontal(f.sky, f.sky.localSiderealTime, RaOf(f, p) * kDeg, p.decDegrees * kDeg, A,
                         h);
  f.view.projection = p.projection;
  f.view.zoom = p.zoom;
  f.view.invertHorizontal = p.invertHorizontal;
  f.view.CentreOnPoint(A, h);
  return h > 0;
}

// The chart's own direction from the view centre toward a sky point.
double ChartAngle(const SkyFixture& f, double raDeg, double decDeg) {
  double A, h, x0, y0, x, y;
  double A0, h0;
  ViewCentreOnSky(f.view, A0, h0);
  f.view.ProjectToScreen(A0, h0, x0, y0);
  EquatorialToHorizontal(f.sky, f.sky.localSiderealTime, raDeg * kDeg, decDeg * kDeg, A, h);
  f.view.ProjectToScreen(A, h, x, y);
  return std::atan2(-(x - x0), -(y - y0));  // counter-clockwise from up
}

double AngleGap(double a, double b) { return std::fabs(std::remainder(a - b, 2 * kPi)); }

// A north-up, east-left photograph stand-in: one bright disc at `dx, dy`
// from the centre.
QImage Marker(int size, int dx, int dy) {
  QImage picture(size, size, QImage::Format_Grayscale8);
  picture.fill(0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int u = x - size / 2 - dx, v = y - size / 2 - dy;
      if (u * u + v * v <= 64) picture.setPixel(x, y, qRgb(255, 255, 255));
    }
  }
  return picture;
}

// Direction of the bright disc from the picture's centre, counter-clockwise from up.
double MarkerAngle(const QImage& picture) {
  double sx = 0, sy = 0, n = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (qGray(picture.pixel(x, y)) > 128) sx += x, sy += y, ++n;
    }
  }
  EXPECT_GT(n, 0) << "the marker was cut away";
  const double dx = sx / n - picture.width() / 2.0, dy = sy / n - picture.height() / 2.0;
  return std::atan2(-dx, -dy);
}

TEST(DssField, CentreNorthAndSizeMatchTheChart) {
  EnsureApplication();
  for (const Pointing& p : kPointings) {
    SCOPED_TRACE(p.name);
    SkyFixture f;
    ASSERT_TRUE(PointAt(f, p));
    DssInversionCache cache;
    const DssField field = ComputeDssField(f.sky, f.view, kDss1, cache);
    ASSERT_FALSE(field.belowHorizon);
    // The found position is the view centre's (within a tenth of an
    // arcsecond), and the request carries it precessed to J2000.
    double A0, h0, A, h;
    ViewCentreOnSky(f.view, A0, h0);
    EquatorialToHorizontal(f.sky, f.sky.localSiderealTime, field.raOfDate, field.decOfDate, A, h);
    EXPECT_LT(AngleGap(A, A0) * std::cos(h0), 5e-7);
    EXPECT_NEAR(h, h0, 5e-7);
    if (p.projection != 1) {  // the polar chart centres only nearly on a point
      EXPECT_NEAR(field.raOfDate / kDeg, RaOf(f, p), 1e-4);
      EXPECT_NEAR(field.decOfDate / kDeg, p.decDegrees, 1e-4);
    }
    // The chart's places are apparent: back through precession, nutation and
    // aberration (undone to first order, 0.002").
    double ra = field.raDegrees * kDeg, dec = field.decDegrees * kDeg;
    J2000ToApparent(f.sky, ra, dec);
    EXPECT_LT(AngleGap(ra, field.raOfDate) * std::cos(dec), 5e-8);
    EXPECT_NEAR(dec, field.decOfDate, 5e-8);
    const double moved =
        std::hypot(AngleGap(field.raDegrees * kDeg, field.raOfDate) * std::cos(dec),
                   field.decDegrees * kDeg - field.decOfDate);
    // 24 years of precession: 20 arcminutes along the ecliptic, less near its poles.
    EXPECT_GT(moved, 5.0 / 60 * kDeg);
    EXPECT_LT(moved, 25.0 / 60 * kDeg);

    // North and east 10 arcminutes away, seen on the chart.
    const double raDate = field.raOfDate / kDeg, decDate = field.decOfDate / kDeg;
    const double north = ChartAngle(f, raDate, decDate + 10.0 / 60);
    const double east = ChartAngle(f, raDate + 10.0 / 60 / std::cos(field.decOfDate), decDate);
    EXPECT_LT(AngleGap(field.theta, north), 1 * kDeg);
    EXPECT_EQ(field.mirrored, p.invertHorizontal);

    // 800 pixels at 60000 pixels per radian: 45.84 arcminutes; the square
    // holds it turned by theta.
    EXPECT_NEAR(field.widthArcmin, 800.0 / 60000 / kDeg * 60, 1e-9);
    EXPECT_NEAR(
        field.sideArcmin,
        (std::fabs(std::sin(field.theta)) + std::fabs(std::cos(field.theta))) * field.widthArcmin,
        1e-9);

    // The photograph turned for the chart: its north and east markers land
    // where the chart has north and east.
    const QImage turnedNorth = OrientSurveyPicture(Marker(400, 0, -80), field, 400, 300);
    const QImage turnedEast = OrientSurveyPicture(Marker(400, -80, 0), field, 400, 300);
    EXPECT_LT(AngleGap(MarkerAngle(turnedNorth), north), 1 * kDeg);
    // The polar chart is not conformal away from the zenith: there east need
    // not stand at right angles to north, and only north is matched.
    if (p.projection != 1) {
      EXPECT_LT(AngleGap(MarkerAngle(turnedEast), east), 1 * kDeg);
    }
    // The cut keeps the view: the square's side shrunk back to the width,
    // with the chart's proportions.
    const double kept = 400 / (std::fabs(std::sin(field.theta)) + std::fabs(std::cos(field.theta)));
    EXPECT_NEAR(turnedNorth.width(), kept, 3);
    EXPECT_NEAR(turnedNorth.height(), kept * 0.75, 3);
  }
}

TEST(DssField, TheSameCentreIsInvertedOnce) {
  EnsureApplication();
  SkyFixture f;
  ASSERT_TRUE(PointAt(f, kPointings[0]));
  DssInversionCache cache;
  const DssField a = ComputeDssField(f.sky, f.view, kDss1, cache);
  const DssField b = ComputeDssField(f.sky, f.view, kDss1, cache);
  EXPECT_EQ(cache.inversions, 1);
  EXPECT_EQ(a.raOfDate, b.raOfDate);
  f.view.CentreOnPoint(1.0, 0.5);
  ComputeDssField(f.sky, f.view, kDss1, cache);
  EXPECT_EQ(cache.inversions, 2);
}

TEST(DssField, SurveyLimits) {
  EnsureApplication();
  struct Case {
    double zoom;
    bool dss1Refused, dss2Refused;
  } cases[] = {
      {40, true, true},     // 1.15 degrees wide
      {60, false, true},    // 0.76 degree
      {100, false, false},  // 0.46 degree
  };
  for (const Case& c : cases) {
    SkyFixture f;
    Pointing p = kPointings[0];
    p.zoom = c.zoom;
    ASSERT_TRUE(PointAt(f, p));
    DssInversionCache cache;
    EXPECT_EQ(ComputeDssField(f.sky, f.view, kDss1, cache).viewTooLarge, c.dss1Refused) << c.zoom;
    EXPECT_EQ(ComputeDssField(f.sky, f.view, kDss2Blue, cache).viewTooLarge, c.dss2Refused)
        << c.zoom;
  }
  // A view 40 arcminutes wide passes DSS1 unless turning it makes the square reach 60.
  DssField f;
  f.widthDegrees = 40.0 / 60, f.heightDegrees = 0.5, f.widthArcmin = 40;
  f.sideArcmin = 40;
  EXPECT_FALSE(ViewTooLargeForSurvey(f, kDss1));
  EXPECT_FALSE(SquareTooLargeForSurvey(f, kDss1));
  f.sideArcmin = 40 * std::sqrt(2.0);
  EXPECT_FALSE(SquareTooLargeForSurvey(f, kDss1));
  f.sideArcmin = 60;
  EXPECT_TRUE(SquareTooLargeForSurvey(f, kDss1));
  EXPECT_EQ(EstimatedPictureKilobytes(f, kDss1), 3600);
  EXPECT_EQ(EstimatedPictureKilobytes(f, kDss2Red), 10800);
}

TEST(LooksLikeGif, SignatureAndNoTextType) {
  EXPECT_TRUE(LooksLikeGif("image/gif", "GIF89a...."));
  EXPECT_TRUE(LooksLikeGif("application/octet-stream", "GIF87a...."));
  EXPECT_FALSE(LooksLikeGif("text/html", "GIF89a...."));
  EXPECT_FALSE(LooksLikeGif("image/gif", "<html><body>error</body></html>"));
  EXPECT_FALSE(LooksLikeGif("image/gif", ""));
}

// The whole command against a local server.
struct Chain : testing::InternetHarness {
  Chain() {
    Pointing p = kPointings[1];
    p.zoom = 150;
    PointAt(f, p);
    settings.stsciServer = settings.esoServer = server.base();
    commands.askDss = [](const DssChoice&, const NetSettings&) {
      return std::optional<DssChoice>(DssChoice{kEsoServer, kDss2Red});
    };
  }

  void Run() {
    RunToEnd([this] { commands.RequestSurveyPicture(); });
  }
};

TEST(DssRequest, ARealGifBecomesTheTurnedJpegThatIsOpened) {
  Chain c;
  // A photograph stand-in with a bright north marker and a gradient.
  QImage photo = Marker(300, 0, -60);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 40; ++x) photo.setPixel(x, y, qRgb(y / 3, y / 3, y / 3));
  }
  const QByteArray gif = testing::GreyGif(photo);
  ASSERT_FALSE(QImage::fromData(gif, "GIF").isNull());
  c.server.Set("/dss/dss", test::Route(200, "image/gif", gif, 4096, 2));
  c.Run();

  ASSERT_TRUE(c.messages.empty()) << c.messages[0].text;
  ASSERT_EQ(c.opened.size(), 1u);
  const QString path = c.opened[0].toLocalFile();
  EXPECT_EQ(path, c.commands.lastPicture());
  QImageReader reader(path);
  EXPECT_EQ(reader.format(), "jpeg");
  const QImage jpeg = reader.read();
  ASSERT_FALSE(jpeg.isNull());
  const DssField& field = [&]() -> DssField {
    DssInversionCache cache;
    return ComputeDssField(c.f.sky, c.f.view, kDss2Red, cache);
  }();
  EXPECT_LT(AngleGap(MarkerAngle(jpeg), field.theta), 1.5 * kDeg);
  EXPECT_EQ(c.server.lastTarget().rfind("/dss/dss?ra=", 0), 0u) << c.server.lastTarget();
  EXPECT_NE(c.server.lastTarget().find("Sky-Survey=DSS2-red"), std::string::npos);
  EXPECT_TRUE(c.commands.progress().done);
  if (const QByteArray keep = qgetenv("ORBISTO_KEEP_DSS_PICTURE"); !keep.isEmpty()) {
    QFile::remove(QString::fromLocal8Bit(keep));
    QFile::copy(path, QString::fromLocal8Bit(keep));
  }
}

TEST(DssRequest, AnswersThatAreNoPictureSaySo) {
  struct Case {
    const char* name;
    test::Route route;
    const char* says;
  } cases[] = {
      {"html page", test::Route(200, "text/html", "<html>" + QByteArray(5000, 'e') + "</html>"),
       "No picture available."},
      {"too short", test::Route(200, "image/gif", "GIF89a" + QByteArray(100, '\0')),
       "No picture available."},
      {"not found", test::Route(404, "text/html", "<html>gone</html>"), "Impossible to connect !"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Chain c;
    c.server.Set("/dss/dss", k.route);
    c.Run();
    ASSERT_EQ(c.messages.size(), 1u);
    EXPECT_NE(c.messages[0].text.find(k.says), std::string::npos) << c.messages[0].text;
    EXPECT_TRUE(c.opened.empty());
    EXPECT_FALSE(QFile::exists(c.folder.path() + "/temp3.jpg"));
  }
}

}  // namespace
}  // namespace orbisto
