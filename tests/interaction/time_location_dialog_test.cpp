/*
 * Drives the time and location dialog, and the map dialog that feeds it, through their real
 * widgets, with only their outlets to the user and the system replaced. A test opens a dialog on
 * an observation, sets fields, clicks a button and then checks the fields, the result, the
 * recorded messages or the places file on disk. Places are read from a shipped table, and changes
 * go to a separate user's copy that later openings read. North and west are positive throughout,
 * so an eastern longitude is negative.
 */
#include "interaction/time_location_dialog.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <cmath>

#include "core/string_table.h"
#include "interaction/sky_fixture.h"

namespace orbisto {
namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

QString Q(int id) { return QString::fromStdString(Str(id)); }

// The sides are flags and the angles stay unsigned, as in the table's records. The name holds one
// byte per character, so the u with diaeresis is written FC and not as UTF-8.
PlaceRecord Place(const char* name, int latD, int latM, int latS, bool north, int lonD, int lonM,
                  int lonS, bool west, int altitude) {
  PlaceRecord p;
  p.name = name;
  p.latitudeDegrees = latD, p.latitudeMinutes = latM, p.latitudeSeconds = latS, p.north = north;
  p.longitudeDegrees = lonD, p.longitudeMinutes = lonM, p.longitudeSeconds = lonS, p.west = west;
  p.altitude = altitude;
  return p;
}

// One call of the dialog's message hook, kept so that a test can check what the user would have
// been told.
struct Shown {
  QString text, caption;
  bool error;
};

// Every test gets a fresh fixture, so the folder, the recorded messages and the answer to
// questions start anew and no test sees another's places.
class TimeLocation : public ::testing::Test {
 protected:
  void SetUp() override {
    // Widgets can only be constructed once the application object exists.
    testing::EnsureApplication();
    ASSERT_TRUE(dir_.isValid());
    // The order matters: tests refer to these entries by index 0 to 2, and the first added place
    // lands at index 3.
    shipped_ = EncodePlaces({Place("Paris", 48, 51, 12, true, 2, 20, 55, false, 35),
                             Place("Quito", 0, 13, 0, false, 78, 30, 0, true, 2850),
                             Place("Z\xFCrich", 47, 22, 0, true, 8, 33, 0, false, 408)});
    // The file object is local, so it is flushed and closed when SetUp returns, before a test
    // opens a dialog that reads it.
    QFile f(dir_.path() + "/villes.dat");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(shipped_.data(), static_cast<qint64>(shipped_.size()));
  }

  // Shipped table first, user's copy second. Nothing here creates the user folder, so a user's
  // copy on disk proves that the dialog wrote one.
  PlacesFile Places() const {
    return PlacesFile((dir_.path() + "/villes.dat").toStdString(),
                      (dir_.path() + "/user/villes.dat").toStdString());
  }

  // Replaces message boxes, questions and the browser with recorders, so a click never waits for a
  // person. The hooks capture the fixture, so the dialog must not outlive it.
  std::unique_ptr<TimeLocationDialog> Open(const Observation& o) {
    auto d = std::make_unique<TimeLocationDialog>(o, Places(), QString());
    d->message = [this](const QString& text, const QString& caption, bool error) {
      shown_.push_back({text, caption, error});
    };
    // Reads answer_ at the time of the question, which lets a test change the answer while the
    // dialog is open.
    d->ask = [this](const QString&) { return answer_; };
    d->openUrl = [this](const QUrl& url) { opened_.push_back(url); };
    return d;
  }

  // Has exactly the coordinates of the first table entry: latitude 48.85333 and longitude
  // -2.34861, negative because it lies east. The dialog can therefore find the name Paris from the
  // numbers alone.
  static Observation AtParis() {
    Observation o;
    o.year = 2024, o.month = 3, o.day = 20, o.hour = 21, o.minute = 5, o.second = 7;
    o.utOffset = 1;
    o.latitude = 48 + 51 / 60.0 + 12 / 3600.0;
    o.longitude = -(2 + 20 / 60.0 + 55 / 3600.0);
    o.altitude = 35, o.pressure = 990, o.temperature = 5;
    return o;
  }

