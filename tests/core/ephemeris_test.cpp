// The planetary theory behind Tarvune: Delta T, the precession of the ecliptic,
// the table files and their loader, and the positions against JPL DE405, Meeus's
// worked examples and PyEphem (fixtures/ephem_fixture.csv, written once by
// fixtures/make_ephem_fixture.py).
#include "core/ephemeris/ephemeris.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "core/ephemeris/delta_t.h"
#include "core/ephemeris/ephemeris_theory.h"
#include "core/ephemeris/precession.h"
#include "core/ephemeris/table_file.h"
#include "core/planetary_theory.h"
#include "core/sky_state.h"
#include "test_data.h"

namespace orbisto {
namespace {

namespace fs = std::filesystem;
using ephemeris::DeltaTSeconds;
using ephemeris::Ephemeris;
using ephemeris::EphemerisTheory;
using ephemeris::MakeInstant;
using ephemeris::Spherical;

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;
constexpr double kArcsec = kDeg / 3600.0;
constexpr double kSecondsPerDay = 86400.0;

// ---------------------------------------------------------------------------
// Helpers

std::string DataDir() { return test::DataFolder(); }

// The theory from the data folder, loaded once; null when the folder has no
// ephemeris at all (the caller skips), a failure when it has a broken one.
const EphemerisTheory* RealTheory() {
  static std::unique_ptr<PlanetaryTheory> theory;
  static bool tried = false;
  if (!tried) {
    tried = true;
    if (fs::exists(DataDir() + "/ephemeris")) {
      std::string error;
      theory = LoadPlanetaryTheory(DataDir(), &error);
      EXPECT_NE(theory, nullptr) << error;
    }
  }
  return static_cast<const EphemerisTheory*>(theory.get());
}

#define REQUIRE_DATA()                                                                           \
  const EphemerisTheory* theory = RealTheory();                                                  \
  if (!fs::exists(DataDir() + "/ephemeris")) GTEST_SKIP() << "no " << DataDir() << "/ephemeris"; \
  ASSERT_NE(theory, nullptr);                                                                    \
  const Ephemeris& eph = theory->ephemeris();                                                    \
  (void)eph

// Angle between two directions, arcseconds.
double SeparationArcsec(double l1, double b1, double l2, double b2) {
  const double sb = std::sin((b2 - b1) / 2), sl = std::sin((l2 - l1) / 2);
  const double h = sb * sb + std::cos(b1) * std::cos(b2) * sl * sl;
  return 2.0 * std::asin(std::sqrt(std::min(1.0, h))) / kArcsec;
}

Spherical AtTT(const Ephemeris& eph, double jdTT, int body) {
  return eph.OfDate(MakeInstant(jdTT), body);
}

// Julian day (UT) whose TT under our Delta T is jdTT.
double UTForTT(double jdTT) {
  double ut = jdTT;
  for (int i = 0; i < 4; ++i) ut = jdTT - ephemeris::DeltaTForJulianDayUT(ut) / kSecondsPerDay;
  return ut;
}

// ---------------------------------------------------------------------------
// Delta T

TEST(DeltaT, ValuesAtThePieceOrigins) {
  // Espenak & Meeus (2006) before 1955, the long-term parabola from 2150.
  const struct {
    double year, seconds;
  } cases[] = {{1000.0, 1574.2},
               {1700.0, 8.83},
               {1900.0, -2.79},
               {1950.0, 29.07},
               {2150.0, -20.0 + 32.0 * 3.3 * 3.3},
               {2500.0, -20.0 + 32.0 * 6.8 * 6.8}};
  for (const auto& c : cases) EXPECT_NEAR(DeltaTSeconds(c.year), c.seconds, 0.005) << c.year;
}

// The measured values of 1 January (IERS), and linear between them.
TEST(DeltaT, FollowsTheMeasuredValues) {
  const struct {
    double year, seconds;
  } cases[] = {{1955.0, 31.07}, {1972.0, 42.23}, {1990.5, 57.215}, {2000.0, 63.83},
               {2005.0, 64.69}, {2017.0, 68.59}, {2020.0, 69.36},  {2022.0, 69.29},
               {2024.0, 69.17}, {2025.0, 69.14}};
  for (const auto& c : cases) EXPECT_NEAR(DeltaTSeconds(c.year), c.seconds, 0.001) << c.year;
}

// After the last measured year the values stay near the measured ones for a
// while (the old polynomial gave 76.4 s in 2028 and 89.2 s in 2045), then
// rise monotonically onto the long-term parabola.
TEST(DeltaT, BeyondTheMeasuredYears) {
  EXPECT_NEAR(DeltaTSeconds(2026.0), 69.1, 0.3);
  EXPECT_NEAR(DeltaTSeconds(2028.0), 69.4, 0.5);
  EXPECT_GT(DeltaTSeconds(2045.0), 69.0);
  EXPECT_LT(DeltaTSeconds(2045.0), 82.0);
  double previous = DeltaTSeconds(2030.0);
  for (double y = 2031.0; y <= 2300.0; y += 1.0) {
    const double v = DeltaTSeconds(y);
    EXPECT_GT(v, previous) << y;
    previous = v;
  }
}

// No jump and no kink where the pieces meet (the rate on either side of the
// measured table's ends and of 2150 agrees).
TEST(DeltaT, JoinsAreNearlyContinuous) {
  for (double y : {-500.0, 500.0, 1600.0, 1700.0, 1800.0, 1860.0, 1900.0, 1920.0, 1941.0, 1955.0,
                   2025.0, 2150.0}) {
    EXPECT_NEAR(DeltaTSeconds(y), DeltaTSeconds(y - 1e-9), 0.3) << y;
  }
  for (double y : {2025.0, 2150.0}) {
    const double before = DeltaTSeconds(y) - DeltaTSeconds(y - 0.01);
    const double after = DeltaTSeconds(y + 0.01) - DeltaTSeconds(y);
    EXPECT_NEAR(DeltaTSeconds(y), DeltaTSeconds(y - 1e-9), 1e-6) << y;
    EXPECT_NEAR(after / 0.01, before / 0.01, 0.05) << y;
  }
}

TEST(DeltaT, JulianDayUsesDecimalYears) {
  // J2000.0 is the year 2000.0 of the formula; 2000 + 24 years of 365.25 days.
  EXPECT_DOUBLE_EQ(ephemeris::DeltaTForJulianDayUT(2451545.0), DeltaTSeconds(2000.0));
  EXPECT_DOUBLE_EQ(ephemeris::DeltaTForJulianDayUT(2451545.0 + 24 * 365.25), DeltaTSeconds(2024.0));
  EXPECT_DOUBLE_EQ(ephemeris::TerrestrialTimeFromUT(2451545.0),
                   2451545.0 + DeltaTSeconds(2000.0) / kSecondsPerDay);
}

// ---------------------------------------------------------------------------
// Precession of the ecliptic (IAU 2006)

// Meeus eq. 21.7 with the IAU 1976 angles (start epoch J2000), the older route.
void MeeusPrecession(double T, double l0, double b0, double* l, double* b) {
  const double eta = (47.0029 - 0.03302 * T + 0.000060 * T * T) * T * kArcsec;
  const double bigPi = 174.876384 * kDeg + (-869.8089 * T + 0.03536 * T * T) * kArcsec;
  const double p = (5029.0966 + 1.11113 * T - 0.000006 * T * T) * T * kArcsec;
  const double a =
      std::cos(eta) * std::cos(b0) * std::sin(bigPi - l0) - std::sin(eta) * std::sin(b0);
  const double bb = std::cos(b0) * std::cos(bigPi - l0);
  const double c =
      std::cos(eta) * std::sin(b0) + std::sin(eta) * std::cos(b0) * std::sin(bigPi - l0);
  *l = p + bigPi - std::atan2(a, bb);
  *b = std::asin(c);
}

TEST(Precession, IdentityAtJ2000) {
  const ephemeris::Mat3 m = ephemeris::EclipticPrecessionMatrix(0.0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(m.m[i][j], i == j ? 1.0 : 0.0, 1e-15);
}

TEST(Precession, MatrixEqualsSphericalFormAndStaysNearIau1976) {
  const double points[][2] = {{0.0, 0.0}, {1.0, 0.3}, {2.5, -1.2}, {4.0, 0.05}, {5.9, 1.5}};
  for (double year = 1900; year <= 2100; year += 25) {
    const double T = (year - 2000) / 100.0;
    const ephemeris::Mat3 m = ephemeris::EclipticPrecessionMatrix(T);
    const ephemeris::EclipticPrecessionAngles a = ephemeris::PrecessionAngles(T);
    for (const auto& pt : points) {
      double l, b;
      ephemeris::ToSpherical(m * ephemeris::UnitVector(pt[0], pt[1]), &l, &b);
      // The spherical form (Meeus 21.7 with the IAU 2006 angles).
      const double A = std::cos(a.piA) * std::cos(pt[1]) * std::sin(a.bigPiA - pt[0]) -
                       std::sin(a.piA) * std::sin(pt[1]);
      const double B = std::cos(pt[1]) * std::cos(a.bigPiA - pt[0]);
      const double C = std::cos(a.piA) * std::sin(pt[1]) +
                       std::sin(a.piA) * std::cos(pt[1]) * std::sin(a.bigPiA - pt[0]);
      const double ls = a.pA + a.bigPiA - std::atan2(A, B), bs = std::asin(C);
      EXPECT_LT(SeparationArcsec(l, b, ls, bs), 1e-6) << year;
      double lm, bm;
      MeeusPrecession(T, pt[0], pt[1], &lm, &bm);
      EXPECT_LT(SeparationArcsec(l, b, lm, bm), 0.33) << year << " " << pt[0] << " " << pt[1];
    }
  }
}

// ---------------------------------------------------------------------------
// Table files: synthetic tables, so that these tests need no data folder.

struct Series {
  int body, coordinate, power;
  std::vector<std::vector<double>> rows;
};

void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void Put64(std::vector<uint8_t>& b, uint64_t v) {
  for (int i = 0; i < 8; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void PutF64(std::vector<uint8_t>& b, double d) {
  uint64_t v;
  std::memcpy(&v, &d, 8);
  Put64(b, v);
}
void Reseal(std::vector<uint8_t>& b) {  // rewrites the trailing CRC-32
  const uint32_t crc = ephemeris::Crc32(b.data(), b.size() - 4);
  for (int i = 0; i < 4; ++i) b[b.size() - 4 + i] = uint8_t(crc >> (8 * i));
}

std::vector<uint8_t> MakeTable(const char kind[4], int columns,
                               const std::vector<double>& constants,
                               const std::vector<Series>& series) {
  std::vector<uint8_t> b;
  for (char c : ephemeris::kTableMagic) b.push_back(uint8_t(c));
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(kind[i]));
  uint64_t rows = 0;
  for (const Series& s : series) rows += s.rows.size();
  Put32(b, columns);
  Put32(b, uint32_t(constants.size()));
  Put32(b, uint32_t(series.size()));
  Put64(b, rows);
  for (double c : constants) PutF64(b, c);
  for (const Series& s : series) {
    b.push_back(uint8_t(s.body));
    b.push_back(uint8_t(s.coordinate));
    b.push_back(uint8_t(s.power));
    b.push_back(0);
    Put32(b, uint32_t(s.rows.size()));
  }
  for (const Series& s : series)
    for (const auto& r : s.rows)
      for (double v : r) PutF64(b, v);
  Put32(b, 0);
  Reseal(b);
  return b;
}

// A tiny but complete set: circular planets, a Moon, and Pluto's 43 rows.
struct TableSet {
  std::vector<uint8_t> vsop, elp, pluto;
};

TableSet ValidSet() {
  TableSet t;
  std::vector<Series> vsop;
  for (int p = 0; p < 8; ++p) {
    vsop.push_back({p, 0, 0, {{1.0 + p, 0.0, 0.0}}});
    vsop.push_back({p, 0, 1, {{6283.0 / (p + 1), 0.0, 0.0}}});
    vsop.push_back({p, 1, 0, {{0.01, 1.0, 10.0}}});
    vsop.push_back({p, 2, 0, {{1.0 + p, 0.0, 0.0}, {0.001, 2.0, 100.0}}});
  }
  t.vsop = MakeTable("VSOP", 3, {}, vsop);
  t.elp =
      MakeTable("ELPM", 6, {3.81, 8399.68, 0, 0, 0},
                {{9, 0, 0, {{22639.6, 2.36, 8328.69, 0, 0, 0}}},
                 {9, 1, 0, {{18461.2, 1.63, 8433.47, 0, 0, 0}}},
                 {9, 2, 0, {{385000.5, kPi / 2, 0, 0, 0, 0}, {-20905.4, 0.78, 8328.69, 0, 0, 0}}}});
  Series pluto{8, 3, 0, {}};
  for (int i = 0; i < 43; ++i) pluto.rows.push_back({0, 0, double(i % 6 + 1), 1e-6, 0, 0, 0, 0, 0});
  t.pluto = MakeTable("PLUT", 9, {}, {pluto});
  return t;
}

class TableFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("orbisto_ephemeris_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "ephemeris");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream f(dir_ / "ephemeris" / name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  void WriteSet(const TableSet& t) {
    Write("vsop87b.eph", t.vsop);
    Write("elpmpp02.eph", t.elp);
    Write("pluto.eph", t.pluto);
  }
  std::unique_ptr<PlanetaryTheory> Load(std::string* error) {
    return LoadPlanetaryTheory(dir_.string(), error);
  }
  fs::path dir_;
};

TEST(TableFile, Crc32IsZlibs) {
  const char* s = "123456789";
  EXPECT_EQ(ephemeris::Crc32(reinterpret_cast<const uint8_t*>(s), 9), 0xCBF43926u);
}

TEST_F(TableFolder, ValidSyntheticSetLoads) {
  WriteSet(ValidSet());
  std::string error;
  auto theory = Load(&error);
  ASSERT_NE(theory, nullptr) << error;
  // Planet p: L = (1 + p) + 6283 tau / (p + 1), R about 1 + p.
  const double jd = 2451545.0;
  const double r = theory->Tarvune(jd, 4, kDistance);
  EXPECT_NEAR(r, 5.0, 0.01);
  EXPECT_GE(theory->Tarvune(jd, 9, kLongitude), 0.0);
}

// Each case damages one file of a valid set; loading must fail with a reason.
TEST_F(TableFolder, CorruptOrAbsentTablesGiveNull) {
  struct Case {
    const char* name;
    const char* file;  // which file is damaged
    void (*damage)(std::vector<uint8_t>&);
    const char* reason;  // part of the expected message
  };
  const Case cases[] = {
      {"missing", "vsop87b.eph", nullptr, "cannot be opened"},
      {"missing", "elpmpp02.eph", nullptr, "cannot be opened"},
      {"missing", "pluto.eph", nullptr, "cannot be opened"},
      {"empty", "vsop87b.eph", [](std::vector<uint8_t>& b) { b.clear(); }, "too short"},
      {"header only", "elpmpp02.eph", [](std::vector<uint8_t>& b) { b.resize(32); }, "too short"},
      {"truncated by one byte", "vsop87b.eph", [](std::vector<uint8_t>& b) { b.pop_back(); },
       "counts beyond"},
      {"truncated mid-rows", "pluto.eph", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); },
       "counts beyond"},
      {"one byte too many", "pluto.eph", [](std::vector<uint8_t>& b) { b.push_back(0); },
       "longer than"},
      {"bad magic", "vsop87b.eph", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, "bad magic"},
      {"bad magic, resealed", "elpmpp02.eph",
       [](std::vector<uint8_t>& b) {
         b[7] = '2';
         Reseal(b);
       },
       "bad magic"},
      {"another kind", "pluto.eph", [](std::vector<uint8_t>& b) { std::memcpy(&b[8], "VSOP", 4); },
       "another kind"},
      {"flipped byte in a coefficient", "vsop87b.eph",
       [](std::vector<uint8_t>& b) { b[b.size() - 20] ^= 0x10; }, "checksum"},
      {"flipped byte in the directory", "elpmpp02.eph",
       [](std::vector<uint8_t>& b) { b[32 + 5 * 8 + 1] ^= 0x01; }, "checksum"},
      {"flipped byte in the checksum", "pluto.eph",
       [](std::vector<uint8_t>& b) { b[b.size() - 1] ^= 0x80; }, "checksum"},
      {"row count beyond the file, resealed", "vsop87b.eph",
       [](std::vector<uint8_t>& b) {
         b[24 + 6] = 0x10;  // total rows about 2^52
         Reseal(b);
       },
       "counts beyond"},
      {"series count beyond the file, resealed", "elpmpp02.eph",
       [](std::vector<uint8_t>& b) {
         b[20 + 3] = 0xFF;
         Reseal(b);
       },
       "counts beyond"},
      {"series rows beyond the total, resealed", "vsop87b.eph",
       [](std::vector<uint8_t>& b) {
         b[32 + 4 + 3] = 0x7F;  // first series claims 2^31 rows
         Reseal(b);
       },
       "series directory"},
      {"NaN coefficient, resealed", "pluto.eph",
       [](std::vector<uint8_t>& b) {
         const double nan = std::numeric_limits<double>::quiet_NaN();
         std::memcpy(&b[b.size() - 12], &nan, 8);
         Reseal(b);
       },
       "non-finite"},
      {"wrong column count, resealed", "elpmpp02.eph",
       [](std::vector<uint8_t>& b) {
         b[12] = 5;
         Reseal(b);
       },
       "column"},
  };
  for (const Case& c : cases) {
    TableSet t = ValidSet();
    WriteSet(t);
    const fs::path target = dir_ / "ephemeris" / c.file;
    if (c.damage) {
      std::vector<uint8_t>& b = std::string(c.file) == "vsop87b.eph"    ? t.vsop
                                : std::string(c.file) == "elpmpp02.eph" ? t.elp
                                                                        : t.pluto;
      c.damage(b);
      Write(c.file, b);
    } else {
      fs::remove(target);
    }
    std::string error;
    EXPECT_EQ(Load(&error), nullptr) << c.name << " " << c.file;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.file), std::string::npos) << c.name << ": " << error;
  }
}

