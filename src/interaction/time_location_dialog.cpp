/*
 * Lets the user set date, time, place and weather, and converts between the dialog's units and
 * those of the sky state. ReadObservation turns the state into an Observation in degrees, the
 * dialog shows and edits it, accept() puts the checked fields into result_, and StoreObservation
 * writes an Observation back in radians. Beside this the dialog keeps places_, a table loaded from
 * the places file, which the add, change and delete commands alter in memory and then save whole.
 * A place can also come from a click on a world map. Throughout, north latitudes and west
 * longitudes are positive.
 */
#include "interaction/time_location_dialog.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QCompleter>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <cmath>

#include "core/sky_state.h"
#include "core/string_table.h"
#include "core/units.h"

namespace orbisto {

namespace {

// String-table numbers of the dialog's texts.
constexpr int kNorth = 1011, kSouth = 1012, kEast = 1013, kWest = 1014;
constexpr int kInfoCaption = 1027, kErrorCaption = 1001;
constexpr int kDegreesFormat = 20031, kMinutesFormat = 20032;
constexpr int kCaption = 4300;
constexpr int kLocalTime = 4301, kUtPlus = 4302, kHours = 4303, kNow = 4304;
constexpr int kLocation = 4305, kLatitude = 4306, kLongitude = 4307, kAltitude = 4308;
constexpr int kMeters = 4309, kPressure = 4310, kTemperature = 4311, kMap = 4312;
constexpr int kAddChange = 4313, kDelete = 4314, kCoordinates = 4315, kApply = 4316;
constexpr int kCancel = 4317, kHelp = 4318;
constexpr int kDegreeSign = 4319;
constexpr int kUnknownPlace = 4320, kNoName = 4321, kNoNameCaption = 4322;
constexpr int kReallyChange = 4323, kChanged = 4324, kAdded = 4325, kDeleted = 4326;
constexpr int kNotSaved = 4327, kNameTooLong = 4328, kTableFull = 4329, kNameNotWritable = 4330;
constexpr int kMapCaption = 4331;
constexpr int kNorthShort = 4333, kSouthShort = 4334, kWestShort = 4335, kEastShort = 4336;
constexpr int kThesaurusPage = 4337, kNoServer = 4338, kNoMapPicture = 4339;
constexpr int kMinuteSign = 4340, kSecondSign = 4341;

// Also inserted into the message shown when no server is set, so the user can find the entry to
// fill in.
constexpr char kServerKey[] = "Internet/geographicNamesServer";
constexpr char kServerDefault[] = "https://www.getty.edu";

// The map picture's place in the dialog and its size in pixels.
constexpr int kMapLeft = 14, kMapTop = 14, kMapWidth = 512, kMapHeight = 257;

QString Q(int id) { return QString::fromStdString(Str(id)); }

using units::kDegToRad;

}  // namespace

// Angles go from radians to degrees. The date and time parts are cut to whole numbers, not
// rounded, so 59.9 seconds is read as 59 and cannot become an invalid 60.
Observation ReadObservation(const SkyState& s) {
  Observation o;
  o.year = static_cast<int>(s.year);
  o.month = static_cast<int>(s.month);
  o.day = static_cast<int>(s.day);
  o.hour = static_cast<int>(s.hour);
  o.minute = static_cast<int>(s.minute);
  o.second = static_cast<int>(s.second);
  o.utOffset = s.timeZoneHours;
  o.latitude = s.latitude / kDegToRad;
  o.longitude = s.longitude / kDegToRad;
  o.altitude = s.observerAltitude;
  o.pressure = s.pressure;
  o.temperature = s.temperature;
  return o;
}

// The inverse of ReadObservation, apart from the fractions cut there.
void StoreObservation(const Observation& o, SkyState& s) {
  s.year = o.year, s.month = o.month, s.day = o.day;
  s.hour = o.hour, s.minute = o.minute, s.second = o.second;
  s.timeZoneHours = o.utOffset;
  s.latitude = o.latitude * kDegToRad;
  s.longitude = o.longitude * kDegToRad;
  s.observerAltitude = o.altitude;
  s.pressure = o.pressure;
  s.temperature = o.temperature;
  // Has to come after the assignments, since it works on the state that now holds the new place
  // and weather.
  UpdateObserverTerms(s);
}

// Takes a magnitude, not a signed angle: the callers pass the absolute value and show the sign
// separately. For 2.51 degrees the total is 9036 seconds, which gives 2 degrees, 30 minutes and 36
// seconds.
DegreesShown SplitDegrees(double magnitude) {
  // Whole seconds, halves up (a hair of tolerance so that a value typed as
  // 59.5 seconds and turned into degrees still rounds up); rounding the total
  // carries 60 seconds into the minutes and 60 minutes into the degrees.
  const long long total = static_cast<long long>(std::floor(magnitude * 3600.0 + 0.5 + 1e-7));
  DegreesShown d;
  d.degrees = static_cast<int>(total / 3600);
  d.minutes = static_cast<int>(total / 60 % 60);
  d.seconds = static_cast<int>(total % 60);
  return d;
}

// Both edges of the picture count as inside, hence the divisors of one less than its size. The
// left edge x = 14 gives longitude +180 (west) and the right edge x = 525 gives -180; the top y =
// 14 gives latitude +90, the middle y = 142 gives 0 and the bottom y = 270 gives -90. A point
// outside the picture gives no place.
std::optional<MapPlace> MapPointToPlace(double x, double y) {
  if (x < kMapLeft || x > kMapLeft + kMapWidth - 1 || y < kMapTop || y > kMapTop + kMapHeight - 1)
    return std::nullopt;
  MapPlace p;
  p.longitude = (0.5 - (x - kMapLeft) / (kMapWidth - 1)) * 360.0;
  p.latitude = (0.5 - (y - kMapTop) / (kMapHeight - 1)) * 180.0;
  return p;
}

namespace {

// "ddd °  mm '  N": degrees and minutes of the magnitude, the seconds (to a
// tenth) carried into the minutes.
QString MapText(double value, int positive, int negative) {
  const double magnitude = std::fabs(value);
  int degrees = static_cast<int>(std::floor(magnitude));
  int minutes = static_cast<int>(std::floor((magnitude - degrees) * 60.0));
  // The seconds are not shown; they only decide the carry. For 0.99999 degrees the minutes are
  // 59.9994, so 59 with 59.964 seconds left, rounded to 60.0; the minutes become 60 and the text
  // reads 1 degree 0 minutes.
  const double seconds = std::round(((magnitude - degrees) * 60.0 - minutes) * 600.0) / 10.0;
  if (seconds >= 60.0) ++minutes;
  if (minutes >= 60) minutes -= 60, ++degrees;
  // The direction comes from the sign of the value, and zero takes the positive side.
  return QString::fromStdString(StrFormat(kDegreesFormat, degrees) +
                                StrFormat(kMinutesFormat, minutes) +
                                Str(value >= 0 ? positive : negative));
}

}  // namespace

WorldMapDialog::WorldMapDialog(const QImage& map, QWidget* parent) : QDialog(parent), map_(map) {
  setWindowTitle(Q(kMapCaption));
  // Without tracking, Qt sends move events only while a button is held, and the fields would not
  // follow the pointer.
  setMouseTracking(true);
  latitude_ = new QLineEdit(this);
  longitude_ = new QLineEdit(this);
  for (QLineEdit* field : {latitude_, longitude_}) field->setReadOnly(true);
  auto* cancel = new QPushButton(Q(kCancel), this);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(Q(kLatitude), this));
  row->addWidget(latitude_);
  row->addWidget(new QLabel(Q(kLongitude), this));
  row->addWidget(longitude_);
  row->addStretch();
  row->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  // The picture is painted on the dialog itself and not by a widget, so the layout has to leave
  // its area free: the row of fields starts 14 + 257 + 10 = 281 pixels down.
  layout->setContentsMargins(kMapLeft, kMapTop + kMapHeight + 10, kMapLeft, 10);
  layout->addLayout(row);
  setFixedWidth(2 * kMapLeft + kMapWidth);
}

void WorldMapDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The image is scaled to this rectangle whatever its own size, and MapPointToPlace counts on the
  // same rectangle.
  painter.drawImage(QRect(kMapLeft, kMapTop, kMapWidth, kMapHeight), map_);
}

void WorldMapDialog::mouseMoveEvent(QMouseEvent* event) {
  const auto place = MapPointToPlace(event->position().x(), event->position().y());
  // Off the map the fields keep the last position shown.
  if (!place) return;
  latitude_->setText(MapText(place->latitude, kNorthShort, kSouthShort));
  longitude_->setText(MapText(place->longitude, kWestShort, kEastShort));
}

void WorldMapDialog::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const auto place = MapPointToPlace(event->position().x(), event->position().y());
  if (!place) return;
  // Stored before accept(), because the caller reads Chosen() once exec() returns.
  chosen_ = place;
  accept();
}

// Builds the widgets first, then makes the connections, then fills in the values. The clock,
// message boxes, question, browser and map are reached through function members set here, so each
// can be replaced without touching the methods that use them.
TimeLocationDialog::TimeLocationDialog(const Observation& initial, PlacesFile places,
                                       QString worldMapPath, QWidget* parent)
    : QDialog(parent),
      file_(std::move(places)),
      worldMapPath_(std::move(worldMapPath)),
      result_(initial) {
  setWindowTitle(Q(kCaption));
  utcClock = [] { return QDateTime::currentDateTimeUtc(); };
  message = [this](const QString& text, const QString& caption, bool error) {
    if (error)
      QMessageBox::critical(this, caption, text);
    else
      QMessageBox::information(this, caption, text);
  };
  ask = [this](const QString& question) {
    return QMessageBox::question(this, Q(kInfoCaption), question) == QMessageBox::Yes;
  };
  openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  pickOnMap = [this]() -> std::optional<MapPlace> {
    // The picture is read each time the map is asked for; a null image means it could not be
    // loaded.
    const QImage map(worldMapPath_);
    if (map.isNull()) {
      message(QString::fromStdString(StrFormat(kNoMapPicture, worldMapPath_.toUtf8().constData())),
              Q(kErrorCaption), true);
      return std::nullopt;
    }
    WorldMapDialog dialog(map, this);
    dialog.exec();
    return dialog.Chosen();
  };

  auto makeButton = [this](int id, int text) {
    auto* b = new QPushButton(Q(text), this);
    // Keeps Enter for the Apply button, the one made default further down.
    b->setAutoDefault(false);
    // Registered by id so that button() can find it for the connections below.
    buttons_.emplace_back(id, b);
    return b;
  };

  // Date and time.
  calendar_ = new QCalendarWidget(this);
  calendar_->setGridVisible(true);
  time_ = new QTimeEdit(this);
  time_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  utOffset_ = new QDoubleSpinBox(this);
  utOffset_->setRange(-24, 24);
  utOffset_->setDecimals(2);
  auto* timeRow = new QHBoxLayout;
  timeRow->addWidget(new QLabel(Q(kLocalTime), this));
  timeRow->addWidget(time_);
  timeRow->addWidget(new QLabel(Q(kUtPlus), this));
  timeRow->addWidget(utOffset_);
  timeRow->addWidget(new QLabel(Q(kHours), this));
  timeRow->addStretch();
  timeRow->addWidget(makeButton(kNowButton, kNow));
  auto* dateBox = new QVBoxLayout;
  dateBox->addWidget(calendar_);
  dateBox->addLayout(timeRow);

  // Place.
  location_ = new QComboBox(this);
  location_->setEditable(true);
  // Enter in the text field must not add the typed text to the list, which mirrors places_.
  location_->setInsertPolicy(QComboBox::NoInsert);
  location_->setMaxVisibleItems(20);
  // Making the combo box editable created this completer and the line edit used below, so
  // setEditable has to come first.
  location_->completer()->setCompletionMode(QCompleter::PopupCompletion);
  location_->completer()->setCaseSensitivity(Qt::CaseInsensitive);
  location_->completer()->setFilterMode(Qt::MatchStartsWith);
  auto* place = new QGridLayout;
  place->addWidget(new QLabel(Q(kLocation), this), 0, 0);
  place->addWidget(location_, 0, 1, 1, 7);
  // Lays out one angle on eight columns: the label in 0, the three numbers in 1, 3 and 5, their
  // signs in 2, 4 and 6, and the side in 7. The pointers are handed back through fields and side.
  auto angleRow = [&](int row, int label, QSpinBox** fields, int maxDegrees, QComboBox*& side,
                      int first, int second) {
    place->addWidget(new QLabel(Q(label), this), row, 0);
    const int maxima[3] = {maxDegrees, 59, 60};
    const int units[3] = {kDegreeSign, kMinuteSign, kSecondSign};
    for (int i = 0; i < 3; ++i) {
      fields[i] = new QSpinBox(this);
      fields[i]->setRange(0, maxima[i]);
      place->addWidget(fields[i], row, 1 + 2 * i);
      place->addWidget(new QLabel(Q(units[i]), this), row, 2 + 2 * i);
    }
    side = new QComboBox(this);
    // Index 0 is the positive side and index 1 the negative one; ShowPlace, ReadFields and
    // ShownPlace all depend on this order.
    side->addItems({Q(first), Q(second)});
    place->addWidget(side, row, 7);
  };
  angleRow(1, kLatitude, latitude_, 90, latitudeSide_, kNorth, kSouth);
  // West comes first because west longitudes are positive here.
  angleRow(2, kLongitude, longitude_, 180, longitudeSide_, kWest, kEast);
  altitude_ = new QSpinBox(this);
  altitude_->setRange(-9999, 99999);  // what the places file can hold
  place->addWidget(new QLabel(Q(kAltitude), this), 3, 0);
  place->addWidget(altitude_, 3, 1, 1, 3);
  place->addWidget(new QLabel(Q(kMeters), this), 3, 4, 1, 3);
  auto* placeButtons = new QHBoxLayout;
  for (auto [id, text] : {std::pair{kMapButton, kMap},
                          {kAddButton, kAddChange},
                          {kDeleteButton, kDelete},
                          {kCoordinatesButton, kCoordinates}})
    placeButtons->addWidget(makeButton(id, text));
  place->addLayout(placeButtons, 4, 0, 1, 8);

  // Weather.
  pressure_ = new QDoubleSpinBox(this);
  pressure_->setRange(0, 10000);
  pressure_->setDecimals(1);
  temperature_ = new QDoubleSpinBox(this);
  temperature_->setRange(-273, 10000);
  temperature_->setDecimals(1);
  place->addWidget(new QLabel(Q(kPressure), this), 5, 0, 1, 2);
  place->addWidget(pressure_, 5, 2, 1, 3);
  place->addWidget(new QLabel(Q(kTemperature), this), 6, 0, 1, 2);
  place->addWidget(temperature_, 6, 2, 1, 3);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  QPushButton* apply = makeButton(kApplyButton, kApply);
  apply->setDefault(true);  // the Enter key applies
  bottom->addWidget(apply);
  bottom->addWidget(makeButton(kCancelButton, kCancel));
  QPushButton* help = makeButton(kHelpButton, kHelp);
  help->setEnabled(false);  // no help file yet
  bottom->addWidget(help);

  auto* columns = new QHBoxLayout;
  columns->addLayout(dateBox);
  columns->addLayout(place);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addLayout(bottom);

  connect(button(kNowButton), &QPushButton::clicked, this, &TimeLocationDialog::Now);
  connect(button(kAddButton), &QPushButton::clicked, this, &TimeLocationDialog::AddOrChange);
  connect(button(kDeleteButton), &QPushButton::clicked, this, &TimeLocationDialog::Delete);
  connect(button(kMapButton), &QPushButton::clicked, this, &TimeLocationDialog::ShowMap);
  connect(button(kCoordinatesButton), &QPushButton::clicked, this,
          &TimeLocationDialog::OpenCoordinatesPage);
  // Connected to this class's own accept(), which checks the fields before the dialog closes.
  connect(apply, &QPushButton::clicked, this, &TimeLocationDialog::accept);
  connect(button(kCancelButton), &QPushButton::clicked, this, &QDialog::reject);
  // Only what the user does chooses a place: typing, the list, the completion.
  connect(location_->lineEdit(), &QLineEdit::textEdited, this, &TimeLocationDialog::PlaceChosen);
  connect(location_, &QComboBox::activated, this, &TimeLocationDialog::PlaceChosen);
  connect(location_->completer(), qOverload<const QString&>(&QCompleter::activated), this,
          &TimeLocationDialog::PlaceChosen);

  // Opening: the working values, the places and the place they match.
  places_ = file_.Load();
  QString current;
  for (const PlaceRecord& p : places_) {
    // The tolerance absorbs the rounding of the trip through radians. One arcsecond is about
    // 0.00028 degrees, so places a second apart are still told apart. The first match wins;
    // without one the name stays blank.
    if (std::fabs(p.LatitudeDegrees() - initial.latitude) < 1e-6 &&
        std::fabs(p.LongitudeDegrees() - initial.longitude) < 1e-6) {
      current = PlaceNameText(p.name);
      break;
    }
  }
  // These calls do not run PlaceChosen: textEdited and activated are sent for user actions, not
  // for values set by the program.
  FillPlaceList(current);
  ShowDateTime(initial);
  utOffset_->setValue(initial.utOffset);
  ShowPlace(initial.latitude, initial.longitude);
  // The field holds whole numbers, so a fractional altitude is rounded as soon as the dialog
  // opens.
  altitude_->setValue(static_cast<int>(std::lround(initial.altitude)));
  pressure_->setValue(initial.pressure);
  temperature_->setValue(initial.temperature);
}

