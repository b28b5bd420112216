/*
 * Turns the arguments of `render` into a chart written as a picture file, a one-page PDF or both.
 * PrepareRender checks the arguments, starts Qt, loads the data, applies the options and computes
 * the sky; RenderCommand then draws and hands the results to WriteOutputs. The steps share one
 * RenderSession and depend on their order, since the start-up may overwrite what was set before
 * it. From PrepareRender, -1 means go on and draw, while 0 or more ends the command with that exit
 * status.
 */
#include "app/render_command.h"

#include <QImage>
#include <QPainter>
#include <clocale>
#include <cmath>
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
#include "core/coordinates.h"
#include "core/orbit_tables.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "objects/find_object.h"
#include "objects/name_resolver.h"
#include "render/chart_pass.h"
#include "render/chart_pictures.h"
#include "render/print_pass.h"
#include "render/reference_tables.h"
#include "render/solar_system_pass.h"
#include "render/view_geometry.h"

namespace orbisto {

namespace {

constexpr double kDeg = SkyState::degToRad;
// Numbers of the texts that Str and StrFormat fetch; the values passed with a number must fit the
// places its text leaves for them.
constexpr int kSettingsUnreadable = 29004;
constexpr int kPrintTitle = 1027;  // "Orbisto 1.0"
constexpr int kUnknownObject = 24050;
constexpr int kUnknownFormat = 60400, kNoWriter = 60401, kBadQuality = 60402,
              kQualityNotForFormat = 60403, kBelowHorizon = 60404, kBelowHorizonRefused = 60405,
              kOnePointing = 60406, kRaWithDec = 60407, kBadRa = 60408, kBadDec = 60409,
              kOfDateAlone = 60414, kAboveHorizonAlone = 60415, kSolarSystemNotCentred = 60416;

// Returns 2, the status for refused input, so that a check can print its message and leave in a
// single `return Fail(...)`. OneLine is applied because the help promises one line on standard
// error.
int Fail(const std::string& message) {
  std::fprintf(stderr, "orbisto render: %s\n", OneLine(message).c_str());
  return 2;
}

// This is a printf format, not plain text: PrepareRender prints it with the help of the
// observation options in place of its one %s. A percent sign meant literally has to be doubled
// here.
const char* RenderHelp() {
  return "usage: orbisto render --out FILE | --pdf FILE.pdf [options]\n"
         "Draws the chart of one observation from the data folder into a picture file,\n"
         "or prints it on one page of a PDF file (white paper, no pictures).\n"
         "Exit status: 0 done, 2 input refused (one line on standard error), 1 failure (output not "
         "written, data missing).\n\n"
         "Picture:\n"
         "  --out FILE                the picture; its extension chooses the format:\n"
         "                            .png, .jpg or .jpeg (JPEG), .webp (when Qt's image\n"
         "                            plugins write it), .svg (vectors, without the\n"
         "                            glow pictures); any other extension is refused\n"
         "  --quality Q               JPEG and WebP quality, 0 to 100 (default: the\n"
         "                            writer's own, 75)\n"
         "Observation:\n%s"
         "View:\n"
         "  --size WxH                picture size in pixels (default 1280x800)\n"
         "  --projection 1|2|3        1 polar, 2 orthographic, 3 gnomonic (default 3)\n"
         "  --zoom Z                  magnification (default 1)\n"
         "  --azimuth DEG --tilt DEG  the view's own pointing angles (default: the home\n"
         "                            pointing of the projection, facing south)\n"
         "  --centre-az DEG --centre-alt DEG\n"
         "                            put this horizontal position at the centre instead\n"
         "  --centre NAME             put an object at the centre: any name Find knows\n"
         "                            (Betelgeuse, alpha Ori, M 42, NGC 1976, Jupiter, Moon,\n"
         "                            Sun, a comet, an asteroid, a constellation)\n"
         "  --centre-ra H --centre-dec DEG\n"
         "                            put this equatorial position at the centre: right\n"
         "                            ascension in hours, declination in degrees, J2000\n"
         "  --of-date                 --centre-ra/--centre-dec are of the date's equator\n"
         "  --above-horizon           refuse (status 2, nothing drawn) when the centre is\n"
         "                            below the horizon (default: say so and draw)\n"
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
  // The text is printed and the start-up goes on, with no answer awaited. The second text and the
  // icon are dropped, having no place on the error stream.
  void Message(const std::string& text, const std::string&, MessageIcon) override {
    std::fprintf(stderr, "orbisto render: %s\n", text.c_str());
  }
  void Beep() override {}
};

// WxH, each from 1 to 20000 pixels.
bool ParseSize(const std::string& text, int* w, int* h) {
  constexpr int kLargest = 20000;
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  // Both numbers go into locals first, so a refused text leaves the caller's width and height as
  // they were, even when only the height is bad.
  int width = 0, height = 0;
  if (!ParsePositiveInt(text.substr(0, x), kLargest, &width) ||
      !ParsePositiveInt(text.substr(x + 1), kLargest, &height))
    return false;
  *w = width;
  *h = height;
  return true;
}

// Changes only the setting its flag names and ignores any other text without a message. A new flag
// must be added both here and in IsDisplayFlag: missing there it is refused as unknown, missing
// here it is accepted without effect.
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

// Display flags are only recognised and collected during parsing. They are applied after the
// start-up has read the settings file, so that the command line wins over it.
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
    // Help ends the parsing at once: a mistake before it is still reported, while later arguments
    // and the checks after the loop are skipped.
    if (a == "--help" || a == "-h") {
      *help = true;
      return 0;
    }
    std::string error;
    const int used = ParseObservationOption(args, i, obs, &error);
    // A negative result is an error with its text in `error`, a positive one means the option was
    // taken, and zero leaves the argument to the tests below.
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
    if (a == "--of-date" || a == "--above-horizon") {
      (a == "--of-date" ? r.ofDate : r.aboveHorizon) = true;
      continue;
    }
    // The options without a value have been dealt with above, so whatever gets this far takes the
    // next argument as its value. The step of `i` keeps that value from being read as an option,
    // which lets `--tilt -30` work.
    if (i + 1 >= args.size()) return Fail(a + " needs a value (see orbisto render --help)");
    const std::string& v = args[++i];
    double x = 0;
    // Leaves the number in `x` for the branch that called it. Both bounds are allowed, and a NaN
    // fails the comparisons and is refused.
    auto real = [&](double lo, double hi) { return ParseReal(v, &x) && x >= lo && x <= hi; };
    if ((a == "--out" || a == "--pdf") && !OutputPathProblem(v).empty())
      return Fail(a + ": " + OutputPathProblem(v));
    if (a == "--out") {
      r.out = v;
    } else if (a == "--quality") {
      int q = 0;
      // Zero is let through by its own test, with `q` already 0, because the parser for positive
      // numbers starts at 1.
      if (v != "0" && !ParsePositiveInt(v, 100, &q)) return Fail(StrFormat(kBadQuality, v));
      r.quality = q;
    } else if (a == "--centre") {
      r.centreName = v;
    } else if (a == "--centre-ra") {
      if (!real(0, 24)) return Fail(StrFormat(kBadRa, v));
      r.haveCentreRa = true, r.centreRaHours = x;
    } else if (a == "--centre-dec") {
      if (!real(-90, 90)) return Fail(StrFormat(kBadDec, v));
      r.haveCentreDec = true, r.centreDecDeg = x;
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
      // The check above leaves a single digit, so subtracting '0' gives its value: '3' becomes 3.
      r.projection = v[0] - '0';
    } else if (a == "--zoom") {
      if (!real(0.01, 10000)) return Fail("--zoom: bad value '" + v + "'");
      r.zoom = x;
    } else if (a == "--azimuth" || a == "--tilt" || a == "--centre-az" || a == "--centre-alt") {
      // Two full turns either way are accepted for these angles; the altitude of a centre is then
      // narrowed to -90..90 below.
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
  // The checks from here on compare options with one another, so they wait until the whole line is
  // read and the options may come in any order.
  if (r.out.empty() && r.pdf.empty())
    return Fail("--out FILE.png or --pdf FILE.pdf is required (see orbisto render --help)");
  if (!r.out.empty()) {
    r.format = PictureFormatOfPath(r.out);
    if (r.format == PictureFormat::kUnknown)
      return Fail(StrFormat(kUnknownFormat, r.out, KnownPictureExtensions()));
  }
  if (r.quality >= 0 && r.format != PictureFormat::kJpeg && r.format != PictureFormat::kWebp)
    return Fail(Str(kQualityNotForFormat));
  if (std::string error; !ResolveNamedPlace(obs, &error)) return Fail(error);
  if (!r.config.empty()) {
    // The settings file the user named must be there and be one, tag and all.
    std::error_code ec;
    // On failure file_size returns the largest possible number, which would pass the comparison;
    // the test of `ec` after it catches a missing file.
    const bool tagged =
        std::filesystem::file_size(r.config, ec) >= sizeof kConfigurationVersion - 1 && !ec;
    // The settings are read into throwaway objects just to see whether they can be read. The
    // session stays untouched; the start-up reads the file again for real.
    auto probe = std::make_unique<SkyState>();
    DisplayOptions probeOptions;
    if (!tagged || !ReadConfiguration(*probe, probeOptions, r.config))
      return Fail(StrFormat(kSettingsUnreadable, r.config.c_str()));
  }
  // The pair checks come before the count of pointings, which can then look at one half of each
  // pair.
  if (r.haveAzimuth != r.haveTilt) return Fail("--azimuth and --tilt go together");
  if (r.haveCentreAz != r.haveCentreAlt) return Fail("--centre-az and --centre-alt go together");
  if (r.haveAzimuth && r.haveCentreAz)
    return Fail("give either --azimuth/--tilt or --centre-az/--centre-alt");
  if (r.haveCentreRa != r.haveCentreDec) return Fail(Str(kRaWithDec));
  const bool bySky = !r.centreName.empty() || r.haveCentreRa;
  // Counts the ways of pointing that were given. `--centre Moon --centre-ra 5 --centre-dec 10`
  // gives 1 + 1 = 2 and is refused; 0 leaves the home pointing.
  const int pointings = static_cast<int>(!r.centreName.empty()) + static_cast<int>(r.haveCentreRa) +
                        static_cast<int>(r.haveCentreAz) + static_cast<int>(r.haveAzimuth);
  if (pointings > 1) return Fail(Str(kOnePointing));
  if (r.ofDate && !r.haveCentreRa) return Fail(Str(kOfDateAlone));
  if (r.aboveHorizon && !bySky) return Fail(Str(kAboveHorizonAlone));
  if (r.solarSystem && bySky) return Fail(Str(kSolarSystemNotCentred));
  if (r.solarSystem && r.haveCentreAz)
    return Fail("--solar-system is turned by --azimuth and --tilt");
  // The loop took tilts up to 720 either way, since it could not yet know that the solar system
  // was asked for; here the range shrinks to 0..180.
  if (r.solarSystem && r.haveTilt && (r.tiltDeg < 0 || r.tiltDeg > 180))
    return Fail("--tilt of --solar-system wants 0..180");
  return 0;
}

// The picture and the printed page, each when asked for. `vectors` draws the
// view on an SVG painter.
int WriteOutputs(const RenderOptions& r, const QImage& picture,
                 const std::function<void(QPainter&)>& vectors, const PagePrinter& print) {
  if (!r.out.empty()) {
    QByteArray bytes;
    // For SVG the drawing happens now, through `vectors`, and `picture` isn't used, so the caller
    // may leave it empty.
    if (r.format == PictureFormat::kSvg) {
      bytes = DrawSvg(QSize(r.width, r.height), Str(kPrintTitle), vectors);
    } else {
      // The window shows the top-left viewWidth x viewHeight of the off-screen picture.
      bytes = EncodePicture(picture.copy(0, 0, r.width, r.height), r.format, r.quality);
    }
    // Written whole once complete: a full disk or an interruption leaves the
    // old picture (or none), never half of one.
    if (bytes.isEmpty() || !WriteFileAtomically(r.out, bytes))
      return CommandFailed("cannot write " + r.out);
  }
  // Reached only when the picture, if one was asked for, has been written. If the PDF then fails,
  // the picture stays in place and the status still tells of the failure.
  if (!r.pdf.empty()) {
    // A window wider than tall prints across the page.
    const bool landscape = r.width > r.height;
    if (!WritePagePdf(r.pdf, r.letter ? QPageSize::Letter : QPageSize::A4, landscape,
                      Str(kPrintTitle), print))
      return CommandFailed("cannot write " + r.pdf);
  }
  return 0;
}

// Expects ApplyRenderOptions to have put the turn and the zoom into `view`, and the orbit tables
// to be filled. The raster is drawn at once if needed, the vector and paper drawings only when
// WriteOutputs calls them. Their lambdas hold references to locals of this function, which is
// sound because WriteOutputs calls them before it returns.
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
  if (!r.out.empty() && r.format != PictureFormat::kSvg) RunSolarSystemPass(in, turn, picture);
  const auto vectors = [&](QPainter& p) {
    p.fillRect(QRect(0, 0, r.width, r.height), Qt::black);
    DrawSolarSystem(in, turn, p, nullptr);
  };
  return WriteOutputs(r, picture, vectors, [&](QPainter& p, QSizeF page) {
    PrintSolarSystemPage(p, page, in, turn, options.printStarFactor);
  });
}

void ApplyRenderOptions(const RenderOptions& r, SkyState& s, DisplayOptions& o,
                        ViewGeometry& view) {
  // Display settings change only where an option was given, so the values from the settings file
  // or the defaults stand otherwise. Size, zoom and mirroring are different: they are set in every
  // case, from RenderOptions.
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

  // Zero means that no projection was asked for and keeps the one already in the view.
  if (r.projection) view.projection = r.projection;
  view.OnViewResized(0, 0, r.width, r.height);
  view.zoom = r.zoom;
  view.invertHorizontal = r.invertH;
  view.invertVertical = r.invertV;
  // The home pointing belongs to the projection, so it is set after the projection and the size.
  // The pointing options below then replace it; if it came later, it would wipe them out.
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
    // Centring comes after size, zoom and mirroring, so that it works on the view as it will be
    // drawn.
    view.CentreOnPoint(r.centreAzDeg * kDeg, r.centreAltDeg * kDeg);
  }
}

