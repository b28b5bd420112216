// The commands of the Internet menu and of the program's web pages: the
// sky-survey picture of the field in view, the comet and asteroid element
// updates, the update check, and the pages opened in the user's browser or
// mail program. Transfers run while the rest of the program goes on, one at a
// time; the outside world (dialogs, message boxes, the system's opener) is
// reached through replaceable functions.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "interaction/download_window.h"
#include "interaction/dss_field.h"
#include "interaction/internet_dialogs.h"
#include "net/download.h"
#include "net/element_update.h"
#include "net/net_settings.h"

class QNetworkAccessManager;
class QWidget;

namespace orbisto {

class CommandTable;
class DownloadWindow;
struct SkyState;
struct ViewGeometry;

class InternetCommands : public QObject {
  Q_OBJECT

 public:
  InternetCommands(SkyState& sky, ViewGeometry& view, std::string installPath,
                   QWidget* window = nullptr);
  ~InternetCommands() override;

  void Register(CommandTable& table);

  std::function<NetSettings()> readSettings = [] { return NetSettings::Read(); };
  std::function<bool(const QUrl&)> openUrl;  // the system's opener
  std::function<void(const NetMessage&)> showMessage;
  std::function<bool(const std::string& question)> askYesNo;
  std::function<std::optional<DssChoice>(const DssChoice& current, const NetSettings&)> askDss;
  std::function<std::optional<std::string>()> askTimeZone;
  std::function<std::optional<int>(const std::string& announcement)> askUpdate;
  std::function<void()> redraw, recompute;
  std::string updatesFolder;  // downloaded element lists and survey pictures
  std::chrono::milliseconds stallLimit = kDefaultStallLimit;
  std::chrono::milliseconds deadline = kDefaultDeadline;

  bool Busy() const;
  DownloadProgress& progress() { return progress_; }
  DownloadWindow* progressWindow() const { return window_; }
  const DssInversionCache& inversionCache() const { return cache_; }
  const DssChoice& dssChoice() const { return dss_; }
  // The last survey picture written.
  const QString& lastPicture() const { return lastPicture_; }

  void RequestSurveyPicture();
  void UpdateElements(ElementListKind kind);
  void CheckForUpdate();
  void OpenHomePage();
  void OpenWeather();
  void OpenSatellites();
  void OpenIridiumFlares();
  void WriteToAuthors();

 signals:
  // A command that reaches a server has ended (whatever the outcome).
  void transferEnded();

 private:
  QNetworkAccessManager& Session();
  void ShowProgressWindow(const std::function<void()>& stop);
  void SayNotSet(const char* key);
  std::optional<int> AskTimeZoneRow();
  void Open(const QUrl& url);
  void Tell(const NetMessage& m);
  void OnPicture(const DownloadResult& result, const DssField& field);
  void OnVersionPage(const DownloadResult& result);

  SkyState& sky_;
  ViewGeometry& view_;
  std::string installPath_;
  QWidget* window_parent_;
  QNetworkAccessManager* session_ = nullptr;
  DownloadProgress progress_;
  QPointer<DownloadWindow> window_;
  std::unique_ptr<HttpDownload> download_;
  std::unique_ptr<ElementUpdate> elements_;
  QByteArray body_;
  QBuffer sink_;
  DssInversionCache cache_;
  DssChoice dss_;
  NetSettings settings_;
  QString lastPicture_;
};

}  // namespace orbisto
