/*
 * Turns the byte stream of an INDI server into a store of properties, and builds the XML messages
 * sent back. Feed() hands each piece to a QXmlStreamReader and passes the tokens to StartElement()
 * and EndElement(), which gather one vector at a time in member fields and apply it to the
 * PropertyStore when its end tag arrives. A piece may end anywhere, since the depth and the
 * half-built vector survive from one Feed() to the next. The functions for outgoing vectors share
 * one writer and touch neither reader nor store.
 */
#include "telescope/indi_protocol.h"

#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace orbisto::indi {

namespace {

// The server's elements are read as children of this made-up root, since
// the stream itself has none.
constexpr char kRoot[] = "<indi>";

std::optional<State> StateOf(QStringView text) {
  if (text == u"Idle") return State::kIdle;
  if (text == u"Ok") return State::kOk;
  if (text == u"Busy") return State::kBusy;
  if (text == u"Alert") return State::kAlert;
  return std::nullopt;
}

// "defNumberVector" -> number, and so on; nullopt for anything else.
std::optional<Kind> KindOfVector(QStringView tag, QStringView prefix) {
  if (!tag.startsWith(prefix) || !tag.endsWith(u"Vector")) return std::nullopt;
  // The 6 is the length of "Vector": "defNumberVector" has 15 characters, less 3 for the prefix
  // and 6 for the ending, which leaves the 6 of "Number".
  const QStringView kind = tag.mid(prefix.size(), tag.size() - prefix.size() - 6);
  if (kind == u"Number") return Kind::kNumber;
  if (kind == u"Switch") return Kind::kSwitch;
  if (kind == u"Text") return Kind::kText;
  if (kind == u"Light") return Kind::kLight;
  if (kind == u"BLOB") return Kind::kBlob;
  return std::nullopt;
}

bool IsMemberTag(QStringView tag) { return tag.startsWith(u"def") || tag.startsWith(u"one"); }

// Twelve significant digits, always decimal and with a point whatever the locale:
// 83.82208333333333 goes out as "83.8220833333".
QString FormatNumber(double v) { return QString::number(v, 'g', 12); }

QByteArray Vector(const char* tag, const char* member, const QString& device, const QString& name,
                  const std::vector<std::pair<QString, QString>>& values) {
  QByteArray out;
  QXmlStreamWriter w(&out);
  w.writeStartElement(QString::fromLatin1(tag));
  w.writeAttribute(QStringLiteral("device"), device);
  w.writeAttribute(QStringLiteral("name"), name);
  for (const auto& [element, value] : values) {
    w.writeStartElement(QString::fromLatin1(member));
    w.writeAttribute(QStringLiteral("name"), element);
    // The writer escapes characters such as & and < here and in the attributes, so callers pass
    // plain text.
    w.writeCharacters(value);
    w.writeEndElement();
  }
  w.writeEndElement();
  out.append('\n');
  return out;
}

}  // namespace

const Element* Property::Find(const QString& name) const {
  for (const Element& e : elements)
    if (e.name == name) return &e;
  return nullptr;
}

// nullopt covers both a missing element and a value that does not parse.
std::optional<double> Property::Number(const QString& name) const {
  const Element* e = Find(name);
  return e ? ParseIndiNumber(e->value) : std::nullopt;
}

// A missing switch counts as off; the comparison is case-sensitive.
bool Property::SwitchOn(const QString& name) const {
  const Element* e = Find(name);
  return e && e->value.trimmed() == u"On";
}

