// The month's ephemeris in the window: the Ephemeris calculation dialog, the
// progress dialog with its Stop button, the viewer with Print, and the two
// commands "Ephemeris..." and "See the last ephemeris...".
//
// The search runs in a worker thread on its own copy of the sky record, so
// the window stays live and the user's clock, time zone and sky are never
// touched; every widget stays in the GUI thread. Stop ends the search at the
// end of the day being searched.
#pragma once

#include <QDialog>
#include <QWidget>
#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "objects/ephemeris_document.h"

class QCalendarWidget;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTextEdit;

namespace orbisto {

struct SkyState;
class CommandTable;

class EphemerisRequestDialog : public QDialog {
  Q_OBJECT

 public:
  // Both date controls show `today` (the local date of the computer's clock).
  EphemerisRequestDialog(const QDate& today, QWidget* parent = nullptr);

  // Valid after the dialog was accepted.
  EphemerisRequest Result() const { return result_; }

  QCheckBox* MonthBox() const { return month_; }
  QCheckBox* PeriodBox() const { return period_; }
  QCalendarWidget* Calendar() const { return calendar_; }
  QDateEdit* FirstDay() const { return firstDay_; }
  QLineEdit* Length() const { return length_; }
  QCheckBox* RiseSet() const { return riseSet_; }

  // "Compute": false, with the range message, when the length is not 1..50.
  bool Compute();

 signals:
  void rangeRefused();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetMode(bool period);

  QCheckBox *month_, *period_, *riseSet_;
  QCalendarWidget* calendar_;
  QDateEdit* firstDay_;
  QLineEdit* length_;
  EphemerisRequest result_;
};

class EphemerisProgressDialog : public QDialog {
  Q_OBJECT

 public:
  // Reads `percent` every 500 ms and closes at 100; Stop sets `stop` and
  // closes at once.
  EphemerisProgressDialog(const std::atomic<int>& percent, std::atomic<bool>& stop,
                          QWidget* parent = nullptr);

  QProgressBar* Bar() const { return bar_; }
  void Tick();

 private:
  const std::atomic<int>& percent_;
  std::atomic<bool>& stop_;
  QProgressBar* bar_;
  QLabel* label_;
};

class EphemerisViewer : public QDialog {
  Q_OBJECT

 public:
  // rtf: the document (code page 1252), enlarged by the caller as the screen
  // asks; document and calendar: what "Save as..." writes (the document as
  // made, its calendar file), none when empty.
  explicit EphemerisViewer(const std::string& rtf, QWidget* parent = nullptr,
                           std::string document = {}, std::string calendar = {});
  QTextEdit* Text() const { return text_; }

  // Writes the document as RTF or PDF, or the calendar, by the name's
  // suffix (.rtf, .pdf, .ics; else RTF). False when it cannot be written.
  bool SaveAs(const QString& path) const;

 private:
  QTextEdit* text_;
  std::string document_, calendar_;
};

class EphemerisCommands {
 public:
  EphemerisCommands(const SkyState& sky, QWidget* parent);
  ~EphemerisCommands();

  void Register(CommandTable& table);

  // "Ephemeris...": ask, search in a worker thread behind the progress
  // dialog, keep and show the document; on Stop say "Operation canceled !"
  // and forget the last ephemeris.
  void Run();
  // "See the last ephemeris...": nothing when there is none or the viewer is
  // open.
  void ShowLast();

  const std::string& LastEphemeris() const { return last_; }
  const std::string& LastCalendar() const { return lastCalendar_; }

  // Where the last ephemeris is kept across restarts (RTF and calendar), in
  // the user's data folder.
  static std::string LastEphemerisPath(const char* suffix);
  bool ViewerOpen() const { return viewerOpen_; }

  // Replaceable for tests: the request (nothing on Cancel), the viewer, a
  // message, and a hook run once the progress dialog is shown.
  std::function<std::optional<EphemerisRequest>()> askRequest;
  std::function<void(const std::string& rtf)> showViewer;
  std::function<void(const std::string& text)> inform;
  std::function<void(EphemerisProgressDialog&)> progressShown;

 private:
  const SkyState& sky_;
  QWidget* parent_;
  std::string last_, lastCalendar_;
  bool viewerOpen_ = false;
};

}  // namespace orbisto
