/*
 * Starts the windowed program, connects its parts and saves the settings at the end. RunWindow
 * reads the options, sets up Qt and calls Start, which makes the frame and, through CreateSkyView,
 * loads the data, makes the chart view and registers the command handlers. The handlers share one
 * sky state, one set of display settings and one view: they change these, call Recompute where the
 * sky itself depends on the change, and ask the view to repaint. Drawing happens in the drawPass
 * hook. EndSkyView stops the animation timer and saves, once, whether the frame closes or the
 * application object is destroyed first.
 */
#include "app/application.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <optional>

#include "app/about_object_dialog.h"
#include "app/ephemeris_dialogs.h"
#include "app/install_path.h"
#include "app/main_frame.h"
#include "app/night_vision.h"
#include "app/print_commands.h"
#include "app/splash.h"
#include "catalogs/catalogue_info.h"
#include "catalogs/catalogue_set.h"
#include "catalogs/config_file.h"
#include "catalogs/file_read.h"
#include "catalogs/startup.h"
#include "core/coordinates.h"
#include "core/orbit_tables.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "interaction/animation.h"
#include "interaction/animation_dialog.h"
#include "interaction/calculation_commands.h"
#include "interaction/colors_fonts_dialog.h"
#include "interaction/command_ids.h"
#include "interaction/configuration_dialog.h"
#include "interaction/eyepiece_dialog.h"
#include "interaction/find_dialog.h"
#include "interaction/internet_commands.h"
#include "interaction/navigation.h"
#include "interaction/object_identification.h"
#include "interaction/select_object_dialog.h"
#include "interaction/sky_view.h"
#include "interaction/telescope_control.h"
#include "interaction/time_location_dialog.h"
#include "objects/name_resolver.h"
#include "objects/reports.h"
#include "render/print_pass.h"
#include "render/reference_tables.h"
#include "render/solar_system_pass.h"

// Stands outside the namespace because Q_INIT_RESOURCE declares a function that must be found at
// global scope.
static void InitialiseResources() { Q_INIT_RESOURCE(orbisto); }

namespace orbisto {

namespace {

constexpr int kInfoCaption = 1027;     // "Orbisto 1.0"
constexpr int kErrorCaption = 1001;    // "Error !  Orbisto 1.0"
constexpr int kCannotFollow = 1038;    // "Impossible to follow this object ! ..."
constexpr int kObjectHasSet = 1026;    // "The object is below the horizon line !"
constexpr int kRecoverColours = 1000;  // the question about colours left over
constexpr int kForeignSettings = 60603;
constexpr int kSettingsNotSaved = 60604;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Start-up messages as message boxes over the loading window.
class BoxMessages : public StartupMessages {
 public:
  // Holds up the start until the box is dismissed. Any icon other than Exclamation is shown as
  // Information.
  void Message(const std::string& text, const std::string& caption, MessageIcon icon) override {
    QMessageBox box(
        icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::Information,
        Q(caption), Q(text), QMessageBox::Ok);
    box.exec();
  }
  void Beep() override { QApplication::beep(); }
};

// Start-up messages as lines on the error stream, for a quiet start: nothing waits for a click,
// and the caption is dropped.
class StderrMessages : public StartupMessages {
 public:
  void Message(const std::string& text, const std::string&, MessageIcon) override {
    std::fprintf(stderr, "orbisto: %s\n", text.c_str());
  }
  void Beep() override {}
};

}  // namespace

// Stops at the first bad argument with *error set; options read before it are already in *out. A
// repeated option overrides the earlier one, so "--data a --data=b" leaves "b".
bool ParseWindowOptions(const std::vector<std::string>& args, WindowOptions* out,
                        std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--data") {
      if (i + 1 >= args.size()) {
        *error = "--data wants a folder";
        return false;
      }
      // The extra step passes over the folder, which the loop would otherwise take for an option.
      // Whatever follows is accepted as the folder, even when it begins with dashes.
      out->dataDir = args[++i];
    } else if (args[i].rfind("--data=", 0) == 0) {
      // "--data=" is seven characters long, so "--data=/sky" gives "/sky"; with nothing after the
      // sign the folder is empty.
      out->dataDir = args[i].substr(7);
    } else if (args[i] == "--no-splash") {
      out->splash = false;
    } else {
      *error = "unknown option '" + args[i] + "' (see orbisto --help)";
      return false;
    }
  }
  return true;
}

