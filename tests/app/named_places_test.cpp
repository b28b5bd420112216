// Places named on the command line: found as the dialog completes them, and
// the same observation as the coordinates typed.
#include "app/named_places.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/run_orbisto.h"
#include "test_data.h"

namespace {

using orbisto::PlaceRecord;
using orbisto::testing::CommandRun;
using orbisto::testing::RunOrbisto;

PlaceRecord Place(const char* name, int latDeg, bool north, int lonDeg, bool west, int altitude) {
  PlaceRecord p;
  p.name = name;
  p.latitudeDegrees = latDeg, p.north = north;
  p.longitudeDegrees = lonDeg, p.west = west;
  p.altitude = altitude;
  return p;
}

TEST(NamedPlaces, MatchedAsTheDialogCompletes) {
  const std::vector<PlaceRecord> places = {
      Place("Paris", 48, true, 2, false, 35),      Place("Parma", 44, true, 10, false, 55),
      Place("San Diego", 32, true, 117, true, 20), Place("San Jose", 37, true, 121, true, 25),
      Place("Santiago", 33, false, 70, true, 520), Place("Oslo", 59, true, 10, false, 20)};
  const struct {
    const char* typed;
    int index;  // -1: refused
    bool ambiguous;
    std::vector<std::string> candidates;
  } cases[] = {
      {"Paris", 0, false, {}},
      {"pARIS", 0, false, {}},   // any case
      {" Oslo ", 5, false, {}},  // the dialog trims
      {"Santi", 4, false, {}},   // the only place it begins
      {"San", -1, true, {"San Diego", "San Jose", "Santiago"}},
      {"Par", -1, true, {"Paris", "Parma"}},
      {"Pariss", -1, false, {"Paris", "Parma", "Oslo", "San Jose", "Santiago"}},
      {"Olso", -1, false, {"Oslo", "Paris", "Parma", "San Jose", "Santiago"}},
      {"", -1, false, {"Oslo", "Paris", "Parma", "San Jose", "Santiago"}},
  };
  for (const auto& c : cases) {
    const orbisto::PlaceMatch m = orbisto::MatchPlace(places, c.typed);
    EXPECT_EQ(m.index, c.index) << c.typed;
    EXPECT_EQ(m.ambiguous, c.ambiguous) << c.typed;
    if (c.index < 0) {
      ASSERT_FALSE(m.candidates.empty()) << c.typed;
      // The nearest first; the rest by distance, then file order.
      EXPECT_EQ(m.candidates.front(), c.candidates.front()) << c.typed;
      if (c.ambiguous) {
        EXPECT_EQ(m.candidates, c.candidates) << c.typed;
      }
    }
  }
}

class NamedPlacesCommand : public ::testing::Test {
 protected:
  // A home of its own, so that the user's list is the test's.
  void SetUp() override {
    home_ = std::filesystem::temp_directory_path() / ("orbisto-places-" + std::to_string(getpid()));
    std::filesystem::create_directories(home_ / "Application Orbisto/Orbisto");
    if (const char* old = std::getenv("XDG_DATA_HOME")) saved_ = old, hadSaved_ = true;
    setenv("XDG_DATA_HOME", home_.c_str(), 1);
  }
  void TearDown() override {
    if (hadSaved_) {
      setenv("XDG_DATA_HOME", saved_.c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    std::filesystem::remove_all(home_);
  }
  std::filesystem::path UserCopy() const {
    return home_ / "Application Orbisto/Orbisto" / orbisto::kPlacesFileName;
  }
  std::filesystem::path home_;
  std::string saved_;
  bool hadSaved_ = false;
};

std::string Typed(const PlaceRecord& p) {
  char text[160];
  std::snprintf(text, sizeof text, "--lat %.17g --lon %.17g --elevation %d", p.LatitudeDegrees(),
                -p.LongitudeDegrees(), p.altitude);
  return text;
}

// The data folder's Paris and a place of the user's own list give the sky
// the typed coordinates give, value for value.
TEST_F(NamedPlacesCommand, NamedPlaceEqualsTypedCoordinates) {
  ORBISTO_SKIP_WITHOUT_DATA("villes.dat");
  ORBISTO_SKIP_WITHOUT_DATA("ephemeris/vsop87b.eph");
  const std::vector<PlaceRecord> shipped = orbisto::KnownPlaces(orbisto::test::DataFolder());
  const int paris = orbisto::FindPlace(shipped, "Paris");
  ASSERT_GE(paris, 0);
  const std::string at = "sky --at 2024-03-20T21:00:00 --utc-offset 1 ";
  CommandRun named = RunOrbisto(at + "--place Paris");
  CommandRun typed = RunOrbisto(at + Typed(shipped[static_cast<size_t>(paris)]));
  ASSERT_EQ(named.status, 0) << named.out;
  EXPECT_EQ(named.out, typed.out);

  // The user's own list, once the dialog has written it, is the one read.
  // The list is full (it holds 1,000 places): the user's place replaces the last.
  std::vector<PlaceRecord> mine = shipped;
  mine.back() = Place("Back Garden", 42, true, 0, false, 512);
  mine.back().latitudeMinutes = 56, mine.back().longitudeMinutes = 8;
  {
    std::ofstream f(UserCopy(), std::ios::binary);
    f << orbisto::EncodePlaces(mine);
  }
  named = RunOrbisto(at + "--place 'back garden'");
  typed = RunOrbisto(at + Typed(mine.back()));
  ASSERT_EQ(named.status, 0) << named.out;
  EXPECT_EQ(named.out, typed.out);
  // A height typed beside the place wins over the place's.
  PlaceRecord flat = mine.back();
  flat.altitude = 0;
  EXPECT_EQ(RunOrbisto(at + "--place 'Back Garden' --elevation 0").out,
            RunOrbisto(at + Typed(flat)).out);
}

// Unknown and ambiguous names are refused in one line that names the
// nearest places; --place with --lat or --lon too.
TEST_F(NamedPlacesCommand, UnknownAndAmbiguousNamesAreRefused) {
  ORBISTO_SKIP_WITHOUT_DATA("villes.dat");
  const struct {
    const char* args;
    const char* named;  // a candidate the message names
  } cases[] = {{"--place Pariss", "Paris"},
               {"--place San", "San "},
               {"--place Paris --lat 10", nullptr},
               {"--place Paris --lon 10", nullptr}};
  for (const char* command : {"sky", "report --object Moon", "ephemeris --from 2024-03-01"}) {
    for (const auto& c : cases) {
      const CommandRun r = RunOrbisto(std::string(command) + " " + c.args);
      EXPECT_EQ(r.status, 2) << command << " " << c.args << ": " << r.out;
      EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.args << ": " << r.out;
      if (c.named) {
        EXPECT_NE(r.out.find(c.named), std::string::npos) << c.args << ": " << r.out;
      }
    }
  }
}

}  // namespace
