// The data folder's sky for one evening, loaded once per test program: Paris,
// 2026 January 15, 22:00 UT, Orion high in the south and Andromeda in the
// west. Tests that use it skip without the data folder.
#pragma once

#include <cstring>
#include <memory>
#include <string>

#include "catalogs/catalogue_set.h"
#include "catalogs/catalogue_steps.h"
#include "catalogs/display_options.h"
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

// The sky state with the options and catalogues it is computed with.
struct RealSkyData {
  SkyState sky;
  DisplayOptions options;
  CatalogueSet catalogues;
};

// Sets the evening and computes the sky with its catalogue steps.
inline void SetEvening(RealSkyData& d) {
  SkyState& s = d.sky;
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
  ComputeSkyAndCatalogues(s, d.options, d.catalogues);
}

// The evening with every catalogue loaded; null without data.
inline RealSkyData* RealSky() {
  static std::unique_ptr<RealSkyData> sky = [] {
    if (!DataHas("bsc5/50.dat") || !DataHas("sac/50.dat")) return std::unique_ptr<RealSkyData>();
    auto d = std::make_unique<RealSkyData>();
    StartupHooks hooks;
    hooks.utcNow = [] { return kEvening; };
    hooks.utcOffsetHours = [](std::int64_t) { return 0.0; };
    QuietStartup messages;
    NoPictureLoader pictures;
    if (!InitialiseSkyView(d->sky, d->options, d->catalogues, DataFolder(), "", messages, pictures,
                           hooks))
      return std::unique_ptr<RealSkyData>();
    SetEvening(*d);
    return d;
  }();
  return sky.get();
}

inline int BrightStarByHr(const CatalogueSet& c, int hr) {
  for (int i = 0; i < c.stars.count; ++i)
    if (c.stars[i].hr == hr) return i;
  return -1;
}

inline int DeepSkyByName(const CatalogueSet& c, const char* name) {
  for (int i = 0; i < c.deepSky.count; ++i)
    if (std::strcmp(c.deepSky[i].name, name) == 0) return i;
  return -1;
}

inline FindSources RealSources(const CatalogueSet& c) {
  return FindSources{{&c, DataFolder(), true, true}, nullptr};
}

}  // namespace orbisto::test

// The evening's sky state `s`, with `options` and `catalogues` beside it.
#define ORBISTO_REAL_SKY(s)                                           \
  ORBISTO_SKIP_WITHOUT_DATA("sac/50.dat");                            \
  ORBISTO_SKIP_WITHOUT_DATA("sky2000/184.dat");                       \
  ORBISTO_SKIP_WITHOUT_DATA("tycho2-1/746.dat");                      \
  ::orbisto::test::RealSkyData* s##Data = ::orbisto::test::RealSky(); \
  ASSERT_NE(s##Data, nullptr);                                        \
  SkyState& s = s##Data->sky;                                         \
  [[maybe_unused]] DisplayOptions& options = s##Data->options;        \
  [[maybe_unused]] CatalogueSet& catalogues = s##Data->catalogues
