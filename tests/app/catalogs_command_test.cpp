#include "app/catalogs_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "../catalogs/catalogue_fixtures.h"

namespace orbisto {
namespace {

using testing::Append;
using testing::Bytes;

// The command loads the folder's catalogues and prints the information box,
// one line per catalogue in use (every catalogue with --all).
TEST(CatalogsCommand, PrintsTheCatalogueInformation) {
  testing::TempFolder folder;
  Bytes stars, objects;
  for (int i = 0; i < 3; ++i) Append(stars, testing::StarBytes(testing::Star{}));
  for (int i = 0; i < 2; ++i) Append(objects, testing::DeepSkyBytes(testing::DeepSky{}));
  folder.Write("bsc5/01.dat", stars);
  folder.Write("bsc5/50.dat", stars);
  folder.Write("sac/50.dat", objects);
  folder.Write("sky2000/001.dat", testing::Sky2000Bytes(1, 1, 900));

  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--data", folder.path()},
       "Bright Stars Catalogue active (6 stars)\nSAC catalogue active (2 deep sky objects)\n"},
      {{"--all", "--data", folder.path()},
       "Bright Stars Catalogue active (6 stars)\nSAC catalogue active (2 deep sky objects)\n"
       "Sky2000 catalogue active (1 stars loaded)\nTycho2 catalogue active (0 stars loaded)\n"
       "Tycho2-2 catalogue active (0 stars loaded)\nComets catalogue active (0 comets loaded)\n"
       "Asteroids catalogue active (0 asteroids loaded)\n"},
  };
  for (const Case& k : cases) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(CatalogsCommand(k.args), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), k.out);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  }

  // Without the last deep-sky zone the start-up's message goes to the error output.
  std::filesystem::create_directories(folder.path() + "/empty");
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(CatalogsCommand({"--data", folder.path() + "/empty"}), 0);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Error !  Orbisto 1.0: Impossible to open Orbisto' catalogues !\n"
            "              Please, reinstall Orbisto.\n");
  EXPECT_EQ(CatalogsCommand({"--data"}), 2);
  EXPECT_EQ(CatalogsCommand({"--bogus"}), 2);

  // A data folder named but not there is an error, not an empty catalogue.
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(CatalogsCommand({"--data", folder.path() + "/none"}), 2);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "orbisto: the data folder " + folder.path() + "/none does not exist\n");
}

// A zone file of random bytes: its impossible records are not counted, and
// the file is named once on the error output.
TEST(CatalogsCommand, CountsOnlyPossibleStarsOfADamagedZone) {
  testing::TempFolder folder;
  Bytes stars;
  for (int i = 0; i < 3; ++i) Append(stars, testing::StarBytes(testing::Star{}));
  Bytes noise(52 * 500);
  std::mt19937 random(7);
  for (unsigned char& b : noise) b = static_cast<unsigned char>(random());
  folder.Write("bsc5/01.dat", stars);
  const std::string damaged = folder.Write("bsc5/02.dat", noise);
  folder.Write("sac/50.dat", testing::DeepSkyBytes(testing::DeepSky{}));
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(CatalogsCommand({"--data", folder.path()}), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Bright Stars Catalogue active (3 stars)\nSAC catalogue active (1 deep sky objects)\n");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Error !  Orbisto 1.0: " + damaged +
                " holds 500 records that cannot be (magnitude, position or "
                "size out of range): they are left out.\n");
}

}  // namespace
}  // namespace orbisto