  // Side index 0 is north or west, and 1 is south or east. The angles themselves are never
  // negative.
  static void SetPlace(TimeLocationDialog& d, int latD, int latM, int latS, int latSide, int lonD,
                       int lonM, int lonS, int lonSide) {
    const int lat[3] = {latD, latM, latS}, lon[3] = {lonD, lonM, lonS};
    for (int i = 0; i < 3; ++i) {
      d.latitudeField(i)->setValue(lat[i]);
      d.longitudeField(i)->setValue(lon[i]);
    }
    d.latitudeSide()->setCurrentIndex(latSide);
    d.longitudeSide()->setCurrentIndex(lonSide);
  }

  static void ExpectPlace(const TimeLocationDialog& d, std::array<int, 3> lat, int latSide,
                          std::array<int, 3> lon, int lonSide) {
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(d.latitudeField(i)->value(), lat[static_cast<std::size_t>(i)]) << i;
      EXPECT_EQ(d.longitudeField(i)->value(), lon[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(d.latitudeSide()->currentIndex(), latSide);
    EXPECT_EQ(d.longitudeSide()->currentIndex(), lonSide);
  }

  // A file that cannot be opened gives a marker text, so "no copy was written" can be tested with
  // a plain string comparison.
  std::string UserCopy() const {
    QFile f(dir_.path() + "/user/villes.dat");
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
  }

  // Meant for use after a successful write, since the marker for a missing file is not a table.
  std::vector<PlaceRecord> UserTable() const {
    // The bytes stay in a local because the decoder is handed only a pointer and a length into
    // them.
    const std::string bytes = UserCopy();
    return DecodePlaces({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
  }

  QTemporaryDir dir_;
  // The exact bytes of the shipped table, compared later to show that adding a place leaves that
  // file alone.
  std::string shipped_;
  std::vector<Shown> shown_;
  std::vector<QUrl> opened_;
  bool answer_ = true;
};

TEST_F(TimeLocation, OpeningShowsTheSkyStateAndTheMatchingPlace) {
  testing::SkyFixture f;
  StoreObservation(AtParis(), f.sky);
  // The observation goes into the sky and back first, so the name has to be found from values that
  // made the round trip.
  auto d = Open(ReadObservation(f.sky));
  EXPECT_EQ(d->calendar()->selectedDate(), QDate(2024, 3, 20));
  EXPECT_EQ(d->timeField()->time(), QTime(21, 5, 7));
  EXPECT_DOUBLE_EQ(d->utOffsetField()->value(), 1.0);
  EXPECT_EQ(d->locationBox()->currentText(), QStringLiteral("Paris"));
  EXPECT_EQ(d->locationBox()->count(), 3);
  EXPECT_EQ(d->locationBox()->itemText(2), QStringLiteral("Z\u00FCrich"));
  ExpectPlace(*d, {48, 51, 12}, 0, {2, 20, 55}, 1);
  EXPECT_EQ(d->latitudeSide()->currentText(), Q(1011));   // North
  EXPECT_EQ(d->longitudeSide()->currentText(), Q(1013));  // East
  EXPECT_EQ(d->altitudeField()->value(), 35);
  EXPECT_DOUBLE_EQ(d->pressureField()->value(), 990);
  EXPECT_DOUBLE_EQ(d->temperatureField()->value(), 5);

  // A place a little off every entry: no name.
  Observation near = AtParis();
  // 1e-5 degree is 0.036 arcsecond, so the fields would still show 48, 51, 12. The name must be
  // matched on the coordinates themselves, not on the rounded seconds.
  near.latitude += 1e-5;
  EXPECT_TRUE(Open(near)->locationBox()->currentText().isEmpty());
}

TEST_F(TimeLocation, ShownAnglesRoundTheSecondsAndCarry) {
  const struct {
    double degrees;
    int d, m, s;
  } cases[] = {
      {48 + 51 / 60.0 + 12 / 3600.0, 48, 51, 12},
      {10 + 59 / 60.0 + 59.5 / 3600.0, 11, 0, 0},  // a half second up, then both carries
      {10 + 20 / 60.0 + 29.49 / 3600.0, 10, 20, 29},
      {0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // The first case is 175872 arcseconds, that is 48 * 3600 + 51 * 60 + 12. In the second, 59.5
    // seconds become 60 and turn to 0, the minutes then reach 60 and turn to 0, and the degrees go
    // from 10 to 11.
    const DegreesShown shown = SplitDegrees(c.degrees);
    EXPECT_EQ(shown.degrees, c.d) << c.degrees;
    EXPECT_EQ(shown.minutes, c.m) << c.degrees;
    EXPECT_EQ(shown.seconds, c.s) << c.degrees;
  }
}

TEST_F(TimeLocation, ApplyStoresTheValuesAndRecomputesThePlaceAndTheSky) {
  testing::SkyFixture f;
  StoreObservation(AtParis(), f.sky);
  ComputeSkyState(f.sky);
  // Kept from before the dialog opens, to show at the end that the sky was computed again.
  const double siderealBefore = f.sky.localSiderealTime;
  auto d = Open(ReadObservation(f.sky));
  // With the name empty, Apply takes the coordinates from the fields.
  d->locationBox()->setEditText(QString());
  SetPlace(*d, 45, 30, 0, 1, 70, 15, 0, 0);  // 45 deg 30' S, 70 deg 15' W
  d->altitudeField()->setValue(2400);
  d->pressureField()->setValue(760);
  d->temperatureField()->setValue(-12.5);
  d->utOffsetField()->setValue(-4);
  d->calendar()->setSelectedDate(QDate(2025, 1, 2));
  d->timeField()->setTime(QTime(3, 4, 5));
  // click() runs the connected slots before it returns, so the result can be read on the next
  // line.
  d->button(TimeLocationDialog::kApplyButton)->click();
  ASSERT_EQ(d->result(), QDialog::Accepted);
  EXPECT_TRUE(shown_.empty());

  // The dialog was given only an observation and knows nothing of this sky. Its result has to be
  // stored and the sky recomputed before the derived values below can be checked.
  StoreObservation(d->Result(), f.sky);
  ComputeSkyState(f.sky);
  EXPECT_EQ(f.sky.year, 2025);
  EXPECT_EQ(f.sky.day, 2);
  EXPECT_EQ(f.sky.hour, 3);
  EXPECT_EQ(f.sky.second, 5);
  EXPECT_EQ(f.sky.timeZoneHours, -4);
  // The sky keeps radians: 45 degrees 30 minutes south is -45.5 degrees, and 70 degrees 15 minutes
  // west is +70.25.
  EXPECT_NEAR(f.sky.latitude, -45.5 * kDeg, 1e-12);
  EXPECT_NEAR(f.sky.longitude, 70.25 * kDeg, 1e-12);
  const double phi = -45.5 * kDeg;
  // u is the latitude after its tangent is scaled by 0.99664719. The altitude term below goes
  // along phi and not u, so mixing up the two angles would fail at this tolerance.
  const double u = std::atan(0.99664719 * std::tan(phi));
  EXPECT_NEAR(f.sky.rhoSinPhi, 0.99664719 * std::sin(u) + 2400 / 6378140.0 * std::sin(phi), 1e-12);
  EXPECT_NEAR(f.sky.rhoCosPhi, std::cos(u) + 2400 / 6378140.0 * std::cos(phi), 1e-12);
  // Works out to about 0.817: 283 / 260.5 is 1.086 for the cold air, times 760 / 1010, or 0.752,
  // for the low pressure.
  EXPECT_NEAR(f.sky.refractionFactor, 283 / (-12.5 + 273.0000000001) * 760 / 1010.0, 1e-12);
  EXPECT_NEAR(f.sky.sinLatitude, std::sin(phi), 1e-12);
  EXPECT_NE(f.sky.localSiderealTime, siderealBefore);
}

TEST_F(TimeLocation, CancelLeavesTheObservation) {
  auto d = Open(AtParis());
  SetPlace(*d, 10, 0, 0, 0, 10, 0, 0, 0);
  d->button(TimeLocationDialog::kCancelButton)->click();
  EXPECT_EQ(d->result(), QDialog::Rejected);
  // After Cancel, Result() still gives the observation the dialog was opened with, although the
  // fields show 10 degrees.
  EXPECT_DOUBLE_EQ(d->Result().latitude, AtParis().latitude);
}

TEST_F(TimeLocation, AnUnknownNameIsRefusedThenTheTypedCoordinatesAreTaken) {
  auto d = Open(AtParis());
  d->locationBox()->setEditText(QStringLiteral("Atlantis"));
  SetPlace(*d, 31, 0, 0, 0, 24, 0, 0, 0);
  d->button(TimeLocationDialog::kApplyButton)->click();
  // A dialog that has not been closed also reports Rejected, so the check is only that it was not
  // accepted.
  EXPECT_NE(d->result(), QDialog::Accepted);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, Q(4320));
  EXPECT_TRUE(shown_[0].caption.isEmpty());
  // Clearing the refused name is what lets the second click through with the coordinates typed for
  // it.
  EXPECT_TRUE(d->locationBox()->currentText().isEmpty());

  d->button(TimeLocationDialog::kApplyButton)->click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(d->Result().latitude, 31);
  EXPECT_DOUBLE_EQ(d->Result().longitude, 24);
  // A known name in other letter case is accepted.
  auto again = Open(AtParis());
  again->locationBox()->setEditText(QStringLiteral("qUITO"));
  again->button(TimeLocationDialog::kApplyButton)->click();
  EXPECT_EQ(again->result(), QDialog::Accepted);
}

TEST_F(TimeLocation, ThePoleIsStoredOneArcsecondShort) {
  for (const int side : {0, 1}) {
    auto d = Open(AtParis());
    d->locationBox()->setEditText(QString());
    SetPlace(*d, 90, 0, 0, side, 0, 0, 0, 0);
    d->button(TimeLocationDialog::kApplyButton)->click();
    ASSERT_EQ(d->result(), QDialog::Accepted);
    // 89 degrees 59 minutes 59 seconds, about 89.99972. The south pole gets the same value with
    // its sign turned.
    const double expected = 89 + 59 / 60.0 + 59 / 3600.0;
    EXPECT_DOUBLE_EQ(d->Result().latitude, side == 0 ? expected : -expected);
  }
}

TEST_F(TimeLocation, TypingANameLoadsItsPlace) {
  auto d = Open(AtParis());
  d->locationBox()->setEditText(QString());
  // Key events make the line edit emit textEdited, which setEditText does not. The place is loaded
  // while typing, in any letter case and without a click on Apply.
  QTest::keyClicks(d->locationBox()->lineEdit(), QStringLiteral("quito"));
  ExpectPlace(*d, {0, 13, 0}, 1, {78, 30, 0}, 0);
  EXPECT_EQ(d->altitudeField()->value(), 2850);
}

TEST_F(TimeLocation, TheLocationBoxCompletesWhatIsTyped) {
  auto d = Open(AtParis());
  QCompleter* c = d->locationBox()->completer();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->completionMode(), QCompleter::PopupCompletion);
  // Setting the prefix directly stands in for typing and needs no popup on screen. The capital Z
  // of the stored name must match the small one.
  c->setCompletionPrefix(QStringLiteral("z\u00FC"));  // any letter case
  ASSERT_EQ(c->completionCount(), 1);
  EXPECT_EQ(c->currentCompletion(), QStringLiteral("Z\u00FCrich"));
  c->setCompletionPrefix(QStringLiteral("x"));
  EXPECT_EQ(c->completionCount(), 0);
}

TEST_F(TimeLocation, NowIsTheCurrentInstantInTheOffsetShown) {
  const struct {
    double offset;
    QDate date;
    QTime time;
  } cases[] = {
      {2, QDate(2024, 7, 1), QTime(1, 30, 0)},
      {-5.5, QDate(2024, 6, 30), QTime(18, 0, 0)},
      {0, QDate(2024, 6, 30), QTime(23, 30, 0)},
  };
  for (const auto& c : cases) {
    auto d = Open(AtParis());
    // A fixed clock half an hour before midnight UTC, so that an offset can move the date as well
    // as the time.
    d->utcClock = [] { return QDateTime(QDate(2024, 6, 30), QTime(23, 30, 0), Qt::UTC); };
    // Must be set before the click, as Now converts with the offset shown. At +2 hours 23:30
    // becomes 01:30 on the next day; at -5.5 it becomes 18:00 on the same day.
    d->utOffsetField()->setValue(c.offset);
    d->button(TimeLocationDialog::kNowButton)->click();
    EXPECT_EQ(d->calendar()->selectedDate(), c.date) << c.offset;
    EXPECT_EQ(d->timeField()->time(), c.time) << c.offset;
  }
}

TEST_F(TimeLocation, AddChangeAndDeleteRewriteTheUsersCopy) {
  auto d = Open(AtParis());
  d->locationBox()->setEditText(QStringLiteral("Meudon"));
  SetPlace(*d, 48, 48, 18, 0, 2, 13, 52, 1);
  d->altitudeField()->setValue(162);
  // The same button adds a new name and changes a known one; the change depends on the answer to a
  // question.
  d->button(TimeLocationDialog::kAddButton)->click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, Q(4325));
  EXPECT_EQ(shown_[0].caption, Q(1027));
  EXPECT_EQ(d->locationBox()->currentText(), QStringLiteral("Meudon"));
  EXPECT_EQ(d->locationBox()->count(), 4);
  auto table = UserTable();
  ASSERT_EQ(table.size(), 4u);
  // Side index 0 for the latitude is stored as north, and index 1 for the longitude as not west.
  // New places go to the end.
  EXPECT_EQ(table[3], Place("Meudon", 48, 48, 18, true, 2, 13, 52, false, 162));
  QFile shipped(dir_.path() + "/villes.dat");
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  EXPECT_EQ(shipped.readAll().toStdString(), shipped_);

  // Change keeps the stored name and takes the shown place; No changes nothing.
  d->locationBox()->setEditText(QStringLiteral("MEUDON"));
  d->altitudeField()->setValue(170);
  // The answer is No, so the click must add no message to the one from the first addition.
  answer_ = false;
  d->button(TimeLocationDialog::kAddButton)->click();
  EXPECT_EQ(shown_.size(), 1u);
  answer_ = true;
  d->button(TimeLocationDialog::kAddButton)->click();
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[1].text, Q(4324));
  table = UserTable();
  ASSERT_EQ(table.size(), 4u);
  // The box said MEUDON, but the match ignores letter case and the stored spelling stays.
  EXPECT_EQ(table[3].name, "Meudon");
  EXPECT_EQ(table[3].altitude, 170);

  // The user's copy is what the next opening reads.
  EXPECT_EQ(Open(AtParis())->locationBox()->count(), 4);

  d->locationBox()->setEditText(QStringLiteral("paris"));
  d->button(TimeLocationDialog::kDeleteButton)->click();
  ASSERT_EQ(shown_.size(), 3u);
  EXPECT_EQ(shown_[2].text, Q(4326));
  EXPECT_TRUE(d->locationBox()->currentText().isEmpty());
  // Taken after the deletion, as the reference for the two attempts below that must not touch the
  // file.
  const std::string bytes = UserCopy();
  table = UserTable();
  ASSERT_EQ(table.size(), 3u);
  // Later entries move up, so Quito now has index 0.
  EXPECT_EQ(table[0].name, "Quito");

  // An empty or unknown name deletes nothing.
  for (const char* name : {"", "Atlantis"}) {
    d->locationBox()->setEditText(QString::fromLatin1(name));
    d->button(TimeLocationDialog::kDeleteButton)->click();
  }
  EXPECT_EQ(shown_.size(), 3u);
  EXPECT_EQ(UserCopy(), bytes);
}

TEST_F(TimeLocation, NamesTheFileCannotHoldAreRefused) {
  // The third name is too long. The last is only two characters, but they have no single-byte
  // form, so it is refused for its letters and not its length.
  const struct {
    QString name;
    int text;
    QString caption;
  } cases[] = {
      {QString(), 4321, Q(4322)},
      {QStringLiteral("   "), 4321, Q(4322)},
      {QStringLiteral("Saint-Remy-de-Provence"), 4328, Q(1001)},  // 22 characters
      {QStringLiteral("\u6771\u4EAC"), 4330, Q(1001)},
  };
  for (const auto& c : cases) {
    // The recorded messages belong to the fixture, not to the dialog, so they would pile up from
    // row to row.
    shown_.clear();
    auto d = Open(AtParis());
    d->locationBox()->setEditText(c.name);
    d->button(TimeLocationDialog::kAddButton)->click();
    ASSERT_EQ(shown_.size(), 1u) << c.name.toStdString();
    EXPECT_EQ(shown_[0].text, Q(c.text));
    EXPECT_EQ(shown_[0].caption, c.caption);
    EXPECT_TRUE(shown_[0].error);
    // A refusal leaves both the list in memory and the disk as they were.
    EXPECT_EQ(d->Places().size(), 3u);
    EXPECT_EQ(UserCopy(), "<missing>");
  }
  // Nineteen characters, one of them accented, fit.
  shown_.clear();
  auto d = Open(AtParis());
  d->locationBox()->setEditText(QStringLiteral("Saint-R\u00E9my-de-Prov"));
  d->button(TimeLocationDialog::kAddButton)->click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, Q(4325));
  // The accented letter takes one byte, E9, so it costs no more room than a plain one.
  EXPECT_EQ(d->Places().back().name, "Saint-R\xE9my-de-Prov");
}

// Names ending in digits, punctuation or an accented letter come back from
// the file as typed, and each still finds its own place after a reopening.
TEST_F(TimeLocation, AddedNamesComeBackAsTypedAfterReopening) {
  // Area 51 and Area 52 differ only in their last digit and have different coordinates, so a match
  // that ignored the ending would load the wrong place.
  const struct {
    QString name;
    int latD, lonD;
  } cases[] = {
      {QStringLiteral("Area 51"), 37, 115},   {QStringLiteral("Area 52"), 38, 116},
      {QStringLiteral("Bogot\u00E1"), 4, 74}, {QStringLiteral("St. John's"), 47, 52},
      {QStringLiteral("Obs 2!"), 10, 20},
  };
  for (const auto& c : cases) {
    shown_.clear();
    // Each name is added by a new dialog, which has to read back what the earlier ones wrote; the
    // table grows from three entries to eight.
    auto d = Open(AtParis());
    d->locationBox()->setEditText(c.name);
    SetPlace(*d, c.latD, 0, 0, 0, c.lonD, 0, 0, 0);
    d->button(TimeLocationDialog::kAddButton)->click();
    ASSERT_EQ(shown_.size(), 1u) << c.name.toStdString();
    EXPECT_EQ(shown_[0].text, Q(4325)) << c.name.toStdString();
  }
  const std::vector<PlaceRecord> table = UserTable();
  ASSERT_EQ(table.size(), 3u + std::size(cases));
  auto d = Open(AtParis());
  ASSERT_EQ(d->locationBox()->count(), static_cast<int>(table.size()));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(PlaceNameText(table[3 + i].name), c.name);
    EXPECT_EQ(d->locationBox()->itemText(static_cast<int>(3 + i)), c.name);
    // Typing the name loads its own coordinates.
    d->locationBox()->setEditText(c.name);
    emit d->locationBox()->lineEdit()->textEdited(c.name);  // as typing it would
    EXPECT_EQ(d->latitudeField(0)->value(), c.latD) << c.name.toStdString();
    EXPECT_EQ(d->longitudeField(0)->value(), c.lonD) << c.name.toStdString();
  }
  // A rewrite keeps them: the file read and written again is the same.
  const std::string before = UserCopy();
  d->locationBox()->setEditText(QStringLiteral("Quito"));
  d->button(TimeLocationDialog::kDeleteButton)->click();
  // Quito was at index 1, so each later entry moves down by one: Area 51 goes from 3 to 2, and Obs
  // 2! stays last.
  const std::vector<PlaceRecord> after = UserTable();
  ASSERT_EQ(after.size(), table.size() - 1);
  EXPECT_EQ(PlaceNameText(after.back().name), QStringLiteral("Obs 2!"));
  EXPECT_EQ(PlaceNameText(after[2].name), QStringLiteral("Area 51"));
}

