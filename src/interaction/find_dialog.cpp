/*
 * Finds a sky object the user names, centres the chart on it, reports on it and can start
 * following it. In the dialog a free text line is resolved into FindFields on each edit and spread
 * over the detailed controls; Fields() reads those controls back, so they and not the line decide
 * what is searched. RunFindCommand drives the whole sequence through hooks: ask, refresh the time,
 * search, compute the horizontal place, select and centre, report, follow. It works directly on
 * the caller's sky state, options, view and selection.
 */
#include "interaction/find_dialog.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>

#include "catalogs/catalogue_set.h"
#include "catalogs/constellations.h"
#include "catalogs/display_options.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "objects/rise_set.h"
#include "render/view_geometry.h"

namespace orbisto {

namespace {

// String-table numbers. The first four are messages handed to hooks.inform, the rest are texts of
// the dialog read through Q(int), to which these unscoped values convert by themselves.
enum : int {
  kConstellationBelow = 1036,
  kObjectBelow = 1037,
  kCannotFollow = 1038,
  kUnknown = 1039,
  kCaption = 24310,
  kLineLabel = 24311,
  kLineHint = 24312,
  kStarsGroup = 24313,
  kStarNameLabel = 24314,
  kSymbolLabel = 24315,
  kSymbolConstellationLabel = 24316,
  kHdLabel = 24317,
  kSaoLabel = 24318,
  kDeepSkyGroup = 24319,
  kObjectNameLabel = 24320,
  kSolarSystemGroup = 24321,
  kPlanetLabel = 24322,
  kCometLabel = 24323,
  kAsteroidLabel = 24324,
  kConstellationGroup = 24325,
  kFind = 24326,
  kCancel = 24088,
  kHelp = 20108,
};

// The planet list in the dialog's order, as body numbers.
constexpr int kPlanetOrder[] = {kMercury, kVenus,   kMars,  kJupiter, kSaturn,
                                kUranus,  kNeptune, kPluto, kSun,     kMoon};

QString Q(int id) { return QString::fromStdString(Str(id)); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

bool CaseLess(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }

// A drop-down list whose first, empty item means "not given".
QComboBox* List(QStringList items, bool sorted, QWidget* parent) {
  // The list is passed by value, so sorting leaves the caller's copy alone. Lists with an order of
  // their own, such as the planets, are added unsorted.
  if (sorted) std::sort(items.begin(), items.end(), CaseLess);
  auto* box = new QComboBox(parent);
  box->addItem(QString());
  box->addItems(items);
  box->setMaxVisibleItems(20);
  return box;
}

void Choose(QComboBox* box, const std::string& item) {
  // MatchFixedString ignores case. A name that is not in the list gives -1, which the next line
  // turns into 0, the empty item, so an unknown name clears the old choice instead of keeping it.
  const int at = item.empty() ? 0 : box->findText(Q(item), Qt::MatchFixedString);
  box->setCurrentIndex(std::max(at, 0));
}

std::string Chosen(const QComboBox* box) { return box->currentText().toStdString(); }

// An empty field reads as 0, which stands for "not given"; ShowFields follows the same rule and
// shows 0 as an empty field.
unsigned NumberIn(const QLineEdit* edit) { return edit->text().toUInt(); }

}  // namespace

// The resolve function turns the text of the free line into fields. It is kept for the life of the
// dialog, so whatever it refers to must live as long.
FindDialog::FindDialog(const FindDialogLists& lists,
                       std::function<FindFields(const std::string&)> resolve, QWidget* parent)
    : QDialog(parent), resolve_(std::move(resolve)) {
  setWindowTitle(Q(kCaption));

  QStringList completions, starNames, greek, constellations, planets, comets, asteroids;
  for (const std::string& n : lists.completions) completions << Q(n);
  for (const StarProperName& p : kStarProperNames) starNames << Q(p.name);
  // Blanks around the table's letters are dropped here, so Fields() returns the letter without
  // them.
  for (const char* g : kGreekLetters) greek << QString::fromLatin1(g).trimmed();
  for (const ConstellationEntry& e : kConstellations)
    constellations << QString::fromLatin1(e.englishName);
  for (int b : kPlanetOrder) planets << QString::fromLatin1(kPlanetNames[b]);
  for (const std::string& n : lists.comets) comets << Q(n);
  for (const std::string& n : lists.asteroids) asteroids << Q(n);

  line_ = new QLineEdit(this);
  line_->setPlaceholderText(Q(kLineHint));
  line_->setClearButtonEnabled(true);
  auto* completer = new QCompleter(completions, this);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  // The typed text may stand anywhere in a name, not only at its start.
  completer->setFilterMode(Qt::MatchContains);
  completer->setMaxVisibleItems(15);
  line_->setCompleter(completer);
  // textEdited reports only the user's own edits, not text set by the program. A name picked from
  // the completion list is set by the program, so the completer's signal is connected as well.
  connect(line_, &QLineEdit::textEdited, this, &FindDialog::LineEdited);
  connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
          &FindDialog::LineEdited);

