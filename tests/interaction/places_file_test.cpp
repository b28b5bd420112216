/*
 * Checks how a table of places is turned into bytes, read back and kept on disk. The format tests
 * work in memory: helpers build records field by field, so the encoder and decoder are held to a
 * byte layout written out here and not merely to each other. The folder tests then load and save
 * through two paths, one for the shipped table and one for the user's copy, inside a temporary
 * folder made new for each test. Reading prefers the user's path, saving writes there, and a save
 * that fails must return false.
 */
#include "interaction/places_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace orbisto {
namespace {

// The length goes along with the pointer because the records are padded with zero bytes, so the
// data cannot be handled as a terminated string. The cast is there because the decoder takes
// unsigned bytes.
std::vector<PlaceRecord> Decode(const std::string& bytes) {
  return DecodePlaces({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
}

// One 76-byte record of version 1.1 built field by field.
std::string Record11(const std::string& name, const std::string& lonDeg, const std::string& lonMin,
                     const std::string& lonSec, const std::string& latDeg,
                     const std::string& latMin, const std::string& latSec, const std::string& alt) {
  // resize both pads and cuts: "-2" in a field of 5 gains three zero bytes, while text longer than
  // its field loses its end. Text that fills the field exactly leaves no terminator.
  auto pad = [](std::string s, std::size_t n) {
    s.resize(n, '\0');
    return s;
  };
  // The widths add up to 76: 20 + 5 + 3 + 3 + 4 + 2 + 3 + 6 + 30. The sign of the degrees carries
  // the hemisphere, but not the same way in both fields: minus means east in longitude and south
  // in latitude.
  return pad(name, 20) + pad(lonDeg, 5) + pad(lonMin, 3) + pad(lonSec, 3) + pad(latDeg, 4) +
         pad(latMin, 2) + pad(latSec, 3) + pad(alt, 6) + pad("0.", 30);
}

// The older record has 40 bytes, 20 + 5 + 3 + 4 + 2 + 6, with no seconds and no closing field of
// 30. Such a file has no version text in front either, so its first record starts at byte 0.
std::string Record10(const std::string& name, const std::string& lonDeg, const std::string& lonMin,
                     const std::string& latDeg, const std::string& latMin, const std::string& alt) {
  auto pad = [](std::string s, std::size_t n) {
    s.resize(n, '\0');
    return s;
  };
  return pad(name, 20) + pad(lonDeg, 5) + pad(lonMin, 3) + pad(latDeg, 4) + pad(latMin, 2) +
         pad(alt, 6);
}

// Degrees stay positive and the hemisphere is a flag of its own, so a test can move the place
// across the equator or the meridian by changing the flag alone.
PlaceRecord Paris() {
  PlaceRecord p;
  p.name = "Paris";
  p.longitudeDegrees = 2, p.longitudeMinutes = 20, p.longitudeSeconds = 55, p.west = false;
  p.latitudeDegrees = 48, p.latitudeMinutes = 51, p.latitudeSeconds = 12, p.north = true;
  p.altitude = 35;
  return p;
}

TEST(PlacesFile, WritesVersion11ByteForByteAndReadsItBack) {
  PlaceRecord south = Paris();
  south.name = "Punta Arenas";
  // The second place lies west and south where Paris lies east and north, so each sign is tested
  // both ways: 170 west is written " 170" and 53 south "-53". Minutes and seconds stay those of
  // Paris.
  south.west = true, south.north = false, south.longitudeDegrees = 170, south.latitudeDegrees = 53;
  south.altitude = -12;
  const std::string file = EncodePlaces({Paris(), south});
  const std::string expected =
      "1.1" + Record11("Paris", "-2", "20", " 55", " 48", "51", " 12", " 35") +
      Record11("Punta Arenas", " 170", "20", " 55", "-53", "51", " 12", " -12");
  ASSERT_EQ(file.size(), 3 + 2 * kPlaceRecordSize);
  // Comparing with bytes built by hand catches what reading back would not, such as an encoder and
  // a decoder that agree on the same wrong field order.
  EXPECT_EQ(file, expected);
  const auto back = Decode(file);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0], Paris());
  EXPECT_EQ(back[1], south);
  EXPECT_NEAR(back[0].LatitudeDegrees(), 48 + 51 / 60.0 + 12 / 3600.0, 1e-12);
  // Decimal longitude counts west as positive: 2°20'55" east gives about -2.3486, and 170 degrees
  // west a value above zero.
  EXPECT_NEAR(back[0].LongitudeDegrees(), -(2 + 20 / 60.0 + 55 / 3600.0), 1e-12);
  EXPECT_LT(back[1].LatitudeDegrees(), 0);
  EXPECT_GT(back[1].LongitudeDegrees(), 0);
}

TEST(PlacesFile, Version10IsReadWithZeroSecondsAndRewrittenAs11) {
  const std::string old = Record10("Lyon", "-4", "50", " 45", "45", " 170") +
                          Record10("Quebec", " 71", "13", " 46", "48", " 98");
  const auto places = Decode(old);
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0].name, "Lyon");
  EXPECT_FALSE(places[0].west);
  EXPECT_EQ(places[0].longitudeDegrees, 4);
  EXPECT_EQ(places[0].longitudeMinutes, 50);
  EXPECT_EQ(places[0].longitudeSeconds, 0);
  EXPECT_EQ(places[0].latitudeDegrees, 45);
  EXPECT_EQ(places[0].latitudeMinutes, 45);
  EXPECT_EQ(places[0].latitudeSeconds, 0);
  EXPECT_EQ(places[0].altitude, 170);
  EXPECT_TRUE(places[1].west);
  EXPECT_EQ(places[1].altitude, 98);
  // There is one output format, so a table read from the older file gains the version text and a 0
  // in both seconds fields when it is encoded.
  EXPECT_EQ(EncodePlaces(places),
            "1.1" + Record11("Lyon", "-4", "50", " 0", " 45", "45", " 0", " 170") +
                Record11("Quebec", " 71", "13", " 0", " 46", "48", " 0", " 98"));
}

