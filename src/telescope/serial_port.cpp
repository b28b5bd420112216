/*
 * Opens a serial device, moves bytes with bounded waits and notices when the line has gone.
 * Nothing is written or read until Open succeeds. Once a write or a wait finds an error or a
 * hang-up, the loss stays recorded until the port is closed and opened again; later waits then
 * return at once, but bytes already buffered can still be read.
 */
#include "telescope/serial_port.h"

#include <poll.h>
#include <sys/stat.h>

#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>

namespace orbisto {

namespace {

constexpr int kWriteLimitMs = 1000;
constexpr qint64 kQueueSize = 10000;

QSerialPort::Parity ParityOf(char c) {
  switch (c) {
    case 'E':
      return QSerialPort::EvenParity;
    case 'O':
      return QSerialPort::OddParity;
    default:
      return QSerialPort::NoParity;
  }
}

bool IsCharacterDevice(const QString& path) {
  struct stat st {};
  // stat follows links: the pty link of a bridge is accepted, a plain file not.
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

// The line hung up: an unplugged adapter, or the far end of a pseudo-terminal
// closed. The device then reports it at once and forever.
bool HungUp(int fd) {
  if (fd < 0) return true;
  // A zero timeout only looks. poll reports hang-ups and errors without being asked for them, so
  // requesting POLLIN is enough, and waiting data alone does not count as a hang-up.
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

// Only the fourth character counts: COM3 gives 3, and DevicePathFor then subtracts one because the
// device names start at ttyS0. Other names fall back to 1.
int PortNumberFromName(const std::string& name) {
  if (name.size() >= 4) {
    const char c = name[3];
    if (c == '2' || c == '3' || c == '4') return c - '0';
  }
  return 1;
}

QString DevicePathFor(const std::string& name) {
  if (!name.empty() && name[0] == '/') return QString::fromStdString(name);
  return QStringLiteral("/dev/ttyS%1").arg(PortNumberFromName(name) - 1);
}

QStringList DetectedSerialPorts() {
  QStringList ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    const QString p = info.systemLocation();
    if (!p.isEmpty() && !ports.contains(p)) ports << p;
  }
  ports.sort();
  return ports;
}

SerialPort::SerialPort() = default;
SerialPort::~SerialPort() { Close(); }

bool SerialPort::Open(const QString& device, const SerialSettings& s) {
  // An open port keeps its device and settings; new ones take effect only after Close.
  if (open_) return true;
  lost_ = false;
  if (!IsCharacterDevice(device)) return false;
  port_ = std::make_unique<QSerialPort>();
  port_->setPortName(QFileInfo(device).isSymLink() ? QFileInfo(device).canonicalFilePath()
                                                   : device);
  if (!port_->open(QIODevice::ReadWrite)) {
    port_.reset();
    return false;
  }
  const bool ok =
      port_->setBaudRate(s.speed) &&
      port_->setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits)) &&
      port_->setParity(ParityOf(s.parity)) &&
      port_->setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
      port_->setFlowControl(QSerialPort::NoFlowControl);
  // The device is already open when a setting is refused, so it must be closed again before
  // reporting failure.
  if (!ok) {
    port_->close();
    port_.reset();
    return false;
  }
  port_->setReadBufferSize(kQueueSize);
  open_ = true;
  return true;
}

bool SerialPort::Close() {
  if (port_) {
    port_->close();
    port_.reset();
  }
  open_ = false;
  return true;
}

bool SerialPort::IsOpen() const { return open_; }

QString SerialPort::DevicePath() const { return port_ ? port_->portName() : QString(); }

bool SerialPort::Lost() const { return lost_; }

int SerialPort::Write(std::string_view bytes) {
  if (!open_ || bytes.empty()) return 0;
  for (char c : bytes) {
    if (lost_) break;
    // Each byte gets up to a second to leave before the next is queued, so a stalled line can cost
    // a second per byte; a detected loss ends the loop.
    if (port_->write(&c, 1) == 1) port_->waitForBytesWritten(kWriteLimitMs);
    if (port_->error() == QSerialPort::ResourceError || HungUp(port_->handle())) lost_ = true;
  }
  // This is the size asked for, even after an early break; Lost() tells whether the line failed.
  return static_cast<int>(bytes.size());
}

bool SerialPort::WaitForBytes(int ms) {
  if (!open_ || lost_) return false;
  // Qt takes a negative time as no limit, so it is raised to 0.
  const bool more = port_->waitForReadyRead(std::max(ms, 0));
  // The hang-up test is made only when nothing arrived, so the last bytes before a disconnection
  // are still reported.
  if (port_->error() == QSerialPort::ResourceError || (!more && HungUp(port_->handle())))
    lost_ = true;
  return more;
}

int SerialPort::BytesWaiting() {
  if (!open_) return 0;
  // Collect what the device already holds, without waiting.
  if (!lost_) WaitForBytes(0);
  return static_cast<int>(port_->bytesAvailable());
}

int SerialPort::Read(char* buffer, int capacity) {
  // Read does not wait for more: it hands over at most what has already arrived, and adds no
  // terminating zero.
  const int waiting = BytesWaiting();
  if (waiting == 0 || capacity <= 0) return 0;
  const qint64 n = port_->read(buffer, std::min(waiting, capacity));
  return n > 0 ? static_cast<int>(n) : 0;
}

std::string SerialPort::Peek() {
  if (!open_) return {};
  // Shows only what earlier waits have buffered, without asking the device, and leaves it there
  // for Read.
  const QByteArray b = port_->peek(port_->bytesAvailable());
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

}  // namespace orbisto
