// INDI's XML protocol (version 1.7) as this program speaks it to an
// indiserver over TCP: the few client messages it sends (getProperties and
// new*Vector), and a reader of the server's stream that keeps the last known
// value of every property of every device.
//
// The server's stream is a sequence of XML elements with no enclosing root
// element, split over TCP segments anywhere; the reader takes it in pieces as
// they arrive. Elements the program does not need (BLOBs, lights) are read
// past; a text longer than kMaxTextLength is cut there, so that a server that
// misbehaves cannot grow the store without bound.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QXmlStreamReader;

namespace orbisto::indi {

inline constexpr int kDefaultPort = 7624;
inline constexpr int kMaxTextLength = 4096;
// A device with more properties than this, or a server with more devices,
// is not followed further.
inline constexpr size_t kMaxProperties = 1000;
inline constexpr size_t kMaxDevices = 100;

enum class Kind { kNumber, kSwitch, kText, kLight, kBlob };
enum class State { kIdle, kOk, kBusy, kAlert };

// One element of a property: its name and its value as the server wrote it
// (numbers may be sexagesimal, "12:30:15"; switches are "On" or "Off").
struct Element {
  QString name;
  QString value;
};

struct Property {
  Kind kind = Kind::kNumber;
  State state = State::kIdle;
  QString rule;  // switches: "OneOfMany", "AtMostOne", "AnyOfMany"
  std::vector<Element> elements;

  const Element* Find(const QString& name) const;
  // The element's value as a number (decimal or sexagesimal), or nullopt.
  std::optional<double> Number(const QString& name) const;
  bool SwitchOn(const QString& name) const;
};

// Reads a number as INDI writes them: decimal, or sexagesimal with ':' or
// blanks between up to three fields ("-12:30:15.5", "5 30"). The sign of the
// first field applies to the whole.
std::optional<double> ParseIndiNumber(const QString& text);

// Every device's properties, by device and by property name.
class PropertyStore {
 public:
  const Property* Find(const QString& device, const QString& name) const;
  // The devices in the order the server first named them.
  const std::vector<QString>& Devices() const { return deviceOrder_; }
  bool HasDevice(const QString& device) const { return devices_.count(device) != 0; }
  // def*: the property as described (replaces an earlier one).
  void Define(const QString& device, const QString& name, Property p);
  // set*: new values for the named elements of a known property; a state
  // when given. An unknown property is ignored.
  void Update(const QString& device, const QString& name, std::optional<State> state,
              const std::vector<Element>& values);
  // delProperty: one property, or the whole device when name is empty.
  void Delete(const QString& device, const QString& name);
  void Clear();

 private:
  std::map<QString, std::map<QString, Property>> devices_;
  std::vector<QString> deviceOrder_;
};

// The reader of the server's stream. Feed() takes the bytes as they come and
// applies every complete element to the store; messages of the server
// (<message message="..."/> and the message attribute of the vectors) are
// handed to onMessage. False when the stream is no longer XML (the reader then
// ignores the rest).
class StreamReader {
 public:
  StreamReader();
  ~StreamReader();

  bool Feed(const QByteArray& bytes);
  bool Failed() const { return failed_; }
  PropertyStore& Store() { return store_; }
  const PropertyStore& Store() const { return store_; }
  // Number of vectors (def/set/del) applied so far: a change counter.
  long long Applied() const { return applied_; }

  std::function<void(const QString& device, const QString& text)> onMessage;

 private:
  void StartElement();
  void EndElement();

  std::unique_ptr<QXmlStreamReader> xml_;
  PropertyStore store_;
  bool failed_ = false;
  long long applied_ = 0;
  // The vector being read.
  int depth_ = 0;
  bool inVector_ = false;
  bool definition_ = false;
  QString device_, name_;
  Property vector_;
  std::optional<State> state_;
  bool inElement_ = false;
  Element element_;
};

// ---- what the client sends ----------------------------------------------------

// <getProperties version="1.7"/>, for one device when given.
QByteArray GetProperties(const QString& device = {});

// <newNumberVector device=".." name=".."><oneNumber name="..">v</oneNumber>...
QByteArray NewNumberVector(const QString& device, const QString& name,
                           const std::vector<std::pair<QString, double>>& values);
// <newSwitchVector ...><oneSwitch name="..">On</oneSwitch>...
QByteArray NewSwitchVector(const QString& device, const QString& name,
                           const std::vector<std::pair<QString, bool>>& values);
// <newTextVector ...><oneText name="..">text</oneText>...
QByteArray NewTextVector(const QString& device, const QString& name,
                         const std::vector<std::pair<QString, QString>>& values);

}  // namespace orbisto::indi
