// The Milky Way layer fills the band and nothing else: the outlines of the
// data folder drawn for a set of pointings, every lit pixel taken back to the
// sky and compared with the band's extent in galactic latitude.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>
#include <string>

#include "catalogs/milky_way.h"
#include "core/coordinates.h"
#include "core/sky_state.h"
#include "layer_harness.h"
#include "test_data.h"

namespace orbisto {
namespace {

using test::LayerHarness;

constexpr double kDeg = SkyState::degToRad;

// J2000 equatorial to galactic (l, b), degrees.
void Galactic(double ra, double dec, double& l, double& b) {
  static constexpr double m[3][3] = {{-0.0548755604, -0.8734370902, -0.4838350155},
                                     {0.4941094279, -0.4448296300, 0.7469822445},
                                     {-0.8676661490, -0.1980763734, 0.4559837762}};
  const double v[3] = {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
  double g[3];
  for (int i = 0; i < 3; ++i) g[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  l = std::fmod(std::atan2(g[1], g[0]) / kDeg + 360.0, 360.0);
  b = std::asin(std::clamp(g[2], -1.0, 1.0)) / kDeg;
}

// A horizontal position (no refraction) back to J2000 right ascension and
// declination: to the equator of date, then the precession undone.
void ToJ2000(const SkyState& s, double azimuth, double altitude, double& ra, double& dec) {
  const double sl = s.sinLatitude, cl = s.cosLatitude;
  const double sinDec = sl * std::sin(altitude) + cl * std::cos(altitude) * std::cos(azimuth);
  const double h =
      std::atan2(-std::cos(altitude) * std::sin(azimuth),
                 cl * std::sin(altitude) - sl * std::cos(altitude) * std::cos(azimuth));
  const double raDate = s.localSiderealTime - h;
  const double decDate = std::asin(std::clamp(sinDec, -1.0, 1.0));
  const double d[3] = {std::cos(decDate) * std::cos(raDate), std::cos(decDate) * std::sin(raDate),
                       std::sin(decDate)};
  double v[3];
  for (int k = 0; k < 3; ++k)
    v[k] = s.precession[0][k] * d[0] + s.precession[1][k] * d[1] + s.precession[2][k] * d[2];
  ra = std::atan2(v[1], v[0]);
  dec = std::asin(std::clamp(v[2], -1.0, 1.0));
}

// The band's extent: for every degree of galactic longitude, the lowest and
// highest galactic latitude of the outline points within 3 degrees of it.
struct BandExtent {
  std::array<double, 360> low, high;
  BandExtent() {
    low.fill(90);
    high.fill(-90);
  }
  void Add(double ra, double dec) {
    double l, b;
    Galactic(ra, dec, l, b);
    for (int k = -3; k <= 3; ++k) {
      const int i = (static_cast<int>(std::floor(l)) + k + 360) % 360;
      low[static_cast<size_t>(i)] = std::min(low[static_cast<size_t>(i)], b);
      high[static_cast<size_t>(i)] = std::max(high[static_cast<size_t>(i)], b);
    }
  }
  // Degrees outside the extent (0 inside).
  double Outside(double l, double b) const {
    const size_t i = static_cast<size_t>(std::floor(l)) % 360;
    return std::max({0.0, low[i] - b, b - high[i]});
  }
};

std::string DataDir() { return test::DataFolder(); }

// The pointings of the report that found the fills (Paris, 2024 January 18,
// 20:00 at UTC+1: straight-edged fills in Pisces and Cetus, in Ursa Major,
// and in Cetus and Eridanus), and wide views in both projections that draw
// the band.
TEST(MilkyWay, FillsOnlyTheBand) {
  LayerHarness h;
  CatalogueSet& c = h.f.catalogues();
  if (!ReadMilkyWayOutline1(c, DataDir()) || !ReadMilkyWayOutline2(c, DataDir()))
    GTEST_SKIP() << "no Milky Way outlines in " << DataDir();
  BandExtent band;
  for (const MilkyWayOutline* outline : {&c.milkyWay1, &c.milkyWay2})
    for (const MilkyWayContour& k : outline->contours)
      for (int slot = outline->firstSlot; slot < outline->firstSlot + k.count; ++slot) {
        const MilkyWayPoint& p = k.points[static_cast<size_t>(slot)];
        band.Add(p.rightAscension, p.declination);
      }

  SkyState& s = h.f.sky();
  s.year = 2024, s.month = 1, s.day = 18, s.hour = 20, s.minute = 0, s.second = 0;
  s.timeZoneHours = 1;
  s.latitude = 48.85 * kDeg;
  s.longitude = -2.35 * kDeg;
  s.refractionOn = false;
  UpdateObserverTerms(s);
  s.milkyWayActive = true;
  h.f.options().milkyWayMode = 2;
  h.f.view.OnViewResized(0, 0, 800, 600);

  const struct {
    int projection;
    double zoom, azimuthDeg, altitudeDeg;
  } pointings[] = {
      {3, 5, 199.87, 54.19},                       // the report's chart
      {3, 0.5, 199.87, 54.19}, {3, 0.5, 250, 30},  // Pisces and Cetus
      {3, 0.5, 20, 45},                            // Ursa Major
      {3, 0.5, 215, 20},                           // Cetus and Eridanus
      {3, 0.5, 90, 10},        {3, 1.5, 300, 70}, {3, 0.5, 0, 88},   {2, 0.28, 180, 45},
      {2, 0.28, 0, 45},        {2, 1, 230, 30},   {2, 0.4, 100, 80},
  };
  for (const auto& p : pointings) {
    h.f.view.projection = p.projection;
    h.f.options().projection = static_cast<std::uint8_t>(p.projection);
    h.f.view.zoom = p.zoom;
    h.f.view.CentreOnPoint(p.azimuthDeg * kDeg, p.altitudeDeg * kDeg);
    h.f.Compute();
    const QImage img = h.Draw({DrawMilkyWay});
    const ViewFrame frame = h.f.view.Frame();
    int lit = 0, stray = 0;
    std::ostringstream first;
    for (int y = 0; y < 600; y += 3) {
      for (int x = 0; x < 800; x += 3) {
        if ((img.pixel(x, y) & 0xFFFFFF) == 0) continue;
        ++lit;
        double azimuth, altitude, ra, dec, l, b;
        // The rim of the orthographic view's disc is drawn to the pixel.
        if (p.projection == 2 &&
            std::hypot(x + 0.5 - frame.centreX, y + 0.5 - frame.centreY) > frame.R - 2)
          continue;
        if (!frame.ScreenToSky(x + 0.5, y + 0.5, azimuth, altitude) || altitude < -0.5 * kDeg) {
          if (!stray++) first << "pixel " << x << "," << y << " below the horizon or off the sky";
          continue;
        }
        ToJ2000(s, azimuth, altitude, ra, dec);
        Galactic(ra, dec, l, b);
        const double outside = band.Outside(l, b);
        if (outside > 3.0 && !stray++)
          first << "pixel " << x << "," << y << " at l " << l << " b " << b << ", " << outside
                << " deg outside the band";
      }
    }
    EXPECT_EQ(stray, 0) << "projection " << p.projection << " zoom " << p.zoom << " towards "
                        << p.azimuthDeg << "/" << p.altitudeDeg << ": " << lit << " lit, "
                        << first.str();
  }
}

}  // namespace
}  // namespace orbisto
