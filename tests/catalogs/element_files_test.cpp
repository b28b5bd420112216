// The comet and asteroid element lists: columns, dates, capacities, the merge
// of the comet update list, and text that does not follow the layout.
#include "catalogs/element_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "core/sky_state.h"

namespace orbisto {
namespace {

// Builds lines of the comet and asteroid lists column by column, feeds them to the parsers and
// loaders, and compares the resulting records with known elements. Angles are degrees in the text
// and radians in the records, so expected values are multiplied by this factor. The parser tests
// work on strings in memory, while the loader tests write the lists into a temporary folder first.
// A line builder starts from one valid object, and a test changes just the members it is about
// before asking for the text.
constexpr double kDeg = std::numbers::pi / 180.0;

// Writes `text` into a field of a line at a column, right-aligned in `width`.
void Put(std::string& line, std::size_t column, std::size_t width, const std::string& text) {
  // Growing the line first fills skipped columns with blanks and keeps the replace below in range;
  // a column past the end would make it throw.
  if (line.size() < column + width) line.resize(column + width, ' ');
  // Text that is too long keeps its left part, so a number loses its last digits rather than
  // moving the columns after it. Shorter text is padded on the left: "80.26644" in width 9 gets
  // one leading blank.
  const std::string field =
      text.size() >= width ? text.substr(0, width) : std::string(width - text.size(), ' ') + text;
  line.replace(column, width, field);
}

// One valid comet entry. The elements are held as text, not numbers, so that a test decides
// exactly which characters stand in each column.
struct CometLine {
  std::string name = "C/1995 O1 (Hale-Bopp)";
  std::string time = "19970329.6466", q = "0.890662", e = "0.994972", peri = "130.4139",
              node = "282.7613", inc = "89.2742", h = "-2.0", k = "10.0";

  // One line of the comet list, 122 columns then the rest of the line.
  std::string Text() const {
    std::string line(40, ' ');
    // Replaces as many characters as it inserts, so the name field stays 40 wide and the later
    // columns do not shift. A name over 40 characters is cut here, before the parser sees it.
    line.replace(0, std::min<std::size_t>(name.size(), 40), name.substr(0, 40));
    Put(line, 45, 14, time);
    Put(line, 60, 10, q);
    Put(line, 71, 9, e);
    Put(line, 81, 9, peri);
    Put(line, 91, 9, node);
    Put(line, 101, 9, inc);
    Put(line, 111, 5, h);
    Put(line, 117, 5, k);
    return line + "  MPEC 2024-A01\n";
  }
};

// One valid asteroid entry. Only the fields after the bar have fixed columns, counted from the bar
// itself, so the name and the blanks around it may have any length.
struct AsteroidLine {
  std::string name = "(1) Ceres";
  std::string epoch = "20220809.0000", e = "0.0786358", a = "2.766619", inc = "10.58680",
              node = "80.26644", peri = "73.53163", m = "334.32717", h = "3.33", g = "0.12";
  std::string lead = "  ", beforeBar = "               ";

