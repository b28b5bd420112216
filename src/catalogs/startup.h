// The start-up of the sky view: everything the view needs, prepared once, in a
// fixed order, while its window is created. It goes on with whatever it could
// load, except the planetary theory, without which there is no sky view.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orbisto {

struct SkyState;
struct DisplayOptions;
struct CatalogueSet;
class PlanetaryTheory;

enum class MessageIcon { None, Information, Exclamation };

// What the start-up tells the user: the window answers with message boxes,
// tests by recording.
class StartupMessages {
 public:
  virtual ~StartupMessages() = default;
  virtual void Message(const std::string& text, const std::string& caption, MessageIcon icon) = 0;
  virtual void Beep() = 0;
};

// The pictures loaded at start, in loading order.
enum class PictureKind {
  SkyGlow,    // 0 "ciel.bmp" (day), 1 "ciel2.bmp" (night)
  DeepSky,    // 0..28, the deep-sky picture numbers
  MoonPhase,  // 1..23
  Planet,     // 0..7: Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto
  Comet,      // 0
};

struct StartupPicture {
  PictureKind kind;
  int number;
  std::string path;
};

std::vector<StartupPicture> StartupPictures(const std::string& installPath);

// Loads one picture for the view (the drawing layer keeps it); true when it
// could be read.
class PictureLoader {
 public:
  virtual ~PictureLoader() = default;
  virtual bool LoadPicture(const StartupPicture& picture) = 0;
};

// The steps other parts of the program own, run at their place in the order
// (an empty one has nothing to do), and the outside world the start-up reads,
// which tests replace.
struct StartupHooks {
  std::function<void(SkyState&)> landscapeDescription;  // default landscape description
  std::function<void(SkyState&)> linkDefaults;    // serial link and sky-survey request defaults
  std::function<void(SkyState&)> drawingObjects;  // the view's drawing objects and bitmaps
  std::function<void(SkyState&)> pensAndFonts;    // from the (possibly loaded) colours and fonts
  std::function<void(SkyState&)> initialViewDirection;
  std::function<void(SkyState&)> orbitTables;   // the solar-system mode's planet orbits
  std::function<bool(SkyState&)> readWorkUnit;  // run when showWorkUnit is on
  std::function<void(SkyState&)> finalTables;   // found-object marker, reference-line tables
  std::function<void(SkyState&)> finish;        // cursor and the like

  // Defaults: LoadPlanetaryTheory, the built-in satellite theories, the
  // computer's clock (a UTC instant) and its offset from UT at an instant.
  std::function<std::shared_ptr<const PlanetaryTheory>(const std::string& installPath)>
      loadPlanetaryTheory;
  std::function<bool(const std::string& installPath)> loadSatelliteTheory;
  std::function<std::int64_t()> utcNow;
  std::function<double(std::int64_t utcSeconds)> utcOffsetHours;
};

// Runs the start-up for the data folder `installPath` and the configuration
// file `configPath`. False only when the planetary theory cannot be loaded (its
// message, naming the table file, has then been shown and nothing after it
// ran). A data folder that is missing or holds no bright stars gets one
// message, with its name and how to build it, in place of the messages of
// every file it lacks.
// The options and the catalogues are the application's, beside the state.
bool InitialiseSkyView(SkyState& s, DisplayOptions& o, CatalogueSet& c,
                       const std::string& installPath, const std::string& configPath,
                       StartupMessages& messages, PictureLoader& pictures,
                       const StartupHooks& hooks = {});

// The catalogue part of the start-up: faint-zone centres and the Sky2000 trial
// load (before the configuration file is read), and the loading of the bright
// stars, the deep sky (with its check), comets and asteroids and the Milky Way
// outlines. Also used by the `catalogs` command.
void PrepareFaintCatalogues(DisplayOptions& o, CatalogueSet& c, const std::string& installPath);
void LoadCatalogues(SkyState& s, DisplayOptions& o, CatalogueSet& c, const std::string& installPath,
                    StartupMessages& messages);

}  // namespace orbisto