// Gives null for an id that was not registered, so the constructor has to make each button before
// connecting it.
QPushButton* TimeLocationDialog::button(int id) const {
  for (const auto& [key, b] : buttons_)
    if (key == id) return b;
  return nullptr;
}

void TimeLocationDialog::FillPlaceList(const QString& shown) {
  const QSignalBlocker block(location_);
  location_->clear();
  QStringList names;
  names.reserve(static_cast<qsizetype>(places_.size()));
  for (const PlaceRecord& p : places_) names << PlaceNameText(p.name);
  location_->addItems(names);
  // Adding items to an empty combo box selects the first one. The selection is cleared before the
  // text is set, since changing the index also changes the text.
  location_->setCurrentIndex(-1);
  location_->setEditText(shown);
}

// Sets only the calendar and the clock; the UT offset is left to the caller.
void TimeLocationDialog::ShowDateTime(const Observation& o) {
  calendar_->setSelectedDate(QDate(o.year, o.month, o.day));
  time_->setTime(QTime(o.hour, o.minute, o.second));
}

// Splits the angles into whole seconds and moves the sign to the side boxes: longitude -2.5 shows
// as 2, 30, 0 with index 1, east. Zero shows as north or west. The altitude is not touched.
void TimeLocationDialog::ShowPlace(double latitude, double longitude) {
  const DegreesShown lat = SplitDegrees(std::fabs(latitude));
  const DegreesShown lon = SplitDegrees(std::fabs(longitude));
  const int latValues[3] = {lat.degrees, lat.minutes, lat.seconds};
  const int lonValues[3] = {lon.degrees, lon.minutes, lon.seconds};
  for (int i = 0; i < 3; ++i) {
    latitude_[i]->setValue(latValues[i]);
    longitude_[i]->setValue(lonValues[i]);
  }
  latitudeSide_->setCurrentIndex(latitude < 0 ? 1 : 0);
  longitudeSide_->setCurrentIndex(longitude < 0 ? 1 : 0);
}

