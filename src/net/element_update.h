// Fresh comet and asteroid elements from the element-list server. Each list is
// downloaded into a temporary file beside the one it replaces (in the user's
// folder of updated lists), checked with the element-file readers, and only
// when every list of the command arrived whole and reads as elements are the
// old files replaced and the loaded lists refilled. On any failure the files
// and the loaded lists stay exactly as they were.
#pragma once

#include <QObject>
#include <QTemporaryFile>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogs/element_files.h"
#include "net/download.h"

class QNetworkAccessManager;

namespace orbisto {

struct SkyState;

enum class ElementListKind { kComets, kAsteroids };

// A message for the user: text, caption, and whether it reports a failure.
struct NetMessage {
  std::string text;
  std::string caption;
  bool error = false;
};

// The number of bodies a downloaded list gives the reader (at most its
// capacity), or 0 when it is no element list: nothing read, or more than one
// line in ten reading as elements no orbit can have (the text of an error
// page, garbage).
std::size_t CheckCometList(std::string_view text);
std::size_t CheckAsteroidList(std::string_view text, std::size_t capacity);

// The paths of the lists on the element-list server.
inline constexpr const char* kCometListPath = "/iau/Ephemerides/Comets/Soft06Cmt.txt";
inline constexpr const char* kBrightAsteroidListPath =
    "/iau/Ephemerides/Bright/2002/Soft06Bright.txt";
inline constexpr const char* kUnusualAsteroidListPath =
    "/iau/Ephemerides/Unusual/Soft06Unusual.txt";

class ElementUpdate : public QObject {
  Q_OBJECT

 public:
  ElementUpdate(QNetworkAccessManager& session, DownloadProgress& progress, SkyState& sky,
                std::string installPath, std::string updatesFolder, std::string server,
                QObject* parent = nullptr);
  ~ElementUpdate() override;

  // Starts the downloads of one command; `finished` is called once at the end
  // with the message to show (the loaded lists already swapped on success).
  void Start(ElementListKind kind);
  void Stop() { download_.Stop(); }
  bool Running() const { return running_; }
  HttpDownload& download() { return download_; }
  // The most bytes one list may bring (never more than the loaders read).
  void SetSizeLimit(qint64 bytes) { sizeLimit_ = bytes; }

  std::function<void(const NetMessage&)> finished;

 private:
  struct List {
    const char* path;  // on the server
    const char* file;  // local name
    std::unique_ptr<QTemporaryFile> temp;
  };

  void StartList();
  void OnListDone(const DownloadResult& result);
  void Finish(NetMessage message);
  bool CheckLists(NetMessage* refusal);
  bool ReplaceFiles(std::string* error);
  NetMessage Reload();

  DownloadProgress& progress_;
  SkyState& sky_;
  std::string installPath_, updatesFolder_, server_;
  HttpDownload download_;
  ElementListKind kind_ = ElementListKind::kComets;
  std::vector<List> lists_;
  std::size_t current_ = 0;
  bool running_ = false;
  qint64 sizeLimit_ = static_cast<qint64>(kElementFileLimit);
};

// The message for a transfer that did not end with a whole file, followed by
// `consequence` (a text of its own line) when it is not empty.
NetMessage DownloadFailureMessage(const DownloadResult& result, const QUrl& url,
                                  const std::string& consequence);

}  // namespace orbisto
