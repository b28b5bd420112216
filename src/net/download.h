// One HTTP GET with progress: the transfer runs asynchronously on the thread
// that owns the network access manager (the user-interface thread), writes the
// body of a 200 answer into a device, and tells how it ended. The progress
// record is what the progress window paints.
#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <string>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

namespace orbisto {

// Shared between a download and its progress window.
struct DownloadProgress {
  std::string raText, decText;  // shown when not empty
  std::string status;           // the current step
  int kilobytes = 0;            // bytes received / 1024, truncated
  int estimatedSize = 0;        // kilobytes; 0 when unknown
  bool done = false;            // the transfer is over, or Stop was pressed
  bool shown = false;           // the window has painted once

  void Reset() { *this = DownloadProgress{}; }
};

enum class DownloadOutcome {
  kComplete,      // status 200 and the whole body (or the byte limit) received
  kStopped,       // Stop pressed; what arrived so far is in the device
  kBadUrl,        // the address is not a usable http or https address
  kHttpStatus,    // the server answered with another status than 200
  kNetworkError,  // the client failed: no network, unknown server, refused...
  kStalled,       // nothing arrived for the stall limit, or the deadline passed
  kTruncated,     // the connection closed before the announced length
  kWriteFailed,   // the destination refused the bytes
  kTooLarge,      // the body announced or received is over the size limit
};

struct DownloadResult {
  DownloadOutcome outcome = DownloadOutcome::kComplete;
  int httpStatus = 0;
  qint64 bytes = 0;            // body bytes written to the device
  qint64 announcedBytes = -1;  // Content-Length, -1 when not sent
  QString errorText;           // the client's own words for a network error
  QByteArray contentType;
  qint64 sizeLimit = -1;  // the size limit in force, for the message
};

// How long a transfer may go without receiving a byte before it is ended.
inline constexpr std::chrono::milliseconds kDefaultStallLimit{30000};
// How long a whole transfer may take, however steadily its bytes come: a
// server trickling a byte now and then never meets the stall limit.
inline constexpr std::chrono::milliseconds kDefaultDeadline{600000};

// One session: the network access manager of the internet commands, using the
// system's proxy settings.
QNetworkAccessManager* MakeNetworkSession(QObject* parent);

class HttpDownload : public QObject {
  Q_OBJECT

 public:
  HttpDownload(QNetworkAccessManager& session, DownloadProgress& progress,
               QObject* parent = nullptr);
  ~HttpDownload() override;

  // Starts a GET of `url` into `sink` (opened for writing by the caller). A
  // byte limit >= 0 ends the transfer successfully once that many bytes are
  // in (the update check reads only the start of a page). `downloadStatus` is
  // set as the progress status once the answer's headers arrive. The answer
  // comes through finished(), never from within Start().
  void Start(const QUrl& url, QIODevice* sink, const std::string& downloadStatus,
             qint64 byteLimit = -1);
  // Ends the transfer now; finished() follows with kStopped.
  void Stop();
  bool Running() const { return reply_ != nullptr; }

  void SetStallLimit(std::chrono::milliseconds limit) { stallLimit_ = limit; }
  void SetDeadline(std::chrono::milliseconds limit) { deadlineLimit_ = limit; }
  // The most body bytes a transfer may bring (-1: no limit): an answer that
  // announces more is refused at its headers, one that sends more is ended
  // as soon as it goes over, with kTooLarge, and the bytes over are never
  // written to the device.
  void SetSizeLimit(qint64 bytes) { sizeLimit_ = bytes; }

 signals:
  void progressed();
  void finished(const orbisto::DownloadResult& result);

 private:
  void OnMetaData();
  void OnReadyRead();
  void OnFinished();
  void OnStall();
  void End(DownloadOutcome outcome);

  QNetworkAccessManager& session_;
  DownloadProgress& progress_;
  QPointer<QNetworkReply> reply_;
  QIODevice* sink_ = nullptr;
  std::string downloadStatus_;
  qint64 byteLimit_ = -1;
  DownloadResult result_;
  std::chrono::milliseconds stallLimit_ = kDefaultStallLimit;
  std::chrono::milliseconds deadlineLimit_ = kDefaultDeadline;
  qint64 sizeLimit_ = -1;
  QTimer stall_, deadline_;
  bool ending_ = false;
};

// The server part of an address setting ("https://host:port", no trailing
// slash) joined with a fixed path and query.
QUrl JoinServer(const std::string& server, const std::string& pathAndQuery);

}  // namespace orbisto
