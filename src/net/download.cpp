/*
 * Runs one HTTP GET at a time, driven by the reply's signals and two timers. Start() sends the
 * request, OnMetaData() judges the headers, OnReadyRead() moves the body into the sink, and
 * OnFinished() classifies what the client reports. Once a request is sent, its outcome goes
 * through End(), which sets ending_ so that late signals do nothing. The progress record is shared
 * with the caller, who must clear its done flag before Start(): a flag still set is taken for a
 * Stop when body bytes arrive.
 */
#include "net/download.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>

namespace orbisto {

namespace {

// Body chunks are read in pieces of this size, as the window's counter expects.
constexpr qint64 kChunk = 1023;

bool UsableUrl(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !url.host().isEmpty();
}

}  // namespace

// The proxy choice applies to the whole application, not just to this manager. The parent owns the
// manager returned.
QNetworkAccessManager* MakeNetworkSession(QObject* parent) {
  QNetworkProxyFactory::setUseSystemConfiguration(true);
  auto* session = new QNetworkAccessManager(parent);
  // Answers are always fetched afresh and never kept.
  session->setCache(nullptr);
  return session;
}

QUrl JoinServer(const std::string& server, const std::string& pathAndQuery) {
  QString base = QString::fromStdString(server).trimmed();
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  if (base.isEmpty()) return {};
  return QUrl(base + QString::fromStdString(pathAndQuery));
}

HttpDownload::HttpDownload(QNetworkAccessManager& session, DownloadProgress& progress,
                           QObject* parent)
    : QObject(parent), session_(session), progress_(progress) {
  // Both timers lead to OnStall(), so a passed deadline is also reported as kStalled.
  stall_.setSingleShot(true);
  connect(&stall_, &QTimer::timeout, this, &HttpDownload::OnStall);
  deadline_.setSingleShot(true);
  connect(&deadline_, &QTimer::timeout, this, &HttpDownload::OnStall);
}

// abort() emits finished() at once, so the reply is disconnected first to keep its handlers from
// running on an object being destroyed. No finished() is emitted for the transfer given up here.
HttpDownload::~HttpDownload() {
  if (reply_) {
    reply_->disconnect(this);
    reply_->abort();
    reply_->deleteLater();
  }
}

void HttpDownload::Start(const QUrl& url, QIODevice* sink, const std::string& downloadStatus,
                         qint64 byteLimit) {
  result_ = DownloadResult{};
  result_.sizeLimit = sizeLimit_;
  sink_ = sink;
  downloadStatus_ = downloadStatus;
  byteLimit_ = byteLimit;
  ending_ = false;
  // No reply exists on this path, so End() is not used. The signal is queued to keep the promise
  // that finished() never comes from within Start().
  if (!UsableUrl(url)) {
    ending_ = true;
    result_.outcome = DownloadOutcome::kBadUrl;
    progress_.done = true;
    QMetaObject::invokeMethod(
        this, [this] { emit finished(result_); }, Qt::QueuedConnection);
    return;
  }
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("HTTPConnect"));
  // A redirection is followed only when it stays on the same server, scheme
  // and port; anything else ends the transfer as an error.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::SameOriginRedirectPolicy);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  reply_ = session_.get(request);
  reply_->setReadBufferSize(0);
  connect(reply_, &QNetworkReply::metaDataChanged, this, &HttpDownload::OnMetaData);
  connect(reply_, &QNetworkReply::readyRead, this, &HttpDownload::OnReadyRead);
  connect(reply_, &QNetworkReply::finished, this, &HttpDownload::OnFinished);
  // The stall timer is started again at the headers and at each arrival of body data; the deadline
  // runs from here without a restart.
  stall_.start(stallLimit_);
  deadline_.start(deadlineLimit_);
}

void HttpDownload::Stop() {
  progress_.done = true;
  if (reply_ && !ending_) End(DownloadOutcome::kStopped);
}

void HttpDownload::OnMetaData() {
  if (!reply_ || ending_) return;
  stall_.start(stallLimit_);
  result_.httpStatus = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (result_.httpStatus == 200) {
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    result_.announcedBytes = length.isValid() ? length.toLongLong() : -1;
    result_.contentType = reply_->rawHeader("Content-Type");
    // A byte limit at or below the size limit lets a large announced body through, because only
    // its start will be read.
    if (sizeLimit_ >= 0 && result_.announcedBytes > sizeLimit_ &&
        (byteLimit_ < 0 || byteLimit_ > sizeLimit_)) {
      End(DownloadOutcome::kTooLarge);
      return;
    }
    progress_.status = downloadStatus_;
    emit progressed();
  }
}