// Every truncation and every single flipped bit of each file is rejected,
// and never read out of bounds (the sanitizer build checks that).
// A table file of 64 GiB (sparse: no disk used) is refused by its length,
// unread, with a reason naming it.
TEST_F(TableFolder, HugeTableIsRefusedUnread) {
  WriteSet(ValidSet());
  const fs::path huge = dir_ / "ephemeris" / "vsop87b.eph";
  fs::resize_file(huge, std::uintmax_t{64} << 30);
  std::string error;
  EXPECT_EQ(Load(&error), nullptr);
  EXPECT_NE(error.find(huge.string() + ": too large"), std::string::npos) << error;
}

TEST(TableFile, EveryTruncationAndBitFlipIsRejected) {
  const TableSet t = ValidSet();
  const struct {
    const std::vector<uint8_t>* bytes;
    const char* kind;
    int columns;
  } files[] = {{&t.vsop, "VSOP", 3}, {&t.elp, "ELPM", 6}, {&t.pluto, "PLUT", 9}};
  for (const auto& f : files) {
    ephemeris::TableFile table;
    std::string error;
    ASSERT_TRUE(ephemeris::ParseTableFile(f.bytes->data(), f.bytes->size(), f.kind, f.columns,
                                          &table, &error))
        << error;
    for (size_t n = 0; n < f.bytes->size(); ++n) {
      std::vector<uint8_t> cut(f.bytes->begin(),
                               f.bytes->begin() + long(n));  // own buffer, exact size
      EXPECT_FALSE(
          ephemeris::ParseTableFile(cut.data(), cut.size(), f.kind, f.columns, &table, &error))
          << f.kind << " cut to " << n;
    }
    for (size_t i = 0; i < f.bytes->size(); ++i) {
      for (int bit = 0; bit < 8; ++bit) {
        std::vector<uint8_t> b = *f.bytes;
        b[i] ^= uint8_t(1 << bit);
        EXPECT_FALSE(
            ephemeris::ParseTableFile(b.data(), b.size(), f.kind, f.columns, &table, &error))
            << f.kind << " byte " << i << " bit " << bit;
      }
    }
  }
}

