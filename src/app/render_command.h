// `orbisto render`: draws the chart of one observation into a picture file
// (PNG, JPEG, WebP or SVG by its extension) or a PDF page, without a window.
#pragma once

#include <QGuiApplication>
#include <memory>
#include <string>
#include <vector>

#include "app/cli_options.h"
#include "app/picture_files.h"
#include "catalogs/catalogue_set.h"
#include "catalogs/display_options.h"
#include "core/sky_state.h"
#include "render/chart_pictures.h"
#include "render/view_geometry.h"

namespace orbisto {

int RenderCommand(const std::vector<std::string>& args);

struct RenderOptions {
  std::string out;
  PictureFormat format = PictureFormat::kUnknown;  // of --out
  int quality = -1;                                // -1: the writer's default
  std::string pdf;
  bool letter = false;
  bool solarSystem = false;
  bool havePrintStarFactor = false;
  double printStarFactor = 1;
  int width = 1280, height = 800;
  int projection = 0;  // 0: as the settings say
  double zoom = 1.0;
  bool haveAzimuth = false, haveTilt = false, haveCentreAz = false, haveCentreAlt = false;
  double azimuthDeg = 0, tiltDeg = 0, centreAzDeg = 0, centreAltDeg = 0;
  // --centre NAME, or --centre-ra/--centre-dec (J2000 unless --of-date).
  std::string centreName;
  bool haveCentreRa = false, haveCentreDec = false, ofDate = false, aboveHorizon = false;
  double centreRaHours = 0, centreDecDeg = 0;
  bool invertH = false, invertV = false;
  bool smooth = true;
  std::string config;
  std::vector<std::string> flags;  // display flags, applied in order after the settings
  std::string names, starNames;
  int starModel = 0;
  bool haveStarLimit = false, haveStarSize = false;
  double starLimit = 0, starSize = 0;
};

// A render command line taken up to the moment of drawing: the settings and
// catalogues read, the sky computed and the view pointed.
struct RenderSession {
  std::unique_ptr<QGuiApplication> app;  // first made, last gone
  ObservationOptions observation;
  RenderOptions options;
  std::string installPath;
  std::unique_ptr<SkyState> sky = std::make_unique<SkyState>();
  DisplayOptions display;
  std::unique_ptr<CatalogueSet> catalogues = std::make_unique<CatalogueSet>();
  ViewGeometry view;
  std::unique_ptr<ChartPictures> pictures;
  // Where --centre or --centre-ra/--centre-dec put the view's centre.
  bool centred = false;
  double centreAzimuth = 0, centreAltitude = 0;  // radians, as the chart draws it
};

// Reads the options, starts the chart and points its view. Returns -1 when
// the chart is ready to draw, else the command's exit status (0 after
// --help), its message printed. The session must not move while it lives.
int PrepareRender(const std::vector<std::string>& args, RenderSession& session);

}  // namespace orbisto