// What a name becomes on reading: the bytes up to its terminator, only the
// padding (zero bytes, blanks at the end) taken off.
TEST(PlacesFile, NamesKeepEveryByteButThePadding) {
  // At most 19 of the 20 name bytes are read, so the two names that fill the field lose their last
  // character, T and !. The Caen case states its length of 13 because a string built from the
  // literal alone would stop at the zero byte and lose the tail that has to be ignored.
  const struct {
    std::string stored;
    std::string read;
  } cases[] = {
      {"Paris 2", "Paris 2"},
      {"Area 51", "Area 51"},
      {"Bogot\xE1", "Bogot\xE1"},  // a final accented letter
      {"St. John's", "St. John's"},
      {"Mont-Blanc 4807", "Mont-Blanc 4807"},
      {"Orsay\x85", "Orsay\x85"},  // a code page 1252 character of 0x80..0x9F
      {"S\xE9vres", "S\xE9vres"},
      {"Nice   ", "Nice"},  // a name padded with blanks
      {"7", "7"},
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRS"},  // 20 bytes, no terminator
      {"ABCDEFGHIJKLMNOPQR9!", "ABCDEFGHIJKLMNOPQR9"},
      {std::string("Caen 1\0Bayeux", 13), "Caen 1"},  // bytes after the name's end
  };
  for (const auto& c : cases) {
    const auto places = Decode("1.1" + Record11(c.stored, " 1", "0", " 0", " 1", "0", " 0", " 0"));
    ASSERT_EQ(places.size(), 1u) << c.stored;
    EXPECT_EQ(places[0].name, c.read) << c.stored;
  }
}

// Leading blanks and a plus sign are skipped and reading stops at the first character that is no
// digit: "7x" gives 7, and "x", with no digit at all, gives 0. The minus of "  -12" becomes the
// east flag, leaving 12 degrees.
TEST(PlacesFile, NumbersAreTheIntegerAtTheStartOfEachField) {
  const auto places = Decode("1.1" + Record11("Odd", "  -12", "7x", " 3", "  5", "9", "x", " +40"));
  ASSERT_EQ(places.size(), 1u);
  EXPECT_EQ(places[0].longitudeDegrees, 12);
  EXPECT_FALSE(places[0].west);
  EXPECT_EQ(places[0].longitudeMinutes, 7);
  EXPECT_EQ(places[0].longitudeSeconds, 3);
  EXPECT_EQ(places[0].latitudeDegrees, 5);
  EXPECT_TRUE(places[0].north);
  EXPECT_EQ(places[0].latitudeSeconds, 0);
  EXPECT_EQ(places[0].altitude, 40);
}