// Puts the fields back together in signed decimal degrees: 48, 51, 24 gives 48 + 0.85 + 0.00667 =
// 48.85667.
Observation TimeLocationDialog::ReadFields() const {
  Observation o;
  const QDate date = calendar_->selectedDate();
  o.year = date.year(), o.month = date.month(), o.day = date.day();
  const QTime time = time_->time();
  o.hour = time.hour(), o.minute = time.minute(), o.second = time.second();
  o.utOffset = utOffset_->value();
  o.latitude =
      latitude_[0]->value() + latitude_[1]->value() / 60.0 + latitude_[2]->value() / 3600.0;
  // The sign is applied to the finished sum, so that 0 degrees 30 minutes south becomes -0.5; a
  // sign on the degrees alone would be lost at zero.
  if (latitudeSide_->currentIndex() == 1) o.latitude = -o.latitude;
  o.longitude =
      longitude_[0]->value() + longitude_[1]->value() / 60.0 + longitude_[2]->value() / 3600.0;
  if (longitudeSide_->currentIndex() == 1) o.longitude = -o.longitude;
  o.altitude = altitude_->value();
  o.pressure = pressure_->value();
  o.temperature = temperature_->value();
  return o;
}

// Copies the degrees, minutes and seconds as they stand, without a detour through decimal degrees.
// The name is left for the caller to fill in.
PlaceRecord TimeLocationDialog::ShownPlace() const {
  PlaceRecord p;
  p.latitudeDegrees = latitude_[0]->value();
  p.latitudeMinutes = latitude_[1]->value();
  p.latitudeSeconds = latitude_[2]->value();
  p.longitudeDegrees = longitude_[0]->value();
  p.longitudeMinutes = longitude_[1]->value();
  p.longitudeSeconds = longitude_[2]->value();
  p.north = latitudeSide_->currentIndex() == 0;
  p.west = longitudeSide_->currentIndex() == 0;
  p.altitude = altitude_->value();
  return p;
}

