// The transfer itself: progress counts, the byte limit of the version page,
// and how a refused connection and an error status end.
#include "net/download.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <optional>

#include "net/local_http_server.h"

namespace orbisto {
namespace {

// QCoreApplication keeps references to argc and argv for its whole life, so they cannot be locals
// of the function that creates it.
int argc = 1;
char arg0[] = "test_net";
char* argv[] = {arg0, nullptr};

struct Fetched {
  DownloadResult result;
  QByteArray body;
  DownloadProgress progress;
};

// Runs one transfer to its end and returns all it left behind. The two limits differ: reaching
// limit ends the transfer as complete, while going over sizeLimit is a failure. With -1 neither
// applies.
Fetched Fetch(const QUrl& url, qint64 limit = -1, qint64 sizeLimit = -1,
              std::chrono::milliseconds deadline = kDefaultDeadline) {
  if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
  QNetworkAccessManager& session = *MakeNetworkSession(QCoreApplication::instance());
  // Declared before the buffer and the download, which work on its members, so that it is
  // destroyed after them.
  Fetched f;
  QBuffer sink(&f.body);
  sink.open(QIODevice::WriteOnly);
  HttpDownload download(session, f.progress);
  download.SetSizeLimit(sizeLimit);
  download.SetDeadline(deadline);
  std::optional<DownloadResult> result;
  // Connected before Start, so that a result reported from within Start is not lost.
  QObject::connect(&download, &HttpDownload::finished,
                   [&](const DownloadResult& r) { result = r; });
  download.Start(url, &sink, "downloading", limit);
  // The transfer advances only while the event loop runs.
  test::RunUntil([&] { return result.has_value(); });
  EXPECT_TRUE(result.has_value());
  // If no result came, the check above has failed the test, and the default keeps the empty
  // optional from being read.
  f.result = result.value_or(DownloadResult{});
  return f;
}

TEST(HttpDownload, CountsKilobytesAndKeepsEveryByte) {
  if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
  test::LocalHttpServer server;
  QByteArray body(250000, '\0');
  // The pattern repeats every 251 bytes, which does not divide 16384, so a lost or swapped piece
  // of that size would show in the comparison.
  for (int i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 31 % 251);
  server.Set("/big.bin", test::Route{200, "application/octet-stream", body, 16384, 1});
  const Fetched f = Fetch(JoinServer(server.base(), "/big.bin"));
  EXPECT_EQ(f.result.outcome, DownloadOutcome::kComplete);
  EXPECT_EQ(f.body, body);
  EXPECT_EQ(f.result.bytes, 250000);
  // 250000 / 1024 is 244.1, and the count shows whole kilobytes.
  EXPECT_EQ(f.progress.kilobytes, 244);
  EXPECT_EQ(f.progress.status, "downloading");
  EXPECT_TRUE(f.progress.done);
}

TEST(HttpDownload, StopsAtTheByteLimit) {
  if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
  test::LocalHttpServer server;
  server.Set("/page", test::Route{200, "text/html", QByteArray(5000, 'v')});
  // The first 1500 of the 5000 bytes are kept, and the cut counts as success.
  Fetched f = Fetch(JoinServer(server.base(), "/page"), 1500);
  EXPECT_EQ(f.result.outcome, DownloadOutcome::kComplete);
  EXPECT_EQ(f.body.size(), 1500);
  // A page shorter than the limit is read whole.
  server.Set("/short", test::Route(200, "text/html", "<p>version1.0400b/</p>"));
  f = Fetch(JoinServer(server.base(), "/short"), 1500);
  EXPECT_EQ(f.result.outcome, DownloadOutcome::kComplete);
  EXPECT_EQ(f.body, "<p>version1.0400b/</p>");
}

TEST(HttpDownload, ErrorsLeaveTheDestinationEmpty) {
  if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
  test::LocalHttpServer server;
  server.Set("/missing", test::Route{404, "text/html", QByteArray(3000, 'e')});
  // The 3000 bytes of the error page must not reach the destination.
  Fetched f = Fetch(JoinServer(server.base(), "/missing"));
  EXPECT_EQ(f.result.outcome, DownloadOutcome::kHttpStatus);
  EXPECT_EQ(f.result.httpStatus, 404);
  EXPECT_TRUE(f.body.isEmpty());

  // A port nobody listens on: the client's own words come back.
  QTcpServer probe;
  // Port 0 lets the system pick a free port. Once the probe is closed, nobody listens there and a
  // connection is refused.
  probe.listen(QHostAddress::LocalHost, 0);
  // Read before close(), after which the server no longer reports its port.
  const quint16 port = probe.serverPort();
  probe.close();
  f = Fetch(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(port)));
  EXPECT_EQ(f.result.outcome, DownloadOutcome::kNetworkError);
  EXPECT_FALSE(f.result.errorText.isEmpty());

