// The ephemeris in the window: the request dialog's pair of modes and its
// range check, the progress dialog, and the commands' runs to the end and
// stopped, with the user's record untouched.
#include "app/ephemeris_dialogs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "catalogs/display_options.h"
#include "core/planetary_theory.h"
#include "core/sky_state.h"
#include "interaction/command_ids.h"
#include "interaction/command_table.h"
#include "interaction/interaction_state.h"
#include "qt_application.h"
#include "test_data.h"

namespace orbisto {
namespace {

using testing::EnsureApplication;

// Searches the whole tree of children and returns the first button whose text matches exactly, or
// nullptr. QPushButton::text() keeps a mnemonic ampersand, so one would count as part of the
// label.
QPushButton* Button(QWidget& dialog, const QString& text) {
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

// The steps form one chain: each starts in the mode the step before left, so their order matters.
TEST(EphemerisRequestDialog, ModesActAsAPair) {
  EnsureApplication();
  EphemerisRequestDialog d(QDate(2024, 3, 15));
  EXPECT_TRUE(d.MonthBox()->isChecked());
  EXPECT_FALSE(d.PeriodBox()->isChecked());
  EXPECT_FALSE(d.RiseSet()->isChecked());
  EXPECT_EQ(d.Length()->text(), "1");
  EXPECT_EQ(d.Calendar()->selectedDate(), QDate(2024, 3, 15));
  EXPECT_EQ(d.FirstDay()->date(), QDate(2024, 3, 15));

  d.MonthBox()->click();  // already on: stays on
  EXPECT_TRUE(d.MonthBox()->isChecked());
  d.PeriodBox()->click();
  EXPECT_TRUE(d.PeriodBox()->isChecked());
  EXPECT_FALSE(d.MonthBox()->isChecked());
  // The date has to differ from the one already selected, as QCalendarWidget signals a selection
  // only when it changes. The same goes for the QDateEdit below.
  d.Calendar()->setSelectedDate(QDate(2024, 2, 10));  // a new month selection: month mode
  EXPECT_TRUE(d.MonthBox()->isChecked());
  d.FirstDay()->setDate(QDate(2024, 5, 2));  // a new first day: period mode
  EXPECT_TRUE(d.PeriodBox()->isChecked());
  // Back to month mode first, so that the focus event has a switch to cause.
  d.MonthBox()->click();
  QFocusEvent focus(QEvent::FocusIn);
  // Sent straight to the field because the dialog is never shown, and a hidden widget gets no real
  // focus. sendEvent() delivers before it returns and takes no ownership, so the event can live on
  // the stack.
  QApplication::sendEvent(d.Length(), &focus);  // the length field takes the focus: period mode
  EXPECT_TRUE(d.PeriodBox()->isChecked());
  EXPECT_FALSE(d.MonthBox()->isChecked());

  // Month mode reads the calendar.
  d.MonthBox()->click();
  d.RiseSet()->setChecked(true);
  ASSERT_TRUE(d.Compute());
  EXPECT_FALSE(d.Result().periodMode);
  EXPECT_EQ(d.Result().year, 2024);
  // February comes from the 10 February picked in the calendar; the 2 May set as first day must
  // not show through in month mode.
  EXPECT_EQ(d.Result().month, 2);
  EXPECT_TRUE(d.Result().riseSetLines);
}

TEST(EphemerisRequestDialog, LengthOutsideOneToFiftyIsRefused) {
  EnsureApplication();
  // 0 and 51 lie just outside the limits, 1 and 50 on them; the others are a negative number, a
  // non-number and an empty field.
  for (const char* text : {"0", "51", "-3", "x", "", "50", "1"}) {
    SCOPED_TRACE(text);
    EphemerisRequestDialog d(QDate(2024, 3, 15));
    d.PeriodBox()->click();
    d.Length()->setText(text);
    int refused = 0;
    QObject::connect(&d, &EphemerisRequestDialog::rangeRefused, [&] {
      ++refused;
      // Queued from inside Compute(), so it fires in the event loop of the modal box that reports
      // the refusal. Without it that box would wait for a user and the test would hang.
      QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
      });
    });
    const bool accepted = d.Compute();
    const bool valid = std::string(text) == "50" || std::string(text) == "1";
    EXPECT_EQ(accepted, valid);
    EXPECT_EQ(refused, valid ? 0 : 1);
    if (valid) {
      EXPECT_TRUE(d.Result().periodMode);
      EXPECT_EQ(d.Result().lengthDays, std::atoi(text));
      // The day is that of the date given to the constructor, since the first day was not edited.
      EXPECT_EQ(d.Result().day, 15);
    }
  }
}

TEST(EphemerisProgressDialog, ShowsThePercentageAndStops) {
  EnsureApplication();
  // Atomics cannot be copied, so the dialog works on these very objects; they are declared before
  // it in order to outlive it.
  std::atomic<int> percent{37};
  std::atomic<bool> stop{false};
  EphemerisProgressDialog d(percent, stop);
  d.Tick();
  EXPECT_EQ(d.Bar()->value(), 37);
  // A zero timer fires only once exec() runs its event loop, so the click reaches an open dialog.
  // Stop has to do two things: end exec() with Rejected and raise the flag.
  QTimer::singleShot(0, [&] { Button(d, "Stop")->click(); });
  EXPECT_EQ(d.exec(), QDialog::Rejected);
  EXPECT_TRUE(stop);
}

// The date, zone and place are set before the observer terms and the sky are computed from them.
// Angles are kept in radians: 48.85 degrees becomes about 0.8526. Without the planetary theory the
// sky stays uncomputed, and callers test planetLibrary and skip.
std::unique_ptr<SkyState> UserSky() {
  auto s = std::make_unique<SkyState>();
  s->planetLibrary = LoadPlanetaryTheory(test::DataFolder());
  s->year = 2021, s->month = 5, s->day = 26, s->hour = 11, s->minute = 18, s->second = 30;
  s->timeZoneHours = 2;
  s->latitude = 48.85 * SkyState::degToRad;
  s->longitude = -2.35 * SkyState::degToRad;
  UpdateObserverTerms(*s);
  if (s->planetLibrary) ComputeSkyState(*s);
  return s;
}

// Compares the doubles exactly, without a tolerance: a record nobody touched is identical to the
// last bit, while one moved and computed back might not be.
void ExpectSameSky(const SkyState& a, const SkyState& b) {
  EXPECT_EQ(a.year, b.year);
  EXPECT_EQ(a.month, b.month);
  EXPECT_EQ(a.day, b.day);
  EXPECT_EQ(a.hour, b.hour);
  EXPECT_EQ(a.minute, b.minute);
  EXPECT_EQ(a.second, b.second);
  EXPECT_EQ(a.timeZoneHours, b.timeZoneHours);
  EXPECT_EQ(a.julianDay, b.julianDay);
  EXPECT_EQ(a.ephemerisRunning, b.ephemerisRunning);
  for (int i = 0; i < kBodyCount; ++i) {
    EXPECT_EQ(a.bodies[i].rightAscension, b.bodies[i].rightAscension);
    EXPECT_EQ(a.bodies[i].altitude, b.bodies[i].altitude);
  }
}

// While an accelerated animation runs the command does nothing; with the
// real-time clock running it runs.
TEST(EphemerisCommands, BlockedOnlyByAnAcceleratedAnimation) {
  SkyState sky;
  DisplayOptions options;
  AnimationState animation;
  CommandTable table(&sky, &animation, &options);
  int runs = 0;
  table.Add(cmd::kEphemeris, {[&runs] { ++runs; }, {}, {}});
  animation.timerRunning = true;
  // It takes both a running timer and a clock that is not real-time to block the command; each
  // later step changes one of the two.
  options.animationRealTime = false;
  EXPECT_FALSE(table.Run(cmd::kEphemeris));
  options.animationRealTime = true;
  EXPECT_TRUE(table.Run(cmd::kEphemeris));
  animation.timerRunning = false;
  EXPECT_TRUE(table.Run(cmd::kEphemeris));
  // The refused call must not reach the action: 0 + 1 + 1 = 2.
  EXPECT_EQ(runs, 2);
}

TEST(EphemerisCommands, RunKeepsTheDocumentAndShowsIt) {
  EnsureApplication();
  auto sky = UserSky();
  if (!sky->planetLibrary) GTEST_SKIP() << "no planetary theory";
  // A full copy taken before any command runs, to compare with at the end.
  const SkyState before = *sky;
  EphemerisCommands c(*sky, nullptr);
  int shown = 0, again = 0;
  c.askRequest = [] { return EphemerisRequest{2000, 1, 1, 3, true, false}; };
  c.showViewer = [&](const std::string& rtf) {
    ++shown;
    EXPECT_TRUE(c.ViewerOpen());
    EXPECT_NE(rtf.find("Sat\tjanuary  1, 2000"), std::string::npos);
    // Enlarged at 96 dots per inch: the title 23 to 30, the day text 17 to 18.
    EXPECT_NE(rtf.find("\\f2\\fs30\\b"), std::string::npos);
    EXPECT_EQ(rtf.find("\\fs23"), std::string::npos);
    EXPECT_EQ(rtf.find("\\fs17"), std::string::npos);
    // A second viewer would enter this lambda again and raise the count, so the difference stays 0
    // only if ShowLast() returned without showing.
    const int before = shown;
    c.ShowLast();  // a second one while the viewer is open does nothing
    again += shown - before;
  };
  c.Run();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(again, 0);
  // The open mark has to be dropped when showViewer returns; otherwise the next ShowLast() would
  // do nothing and the count would stay at 1.
  EXPECT_FALSE(c.ViewerOpen());
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(c.LastEphemeris().rfind("{\\rtf1", 0), 0u);
  c.ShowLast();
  EXPECT_EQ(shown, 2);
  ExpectSameSky(*sky, before);

  // Cancel in the request dialog: nothing happens, the last one stays.
  c.askRequest = [] { return std::nullopt; };
  c.Run();
  EXPECT_EQ(shown, 2);
  EXPECT_FALSE(c.LastEphemeris().empty());
}

TEST(EphemerisCommands, StopForgetsTheLastEphemerisAndRestoresNothingBecauseNothingMoved) {
  EnsureApplication();
  auto sky = UserSky();
  if (!sky->planetLibrary) GTEST_SKIP() << "no planetary theory";
  const SkyState before = *sky;
  EphemerisCommands c(*sky, nullptr);
  std::string message;
  int shown = 0;
  c.showViewer = [&](const std::string&) { ++shown; };
  c.inform = [&](const std::string& text) { message = text; };
  // A short run to the end first, so that there is an ephemeris for Stop to forget.
  c.askRequest = [] { return EphemerisRequest{2024, 3, 1, 2, true, false}; };
  c.Run();
  ASSERT_FALSE(c.LastEphemeris().empty());

  c.askRequest = [] { return EphemerisRequest{2024, 3, 1, 50, true, true}; };
  // Presses Stop as soon as the progress dialog is handed over, with the 50-day run under way.
  c.progressShown = [](EphemerisProgressDialog& d) { Button(d, "Stop")->click(); };
  c.Run();
  EXPECT_EQ(message, "Operation canceled !");
  EXPECT_TRUE(c.LastEphemeris().empty());
  c.ShowLast();  // nothing to show
  // The one showing is that of the first run; neither the stopped run nor ShowLast() adds to it.
  EXPECT_EQ(shown, 1);
  ExpectSameSky(*sky, before);
}

// The last ephemeris outlives the session: a new set of commands (the next
// start) has it, with its calendar; Stop forgets it there too. The viewer
// saves it as RTF, PDF or iCalendar by the file's suffix.
TEST(EphemerisCommands, LastEphemerisKeptAcrossRestartsAndSavedAs) {
  EnsureApplication();
  auto sky = UserSky();
  if (!sky->planetLibrary) GTEST_SKIP() << "no planetary theory";
  // The process number keeps simultaneous runs apart, and the removal clears what an earlier
  // process of the same number left.
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("orbisto-last-" + std::to_string(getpid()));
  std::filesystem::remove_all(home);
  const QByteArray saved = qgetenv("XDG_DATA_HOME");
  // Set before the first commands are built, so that they start from an empty home and the user's
  // own last ephemeris is neither read nor replaced.
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home.string()));
  {
    EphemerisCommands first(*sky, nullptr);
    EXPECT_TRUE(first.LastEphemeris().empty());
    first.showViewer = [](const std::string&) {};
    first.askRequest = [] { return EphemerisRequest{2024, 3, 1, 2, true, false}; };
    first.Run();
    ASSERT_FALSE(first.LastEphemeris().empty());
    // Built while the first set is still alive, so the ephemeris must have been stored by Run()
    // itself, not on destruction.
    EphemerisCommands next(*sky, nullptr);
    EXPECT_EQ(next.LastEphemeris(), first.LastEphemeris());
    EXPECT_EQ(next.LastCalendar(), first.LastCalendar());
    EXPECT_EQ(next.LastCalendar().rfind("BEGIN:VCALENDAR", 0), 0u);

    EphemerisViewer viewer(EnlargeViewerFonts(next.LastEphemeris()), nullptr, next.LastEphemeris(),
                           next.LastCalendar());
    struct Case {
      const char* name;
      const char* start;
    };
    // Each format is recognised by the bytes its documents begin with.
    for (const Case& c :
         {Case{"e.rtf", "{\\rtf1"}, Case{"e.pdf", "%PDF"}, Case{"e.ics", "BEGIN:VCALENDAR"}}) {
      const std::filesystem::path file = home / c.name;
      ASSERT_TRUE(viewer.SaveAs(QString::fromStdString(file.string()))) << c.name;
      std::ifstream in(file, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(bytes.rfind(c.start, 0), 0u) << c.name;
    }
    // The folder "no" does not exist: SaveAs() has to report the failure, not create the folder.
    EXPECT_FALSE(viewer.SaveAs(QString::fromStdString((home / "no" / "such.rtf").string())));

    next.inform = [](const std::string&) {};
    next.askRequest = [] { return EphemerisRequest{2024, 3, 1, 50, true, true}; };
    next.progressShown = [](EphemerisProgressDialog& d) { Button(d, "Stop")->click(); };
    next.Run();
    // A fresh set of commands shows that the stored copy is gone too, not just the one in memory
    // of the set that was stopped.
    EXPECT_TRUE(EphemerisCommands(*sky, nullptr).LastEphemeris().empty());
  }
  // qgetenv() gives a null array for an unset variable and an empty one for a variable set to
  // nothing, so both states are put back as they were.
  if (saved.isNull())
    qunsetenv("XDG_DATA_HOME");
  else
    qputenv("XDG_DATA_HOME", saved);
  std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace orbisto
