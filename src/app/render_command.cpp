#include "app/render_command.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/cli_options.h"
#include "app/document_files.h"
#include "app/install_path.h"
#include "catalogs/catalogue_set.h"
#include "catalogs/config_file.h"
#include "catalogs/display_options.h"
#include "catalogs/output_file.h"
#include "catalogs/startup.h"
#include "core/orbit_tables.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "render/chart_pass.h"
#include "render/chart_pictures.h"
#include "render/print_pass.h"
#include "render/reference_tables.h"
#include "render/solar_system_pass.h"
#include "render/view_geometry.h"

namespace orbisto {

namespace {

constexpr double kDeg = SkyState::degToRad;
constexpr int kSettingsUnreadable = 29004;
constexpr int kPrintTitle = 1027;  // "Orbisto 1.0"

int Fail(const std::string& message) {
  std::fprintf(stderr, "orbisto render: %s\n", OneLine(message).c_str());
  return 2;
}

const char* RenderHelp() {
  return "usage: orbisto render --out FILE.png | --pdf FILE.pdf [options]\n"
         "Draws the chart of one observation from the data folder into a PNG file,\n"
         "or prints it on one page of a PDF file (white paper, no pictures).\n\n"
         "Observation:\n%s"
         "View:\n"
         "  --size WxH                picture size in pixels (default 1280x800)\n"
         "  --projection 1|2|3        1 polar, 2 orthographic, 3 gnomonic (default 3)\n"
         "  --zoom Z                  magnification (default 1)\n"
         "  --azimuth DEG --tilt DEG  the view's own pointing angles (default: the home\n"
         "                            pointing of the projection, facing south)\n"
         "  --centre-az DEG --centre-alt DEG\n"
         "                            put this horizontal position at the centre instead\n"
         "  --invert-h, --invert-v    mirror the chart left-right, top-bottom\n"
         "  --solar-system            the solar system seen from outside the orbits;\n"
         "                            --azimuth and --tilt turn it (default 0 0: seen\n"
         "                            from the north, longitude 0 down), --zoom scales it\n"
         "Printing:\n"
         "  --pdf FILE                print the view on one page into a PDF file\n"
         "  --page a4|letter          paper size of --pdf (default a4)\n"
         "  --print-star-factor F     printed star diameters times F (default 1)\n"
         "Display:\n"
         "  --config FILE             read these saved settings first (default: none)\n"
         "  --equator, --ecliptic     draw the celestial equator, the ecliptic\n"
         "  --grid-radec, --grid-azalt  draw the equatorial, the horizontal grid\n"
         "  --no-borders, --no-figures, --no-names   leave out constellation parts\n"
         "  --names short|latin|english  constellation name style (default english)\n"
         "  --star-names proper|bayer|flamsteed      label the bright stars\n"
         "  --no-coordinates          no altitude ruler and azimuth scale\n"
         "  --no-smooth               hard-edged pixels instead of smooth drawing\n"
         "  --no-landscape            no landscape (the horizon line is drawn instead)\n"
         "  --natural-colors          sky colour and star visibility follow the Sun\n"
         "  --no-realistic            discs instead of glowing pictures for bright stars\n"
         "  --star-model 1|2          compact or wide glow pictures\n"
         "  --no-star-colors          all stars white\n"
         "  --no-sky2000, --no-tycho2 do not use these faint-star catalogues\n"
         "  --star-limit MAG          limiting magnitude (default 13)\n"
         "  --star-size PX            diameter of a magnitude-0 star at zoom 0 (default 8)\n";
}

// Messages of the start-up go to the error stream.
class StderrMessages : public StartupMessages {
 public:
  void Message(const std::string& text, const std::string&, MessageIcon) override {
    std::fprintf(stderr, "orbisto render: %s\n", text.c_str());
  }
  void Beep() override {}
};

struct RenderOptions {
  std::string out;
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
  bool invertH = false, invertV = false;
  bool smooth = true;
  std::string config;
  std::vector<std::string> flags;  // display flags, applied in order after the settings
  std::string names, starNames;
  int starModel = 0;
  bool haveStarLimit = false, haveStarSize = false;
  double starLimit = 0, starSize = 0;
};

// WxH, each from 1 to 20000 pixels.
bool ParseSize(const std::string& text, int* w, int* h) {
  constexpr int kLargest = 20000;
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int width = 0, height = 0;
  if (!ParsePositiveInt(text.substr(0, x), kLargest, &width) ||
      !ParsePositiveInt(text.substr(x + 1), kLargest, &height))
    return false;
  *w = width;
  *h = height;
  return true;
}

void ApplyDisplayFlag(const std::string& f, DisplayOptions& o) {
  if (f == "--equator") o.showEquator = true;
  if (f == "--ecliptic") o.showEcliptic = true;
  if (f == "--grid-radec") o.showEquatorialGrid = true;
  if (f == "--grid-azalt") o.showHorizontalGrid = true;
  if (f == "--no-borders") o.showConstellationBorders = false;
  if (f == "--no-figures") o.showConstellationFigures = false;
  if (f == "--no-names") o.showConstellationNames = false;
  if (f == "--no-coordinates") o.showCoordinates = false;
  if (f == "--no-landscape") o.showLandscape = false;
  if (f == "--natural-colors") o.naturalSkyColors = true;
  if (f == "--no-realistic") o.realisticStars = false;
  if (f == "--no-star-colors") o.starColors = false;
  if (f == "--no-sky2000") o.useSky2000 = false;
  if (f == "--no-tycho2") o.useTycho2 = false;
}

bool IsDisplayFlag(const std::string& a) {
  static const char* const kFlags[] = {"--equator",        "--ecliptic",       "--grid-radec",
                                       "--grid-azalt",     "--no-borders",     "--no-figures",
                                       "--no-names",       "--no-coordinates", "--no-landscape",
                                       "--natural-colors", "--no-realistic",   "--no-star-colors",
                                       "--no-sky2000",     "--no-tycho2"};
  for (const char* f : kFlags)
    if (a == f) return true;
  return false;
}

// Parses the options after `render`; returns 0 when all were understood, else
// the exit status, with the message printed.
int ParseRenderOptions(const std::vector<std::string>& args, ObservationOptions& obs,
                       RenderOptions& r, bool* help) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      *help = true;
      return 0;
    }
    std::string error;
    const int used = ParseObservationOption(args, i, obs, &error);
    if (used < 0) return Fail(error);
    if (used > 0) continue;
    if (IsDisplayFlag(a)) {
      r.flags.push_back(a);
      continue;
    }
    if (a == "--no-smooth") {
      r.smooth = false;
      continue;
    }
    if (a == "--solar-system") {
      r.solarSystem = true;
      continue;
    }
    if (a == "--invert-h" || a == "--invert-v") {
      (a == "--invert-h" ? r.invertH : r.invertV) = true;
      continue;
    }
    if (i + 1 >= args.size()) return Fail(a + " needs a value (see orbisto render --help)");
    const std::string& v = args[++i];
    double x = 0;
    auto real = [&](double lo, double hi) { return ParseReal(v, &x) && x >= lo && x <= hi; };
    if ((a == "--out" || a == "--pdf") && !OutputPathProblem(v).empty())
      return Fail(a + ": " + OutputPathProblem(v));
    if (a == "--out") {
      r.out = v;
    } else if (a == "--pdf") {
      r.pdf = v;
    } else if (a == "--page") {
      if (v != "a4" && v != "letter") return Fail("--page wants a4 or letter");
      r.letter = v == "letter";
    } else if (a == "--print-star-factor") {
      if (!real(0, 100)) return Fail("--print-star-factor wants a number from 0 to 100");
      r.havePrintStarFactor = true, r.printStarFactor = x;
    } else if (a == "--config") {
      r.config = v;
    } else if (a == "--size") {
      if (!ParseSize(v, &r.width, &r.height)) return Fail("--size wants WxH, got '" + v + "'");
    } else if (a == "--projection") {
      if (v != "1" && v != "2" && v != "3") return Fail("--projection wants 1, 2 or 3");
      r.projection = v[0] - '0';
    } else if (a == "--zoom") {
      if (!real(0.01, 10000)) return Fail("--zoom: bad value '" + v + "'");
      r.zoom = x;
    } else if (a == "--azimuth" || a == "--tilt" || a == "--centre-az" || a == "--centre-alt") {
      if (!real(-720, 720)) return Fail(a + ": bad value '" + v + "'");
      if (a == "--azimuth") r.haveAzimuth = true, r.azimuthDeg = x;
      if (a == "--tilt") r.haveTilt = true, r.tiltDeg = x;
      if (a == "--centre-az") r.haveCentreAz = true, r.centreAzDeg = x;
      if (a == "--centre-alt") {
        if (x < -90 || x > 90) return Fail("--centre-alt wants -90..90");
        r.haveCentreAlt = true, r.centreAltDeg = x;
      }
    } else if (a == "--names") {
      if (v != "short" && v != "latin" && v != "english")
        return Fail("--names wants short, latin or english");
      r.names = v;
    } else if (a == "--star-names") {
      if (v != "proper" && v != "bayer" && v != "flamsteed")
        return Fail("--star-names wants proper, bayer or flamsteed");
      r.starNames = v;
    } else if (a == "--star-model") {
      if (v != "1" && v != "2") return Fail("--star-model wants 1 or 2");
      r.starModel = v[0] - '0';
    } else if (a == "--star-limit") {
      if (!real(-2, 20)) return Fail("--star-limit: bad value '" + v + "'");
      r.haveStarLimit = true, r.starLimit = x;
    } else if (a == "--star-size") {
      if (!real(1, 100)) return Fail("--star-size: bad value '" + v + "'");
      r.haveStarSize = true, r.starSize = x;
    } else {
      return Fail("unknown option '" + a + "' (see orbisto render --help)");
    }
  }
  if (r.out.empty() && r.pdf.empty())
    return Fail("--out FILE.png or --pdf FILE.pdf is required (see orbisto render --help)");
  if (!r.config.empty()) {
    // The settings file the user named must be there and be one, tag and all.
    std::error_code ec;
    const bool tagged =
        std::filesystem::file_size(r.config, ec) >= sizeof kConfigurationVersion - 1 && !ec;
    auto probe = std::make_unique<SkyState>();
    DisplayOptions probeOptions;
    if (!tagged || !ReadConfiguration(*probe, probeOptions, r.config))
      return Fail(StrFormat(kSettingsUnreadable, r.config.c_str()));
  }
  if (r.haveAzimuth != r.haveTilt) return Fail("--azimuth and --tilt go together");
  if (r.haveCentreAz != r.haveCentreAlt) return Fail("--centre-az and --centre-alt go together");
  if (r.haveAzimuth && r.haveCentreAz)
    return Fail("give either --azimuth/--tilt or --centre-az/--centre-alt");
  if (r.solarSystem && r.haveCentreAz)
    return Fail("--solar-system is turned by --azimuth and --tilt");
  if (r.solarSystem && r.haveTilt && (r.tiltDeg < 0 || r.tiltDeg > 180))
    return Fail("--tilt of --solar-system wants 0..180");
  return 0;
}

