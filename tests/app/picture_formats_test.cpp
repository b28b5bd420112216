// Pictures of the render command in the format their extension names, read
// back by Qt's readers; unknown extensions refused before anything is drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>
#include <QSvgRenderer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/picture_files.h"
#include "app/run_orbisto.h"
#include "qt_application.h"
#include "test_data.h"

namespace {

using orbisto::PictureFormat;
using orbisto::testing::CommandRun;
using orbisto::testing::RunOrbisto;

// The process id in the name keeps test runs going on at the same time apart. A folder that
// already exists is accepted and not emptied, so each test takes a name of its own and removes the
// folder when it ends.
std::filesystem::path TempDir(const char* name) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

// Reads in binary, so the bytes come back unchanged. A file that cannot be opened gives an empty
// string, which then fails the check of its first bytes.
std::string Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Case does not matter and only the last extension counts: "a.png.txt" is unknown, and the dot in
// "dir.v2/a.JPEG" belongs to the folder. "/dev/null" has no extension yet counts as PNG, unlike
// "chart".
TEST(PictureFormats, ExtensionsNameTheirFormat) {
  const struct {
    const char* path;
    PictureFormat format;
  } cases[] = {{"a.png", PictureFormat::kPng},         {"a.PNG", PictureFormat::kPng},
               {"a.jpg", PictureFormat::kJpeg},        {"dir.v2/a.JPEG", PictureFormat::kJpeg},
               {"a.webp", PictureFormat::kWebp},       {"a.svg", PictureFormat::kSvg},
               {"a.xyz", PictureFormat::kUnknown},     {"a.bmp", PictureFormat::kUnknown},
               {"a.png.txt", PictureFormat::kUnknown}, {"chart", PictureFormat::kUnknown},
               {"a.", PictureFormat::kUnknown},        {"/dev/null", PictureFormat::kPng}};
  for (const auto& c : cases) EXPECT_EQ(orbisto::PictureFormatOfPath(c.path), c.format) << c.path;
}

// Each format written by the command and read back at the size asked for;
// the JPEG file holds JPEG bytes, and its quality changes its size.
TEST(PictureFormats, EachFormatReadsBackAtItsSize) {
  ORBISTO_SKIP_WITHOUT_DATA("bsc5/50.dat");
  orbisto::testing::EnsureApplication();
  const std::filesystem::path dir = TempDir("orbisto-formats");
  const struct {
    const char* name;
    const char* options;
    const char* readerFormat;  // QImageReader's name; null: SVG
    const char* magic;         // the file's first bytes
  } cases[] = {
      {"chart.png", "", "png", "\x89PNG"},
      {"chart.jpg", "", "jpeg", "\xFF\xD8\xFF"},
      {"chart.JPEG", "--quality 95", "jpeg", "\xFF\xD8\xFF"},
      {"low.jpg", "--quality 5", "jpeg", "\xFF\xD8\xFF"},
      {"chart.webp", "--quality 80", "webp", "RIFF"},
      {"chart.svg", "", nullptr, "<?xml"},
      {"planets.svg", "--solar-system", nullptr, "<?xml"},
      {"planets.jpg", "--solar-system", "jpeg", "\xFF\xD8\xFF"},
  };
  // Asked of the Qt in this test process, so it speaks for the command only as long as both find
  // the same image plugins.
  const bool webp = QImageWriter::supportedImageFormats().contains("webp");
  for (const auto& c : cases) {
    if (std::string(c.name).ends_with(".webp") && !webp) continue;  // Qt without the plugin
    const std::filesystem::path out = dir / c.name;
    const CommandRun r =
        RunOrbisto(std::string("render --at 2024-01-15T21:00:00 --utc-offset 1 --size 320x200 ") +
                   c.options + " --out " + out.string());
    ASSERT_EQ(r.status, 0) << c.name << ": " << r.out;
    const std::string bytes = Bytes(out);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; the same bytes further on would give npos.
    EXPECT_EQ(bytes.rfind(c.magic, 0), 0u) << c.name;
    if (c.readerFormat) {
      QImageReader reader(QString::fromStdString(out.string()));
      // Asked before read(), while the reader still has a picture ahead of it to identify.
      EXPECT_EQ(reader.format(), QByteArray(c.readerFormat)) << c.name;
      const QImage img = reader.read();
      // A failed read gives a null image of size 0x0, so this also catches a damaged file, and the
      // reader's error says why.
      EXPECT_EQ(img.size(), QSize(320, 200))
          << c.name << ": " << reader.errorString().toStdString();
    } else {
      QSvgRenderer svg(QString::fromStdString(out.string()));
      ASSERT_TRUE(svg.isValid()) << c.name;
      EXPECT_EQ(svg.defaultSize(), QSize(320, 200)) << c.name;
      // Drawn in vectors (paths, polylines, ellipses), no embedded picture.
      int shapes = 0;
      // Counts opening tags only, since "</path" does not contain "<path". Each search resumes one
      // byte after the last hit, so it moves on and ends at npos.
      for (const char* tag : {"<path", "<polyline", "<ellipse", "<circle", "<rect"})
        for (size_t at = bytes.find(tag); at != std::string::npos; at = bytes.find(tag, at + 1))
          ++shapes;
      EXPECT_GT(shapes, 20) << c.name;
      EXPECT_EQ(bytes.find("<image"), std::string::npos) << c.name;
    }
  }
  // Both files show the same sky at the same size, so only the quality, 5 against 95, sets them
  // apart.
  EXPECT_LT(std::filesystem::file_size(dir / "low.jpg"),
            std::filesystem::file_size(dir / "chart.JPEG"));
  std::filesystem::remove_all(dir);
}

// Refused before anything is drawn: status 2, one line, no file (nor a
// temporary one) left behind.
TEST(PictureFormats, UnknownExtensionsAndMisplacedQualityAreRefused) {
  // A folder apart from the other test's, because the check below wants it wholly empty.
  const std::filesystem::path dir = TempDir("orbisto-formats-refused");
  const struct {
    const char* name;
    const char* options;
  } cases[] = {{"chart.xyz", ""},
               {"chart.bmp", ""},
               {"chart", ""},
               {"chart.png.tmp", ""},
               {"chart.png", "--quality 50"},
               {"chart.svg", "--quality 50"},
               {"chart.jpg", "--quality 101"},
               {"chart.jpg", "--quality -1"},
               {"chart.jpg", "--quality high"}};
  for (const auto& c : cases) {
    // Needs no star data, unlike the test above, since the refusal must come before any drawing.
    const CommandRun r = RunOrbisto(std::string("render --size 320x200 ") + c.options + " --out " +
                                    (dir / c.name).string());
    EXPECT_EQ(r.status, 2) << c.name << " " << c.options << ": " << r.out;
    // The output holds standard error too, so a stray warning would also break the count of one
    // line.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.name << ": " << r.out;
    // Looking at the whole folder catches a leftover under any name, and checking after each run
    // ties it to its case.
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << c.name;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