// Looks the place up by the current text, not by list index, so one slot serves typing, the list
// and the completion. While the text matches no place, the coordinates stay as they are.
void TimeLocationDialog::PlaceChosen() {
  const int i = FindPlace(places_, location_->currentText());
  if (i < 0) return;
  const PlaceRecord& p = places_[static_cast<std::size_t>(i)];
  ShowPlace(p.LatitudeDegrees(), p.LongitudeDegrees());
  altitude_->setValue(p.altitude);
}

void TimeLocationDialog::Now() {
  // The current instant as the clock of the offset shown reads it, whatever
  // the zone of the computer.
  const Observation o = ReadFields();
  // The offset is added in whole seconds to a UTC time, so the computer's own zone and summer time
  // play no part. With offset 5.5, 20:00 UTC plus 19800 seconds is 01:30 on the next day, which is
  // why the date is replaced too.
  const QDateTime local =
      utcClock().toUTC().addSecs(static_cast<qint64>(std::llround(o.utOffset * 3600.0)));
  Observation shown = o;
  shown.year = local.date().year(), shown.month = local.date().month(),
  shown.day = local.date().day();
  shown.hour = local.time().hour(), shown.minute = local.time().minute();
  shown.second = local.time().second();
  ShowDateTime(shown);
}

// Closes the dialog only if the name is blank or known. An unknown name is reported and cleared
// while the dialog stays open; the coordinates are kept, so applying again takes them without a
// name.
void TimeLocationDialog::accept() {
  Observation o = ReadFields();
  const QString name = location_->currentText();
  if (!name.isEmpty() && FindPlace(places_, name) < 0) {
    message(Q(kUnknownPlace), QString(), false);
    location_->setEditText(QString());
    return;
  }
  // The pole itself has no azimuth: one arcsecond short of it.
  constexpr double kNearPole = 90.0 - 1.0 / 3600.0;
  // The fields can add up to more than 90, such as 90 degrees 30 minutes, and those are brought
  // down as well: 90.5 becomes about 89.99972, and -90 becomes -89.99972.
  if (std::fabs(o.latitude) >= 90.0) o.latitude = o.latitude > 0 ? kNearPole : -kNearPole;
  result_ = o;
  QDialog::accept();
}