// commands_ gets plain pointers to the sky, the animation state and the display settings, so sky_
// must be initialised before it. Many parts made later refer to the same objects: change their
// contents, but do not put another SkyState into sky_.
OrbistoApplication::OrbistoApplication(WindowOptions options)
    : options_(std::move(options)),
      sky_(std::make_unique<SkyState>()),
      catalogues_(std::make_unique<CatalogueSet>()),
      commands_(sky_.get(), &state_.animation, &display_) {
  installPath_ = ResolveInstallPath(options_.dataDir);
  configPath_ = options_.configPath.empty() ? DefaultConfigurationPath() : options_.configPath;
  passInputs_.installPath = installPath_;
}

// Saving comes first, while the frame is still there to carry an error box. The frame is then
// destroyed here, ahead of the members, because the hooks given to it point back into this object.
OrbistoApplication::~OrbistoApplication() {
  EndSkyView();
  frame_.reset();
}

// Returns what CreateSkyView returns: false when the sky view could not be initialised. The frame
// has to exist before that call, since the view is placed in it and the dialogs take it as parent.
bool OrbistoApplication::Start() {
  InitialiseResources();
  if (options_.splash) {
    SplashScreen splash;
    splash.exec();  // closes itself at its second tick
  }
  auto loading = std::make_unique<LoadingWindow>();
  loading->show();
  // The event loop is not running yet; without this call the loading window could stay unpainted
  // while the catalogues are read.
  QApplication::processEvents();

  // The question has no parent window, because frame_ is not set until the constructor has
  // returned.
  frame_ = std::make_unique<MainFrame>(commands_, [] {
    return QMessageBox::question(nullptr, Q(Str(kInfoCaption)), Q(Str(kRecoverColours)),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  });
  frame_->onClose = [this] { EndSkyView(); };

  BoxMessages boxes;
  StderrMessages quiet;
  StartupMessages& messages = options_.quietStartup ? static_cast<StartupMessages&>(quiet) : boxes;
  const bool ok = CreateSkyView(messages);
  // Without a window manager a maximised window keeps its size: fill the
  // screen first.
  if (const QScreen* screen = frame_->screen()) frame_->setGeometry(screen->availableGeometry());
  frame_->showMaximized();
  loading.reset();
  return ok;
}

// The order matters: both places are worked out from the sky that ComputeSky has just filled. No
// repaint is requested here; that is left to the caller.
void OrbistoApplication::Recompute() {
  ComputeSky(*sky_, display_, catalogues_.get(), view_);
  // The selected object's and the work unit's places for the new sky.
  UpdateSelectedPlace(*sky_, selected_);
  UpdateWorkUnitPlace(*sky_, workUnit_);
}

// Builds in order of need: pictures, then catalogues and settings, then navigator and animation,
// then the view and its handlers. A failed initialisation returns before navigator_ is made, and
// EndSkyView takes a null navigator_ to mean that there is nothing to save, so settings from a
// failed start do not reach the file.
bool OrbistoApplication::CreateSkyView(StartupMessages& messages) {
  SkyState& s = *sky_;
  StartupHooks hooks = ChartStartupHooks(view_, display_);
  hooks.orbitTables = [](SkyState& st) { FillOrbitTables(st); };
  hooks.readWorkUnit = [this](SkyState&) {
    return ReadWorkUnit(display_.workUnitProgramPath, workUnit_);
  };
  pictures_ = std::make_unique<ChartPictures>(installPath_);
  passInputs_.pictures = pictures_.get();
  // The reader refuses another version's file and the defaults stay; said
  // once, and the file is not written over at the end.
  foreignConfiguration_ = IsConfigurationOfAnotherVersion(configPath_);
  if (foreignConfiguration_)
    messages.Message(StrFormat(kForeignSettings, configPath_.c_str()), Str(kInfoCaption),
                     MessageIcon::Information);
  if (!InitialiseSkyView(s, display_, *catalogues_, installPath_, configPath_, messages, *pictures_,
                         hooks))
    return false;
  // What this instance holds of the settings file: at exit only what changed
  // since is written over what another instance may have saved meanwhile.
  display_.projection = static_cast<std::uint8_t>(view_.projection);
  // The projection has just been copied from the view, as EndSkyView does again before it writes.
  // Without that copy, a projection that nobody touched could count as a change at exit.
  loadedConfiguration_ = EncodeConfiguration(s, display_);

  navigator_ = std::make_unique<Navigator>(s, display_, view_, state_);
  animation_ = std::make_unique<Animation>(s, display_, view_, state_);
  skyView_ = new SkyView(*navigator_, view_);
  // Draws one picture: the solar system when planetariumMode is off, the sky chart otherwise. The
  // inputs are refreshed first, since the animation, the smoothing and the overlays can change
  // from one picture to the next.
  skyView_->drawPass = [this](QImage& picture) {
    passInputs_.animationRunning = state_.animation.timerRunning;
    passInputs_.smooth = frame_->SmoothDrawing();
    GatherOverlays();
    SkyState& s = *sky_;
    if (!s.planetariumMode) {
      RunSolarSystemPass(SolarSystemInputsOfView(), SolarSystemViewOf(view_), picture);
      // This branch keeps the view's records itself; the counter is what GatherOverlays passes on
      // for the frame rate.
      view_.drawnOnce = true;
      view_.frameCounter += 1;
    } else if (const PassPreparation prepared =
                   PrepareDrawingPass(s, display_, view_, catalogues_.get(), passInputs_);
               !DrawChartPicture(s, view_, catalogues_.get(), display_, passInputs_, prepared,
                                 picture) &&
               picture.isNull()) {
      // Reached only when the chart pass reports failure and the image is still null. An image
      // that already holds something is not replaced by black.
      picture = QImage(skyView_->size(), QImage::Format_RGB32);
      picture.fill(Qt::black);
    }
    EndFollowingWhenSet();
    // The last change to the picture, so it covers whatever either branch has drawn.
    if (frame_->nightVision().ChartIsRed()) TurnChartRed(picture);
    // A faint-star zone this pass loaded for the first time may have been
    // refused or damaged: said once, after the painting.
    if (const std::string problems = TakeFileProblemsText(); !problems.empty()) {
      // A message box runs an event loop of its own, which must not happen inside a painting; the
      // zero timer puts it off until control is back in the main loop. The text is captured by
      // value because the local string is gone by then, and with the frame as context the call is
      // dropped if the frame is destroyed first.
      QTimer::singleShot(0, frame_.get(), [this, problems] {
        if (options_.quietStartup) {
          std::fprintf(stderr, "orbisto: %s\n", problems.c_str());
        } else {
          QMessageBox::warning(frame_.get(), Q(Str(kErrorCaption)), Q(problems));
        }
      });
    }
  };
  // Needs navigator_, animation_ and skyView_, whose hooks it fills or whose methods its handlers
  // call. The first Recompute comes after it, so that the sky is computed before the event loop
  // can paint the chart.
  WireCommands();
  frame_->SetSkyView(skyView_);
  Recompute();
  return true;
}

// Run by drawPass before each picture. The selection and the work unit are passed as pointers to
// this object's members, so later changes show without another copy; the work unit's pointer is
// null while it is switched off.
void OrbistoApplication::GatherOverlays() {
  OverlayInputs& o = passInputs_.overlays;
  o.selected = &selected_;
  o.workUnit = display_.showWorkUnit ? &workUnit_ : nullptr;
  o.eyepieceField = state_.eyepieceField;
  o.skyRotationLabel = state_.animation.blink && state_.animation.timerRunning;
  o.showFrameRate = state_.showFrameRate;
  // The second argument is the time since the animation began: a start at 100 and a clock at 104
  // give 4 seconds.
  o.framesPerSecond =
      FramesPerSecond(view_.frameCounter, animation_->secondsNow() - state_.animation.startTime);
}

// Called from drawPass, thus during a painting. Only the following state is changed here, with -1
// for no object; whatever opens a window, stops the animation or changes the zoom waits for the
// event loop.
void OrbistoApplication::EndFollowingWhenSet() {
  if (!FollowedObjectHasSet(*sky_, view_.Frame())) return;
  // Following ends at once; the animation stops, the message is shown and
  // the chart comes back to zoom 1 once the painting is over.
  sky_->followOn = false;
  sky_->followedObject = -1;
  QTimer::singleShot(0, frame_.get(), [this] {
    if (state_.animation.timerRunning) animation_->Stop();
    QMessageBox::information(frame_.get(), Q(Str(kInfoCaption)), Q(Str(kObjectHasSet)));
    view_.zoom = 1.0;
    if (skyView_ != nullptr) skyView_->update();
  });
}

// Used for both the screen and the printed page, so the two show the same scene. The catalogues
// and pictures are borrowed pointers, so the result is meant to be used at once and not stored. A
// last star scale of 0 or less falls back to the default.
SolarSystemInputs OrbistoApplication::SolarSystemInputsOfView() const {
  SolarSystemInputs in{*sky_, display_};
  in.catalogues = catalogues_.get();
  in.pictures = pictures_.get();
  // The backdrop keeps the star sizes of the last chart drawn.
  in.starScale =
      view_.lastStarScale > 0 ? view_.lastStarScale : DefaultSolarSystemStarScale(display_);
  in.smooth = frame_->SmoothDrawing();
  in.skyRotation = state_.animation.timerRunning && state_.animation.blink;
  return in;
}

// Gives the parts their hooks and registers their commands. Some steps depend on earlier ones: the
// telescope control takes the animation, and the identifier takes over the navigator's inform
// hook, which must be set by then.
void OrbistoApplication::WireCommands() {
  // Copies of this lambda live on in hooks and handlers after the function has returned. It
  // therefore captures only this and looks at skyView_ on each call.
  auto redraw = [this] {
    if (skyView_ != nullptr) skyView_->update();
  };
  auto recompute = [this] { Recompute(); };
  navigator_->redraw = redraw;
  navigator_->recompute = recompute;
  navigator_->killAnimationTimer = [this] { animation_->KillTimer(); };
  navigator_->inform = [this](const std::string& text) {
    QMessageBox::information(frame_.get(), Q(Str(kInfoCaption)), Q(text));
  };
  // The lambda is mutable and keeps the last accepted entry in its own capture, so the dialog
  // opens with it the next time. Cancelling leaves that entry as it was.
  navigator_->askEyepiece = [this,
                             last = EyepieceEntry{}]() mutable -> std::optional<EyepieceEntry> {
    EyepieceDialog dialog(last, frame_.get());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    last = dialog.Result();
    return last;
  };
  animation_->redraw = redraw;
  animation_->recompute = recompute;

  telescope_ =
      std::make_unique<TelescopeControl>(*sky_, display_, state_, *animation_, frame_.get());
  telescope_->redraw = redraw;
  telescope_->selectedObject = [this] { return &selected_; };
  // The telescope control was built with a reference to the animation, so the link back can only
  // be made now.
  animation_->telescope = telescope_.get();
  navigator_->telescope = telescope_.get();

  // The catalogues are given as a function, so the pointer is read when the identifier asks for it
  // and not once at this point.
  identifier_ = std::make_unique<ObjectIdentifier>(
      *sky_, display_, [this]() -> const CatalogueSet* { return catalogues_.get(); }, view_, state_,
      selected_, workUnit_);
  identifier_->redraw = redraw;
  identifier_->installPath = installPath_;
  identifier_->inform = navigator_->inform;
  identifier_->chooseObject = [this](const std::string& first, const std::string& second) {
    return ChooseObject(first, second, frame_.get());
  };
  identifier_->showReport = [this](const ObjectReport& report) {
    const AboutObjectResult r =
        ShowAboutObject(report.rtf, report.picture, report.belowHorizon, frame_.get());
    return ReportRequest{r.centre, r.follow};
  };
  // The identifier is looked up at the time of the click; the coordinates are passed on as the
  // view reports them.
  skyView_->rightDoubleClick = [this](double x, double y) { identifier_->IdentifyAt(x, y); };

  navigator_->RegisterCommands(commands_);
  // The "About solar system" commands, in menu-number order.
  constexpr int kBodiesOfCommands[] = {kMercury, kVenus,   kMars,  kJupiter, kSaturn,
                                       kUranus,  kNeptune, kPluto, kMoon,    kSun};
  // k is both the offset from kAboutMercury and the index of the body: k = 3 pairs the fourth
  // command with kJupiter. The ten command numbers must therefore stay consecutive and in the
  // order of the table. The body is copied into the lambda, because k and the table do not outlive
  // this function.
  for (int k = 0; k < 10; ++k) {
    commands_.Add(cmd::kAboutMercury + k, {[this, body = kBodiesOfCommands[k]] { AboutBody(body); },
                                           [this] { return sky_->planetariumMode; },
                                           {}});
  }
  commands_.Add(cmd::kFindObject,
                {[this] { FindObject(); }, [this] { return sky_->planetariumMode; }, {}});
  telescope_->RegisterCommands(commands_);
  animation_->RegisterCommands(commands_, [this] {
    AnimationDialog dialog(ReadAnimationParameters(display_), frame_.get());
    // The dialog works on values of its own; the display settings change only when it is accepted.
    if (dialog.exec() == QDialog::Accepted) StoreAnimationParameters(dialog.Result(), display_);
  });

  internet_ = std::make_unique<InternetCommands>(*sky_, view_, installPath_, frame_.get());
  internet_->redraw = redraw;
  internet_->recompute = recompute;
  internet_->Register(commands_);
  ephemeris_ = std::make_unique<EphemerisCommands>(*sky_, frame_.get());
  ephemeris_->Register(commands_);
  print_ = std::make_unique<PrintCommands>(display_, state_.animation, frame_.get());
  print_->redraw = redraw;
  print_->printPage = [this](QPainter& painter, QSizeF page) {
    SkyState& s = *sky_;
    if (s.planetariumMode) {
      // A copy, so that smoothing for paper does not alter the inputs of the screen. Its overlays
      // are those gathered for the last picture on the screen.
      DrawingPassInputs paper = passInputs_;
      paper.smooth = true;  // a printer's pixels are small: lines and discs drawn exactly
      PrintChartPage(painter, page, s, view_, catalogues_.get(), display_, paper,
                     display_.printStarFactor);
    } else {
      PrintSolarSystemPage(painter, page, SolarSystemInputsOfView(), SolarSystemViewOf(view_),
                           display_.printStarFactor);
    }
  };
  print_->Register(commands_);
  commands_.Add(cmd::kTimeAndLocation,
                {.run =
                     [this, redraw] {
                       TimeLocationDialog dialog(
                           ReadObservation(*sky_), PlacesFile::ForDataFolder(installPath_),
                           QString::fromStdString(installPath_ + "/images/monde.jpg"),
                           frame_.get());
                       dialog.geographicNamesServer = GeographicNamesServer();
                       // The time and place reach the sky only on acceptance, and then every
                       // position must be computed anew. After a cancel the chart is merely
                       // repainted.
                       if (dialog.exec() == QDialog::Accepted) {
                         StoreObservation(dialog.Result(), *sky_);
                         Recompute();
                       }
                       redraw();
                     },
                 .enabled = {},
                 .checked = {}});
  WireCalculationCommands();
  WireOptionCommands();
}

// Each dialog edits its own values, which are taken over only on acceptance. What follows depends
// on what was changed: a new configuration recomputes the sky and repaints, fonts and colours only
// repaint, and a new zoom step does neither.
void OrbistoApplication::WireOptionCommands() {
  commands_.Add(
      cmd::kConfiguration,
      {.run =
           [this] {
             ConfigurationDialog dialog(ReadConfigurationValues(*sky_, display_, view_),
                                        QString::fromStdString(installPath_ + "/images"),
                                        frame_.get());
             if (dialog.exec() == QDialog::Accepted) {
               ApplyConfiguration(dialog.Result(), *sky_, display_, view_);
               // The work unit shows only when its file can be read.
               if (display_.showWorkUnit && !ReadWorkUnit(display_.workUnitProgramPath, workUnit_))
                 display_.showWorkUnit = false;
               Recompute();
             }
             if (skyView_ != nullptr) skyView_->update();
           },
       .enabled = {},
       .checked = {}});
  commands_.Add(cmd::kFontsAndColors, {.run =
                                           [this] {
                                             ColorsFontsDialog dialog(display_, frame_.get());
                                             // Assigns into the existing object, so the references
                                             // and pointers to display_ held by the navigator, the
                                             // animation and the others stay valid.
                                             if (dialog.exec() == QDialog::Accepted)
                                               display_ = dialog.Result();
                                             if (skyView_ != nullptr) skyView_->update();
                                           },
                                       .enabled = {},
                                       .checked = {}});
  // Configuration files other than the one read at start and written at exit.
  constexpr int kFilter = 4500, kLoadFailed = 4501, kSaveFailed = 4502, kDefaultName = 4503;
  commands_.Add(cmd::kOpen, {.run =
                                 [this] {
                                   const QString path = QFileDialog::getOpenFileName(
                                       frame_.get(), QString(),
                                       Q(installPath_ + "/" + Str(kDefaultName)), Q(Str(kFilter)));
                                   // An empty path means that the user cancelled.
                                   if (path.isEmpty()) return;
                                   if (!OpenConfigurationFile(*sky_, display_, path.toStdString()))
                                     QMessageBox::critical(frame_.get(), Q(Str(kErrorCaption)),
                                                           Q(Str(kLoadFailed)));
                                   Recompute();
                                   if (skyView_ != nullptr) skyView_->update();
                                 },
                             .enabled = {},
                             .checked = {}});
  commands_.Add(cmd::kSaveAs,
                {.run =
                     [this] {
                       QString path = QFileDialog::getSaveFileName(
                           frame_.get(), QString(), Q(Str(kDefaultName)), Q(Str(kFilter)));
                       if (path.isEmpty()) return;
                       // Only a name without a suffix is completed: "night" becomes "night.cfg",
                       // while "night.txt" stays. Qt takes whatever follows the last dot as the
                       // suffix, so "site.2" stays as well.
                       if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".cfg");
                       if (!SaveConfigurationFile(*sky_, display_, view_, path.toStdString()))
                         QMessageBox::critical(frame_.get(), Q(Str(kErrorCaption)),
                                               Q(Str(kSaveFailed)));
                       if (skyView_ != nullptr) skyView_->update();
                     },
                 .enabled = {},
                 .checked = {}});
  commands_.Add(cmd::kZoomSetup, {.run =
                                      [this] {
                                        ZoomSetupDialog dialog(display_.zoomStep, frame_.get());
                                        if (dialog.exec() == QDialog::Accepted)
                                          display_.zoomStep = dialog.ZoomStep();
                                      },
                                  .enabled = {},
                                  .checked = {}});
}