// Structurally valid files whose content is not a complete theory.
TEST_F(TableFolder, IncompleteTablesGiveNull) {
  {
    TableSet t = ValidSet();  // Neptune without a distance series
    std::vector<Series> vsop;
    for (int p = 0; p < 8; ++p)
      for (int c = 0; c < 3; ++c)
        if (p != 7 || c != 2) vsop.push_back({p, c, 0, {{1.0, 0.0, 0.0}}});
    t.vsop = MakeTable("VSOP", 3, {}, vsop);
    WriteSet(t);
    std::string error;
    EXPECT_EQ(Load(&error), nullptr);
    EXPECT_NE(error.find("lacks"), std::string::npos) << error;
  }
  {
    TableSet t = ValidSet();  // Pluto with 42 rows
    Series pluto{8, 3, 0, std::vector<std::vector<double>>(42, std::vector<double>(9, 0.0))};
    t.pluto = MakeTable("PLUT", 9, {}, {pluto});
    WriteSet(t);
    std::string error;
    EXPECT_EQ(Load(&error), nullptr);
    EXPECT_NE(error.find("pluto.eph"), std::string::npos) << error;
  }
  {
    TableSet t = ValidSet();  // the Moon without W1
    t.elp = MakeTable("ELPM", 6, {}, {{9, 0, 0, {{1, 0, 0, 0, 0, 0}}}});
    WriteSet(t);
    std::string error;
    EXPECT_EQ(Load(&error), nullptr);
    EXPECT_NE(error.find("elpmpp02.eph"), std::string::npos) << error;
  }
  {
    std::string error;  // no folder at all
    EXPECT_EQ(LoadPlanetaryTheory((dir_ / "nowhere").string(), &error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

// The real tables, damaged: the loader's checks hold on the real layout too.
TEST_F(TableFolder, RealTablesDamagedGiveNull) {
  if (!fs::exists(DataDir() + "/ephemeris")) GTEST_SKIP() << "no " << DataDir() << "/ephemeris";
  for (const char* name : {"vsop87b.eph", "elpmpp02.eph", "pluto.eph"}) {
    std::ifstream f(DataDir() + "/ephemeris/" + name, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)),
                               std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 100u) << name;
    for (int variant = 0; variant < 3; ++variant) {
      for (const char* n : {"vsop87b.eph", "elpmpp02.eph", "pluto.eph"})
        fs::copy_file(DataDir() + "/ephemeris/" + n, dir_ / "ephemeris" / n,
                      fs::copy_options::overwrite_existing);
      std::vector<uint8_t> b = bytes;
      if (variant == 0) b.resize(b.size() - 8);
      if (variant == 1) b[b.size() / 2] ^= 0x04;
      if (variant == 2) b[3] ^= 0x20;
      Write(name, b);
      std::string error;
      EXPECT_EQ(Load(&error), nullptr) << name << " variant " << variant;
      EXPECT_NE(error.find(name), std::string::npos) << error;
    }
  }
}

// ---------------------------------------------------------------------------
// The real theory

TEST(Ephemeris, LoadsTheChosenTruncation) {
  REQUIRE_DATA();
  // tools/ephemeris/make_tables.py: Mercury-Mars and the Earth at 1e-8,
  // Jupiter-Neptune at 1e-7, the Moon at 0.003" / 0.3 km.
  const size_t planets[8] = {805, 467, 648, 1474, 620, 900, 667, 227};
  for (int p = 0; p < 8; ++p) EXPECT_EQ(eph.PlanetTermCount(p), planets[p]) << p;
  EXPECT_EQ(eph.MoonTermCount(), 890u + 455u + 86u);
}

// JPL DE405, geometric, mean ecliptic and equinox of date (values published
// with the coefficient source) at two instants of Terrestrial Time. Tolerances:
// the measured error of the chosen truncation plus 0.1".
TEST(Ephemeris, MatchesDe405) {
  REQUIRE_DATA();
  struct Ref {
    double lon, lat, r;
  };
  const double jdUT[2] = {UTForTT(2440423.5), UTForTT(2469807.5)};
  const Ref ref[10][2] = {
      {{110.1209557, 6.1999655, 0.316373538}, {124.5329346, 6.7881157, 0.324682967}},
      {{2.8706275, -3.2554103, 0.726354613}, {281.9393962, -1.4259439, 0.727560419}},
      {{298.0630255, 0.0000938, 1.016074901}, {100.7491335, -0.0001030, 0.983349323}},
      {{278.3172998, -1.3963185, 1.437692543}, {198.7712352, 0.9574341, 1.623547473}},
      {{190.3067995, 1.3059229, 5.453264388}, {117.8406001, 0.3768203, 5.241358962}},
      {{31.8976329, -2.4614918, 9.256678266}, {299.2110668, -0.2227906, 9.984812452}},
      {{183.5240356, 0.7278010, 18.309521346}, {167.8310426, 0.7712947, 18.284008290}},
      {{237.7159826, 1.7016884, 30.323909952}, {54.9822933, -1.7226072, 29.816800784}},
      {{174.5726409, 15.5765982, 31.763395094}, {338.7001976, -12.8516734, 41.433949040}},
      {{189.8421091, -1.5323536, 0.002598441}, {18.6607630, 3.3919347, 0.002531237}},
  };
  // Arcseconds, and parts per million of the distance (Moon: km). Measured
  // here at most 0.03" for Mercury-Mars and the Earth (after the 0.07" frame
  // offset), 0.35" Jupiter-Saturn, 1.0" Uranus, 2.8" Neptune, 0.05" Pluto,
  // 0.05" and 1.7 km the Moon.
  const double tolAngle[10] = {0.15, 0.15, 0.15, 0.15, 0.64, 0.80, 1.92, 3.38, 0.18, 0.25};
  const double tolDistance[10] = {0.5, 0.5, 0.5, 0.5, 2.0, 2.0, 5.0, 5.0, 1.0, 4.2};
  for (int b = 0; b < 10; ++b) {
    for (int k = 0; k < 2; ++k) {
      const Ref& e = ref[b][k];
      const double lon = theory->Tarvune(jdUT[k], b, kLongitude);
      const double lat = theory->Tarvune(jdUT[k], b, kLatitude);
      const double r = theory->Tarvune(jdUT[k], b, kDistance);
      EXPECT_LT(SeparationArcsec(lon, lat, e.lon * kDeg, e.lat * kDeg), tolAngle[b])
          << "body " << b << " case " << k;
      if (b == 9) {
        EXPECT_NEAR(r * ephemeris::kKmPerAu, e.r * ephemeris::kKmPerAu, tolDistance[b]) << k;
      } else {
        EXPECT_NEAR(r / e.r - 1.0, 0.0, tolDistance[b] * 1e-6) << "body " << b << " case " << k;
      }
    }
  }
}

// Meeus, Astronomical Algorithms (1998): examples 32.a (Venus), 37.a (Pluto)
// and 47.a (the Moon).
TEST(Ephemeris, MeeusWorkedExamples) {
  REQUIRE_DATA();
  const Spherical pluto = eph.PlutoSeries(2448908.5);  // 1992 Oct 13.0 TT, before rotation
  EXPECT_NEAR(pluto.longitude / kDeg, 232.74071, 0.000005);
  EXPECT_NEAR(pluto.latitude / kDeg, 14.58782, 0.000005);
  EXPECT_NEAR(pluto.distance, 29.711111, 0.0000005);

  const Spherical venus = AtTT(eph, 2448976.5, 1);  // 1992 Dec 20.0 TT
  EXPECT_NEAR(venus.longitude / kDeg, 26.11428, 1.0 / 3600);
  EXPECT_NEAR(venus.latitude / kDeg, -2.62070, 1.0 / 3600);
  EXPECT_NEAR(venus.distance, 0.724603, 3e-6);

  const Spherical moon = AtTT(eph, 2448724.5, 9);  // 1992 April 12.0 TT
  EXPECT_NEAR(moon.longitude / kDeg, 133.162655, 2.0 / 3600);
  EXPECT_NEAR(moon.latitude / kDeg, -3.229126, 2.0 / 3600);
  EXPECT_NEAR(moon.distance * ephemeris::kKmPerAu, 368409.7, 10.0);
}

struct FixtureRow {
  std::string kind;
  double jdTT;
  int body;
  double lon, lat, r;  // degrees, AU
};

std::vector<FixtureRow> ReadFixture() {
  const fs::path path = fs::path(ORBISTO_TESTS_DIR) / "core" / "fixtures" / "ephem_fixture.csv";
  std::ifstream f(path);
  EXPECT_TRUE(f.good()) << path;
  std::vector<FixtureRow> rows;
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream in(line);
    FixtureRow r;
    in >> r.kind >> r.jdTT >> r.body >> r.lon >> r.lat >> r.r;
    EXPECT_FALSE(in.fail()) << line;
    rows.push_back(r);
  }
  return rows;
}

// PyEphem at equal Terrestrial Time, 40 instants 1900-2100. The Moon is taken
// at t - r/c: PyEphem's Moon includes the light time.
TEST(Ephemeris, AgreesWithPyEphem) {
  REQUIRE_DATA();
  const std::vector<FixtureRow> rows = ReadFixture();
  const double tolAngle[10] = {2, 2, 2, 2, 2, 2, 5, 5, 25, 2};  // arcseconds
  // PyEphem's own truncated series set the distance limits (its Mercury is
  // 6 ppm off in places); distances in ppm, the Moon's in km below.
  const double tolDistance[10] = {8, 4, 4, 4, 4, 4, 4, 4, 35, 0};
  double worstAngle[10] = {}, worstDistance[10] = {};
  int count = 0;
  for (const FixtureRow& row : rows) {
    if (row.kind != "in") continue;
    ++count;
    Spherical p = AtTT(eph, row.jdTT, row.body);
    if (row.body == 9) {
      const double lightTime = p.distance * ephemeris::kKmPerAu / 299792.458 / kSecondsPerDay;
      p = AtTT(eph, row.jdTT - lightTime, 9);
    }
    const double sep = SeparationArcsec(p.longitude, p.latitude, row.lon * kDeg, row.lat * kDeg);
    const double dr = row.body == 9 ? std::fabs(p.distance - row.r) * ephemeris::kKmPerAu
                                    : std::fabs(p.distance / row.r - 1.0) * 1e6;
    worstAngle[row.body] = std::max(worstAngle[row.body], sep);
    worstDistance[row.body] = std::max(worstDistance[row.body], dr);
    EXPECT_LT(sep, tolAngle[row.body]) << "body " << row.body << " at JD(TT) " << row.jdTT;
    if (row.body == 9) {
      EXPECT_LT(dr, 10.0) << "Moon distance (km) at JD(TT) " << row.jdTT;
    } else {
      EXPECT_LT(dr, tolDistance[row.body]) << "body " << row.body << " at JD(TT) " << row.jdTT;
    }
  }
  EXPECT_EQ(count, 400);
  std::ostringstream report;
  for (int b = 0; b < 10; ++b)
    report << "body " << b << ": " << worstAngle[b] << "\" " << worstDistance[b]
           << (b == 9 ? " km\n" : " ppm\n");
  std::printf("worst differences from PyEphem:\n%s", report.str().c_str());
}

// Measured: 18" after 185 years before 1885, 183" after 141 years after 2099.
double PlutoOutsideTolerance(double years) { return 25.0 + 1.5 * years; }

// Equal TT through the UT interface: Tarvune converts once with our Delta T.
TEST(Ephemeris, TarvuneIsTheTTEvaluationAtUTPlusDeltaT) {
  REQUIRE_DATA();
  for (double jdUT : {2415020.3, 2451545.0, 2460390.375, 2488000.9}) {
    const double jdTT = jdUT + ephemeris::DeltaTForJulianDayUT(jdUT) / kSecondsPerDay;
    for (int b = 0; b < 10; ++b) {
      const Spherical p = AtTT(eph, jdTT, b);
      EXPECT_EQ(theory->Tarvune(jdUT, b, kLongitude), p.longitude) << b;
      EXPECT_EQ(theory->Tarvune(jdUT, b, kLatitude), p.latitude) << b;
      EXPECT_EQ(theory->Tarvune(jdUT, b, kDistance), p.distance) << b;
    }
    EXPECT_NEAR(UTForTT(jdTT), jdUT, 1e-9);
  }
}

// Pluto outside 1885-2099: the osculating barycentric orbit, continuous at the
// ends, and close to PyEphem's fitted theory for a century and a half.
TEST(Ephemeris, PlutoOutsideTheSeriesRange) {
  REQUIRE_DATA();
  // Just outside either end the orbit follows the series (which itself goes
  // on smoothly for a while): same position and motion at the joint.
  for (double edge : {ephemeris::kPlutoSeriesFirst, ephemeris::kPlutoSeriesLast}) {
    const double outward = edge == ephemeris::kPlutoSeriesFirst ? -1.0 : 1.0;
    const Spherical at = eph.PlutoJ2000(edge), series = eph.PlutoSeries(edge);
    EXPECT_EQ(at.longitude, series.longitude);
    for (double days : {1e-3, 1.0, 30.0}) {
      const Spherical o = eph.PlutoJ2000(edge + outward * days);
      const Spherical s = eph.PlutoSeries(edge + outward * days);
      EXPECT_LT(SeparationArcsec(o.longitude, o.latitude, s.longitude, s.latitude),
                days < 10 ? 0.001 : 0.01)
          << edge << " " << days;
      EXPECT_NEAR(o.distance, s.distance, 1e-7) << edge << " " << days;
    }
  }
  const std::vector<FixtureRow> rows = ReadFixture();
  int count = 0;
  for (const FixtureRow& row : rows) {
    if (row.kind != "out") continue;
    ++count;
    const Spherical p = AtTT(eph, row.jdTT, 8);
    ASSERT_TRUE(std::isfinite(p.longitude) && std::isfinite(p.latitude) &&
                std::isfinite(p.distance));
    const double years = std::min(std::fabs(row.jdTT - ephemeris::kPlutoSeriesFirst),
                                  std::fabs(row.jdTT - ephemeris::kPlutoSeriesLast)) /
                         365.25;
    const double sep = SeparationArcsec(p.longitude, p.latitude, row.lon * kDeg, row.lat * kDeg);
    std::printf("Pluto %.1f years outside: %.1f\" from PyEphem, distance %.1f ppm\n", years, sep,
                (p.distance / row.r - 1) * 1e6);
    EXPECT_LT(sep, PlutoOutsideTolerance(years)) << "JD(TT) " << row.jdTT;
  }
  EXPECT_EQ(count, 8);
  // Far away the orbit still gives a position, never NaN.
  for (double jd : {1e6, 2e6, 3e6, 4e6}) {
    const Spherical p = AtTT(eph, jd, 8);
    EXPECT_TRUE(std::isfinite(p.longitude) && p.distance > 29 && p.distance < 50) << jd;
  }
}

// ---------------------------------------------------------------------------
// Behaviour of Tarvune

TEST(Tarvune, LongitudeInRangeAndContinuousAcrossZero) {
  REQUIRE_DATA();
  for (double jd = 2415020.5; jd < 2488069.5; jd += 997.3) {
    for (int b = 0; b < 10; ++b) {
      const double lon = theory->Tarvune(jd, b, kLongitude);
      EXPECT_GE(lon, 0.0) << b;
      EXPECT_LT(lon, 2 * kPi) << b;
      EXPECT_LE(std::fabs(theory->Tarvune(jd, b, kLatitude)), kPi / 2) << b;
      EXPECT_GT(theory->Tarvune(jd, b, kDistance), 0.0) << b;
    }
  }
  // The Earth crosses longitude 0 near 2024 September 22 (the Sun at 180 degrees).
  double prev = theory->Tarvune(2460574.0, kEarth, kLongitude);
  bool crossed = false;
  for (double jd = 2460574.01; jd < 2460577.0; jd += 0.01) {
    const double lon = theory->Tarvune(jd, kEarth, kLongitude);
    double step = lon - prev;
    if (step < -kPi) {
      step += 2 * kPi;
      crossed = true;
    }
    EXPECT_GT(step, 0.0095 * kDeg) << jd;  // 0.95 to 1.03 degree per day
    EXPECT_LT(step, 0.0103 * kDeg) << jd;
    prev = lon;
  }
  EXPECT_TRUE(crossed);
}

TEST(Tarvune, CallOrderAndRepeatsDoNotChangeResults) {
  REQUIRE_DATA();
  const double jds[3] = {2451545.0, 2460390.375, 2433282.5};
  double fresh[3][10][3];
  for (int k = 0; k < 3; ++k)
    for (int b = 0; b < 10; ++b)
      for (int q = 0; q < 3; ++q) {
        std::string error;
        auto own = LoadPlanetaryTheory(DataDir(), &error);
        ASSERT_NE(own, nullptr) << error;
        fresh[k][b][q] = own->Tarvune(jds[k], b, q);
      }
  // One object, asked in a scrambled order, several times.
  std::string error;
  auto shared = LoadPlanetaryTheory(DataDir(), &error);
  ASSERT_NE(shared, nullptr) << error;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 90; ++i) {
      const int n = (i * 37 + round * 11) % 90;
      const int k = n % 3, b = (n / 3) % 10, q = (n / 30 + round) % 3;
      EXPECT_EQ(shared->Tarvune(jds[k], b, q), fresh[k][b][q]) << k << " " << b << " " << q;
    }
  }
}

