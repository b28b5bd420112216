/*
 * Carries the chart settings from the program's state into a tabbed dialog and back.
 * ReadConfigurationValues gathers a copy, ShowValues puts it into the controls, accept reads the
 * controls into result_, and ApplyConfiguration writes such a set of values to the state, so
 * cancelling changes nothing. Each control is registered in controls_ under its number, and the
 * other methods find it there; all of them must exist before ShowValues runs. The bitmap model,
 * landscape file and work-unit program path have no editable control and live in members
 * meanwhile. Two small dialogs choose the star bitmap model and the zoom step.
 */
#include "interaction/configuration_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "catalogs/config_file.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "render/view_geometry.h"

namespace orbisto {

namespace {

// String-table numbers of the texts.
constexpr int kCaption = 4400, kTabNames = 4401;  // 4401..4407
constexpr int kShowNames = 4410, kShort = 4411, kLatin = 4412, kEnglish = 4413;
constexpr int kDrawBorders = 4414, kDrawFigures = 4415;
constexpr int kProperNames = 4416, kBayer = 4417, kFlamsteed = 4418, kShowColors = 4419;
constexpr int kRealisticText = 4420, kChooseBitmapText = 4421, kSky2000Text = 4422,
              kTycho2Text = 4423, kSizeFormat = 4424, kLimitText = 4425;
constexpr int kShowObjects = 4426, kShowNamesPlain = 4427, kShowPictures = 4428,
              kMilkyWayGroup = 4429, kShowMilkyWayText = 4430, kOne = 4431, kTwo = 4432,
              kLuminosityText = 4433;
constexpr int kPlanetNamesText = 4434, kCometsGroup = 4435, kCometsText = 4436,
              kCometLimitText = 4437, kAsteroidsGroup = 4438, kAsteroidsText = 4439,
              kAsteroidLimitText = 4440;
constexpr int kCoordinatesText = 4441, kGridRaDecText = 4442, kGridAzAltText = 4443,
              kEquatorText = 4444, kEclipticText = 4445;
constexpr int kSetiPathText = 4446, kBrowseText = 4447, kWorkUnitText = 4448;
constexpr int kStatusLineText = 4449, kNaturalSkyText = 4450, kRefractionText = 4451,
              kProjectionGroup = 4452, kProjectionFormat = 4453, kLandscapeGroup = 4454,
              kShowLandscapeText = 4455, kSelectLandscapeText = 4456, kVerticalText = 4457;
constexpr int kApplyText = 4458, kByDefaultText = 4459, kCancelText = 4460, kHelpText = 4461;
constexpr int kBitmapCaption = 4462, kModelText = 4463, kOkText = 4465;  // 4463, 4464
constexpr int kSetiFilter = 4466, kLandscapeFilter = 4467;
constexpr int kZoomCaption = 4470, kZoomFormat = 4471;

// The program a work unit is read from, whatever the letter case.
constexpr char kSetiProgram[] = "seti@home.exe";

// QString::fromStdString reads its input as UTF-8, so the table's texts have to be in that
// encoding.
QString Q(int id) { return QString::fromStdString(Str(id)); }

}  // namespace

// Shared by all instances, so a dialog opens on the tab that was showing when one was last
// accepted in this run of the program.
int ConfigurationDialog::lastTab_ = 0;

// The projection is taken from the view and not from the options, whose own copy is brought up to
// date only by ApplyConfiguration and SaveConfigurationFile.
ConfigurationValues ReadConfigurationValues(const SkyState& s, const DisplayOptions& o,
                                            const ViewGeometry& view) {
  ConfigurationValues v;
  v.options = o;
  v.refractionOn = s.refractionOn;
  v.projection = view.projection;
  return v;
}

void ApplyConfiguration(const ConfigurationValues& v, SkyState& s, DisplayOptions& o,
                        ViewGeometry& view) {
  o = v.options;
  // Follows the assignment of the whole options structure, which would otherwise overwrite it with
  // the projection stored in v.options.
  o.projection = static_cast<std::uint8_t>(v.projection);
  s.refractionOn = v.refractionOn;
  // The pointing is reset only when the projection really changes, so applying other settings
  // leaves the user's view where it was. The new projection is stored before SetHomePointing is
  // called.
  if (v.projection != view.projection) {
    view.projection = v.projection;
    view.SetHomePointing();
  }
  // Done on every apply, even when no star setting has changed: the faint zones are dropped except
  // the first, and both catalogue flags are cleared.
  view.faintZones.ForgetAllButFirst();
  s.sky2000Active = false;
  s.tycho2Active = false;
  UpdateObserverTerms(s);
}

// The observer terms are updated even when reading fails; the result tells only whether the read
// succeeded. No view is passed in, so the view's own projection is left alone here.
bool OpenConfigurationFile(SkyState& s, DisplayOptions& o, const std::string& path) {
  const bool read = ReadConfiguration(s, o, path);
  UpdateObserverTerms(s);
  return read;
}

// The options are not const because the view's current projection is copied into them before
// writing. That copy stays even if the write fails.
bool SaveConfigurationFile(const SkyState& s, DisplayOptions& o, const ViewGeometry& view,
                           const std::string& path) {
  o.projection = static_cast<std::uint8_t>(view.projection);
  return WriteConfiguration(s, o, path);
}

// Builds the seven pages, wires the buttons and then shows the initial values. The choosers are
// stored as functions and called through their members at each click, so one that is replaced
// after construction takes effect.
ConfigurationDialog::ConfigurationDialog(const ConfigurationValues& initial, QString imagesFolder,
                                         QWidget* parent)
    : QDialog(parent), initial_(initial), result_(initial) {
  setWindowTitle(Q(kCaption));
  chooseSetiProgram = [this](const QString& current) {
    // Where the program usually is, unless the current path already says.
    const QString start = current.contains(QStringLiteral("seti"), Qt::CaseInsensitive)
                              ? QFileInfo(current).absolutePath()
                              : QString();
    return QFileDialog::getOpenFileName(this, QString(), start, Q(kSetiFilter));
  };
  // The folder is captured by value because the lambda runs long after the constructor's parameter
  // is gone.
  chooseLandscape = [this, imagesFolder] {
    return QFileDialog::getOpenFileName(this, QString(), imagesFolder, Q(kLandscapeFilter));
  };
  // Zero means cancelled. It cannot be mistaken for a choice, since Model gives 1 or 2.
  chooseBitmapModel = [this](int current) {
    BitmapStarsDialog dialog(current, this);
    return dialog.exec() == QDialog::Accepted ? dialog.Model() : 0;
  };

  // Returns the plain QWidget pointer, which callers cast back to the type they have just created.
  // The casts are static, so a number must always be used with the same widget type; nothing
  // checks it at run time.
  auto add = [this](int id, QWidget* w) {
    controls_[id] = w;
    return w;
  };
  auto check = [&](int id, int text, QWidget* parentWidget) {
    return static_cast<QCheckBox*>(add(id, new QCheckBox(Q(text), parentWidget)));
  };
  // Two decimals is the default for these boxes, and a value put into one is rounded to that:
  // 6.125 does not come back from accept unchanged.
  auto real = [&](int id, double low, double high, QWidget* parentWidget) {
    auto* box = new QDoubleSpinBox(parentWidget);
    box->setRange(low, high);
    box->setDecimals(2);
    return static_cast<QDoubleSpinBox*>(add(id, box));
  };
  tabs_ = new QTabWidget(this);
  tabs_->setUsesScrollButtons(false);  // all seven tabs in sight
  // The index picks only the caption, so page(2) is titled with string 4403. The position comes
  // from the order of the calls, and the two agree because the pages are built from 0 to 6.
  auto page = [this](int index) {
    auto* w = new QWidget(tabs_);
    tabs_->addTab(w, Q(kTabNames + index));
    return w;
  };

  {  // Constellations
    QWidget* p = page(0);
    auto* form = new QFormLayout(p);
    auto* names = check(kShowConstellationNames, kShowNames, p);
    auto* style = static_cast<QComboBox*>(add(kConstellationStyle, new QComboBox(p)));
    // The order matters: the stored style is the list index plus one, so the short names are style
    // 1 and the English ones style 3.
    style->addItems({Q(kShort), Q(kLatin), Q(kEnglish)});
    form->addRow(names, style);
    form->addRow(check(kBorders, kDrawBorders, p));
    form->addRow(check(kFigures, kDrawFigures, p));
  }
  {  // Stars
    QWidget* p = page(1);
    auto* form = new QFormLayout(p);
    auto* names = check(kShowStarNames, kShowNames, p);
    auto* style = static_cast<QComboBox*>(add(kStarStyle, new QComboBox(p)));
    style->addItems({Q(kProperNames), Q(kBayer), Q(kFlamsteed)});
    form->addRow(names, style);
    form->addRow(check(kStarColors, kShowColors, p));
    auto* bitmap =
        static_cast<QPushButton*>(add(kChooseBitmap, new QPushButton(Q(kChooseBitmapText), p)));
    form->addRow(check(kRealistic, kRealisticText, p), bitmap);
    form->addRow(check(kUseSky2000, kSky2000Text, p));
    form->addRow(check(kUseTycho2, kTycho2Text, p));
    auto* size = real(kSizeSpin, 1, 1000, p);
    // Overrides the two decimals set by real, so sizes are kept to one decimal.
    size->setDecimals(1);
    size->setSingleStep(1);  // never below 1: the range stops it
    form->addRow(add(kSizeText, new QLabel(p)), size);
    form->addRow(Q(kLimitText), real(kStarLimit, -50, 15, p));
    connect(bitmap, &QPushButton::clicked, this, [this] {
      // Zero, the cancelled case, leaves the earlier model in place. A new model waits in
      // bitmapModel_ until accept copies it to the options.
      if (const int m = chooseBitmapModel(bitmapModel_); m != 0) bitmapModel_ = m;
    });
    // Connected to clicked, which setChecked does not emit. ShowValues can therefore tick these
    // boxes without the handler replacing the star limit it is about to show.
    connect(control<QCheckBox>(kUseSky2000), &QCheckBox::clicked, this,
            &ConfigurationDialog::StarCatalogueClicked);
    connect(control<QCheckBox>(kUseTycho2), &QCheckBox::clicked, this,
            &ConfigurationDialog::StarCatalogueClicked);
    connect(size, &QDoubleSpinBox::valueChanged, this, &ConfigurationDialog::UpdateSizeText);
  }
  {  // Deep sky
    QWidget* p = page(2);
    auto* form = new QFormLayout(p);
    form->addRow(check(kShowDeepSky, kShowObjects, p));
    form->addRow(check(kDeepSkyNames, kShowNamesPlain, p));
    form->addRow(check(kDeepSkyPictures, kShowPictures, p));
    form->addRow(Q(kLimitText), real(kDeepSkyLimit, -50, 50, p));
    auto* group = new QGroupBox(Q(kMilkyWayGroup), p);
    auto* row = new QHBoxLayout(group);
    row->addWidget(check(kShowMilkyWay, kShowMilkyWayText, group));
    for (auto [id, text] : {std::pair{kMilkyWay1, kOne}, {kMilkyWay2, kTwo}}) {
      auto* radio = new QRadioButton(Q(text), group);
      radio->setAutoExclusive(false);  // both are off when the Milky Way is hidden
      add(id, radio);
      row->addWidget(radio);
      // The mode is worked out when the lambda is made: 1 for the first radio button and 2 for the
      // second.
      connect(radio, &QRadioButton::clicked, this,
              [this, mode = id == kMilkyWay1 ? 1 : 2] { MilkyWayRadioClicked(mode); });
    }
    form->addRow(group);
    auto* slider = new QSlider(Qt::Horizontal, p);
    // The options hold the luminosity as 0 to 6 and the slider shows it as -3 to 3. ShowValues
    // subtracts 3 and accept adds it again.
    slider->setRange(-3, 3);
    slider->setTickPosition(QSlider::TicksBelow);
    form->addRow(Q(kLuminosityText), add(kLuminosity, slider));
    connect(control<QCheckBox>(kShowMilkyWay), &QCheckBox::clicked, this,
            &ConfigurationDialog::MilkyWayBoxClicked);
  }
  {  // Planets
    QWidget* p = page(3);
    auto* layout = new QVBoxLayout(p);
    layout->addWidget(check(kPlanetNames, kPlanetNamesText, p));
    // Both groups have the same make-up, a box and a limit, so one loop builds them from a row of
    // control numbers and text numbers each.
    for (auto [group, box, boxText, limit, limitText] :
         {std::tuple{kCometsGroup, kComets, kCometsText, kCometLimit, kCometLimitText},
          {kAsteroidsGroup, kAsteroids, kAsteroidsText, kAsteroidLimit, kAsteroidLimitText}}) {
      auto* g = new QGroupBox(Q(group), p);
      auto* form = new QFormLayout(g);
      form->addRow(check(box, boxText, g));
      form->addRow(Q(limitText), real(limit, -50, 50, g));
      layout->addWidget(g);
    }
    layout->addStretch();
  }
  {  // Coordinates
    QWidget* p = page(4);
    auto* layout = new QVBoxLayout(p);
    for (auto [id, text] : {std::pair{kShowCoordinates, kCoordinatesText},
                            {kGridRaDec, kGridRaDecText},
                            {kGridAzAlt, kGridAzAltText},
                            {kEquator, kEquatorText},
                            {kEcliptic, kEclipticText}})
      layout->addWidget(check(id, text, p));
    layout->addStretch();
  }
  {  // Seti@Home
    QWidget* p = page(5);
    auto* layout = new QVBoxLayout(p);
    layout->addWidget(new QLabel(Q(kSetiPathText), p));
    auto* row = new QHBoxLayout;
    auto* path = static_cast<QLineEdit*>(add(kSetiPath, new QLineEdit(p)));
    path->setReadOnly(true);  // set through Browse, which checks the name
    path->setMinimumWidth(320);
    auto* browse = static_cast<QPushButton*>(add(kSetiBrowse, new QPushButton(Q(kBrowseText), p)));
    row->addWidget(path);
    row->addWidget(browse);
    layout->addLayout(row);
    layout->addWidget(check(kShowWorkUnit, kWorkUnitText, p));
    layout->addStretch();
    connect(browse, &QPushButton::clicked, this, [this, path] {
      const QString chosen = chooseSetiProgram(setiPath_);
      if (QFileInfo(chosen).fileName().compare(QLatin1String(kSetiProgram), Qt::CaseInsensitive) !=
          0)
        return;
      setiPath_ = chosen;
      path->setText(chosen);
    });
  }
  {  // Various
    QWidget* p = page(6);
    auto* layout = new QVBoxLayout(p);
    for (auto [id, text] : {std::pair{kStatusLine, kStatusLineText},
                            {kNaturalSky, kNaturalSkyText},
                            {kRefraction, kRefractionText}})
      layout->addWidget(check(id, text, p));
    auto* projectionGroup = new QGroupBox(Q(kProjectionGroup), p);
    auto* projection = static_cast<QComboBox*>(add(kProjection, new QComboBox(projectionGroup)));
    // The texts are numbered from 1 like the projections themselves, while the list index starts
    // at 0. ShowValues and accept convert between the two.
    for (int i = 1; i <= 3; ++i)
      projection->addItem(QString::fromStdString(StrFormat(kProjectionFormat, i)));
    (new QVBoxLayout(projectionGroup))->addWidget(projection);
    layout->addWidget(projectionGroup);
    auto* landscapeGroup = new QGroupBox(Q(kLandscapeGroup), p);
    auto* form = new QFormLayout(landscapeGroup);
    auto* select = static_cast<QPushButton*>(
        add(kSelectLandscape, new QPushButton(Q(kSelectLandscapeText), landscapeGroup)));
    form->addRow(check(kShowLandscape, kShowLandscapeText, landscapeGroup), select);
    auto* slider = new QSlider(Qt::Horizontal, landscapeGroup);
    slider->setRange(-20, 20);
    form->addRow(Q(kVerticalText), add(kLandscapePosition, slider));
    layout->addWidget(landscapeGroup);
    layout->addStretch();
    connect(select, &QPushButton::clicked, this, [this] {
      const QString chosen = chooseLandscape();
      // Only the file name is kept, without its folder. A cancelled chooser gives an empty string,
      // which does not contain the extension, so the previous landscape stays.
      if (chosen.contains(QStringLiteral(".cfg"))) landscapeFile_ = QFileInfo(chosen).fileName();
    });
  }

  auto* buttons = new QDialogButtonBox(this);
  // The buttons are registered in controls_ as well, so they can be looked up by number like the
  // controls on the pages.
  auto button = [&](int id, int text, QDialogButtonBox::ButtonRole role) {
    auto* b = buttons->addButton(Q(text), role);
    add(id, b);
    return b;
  };
  button(kApply, kApplyText, QDialogButtonBox::AcceptRole)->setDefault(true);
  QPushButton* byDefault = button(kByDefault, kByDefaultText, QDialogButtonBox::ResetRole);
  button(kCancel, kCancelText, QDialogButtonBox::RejectRole);
  button(kHelp, kHelpText, QDialogButtonBox::HelpRole)->setEnabled(false);  // no help file yet
  connect(buttons, &QDialogButtonBox::accepted, this, &ConfigurationDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &ConfigurationDialog::reject);
  // A button with the reset role triggers neither accepted nor rejected, so it needs its own
  // connection, and pressing it leaves the dialog open.
  connect(byDefault, &QPushButton::clicked, this, &ConfigurationDialog::SetDefaults);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);
  // Has to come after all the pages are built, because it looks up each control with at, which
  // throws for a number not yet registered.
  ShowValues(initial);
  tabs_->setCurrentIndex(lastTab_);
}