// Puts what --centre or --centre-ra/--centre-dec names at the view's centre,
// where the chart draws it at this instant. Returns -1 when done, else the
// exit status.
int CentreOnSky(RenderSession& session) {
  const RenderOptions& r = session.options;
  SkyState& s = *session.sky;
  std::string what;
  double azimuth = 0, altitude = 0;
  if (!r.centreName.empty()) {
    const FindSources src{{session.catalogues.get(), session.installPath,
                           session.display.useSky2000, session.display.useTycho2},
                          nullptr};
    // The name is first resolved to search fields and then looked up; a name that leads to nothing
    // ends the command with status 2 before any drawing.
    const FoundObject found = SearchFields(ResolveName(r.centreName, s, src), s, src);
    if (found.kind == FoundKind::kNone) return Fail(StrFormat(kUnknownObject, r.centreName));
    // A comet or an asteroid the settings do not show is shown, and placed.
    bool& shown = found.kind == FoundKind::kComet ? session.display.showComets
                                                  : session.display.showAsteroids;
    // For other kinds of object `shown` refers to the asteroid switch, so the test of the kind
    // must stay or that switch would be turned on for a star. The sky is computed again because
    // the first computation ran with these bodies switched off.
    if ((found.kind == FoundKind::kComet || found.kind == FoundKind::kAsteroid) && !shown) {
      shown = true;
      ComputeSky(s, session.display, session.catalogues.get(), session.view);
    }
    FoundHorizontal(s, src, found, azimuth, altitude);
    what = r.centreName;
  } else {
    // An hour of right ascension is 15 degrees: 5.5 hours become 82.5 degrees, then radians.
    const double ra = r.centreRaHours * 15.0 * kDeg, dec = r.centreDecDeg * kDeg;
    // Coordinates of the date need only the sidereal time to become horizontal. The default ones
    // are J2000 and take the catalogue's route to the same instant.
    if (r.ofDate) {
      EquatorialToHorizontal(s, s.localSiderealTime, ra, dec, azimuth, altitude);
    } else {
      CatalogueToHorizontal(s, ra, dec, azimuth, altitude);
    }
    char text[64];
    std::snprintf(text, sizeof text, "RA %.6gh Dec %.6g", r.centreRaHours, r.centreDecDeg);
    what = text;
  }
  ViewGeometry& view = session.view;
  view.CentreOnPoint(azimuth, altitude);
  if (view.projection == 1) {
    // The polar chart's centring rounds the scale of its scroll (within a
    // pixel at zoom 1, more at high zoom): scroll the rest. The shift is
    // linear in the tilt.
    constexpr double kProbe = 1e-4;
    // Each pass measures how far a tiny tilt moves the target on the screen and scales that to the
    // remaining error. With the target 3 pixels off and a probe that moves it 0.05 pixels, the
    // tilt changes by 3 / 0.05 = 60 probes, or 0.006 radians. Three passes at most take up what
    // rounding leaves; only the vertical position is corrected.
    for (int k = 0; k < 3; ++k) {
      double x = 0, y = 0, xp = 0, yp = 0;
      view.ProjectToScreen(azimuth, altitude, x, y);
      view.viewTilt += kProbe;
      view.ProjectToScreen(azimuth, altitude, xp, yp);
      view.viewTilt -= kProbe;
      // The probe has been taken back by now, so leaving here keeps the tilt as it was. Equal
      // positions would mean a division by zero in the next line.
      if (std::fabs(y - view.centreY) < 1e-6 || yp == y) break;
      view.viewTilt -= (y - view.centreY) * kProbe / (yp - y);
    }
  }
  session.centred = true;
  session.centreAzimuth = azimuth;
  session.centreAltitude = altitude;
  // An altitude of exactly 0 counts as up. Below it, --above-horizon turns the notice into a
  // refusal with status 2, and since that status is not negative nothing is drawn.
  if (altitude < 0) {
    const double degrees = altitude / kDeg;
    if (r.aboveHorizon) return Fail(StrFormat(kBelowHorizonRefused, what, degrees));
    std::fprintf(stderr, "orbisto render: %s\n",
                 OneLine(StrFormat(kBelowHorizon, what, degrees)).c_str());
  }
  return -1;
}

}  // namespace

