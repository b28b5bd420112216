#include "catalogs/startup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <tuple>

#include "catalogs/catalogue_set.h"
#include "catalogs/config_file.h"
#include "catalogs/constellations.h"
#include "catalogs/display_options.h"
#include "catalogs/milky_way.h"
#include "catalogue_fixtures.h"
#include "core/planetary_theory.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "test_data.h"

namespace orbisto {
namespace {

using testing::Append;
using testing::Bytes;
using testing::TempFolder;

// A sky state with the display options and the catalogues the application
// keeps beside it.
struct Sky : SkyState {
  DisplayOptions options;
  std::unique_ptr<CatalogueSet> catalogues = std::make_unique<CatalogueSet>();
};

bool InitialiseSkyView(Sky& s, const std::string& installPath, const std::string& configPath,
                       StartupMessages& messages, PictureLoader& pictures,
                       const StartupHooks& hooks = {}) {
  return orbisto::InitialiseSkyView(s, s.options, *s.catalogues, installPath, configPath, messages,
                                    pictures, hooks);
}

void LoadCatalogues(Sky& s, const std::string& installPath, StartupMessages& messages) {
  orbisto::LoadCatalogues(s, s.options, *s.catalogues, installPath, messages);
}

bool WriteConfiguration(const Sky& s, const std::string& path) {
  return orbisto::WriteConfiguration(s, s.options, path);
}

struct Shown {
  std::string text, caption;
  MessageIcon icon;
  bool operator==(const Shown&) const = default;
};

class RecordedMessages : public StartupMessages {
 public:
  void Message(const std::string& text, const std::string& caption, MessageIcon icon) override {
    shown.push_back({text, caption, icon});
  }
  void Beep() override { shown.push_back({"<beep>", "", MessageIcon::None}); }
  std::vector<Shown> shown;
};

// Pictures "load" when their file exists.
class FilePictures : public PictureLoader {
 public:
  bool LoadPicture(const StartupPicture& p) override {
    requested.push_back(p.path);
    return std::filesystem::is_regular_file(p.path);
  }
  std::vector<std::string> requested;
};

// A planetary theory with every body at a fixed place: enough to tell that the
// bodies were computed.
class FixedTheory : public PlanetaryTheory {
 public:
  double Tarvune(double, int body, int quantity) const override {
    if (quantity == kLongitude) return 0.3 + 0.5 * body;
    if (quantity == kLatitude) return 0.01 * body;
    return body == kMoon ? 0.00257 : 0.4 + 0.6 * body;
  }
};

// 2024 March 20, 22:15:30 UT.
constexpr std::int64_t kMarch20At221530Utc = 1710972930;

StartupHooks TestHooks() {
  StartupHooks h;
  h.loadPlanetaryTheory = [](const std::string&) { return std::make_shared<FixedTheory>(); };
  h.utcNow = [] { return kMarch20At221530Utc; };
  h.utcOffsetHours = [](std::int64_t) { return 0.0; };
  return h;
}

// One bright-star zone makes a data folder the program can work with.
void WriteOneStarZone(TempFolder& folder) {
  testing::Star star;
  star.raDeg = 80;
  star.decDeg = 30;
  star.magnitudeHundredths = 300;
  folder.Write("bsc5/01.dat", testing::StarBytes(star));
}

// A data folder that is not there, or holds no bright stars, is told once by
// its name with how to build it, instead of a message for every file; the
// sky still has its Sun, Moon and planets.
TEST(Startup, MissingOrEmptyDataFolderIsToldOnce) {
  TempFolder folder;
  for (const std::string& data : {folder.path() + "/nowhere", folder.path()}) {
    Sky s;
    RecordedMessages messages;
    FilePictures pictures;
    ASSERT_TRUE(InitialiseSkyView(s, data, folder.path() + "/orbisto.cfg", messages, pictures,
                                  TestHooks()));
    ASSERT_EQ(messages.shown.size(), 1u) << data;
    const Shown& shown = messages.shown[0];
    EXPECT_EQ(shown.caption, "Error !  Orbisto 1.0");
    EXPECT_EQ(shown.icon, MessageIcon::Exclamation);
    EXPECT_NE(shown.text.find("The data folder " + data + " is missing"), std::string::npos)
        << shown.text;
    EXPECT_NE(shown.text.find("./setup.sh"), std::string::npos);
    EXPECT_NE(shown.text.find("tools/build_data.sh " + data), std::string::npos);
    EXPECT_EQ(pictures.requested.size(), 63u);  // still tried: what is there is used

    EXPECT_TRUE(s.skyStateValid);
    EXPECT_EQ(s.catalogues->stars.count, 0);
    EXPECT_EQ(s.catalogues->deepSky.count, 0);
    EXPECT_FALSE(s.milkyWayActive);
    EXPECT_FALSE(
        s.options.useSky2000);  // the trial load failed and no configuration says otherwise
    EXPECT_EQ(s.options.starLimitMagnitude, 6.0);
    // The clock of the computer, and the bodies computed for it.
    EXPECT_EQ(s.year, 2024);
    EXPECT_EQ(s.month, 3);
    EXPECT_EQ(s.day, 20);
    EXPECT_EQ(s.hour, 22);
    EXPECT_EQ(s.second, 30);
    EXPECT_NEAR(s.julianDay, 2460390.427430556, 1e-6);
    for (int body = 0; body < kBodyCount; ++body) {
      EXPECT_GT(s.bodies[body].distance, 0) << body;
      EXPECT_NE(s.bodies[body].altitude, 0) << body;
    }
  }
}

// A folder with its bright stars but without the other files: each missing
// picture and the catalogues are reported as before.
TEST(Startup, FolderWithStarsButNoPictures) {
  TempFolder folder;
  WriteOneStarZone(folder);
  Sky s;
  RecordedMessages messages;
  FilePictures pictures;
  ASSERT_TRUE(InitialiseSkyView(s, folder.path(), folder.path() + "/orbisto.cfg", messages,
                                pictures, TestHooks()));
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_EQ(messages.shown.front().text, "Impossible to open the ciel.bmp file");
  EXPECT_EQ(
      messages.shown.back(),
      (Shown{"Impossible to open Orbisto' catalogues !\r\n              Please, reinstall Orbisto.",
             "Error !  Orbisto 1.0", MessageIcon::Exclamation}));
  EXPECT_EQ(s.catalogues->stars.count, 1);
}

// Without the planetary theory there is no sky view; its message names the
// table file that is missing or corrupt.
TEST(Startup, NoPlanetaryTheoryNoSkyView) {
  const struct {
    const char* what;
    const char* vsop87b;  // nullptr: no file
    const char* named;
  } cases[] = {
      {"missing", nullptr, "/ephemeris/vsop87b.eph: cannot be opened"},
      {"corrupt", "not a table", "/ephemeris/vsop87b.eph: "},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    WriteOneStarZone(folder);
    if (c.vsop87b) folder.Write("ephemeris/vsop87b.eph", std::string(c.vsop87b));
    Sky s;
    RecordedMessages messages;
    FilePictures pictures;
    StartupHooks hooks = TestHooks();
    hooks.loadPlanetaryTheory = nullptr;  // the real loader, on the folder's tables
    bool orbitTables = false;
    hooks.orbitTables = [&](SkyState&) { orbitTables = true; };
    EXPECT_FALSE(InitialiseSkyView(s, folder.path(), folder.path() + "/orbisto.cfg", messages,
                                   pictures, hooks));
    ASSERT_FALSE(messages.shown.empty());
    const Shown& last = messages.shown.back();
    EXPECT_EQ(last.caption, "Orbisto 1.0");
    EXPECT_EQ(last.text.rfind("Impossible to load the planetary theory:\n", 0), 0u) << last.text;
    EXPECT_NE(last.text.find(folder.path() + c.named), std::string::npos)
        << c.what << ": " << last.text;
    EXPECT_EQ(messages.shown.size(), 2u + 1u + 1u)
        << c.what;  // the picture messages came before it
    EXPECT_FALSE(orbitTables);
    EXPECT_EQ(s.year, 0);
    EXPECT_FALSE(s.skyStateValid);
  }
}

// The configuration file is read after the Sky2000 trial and overrides it;
// the clock is kept when the state already has a date.
TEST(Startup, ConfigurationOverridesTheDefaults) {
  TempFolder folder;
  Sky saved;
  saved.options.useSky2000 = true;
  saved.options.starLimitMagnitude = 11.5;
  saved.options.showWorkUnit = true;
  saved.latitude = -0.5;
  const std::string config = folder.path() + "/orbisto.cfg";
  ASSERT_TRUE(WriteConfiguration(saved, config));

  Sky s;
  s.year = 1999;
  s.month = 8;
  s.day = 11;
  RecordedMessages messages;
  FilePictures pictures;
  StartupHooks hooks = TestHooks();
  std::vector<std::string> order;
  hooks.pensAndFonts = [&](SkyState&) {
    order.push_back("pens");
    EXPECT_EQ(s.options.starLimitMagnitude, 11.5);
  };
  hooks.initialViewDirection = [&](SkyState& st) {
    order.push_back("view");
    EXPECT_EQ(st.sinLatitude, std::sin(-0.5));  // observer terms already recomputed
  };
  hooks.readWorkUnit = [&](SkyState&) {
    order.push_back("work unit");
    return false;
  };
  hooks.finalTables = [&](SkyState& st) {
    order.push_back("tables");
    EXPECT_TRUE(st.skyStateValid);
  };
  ASSERT_TRUE(InitialiseSkyView(s, folder.path(), config, messages, pictures, hooks));
  EXPECT_TRUE(s.options.useSky2000);
  EXPECT_EQ(s.options.starLimitMagnitude, 11.5);
  EXPECT_FALSE(s.options.showWorkUnit);  // it could not be read
  EXPECT_EQ(s.year, 1999);
  EXPECT_EQ(s.hour, 0);
  EXPECT_EQ(order, (std::vector<std::string>{"pens", "view", "work unit", "tables"}));
}

// The computer's clock is a UTC instant, shown in the observation's offset:
// on a first start that is the computer's own offset, afterwards the saved
// one, whatever zone the computer is in.
TEST(Startup, ClockInTheObservationsOffset) {
  const struct {
    const char* what;
    bool saved;
    double savedOffset, computerOffset;
    double expectedOffset;
    int day, hour, minute;
  } cases[] = {
      {"first start, computer at UT+1", false, 0, 1, 1, 20, 23, 15},
      {"first start, computer at UT-5", false, 0, -5, -5, 20, 17, 15},
      {"first start, computer at UT+5:45", false, 0, 5.75, 5.75, 21, 4, 0},
      {"saved UT+10:30, computer at UT+1", true, 10.5, 1, 10.5, 21, 8, 45},
      {"saved UT+0, computer at UT+2", true, 0, 2, 0, 20, 22, 15},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const std::string config = folder.path() + "/orbisto.cfg";
    if (c.saved) {
      Sky saved;
      saved.timeZoneHours = c.savedOffset;
      ASSERT_TRUE(WriteConfiguration(saved, config));
    }
    Sky s;
    RecordedMessages messages;
    FilePictures pictures;
    StartupHooks hooks = TestHooks();
    hooks.utcOffsetHours = [&](std::int64_t at) {
      EXPECT_EQ(at, kMarch20At221530Utc);
      return c.computerOffset;
    };
    ASSERT_TRUE(InitialiseSkyView(s, folder.path(), config, messages, pictures, hooks)) << c.what;
    EXPECT_EQ(s.timeZoneHours, c.expectedOffset) << c.what;
    EXPECT_EQ(s.day, c.day) << c.what;
    EXPECT_EQ(s.hour, c.hour) << c.what;
    EXPECT_EQ(s.minute, c.minute) << c.what;
    EXPECT_EQ(s.second, 30) << c.what;
    // The same instant whatever the offset.
    EXPECT_NEAR(s.julianDay, 2460390.427430556, 1e-6) << c.what;
  }
}

// A small but complete folder: every file present, no message at all, and the
// catalogues in memory with horizontal coordinates.
TEST(Startup, CompleteFolderShowsNoMessage) {
  TempFolder folder;
  for (const StartupPicture& p : StartupPictures(folder.path()))
    folder.Write(p.path.substr(folder.path().size() + 1), std::string("picture"));
  for (int zone = 1; zone <= 50; ++zone) {
    char name[32];
    testing::Star star;
    star.raDeg = zone * 7.0;
    star.decDeg = 30;
    star.magnitudeHundredths = 300;
    std::snprintf(name, sizeof name, "bsc5/%02d.dat", zone);
    folder.Write(name, testing::StarBytes(star));
    testing::DeepSky object;
    object.raDeg = zone * 7.0f;
    object.decDeg = 30;
    std::snprintf(name, sizeof name, "sac/%02d.dat", zone);
    folder.Write(name, testing::DeepSkyBytes(object));
  }
  folder.Write("sky2000/001.dat", testing::Sky2000Bytes(7.5, 7.5, 800));
  Bytes vl1, vl2;
  for (int i = 0; i < 3052; ++i)
    Append(vl1,
           testing::OutlineRecord(i % 2 ? "120000+100000" : "120100+100000", kMilkyWay1RecordSize));
  Append(vl2, testing::OutlineRecord("120000+100000", kMilkyWay2RecordSize));
  folder.Write("voie-lactee/vl1.dat", vl1);
  folder.Write("voie-lactee/vl2.dat", vl2);

  Sky s;
  RecordedMessages messages;
  FilePictures pictures;
  ASSERT_TRUE(InitialiseSkyView(s, folder.path(), folder.path() + "/none.cfg", messages, pictures,
                                TestHooks()));
  EXPECT_TRUE(messages.shown.empty());
  const CatalogueSet& c = *s.catalogues;
  EXPECT_EQ(c.stars.count, 50);
  EXPECT_EQ(c.deepSky.count, 50);
  EXPECT_EQ(c.sky2000.count, 1);  // the trial load
  EXPECT_TRUE(s.options.useSky2000);
  EXPECT_TRUE(s.milkyWayActive);
  EXPECT_EQ(c.milkyWay1.contours[19].count, 92);
  // The stars of the zones above the horizon have their coordinates.
  int converted = 0;
  for (const StarRecord& r : c.stars.loaded()) converted += r.azimuth != 0 || r.altitude != 0;
  EXPECT_GT(converted, 10);
}

// The data folder the build prepared, when it exists: no message either.
// A damaged folder: a zone with records no star can have, and a deep-sky
// zone and a comet list far larger than any such file (sparse files, no
// disk used). Loading goes on without what is wrong; one message names each
// file, and a second load says nothing more about them.
TEST(Startup, DamagedFilesAreLeftOutAndNamedOnce) {
  TempFolder folder;
  Bytes zone1;
  for (const auto& [ra, dec, mag] :
       std::initializer_list<std::tuple<double, double, int>>{{10, 20, 300},
                                                              {11, 21, 2000},
                                                              {12, 22, 2001},
                                                              {400, 20, 300},
                                                              {13, 95, 300},
                                                              {14, 20, -201}}) {
    testing::Star star;
    star.raDeg = ra;
    star.decDeg = dec;
    star.magnitudeHundredths = mag;
    Append(zone1, testing::StarBytes(star));
  }
  const std::string damaged = folder.Write("bsc5/01.dat", zone1);
  testing::Star star;
  star.raDeg = 50;
  folder.Write("bsc5/02.dat", testing::StarBytes(star));
  testing::DeepSky object;
  folder.Write("sac/50.dat", testing::DeepSkyBytes(object));
  const std::string huge = folder.Write("sac/01.dat", std::string());
  const std::string comets = folder.Write("cometes.dat", std::string());
  std::filesystem::resize_file(huge, std::uintmax_t{64} << 30);
  std::filesystem::resize_file(comets, std::uintmax_t{64} << 30);

  Sky s;
  s.options.showComets = true;
  RecordedMessages messages;
  LoadCatalogues(s, folder.path(), messages);
  EXPECT_EQ(s.catalogues->stars.count, 3);  // two of zone 1, one of zone 2
  EXPECT_EQ(s.catalogues->deepSky.count, 1);
  EXPECT_FALSE(s.options.showComets);
  ASSERT_EQ(messages.shown.size(), 1u);
  const Shown& m = messages.shown[0];
  EXPECT_EQ(m.caption, "Error !  Orbisto 1.0");
  EXPECT_NE(m.text.find(damaged + " holds 4 records that cannot be"), std::string::npos) << m.text;
  EXPECT_NE(m.text.find(huge + " is 68719476736 bytes long"), std::string::npos) << m.text;
  EXPECT_NE(m.text.find(comets + " is 68719476736 bytes long"), std::string::npos) << m.text;

  RecordedMessages again;
  LoadCatalogues(s, folder.path(), again);
  EXPECT_TRUE(again.shown.empty());
  EXPECT_EQ(s.catalogues->stars.count, 3);
}

TEST(Startup, RealDataFolder) {
  ORBISTO_SKIP_WITHOUT_DATA("bsc5/01.dat");
  const std::string data = test::DataFolder();
  Sky s;
  RecordedMessages messages;
  FilePictures pictures;
  TempFolder config;
  ASSERT_TRUE(
      InitialiseSkyView(s, data, config.path() + "/orbisto.cfg", messages, pictures, TestHooks()));
  for (const Shown& m : messages.shown) ADD_FAILURE() << m.text;
  EXPECT_GT(s.catalogues->stars.count, 9000);
  EXPECT_GT(s.catalogues->deepSky.count, 10000);
  EXPECT_TRUE(s.milkyWayActive);
}

TEST(Startup, PicturesInLoadingOrder) {
  const std::vector<StartupPicture> list = StartupPictures("/d");
  ASSERT_EQ(list.size(), 63u);
  struct Case {
    std::size_t index;
    PictureKind kind;
    int number;
    const char* path;
  } cases[] = {
      {0, PictureKind::SkyGlow, 0, "/d/images/ciel.bmp"},
      {1, PictureKind::SkyGlow, 1, "/d/images/ciel2.bmp"},
      {2, PictureKind::DeepSky, 0, "/d/images/M42.jpg"},
      {3, PictureKind::DeepSky, 1, "/d/images/M31.jpg"},
      {4, PictureKind::DeepSky, 2, "/d/images/CP/M1.jpg"},
      {30, PictureKind::DeepSky, 28, "/d/images/CP/M96.jpg"},
      {31, PictureKind::MoonPhase, 1, "/d/images/lunation_small 01.jpg"},
      {53, PictureKind::MoonPhase, 23, "/d/images/lunation_small 23.jpg"},
      {54, PictureKind::Planet, 0, "/d/images/mercure.jpg"},
      {61, PictureKind::Planet, 7, "/d/images/pluton.jpg"},
      {62, PictureKind::Comet, 0, "/d/images/comete.jpg"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(list[k.index].kind, k.kind) << k.index;
    EXPECT_EQ(list[k.index].number, k.number) << k.index;
    EXPECT_EQ(list[k.index].path, k.path) << k.index;
  }
}

}  // namespace
}  // namespace orbisto