// Fills the controls and the three members without controls from v. It does not touch initial_ or
// result_, so it serves both the first display and the defaults.
void ConfigurationDialog::ShowValues(const ConfigurationValues& v) {
  const DisplayOptions& o = v.options;
  const std::pair<int, bool> boxes[] = {{kShowConstellationNames, o.showConstellationNames},
                                        {kBorders, o.showConstellationBorders},
                                        {kFigures, o.showConstellationFigures},
                                        {kShowStarNames, o.showStarNames},
                                        {kStarColors, o.starColors},
                                        {kRealistic, o.realisticStars},
                                        {kUseSky2000, o.useSky2000},
                                        {kUseTycho2, o.useTycho2},
                                        {kShowDeepSky, o.showDeepSky},
                                        {kDeepSkyNames, o.showDeepSkyNames},
                                        {kDeepSkyPictures, o.showDeepSkyPictures},
                                        {kShowMilkyWay, o.milkyWayMode != 0},
                                        {kPlanetNames, o.showPlanetNames},
                                        {kComets, o.showComets},
                                        {kAsteroids, o.showAsteroids},
                                        {kShowCoordinates, o.showCoordinates},
                                        {kGridRaDec, o.showEquatorialGrid},
                                        {kGridAzAlt, o.showHorizontalGrid},
                                        {kEquator, o.showEquator},
                                        {kEcliptic, o.showEcliptic},
                                        {kShowWorkUnit, o.showWorkUnit},
                                        {kStatusLine, o.showStatusLine},
                                        {kNaturalSky, o.naturalSkyColors},
                                        {kRefraction, v.refractionOn},
                                        {kShowLandscape, o.showLandscape},
                                        {kMilkyWay1, o.milkyWayMode == 1},
                                        {kMilkyWay2, o.milkyWayMode == 2}};
  // Check boxes and radio buttons share the base class QAbstractButton, so one loop sets them all.
  // setChecked emits no clicked signal, so the Milky Way handlers stay quiet and the order of the
  // list does not matter.
  for (const auto& [id, on] : boxes)
    static_cast<QAbstractButton*>(controls_.at(id))->setChecked(on);
  // Clamping keeps a stored style outside 1 to 3 from selecting no entry: 0 becomes 1 and index 0,
  // 9 becomes 3 and index 2.
  control<QComboBox>(kConstellationStyle)
      ->setCurrentIndex(std::clamp<int>(o.constellationNameStyle, 1, 3) - 1);
  control<QComboBox>(kStarStyle)->setCurrentIndex(std::clamp<int>(o.starNameStyle, 1, 3) - 1);
  control<QComboBox>(kProjection)->setCurrentIndex(std::clamp(v.projection, 1, 3) - 1);
  // The box limits what it is given to its range of 1 to 1000, so a stored scale of 0.5 is shown
  // as 1, and accept then returns 1.
  control<QDoubleSpinBox>(kSizeSpin)->setValue(o.starSizeScale);
  control<QDoubleSpinBox>(kStarLimit)->setValue(o.starLimitMagnitude);
  control<QDoubleSpinBox>(kDeepSkyLimit)->setValue(o.deepSkyLimitMagnitude);
  control<QDoubleSpinBox>(kCometLimit)->setValue(o.cometLimitMagnitude);
  control<QDoubleSpinBox>(kAsteroidLimit)->setValue(o.asteroidLimitMagnitude);
  // A stored luminosity of 5 puts the slider at 2. Anything above 6 ends at the slider's upper
  // stop, 3, and would be stored as 6 on accept.
  control<QSlider>(kLuminosity)->setValue(static_cast<int>(o.milkyWayLuminosity) - 3);
  control<QSlider>(kLandscapePosition)->setValue(o.landscapeVerticalPosition);
  bitmapModel_ = o.starBitmapModel;
  landscapeFile_ = QString::fromStdString(o.landscapeFile);
  setiPath_ = QString::fromStdString(o.workUnitProgramPath);
  control<QLineEdit>(kSetiPath)->setText(setiPath_);
  // Called directly because the size box signals only a change of value; if it already held the
  // right size, the label would otherwise keep its old text.
  UpdateSizeText();
}

