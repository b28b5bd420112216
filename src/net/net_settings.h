// The addresses the internet commands reach. They are settings of their own
// (the application's settings file, group "Internet"), not fields of the
// configuration file; an empty address means the service is not set up.
#pragma once

#include <string>

namespace orbisto {

struct NetSettings {
  std::string homeServer;  // the program's home server; none yet
  std::string stsciServer = "https://archive.stsci.edu";
  std::string esoServer = "http://archive.eso.org";
  std::string elementServer = "https://www.minorplanetcenter.net";
  std::string weatherServer;
  std::string satelliteServer = "https://www.heavens-above.com";
  std::string mailAddress;
  // The most a download may bring, in megabytes: an element list (never more
  // than the loaders read, 16 MB) and a sky-survey picture. Held in memory or
  // on disk while it arrives, so bounded whatever the server sends.
  int listSizeLimitMegabytes = 16;
  int pictureSizeLimitMegabytes = 32;

  // The settings file's values, missing keys written with their defaults so
  // that the user finds every address to edit.
  static NetSettings Read();
  // Where a user sets the addresses (the settings file's path).
  static std::string Location();
};

// The settings keys, for the message that says which one to set.
inline constexpr const char* kHomeServerKey = "Internet/homeServer";
inline constexpr const char* kWeatherServerKey = "Internet/weatherServer";
inline constexpr const char* kSatelliteServerKey = "Internet/satelliteServer";
inline constexpr const char* kMailAddressKey = "Internet/mailAddress";
inline constexpr const char* kElementServerKey = "Internet/elementServer";
inline constexpr const char* kListSizeLimitKey = "Internet/listSizeLimitMB";
inline constexpr const char* kPictureSizeLimitKey = "Internet/pictureSizeLimitMB";

}  // namespace orbisto
