// A small HTTP/1.1 server on 127.0.0.1 for the internet tests: each path
// answers with a scripted status and body, sent whole, in timed chunks, cut
// short or stalled. It runs on the test's own event loop.
#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orbisto::test {

struct Route {
  Route() = default;
  Route(int status, QByteArray type, QByteArray body, int chunk = 0, int delayMs = 0,
        qint64 silentAfter = -1, qint64 closeAfter = -1, QByteArray location = {})
      : status(status),
        contentType(std::move(type)),
        body(std::move(body)),
        chunk(chunk),
        delayMs(delayMs),
        silentAfter(silentAfter),
        closeAfter(closeAfter),
        location(std::move(location)) {}

  int status = 200;
  QByteArray contentType = "text/plain";
  QByteArray body;
  int chunk = 0;               // 0: the whole body at once, else bytes per step
  int delayMs = 0;             // between chunks
  qint64 silentAfter = -1;     // stop sending (keep the connection) after this many bytes
  qint64 closeAfter = -1;      // close the connection after this many bytes
  QByteArray location;         // a Location header when not empty
  bool announceLength = true;  // send Content-Length (else the close ends the body)
};

// Runs the event loop until `done` holds (checked every few milliseconds), at
// most a minute, so that a hung transfer fails the test instead of hanging it.
template <typename Done>
bool RunUntil(Done done) {
  if (done()) return true;
  QEventLoop loop;
  QTimer poll, limit;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  poll.start(2);
  limit.start(60000);
  loop.exec();
  return done();
}

class LocalHttpServer : public QObject {
 public:
  LocalHttpServer() {
    server_.listen(QHostAddress(QHostAddress::LocalHost), 0);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) Accept(socket);
    });
  }

  bool listening() const { return server_.isListening(); }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }
  void Set(const std::string& path, Route route) { routes_[path] = std::move(route); }
  const std::string& lastTarget() const { return lastTarget_; }
  int Requests(const std::string& path) const {
    const auto it = requests_.find(path);
    return it == requests_.end() ? 0 : it->second;
  }

 private:
  struct Sending {
    QPointer<QTcpSocket> socket;
    Route route;
    qint64 sent = 0;
    QTimer timer;
  };

  void Accept(QTcpSocket* socket) {
    socket->setParent(this);
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
      buffer->append(socket->readAll());
      const qsizetype end = buffer->indexOf("\r\n\r\n");
      if (end < 0 || socket->property("answered").toBool()) return;
      socket->setProperty("answered", true);
      const QList<QByteArray> words = buffer->left(buffer->indexOf("\r\n")).split(' ');
      Answer(socket, words.size() > 1 ? words[1].toStdString() : std::string("/"));
    });
  }

  void Answer(QTcpSocket* socket, const std::string& target) {
    // Routes and counts go by path; the last full target is kept.
    const std::string path = target.substr(0, target.find('?'));
    lastTarget_ = target;
    ++requests_[path];
    const auto it = routes_.find(path);
    Route route = it != routes_.end() ? it->second : Route{404, "text/html", "<html>none</html>"};
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " Scripted\r\n";
    head += "Content-Type: " + route.contentType + "\r\n";
    if (route.announceLength)
      head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    if (!route.location.isEmpty()) head += "Location: " + route.location + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    auto s = std::make_shared<Sending>();
    s->socket = socket;
    s->route = route;
    sending_.push_back(s);
    QObject::connect(&s->timer, &QTimer::timeout, this, [this, s] { Step(*s); });
    s->timer.start(route.chunk > 0 ? route.delayMs : 0);
    Step(*s);
  }

  void Step(Sending& s) {
    if (!s.socket) {
      s.timer.stop();
      return;
    }
    const Route& r = s.route;
    qint64 limit = r.body.size();
    if (r.silentAfter >= 0) limit = std::min(limit, r.silentAfter);
    if (r.closeAfter >= 0) limit = std::min(limit, r.closeAfter);
    const qint64 step = r.chunk > 0 ? r.chunk : limit;
    const qint64 n = std::min(step, limit - s.sent);
    if (n > 0) {
      s.socket->write(r.body.constData() + s.sent, n);
      s.sent += n;
    }
    if (s.sent >= limit) {
      s.timer.stop();
      if (r.silentAfter < 0 || r.closeAfter >= 0) s.socket->disconnectFromHost();
    }
  }

  QTcpServer server_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> requests_;
  std::string lastTarget_;
  std::vector<std::shared_ptr<Sending>> sending_;
};

}  // namespace orbisto::test
