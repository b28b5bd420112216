// The application object: it owns the sky state, the view geometry and the
// view's interaction state, shows the splash screen and the loading window,
// creates the main window and the one sky view, and ends them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogs/catalogue_set.h"
#include "catalogs/display_options.h"
#include "catalogs/work_unit.h"
#include "interaction/command_table.h"
#include "interaction/interaction_state.h"
#include "objects/selected_object.h"
#include "render/chart_pass.h"
#include "render/chart_pictures.h"
#include "render/view_geometry.h"

namespace orbisto {

struct SkyState;
class MainFrame;
class Navigator;
class Animation;
class SkyView;
class StartupMessages;
class TelescopeControl;
class InternetCommands;
class EphemerisCommands;
class ObjectIdentifier;
class PrintCommands;
struct SolarSystemInputs;

struct WindowOptions {
  std::string dataDir;            // --data DIR; empty: the usual places
  bool splash = true;             // the two-second splash screen at start
  bool quietStartup = false;      // start-up messages go to the error stream, not to boxes
  bool saveConfiguration = true;  // write the configuration file when the view ends
  std::string configPath;         // the configuration file; empty: the user's usual one
};

// Reads the window's own options (--data DIR, --no-splash); false with *error
// set on anything else.
bool ParseWindowOptions(const std::vector<std::string>& args, WindowOptions* out,
                        std::string* error);

class OrbistoApplication {
 public:
  explicit OrbistoApplication(WindowOptions options);
  ~OrbistoApplication();

  // Splash, loading window, main window, sky view (false when the view could
  // not be made: the frame then stays with its short menu), main window shown
  // maximised.
  bool Start();

  MainFrame& frame() { return *frame_; }
  SkyState& sky() { return *sky_; }
  DisplayOptions& displayOptions() { return display_; }
  CatalogueSet& catalogues() { return *catalogues_; }
  ViewGeometry& view() { return view_; }
  InteractionState& state() { return state_; }
  CommandTable& commands() { return commands_; }
  Navigator* navigator() { return navigator_.get(); }
  Animation* animation() { return animation_.get(); }
  TelescopeControl* telescope() { return telescope_.get(); }
  SkyView* skyView() { return skyView_; }
  InternetCommands* internet() { return internet_.get(); }
  const std::string& installPath() const { return installPath_; }
  const SelectedObject& selected() const { return selected_; }
  const std::string& configPath() const { return configPath_; }

 private:
  bool CreateSkyView(StartupMessages& messages);
  void WireCommands();
  // What the solar-system view of the window draws from.
  SolarSystemInputs SolarSystemInputsOfView() const;
  // "About solar system": the report of body 0..9, then Center or Follow.
  void AboutBody(int body);
  // "Find an object...": the dialog, then the search and its report.
  void FindObject();
  void EndSkyView();
  void Recompute();
  void WireCalculationCommands();
  void WireOptionCommands();
  // The overlays' state of this moment, before a drawing pass; and after it,
  // the end of following when the followed object has set.
  void GatherOverlays();
  void EndFollowingWhenSet();

  WindowOptions options_;
  std::string installPath_, configPath_;
  // The configuration file belongs to another version: read nothing from it,
  // never write over it.
  bool foreignConfiguration_ = false;
  // The settings as read at start (EncodeConfiguration): the fields that
  // differ from it at exit are this instance's changes.
  std::string loadedConfiguration_;
  // The observation and what is derived from it, the display options and the
  // catalogues, side by side: the sky state refers to neither.
  std::unique_ptr<SkyState> sky_;
  DisplayOptions display_;
  std::unique_ptr<CatalogueSet> catalogues_;
  ViewGeometry view_;
  InteractionState state_;
  CommandTable commands_;
  DrawingPassInputs passInputs_;
  std::unique_ptr<ChartPictures> pictures_;  // read at start, kept until the view ends
  std::unique_ptr<MainFrame> frame_;
  std::unique_ptr<Navigator> navigator_;
  std::unique_ptr<Animation> animation_;
  std::unique_ptr<TelescopeControl> telescope_;
  std::unique_ptr<InternetCommands> internet_;
  std::unique_ptr<EphemerisCommands> ephemeris_;
  std::unique_ptr<ObjectIdentifier> identifier_;
  std::unique_ptr<PrintCommands> print_;
  SelectedObject selected_;     // the last object identified, marked on the chart
  WorkUnit workUnit_;           // read at start and by the configuration's Apply
  SkyView* skyView_ = nullptr;  // owned by its child window
  bool viewEnded_ = false;
};

// The window program: a Qt application around OrbistoApplication.
int RunWindow(int argc, char** argv, const std::vector<std::string>& args);

}  // namespace orbisto