// The PNG of the window's picture and the printed page, each when asked for.
int WriteOutputs(const RenderOptions& r, const QImage& picture, const PagePrinter& print) {
  if (!r.out.empty()) {
    // The window shows the top-left viewWidth x viewHeight of the off-screen picture.
    const QImage shown = picture.copy(0, 0, r.width, r.height);
    // Into a file beside the target, renamed over it only once complete: a full
    // disk or an interruption leaves the old picture (or none), never half of one.
    if (!WritePictureFile(r.out, shown, "PNG")) return Fail("cannot write " + r.out);
  }
  if (!r.pdf.empty()) {
    // A window wider than tall prints across the page.
    const bool landscape = r.width > r.height;
    if (!WritePagePdf(r.pdf, r.letter ? QPageSize::Letter : QPageSize::A4, landscape,
                      Str(kPrintTitle), print))
      return Fail("cannot write " + r.pdf);
  }
  return 0;
}

int DrawSolarSystemView(const RenderOptions& r, const SkyState& s, const DisplayOptions& options,
                        const CatalogueSet& catalogues, const ViewGeometry& view,
                        const ChartPictures& pictures) {
  SolarSystemInputs in{s, options};
  in.catalogues = &catalogues;
  in.pictures = &pictures;
  in.starScale = DefaultSolarSystemStarScale(options);
  in.smooth = r.smooth;
  const SolarSystemView turn = SolarSystemViewOf(view);
  QImage picture;
  if (!r.out.empty()) RunSolarSystemPass(in, turn, picture);
  return WriteOutputs(r, picture, [&](QPainter& p, QSizeF page) {
    PrintSolarSystemPage(p, page, in, turn, options.printStarFactor);
  });
}