// Returns -1 with the session ready to draw, or the exit status when the command is over. The
// parser's 0 has another meaning, that the options were understood, so a request for help comes
// back separately in `help` and ends the command with 0 here.
int PrepareRender(const std::vector<std::string>& args, RenderSession& session) {
  ObservationOptions& obs = session.observation;
  RenderOptions& r = session.options;
  bool help = false;
  if (const int status = ParseRenderOptions(args, obs, r, &help); status != 0) return status;
  if (help) {
    std::printf(RenderHelp(), ObservationOptionsHelp());
    return 0;
  }

  // Qt has to run before PictureFormatWritable can ask for its image plugins. Help and refused
  // options have already returned, so they don't need it.
  session.app = StartHeadlessGui();
  if (!r.out.empty() && !PictureFormatWritable(r.format))
    return Fail(StrFormat(kNoWriter, PictureFormatName(r.format)));

  session.installPath = ResolveInstallPath(obs.dataDir);
  SkyState& s = *session.sky;
  // The observation first, so that the start-up keeps its date; again after
  // the start-up, whose settings file may have set another place.
  ApplyObservation(obs, s);
  const StartupHooks hooks = ChartStartupHooks(session.view, session.display);
  StderrMessages messages;
  // Every picture the chart draws, read at start.
  session.pictures = std::make_unique<ChartPictures>(session.installPath);
  // The start-up reports its own trouble through `messages`, so a failure just returns 1, the
  // status for missing data.
  if (!InitialiseSkyView(s, session.display, *session.catalogues, session.installPath, r.config,
                         messages, *session.pictures, hooks))
    return 1;
  ApplyObservation(obs, s);
  // The options come after the start-up to win over the settings file, and before ComputeSky,
  // which takes the display settings and the view.
  ApplyRenderOptions(r, s, session.display, session.view);
  ComputeSky(s, session.display, session.catalogues.get(), session.view);
  // Centring on an object needs the positions that ComputeSky has just worked out, so it can't
  // join the other pointings in ApplyRenderOptions.
  if (!r.centreName.empty() || r.haveCentreRa) return CentreOnSky(session);
  return -1;
}

