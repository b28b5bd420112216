// A small sky for the rendering tests: a sky state with a fixed planetary
// theory, a handful of bright stars placed where a test wants them, faint-star
// zone files written to a temporary folder, and a view with every layer but
// the ones under test switched off.
#pragma once

#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "catalogs/catalogue_set.h"
#include "catalogs/display_options.h"
#include "catalogs/startup.h"
#include "core/planetary_theory.h"
#include "core/sky_state.h"
#include "render/chart_pass.h"
#include "render/chart_pictures.h"
#include "render/view_geometry.h"

namespace orbisto::test {

// Text needs a GUI application; one is made for the whole test program.
void EnsureGuiApplication();

// Planets on fixed circles: enough for ComputeSkyState to run without the
// data folder. The Sun ends up wherever the date puts the Earth.
class FixedTheory : public PlanetaryTheory {
 public:
  double Tarvune(double julianDay, int body, int quantity) const override;
};

struct FaintStar {
  double raDeg, decDeg, magnitude;
  char spectral = 'A';
};

class ChartFixture {
 public:
  ChartFixture();

  SkyState& sky() { return *sky_; }
  DisplayOptions& options() { return options_; }
  CatalogueSet& catalogues() { return *catalogues_; }

  // The sky, the catalogues and the view recomputed, as the window does it.
  void Compute();

  // A bright star at a horizontal position given directly (no sky-state
  // computation will move it unless a test runs one).
  StarRecord& AddBrightStar(double azimuthDeg, double altitudeDeg, double magnitude,
                            const char* spectral, int hr = 0, const char* bayer = "    ",
                            int flamsteed = 0);
  // A bright star at an equatorial position; its horizontal position comes
  // from ComputeSkyState.
  StarRecord& AddBrightStarAt(double raDeg, double decDeg, double magnitude, const char* spectral);

  // Writes one zone file of a faint catalogue ("sky2000", "tycho2-1" or
  // "tycho2-2") into the fixture's data folder; the zone is the one that
  // holds the first star.
  int WriteSky2000Zone(const std::vector<FaintStar>& stars);
  int WriteTycho2Zone(const char* folder, const std::vector<FaintStar>& stars);
  void RemoveZoneFiles(const char* folder);
  // Every zone of the three faint catalogues as an empty file, as in a data
  // folder where a zone may hold no star.
  void WriteEmptyZoneFiles();

  // Centres the view on an equatorial position at the current sidereal time.
  void CentreOn(double raDeg, double decDeg);
  // Horizontal position of an equatorial one now.
  void Horizontal(double raDeg, double decDeg, double& azimuth, double& altitude);

  // Runs the drawing pass; the picture is empty when nothing was drawn.
  QImage Render();
  // The same into a picture given; false when nothing was drawn.
  bool PrepareAndDraw(QImage& out);

  ViewGeometry view;
  DrawingPassInputs inputs;

 private:
  std::unique_ptr<SkyState> sky_;
  DisplayOptions options_;
  std::unique_ptr<CatalogueSet> catalogues_;
  QTemporaryDir dir_;
};

// One drawing pass as the window runs it: the preparation, then the drawing
// step into `out`. False when there is nothing to draw.
bool PrepareAndDraw(SkyState& s, DisplayOptions& options, CatalogueSet* catalogues,
                    ViewGeometry& view, const DrawingPassInputs& inputs, QImage& out);

// Start-up messages that go nowhere.
class QuietStartup : public StartupMessages {
 public:
  void Message(const std::string&, const std::string&, MessageIcon) override {}
  void Beep() override {}
};

// The data folder's sky, loaded as the window loads it, with its own view.
struct DataFolderSky {
  explicit DataFolderSky(const std::string& data);
  SkyState sky;
  DisplayOptions options;
  CatalogueSet catalogues;
  ViewGeometry view;
  ChartPictures pictures;
  bool loaded = false;
};

// A black picture to write on.
QImage BlackPicture(int width, int height);

// Pixels of a picture that are not black, within a rectangle.
int LitPixels(const QImage& img, int left, int top, int right, int bottom);
// The brightest channel sum and its pixel in a rectangle.
bool AnyPixelNear(const QImage& img, int left, int top, int right, int bottom, QColor colour,
                  int tolerance);

}  // namespace orbisto::test
