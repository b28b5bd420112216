#include "catalogs/startup.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "catalogs/catalogue_set.h"
#include "catalogs/catalogue_steps.h"
#include "catalogs/config_file.h"
#include "catalogs/constellations.h"
#include "catalogs/deep_sky_pictures.h"
#include "catalogs/display_options.h"
#include "catalogs/element_files.h"
#include "catalogs/faint_stars.h"
#include "catalogs/file_read.h"
#include "catalogs/milky_way.h"
#include "catalogs/user_folders.h"
#include "catalogs/zone_catalogues.h"
#include "core/clock.h"
#include "core/planetary_theory.h"
#include "core/satellites.h"
#include "core/sky_state.h"
#include "core/string_table.h"

namespace orbisto {

namespace {

constexpr int kErrorCaption = 1001;        // "Error !  Orbisto 1.0"
constexpr int kInformationCaption = 1027;  // "Orbisto 1.0"
constexpr int kPlanetaryTheoryMissing = 300;
constexpr int kDayGlowMissing = 1002;
constexpr int kNightGlowMissing = 1003;
constexpr int kMoonPhaseMissing = 1006;
constexpr int kCataloguesMissing = 1007;
constexpr int kDataFolderMissing = 1008;

// The Messier objects with a picture of their own, in picture-number order
// after M42 and M31.
constexpr int kMessierPictures[] = {1,  3,  27, 57, 33, 51, 104, 20, 8,  100, 101, 106, 109, 61,
                                    63, 64, 65, 74, 81, 77, 83,  94, 97, 99,  87,  17,  96};
constexpr const char* kPlanetPictures[] = {"mercure", "venus",  "mars",    "jupiter",
                                           "saturne", "uranus", "neptune", "pluton"};

// Stands in for the user's messages once the data folder itself has been
// reported: every missing file would only repeat that message.
class Unshown : public StartupMessages {
 public:
  void Message(const std::string&, const std::string&, MessageIcon) override {}
  void Beep() override {}
};

// A data folder the program can work with holds at least one bright-star zone.
bool HoldsBrightStars(const std::string& installPath) {
  for (int zone = 1; zone <= kCatalogueZoneCount; ++zone) {
    std::error_code error;
    if (std::filesystem::is_regular_file(ZoneFilePath(installPath, "bsc5", zone, 2), error))
      return true;
  }
  return false;
}

void Run(const std::function<void(SkyState&)>& step, SkyState& s) {
  if (step) step(s);
}

std::int64_t UtcNow(const StartupHooks& hooks) {
  return hooks.utcNow ? hooks.utcNow() : ComputerUtcSeconds();
}

void LoadPictures(const std::string& installPath, StartupMessages& messages,
                  PictureLoader& loader) {
  // The Moon's phases are one set: what is missing of it is told in one
  // message, after the pictures before it and before those after it.
  std::string missingPhases;
  bool phasesTold = false;
  auto tellPhases = [&] {
    if (phasesTold || missingPhases.empty()) return;
    phasesTold = true;
    messages.Message(Str(kMoonPhaseMissing) + "\r\n" + missingPhases, Str(kErrorCaption),
                     MessageIcon::None);
  };
  for (const StartupPicture& p : StartupPictures(installPath)) {
    if (p.kind != PictureKind::MoonPhase) tellPhases();
    if (loader.LoadPicture(p)) continue;
    if (p.kind == PictureKind::MoonPhase) {
      if (!missingPhases.empty()) missingPhases += ", ";
      missingPhases += std::filesystem::path(p.path).filename().string();
      continue;
    }
    int text = 0;
    if (p.kind == PictureKind::SkyGlow) text = p.number == 0 ? kDayGlowMissing : kNightGlowMissing;
    if (text) messages.Message(Str(text), Str(kErrorCaption), MessageIcon::None);
  }
  tellPhases();
}

// What loading found wrong with the data folder's files, in one message.
void TellFileProblems(StartupMessages& messages) {
  const std::string text = TakeFileProblemsText();
  if (!text.empty()) messages.Message(text, Str(kErrorCaption), MessageIcon::Exclamation);
}

}  // namespace

std::vector<StartupPicture> StartupPictures(const std::string& installPath) {
  const std::string images = installPath + "/images/";
  std::vector<StartupPicture> list;
  list.push_back({PictureKind::SkyGlow, 0, images + "ciel.bmp"});
  list.push_back({PictureKind::SkyGlow, 1, images + "ciel2.bmp"});
  list.push_back({PictureKind::DeepSky, 0, images + "M42.jpg"});
  list.push_back({PictureKind::DeepSky, 1, images + "M31.jpg"});
  int number = 2;
  for (int m : kMessierPictures)
    list.push_back({PictureKind::DeepSky, number++, images + "CP/M" + std::to_string(m) + ".jpg"});
  for (int phase = 1; phase <= 23; ++phase) {
    char name[40];
    std::snprintf(name, sizeof name, "lunation_small %02d.jpg", phase);
    list.push_back({PictureKind::MoonPhase, phase, images + name});
  }
  for (int planet = 0; planet < 8; ++planet)
    list.push_back({PictureKind::Planet, planet, images + kPlanetPictures[planet] + ".jpg"});
  list.push_back({PictureKind::Comet, 0, images + "comete.jpg"});
  return list;
}

void PrepareFaintCatalogues(DisplayOptions& o, CatalogueSet& c, const std::string& installPath) {
  InitFaintZoneCentres(c);
  // One trial load tells whether the Sky2000 zones are there at all.
  if (!LoadSky2000Zone(c, installPath, 1)) {
    o.useSky2000 = false;
    o.starLimitMagnitude = 6.0;
  }
}

void LoadCatalogues(SkyState& s, DisplayOptions& o, CatalogueSet& c, const std::string& installPath,
                    StartupMessages& messages) {
  LoadBrightStarCatalogue(c, installPath);

  // The last deep-sky zone stands for the whole installation of the catalogues.
  // (Records are used as the data folder holds them: no record is patched by
  // its position, since positions differ from one edition of the files to the
  // next.)
  if (!LoadDeepSkyCatalogue(c, installPath)) {
    messages.Beep();
    messages.Message(Str(kCataloguesMissing), Str(kErrorCaption), MessageIcon::Exclamation);
  }
  ResolveDeepSkyPictures(c);

  // Comets and asteroids: a list that cannot be read switches its layer off.
  // Lists downloaded by the user take the place of the shipped update lists.
  const std::string updates = UpdatedElementsFolder();
  if (!LoadComets(s, installPath, updates)) o.showComets = false;
  if (!LoadAsteroids(s, installPath, updates)) o.showAsteroids = false;

  const bool outline1 = ReadMilkyWayOutline1(c, installPath);
  const bool outline2 = ReadMilkyWayOutline2(c, installPath);
  if (!outline1 || !outline2) s.milkyWayActive = false;
  TellFileProblems(messages);
}

bool InitialiseSkyView(SkyState& s, DisplayOptions& o, CatalogueSet& c,
                       const std::string& installPath, const std::string& configPath,
                       StartupMessages& userMessages, PictureLoader& pictures,
                       const StartupHooks& hooks) {
  // A missing or empty data folder is told once, by its name and how to
  // build it; the start-up then goes on with what there is.
  Unshown unshown;
  const bool folderUsable = HoldsBrightStars(installPath);
  if (!folderUsable) {
    userMessages.Message(StrFormat(kDataFolderMissing, installPath.c_str(), installPath.c_str()),
                         Str(kErrorCaption), MessageIcon::Exclamation);
  }
  StartupMessages& messages = folderUsable ? userMessages : unshown;

  // Defaults of the observation and the links. The UT offset is the
  // computer's own until saved settings say otherwise.
  const std::int64_t startedAt = UtcNow(hooks);
  s.timeZoneHours =
      hooks.utcOffsetHours ? hooks.utcOffsetHours(startedAt) : ComputerUtcOffsetHours(startedAt);
  Run(hooks.landscapeDescription, s);
  Run(hooks.linkDefaults, s);
  Run(hooks.drawingObjects, s);

  LoadPictures(installPath, messages, pictures);

  PrepareFaintCatalogues(o, c, installPath);

  // The saved settings override the defaults (and the Sky2000 trial's verdict).
  ReadConfiguration(s, o, configPath);
  Run(hooks.pensAndFonts, s);
  UpdateObserverTerms(s);
  Run(hooks.initialViewDirection, s);

  std::string why;
  std::shared_ptr<const PlanetaryTheory> theory =
      hooks.loadPlanetaryTheory
          ? hooks.loadPlanetaryTheory(installPath)
          : std::shared_ptr<const PlanetaryTheory>(LoadPlanetaryTheory(installPath, &why));
  if (!theory) {
    // The reason names the table file that is missing or corrupt.
    if (why.empty()) why = installPath + "/ephemeris";
    messages.Message(StrFormat(kPlanetaryTheoryMissing, why.c_str()), Str(kInformationCaption),
                     MessageIcon::None);
    return false;
  }
  s.planetLibrary = std::move(theory);
  // The satellite theories are built in; they count as loaded when they give
  // satellites at all.
  s.satelliteLibraryLoaded =
      hooks.loadSatelliteTheory ? hooks.loadSatelliteTheory(installPath) : SatelliteCount(5) > 0;

  // The configuration holds no date or time: start at the computer's clock,
  // in the observation's UT offset.
  if (s.year == 0 && s.month == 0 && s.day == 0 && s.hour == 0 && s.minute == 0 && s.second == 0)
    SetClockFromUtc(s, UtcNow(hooks));
  ComputeSkyAndCatalogues(s, o, c);
  Run(hooks.orbitTables, s);

  LoadCatalogues(s, o, c, installPath, messages);
  if (o.showWorkUnit && !(hooks.readWorkUnit && hooks.readWorkUnit(s))) o.showWorkUnit = false;
  PrepareBorderSegments(c);

  // Everything just loaded gets its horizontal coordinates.
  ComputeSkyAndCatalogues(s, o, c);
  Run(hooks.finalTables, s);
  Run(hooks.finish, s);
  return true;
}

}  // namespace orbisto
