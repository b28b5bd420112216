// The solar-system view: the planets' orbits seen from outside, centred on
// the Sun, with the planets where they stand at the observation's instant and
// the bright stars behind them on a far sphere. The view is turned by two
// angles and scaled by the zoom; nothing of the planetarium chart is drawn.
//
// The turn: A0 (the view's azimuth) is the ecliptic direction that points down
// the window when the view is face-on; T (the tilt) tips the ecliptic plane
// away, 0 seen from its north side, pi/2 edge-on, pi from the south. The scale
// is 100 x zoom pixels per astronomical unit.
//
// The pass reads the sky state, the options and the catalogues without
// changing them, and draws through a QPainter: into an off-screen picture for
// the window (planet and Sun pictures laid by OR onto its pixels), or onto a
// printer page (no pictures; paper colours).
#pragma once

#include <QImage>
#include <array>
#include <vector>

class QPainter;

namespace orbisto {

struct SkyState;
struct DisplayOptions;
struct CatalogueSet;
struct ViewGeometry;
struct PageLayout;
class ChartPictures;

// The turn and scale of the view; the Sun is at (centreX, centreY).
struct SolarSystemView {
  double azimuth = 0;  // A0, radians
  double tilt = 0;     // T, radians, 0..pi
  double zoom = 1;
  double centreX = 640, centreY = 400;  // half the window, pixels

  double Width() const { return 2 * centreX; }
  double Height() const { return 2 * centreY; }
};

// The view's own pointing and zoom, which the solar-system mode uses as its
// turn and scale.
SolarSystemView SolarSystemViewOf(const ViewGeometry& view);

// A point of the view: its window position and its depth toward the viewer
// (positive in front of the Sun's plane across the line of sight).
struct ViewPoint {
  double x = 0, y = 0, depth = 0;
};

// The rotation of one pass.
class SolarSystemFrame {
 public:
  explicit SolarSystemFrame(const SolarSystemView& view);
  // (X, Y, Z) in pixels: X toward ecliptic longitude 0, Y toward 90 degrees, Z
  // to the north ecliptic pole.
  ViewPoint Rotate(double X, double Y, double Z) const;
  // A heliocentric ecliptic place (radians, AU).
  ViewPoint Place(double longitude, double latitude, double distance) const;
  double PixelsPerAu() const { return 100.0 * zoom_; }

 private:
  double cA_, sA_, cT_, sT_, cx_, cy_, zoom_;
};

// What the pass reads besides the view.
struct SolarSystemInputs {
  const SkyState& sky;                       // planets' places, orbit tables, brightStarsActive
  const DisplayOptions& options;             // names, star look, status line
  const CatalogueSet* catalogues = nullptr;  // the bright stars of the backdrop; may be null
  const ChartPictures* pictures = nullptr;   // planets and the Sun's halo; null: plain discs
  double starScale = 0;                      // the star scale of the last chart pass (S)
  bool smooth = false;                       // antialiased lines, discs and text
  bool skyRotation = false;                  // write "Sky rotation" (the animation runs and blinks)
  int dateOrder = 1;                         // status line: 0 day/month, 1 month/day
};

// The star scale a chart pass at zoom 1 on a black sky gives: the solar-system
// view's stars before any chart has been drawn.
double DefaultSolarSystemStarScale(const DisplayOptions& options);

// Everything placed, before drawing: window pixels of the view.
struct SolarSystemScene {
  struct Star {
    double x, y;  // rounded to whole pixels
    double size;  // s = 1.5^-m' x (S - 2), before rounding
    double magnitude;
    char spectral;
    bool hr1949;
  };
  struct OrbitPoint {
    double x, y;  // truncated to whole pixels
    int grey;     // 55 on the far side .. 180 near the reference direction
  };
  struct Planet {
    bool shown = false;  // within 1000 pixels of the window
    double x = 0, y = 0;
  };
  std::vector<Star> stars;
  std::array<std::vector<OrbitPoint>, 9> orbits;  // planets 0..8, the Earth at 2
  std::array<Planet, 9> planets;                  // bodies 0..8, record 2 the Earth
};

SolarSystemScene LayOutSolarSystem(const SolarSystemInputs& in, const SolarSystemView& view);

// Bright-star magnitudes up to this value make the backdrop.
inline constexpr double kSolarBackdropMagnitude = 5.0;
// Planet disc sizes of the screen (pictures) and of the page, bodies 0..8.
inline constexpr int kSolarPlanetSize[9] = {7, 12, 10, 9, 25, 35, 15, 15, 6};
inline constexpr int kSolarPrintPlanetSize[9] = {6, 11, 10, 8, 17, 17, 14, 14, 3};

// The window's pass: draws into `out`, made (width + 50) x (height + 100)
// and filled black first.
void RunSolarSystemPass(const SolarSystemInputs& in, const SolarSystemView& view, QImage& out);

// The same drawing on a painter already set up; `pixels` is the picture the
// painter draws on, for the planet and Sun pictures laid by OR (null: plain
// discs instead).
void DrawSolarSystem(const SolarSystemInputs& in, const SolarSystemView& view, QPainter& p,
                     QImage* pixels);

// The printed page of the view: white paper, grey orbits, planets as black
// discs, every window position mapped through the page layout, star
// diameters multiplied by the print star factor.
void PrintSolarSystem(const SolarSystemInputs& in, const SolarSystemView& view, QPainter& p,
                      const PageLayout& page, double printStarFactor);

}  // namespace orbisto