  std::string Text() const {
    // Built apart from the name so that column 0 is the first character after the bar; the last
    // field then ends at 87 + 5 = 92.
    std::string fields;
    Put(fields, 0, 14, epoch);
    Put(fields, 15, 10, e);
    Put(fields, 26, 8, a);
    Put(fields, 35, 8, inc);
    Put(fields, 44, 9, node);
    Put(fields, 54, 9, peri);
    Put(fields, 70, 10, m);
    Put(fields, 81, 5, h);
    Put(fields, 87, 5, g);
    // Ends in a carriage return and line feed, unlike the comet lines, so both line endings get
    // read.
    return lead + name + beforeBar + "|" + fields + "\r\n";
  }
};

std::vector<CometRecord> Comets(const std::string& text, std::size_t capacity = kMaxComets) {
  std::vector<CometRecord> out;
  ParseCometList(text, capacity, out);
  return out;
}

std::vector<AsteroidRecord> Asteroids(const std::string& text,
                                      std::size_t capacity = kMaxAsteroids) {
  std::vector<AsteroidRecord> out;
  ParseAsteroidList(text, capacity, out);
  return out;
}

// The number is read as year, month and day digits with the day's fraction behind the point.
// Julian days begin at noon, so a date without a fraction gives a value ending in .5.
TEST(DateNumberToJulianDay, CalendarDatesWithFractions) {
  struct Case {
    double dateNumber, julianDay;
  };
  // The last two cases pin the calendar change: 4 October 1582 is followed directly by 15 October,
  // so their Julian days differ by 1 and not by 11.
  const Case cases[] = {
      {20021215.5, 2452624.0},                                 // 2002 December 15.5
      {20000101.5, 2451545.0},                                 // J2000.0
      {19970329.6466, 2450537.1466}, {20240229.0, 2460369.5},  // a leap day
      {15821020.0, 2299165.5},                                 // Gregorian already
      {15821015.0, 2299160.5},                                 // the first Gregorian day
      {15821004.0, 2299159.5},                                 // the last Julian day
  };
  for (const Case& c : cases) {
    // The tolerance is needed because the fraction is carried behind eight leading digits, which
    // leaves it fewer significant bits; 1e-6 day is about 0.09 s.
    EXPECT_NEAR(DateNumberToJulianDay(c.dateNumber), c.julianDay, 1e-6) << c.dateNumber;
  }
}

TEST(ParseCometList, FixedColumns) {
  const std::vector<CometRecord> comets = Comets(CometLine{}.Text());
  ASSERT_EQ(comets.size(), 1u);
  const CometRecord& c = comets[0];
  EXPECT_EQ(c.name, "C/1995 O1 (Hale-Bopp)");
  EXPECT_NEAR(c.perihelionTime, 2450537.1466, 1e-6);
  EXPECT_DOUBLE_EQ(c.perihelionDistance, 0.890662);
  EXPECT_DOUBLE_EQ(c.eccentricity, 0.994972);
  EXPECT_DOUBLE_EQ(c.argumentOfPerihelion, 130.4139 * kDeg);
  EXPECT_DOUBLE_EQ(c.ascendingNode, 282.7613 * kDeg);
  EXPECT_DOUBLE_EQ(c.inclination, 89.2742 * kDeg);
  EXPECT_DOUBLE_EQ(c.absoluteMagnitude, -2.0);
  EXPECT_DOUBLE_EQ(c.slope, 10.0);
}

TEST(ParseCometList, Names) {
  struct Case {
    std::string field, name;
  };
  // A blank name still yields a comet, with an empty name. In the fourth case the cut to 39 leaves
  // 38 letters and a blank, and that blank goes only if trimming comes after the cut.
  const Case cases[] = {
      {std::string(40, ' '), ""},
      {"2P/Encke", "2P/Encke"},
      {std::string(39, 'x') + "y", std::string(39, 'x')},   // at most 39 characters
      {std::string(38, 'x') + " y", std::string(38, 'x')},  // cut, then trailing spaces go
      {"  C/2020 F3", "  C/2020 F3"},                       // leading spaces stay
  };
  for (const Case& c : cases) {
    CometLine line;
    line.name = c.field;
    const std::vector<CometRecord> comets = Comets(line.Text());
    ASSERT_EQ(comets.size(), 1u);
    EXPECT_EQ(comets[0].name, c.name);
  }
}

// A comet counts only when its last column (K, 117-121) lies inside the text.
TEST(ParseCometList, LastFieldMustLieInsideTheText) {
  const std::string line = CometLine{}.Text();
  // 122 characters reach exactly through column 121. With one fewer, K loses its last character
  // and the whole comet is dropped, not read with a shortened K.
  EXPECT_EQ(Comets(line.substr(0, 122)).size(), 1u);
  EXPECT_EQ(Comets(line.substr(0, 121)).size(), 0u);
  // An incomplete last entry does not take the complete one before it away.
  EXPECT_EQ(Comets(line + line.substr(0, 121)).size(), 1u);
  EXPECT_EQ(Comets("").size(), 0u);
  // Without its final line feed the last comet still counts.
  EXPECT_EQ(Comets(line + line.substr(0, line.size() - 1)).size(), 2u);
}

// Columns are taken from the start of a line whatever its length: a short
// line borrows from the next, which is then read again on its own.
TEST(ParseCometList, ShortAndGarbledLines) {
  CometLine good;
  good.name = "good";
  // The first entry starts at "short line" and takes its columns from the text after it, yet
  // reading resumes after that line's own line feed, so the good line is not lost. The third line
  // has 130 characters, enough to fill its own columns, with '#' in all the numeric ones.
  const std::string text = "short line\n" + good.Text() + "not a number at all " +
                           std::string(110, '#') + "\n" + good.Text();
  const std::vector<CometRecord> comets = Comets(text);
  ASSERT_EQ(comets.size(), 4u);
  EXPECT_EQ(comets[1].name, "good");
  EXPECT_DOUBLE_EQ(comets[1].perihelionDistance, 0.890662);
  EXPECT_DOUBLE_EQ(comets[2].perihelionDistance, 0.0);  // '#' reads as 0
  EXPECT_DOUBLE_EQ(comets[2].slope, 0.0);
  EXPECT_EQ(comets[3].name, "good");
}

// One line more than fits: the first 400 are kept in file order and the last one, "comet 400", is
// left out.
TEST(ParseCometList, AtMostTheCapacity) {
  std::string text;
  for (int i = 0; i < 401; ++i) {
    CometLine line;
    line.name = "comet " + std::to_string(i);
    text += line.Text();
  }
  const std::vector<CometRecord> comets = Comets(text);
  ASSERT_EQ(comets.size(), 400u);
  EXPECT_EQ(comets.back().name, "comet 399");
}

// Makes records directly, without text, for the merge and loader tests. The perihelion distance
// serves as the mark that tells old elements from new.
std::vector<CometRecord> Named(std::initializer_list<std::pair<const char*, double>> list) {
  std::vector<CometRecord> out;
  for (const auto& [name, q] : list) {
    CometRecord c;
    c.name = name;
    c.perihelionDistance = q;
    c.eccentricity = 0.5;
    out.push_back(c);
  }
  return out;
}

TEST(MergeCometUpdates, ByExactNameAppendingWhileRoom) {
  std::vector<CometRecord> comets = Named({{"1P/Halley", 0.58}, {"2P/Encke", 0.33}});
  // Of the three updates one matches and two are appended in the order given, so 2 + 2 = 4 comets
  // remain.
  MergeCometUpdates(comets, Named({{"2P/Encke", 0.34}, {"C/2024 X1", 1.2}, {"1p/halley", 0.6}}));
  ASSERT_EQ(comets.size(), 4u);
  EXPECT_EQ(comets[0].name, "1P/Halley");
  EXPECT_DOUBLE_EQ(comets[0].perihelionDistance, 0.58);  // the case differs: not the same
  EXPECT_EQ(comets[1].name, "2P/Encke");                 // kept in place, new elements
  EXPECT_DOUBLE_EQ(comets[1].perihelionDistance, 0.34);
  EXPECT_EQ(comets[2].name, "C/2024 X1");
  EXPECT_EQ(comets[3].name, "1p/halley");

  // A full list still takes new elements for the comets it holds.
  std::vector<CometRecord> full(400);
  for (int i = 0; i < 400; ++i) full[i].name = "comet " + std::to_string(i);
  // The known comet is updated in its slot, while the new one is dropped without an error because
  // all 400 places are taken.
  MergeCometUpdates(full, Named({{"comet 7", 2.5}, {"new comet", 1.0}}));
  EXPECT_EQ(full.size(), 400u);
  EXPECT_DOUBLE_EQ(full[7].perihelionDistance, 2.5);
}

TEST(ParseAsteroidList, NameUpToTheBarThenFixedFields) {
  const std::vector<AsteroidRecord> asteroids = Asteroids(AsteroidLine{}.Text());
  ASSERT_EQ(asteroids.size(), 1u);
  const AsteroidRecord& a = asteroids[0];
  EXPECT_EQ(a.name, "(1) Ceres");
  EXPECT_DOUBLE_EQ(a.epoch, 2459800.5);
  EXPECT_DOUBLE_EQ(a.eccentricity, 0.0786358);
  EXPECT_DOUBLE_EQ(a.semiMajorAxis, 2.766619);
  EXPECT_DOUBLE_EQ(a.inclination, 10.5868 * kDeg);
  EXPECT_DOUBLE_EQ(a.ascendingNode, 80.26644 * kDeg);
  EXPECT_DOUBLE_EQ(a.argumentOfPerihelion, 73.53163 * kDeg);
  EXPECT_DOUBLE_EQ(a.meanAnomaly, 334.32717 * kDeg);
  EXPECT_DOUBLE_EQ(a.absoluteMagnitude, 3.33);
  EXPECT_DOUBLE_EQ(a.slope, 0.12);
}

// Leading blanks are removed before the name is cut to 23 characters. The long name has two in
// front, and cutting first would leave only 21 of its own characters.
TEST(ParseAsteroidList, NamesEpochsAndLinesWithoutABar) {
  AsteroidLine longName;
  longName.name = "(99942) Apophis 2004 MN4 and more";
  longName.beforeBar = "";
  AsteroidLine spaced;
  spaced.name = "(433) Eros";
  spaced.lead = "";
  spaced.epoch = "2022 0809.5";  // spaces inside the epoch are removed
  // The search for a bar must stop at the line feed. If it ran on, the header would join the next
  // line and the first name would begin with "Header".
  const std::string text =
      "Header of the list, no bar here\n   \n" + longName.Text() + spaced.Text();
  const std::vector<AsteroidRecord> asteroids = Asteroids(text);
  ASSERT_EQ(asteroids.size(), 2u);
  EXPECT_EQ(asteroids[0].name, "(99942) Apophis 2004 MN");  // cut to 23
  EXPECT_EQ(asteroids[1].name, "(433) Eros");
  EXPECT_DOUBLE_EQ(asteroids[1].epoch, 2459801.0);
  EXPECT_EQ(Asteroids("no bar and no line feed").size(), 0u);
  EXPECT_EQ(Asteroids(AsteroidLine{}.Text() + "trailing text without a bar").size(), 1u);
}

TEST(ParseAsteroidList, LastFieldMustLieInsideTheText) {
  const std::string line = AsteroidLine{}.Text();
  // Leaves the line ending out, so the text stops right after the last digit of G. One character
  // less and the asteroid is not counted.
  const std::size_t end = line.find('|') + 1 + 92;  // G ends 92 characters after the bar
  EXPECT_EQ(Asteroids(line.substr(0, end)).size(), 1u);
  EXPECT_EQ(Asteroids(line.substr(0, end - 1)).size(), 0u);
}

class ElementFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test runs going on at the same time apart, and the test name keeps
    // the tests of one run apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("orbisto-elements-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left under the same name; a stale list would break
    // the checks that expect a missing file.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(const char* file, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before a loader opens it.
    std::ofstream(dir_ / file, std::ios::binary) << text;
  }
  std::string Path() const { return dir_.string(); }
  std::filesystem::path dir_;
};