  // An empty address, a scheme other than HTTP and an address without a host each end as a bad
  // URL, not as a network error.
  for (const char* bad : {"", "ftp://127.0.0.1/x", "http:///nohost"}) {
    f = Fetch(QUrl(QString::fromLatin1(bad)));
    EXPECT_EQ(f.result.outcome, DownloadOutcome::kBadUrl) << bad;
  }
}

// The size limit holds whatever the server says or sends: an answer that
// announces more is refused at its headers, one that does not is cut as soon
// as it goes over, and no byte past the limit reaches the device. A body
// that keeps coming, however slowly, ends at the deadline.
TEST(HttpDownload, SizeLimitAndDeadline) {
  if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
  test::LocalHttpServer server;
  const QByteArray body(300000, 'b');
  test::Route quiet{200, "application/octet-stream", body, 4096, 1};
  // Without an announced length the excess can only be noticed by counting the bytes as they
  // arrive.
  quiet.announceLength = false;
  server.Set("/announced", test::Route{200, "application/octet-stream", body, 4096, 1});
  server.Set("/quiet", quiet);
  server.Set("/trickle", test::Route{200, "text/plain", QByteArray(1000, 't'), 1, 50});
  // The limit itself is allowed: 300000 bytes pass a limit of 300000. With a limit of 100000, the
  // announced body delivers nothing, while the quiet one may deliver up to 100000 before it is
  // cut.
  const struct {
    const char* path;
    qint64 sizeLimit;
    int deadlineMs;
    DownloadOutcome outcome;
    qint64 mostBytes;
  } cases[] = {
      {"/announced", 100000, 60000, DownloadOutcome::kTooLarge, 0},
      {"/quiet", 100000, 60000, DownloadOutcome::kTooLarge, 100000},
      {"/announced", 300000, 60000, DownloadOutcome::kComplete, 300000},
      {"/quiet", 300000, 60000, DownloadOutcome::kComplete, 300000},
      {"/trickle", -1, 400, DownloadOutcome::kStalled, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.sizeLimit));
    const Fetched f = Fetch(JoinServer(server.base(), c.path), -1, c.sizeLimit,
                            std::chrono::milliseconds(c.deadlineMs));
    EXPECT_EQ(f.result.outcome, c.outcome);
    // An upper bound, since timing decides how much of an unfinished body arrives before the end.
    EXPECT_LE(f.body.size(), c.mostBytes);
    // The reported count must match what reached the buffer, for failed transfers too.
    EXPECT_EQ(f.result.bytes, f.body.size());
    if (c.outcome == DownloadOutcome::kComplete) {
      EXPECT_EQ(f.body, body);
    }
  }
}

// Exactly one slash joins the parts, whether or not the setting ends in one, and a query in the
// path survives. A blank setting gives an empty URL, which a download reports as bad.
TEST(JoinServer, AddsTheFixedPathToTheServerSetting) {
  EXPECT_EQ(JoinServer("https://example.org/", "/a?b=1").toString(),
            QStringLiteral("https://example.org/a?b=1"));
  EXPECT_EQ(JoinServer("http://127.0.0.1:8080", "/x").toString(),
            QStringLiteral("http://127.0.0.1:8080/x"));
  EXPECT_TRUE(JoinServer("  ", "/x").isEmpty());
}

}  // namespace
}  // namespace orbisto