void ConfigurationDialog::UpdateSizeText() {
  control<QLabel>(kSizeText)->setText(
      QString::fromStdString(StrFormat(kSizeFormat, control<QDoubleSpinBox>(kSizeSpin)->value())));
}

// Only shows the defaults; they reach result_ when the user accepts, and cancelling still discards
// them.
void ConfigurationDialog::SetDefaults() {
  ConfigurationValues v = result_;
  DisplayOptions& o = v.options;
  o.constellationNameStyle = 3, o.showConstellationNames = true;
  o.showConstellationBorders = true, o.showConstellationFigures = true;
  o.starNameStyle = 1, o.showStarNames = false, o.starColors = true, o.realisticStars = true;
  o.useSky2000 = true, o.useTycho2 = true, o.starSizeScale = 8, o.starLimitMagnitude = 13;
  o.showDeepSky = true, o.showDeepSkyNames = false, o.showDeepSkyPictures = true;
  // The stored luminosity 3 is the middle of the scale and puts the slider at 0.
  o.deepSkyLimitMagnitude = 30, o.milkyWayMode = 2, o.milkyWayLuminosity = 3;
  o.showPlanetNames = true, o.showComets = false, o.cometLimitMagnitude = 11;
  o.showAsteroids = false, o.asteroidLimitMagnitude = 11, o.showCoordinates = true;
  o.showEquatorialGrid = false, o.showHorizontalGrid = false, o.showEquator = false;
  o.showEcliptic = false, o.showWorkUnit = false, o.showStatusLine = true;
  o.naturalSkyColors = false, o.showLandscape = true, o.landscapeVerticalPosition = 0;
  // The bitmap model, landscape file and program path are not reset. They are copied from the
  // members into v because ShowValues loads the members from v, which would otherwise undo choices
  // made since the dialog opened.
  o.starBitmapModel = static_cast<std::uint8_t>(bitmapModel_);
  o.landscapeFile = landscapeFile_.toStdString();
  o.workUnitProgramPath = setiPath_.toStdString();
  v.refractionOn = true;
  v.projection = 3;
  ShowValues(v);
}

