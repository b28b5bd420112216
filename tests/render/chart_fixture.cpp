/*
 * Builds a small artificial sky, draws it into an image and offers pixel checks for the result.
 * The constructor sets the date, options and view and computes the sky, after which a test adds
 * stars to the in-memory catalogue or writes zone files into the temporary folder that the drawing
 * inputs point to. A drawing call then runs the preparation and hands its result to the drawing
 * step. Angles come in as degrees and are stored as radians. Computed positions depend on the
 * sidereal time held in the shared sky state.
 */
#include "chart_fixture.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "catalogs/catalogue_steps.h"
#include "catalogs/faint_stars.h"
#include "core/coordinates.h"

namespace orbisto::test {

namespace {
constexpr double kDeg = SkyState::degToRad;

// Stores the low byte first, so 100000 (0x000186A0) becomes A0 86 01 00. The string must already
// reach at + 4, because indexing does not grow it.
void PutI32(std::string& b, size_t at, std::int32_t v) {
  for (int i = 0; i < 4; ++i)
    b[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutU16(std::string& b, size_t at, unsigned v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// Opening for writing truncates, so a second write to the same zone replaces the first, and empty
// bytes leave a file of length zero.
void WriteFile(const QString& path, const std::string& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Pads the zone to three digits: zone 7 of "sky2000" gives sky2000/007.dat under the folder.
QString ZonePath(const QString& dir, const char* folder, int zone) {
  return QString("%1/%2/%3.dat").arg(dir, folder).arg(zone, 3, 10, QChar('0'));
}
}  // namespace

void EnsureGuiApplication() {
  if (QGuiApplication::instance()) return;
  // Qt chooses its platform plugin while the application is constructed, so the variable has to be
  // set before that. A value already in the environment is kept.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // QGuiApplication keeps a reference to argc and uses argv for its whole life, so both must
  // outlive this call.
  static int argc = 1;
  static char name[] = "test_render";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

// Angles are in radians and t counts days from J2000.0. Latitude is answered first, which puts the
// Moon in the same plane as the planets.
double FixedTheory::Tarvune(double julianDay, int body, int quantity) const {
  const double t = julianDay - 2451545.0;
  if (quantity == kLatitude) return 0.0;
  if (body == kMoon) return quantity == kLongitude ? NormalizeAngle(0.23 * t) : 0.00257;
  const double radius = 0.4 + 0.8 * body;  // the Earth (2) at 2.0 would do as well as 1
  if (quantity == kDistance) return body == kEarth ? 1.0 : radius;
  // The angular speed falls with radius to the power 1.5, as in Kepler's third law: at radius 2.0
  // it is 0.0172 / 2.83, about 0.0061 radians a day. Adding the body number spreads the starting
  // longitudes.
  return NormalizeAngle(1.75 + 0.0172 * t / std::pow(body == kEarth ? 1.0 : radius, 1.5) + body);
}

ChartFixture::ChartFixture()
    : sky_(std::make_unique<SkyState>()), catalogues_(std::make_unique<CatalogueSet>()) {
  EnsureGuiApplication();
  SkyState& s = *sky_;
  s.year = 2000, s.month = 1, s.day = 1, s.hour = 22, s.minute = 0, s.second = 0;
  s.planetLibrary = std::make_shared<FixedTheory>();
  InitFaintZoneCentres(*catalogues_);
  DisplayOptions& o = options_;
  o.showCoordinates = false;
  o.showConstellationNames = false;
  o.showConstellationBorders = false;
  o.showConstellationFigures = false;
  o.starSizeScale = 3;
  o.realisticStars = false;
  o.starColors = true;
  o.showStarNames = false;
  o.showPlanetNames = false;  // the star tests look at stars alone
  o.naturalSkyColors = false;
  o.showStatusLine = false;  // the overlays' own tests switch it on
  view.projection = 3;
  // The middle of this view is pixel (200, 150), where tests look for a centred object.
  view.OnViewResized(0, 0, 400, 300);
  view.CentreOnPoint(180 * kDeg, 60 * kDeg);
  inputs.installPath = dir_.path().toStdString();
  Compute();
}

void ChartFixture::Compute() { ComputeSky(*sky_, options_, catalogues_.get(), view); }

bool ChartFixture::PrepareAndDraw(QImage& out) {
  // The qualifier is needed because the member of the same name hides the free function.
  return test::PrepareAndDraw(*sky_, options_, catalogues_.get(), view, inputs, out);
}

StarRecord& ChartFixture::AddBrightStar(double azimuthDeg, double altitudeDeg, double magnitude,
                                        const char* spectral, int hr, const char* bayer,
                                        int flamsteed) {
  CatalogueSet& c = catalogues();
  StarRecord& r = c.stars.Append();
  r = StarRecord{};
  r.azimuth = azimuthDeg * kDeg;
  r.altitude = altitudeDeg * kDeg;
  r.magnitude = magnitude;
  r.hr = hr;
  r.flamsteed = static_cast<std::uint8_t>(flamsteed);
  // Copying one byte less than the field holds leaves the last zero of the cleared record as
  // terminator.
  std::strncpy(r.spectralClass, spectral, sizeof r.spectralClass - 1);
  std::strncpy(r.bayer, bayer, sizeof r.bayer - 1);
  // One zone per star, centred high in the sky so that none is culled.
  const int zone = c.stars.count;
  // Zones count from 1 and each starts where the previous one ends. Adding a second star sets the
  // ends from zone 2 onwards to 2 while zone 1 still ends at 1, so zone 2 holds just that star.
  // There must be no more stars than zones.
  for (int z = zone; z <= kCatalogueZoneCount; ++z) c.starZones[z].end = c.stars.count;
  c.starZones[zone].centreAltitude = 1.0;
  c.starZones[zone].centreRightAscension = 0;
  c.starZones[zone].centreDeclination = 89 * kDeg;
  return r;
}

StarRecord& ChartFixture::AddBrightStarAt(double raDeg, double decDeg, double magnitude,
                                          const char* spectral) {
  // The zeros are placeholders, overwritten below once the equatorial position is converted.
  StarRecord& r = AddBrightStar(0, 0, magnitude, spectral);
  CatalogueSet& c = catalogues();
  r.rightAscension = raDeg * kDeg;
  r.declination = decDeg * kDeg;
  // The count still names the zone just filled. Its centre moves onto the star, so a star below
  // the horizon gets a zone centre below it too.
  CatalogueZone& zone = c.starZones[c.stars.count];
  zone.centreRightAscension = r.rightAscension;
  zone.centreDeclination = r.declination;
  Horizontal(raDeg, decDeg, r.azimuth, r.altitude);
  zone.centreAltitude = r.altitude;
  return r;
}

// The list must not be empty, since its first star selects the zone; the others go into the same
// file unchecked. Records are 40 bytes, with positions in units of 0.00001 degree.
int ChartFixture::WriteSky2000Zone(const std::vector<FaintStar>& stars) {
  const int zone = FindSky2000Zone(stars[0].raDeg * kDeg, stars[0].decDeg * kDeg);
  std::string bytes;
  for (const FaintStar& f : stars) {
    std::string r(40, '\0');
    PutI32(r, 0, static_cast<std::int32_t>(std::lround(f.raDeg * 100000)));
    PutI32(r, 4, static_cast<std::int32_t>(std::lround(f.decDeg * 100000)));
    // Magnitudes are signed hundredths: -0.5 becomes -50, stored as 0xFFCE.
    PutU16(
        r, 8,
        static_cast<unsigned>(static_cast<std::int16_t>(std::lround(f.magnitude * 100))) & 0xFFFF);
    r[20] = f.spectral;
    r[21] = '0';
    r[22] = ' ';
    bytes += r;
  }
  WriteFile(ZonePath(dir_.path(), "sky2000", zone), bytes);
  return zone;
}

// Like the writer above, but with 20-byte records and positions in units of 1/5000000 degree; 360
// degrees gives 1800000000, which still fits 32 signed bits.
int ChartFixture::WriteTycho2Zone(const char* folder, const std::vector<FaintStar>& stars) {
  const int zone = FindTycho2Zone(stars[0].raDeg * kDeg, stars[0].decDeg * kDeg);
  std::string bytes;
  for (const FaintStar& f : stars) {
    std::string r(20, '\0');
    PutI32(r, 0, static_cast<std::int32_t>(std::lround(f.raDeg * 5000000)));
    PutI32(r, 4, static_cast<std::int32_t>(std::lround(f.decDeg * 5000000)));
    // No proper motion: the coded value 100000 is 0x1_86A0.
    PutU16(r, 8, 0x86A0);
    PutU16(r, 10, 0x86A0);
    // The magnitude is offset by 200 to fit 12 unsigned bits, covering -2.00 to 38.95. Magnitude
    // 11.5 gives 1350, or 0x546.
    const unsigned m = static_cast<unsigned>(std::lround(f.magnitude * 100 + 200)) & 0x0FFF;
    // Bit 12 carries the seventeenth bit of the proper motion code, whose lower sixteen were
    // written above, so 11.5 is stored as 0x1546.
    PutU16(r, 16, 0x1000 | m);
    PutU16(r, 18, 0x1000 | m);
    bytes += r;
  }
  WriteFile(ZonePath(dir_.path(), folder, zone), bytes);
  return zone;
}

// Overwrites existing zone files, so call it before writing any zone with stars.
void ChartFixture::WriteEmptyZoneFiles() {
  const struct {
    const char* folder;
    int zones;
  } grids[] = {{"sky2000", kSky2000ZoneCount},
               {"tycho2-1", kTycho2ZoneCount},
               {"tycho2-2", kTycho2ZoneCount}};
  for (const auto& g : grids)
    for (int zone = 1; zone <= g.zones; ++zone)
      WriteFile(ZonePath(dir_.path(), g.folder, zone), {});
}

void ChartFixture::RemoveZoneFiles(const char* folder) {
  QDir(dir_.path() + "/" + folder).removeRecursively();
}

// Takes degrees but returns radians, ready for the view and the star records.
void ChartFixture::Horizontal(double raDeg, double decDeg, double& azimuth, double& altitude) {
  EquatorialToHorizontal(*sky_, sky_->localSiderealTime, raDeg * kDeg, decDeg * kDeg, azimuth,
                         altitude);
}

void ChartFixture::CentreOn(double raDeg, double decDeg) {
  double a, h;
  Horizontal(raDeg, decDeg, a, h);
  view.CentreOnPoint(a, h);
}

QImage ChartFixture::Render() {
  QImage img;
  PrepareAndDraw(img);
  return img;
}

bool PrepareAndDraw(SkyState& s, DisplayOptions& options, CatalogueSet* catalogues,
                    ViewGeometry& view, const DrawingPassInputs& inputs, QImage& out) {
  const PassPreparation prepared = PrepareDrawingPass(s, options, view, catalogues, inputs);
  return DrawChartPicture(s, view, catalogues, options, inputs, prepared, out);
}

DataFolderSky::DataFolderSky(const std::string& data) : pictures(data) {
  EnsureGuiApplication();
  QuietStartup messages;
  loaded = InitialiseSkyView(sky, options, catalogues, data, "", messages, pictures,
                             ChartStartupHooks(view, options));
}

QImage BlackPicture(int width, int height) {
  EnsureGuiApplication();
  QImage img(width, height, QImage::Format_RGB32);
  // A QImage created from a size has undefined contents until it is filled.
  img.fill(Qt::black);
  return img;
}

// Both corners are included and the rectangle is clipped to the picture, so one wholly outside
// counts 0. The mask drops the alpha byte, which is set even in black pixels.
int LitPixels(const QImage& img, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = std::max(0, top); y <= std::min(img.height() - 1, bottom); ++y)
    for (int x = std::max(0, left); x <= std::min(img.width() - 1, right); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != 0) ++n;
  return n;
}

// Tells whether at least one pixel matches, comparing the channels separately: with tolerance 10,
// a red of 200 accepts 190 to 210. The rectangle is clipped as in LitPixels.
bool AnyPixelNear(const QImage& img, int left, int top, int right, int bottom, QColor colour,
                  int tolerance) {
  for (int y = std::max(0, top); y <= std::min(img.height() - 1, bottom); ++y)
    for (int x = std::max(0, left); x <= std::min(img.width() - 1, right); ++x) {
      const QRgb p = img.pixel(x, y);
      if (std::abs(qRed(p) - colour.red()) <= tolerance &&
          std::abs(qGreen(p) - colour.green()) <= tolerance &&
          std::abs(qBlue(p) - colour.blue()) <= tolerance)
        return true;
    }
  return false;
}

}  // namespace orbisto::test