std::optional<double> ParseIndiNumber(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  // A run of separators counts as one, so "5: 30" has two fields. A leading colon gives an empty
  // first field, which fails the conversion below.
  const QStringList parts = t.split(QRegularExpression(QStringLiteral("[: ]+")));
  if (parts.size() > 3) return std::nullopt;
  bool negative = false;
  double value = 0, scale = 1;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    bool ok = false;
    double v = parts[i].toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    if (i == 0) {
      // The sign is taken from the text because -0 is not less than zero: "-0:30" must give -0.5.
      // Fields are summed without sign, so "-12:30:15" is 12 + 30/60 + 15/3600 = 12.504167,
      // negated at the end.
      negative = parts[i].startsWith(u'-');
      v = std::abs(v);
    } else if (v < 0 || v >= 60) {
      return std::nullopt;
    }
    value += v / scale;
    scale *= 60;
  }
  return negative ? -value : value;
}

// ---- the store ------------------------------------------------------------------

const Property* PropertyStore::Find(const QString& device, const QString& name) const {
  // The pointer returned refers into the map: a later definition or update changes what it shows,
  // and deleting the property or its device leaves it dangling.
  const auto d = devices_.find(device);
  if (d == devices_.end()) return nullptr;
  const auto p = d->second.find(name);
  return p == d->second.end() ? nullptr : &p->second;
}

void PropertyStore::Define(const QString& device, const QString& name, Property p) {
  auto d = devices_.find(device);
  if (d == devices_.end()) {
    if (devices_.size() >= kMaxDevices) return;
    d = devices_.emplace(device, std::map<QString, Property>{}).first;
    deviceOrder_.push_back(device);
  }
  // A full device still accepts a new definition of a property it already has, as that does not
  // make it grow.
  if (d->second.size() >= kMaxProperties && d->second.count(name) == 0) return;
  d->second[name] = std::move(p);
}

void PropertyStore::Update(const QString& device, const QString& name, std::optional<State> state,
                           const std::vector<Element>& values) {
  const auto d = devices_.find(device);
  if (d == devices_.end()) return;
  const auto p = d->second.find(name);
  if (p == d->second.end()) return;
  if (state) p->second.state = *state;
  // Elements the definition did not name are dropped, and those not mentioned keep their old
  // value.
  for (const Element& v : values)
    for (Element& e : p->second.elements)
      if (e.name == v.name) e.value = v.value;
}

void PropertyStore::Delete(const QString& device, const QString& name) {
  const auto d = devices_.find(device);
  if (d == devices_.end()) return;
  if (!name.isEmpty()) {
    // The device stays listed even when its last property goes.
    d->second.erase(name);
    return;
  }
  devices_.erase(d);
  // The map and the order list must name the same devices, so both lose the entry.
  std::erase(deviceOrder_, device);
}

void PropertyStore::Clear() {
  devices_.clear();
  deviceOrder_.clear();
}

// ---- the reader -----------------------------------------------------------------

StreamReader::StreamReader() : xml_(std::make_unique<QXmlStreamReader>()) {
  xml_->addData(QByteArray(kRoot));
}

StreamReader::~StreamReader() = default;

bool StreamReader::Feed(const QByteArray& bytes) {
  if (failed_) return false;
  xml_->addData(bytes);
  while (!xml_->atEnd()) {
    switch (xml_->readNext()) {
      case QXmlStreamReader::StartElement:
        // Counted before the start handler and uncounted after the end handler, so both see the
        // same depth for an element: 1 for the made-up root, 2 for a vector, 3 for its members.
        ++depth_;
        StartElement();
        break;
      case QXmlStreamReader::EndElement:
        EndElement();
        --depth_;
        break;
      case QXmlStreamReader::Characters:
        // One text can arrive as several tokens, so they are appended up to the limit: with 4090
        // characters held, a token of 10 adds only 6.
        if (inElement_ && element_.value.size() < kMaxTextLength)
          element_.value += xml_->text().left(kMaxTextLength - element_.value.size());
        break;
      default:
        break;
    }
  }
  // Running out of bytes is reported as a premature end, the normal state between pieces since the
  // root stays open; more data lets the reader resume. Other errors are final.
  if (xml_->hasError() && xml_->error() != QXmlStreamReader::PrematureEndOfDocumentError) {
    failed_ = true;
    return false;
  }
  return true;
}