void ConfigurationDialog::StarCatalogueClicked() {
  // The limit follows the deepest catalogue ticked: 13 with Tycho-2, whatever the other box says,
  // 10 with Sky2000 alone and 7 with neither. This replaces a limit typed in earlier, but the user
  // can still change it afterwards.
  const double limit = control<QCheckBox>(kUseTycho2)->isChecked()    ? 13
                       : control<QCheckBox>(kUseSky2000)->isChecked() ? 10
                                                                      : 7;
  control<QDoubleSpinBox>(kStarLimit)->setValue(limit);
}

// Keeps the radio buttons in step with the box: hiding the Milky Way clears both, and showing it
// with neither chosen picks the first.
void ConfigurationDialog::MilkyWayBoxClicked() {
  auto* one = control<QRadioButton>(kMilkyWay1);
  auto* two = control<QRadioButton>(kMilkyWay2);
  if (!control<QCheckBox>(kShowMilkyWay)->isChecked()) {
    one->setChecked(false);
    two->setChecked(false);
  } else if (!one->isChecked() && !two->isChecked()) {
    one->setChecked(true);
  }
}

// Sets both buttons outright because they are not auto-exclusive: a click on the chosen one would
// switch it off, and a click on the other would leave both on. Choosing a mode also ticks the show
// box.
void ConfigurationDialog::MilkyWayRadioClicked(int mode) {
  control<QRadioButton>(kMilkyWay1)->setChecked(mode == 1);
  control<QRadioButton>(kMilkyWay2)->setChecked(mode == 2);
  control<QCheckBox>(kShowMilkyWay)->setChecked(true);
}