int RenderCommand(const std::vector<std::string>& args) {
  auto session = std::make_unique<RenderSession>();
  if (const int status = PrepareRender(args, *session); status >= 0) return status;
  const RenderOptions& r = session->options;
  SkyState& s = *session->sky;
  DisplayOptions& options = session->display;
  CatalogueSet* catalogues = session->catalogues.get();
  ViewGeometry& view = session->view;
  if (r.solarSystem) {
    // The orbits start at the observation's instant, as the window's do at
    // its start.
    FillOrbitTables(s);
    return DrawSolarSystemView(r, s, options, *catalogues, view, *session->pictures);
  }

  DrawingPassInputs inputs;
  inputs.installPath = session->installPath;
  inputs.pictures = session->pictures.get();
  inputs.smooth = r.smooth;
  QImage chart;
  // False for SVG and for a PDF alone; `chart` then stays empty and WriteOutputs doesn't read it.
  const bool raster = !r.out.empty() && r.format != PictureFormat::kSvg;
  const PassPreparation prepared = PrepareDrawingPass(s, options, view, catalogues, inputs);
  // The raster chart is drawn inside this condition, and only if the preparation succeeded. The
  // preparation runs for every kind of output, so a lack of stars stops an SVG or a PDF as well.
  if (!prepared.drawable ||
      (raster && !DrawChartPicture(s, view, catalogues, options, inputs, prepared, chart))) {
    std::fprintf(stderr, "orbisto render: no bright star could be loaded from %s\n",
                 session->installPath.c_str());
    return 1;
  }
  // SVG: the drawing step on a vector painter, in the window's colours; the
  // glow pictures and the landscape are pixels, so stars are discs and the
  // horizon a line, as on paper.
  const auto vectors = [&](QPainter& p) {
    // The landscape is switched off in a copy, because the PDF drawn later still reads `options`.
    // The layers are prepared anew to match the changed copy; those in `prepared` were made with
    // the original settings.
    DisplayOptions vector = options;
    vector.showLandscape = false;
    const PassPreparation layers = PrepareChartLayers(s, vector, view, catalogues, inputs);
    ChartTarget target;
    target.area = QRect(0, 0, r.width, r.height);
    p.fillRect(target.area, Qt::black);  // the picture's ground, as the raster chart's
    DrawChart(s, view, catalogues, vector, inputs, layers, p, target);
  };
  // A copy again, so that smooth drawing on paper doesn't override --no-smooth for the SVG, whose
  // lambda reads `inputs` when it is called.
  DrawingPassInputs paper = inputs;
  paper.smooth = true;  // a printer's pixels are small: lines and discs drawn exactly
  return WriteOutputs(r, chart, vectors, [&](QPainter& p, QSizeF page) {
    PrintChartPage(p, page, s, view, catalogues, options, paper, options.printStarFactor);
  });
}

}  // namespace orbisto
