/*
 * Lets the user ask for an ephemeris, searches it on a worker thread behind a progress dialog, and
 * shows the document in a viewer that prints and saves it. EphemerisCommands runs these steps in
 * order and keeps the last document and its calendar, in memory and in two files, so that they can
 * be shown again, even in a later session. While the search runs, the two threads share the atomic
 * percentage and stop flag; the result is read only after the worker has been joined. Callbacks,
 * where set, replace the request dialog, the cancel message and the viewer, or receive the
 * progress dialog.
 */
#include "app/ephemeris_dialogs.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <thread>

#include "app/about_object_dialog.h"
#include "app/document_files.h"
#include "app/object_pictures.h"
#include "catalogs/user_folders.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "interaction/command_ids.h"
#include "interaction/command_table.h"
#include "objects/reports.h"
#include "render/rtf_document.h"

namespace orbisto {

namespace {

// Ids in the string table. kPercent is a format that takes the percentage; the others are used as
// plain texts.
constexpr int kCaption = 24080, kMonthMode = 24081, kPeriodMode = 24082, kFirstDay = 24083,
              kLength = 24084, kRiseSetGroup = 24085, kRiseSetBox = 24086, kCompute = 24087,
              kCancel = 24088, kProgressCaption = 24089, kProgressGroup = 24090, kStop = 24091,
              kViewerCaption = 24092, kPercent = 24093, kRangeMessage = 24094;
constexpr int kPrint = 24043, kClose = 24044, kHelp = 20108;
constexpr int kSaveAs = 60011, kSaveAsCaption = 60012, kRtfFilter = 60013, kPdfFilter = 60014,
              kIcsFilter = 60015, kCannotWrite = 24051;
constexpr int kInfoCaption = 1027;  // "Orbisto 1.0"
constexpr int kCanceled = 2105;
// The progress dialog reads the worker's percentage at this interval, in milliseconds.
constexpr int kTickMs = 500;

QString Q(int id) { return QString::fromStdString(Str(id)); }

// The dialogs' font: 8 points at 120 dots per inch, else 10.
bool LargeFonts(const QWidget& w) {
  // The logical resolution is a real number, hence the rounding. A widget without a screen counts
  // as having small fonts and gets 10 points.
  return w.screen() != nullptr && qRound(w.screen()->logicalDotsPerInchY()) == 120;
}
void SetDialogFont(QWidget& w) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPointSize(LargeFonts(w) ? 8 : 10);
  w.setFont(font);
}

QPushButton* DisabledHelp(QDialogButtonBox* box) {
  // The program has no help file yet: the button is there, disabled.
  QPushButton* help = box->addButton(Q(kHelp), QDialogButtonBox::HelpRole);
  help->setEnabled(false);
  return help;
}

}  // namespace

// ---- Ephemeris calculation ---------------------------------------------------