TEST(PlacesFile, ShortAndOversizedFiles) {
  const std::string one = Record11("Berlin", "-13", "24", " 0", " 52", "31", " 0", " 34");
  // Only whole records count. The third case has 3 + 76 + 50 bytes and yields one place, and the
  // last is one byte short of a 40-byte record of version 1.0 and yields none.
  const struct {
    std::string bytes;
    std::size_t places;
  } cases[] = {
      {"", 0},
      {"1.1", 0},
      {"1.1" + one + one.substr(0, 50), 1},  // ends inside the second record
      {"1.1" + one + one, 2},
      {Record10("Rome", "-12", "29", " 41", "53", " 20").substr(0, 39), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes).size(), c.places) << c.bytes.size();

  std::string full = "1.1";
  // Five records more than the table may hold: the surplus is dropped and the file is still read.
  for (int i = 0; i < kPlaceCapacity + 5; ++i) full += one;
  EXPECT_EQ(Decode(full).size(), static_cast<std::size_t>(kPlaceCapacity));
}

TEST(PlacesFile, WritingBringsValuesIntoTheirFields) {
  PlaceRecord p = Paris();
  p.name = "A name far longer than nineteen";
  // Each number is brought to the nearest limit instead of being refused: 75 minutes become 59,
  // 400 degrees 180, and -123456 becomes -9999, which with its terminator just fills the
  // altitude's 6 bytes.
  p.latitudeMinutes = 75, p.longitudeDegrees = 400, p.altitude = -123456;
  const auto back = Decode(EncodePlaces({p}));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].name, "A name far longer t");
  EXPECT_EQ(back[0].latitudeMinutes, 59);
  EXPECT_EQ(back[0].longitudeDegrees, 180);
  EXPECT_EQ(back[0].altitude, -9999);
}

TEST(PlacesFile, NamesAreCodePage1252) {
  const struct {
    QString text;
    std::string bytes;
  } cases[] = {
      {QStringLiteral("Z\u00FCrich"), "Z\xFCrich"},
      {QStringLiteral("\u20AC \u0152uvre \u2019"), "\x80 \x8Cuvre \x92"},
      {QStringLiteral("Saint-\u00C9tienne"), "Saint-\xC9tienne"},
  };
  for (const auto& c : cases) {
    std::string bytes;
    EXPECT_TRUE(PlaceNameBytes(c.text, bytes)) << c.text.toStdString();
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(PlaceNameText(c.bytes), c.text);
  }
  std::string bytes;
  EXPECT_FALSE(PlaceNameBytes(QStringLiteral("\u0141\u00F3d\u017A"), bytes));  // no L with stroke
  // No character of this name exists in the code page, and the conversion has to report that by
  // returning false.
  EXPECT_FALSE(PlaceNameBytes(QStringLiteral("\u6771\u4EAC"), bytes));
  // Every byte has a character and comes back.
  std::string all;
  // Zero is left out because it ends a name. The loop includes the five values that code page 1252
  // leaves undefined, such as 0x81; these too must survive the trip to text and back, or a name
  // read from a file could change when saved.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  ASSERT_TRUE(PlaceNameBytes(PlaceNameText(all), bytes));
  EXPECT_EQ(bytes, all);
}

TEST(PlacesFile, FindIgnoresCase) {
  PlaceRecord z = Paris();
  z.name = "Z\xFCrich";
  const std::vector<PlaceRecord> places{Paris(), z};
  EXPECT_EQ(FindPlace(places, QStringLiteral("pARIS")), 0);
  // The stored byte is 0xFC and the capital letter would be 0xDC, so ignoring case must cover
  // accented letters and not only A to Z. The result is the index in the table, or -1 when the
  // whole name does not match.
  EXPECT_EQ(FindPlace(places, QStringLiteral("Z\u00DCRICH")), 1);
  EXPECT_EQ(FindPlace(places, QStringLiteral("Pari")), -1);
  EXPECT_EQ(FindPlace(places, QString()), -1);
}