void ConfigurationDialog::accept() {
  // Starts from the initial values, so options that have no control in this dialog come back
  // unchanged.
  ConfigurationValues v = initial_;
  DisplayOptions& o = v.options;
  auto on = [this](int id) { return static_cast<QAbstractButton*>(controls_.at(id))->isChecked(); };
  o.showConstellationNames = on(kShowConstellationNames);
  o.showConstellationBorders = on(kBorders);
  o.showConstellationFigures = on(kFigures);
  o.showStarNames = on(kShowStarNames);
  o.starColors = on(kStarColors);
  o.realisticStars = on(kRealistic);
  o.useSky2000 = on(kUseSky2000);
  o.useTycho2 = on(kUseTycho2);
  o.showDeepSky = on(kShowDeepSky);
  o.showDeepSkyNames = on(kDeepSkyNames);
  o.showDeepSkyPictures = on(kDeepSkyPictures);
  // The second button wins if both are on, and the next line lets an unticked show box override
  // either of them with 0.
  o.milkyWayMode = on(kMilkyWay2) ? 2 : on(kMilkyWay1) ? 1 : 0;
  if (!on(kShowMilkyWay)) o.milkyWayMode = 0;
  o.showPlanetNames = on(kPlanetNames);
  o.showComets = on(kComets);
  o.showAsteroids = on(kAsteroids);
  o.showCoordinates = on(kShowCoordinates);
  o.showEquatorialGrid = on(kGridRaDec);
  o.showHorizontalGrid = on(kGridAzAlt);
  o.showEquator = on(kEquator);
  o.showEcliptic = on(kEcliptic);
  o.showWorkUnit = on(kShowWorkUnit);
  o.showStatusLine = on(kStatusLine);
  o.naturalSkyColors = on(kNaturalSky);
  v.refractionOn = on(kRefraction);
  o.showLandscape = on(kShowLandscape);
  o.constellationNameStyle =
      static_cast<std::uint8_t>(control<QComboBox>(kConstellationStyle)->currentIndex() + 1);
  o.starNameStyle = static_cast<std::uint8_t>(control<QComboBox>(kStarStyle)->currentIndex() + 1);
  v.projection = control<QComboBox>(kProjection)->currentIndex() + 1;
  o.starSizeScale = control<QDoubleSpinBox>(kSizeSpin)->value();
  o.starLimitMagnitude = control<QDoubleSpinBox>(kStarLimit)->value();
  o.deepSkyLimitMagnitude = control<QDoubleSpinBox>(kDeepSkyLimit)->value();
  o.cometLimitMagnitude = control<QDoubleSpinBox>(kCometLimit)->value();
  o.asteroidLimitMagnitude = control<QDoubleSpinBox>(kAsteroidLimit)->value();
  // Adding 3 gives 0 to 6, so the unsigned byte never receives a negative number.
  o.milkyWayLuminosity = static_cast<std::uint8_t>(control<QSlider>(kLuminosity)->value() + 3);
  o.landscapeVerticalPosition =
      static_cast<std::int8_t>(control<QSlider>(kLandscapePosition)->value());
  o.starBitmapModel = static_cast<std::uint8_t>(bitmapModel_);
  o.landscapeFile = landscapeFile_.toStdString();
  o.workUnitProgramPath = setiPath_.toStdString();
  // The result is stored before QDialog::accept, which closes the dialog and emits its signals, so
  // a slot connected to them already sees the new values.
  result_ = v;
  // Recorded here only, so cancelling does not change the tab remembered for the next time.
  lastTab_ = tabs_->currentIndex();
  QDialog::accept();
}