void ApplyRenderOptions(const RenderOptions& r, SkyState& s, DisplayOptions& o,
                        ViewGeometry& view) {
  for (const std::string& f : r.flags) ApplyDisplayFlag(f, o);
  if (r.names == "short") o.constellationNameStyle = 1;
  if (r.names == "latin") o.constellationNameStyle = 2;
  if (r.names == "english") o.constellationNameStyle = 3;
  if (!r.starNames.empty()) {
    o.showStarNames = true;
    o.starNameStyle = r.starNames == "proper" ? 1 : r.starNames == "bayer" ? 2 : 3;
  }
  if (r.starModel) o.starBitmapModel = static_cast<std::uint8_t>(r.starModel);
  if (r.havePrintStarFactor) o.printStarFactor = r.printStarFactor;
  if (r.haveStarLimit) o.starLimitMagnitude = r.starLimit;
  if (r.haveStarSize) o.starSizeScale = r.starSize;

  if (r.projection) view.projection = r.projection;
  view.OnViewResized(0, 0, r.width, r.height);
  view.zoom = r.zoom;
  view.invertHorizontal = r.invertH;
  view.invertVertical = r.invertV;
  view.SetHomePointing();
  if (r.solarSystem) {
    // Seen from the north of the ecliptic, longitude 0 pointing down.
    s.planetariumMode = false;
    view.viewAzimuth = r.azimuthDeg * kDeg;
    view.viewTilt = r.tiltDeg * kDeg;
  } else if (r.haveAzimuth) {
    view.viewAzimuth = r.azimuthDeg * kDeg;
    view.viewTilt = r.tiltDeg * kDeg;
  } else if (r.haveCentreAz) {
    view.CentreOnPoint(r.centreAzDeg * kDeg, r.centreAltDeg * kDeg);
  }
}

}  // namespace

