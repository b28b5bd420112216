// The data folder's sky for one evening, loaded once per test program: Paris,
// 2026 January 15, 22:00 UT, Orion high in the south and Andromeda in the
// west. Tests that use it skip without the data folder.
#pragma once

#include <cstring>
#include <memory>
#include <string>

#include "catalogs/startup.h"
#include "core/sky_state.h"
#include "core/units.h"
#include "objects/find_object.h"
#include "test_data.h"

namespace orbisto::test {

class QuietStartup : public StartupMessages {
 public:
  void Message(const std::string&, const std::string&, MessageIcon) override {}
  void Beep() override {}
};

class NoPictureLoader : public PictureLoader {
 public:
  bool LoadPicture(const StartupPicture&) override { return true; }
};

// 2026-01-15 22:00:00 UT as seconds since 1970.
inline constexpr std::int64_t kEvening = 1768514400;

inline void SetEvening(SkyState& s) {
  s.year = 2026;
  s.month = 1;
  s.day = 15;
  s.hour = 22;
  s.minute = 0;
  s.second = 0;
  s.timeZoneHours = 0;
  s.latitude = 48.85 * units::kDegToRad;
  s.longitude = -2.35 * units::kDegToRad;
  UpdateObserverTerms(s);
  ComputeSkyState(s);
}

// The sky state of the evening with every catalogue loaded; null without data.
inline SkyState* RealSky() {
  static std::unique_ptr<SkyState> sky = [] {
    if (!DataHas("bsc5/50.dat") || !DataHas("sac/50.dat")) return std::unique_ptr<SkyState>();
    auto s = std::make_unique<SkyState>();
    StartupHooks hooks;
    hooks.utcNow = [] { return kEvening; };
    hooks.utcOffsetHours = [](std::int64_t) { return 0.0; };
    QuietStartup messages;
    NoPictureLoader pictures;
    if (!InitialiseSkyView(*s, DataFolder(), "", messages, pictures, hooks))
      return std::unique_ptr<SkyState>();
    SetEvening(*s);
    return s;
  }();
  return sky.get();
}

inline int BrightStarByHr(const SkyState& s, int hr) {
  for (int i = 0; i < s.catalogues->stars.count; ++i)
    if (s.catalogues->stars[i].hr == hr) return i;
  return -1;
}

inline int DeepSkyByName(const SkyState& s, const char* name) {
  for (int i = 0; i < s.catalogues->deepSky.count; ++i)
    if (std::strcmp(s.catalogues->deepSky[i].name, name) == 0) return i;
  return -1;
}

inline FindSources RealSources(const SkyState& s) {
  return FindSources{{s.catalogues.get(), DataFolder(), true, true}, nullptr};
}

}  // namespace orbisto::test

#define ORBISTO_REAL_SKY(s)                          \
  ORBISTO_SKIP_WITHOUT_DATA("sac/50.dat");           \
  ORBISTO_SKIP_WITHOUT_DATA("sky2000/184.dat");      \
  ORBISTO_SKIP_WITHOUT_DATA("tycho2-1/746.dat");     \
  SkyState* s##Pointer = ::orbisto::test::RealSky(); \
  ASSERT_NE(s##Pointer, nullptr);                    \
  SkyState& s = *s##Pointer