void HttpDownload::OnReadyRead() {
  if (!reply_ || ending_) return;
  stall_.start(stallLimit_);
  // Setting the flag alone takes effect when the next bytes arrive; Stop() ends the transfer at
  // once.
  if (progress_.done) {  // Stop pressed in the window
    End(DownloadOutcome::kStopped);
    return;
  }
  result_.httpStatus = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (result_.httpStatus != 200) {
    // Redirections are handled by the client; an error page is not kept.
    if (result_.httpStatus < 300 || result_.httpStatus >= 400) End(DownloadOutcome::kHttpStatus);
    return;
  }
  char buffer[kChunk];
  while (reply_->bytesAvailable() > 0) {
    qint64 want = kChunk;
    // With a byte limit of 2000 the reads are 1023 and then 977 bytes, which meets the limit
    // exactly and ends as kComplete.
    if (byteLimit_ >= 0) want = std::min(want, byteLimit_ - result_.bytes);
    const qint64 got = want > 0 ? reply_->read(buffer, want) : 0;
    if (got <= 0) break;
    // Tested before writing, so a piece that would cross the limit is dropped whole: with a limit
    // of 2000, 1023 bytes are written and the next 1023 are refused.
    if (sizeLimit_ >= 0 && result_.bytes + got > sizeLimit_) {
      End(DownloadOutcome::kTooLarge);
      return;
    }
    if (sink_->write(buffer, got) != got) {
      End(DownloadOutcome::kWriteFailed);
      return;
    }
    result_.bytes += got;
    progress_.kilobytes = static_cast<int>(result_.bytes / 1024);
    if (byteLimit_ >= 0 && result_.bytes >= byteLimit_) {
      End(DownloadOutcome::kComplete);
      return;
    }
  }
  emit progressed();
}

void HttpDownload::OnFinished() {
  if (!reply_ || ending_) return;
  result_.httpStatus = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // Bytes still buffered are taken before the length is judged, or a whole body could pass for a
  // short one. That read may itself end the transfer.
  if (result_.httpStatus == 200 && reply_->bytesAvailable() > 0) {
    OnReadyRead();
    if (ending_) return;
  }
  const QNetworkReply::NetworkError error = reply_->error();
  const bool shortBody = result_.announcedBytes >= 0 && result_.bytes < result_.announcedBytes;
  // Qt's codes from ContentAccessDenied upwards stem from the server's answer, lower ones from the
  // connection or the proxy. A 404 therefore gives kHttpStatus, while a 302 whose redirection the
  // client refused falls through to kNetworkError.
  if (result_.httpStatus != 0 && result_.httpStatus != 200 &&
      (error == QNetworkReply::NoError || error >= QNetworkReply::ContentAccessDenied)) {
    End(DownloadOutcome::kHttpStatus);
  } else if (result_.httpStatus == 200 &&
             (shortBody || error == QNetworkReply::RemoteHostClosedError)) {
    End(DownloadOutcome::kTruncated);
  } else if (error != QNetworkReply::NoError) {
    result_.errorText = reply_->errorString();
    End(DownloadOutcome::kNetworkError);
  } else {
    End(DownloadOutcome::kComplete);
  }
}

void HttpDownload::OnStall() {
  if (reply_ && !ending_) End(DownloadOutcome::kStalled);
}

// The reply is disconnected before abort(), whose finished() would otherwise come back into
// OnFinished(). Running() is false by the time the queued signal is delivered. That call reads
// result_ only then, so the next Start() must wait for finished().
void HttpDownload::End(DownloadOutcome outcome) {
  ending_ = true;
  stall_.stop();
  deadline_.stop();
  result_.outcome = outcome;
  progress_.done = true;
  if (reply_) {
    reply_->disconnect(this);
    // A reply that already failed is only released (aborting it reports twice).
    if (reply_->isRunning() && reply_->error() == QNetworkReply::NoError) reply_->abort();
    reply_->deleteLater();
    reply_ = nullptr;
  }
  // Told from the event loop, so that a handler may start the next transfer
  // or delete this object.
  QMetaObject::invokeMethod(
      this, [this] { emit finished(result_); }, Qt::QueuedConnection);
}

}  // namespace orbisto