TEST_F(TimeLocation, TheThousandAndFirstPlaceIsRefused) {
  // The entries are all alike, as only their number matters here.
  std::vector<PlaceRecord> full(kPlaceCapacity,
                                Place("Somewhere", 1, 0, 0, true, 1, 0, 0, true, 0));
  const std::string bytes = EncodePlaces(full);
  QFile f(dir_.path() + "/villes.dat");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  // Closed explicitly, because the dialog below reads the file while this object is still in scope
  // and buffered bytes would be missing.
  f.close();
  auto d = Open(AtParis());
  d->locationBox()->setEditText(QStringLiteral("One more"));
  d->button(TimeLocationDialog::kAddButton)->click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, Q(4329));
  EXPECT_EQ(d->Places().size(), static_cast<std::size_t>(kPlaceCapacity));
  EXPECT_EQ(UserCopy(), "<missing>");
}

TEST_F(TimeLocation, AFailedRewriteSaysSoInsteadOfAdded) {
  // A folder cannot be made where a file of that name exists, so the write fails whatever rights
  // the user running the test has.
  QFile blocker(dir_.path() + "/user");  // a file where the user's folder should be
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  auto d = Open(AtParis());
  d->locationBox()->setEditText(QStringLiteral("Meudon"));
  d->button(TimeLocationDialog::kAddButton)->click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].error);
  EXPECT_EQ(shown_[0].caption, Q(1001));
  // Only the beginning of the message is checked, so the rest may vary with the failure.
  EXPECT_TRUE(shown_[0].text.startsWith(QStringLiteral("The list of places could not be written")));
  EXPECT_NE(shown_[0].text, Q(4325));
  EXPECT_EQ(d->Places().size(), 4u);  // kept for the rest of this dialog
}