TEST(Tarvune, ThreeQuantitiesCostOneEvaluation) {
  REQUIRE_DATA();
  std::string error;
  auto own = LoadPlanetaryTheory(DataDir(), &error);
  ASSERT_NE(own, nullptr) << error;
  const auto* t = static_cast<const EphemerisTheory*>(own.get());
  // ComputeSkyState's pattern: the Earth, the Moon's distance, then every body.
  const double jd = 2460390.375;
  for (int q = 0; q < 3; ++q) t->Tarvune(jd, kEarth, q);
  t->Tarvune(jd, kMoon, kDistance);
  for (int b = 0; b < 10; ++b)
    for (int q : {1, 0, 2}) t->Tarvune(jd, b, q);
  EXPECT_EQ(t->evaluations(), 10);
  t->Tarvune(jd + 1e-6, kMars, kLongitude);  // a new instant is a new evaluation
  t->Tarvune(jd, kMars, kLongitude);         // and Mars's last one is gone
  EXPECT_EQ(t->evaluations(), 12);
  t->Tarvune(jd, kVenus, kDistance);  // Venus kept its own
  EXPECT_EQ(t->evaluations(), 12);
}

TEST(Tarvune, InvalidBodyOrQuantityGivesNaN) {
  REQUIRE_DATA();
  EXPECT_TRUE(std::isnan(theory->Tarvune(2451545.0, -1, 0)));
  EXPECT_TRUE(std::isnan(theory->Tarvune(2451545.0, 10, 0)));
  EXPECT_TRUE(std::isnan(theory->Tarvune(2451545.0, 3, -1)));
  EXPECT_TRUE(std::isnan(theory->Tarvune(2451545.0, 3, 3)));
  EXPECT_TRUE(std::isnan(theory->Tarvune(std::numeric_limits<double>::quiet_NaN(), 3, 0)));
  EXPECT_TRUE(std::isfinite(theory->Tarvune(2451545.0, 3, 0)));  // still fine afterwards
}