// Entries are numbered from `first`, so two lists with overlapping ranges share names, which is
// what the merge goes by.
std::string CometList(int first, int count) {
  std::string text;
  for (int i = first; i < first + count; ++i) {
    CometLine line;
    line.name = "comet " + std::to_string(i);
    line.q = std::to_string(1 + i % 7);
    text += line.Text();
  }
  return text;
}

std::string AsteroidList(int first, int count) {
  std::string text;
  for (int i = first; i < first + count; ++i) {
    AsteroidLine line;
    line.name = "(" + std::to_string(i) + ") Rock";
    text += line.Text();
  }
  return text;
}

TEST_F(ElementFolder, CometsBaseListThenUpdates) {
  std::vector<CometRecord> comets = Named({{"left alone", 1.0}});
  EXPECT_FALSE(LoadComets(Path(), comets));  // no base list: nothing changes
  ASSERT_EQ(comets.size(), 1u);

  Write("cometes.dat", CometList(0, 398));
  // The loaded list replaces the old content: 398 comets, without the "left alone" entry from
  // before.
  EXPECT_TRUE(LoadComets(Path(), comets));  // no update list: the base list stands
  EXPECT_EQ(comets.size(), 398u);

  // The names run from 390 to 409. Those up to 397 are in the base list, 398 and 399 fill the last
  // two places, and the other ten are dropped.
  Write("cometes2.dat", CometList(390, 20));  // 8 known, 12 new, room for 2
  EXPECT_TRUE(LoadComets(Path(), comets));
  ASSERT_EQ(comets.size(), 400u);
  EXPECT_EQ(comets[390].name, "comet 390");
  EXPECT_EQ(comets[398].name, "comet 398");
  EXPECT_EQ(comets[399].name, "comet 399");
}