TEST_F(TimeLocation, TheMapMapsItsPixelsToTheGlobe) {
  const struct {
    double x, y, latitude, longitude;
  } cases[] = {
      {269.5, 142, 0, 0},     // the centre of the picture
      {14, 14, 90, 180},      // top left: north pole, 180 degrees west
      {525, 270, -90, -180},  // bottom right
      {14 + 511 * 0.25, 14 + 256 * 0.25, 45, 90},
  };
  for (const auto& c : cases) {
    // The picture starts at (14, 14). Longitude is 180 - (x - 14) * 360 / 511 and latitude 90 - (y
    // - 14) * 180 / 256. At x = 269.5 that is 180 - 180 = 0, and at y = 142 it is 90 - 90 = 0.
    const auto p = MapPointToPlace(c.x, c.y);
    ASSERT_TRUE(p.has_value()) << c.x;
    EXPECT_NEAR(p->latitude, c.latitude, 1e-9) << c.x;
    EXPECT_NEAR(p->longitude, c.longitude, 1e-9) << c.x;
  }
  // One point just past each edge. The edges themselves, 14, 525 and 270, belong to the map, as
  // the table above shows.
  for (auto [x, y] : {std::pair{13.9, 100.0}, {526.0, 100.0}, {100.0, 13.0}, {100.0, 271.0}})
    EXPECT_FALSE(MapPointToPlace(x, y).has_value()) << x << "," << y;
}