int RenderCommand(const std::vector<std::string>& args) {
  ObservationOptions obs;
  RenderOptions r;
  bool help = false;
  if (const int status = ParseRenderOptions(args, obs, r, &help); status != 0) return status;
  if (help) {
    std::printf(RenderHelp(), ObservationOptionsHelp());
    return 0;
  }

  const std::unique_ptr<QGuiApplication> app = StartHeadlessGui();

  const std::string installPath = ResolveInstallPath(obs.dataDir);
  auto s = std::make_unique<SkyState>();
  DisplayOptions options;
  auto catalogues = std::make_unique<CatalogueSet>();
  ViewGeometry view;
  // The observation first, so that the start-up keeps its date; again after
  // the start-up, whose settings file may have set another place.
  ApplyObservation(obs, *s);
  const StartupHooks hooks = ChartStartupHooks(view, options);
  StderrMessages messages;
  ChartPictures pictures(installPath);  // every picture the chart draws, read at start
  if (!InitialiseSkyView(*s, options, *catalogues, installPath, r.config, messages, pictures,
                         hooks))
    return 1;
  ApplyObservation(obs, *s);
  ApplyRenderOptions(r, *s, options, view);
  ComputeSky(*s, options, catalogues.get(), view);
  if (r.solarSystem) {
    // The orbits start at the observation's instant, as the window's do at
    // its start.
    FillOrbitTables(*s);
    return DrawSolarSystemView(r, *s, options, *catalogues, view, pictures);
  }

  DrawingPassInputs inputs;
  inputs.installPath = installPath;
  inputs.pictures = &pictures;
  inputs.smooth = r.smooth;
  QImage chart;
  const PassPreparation prepared = PrepareDrawingPass(*s, options, view, catalogues.get(), inputs);
  if (!prepared.drawable ||
      (!r.out.empty() &&
       !DrawChartPicture(*s, view, catalogues.get(), options, inputs, prepared, chart))) {
    std::fprintf(stderr, "orbisto render: no bright star could be loaded from %s\n",
                 installPath.c_str());
    return 1;
  }
  DrawingPassInputs paper = inputs;
  paper.smooth = true;  // a printer's pixels are small: lines and discs drawn exactly
  return WriteOutputs(r, chart, [&](QPainter& p, QSizeF page) {
    PrintChartPage(p, page, *s, view, catalogues.get(), options, paper, options.printStarFactor);
  });
}

}  // namespace orbisto