// The two helpers below are captured by value in the handlers, which run long after this function
// has returned.
void OrbistoApplication::WireCalculationCommands() {
  // Message boxes of these commands: their texts end lines with CR LF.
  auto show = [this](int caption, const std::string& text) {
    QString shown = Q(text);
    shown.remove(QLatin1Char('\r'));
    QMessageBox::information(frame_.get(), Q(Str(caption)), shown);
  };
  // Right ascension and declination, both in degrees, or nothing when the dialog was cancelled;
  // the handlers then do nothing.
  auto enter = [this]() -> std::optional<std::pair<double, double>> {
    EnterCoordinatesDialog dialog(frame_.get());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return std::pair{dialog.RaDegrees(), dialog.DecDegrees()};
  };
  constexpr int kProgramTitle = 28020, kBelowHorizon = 1032;
  commands_.Add(cmd::kHorizontalCoordinates,
                {.run =
                     [this, show, enter] {
                       if (const auto radec = enter())
                         show(kInfoCaption,
                              HorizontalCoordinatesText(*sky_, radec->first, radec->second));
                     },
                 .enabled = {},
                 .checked = {}});
  commands_.Add(cmd::kSiderealTime, {.run =
                                         [this, show] {
                                           // Brings the sky up to date first, since the text is
                                           // made from its state.
                                           Recompute();
                                           show(kProgramTitle, SiderealTimeText(*sky_));
                                         },
                                     .enabled = {},
                                     .checked = {}});
  commands_.Add(cmd::kLookInDirection,
                {.run =
                     [this, show, enter] {
                       const auto radec = enter();
                       if (!radec) return;
                       // False means that the direction was refused; the message takes the place
                       // of a repaint.
                       if (LookInDirection(*sky_, view_, radec->first, radec->second)) {
                         if (skyView_ != nullptr) skyView_->update();
                       } else {
                         show(kInfoCaption, Str(kBelowHorizon));
                       }
                     },
                 .enabled = {},
                 .checked = {}});
  commands_.Add(cmd::kCatalogueInformation,
                {.run =
                     [this, show] {
                       show(kInfoCaption, CatalogueInformation(*sky_, display_, catalogues_.get()));
                     },
                 .enabled = {},
                 .checked = {}});
}