// The data folder exists from the start but the user's folder does not, so a test that saves first
// also checks that the folders on the way are created.
class PlacesFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    data_ = dir_.path() + "/data";
    user_ = dir_.path() + "/user/orbisto";
    ASSERT_TRUE(QDir().mkpath(data_));
  }
  static void Write(const QString& path, const std::string& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  // The marker text keeps a file that is absent apart from one that is empty.
  static std::string Read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
  }
  PlacesFile Places() const {
    return PlacesFile((data_ + "/villes.dat").toStdString(), (user_ + "/villes.dat").toStdString());
  }
  QTemporaryDir dir_;
  QString data_, user_;
};

TEST_F(PlacesFolders, TheUsersCopyTakesOverFromTheDataFolders) {
  const std::string shipped = EncodePlaces({Paris()});
  Write(data_ + "/villes.dat", shipped);
  const PlacesFile places = Places();
  auto table = places.Load();
  ASSERT_EQ(table.size(), 1u);

  table.push_back(Paris());
  table.back().name = "Meudon";
  ASSERT_TRUE(places.Save(table));
  EXPECT_EQ(Read(data_ + "/villes.dat"), shipped);  // never written
  EXPECT_EQ(Read(user_ + "/villes.dat"), EncodePlaces(table));
  const auto again = places.Load();
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[1].name, "Meudon");

  // The user's copy is read even when it holds fewer places.
  ASSERT_TRUE(places.Save({}));
  // A saved table without places is still the user's choice. Falling back to the shipped file here
  // would bring back Paris after the user had removed it.
  EXPECT_TRUE(places.Load().empty());
}

TEST_F(PlacesFolders, NoFileGivesNoPlacesAndAChangeCreatesOne) {
  const PlacesFile places = Places();
  EXPECT_TRUE(places.Load().empty());
  ASSERT_TRUE(places.Save({Paris()}));
  EXPECT_EQ(places.Load().size(), 1u);
}

// A rewrite that fails part-way (here the file size limit, as on a full disk)
// leaves the previous file whole.
TEST_F(PlacesFolders, AFailedRewriteLeavesThePreviousFile) {
  const PlacesFile places = Places();
  ASSERT_TRUE(places.Save({Paris()}));
  const std::string before = Read(user_ + "/villes.dat");

  // Fifty records come to 3 + 50 * 76 = 3803 bytes, well past the limit of 1000 set below, while
  // the file already there has 79.
  std::vector<PlaceRecord> many(50, Paris());
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default this signal ends the process when a write passes the limit. Ignored, the write
  // fails with an error that Save can report.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  // Starting from a copy keeps the hard limit as it was. Only the soft limit is lowered, so the
  // process may raise it again afterwards.
  struct rlimit small = old;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = places.Save(many);
  // The limit and the handler are put back before any result is checked, so that neither the
  // checks nor later tests run under them.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved);
  EXPECT_EQ(Read(user_ + "/villes.dat"), before);
  EXPECT_EQ(QDir(user_).entryList(QDir::Files), QStringList{"villes.dat"});  // no leftovers
}

TEST_F(PlacesFolders, AFolderThatCannotBeMadeIsAFailure) {
  // An ordinary file takes the name of the parent folder, so the path below it cannot be created.
  Write(dir_.path() + "/user", "a file where the folder should be");
  EXPECT_FALSE(Places().Save({Paris()}));
}

// Something else than an ordinary file where the places are read: no places,
// at once (a FIFO nobody writes into would otherwise hold the window's thread
// for ever; a folder or a device has no places to give).
TEST_F(PlacesFolders, OnlyAnOrdinaryFileIsRead) {
  const QString user = user_ + "/villes.dat";
  ASSERT_TRUE(QDir().mkpath(user_));
  // The shipped table holds a place, so an empty result shows that an unusable entry at the user's
  // path does not lead back to the shipped file.
  Write(data_ + "/villes.dat", EncodePlaces({Paris()}));
  ASSERT_EQ(::mkfifo(user.toLocal8Bit().constData(), 0600), 0);
  EXPECT_TRUE(Places().Load().empty());
  ASSERT_TRUE(QFile::remove(user));
  ASSERT_TRUE(QDir().mkpath(user));
  EXPECT_TRUE(Places().Load().empty());
}

}  // namespace
}  // namespace orbisto