// Writes the whole table and reports the outcome itself, with successText as the message for the
// case that went well; callers have already changed places_.
bool TimeLocationDialog::SaveTable(int successText) {
  if (file_.Save(places_)) {
    message(Q(successText), Q(kInfoCaption), false);
    return true;
  }
  message(QString::fromStdString(StrFormat(kNotSaved, file_.UserCopy().c_str())), Q(kErrorCaption),
          true);
  return false;
}

// A name already in the table leads to a change after a question, any other to a new entry after
// three checks. Spaces around the name are dropped first.
void TimeLocationDialog::AddOrChange() {
  const QString name = location_->currentText().trimmed();
  if (name.isEmpty()) {
    message(Q(kNoName), Q(kNoNameCaption), true);
    return;
  }
  const PlaceRecord shown = ShownPlace();
  if (const int i = FindPlace(places_, name); i >= 0) {
    if (!ask(Q(kReallyChange))) return;
    PlaceRecord& p = places_[static_cast<std::size_t>(i)];
    // The assignment replaces the whole record, and ShownPlace sets no name, so the stored name is
    // saved first and put back. As the names do not change, the list need not be refilled.
    const std::string kept = p.name;
    p = shown;
    p.name = kept;
    SaveTable(kChanged);
    return;
  }
  std::string bytes;
  if (!PlaceNameBytes(name, bytes)) {
    message(Q(kNameNotWritable), Q(kErrorCaption), true);
    return;
  }
  // The limit applies to the encoded bytes that go into the record, not to the characters typed,
  // so it is checked after the conversion.
  if (bytes.size() > static_cast<std::size_t>(kPlaceNameLimit)) {
    message(Q(kNameTooLong), Q(kErrorCaption), true);
    return;
  }
  // Reached only for a new name; a full table can still have its entries changed.
  if (places_.size() >= static_cast<std::size_t>(kPlaceCapacity)) {
    message(Q(kTableFull), Q(kErrorCaption), true);
    return;
  }
  places_.push_back(shown);
  places_.back().name = bytes;
  SaveTable(kAdded);
  // Rebuilds the list so that it includes the new entry, and leaves its name in the field.
  FillPlaceList(name);
}