// Shows the report on a body and carries out the choice made in the dialog. Centring ends any
// following; following fixes on the body's present place. Closing the dialog without a choice
// returns before the repaint.
void OrbistoApplication::AboutBody(int body) {
  // While an animation runs at other than real time the command does nothing, without a message.
  if (state_.animation.timerRunning && !display_.animationRealTime) return;
  SkyState& s = *sky_;
  const BodyState& b = s.bodies[body];
  // Below the horizon means an altitude under 0: at -0.1 the dialog refuses both requests, so
  // neither branch below can run, while exactly 0 still allows them.
  const AboutObjectResult result =
      ShowAboutObject(BodyReport(s, body), BodyPicture(body), b.altitude < 0, frame_.get());
  if (result.centre) {
    // As a left double click on the body.
    s.followOn = false;
    s.followedObject = -1;
    view_.CentreOnPoint(b.azimuth, b.altitude);
  } else if (result.follow) {
    // The body's place of this moment becomes a fixed target: the view keeps
    // to it (and the telescope goes to it), not to the moving body; an index
    // left by an earlier identification must not be followed instead.
    s.followedObject = -1;
    if (!FollowSelected(s, view_, FixedPointOfDate(s, b.rightAscension, b.declination)))
      QMessageBox::information(frame_.get(), Q(Str(kInfoCaption)), Q(Str(kCannotFollow)));
  } else {
    return;
  }
  if (skyView_ != nullptr) skyView_->update();
}