  auto* lineForm = new QFormLayout;
  lineForm->addRow(Q(kLineLabel), line_);

  // One validator serves both number fields. Nine digits at most keep the value within an unsigned
  // int: 999999999 is below 4294967295.
  auto* digits =
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), this);
  // Star names and constellations are sorted by name; the Greek letters keep the order of their
  // table.
  starName_ = List(starNames, true, this);
  greekLetter_ = List(greek, false, this);
  greekConstellation_ = List(constellations, true, this);
  hd_ = new QLineEdit(this);
  hd_->setValidator(digits);
  sao_ = new QLineEdit(this);
  sao_->setValidator(digits);
  auto* stars = new QGroupBox(Q(kStarsGroup), this);
  auto* starForm = new QFormLayout(stars);
  starForm->addRow(Q(kStarNameLabel), starName_);
  starForm->addRow(Q(kSymbolLabel), greekLetter_);
  starForm->addRow(Q(kSymbolConstellationLabel), greekConstellation_);
  starForm->addRow(Q(kHdLabel), hd_);
  starForm->addRow(Q(kSaoLabel), sao_);

  deepSky_ = new QLineEdit(this);
  auto* deepSkyGroup = new QGroupBox(Q(kDeepSkyGroup), this);
  auto* deepSkyForm = new QFormLayout(deepSkyGroup);
  deepSkyForm->addRow(Q(kObjectNameLabel), deepSky_);

  planet_ = List(planets, false, this);
  comet_ = List(comets, false, this);
  asteroid_ = List(asteroids, false, this);
  auto* solarSystem = new QGroupBox(Q(kSolarSystemGroup), this);
  auto* solarForm = new QFormLayout(solarSystem);
  solarForm->addRow(Q(kPlanetLabel), planet_);
  solarForm->addRow(Q(kCometLabel), comet_);
  solarForm->addRow(Q(kAsteroidLabel), asteroid_);

  constellation_ = List(constellations, true, this);
  auto* constellationGroup = new QGroupBox(Q(kConstellationGroup), this);
  auto* constellationLayout = new QVBoxLayout(constellationGroup);
  constellationLayout->addWidget(constellation_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* find = buttons->addButton(Q(kFind), QDialogButtonBox::AcceptRole);
  buttons->addButton(Q(kCancel), QDialogButtonBox::RejectRole);
  QPushButton* help = buttons->addButton(Q(kHelp), QDialogButtonBox::HelpRole);
  help->setEnabled(false);  // no help file yet
  find->setDefault(true);
  // Nothing is checked on accepting: the caller reads Fields() afterwards, and the search deals
  // with empty or unknown entries.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lineForm);
  layout->addWidget(stars);
  layout->addWidget(deepSkyGroup);
  layout->addWidget(solarSystem);
  layout->addWidget(constellationGroup);
  layout->addWidget(buttons);
  line_->setFocus();
}

// Each edit replaces the contents of all the detailed controls, including anything entered there
// by hand. Without a resolver the line has no effect on them.
void FindDialog::LineEdited(const QString& text) {
  if (resolve_) ShowFields(resolve_(text.toStdString()));
}

// Leaves the free line untouched, so filling the controls cannot lead back into LineEdited.
void FindDialog::ShowFields(const FindFields& f) {
  Choose(starName_, f.starName);
  Choose(greekLetter_, f.greekLetter);
  Choose(greekConstellation_, f.greekConstellation);
  hd_->setText(f.hd ? QString::number(f.hd) : QString());
  sao_->setText(f.sao ? QString::number(f.sao) : QString());
  deepSky_->setText(Q(f.deepSkyName));
  Choose(planet_, f.planet);
  Choose(comet_, f.comet);
  Choose(asteroid_, f.asteroid);
  Choose(constellation_, f.constellation);
}

// Empty list items come back as empty strings and empty number fields as 0, so a field left blank
// looks the same as one that was never set.
FindFields FindDialog::Fields() const {
  FindFields f;
  f.starName = Chosen(starName_);
  f.greekLetter = Chosen(greekLetter_);
  f.greekConstellation = Chosen(greekConstellation_);
  f.hd = NumberIn(hd_);
  f.sao = NumberIn(sao_);
  f.deepSkyName = deepSky_->text().toStdString();
  f.planet = Chosen(planet_);
  f.comet = Chosen(comet_);
  f.asteroid = Chosen(asteroid_);
  f.constellation = Chosen(constellation_);
  return f;
}