// The first list is required and capped at 150, so the second always finds room. A missing second
// list is no failure.
TEST_F(ElementFolder, BrightAsteroidsThenUnusualOnes) {
  SkyState s;
  EXPECT_FALSE(LoadAsteroids(s, Path()));
  Write("asteroides.dat", AsteroidList(1, 160));
  EXPECT_TRUE(LoadAsteroids(s, Path()));
  ASSERT_EQ(s.asteroids.size(), 150u);  // at most 150 bright ones
  Write("asteroides2.dat", AsteroidList(1000, 300));
  EXPECT_TRUE(LoadAsteroids(s, Path()));
  // Each load rebuilds the list instead of adding to it: 150 bright ones, then 400 - 150 = 250 of
  // the 300 others, numbers 1000 to 1249.
  ASSERT_EQ(s.asteroids.size(), 400u);
  EXPECT_EQ(s.asteroids[149].name, "(150) Rock");
  EXPECT_EQ(s.asteroids[150].name, "(1000) Rock");
  EXPECT_EQ(s.asteroids[399].name, "(1249) Rock");
}

// Text that is not an element list at all reads without harm.
TEST(ElementLists, ArbitraryBytes) {
  std::string bytes;
  // A fixed start value gives the same bytes on every run, so a failure can be repeated. The
  // unsigned arithmetic wraps by definition.
  unsigned x = 12345;
  for (int i = 0; i < 20000; ++i) {
    x = x * 1103515245u + 12345u;
    // The literal has 22 characters, so the remainder 22 picks its terminating zero and the text
    // holds zero bytes too. The shift takes the higher bits, since the low bits of such a
    // generator repeat after short periods.
    const char c = "0123456789.+-eE |\n\r\t x"[(x >> 16) % 23];
    bytes += c;
  }
  // The lengths include the empty text, one that ends just before the comet time column at 45, and
  // those around the 122 characters a comet needs.
  for (std::size_t length : {0u, 1u, 45u, 121u, 122u, 123u, 5000u, 20000u}) {
    const std::string text = bytes.substr(0, length);
    EXPECT_LE(Comets(text).size(), kMaxComets);
    EXPECT_LE(Asteroids(text).size(), kMaxAsteroids);
  }
}

}  // namespace
}  // namespace orbisto