void TimeLocationDialog::Delete() {
  const int i = FindPlace(places_, location_->currentText().trimmed());
  // A blank or unknown name deletes nothing and gives no message.
  if (i < 0) return;
  places_.erase(places_.begin() + i);
  SaveTable(kDeleted);
  // Only the name is cleared; the coordinates of the deleted place stay in the fields.
  FillPlaceList(QString());
}

void TimeLocationDialog::ShowMap() {
  const auto place = pickOnMap();
  if (!place) return;
  // The point clicked is not the place named before, so the name goes. The altitude stays, since
  // the map gives none.
  location_->setEditText(QString());
  ShowPlace(place->latitude, place->longitude);
}

void TimeLocationDialog::OpenCoordinatesPage() {
  if (geographicNamesServer.isEmpty()) {
    message(QString::fromStdString(StrFormat(kNoServer, kServerKey)), Q(kErrorCaption), true);
    return;
  }
  // Trailing slashes are removed from a copy, so the address comes out the same whether or not the
  // setting ends with one.
  QString server = geographicNamesServer;
  while (server.endsWith(QLatin1Char('/'))) server.chop(1);
  openUrl(QUrl(server + Q(kThesaurusPage)));
}

QString GeographicNamesServer() {
  QSettings settings;
  const QString key = QString::fromLatin1(kServerKey);
  // The default is written only when the key is absent. An entry the user has emptied stays empty,
  // and OpenCoordinatesPage answers an empty server with a message.
  if (!settings.contains(key)) settings.setValue(key, QString::fromLatin1(kServerDefault));
  return settings.value(key).toString();
}

}  // namespace orbisto