// Collects the sources and the hooks for RunFindCommand, which decides when each is called. The
// hooks refer to locals of this function, so they must not be kept beyond that call.
void OrbistoApplication::FindObject() {
  SkyState& s = *sky_;
  // The work unit joins the sources once its reader is wired to the view.
  const FindSources src{{catalogues_.get(), installPath_, display_.useSky2000, display_.useTycho2},
                        nullptr};
  FindCommandHooks hooks;
  // The lists are built anew each time the fields are asked for, so they match the comets and
  // asteroids held at that moment. The dialog resolves names against the same sources as the
  // completions.
  hooks.askFields = [this, &s, &src]() -> std::optional<FindFields> {
    FindDialogLists lists;
    lists.completions = CompletionNames(s, src);
    for (const CometRecord& c : s.comets) lists.comets.push_back(c.name);
    for (const AsteroidRecord& a : s.asteroids) lists.asteroids.push_back(a.name);
    FindDialog dialog(
        lists, [&s, &src](const std::string& line) { return ResolveName(line, s, src); },
        frame_.get());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Fields();
  };
  hooks.inform = [this](int textId) {
    QString text = Q(Str(textId));
    text.remove(QLatin1Char('\r'));
    QMessageBox::information(frame_.get(), Q(Str(kInfoCaption)), text);
  };
  hooks.showReport = [this](const ObjectReport& report) {
    const AboutObjectResult r =
        ShowAboutObject(report.rtf, report.picture, report.belowHorizon, frame_.get());
    return ReportChoice{r.centre, r.follow};
  };
  hooks.recompute = [this] { Recompute(); };
  hooks.redraw = [this] {
    if (skyView_ != nullptr) skyView_->update();
  };
  RunFindCommand({s, display_, view_, state_, selected_}, src, hooks);
}

