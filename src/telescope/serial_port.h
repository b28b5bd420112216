// The serial link to the telescope: the line settings the user chooses and the
// one port object that opens a device, writes commands byte by byte, tells how
// many bytes wait and reads them. The port object is used by one thread only
// (the telescope worker), so its waits never hold the window.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <string_view>

class QSerialPort;

namespace orbisto {

// Line settings; they live for the run only and take effect at the next
// opening of the telescope connection.
struct SerialSettings {
  std::string portName = "COM1";
  int speed = 9600;
  char parity = 'N';  // 'N' none, 'E' even, 'O' odd
  int dataBits = 8;
  int stopBits = 1;
  bool operator==(const SerialSettings&) const = default;
};

// The four classic port names, their items in the dialog.
inline constexpr const char* kClassicPorts[] = {"COM1", "COM2", "COM3", "COM4"};

// Port number 1..4 of a classic name: the fourth character "2", "3" or "4"
// gives 2, 3 or 4; anything else gives 1.
int PortNumberFromName(const std::string& name);

// The device a port name opens: a name that begins with '/' is a device path
// taken as it stands; any other name is a classic port, COMn on /dev/ttyS(n-1).
QString DevicePathFor(const std::string& name);

// The ports offered besides the four classic ones: every serial device the
// system reports (USB adapters among them), as device paths, sorted.
QStringList DetectedSerialPorts();

class SerialPort {
 public:
  SerialPort();
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens the device for reading and writing, exclusively, with the line
  // settings. True at once when already open. A path that is not a character
  // device (a plain file, a folder, nothing) is refused without being opened.
  bool Open(const QString& device, const SerialSettings& settings);
  // Always true; nothing happens when not open.
  bool Close();
  bool IsOpen() const;
  // Writes the bytes one at a time, each bounded by 1000 ms; returns the
  // length, or 0 when not open or empty.
  int Write(std::string_view bytes);
  // Received bytes waiting to be read; 0 when not open.
  int BytesWaiting();
  // Reads min(waiting, capacity) bytes into buffer; 0 when not open or
  // nothing waits (the buffer is then untouched).
  int Read(char* buffer, int capacity);
  // What waits, without taking it.
  std::string Peek();
  // Waits at most `ms` for more bytes to arrive; true when some did.
  bool WaitForBytes(int ms);
  // The device went away (unplugged adapter, closed peer): nothing more can
  // be read or written.
  bool Lost() const;
  QString DevicePath() const;

 private:
  std::unique_ptr<QSerialPort> port_;
  bool open_ = false;
  bool lost_ = false;
};

}  // namespace orbisto
