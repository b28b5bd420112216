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

int argc = 1;
char arg0[] = "test_net";
char* argv[] = {arg0, nullptr};

struct Fetched {
  DownloadResult result;
  QByteArray body;
  DownloadProgress progress;
};

Fetched Fetch(const QUrl& url, qint64 limit = -1) {
  if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
  QNetworkAccessManager& session = *MakeNetworkSession(QCoreApplication::instance());
  Fetched f;
  QBuffer sink(&f.body);
  sink.open(QIODevice::WriteOnly);
  HttpDownload download(session, f.progress);
  std::optional<DownloadResult> result;
  QObject::connect(&download, &HttpDownload::finished,
                   [&](const DownloadResult& r) { result = r; });
  download.Start(url, &sink, "downloading", limit);
  test::RunUntil([&] { return result.has_value(); });
  EXPECT_TRUE(result.has_value());
  f.result = result.value_or(DownloadResult{});
  return f;
}

TEST(HttpDownload, CountsKilobytesAndKeepsEveryByte) {
  if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
  test::LocalHttpServer server;
  QByteArray body(250000, '\0');
  for (int i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 31 % 251);
  server.Set("/big.bin", test::Route{200, "application/octet-stream", body, 16384, 1});
  const Fetched f = Fetch(JoinServer(server.base(), "/big.bin"));
  EXPECT_EQ(f.result.outcome, DownloadOutcome::kComplete);
  EXPECT_EQ(f.body, body);
  EXPECT_EQ(f.result.bytes, 250000);
  EXPECT_EQ(f.progress.kilobytes, 244);
  EXPECT_EQ(f.progress.status, "downloading");
  EXPECT_TRUE(f.progress.done);
}

TEST(HttpDownload, StopsAtTheByteLimit) {
  if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
  test::LocalHttpServer server;
  server.Set("/page", test::Route{200, "text/html", QByteArray(5000, 'v')});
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
  Fetched f = Fetch(JoinServer(server.base(), "/missing"));
  EXPECT_EQ(f.result.outcome, DownloadOutcome::kHttpStatus);
  EXPECT_EQ(f.result.httpStatus, 404);
  EXPECT_TRUE(f.body.isEmpty());

  // A port nobody listens on: the client's own words come back.
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 port = probe.serverPort();
  probe.close();
  f = Fetch(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(port)));
  EXPECT_EQ(f.result.outcome, DownloadOutcome::kNetworkError);
  EXPECT_FALSE(f.result.errorText.isEmpty());

  for (const char* bad : {"", "ftp://127.0.0.1/x", "http:///nohost"}) {
    f = Fetch(QUrl(QString::fromLatin1(bad)));
    EXPECT_EQ(f.result.outcome, DownloadOutcome::kBadUrl) << bad;
  }
}

TEST(JoinServer, AddsTheFixedPathToTheServerSetting) {
  EXPECT_EQ(JoinServer("https://example.org/", "/a?b=1").toString(),
            QStringLiteral("https://example.org/a?b=1"));
  EXPECT_EQ(JoinServer("http://127.0.0.1:8080", "/x").toString(),
            QStringLiteral("http://127.0.0.1:8080/x"));
  EXPECT_TRUE(JoinServer("  ", "/x").isEmpty());
}

}  // namespace
}  // namespace orbisto