// Runs when the frame closes and again from the destructor; viewEnded_ lets only the first call
// through. The settings are written unless saving is switched off or the file belongs to another
// version.
void OrbistoApplication::EndSkyView() {
  if (viewEnded_ || navigator_ == nullptr) return;
  // Set before anything else, because the error box at the end runs an event loop, in which a
  // further close could call this method again.
  viewEnded_ = true;
  if (animation_) animation_->KillTimer();
  display_.projection = static_cast<std::uint8_t>(view_.projection);
  if (!options_.saveConfiguration || foreignConfiguration_) return;
  // The settings encoded at the start are the base of the comparison. If this instance changed
  // only the zoom step while another one saved new colours, the new step is written and those
  // colours stay.
  if (WriteConfigurationMerged(*sky_, display_, loadedConfiguration_, configPath_)) return;
  const std::string text = StrFormat(kSettingsNotSaved, configPath_.c_str());
  // Without a frame, or in a quiet start, the failure goes to the error stream, so the exit does
  // not wait for a click.
  if (options_.quietStartup || frame_ == nullptr)
    std::fprintf(stderr, "orbisto: %s\n", text.c_str());
  else
    QMessageBox::critical(frame_.get(), Q(Str(kErrorCaption)), Q(text));
}

// Returns 2 for bad options, before a QApplication exists, so that such an error can be reported
// without a display. Otherwise the result is the exit code of the event loop.
int RunWindow(int argc, char** argv, const std::vector<std::string>& args) {
  WindowOptions options;
  std::string error;
  if (!ParseWindowOptions(args, &options, &error)) {
    std::fprintf(stderr, "orbisto: %s\n", error.c_str());
    return 2;
  }
  QApplication app(argc, argv);
  // Qt has just taken the C library's locale from the environment; numbers
  // keep their decimal point whatever it says.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // The profile of the application (its settings) lives under this key.
  QCoreApplication::setOrganizationName(QStringLiteral("Application Orbisto"));
  QCoreApplication::setApplicationName(QStringLiteral("Orbisto"));
  // Declared after app and so destroyed before it: widgets must be gone before the QApplication
  // is.
  OrbistoApplication orbisto(options);
  orbisto.Start();
  return app.exec();
}

}  // namespace orbisto
