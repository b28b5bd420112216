/*
 * Builds the settings of the internet commands by handing each field of a default-initialised
 * struct to Bind by reference, so the struct's own initialisers serve as the defaults. Bind either
 * overwrites the field from the settings store or leaves it alone and stores it.
 */
#include "net/net_settings.h"

#include <QSettings>

namespace orbisto {

namespace {

void Bind(QSettings& settings, const char* key, std::string& value) {
  const QString k = QString::fromLatin1(key);
  // The key's presence decides, not its content: an address the user blanked stays blank instead
  // of returning to the default.
  if (settings.contains(k))
    value = settings.value(k).toString().toStdString();
  else
    settings.setValue(k, QString::fromStdString(value));
}

// A size in megabytes: a positive whole number up to 4096; anything else
// keeps the default (written when the key is missing).
void Bind(QSettings& settings, const char* key, int& megabytes) {
  const QString k = QString::fromLatin1(key);
  if (!settings.contains(k)) {
    settings.setValue(k, megabytes);
    return;
  }
  bool ok = false;
  const int value = settings.value(k).toInt(&ok);
  // "abc" leaves ok false and 0 or 5000 fail the range, so the field keeps its default; the stored
  // entry is left as it is.
  if (ok && value > 0 && value <= 4096) megabytes = value;
}

}  // namespace

NetSettings NetSettings::Read() {
  NetSettings n;
  QSettings settings;
  Bind(settings, kHomeServerKey, n.homeServer);
  Bind(settings, "Internet/stsciServer", n.stsciServer);
  Bind(settings, "Internet/esoServer", n.esoServer);
  Bind(settings, kElementServerKey, n.elementServer);
  Bind(settings, kWeatherServerKey, n.weatherServer);
  Bind(settings, kSatelliteServerKey, n.satelliteServer);
  Bind(settings, kMailAddressKey, n.mailAddress);
  Bind(settings, kListSizeLimitKey, n.listSizeLimitMegabytes);
  Bind(settings, kPictureSizeLimitKey, n.pictureSizeLimitMegabytes);
  return n;
}

std::string NetSettings::Location() { return QSettings().fileName().toStdString(); }

}  // namespace orbisto