namespace {

// Records the found object as the marked selection. The caller supplies the horizontal place,
// which must belong to the same object and moment as found.
void Select(SelectedObject& selected, const FoundObject& found, const FindSources& src,
            double azimuth, double altitude) {
  selected.azimuth = azimuth;
  selected.altitude = altitude;
  selected.rightAscension = found.rightAscension;
  selected.declination = found.declination;
  // The index is checked against the loaded star table before use; without the table, or outside
  // its range, the coordinates of the search result stay.
  if (found.kind == FoundKind::kBrightStar && src.stars.catalogues != nullptr && found.index >= 0 &&
      found.index < src.stars.catalogues->stars.count) {
    // A bright star's place carried by its proper motion, where the chart
    // draws it.
    const StarRecord& r = src.stars.catalogues->stars[found.index];
    // A star with no proper motion in either coordinate keeps the place copied above.
    if (r.pmRa != 0 || r.pmDec != 0) {
      selected.rightAscension = r.rightAscensionOfDate;
      selected.declination = r.declinationOfDate;
    }
  }
  // Stars, deep-sky objects and constellations are kept by their J2000
  // place, the work unit by its apparent one, like bodies.
  selected.catalogueFrame =
      found.kind == FoundKind::kBrightStar || found.kind == FoundKind::kSky2000Star ||
      found.kind == FoundKind::kDeepSky || found.kind == FoundKind::kConstellation;
  selected.followedObject = FollowedObjectNumber(found);
  selected.marked = true;
}

// The redraw hook may be left empty. The other hooks are called without a check, so the caller
// must fill them in.
void Redraw(const FindCommandHooks& hooks) {
  if (hooks.redraw) hooks.redraw();
}

}  // namespace

// Refuses to run outside planetarium mode, or while the animation timer runs at anything but real
// time; in both cases nothing is changed.
void RunFindCommand(FindTarget t, const FindSources& src, const FindCommandHooks& hooks) {
  SkyState& s = t.sky;
  if (!s.planetariumMode) return;
  if (t.state.animation.timerRunning && !t.options.animationRealTime) return;
  // Following ends before the question is asked, so cancelling the dialog does not bring it back.
  s.followOn = false;
  s.followedObject = -1;
  const std::optional<FindFields> fields = hooks.askFields();
  if (!fields) return;

  // Done after the dialog has closed, since it may have stayed open for a while; the search and
  // the horizontal places below use the refreshed state.
  RefreshTimeState(s);
  const FoundObject found = SearchFields(*fields, s, src);
  if (found.kind == FoundKind::kNone) {
    hooks.inform(kUnknown);
    return;
  }
  // A comet or an asteroid needs its list shown to have a place.
  if (found.kind == FoundKind::kComet || found.kind == FoundKind::kAsteroid) {
    // A reference to the option itself, so the list that is switched on stays shown after the
    // command. The recomputation has to come before FoundHorizontal asks for the place.
    bool& shown = found.kind == FoundKind::kComet ? t.options.showComets : t.options.showAsteroids;
    if (!shown) {
      shown = true;
      hooks.recompute();
    }
  }

  double azimuth, altitude;
  FoundHorizontal(s, src, found, azimuth, altitude);
  if (found.kind == FoundKind::kConstellation) {
    // A constellation ends here either way, with no report and no offer to follow. Below the
    // horizon the selection and the view stay as they were; an altitude of exactly 0 counts as
    // above.
    if (altitude < 0) {
      hooks.inform(kConstellationBelow);
      return;
    }
    Select(t.selected, found, src, azimuth, altitude);
    t.view.CentreOnPoint(azimuth, altitude);
    Redraw(hooks);
    return;
  }

  if (altitude >= 0) {
    Select(t.selected, found, src, azimuth, altitude);
    t.view.CentreOnPoint(azimuth, altitude);
    // Only the body's number is noted here; followOn stays false unless the user chooses to follow
    // in the report.
    if (found.kind == FoundKind::kBody) s.followedObject = found.index;
    // The chart shows the centred view behind the report.
    Redraw(hooks);
  } else {
    // An object below the horizon is neither selected nor centred, but its report is still shown.
    hooks.inform(kObjectBelow);
  }

  const std::optional<ObjectReport> report = ReportOfFound(s, src, found);
  const ReportChoice choice = report ? hooks.showReport(*report) : ReportChoice{};
  // Center has nothing left to do: the view is centred already.
  if (choice.follow) {
    s.followRightAscension = t.selected.rightAscension;
    s.followDeclination = t.selected.declination;
    s.followOn = true;
    s.followedObject = FollowedObjectNumber(found);
    // The object's place of this moment, as the chart draws it.
    FoundHorizontal(s, src, found, azimuth, altitude);
    // The place has just been computed again, because the report may have stayed open long enough
    // for the object to set. In that case both follow settings are undone and the user is told.
    if (altitude >= 0) {
      t.view.CentreOnPoint(azimuth, altitude);
    } else {
      s.followOn = false;
      s.followedObject = -1;
      hooks.inform(kCannotFollow);
    }
  }
  // Draws once more after the report, as following may have moved the centre since the first
  // redraw.
  Redraw(hooks);
}

}  // namespace orbisto