void StreamReader::StartElement() {
  const QStringView tag = xml_->name();
  const QXmlStreamAttributes a = xml_->attributes();
  if (depth_ == 2) {
    // A message of its own, or one attached to a vector.
    const QString message = a.value(QLatin1String("message")).toString();
    if (!message.isEmpty() && onMessage)
      onMessage(a.value(QLatin1String("device")).toString(), message.left(kMaxTextLength));
    inVector_ = false;
    device_ = a.value(QLatin1String("device")).toString();
    name_ = a.value(QLatin1String("name")).toString();
    // Acts at the start tag, as all it needs is in the attributes.
    if (tag == u"delProperty") {
      store_.Delete(device_, name_);
      ++applied_;
      return;
    }
    std::optional<Kind> kind = KindOfVector(tag, u"def");
    // Remembered until the end tag, where it decides between Define() and Update().
    definition_ = kind.has_value();
    if (!kind) kind = KindOfVector(tag, u"set");
    if (!kind || device_.isEmpty() || name_.isEmpty()) return;
    inVector_ = true;
    vector_ = Property{};
    vector_.kind = *kind;
    // An absent or unknown state stays nullopt, so an update keeps the stored one, while a
    // definition falls back to idle.
    state_ = StateOf(a.value(QLatin1String("state")));
    if (state_) vector_.state = *state_;
    vector_.rule = a.value(QLatin1String("rule")).toString();
    return;
  }
  if (depth_ == 3 && inVector_ && IsMemberTag(tag)) {
    inElement_ = true;
    element_ = Element{a.value(QLatin1String("name")).toString(), QString()};
  }
}

void StreamReader::EndElement() {
  if (depth_ == 3 && inElement_) {
    inElement_ = false;
    element_.value = element_.value.trimmed();
    // A BLOB vector is still stored under its name, but without elements.
    if (!element_.name.isEmpty() && vector_.kind != Kind::kBlob &&
        vector_.elements.size() < kMaxProperties)
      vector_.elements.push_back(std::move(element_));
    element_ = Element{};
    return;
  }
  // Applying only at the end tag keeps a vector cut off between two pieces out of the store until
  // it is whole.
  if (depth_ == 2 && inVector_) {
    inVector_ = false;
    if (definition_)
      store_.Define(device_, name_, std::move(vector_));
    else
      store_.Update(device_, name_, state_, vector_.elements);
    vector_ = Property{};
    // Counts vectors handled, including those the store ignored.
    ++applied_;
  }
}

// ---- what the client sends ------------------------------------------------------

QByteArray GetProperties(const QString& device) {
  QByteArray out;
  QXmlStreamWriter w(&out);
  w.writeStartElement(QStringLiteral("getProperties"));
  w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.7"));
  // An empty name omits the attribute, which asks for every device.
  if (!device.isEmpty()) w.writeAttribute(QStringLiteral("device"), device);
  w.writeEndElement();
  out.append('\n');
  return out;
}

QByteArray NewNumberVector(const QString& device, const QString& name,
                           const std::vector<std::pair<QString, double>>& values) {
  std::vector<std::pair<QString, QString>> v;
  for (const auto& [element, value] : values) v.emplace_back(element, FormatNumber(value));
  return Vector("newNumberVector", "oneNumber", device, name, v);
}

QByteArray NewSwitchVector(const QString& device, const QString& name,
                           const std::vector<std::pair<QString, bool>>& values) {
  std::vector<std::pair<QString, QString>> v;
  for (const auto& [element, on] : values)
    v.emplace_back(element, on ? QStringLiteral("On") : QStringLiteral("Off"));
  return Vector("newSwitchVector", "oneSwitch", device, name, v);
}

QByteArray NewTextVector(const QString& device, const QString& name,
                         const std::vector<std::pair<QString, QString>>& values) {
  return Vector("newTextVector", "oneText", device, name, values);
}

}  // namespace orbisto::indi