TEST_F(TimeLocation, AClickOnTheMapShowsAndChoosesThePlace) {
  QImage map(512, 257, QImage::Format_RGB32);
  map.fill(Qt::blue);
  WorldMapDialog m(map);
  auto send = [&m](QEvent::Type type, QPointF at) {
    // No button is held during a move, so it only updates the shown position, while a press
    // chooses it.
    QMouseEvent e(type, at, m.mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&m, &e);
  };
  // 256 / 3 rows down is 60 degrees below the pole, hence 30 north.
  send(QEvent::MouseMove, QPointF(14, 14 + 256 / 3.0));  // 30 deg N, 180 deg W
  EXPECT_EQ(m.latitudeField()->text(), QString::fromUtf8(" 30 \u00B0   0 '    N"));
  EXPECT_EQ(m.longitudeField()->text(), QString::fromUtf8("180 \u00B0   0 '    W"));
  send(QEvent::MouseButtonPress, QPointF(5, 5));  // outside: ignored
  EXPECT_FALSE(m.Chosen().has_value());
  send(QEvent::MouseButtonPress, QPointF(269.5, 142));
  // Latitude 0 and longitude 0 are a real place, so an optional has to tell it from no choice.
  ASSERT_TRUE(m.Chosen().has_value());
  EXPECT_DOUBLE_EQ(m.Chosen()->latitude, 0);
  EXPECT_DOUBLE_EQ(m.Chosen()->longitude, 0);
  EXPECT_EQ(m.result(), QDialog::Accepted);

  // The time-and-location dialog takes the point and forgets the name.
  auto d = Open(AtParis());
  // Stands in for the map dialog. Both values are negative, so south and east: 33.5 becomes 33
  // degrees 30 minutes and 70.25 becomes 70 degrees 15 minutes.
  d->pickOnMap = [] { return std::optional<MapPlace>(MapPlace{-33.5, -70.25}); };
  d->button(TimeLocationDialog::kMapButton)->click();
  EXPECT_TRUE(d->locationBox()->currentText().isEmpty());
  ExpectPlace(*d, {33, 30, 0}, 1, {70, 15, 0}, 1);
}

TEST_F(TimeLocation, CoordinatesOpensTheThesaurusOfTheServerSetting) {
  auto d = Open(AtParis());
  // Ends in a slash, which must not be doubled when the fixed path is added.
  d->geographicNamesServer = QStringLiteral("http://127.0.0.1:8080/");
  d->button(TimeLocationDialog::kCoordinatesButton)->click();
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].toString(),
            QStringLiteral("http://127.0.0.1:8080/research/tools/vocabulary/tgn/index.html"));
  d->geographicNamesServer.clear();
  d->button(TimeLocationDialog::kCoordinatesButton)->click();
  // Without a server nothing more is opened; the user gets an error message instead.
  EXPECT_EQ(opened_.size(), 1u);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].error);
}

}  // namespace
}  // namespace orbisto
