/*
 * Runs the commands that download something (survey picture, element lists, version page) and
 * those that only hand an address to the system's opener. The downloads share progress_, and
 * Busy() keeps a second one from starting. Picture and version page are written through sink_ into
 * body_ and end in OnPicture or OnVersionPage; element lists run in ElementUpdate and end in its
 * finished callback. These three endings emit transferEnded after any message. Questions and
 * messages go through replaceable functions, and an empty question function counts as Cancel.
 */
#include "interaction/internet_commands.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QWidget>

#include "catalogs/element_files.h"
#include "catalogs/user_folders.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "interaction/command_ids.h"
#include "interaction/command_table.h"
#include "interaction/download_window.h"
#include "interaction/dss_picture.h"
#include "net/web_requests.h"
#include "objects/formatting.h"
#include "render/view_geometry.h"

namespace orbisto {

namespace {

// Numbers of texts in the string table, fetched with Str; JoinServer puts these four after the
// home server's address.
constexpr int kHomePagePath = 400, kVersionPagePath = 401, kUpdateProgramPath = 402,
              kDownloadPagePath = 403;
constexpr int kErrorCaption = 1001, kInfoCaption = 1027;
constexpr int kInitialisation = 7107, kImpossibleToConnect = 7108;
constexpr int kConnexionImpossible = 7109, kErreurCaption = 7110;
constexpr int kAddressNotSet = 7115;
constexpr int kDss1TooLarge = 7211, kDss2TooLarge = 7212;
constexpr int kNoCoordinates = 7213, kComputeCoordinates = 7214;
constexpr int kRequestData = 7215, kDownloadPicture = 7216;
constexpr int kNoPicture = 7217, kPictureProcessing = 7218, kPictureNotSaved = 7219;
constexpr int kLastVersion = 7405, kIridiumQuestion = 7406;
constexpr const char* kWeatherPath = "/www/meteo.html";
// A survey answer shorter than this holds no picture.
constexpr qint64 kSmallestPicture = 3001;
// The update check reads only the start of the version page.
constexpr qint64 kVersionPageBytes = 1500;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The false is the error flag, so the default showMessage uses the information box and not the
// critical one.
NetMessage TooLarge(int survey) {
  return {Str(survey == kDss1 ? kDss1TooLarge : kDss2TooLarge), Str(kInfoCaption), false};
}

}  // namespace

// Fills the hooks with the real dialogs, so a caller replaces them after construction. The base
// class gets no parent, so Qt does not delete this object: its owner must. The window may be null;
// the dialogs then have no parent.
InternetCommands::InternetCommands(SkyState& sky, ViewGeometry& view, std::string installPath,
                                   QWidget* window)
    : sky_(sky), view_(view), installPath_(std::move(installPath)), window_parent_(window) {
  updatesFolder = UpdatedElementsFolder();
  openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  showMessage = [this](const NetMessage& m) {
    if (m.error)
      QMessageBox::critical(window_parent_, Q(m.caption), Q(m.text));
    else
      QMessageBox::information(window_parent_, Q(m.caption), Q(m.text));
  };
  askYesNo = [this](const std::string& question) {
    return QMessageBox::question(window_parent_, Q(Str(kInfoCaption)), Q(question),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  askDss = [this](const DssChoice& current,
                  const NetSettings& settings) -> std::optional<DssChoice> {
    DssDialog dialog(current, settings, window_parent_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Result();
  };
  askTimeZone = [this]() -> std::optional<std::string> {
    TimeZoneDialog dialog(window_parent_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Text();
  };
  askUpdate = [this](const std::string& announcement) -> std::optional<int> {
    UpdateDialog dialog(announcement, window_parent_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Choice();
  };
  // The buffer keeps only a pointer to body_. body_ is declared before sink_ and therefore
  // outlives it. Qt refuses setBuffer on an open buffer, so this is done once, before the first
  // open.
  sink_.setBuffer(&body_);
}

InternetCommands::~InternetCommands() {
  // window_ is a QPointer, so it reads as null when Qt has already deleted the window together
  // with its parent.
  if (window_) window_->close();
}

// The four commands that download pass idle as their second entry; those that only open pages
// leave it empty and can run beside a transfer.
void InternetCommands::Register(CommandTable& table) {
  auto idle = [this] { return !Busy(); };
  table.Add(cmd::kDssServer, {[this] { RequestSurveyPicture(); }, idle, {}});
  table.Add(cmd::kUpdateComets, {[this] { UpdateElements(ElementListKind::kComets); }, idle, {}});
  table.Add(cmd::kUpdateAsteroids,
            {[this] { UpdateElements(ElementListKind::kAsteroids); }, idle, {}});
  table.Add(cmd::kUpdateProgram, {[this] { CheckForUpdate(); }, idle, {}});
  table.Add(cmd::kHomePage, {[this] { OpenHomePage(); }, {}, {}});
  table.Add(cmd::kWeather, {[this] { OpenWeather(); }, {}, {}});
  table.Add(cmd::kSatellites, {[this] { OpenSatellites(); }, {}, {}});
  table.Add(cmd::kIridiumFlares, {[this] { OpenIridiumFlares(); }, {}, {}});
  table.Add(cmd::kSendMessage, {[this] { WriteToAuthors(); }, {}, {}});
}

// Both objects are kept after their transfer has ended, until the next one replaces them. A
// non-null pointer therefore does not mean busy; Running() decides.
bool InternetCommands::Busy() const {
  return (download_ && download_->Running()) || (elements_ && elements_->Running());
}

// Created at the first transfer and then shared by all downloads and element updates.
QNetworkAccessManager& InternetCommands::Session() {
  if (session_ == nullptr) session_ = MakeNetworkSession(this);
  return *session_;
}

void InternetCommands::Tell(const NetMessage& m) {
  if (showMessage) showMessage(m);
}

// An invalid address is dropped without a message.
void InternetCommands::Open(const QUrl& url) {
  if (openUrl && url.isValid()) openUrl(url);
}

// Tells the user which settings key is empty and where the settings are kept. The string behind
// c_str() lives until the end of the whole statement, long enough for StrFormat.
void InternetCommands::SayNotSet(const char* key) {
  Tell({StrFormat(kAddressNotSet, key, NetSettings::Location().c_str()), Str(kInfoCaption), false});
}

// Callers reset progress_ and create the transfer object first: the window shows progress_ at
// once, and stop dereferences download_ or elements_.
void InternetCommands::ShowProgressWindow(const std::function<void()>& stop) {
  if (window_) window_->close();
  window_ = new DownloadWindow(progress_, window_parent_);
  window_->onStop = stop;
  window_->show();
  QCoreApplication::processEvents();  // let it paint before the work starts
}

// ---- sky-survey picture -----------------------------------------------------

void InternetCommands::RequestSurveyPicture() {
  // Tested here as well as in the command table, because the method is public and assigning a new
  // download_ destroys the previous one.
  if (Busy()) return;
  // Read again for each request, so changed settings count without a restart.
  settings_ = readSettings();
  const std::optional<DssChoice> choice = askDss ? askDss(dss_, settings_) : std::nullopt;
  if (!choice) return;
  // Remembered even if the request fails later, so the dialog opens with this choice next time.
  dss_ = *choice;

  // A first test that needs only the view. It ends the command before any window is opened or sky
  // coordinates are computed; a view below the horizon ends it silently.
  const DssField probe = MeasureDssView(view_);
  if (probe.belowHorizon) return;
  if (ViewTooLargeForSurvey(probe, dss_.survey)) {
    Tell(TooLarge(dss_.survey));
    return;
  }

  progress_.Reset();
  progress_.raText = progress_.decText = Str(kNoCoordinates);
  progress_.status = Str(kComputeCoordinates);
  download_ = std::make_unique<HttpDownload>(Session(), progress_);
  download_->SetStallLimit(stallLimit);
  download_->SetDeadline(deadline);
  // Megabytes to bytes: 5 becomes 5,242,880. The conversion to qint64 comes before the shift, so
  // 4096 gives 4,294,967,296 and does not overflow an int.
  download_->SetSizeLimit(qint64{settings_.pictureSizeLimitMegabytes} << 20);
  ShowProgressWindow([this] { download_->Stop(); });

  const DssField field = ComputeDssField(sky_, view_, dss_.survey, cache_);
  progress_.raText = FormatAngle(field.raDegrees, true, false);
  progress_.decText = FormatAngle(field.decDegrees, false, false);
  progress_.status = Str(kInitialisation);
  // Second size test, now on the computed field. The progress window is already open, so progress_
  // must be marked done before leaving.
  if (SquareTooLargeForSurvey(field, dss_.survey)) {
    progress_.done = true;
    cache_.azimuth = -10;  // the next request inverts again
    Tell(TooLarge(dss_.survey));
    return;
  }
  progress_.estimatedSize = EstimatedPictureKilobytes(field, dss_.survey);
  const QUrl url = DssRequestUrl(settings_, dss_.server, dss_.survey, field.raDegrees,
                                 field.decDegrees, field.sideArcmin);
  progress_.status = Str(kRequestData);
  // Opening a QBuffer for writing starts at position 0 but does not empty it. Without clear(), a
  // 2000-byte answer after one of 5000 bytes would keep 3000 old bytes at its end.
  body_.clear();
  sink_.close();
  sink_.open(QIODevice::WriteOnly);
  // field is captured by value because this function has returned when the answer arrives. The
  // connection belongs to this download_ and disappears with it, so handlers do not pile up over
  // several requests.
  connect(download_.get(), &HttpDownload::finished, this,
          [this, field](const DownloadResult& r) { OnPicture(r, field); });
  download_->Start(url, &sink_, Str(kDownloadPicture));
}

// Each way out goes through end(), so transferEnded is emitted once per picture. Where a message
// follows, done is set before Tell: the default box waits for the user, and progress_ should
// already read as finished meanwhile.
void InternetCommands::OnPicture(const DownloadResult& r, const DssField& field) {
  sink_.close();
  auto end = [this] {
    progress_.done = true;
    emit transferEnded();
  };
  if (r.outcome == DownloadOutcome::kStopped) return end();
  if (r.outcome == DownloadOutcome::kBadUrl) {
    progress_.done = true;
    Tell({Str(kConnexionImpossible), Str(kErreurCaption), true});
    return end();
  }
  if (r.outcome != DownloadOutcome::kComplete) {
    progress_.done = true;
    Tell(DownloadFailureMessage(r, {}, {}));
    return end();
  }
  // Error pages come with status 200: only a GIF of some size is a picture.
  const QImage gif = r.bytes >= kSmallestPicture && LooksLikeGif(r.contentType, body_)
                         ? QImage::fromData(body_, "GIF")
                         : QImage();
  // Null stands for three cases: too short an answer, a type that is not GIF, or data QImage
  // cannot decode. 3000 bytes are refused; 3001 go on to the type test.
  if (gif.isNull()) {
    progress_.done = true;
    Tell({Str(kNoPicture), Str(kInfoCaption), false});
    return end();
  }
  progress_.status = Str(kPictureProcessing);
  const QImage picture = OrientSurveyPicture(gif, field, view_.centreX, view_.centreY);
  const QString folder = Q(updatesFolder);
  // The name is fixed, so every picture goes to the same path in the updates folder.
  const QString path = folder + QStringLiteral("/temp3.jpg");
  progress_.done = true;
  // mkpath also succeeds when the folder exists. If it fails, saving is not tried and the same
  // message names the path.
  if (!QDir().mkpath(folder) || !SaveJpeg(picture, path)) {
    Tell({StrFormat(kPictureNotSaved, path.toStdString().c_str()), Str(kErrorCaption), true});
    return end();
  }
  // Set only after a successful write; a failed one leaves the earlier path.
  lastPicture_ = path;
  Open(QUrl::fromLocalFile(path));
  end();
}

// ---- element updates --------------------------------------------------------

void InternetCommands::UpdateElements(ElementListKind kind) {
  // The same guard as for pictures: a new ElementUpdate would destroy the one still running.
  if (Busy()) return;
  settings_ = readSettings();
  elements_ = std::make_unique<ElementUpdate>(Session(), progress_, sky_, installPath_,
                                              updatesFolder, settings_.elementServer);
  elements_->download().SetStallLimit(stallLimit);
  elements_->download().SetDeadline(deadline);
  elements_->SetSizeLimit(qint64{settings_.listSizeLimitMegabytes} << 20);
  // Without an error the sky is recomputed first and then redrawn, so the new elements are on
  // screen before the message box waits for an answer. After an error both are skipped.
  elements_->finished = [this](const NetMessage& m) {
    if (!m.error) {
      if (recompute) recompute();
      if (redraw) redraw();
    }
    Tell(m);
    emit transferEnded();
  };
  progress_.Reset();
  ShowProgressWindow([this] { elements_->Stop(); });
  elements_->Start(kind);
}

// ---- update check and pages -----------------------------------------------

void InternetCommands::CheckForUpdate() {
  if (Busy()) return;
  settings_ = readSettings();
  // An empty server address ends the check before progress_ or body_ is touched.
  if (settings_.homeServer.empty()) return SayNotSet(kHomeServerKey);
  progress_.Reset();
  download_ = std::make_unique<HttpDownload>(Session(), progress_);
  download_->SetStallLimit(stallLimit);
  download_->SetDeadline(deadline);
  body_.clear();
  sink_.close();
  sink_.open(QIODevice::WriteOnly);
  connect(download_.get(), &HttpDownload::finished, this,
          [this](const DownloadResult& r) { OnVersionPage(r); });
  // No progress window is opened for this short read.
  download_->Start(JoinServer(settings_.homeServer, Str(kVersionPagePath)), &sink_, {},
                   kVersionPageBytes);
}

void InternetCommands::OnVersionPage(const DownloadResult& r) {
  sink_.close();
  if (r.outcome == DownloadOutcome::kBadUrl) {
    Tell({Str(kConnexionImpossible), Str(kErreurCaption), true});
  } else if (r.outcome == DownloadOutcome::kHttpStatus) {
    Tell({Str(kImpossibleToConnect), Str(kErrorCaption), true});
  } else if (r.outcome != DownloadOutcome::kComplete) {
    Tell(DownloadFailureMessage(r, {}, {}));
  } else {
    // The view refers to body_ without copying it, and the explicit length keeps a zero byte from
    // cutting the page short.
    const VersionAnnouncement v =
        ReadVersionPage(std::string_view(body_.constData(), static_cast<size_t>(body_.size())));
    // Strictly greater: a page announcing the running version gives the "last version" message.
    if (v.value > kProgramVersion) {
      // Only pages are opened: the update program is for the user to run.
      const std::optional<int> choice = askUpdate ? askUpdate(NewVersionMessage(v)) : std::nullopt;
      // 1 and 2 are the values of UpdateDialog::Choice. After Cancel the optional is empty and
      // equals neither, so nothing is opened.
      if (choice == 1)
        Open(JoinServer(settings_.homeServer, Str(kUpdateProgramPath)));
      else if (choice == 2)
        Open(JoinServer(settings_.homeServer, Str(kDownloadPagePath)));
    } else {
      Tell({Str(kLastVersion), Str(kInfoCaption), false});
    }
  }
  emit transferEnded();
}

void InternetCommands::OpenHomePage() {
  // A local copy, here and in the other page commands: they may run during a transfer, and
  // OnVersionPage still needs the settings_ its check started with.
  const NetSettings s = readSettings();
  if (s.homeServer.empty()) return SayNotSet(kHomeServerKey);
  Open(JoinServer(s.homeServer, Str(kHomePagePath)));
}

void InternetCommands::OpenWeather() {
  const NetSettings s = readSettings();
  if (s.weatherServer.empty()) return SayNotSet(kWeatherServerKey);
  Open(JoinServer(s.weatherServer, kWeatherPath));
}

// Gives no row after Cancel or for an unknown name; the callers then open nothing and show no
// message.
std::optional<int> InternetCommands::AskTimeZoneRow() {
  const std::optional<std::string> zone = askTimeZone ? askTimeZone() : std::nullopt;
  if (!zone) return std::nullopt;
  const int row = FindTimeZoneRow(*zone);
  if (row < 0) return std::nullopt;  // a typed name that is not in the list
  return row;
}

void InternetCommands::OpenSatellites() {
  const NetSettings s = readSettings();
  // Checked before the question, so the user is not asked for a time zone in vain.
  if (s.satelliteServer.empty()) return SayNotSet(kSatelliteServerKey);
  if (const std::optional<int> row = AskTimeZoneRow()) {
    Open(JoinServer(s.satelliteServer, SatellitesQuery(sky_, *row)));
  }
}

void InternetCommands::OpenIridiumFlares() {
  const NetSettings s = readSettings();
  if (s.satelliteServer.empty()) return SayNotSet(kSatelliteServerKey);
  // A No, or a missing hook, ends the command before the time zone is asked for.
  if (!askYesNo || !askYesNo(Str(kIridiumQuestion))) return;
  if (const std::optional<int> row = AskTimeZoneRow()) {
    Open(JoinServer(s.satelliteServer, IridiumQuery(sky_, *row)));
  }
}

void InternetCommands::WriteToAuthors() {
  const NetSettings s = readSettings();
  if (s.mailAddress.empty()) return SayNotSet(kMailAddressKey);
  // Goes through the same opener as the pages, which hands mailto addresses to the mail program.
  Open(QUrl(QStringLiteral("mailto:") + Q(s.mailAddress)));
}

}  // namespace orbisto