// The whole chain: at the March equinox of 2024 (03:06 UT) the Sun's apparent
// longitude is 0, its geometric one 0.007 degree (aberration and nutation);
// by 21:00 UT it has moved 0.74 degree along the ecliptic.
TEST(Tarvune, ComputeSkyStateAtTheEquinox) {
  REQUIRE_DATA();
  std::string error;
  SkyState s;
  s.planetLibrary = LoadPlanetaryTheory(DataDir(), &error);
  ASSERT_NE(s.planetLibrary, nullptr) << error;
  s.year = 2024;
  s.month = 3;
  s.day = 20;
  s.hour = 3;
  s.minute = 6;
  ComputeSkyState(s);
  EXPECT_NEAR(std::remainder(s.earthLongitude - kPi, 2 * kPi) / kDeg, 0.007, 0.003);
  EXPECT_NEAR(s.bodies[kSun].geoDeclination / kDeg, 0.0, 0.003);
  EXPECT_NEAR(s.bodies[kSun].distance, 0.99586, 0.00002);
  s.hour = 21;
  s.minute = 0;
  ComputeSkyState(s);
  EXPECT_NEAR(std::remainder(s.earthLongitude - kPi, 2 * kPi) / kDeg, 0.7475, 0.003);
  EXPECT_GT(s.bodies[kMoon].distance, 0.0024);
  EXPECT_LT(s.bodies[kMoon].distance, 0.0028);
}

}  // namespace
}  // namespace orbisto
