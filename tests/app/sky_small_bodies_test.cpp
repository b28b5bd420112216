// The `sky` command's satellites, comets and asteroids, from a data folder
// made for the test (the planetary theory of the build's data folder, element
// lists written here).
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/run_orbisto.h"
#include "test_data.h"

namespace {

// The shared helper hands back a whole record. This two-argument form splits it so that a test can
// assign the text and check the status apart. `status` must not be null, as it is written without
// a test.
std::string RunOrbisto(const std::string& args, int* status) {
  const orbisto::testing::CommandRun r = orbisto::testing::RunOrbisto(args);
  *status = r.status;
  return r.out;
}

class SkySmallBodies : public ::testing::Test {
 protected:
  void SetUp() override {
    // When the data is absent and the test is skipped here, `dir_` is still empty, and TearDown
    // then leaves the disk alone.
    ORBISTO_SKIP_WITHOUT_DATA("ephemeris");
    const std::filesystem::path theory =
        std::filesystem::path(orbisto::test::DataFolder()) / "ephemeris";
    // Process id and test name together keep runs going on at the same time out of each other's
    // folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("orbisto-sky-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier run with the same process id would make the creation of the
    // symlink below throw.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // The theory is linked, not copied. remove_all deletes the link itself and does not follow it
    // into the real data.
    std::filesystem::create_directory_symlink(theory, dir_ / "ephemeris");
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  void Write(const char* file, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next run reads it. An existing file is replaced, and binary mode keeps the bytes as given.
    std::ofstream(dir_ / file, std::ios::binary) << text;
  }
  std::string Sky(int* status) {
    return RunOrbisto("sky --at 2023-01-17T22:00:00 --lat 48.85 --lon 2.35 --data " + dir_.string(),
                      status);
  }
  std::filesystem::path dir_;
};

// Columns of the lists: see catalogs/element_files.h.
const char kComet[] =
    "2P/Encke                                      20231022.0000   0.339300  0.847100  186.5500"
    "  334.1900   11.3500  11.5  10.0\n";
const char kAsteroid[] =
    "(433) Eros             | 20220809.0000  0.2228359 1.458121 10.82831 304.27010 178.92975"
    "        271.32147 10.40  0.46\n";

TEST_F(SkySmallBodies, SatellitesAlwaysSmallBodiesWhenListed) {
  int status = -1;
  std::string out = Sky(&status);
  ASSERT_EQ(status, 0) << out;
  for (const char* name : {"\"satellites\":{\"Mars\":[{\"name\":\"Phobos\",\"x\":", "\"Deimos\"",
                           "\"Io\"", "\"Europe\"", "\"Ganym\u00e8de\"", "\"Callisto\"", "\"Mimas\"",
                           "\"Iapetus\"", "\"Miranda\"", "\"Oberon\""}) {
    EXPECT_NE(out.find(name), std::string::npos) << name;
  }
  // Without list files the two keys are missing altogether, not present with empty arrays.
  EXPECT_EQ(out.find("\"comets\""), std::string::npos);
  EXPECT_EQ(out.find("\"asteroids\""), std::string::npos);

  Write("cometes.dat", kComet);
  Write("asteroides.dat", kAsteroid);
  out = Sky(&status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("\"comets\":[{\"name\":\"2P/Encke\",\"rightAscension\":"), std::string::npos)
      << out;
  EXPECT_NE(out.find("\"asteroids\":[{\"name\":\"(433) Eros\",\"rightAscension\":"),
            std::string::npos);
  EXPECT_NE(out.find("\"phaseAngle\""), std::string::npos);
  EXPECT_EQ(out.find("null"), std::string::npos);

  // The lists are single-byte text (code page 1252); the JSON is UTF-8.
  std::string latin = kComet;
  // Eight bytes replace the eight of "2P/Encke" (1 + 4 + 1 + 2), so the later columns stay in
  // place. The literal is cut before "AB" because those letters would otherwise be read as more
  // digits of the \x96 escape.
  latin.replace(0, 8,
                "\xC9"
                "ncke\x96"
                "AB");
  Write("cometes.dat", latin);
  out = Sky(&status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("\"comets\":[{\"name\":\"\xC3\x89ncke\xE2\x80\x93"
                     "AB\","),
            std::string::npos)
      << out;
}

}  // namespace