EphemerisRequestDialog::EphemerisRequestDialog(const QDate& today, QWidget* parent)
    : QDialog(parent),
      month_(new QCheckBox(Q(kMonthMode), this)),
      period_(new QCheckBox(Q(kPeriodMode), this)),
      riseSet_(new QCheckBox(Q(kRiseSetBox), this)),
      calendar_(new QCalendarWidget(this)),
      firstDay_(new QDateEdit(today, this)),
      length_(new QLineEdit(QStringLiteral("1"), this)) {
  setWindowTitle(Q(kCaption));
  SetDialogFont(*this);
  calendar_->setSelectedDate(today);
  firstDay_->setCalendarPopup(true);
  firstDay_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  // The starting mode and dates are set before the signals are connected, so setting them up does
  // not run the handlers below.
  month_->setChecked(true);
  period_->setChecked(false);
  length_->installEventFilter(this);

  // clicked comes from the user only, not from setChecked, so SetMode does not call itself through
  // these. A click on the box already ticked would untick it; SetMode ticks it again.
  connect(month_, &QCheckBox::clicked, this, [this] { SetMode(false); });
  connect(period_, &QCheckBox::clicked, this, [this] { SetMode(true); });
  // Choosing a date in the calendar implies the month mode, and changing the first day below
  // implies the period mode. The tests skip the call when that mode is already on.
  connect(calendar_, &QCalendarWidget::selectionChanged, this, [this] {
    if (period_->isChecked()) SetMode(false);
  });
  connect(firstDay_, &QDateEdit::dateChanged, this, [this] {
    if (month_->isChecked()) SetMode(true);
  });

  auto* periodForm = new QFormLayout;
  periodForm->addRow(new QLabel(Q(kFirstDay), this), firstDay_);
  periodForm->addRow(new QLabel(Q(kLength), this), length_);
  auto* riseSetGroup = new QGroupBox(Q(kRiseSetGroup), this);
  (new QVBoxLayout(riseSetGroup))->addWidget(riseSet_);

  auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
  QPushButton* compute = buttons->addButton(Q(kCompute), QDialogButtonBox::AcceptRole);
  compute->setDefault(true);
  QPushButton* cancel = buttons->addButton(Q(kCancel), QDialogButtonBox::RejectRole);
  DisabledHelp(buttons);
  // The dialog closes only when Compute has stored a request; after a refusal it stays open with
  // the user's entries.
  connect(compute, &QPushButton::clicked, this, [this] {
    if (Compute()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* left = new QVBoxLayout;
  left->addWidget(month_);
  left->addWidget(calendar_);
  left->addWidget(period_);
  left->addLayout(periodForm);
  left->addWidget(riseSetGroup);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addWidget(buttons, 0, Qt::AlignTop);
}

// Sets both boxes together, so that exactly one is ticked; Compute reads period_ alone and relies
// on this.
void EphemerisRequestDialog::SetMode(bool period) {
  period_->setChecked(period);
  month_->setChecked(!period);
}

// Entering the length field selects the period mode. The event is only observed: it goes on to the
// base class, and the field still gets its focus.
bool EphemerisRequestDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == length_ && event->type() == QEvent::FocusIn) SetMode(true);
  return QDialog::eventFilter(watched, event);
}

// Checks the length in both modes, so a month too needs a number from 1 to kMaxPeriodDays in that
// field. " 7 " is read as 7; an empty field is refused. result_ changes only on success.
bool EphemerisRequestDialog::Compute() {
  bool ok = false;
  const int length = length_->text().trimmed().toInt(&ok);
  if (!ok || length < 1 || length > kMaxPeriodDays) {
    // Emitted before the message box, which blocks here until the user closes it.
    emit rangeRefused();
    QMessageBox::warning(this, Q(kInfoCaption), Q(kRangeMessage));
    length_->setFocus();
    length_->selectAll();
    return false;
  }
  const QDate date = period_->isChecked() ? firstDay_->date() : calendar_->selectedDate();
  // The full date is stored in either mode; for a month, day is whichever day the calendar has
  // selected, and periodMode tells the reader which meaning applies.
  result_.year = date.year();
  result_.month = date.month();
  result_.day = date.day();
  result_.lengthDays = length;
  result_.periodMode = period_->isChecked();
  result_.riseSetLines = riseSet_->isChecked();
  return true;
}

// ---- Progress ------------------------------------------------------------------

EphemerisProgressDialog::EphemerisProgressDialog(const std::atomic<int>& percent,
                                                 std::atomic<bool>& stop, QWidget* parent)
    : QDialog(parent),
      percent_(percent),
      stop_(stop),
      bar_(new QProgressBar(this)),
      label_(new QLabel(this)) {
  // percent_ and stop_ belong to the caller, which must keep both alive as long as this dialog.
  setWindowTitle(Q(kProgressCaption));
  SetDialogFont(*this);
  bar_->setRange(0, 100);
  bar_->setValue(0);
  bar_->setTextVisible(false);
  label_->setText(QString::fromStdString(StrFormat(kPercent, 0)));
  auto* group = new QGroupBox(Q(kProgressGroup), this);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(bar_);
  groupLayout->addWidget(label_, 0, Qt::AlignHCenter);
  auto* stopButton = new QPushButton(Q(kStop), this);
  connect(stopButton, &QPushButton::clicked, this, [this] {
    // Only asks the search to end. The dialog closes at once, while the worker may go on for a
    // moment, so the caller still has to join it.
    stop_ = true;
    reject();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(stopButton, 0, Qt::AlignRight);
  setMinimumWidth(360);
  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, &EphemerisProgressDialog::Tick);
  timer->start(kTickMs);
}

// Runs in the GUI thread, from the timer and once more from the call the worker queues at its end.
// Reaching 100 closes the dialog, but it is the join in Run that makes the result ready to read.
void EphemerisProgressDialog::Tick() {
  const int p = percent_.load();
  bar_->setValue(p);
  label_->setText(QString::fromStdString(StrFormat(kPercent, p)));
  if (p >= 100) accept();
}

// ---- Viewer --------------------------------------------------------------------

EphemerisViewer::EphemerisViewer(const std::string& rtf, QWidget* parent, std::string document,
                                 std::string calendar)
    : QDialog(parent),
      text_(new QTextEdit(this)),
      document_(std::move(document)),
      calendar_(std::move(calendar)) {
  setWindowTitle(Q(kViewerCaption));
  SetDialogFont(*this);
  auto* banner = new QLabel(this);
  banner->setPixmap(QPixmap::fromImage(ObjectPicture(kPictureMoon)));
  // rtf is the text on the screen, perhaps with enlarged fonts, and it is also what Print prints.
  // Save As writes document_ instead, whose fonts are untouched.
  ReadRtf(rtf, *text_->document());
  text_->setReadOnly(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text_->setCursorWidth(0);  // no caret
  text_->moveCursor(QTextCursor::Start);
  text_->setMinimumSize(460, 480);

  auto* buttons = new QDialogButtonBox(Qt::Horizontal, this);
  QPushButton* print = buttons->addButton(Q(kPrint), QDialogButtonBox::ActionRole);
  // Without a document to save there is no Save As button, and without a calendar its file type is
  // not offered.
  if (!document_.empty()) {
    QPushButton* save = buttons->addButton(Q(kSaveAs), QDialogButtonBox::ActionRole);
    connect(save, &QPushButton::clicked, this, [this] {
      QString filters = Q(kRtfFilter) + QStringLiteral(";;") + Q(kPdfFilter);
      if (!calendar_.empty()) filters += QStringLiteral(";;") + Q(kIcsFilter);
      const QString path = QFileDialog::getSaveFileName(this, Q(kSaveAsCaption), {}, filters);
      // An empty path means that the user cancelled the file dialog, which is no failure.
      if (!path.isEmpty() && !SaveAs(path))
        QMessageBox::warning(this, Q(kSaveAsCaption),
                             QString::fromStdString(StrFormat(kCannotWrite, path.toStdString())));
    });
  }
  QPushButton* close = buttons->addButton(Q(kClose), QDialogButtonBox::AcceptRole);
  close->setDefault(true);
  DisabledHelp(buttons);
  connect(print, &QPushButton::clicked, this, [this] { PrintReport(*text_->document(), this); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(banner, 0, Qt::AlignHCenter);
  layout->addWidget(text_, 1);
  layout->addWidget(buttons);
}

// The extension typed decides the format, not the filter chosen: "may.PDF" becomes a PDF, and
// "may" or "may.txt" gets RTF. An .ics name without a calendar returns false and so leads to the
// same message as a failed write.
bool EphemerisViewer::SaveAs(const QString& path) const {
  const std::string file = path.toStdString();
  if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
    return WriteRtfAsPdf(file, document_, Str(kViewerCaption));
  if (path.endsWith(QStringLiteral(".ics"), Qt::CaseInsensitive))
    return !calendar_.empty() && WriteFileAtomically(file, calendar_);
  return WriteFileAtomically(file, document_);
}

// ---- Commands ------------------------------------------------------------------

namespace {

// A file that cannot be opened gives the same empty string as an empty one; the constructor treats
// both as nothing kept.
std::string ReadWhole(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

}  // namespace

// suffix includes its dot. The result is empty when there is no folder for the user's files; Run
// then keeps nothing on disk.
std::string EphemerisCommands::LastEphemerisPath(const char* suffix) {
  const std::string folder = UpdatedElementsFolder();
  return folder.empty() ? std::string() : folder + "/LastEphemeris" + suffix;
}

EphemerisCommands::EphemerisCommands(const SkyState& sky, QWidget* parent)
    : sky_(sky), parent_(parent) {
  // The last ephemeris of an earlier session, when it was kept whole.
  last_ = ReadWhole(LastEphemerisPath(".rtf"));
  // A position of 0 makes rfind a test of the beginning only: a file that does not open as RTF is
  // ignored.
  if (last_.rfind("{\\rtf1", 0) != 0) last_.clear();
  // The calendar is read only along with its document. If it is missing, the viewer still opens,
  // without the calendar file type.
  lastCalendar_ = last_.empty() ? std::string() : ReadWhole(LastEphemerisPath(".ics"));
}

EphemerisCommands::~EphemerisCommands() = default;

// The handlers hold this, so the object must live as long as the table can call them.
void EphemerisCommands::Register(CommandTable& table) {
  table.Add(cmd::kEphemeris, {[this] { Run(); }, {}, {}});
  table.Add(cmd::kLastEphemeris, {[this] { ShowLast(); }, {}, {}});
}

void EphemerisCommands::Run() {
  std::optional<EphemerisRequest> request;
  if (askRequest) {
    request = askRequest();
  } else {
    EphemerisRequestDialog dialog(QDate::currentDate(), parent_);
    if (dialog.exec() == QDialog::Accepted) request = dialog.Result();
  }
  // Cancelling the request, or having no planet library, ends here quietly; the last ephemeris
  // stays as it was.
  if (!request || !sky_.planetLibrary) return;

  // The worker's own record, copied here in the GUI thread before anything
  // else may change the user's.
  auto copy = std::make_unique<SkyState>(sky_);
  // The worker refers to these locals, to days and to the dialog, so it has to be joined before
  // Run returns.
  std::atomic<int> percent{0};
  std::atomic<bool> stop{false};
  EphemerisDays days;
  EphemerisProgressDialog progress(percent, stop, parent_);
  std::thread worker([&] {
    EphemerisControl control;
    control.stop = &stop;
    control.progress = [&percent](int p) { percent = p; };
    // days is written without a lock. That is sound because the GUI thread does not touch it until
    // after the join.
    days = SearchEphemerisEvents(*copy, SpanOf(*request), control);
    percent = 100;
    // Widgets may be used only in the GUI thread, so the last Tick is queued to it. It closes the
    // dialog without waiting up to half a second for the timer.
    QMetaObject::invokeMethod(
        &progress, [&progress] { progress.Tick(); }, Qt::QueuedConnection);
  });
  // A timer of 0 ms fires once exec has started its event loop, so the callback gets a dialog that
  // is already running.
  if (progressShown)
    QTimer::singleShot(0, &progress, [this, &progress] { progressShown(progress); });
  progress.exec();
  worker.join();  // after Stop: at most the rest of one day's search

  // Either sign counts: Stop may be pressed just as the search completes, and then a full result
  // is dropped as well.
  if (stop || days.stopped) {
    // Cancelling also discards the ephemeris of an earlier run, in memory and on disk, so neither
    // Last Ephemeris nor the next session brings it back.
    last_.clear();
    lastCalendar_.clear();
    QFile::remove(QString::fromStdString(LastEphemerisPath(".rtf")));
    QFile::remove(QString::fromStdString(LastEphemerisPath(".ics")));
    if (inform)
      inform(Str(kCanceled));
    else
      QMessageBox::information(parent_, Q(kInfoCaption), Q(kCanceled));
    return;
  }
  last_ = BuildEphemerisDocument(*request, days);
  const std::string stamp = QDateTime::currentDateTimeUtc()
                                .toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"))
                                .toStdString();
  // The sky's angles are in radians with longitude positive to the west, while the label takes
  // degrees east, hence the minus sign: -0.5 becomes about 28.6 degrees east.
  lastCalendar_ = EphemerisCalendar(
      *request, days, stamp,
      PlaceLabel({}, sky_.latitude * SkyState::radToDeg, -sky_.longitude * SkyState::radToDeg));
  // Kept for the next session; a failure to keep it costs only that.
  const std::string kept = LastEphemerisPath(".rtf");
  if (!kept.empty() && QDir().mkpath(QFileInfo(QString::fromStdString(kept)).absolutePath())) {
    WriteFileAtomically(kept, last_);
    WriteFileAtomically(LastEphemerisPath(".ics"), lastCalendar_);
  }
  // ShowLast returns at once while this flag is set, so it is cleared to let the new document
  // appear.
  viewerOpen_ = false;
  ShowLast();
}

// Does nothing without a document. The flag matters because exec runs its own event loop, through
// which the command could arrive again and open a second viewer.
void EphemerisCommands::ShowLast() {
  if (last_.empty() || viewerOpen_) return;
  viewerOpen_ = true;
  // The document is shown as built only with large fonts; otherwise, or without a parent to ask,
  // an enlarged copy is shown. last_ itself is not changed, and the viewer gets it separately for
  // saving.
  const bool large = parent_ != nullptr && LargeFonts(*parent_);
  const std::string rtf = large ? last_ : EnlargeViewerFonts(last_);
  if (showViewer) {
    showViewer(rtf);
  } else {
    EphemerisViewer viewer(rtf, parent_, last_, lastCalendar_);
    viewer.exec();
  }
  viewerOpen_ = false;
}

}  // namespace orbisto