BitmapStarsDialog::BitmapStarsDialog(int model, QWidget* parent) : QDialog(parent) {
  setWindowTitle(Q(kBitmapCaption));
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < 2; ++i) {
    boxes_[i] = new QCheckBox(Q(kModelText + i), this);
    layout->addWidget(boxes_[i]);
  }
  // One choice: ticking one unticks the other, and one stays ticked.
  for (int i = 0; i < 2; ++i) {
    connect(boxes_[i], &QCheckBox::clicked, this, [this, i] {
      // The click has already toggled the box, so clicking the ticked one has just cleared it.
      // Setting it again is what keeps one ticked.
      boxes_[i]->setChecked(true);
      boxes_[1 - i]->setChecked(false);
    });
  }
  // A model other than 2, including 0, ticks the first box, so the dialog starts with exactly one
  // choice.
  boxes_[model == 2 ? 1 : 0]->setChecked(true);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(Q(kOkText), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(Q(kCancelText), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// One box is always ticked, so looking at the second is enough to tell the two models apart.
int BitmapStarsDialog::Model() const { return boxes_[1]->isChecked() ? 2 : 1; }

ZoomSetupDialog::ZoomSetupDialog(double zoomStep, QWidget* parent) : QDialog(parent) {
  setWindowTitle(Q(kZoomCaption));
  slider_ = new QSlider(Qt::Horizontal, this);
  // The slider counts hundredths above 1, so a zoom step of 1.07 stands at 7 and the largest step
  // is 1.25.
  slider_->setRange(0, 25);
  slider_->setTickPosition(QSlider::TicksBelow);
  // Truncated, with a hair for steps such as 1.13 that binary fractions keep a little short.
  slider_->setValue(std::clamp(static_cast<int>((zoomStep - 1.0) * 100.0 + 1e-9), 0, 25));
  // The painted number is kept apart from the slider's position: while the handle is dragged the
  // text stays as it was, and it follows on release.
  shown_ = slider_->value();
  connect(slider_, &QSlider::sliderReleased, this, [this] {
    shown_ = slider_->value();
    update();
  });
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(Q(kApplyText), QDialogButtonBox::AcceptRole)->setDefault(true);
  byDefault_ = buttons->addButton(Q(kByDefaultText), QDialogButtonBox::ResetRole);
  buttons->addButton(Q(kCancelText), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(byDefault_, &QPushButton::clicked, this, [this] {
    // Setting the value from code does not emit sliderReleased, so the painted number and the
    // repaint are looked after here. The default 7 gives a step of 1.07.
    slider_->setValue(7);
    shown_ = 7;
    update();
  });
  auto* layout = new QVBoxLayout(this);
  // The top margin leaves room for one line of text with 10 pixels above and below it. paintEvent
  // draws into that strip, so the two have to change together.
  layout->setContentsMargins(10, 10 + fontMetrics().height() + 10, 10, 10);
  layout->addWidget(slider_);
  layout->addWidget(buttons);
  setMinimumWidth(360);
}

double ZoomSetupDialog::ZoomStep() const {
  const int value = slider_->value();
  // Position 0 gives 1.01, the same as position 1, so the step is never exactly 1. A dialog opened
  // again with that step shows 1.
  return value == 0 ? 1.01 : 1.0 + value / 100.0;
}

void ZoomSetupDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // drawText takes the baseline, so adding the ascent puts the top of the text 10 pixels below the
  // edge.
  painter.drawText(10, 10 + fontMetrics().ascent(),
                   QString::fromStdString(StrFormat(kZoomFormat, shown_)));
}

}  // namespace orbisto
