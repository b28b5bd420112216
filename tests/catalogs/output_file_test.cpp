// Writing whole files: ordinary files replaced at once, devices and FIFOs
// written in place and left what they are, folders and empty paths refused.
#include "catalogs/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

namespace orbisto {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

mode_t TypeOf(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Reads a FIFO to its end on a thread of its own, as a program reading the
// other side would.
std::future<std::string> DrainFifo(const fs::path& fifo) {
  return std::async(std::launch::async, [fifo] {
    std::string got;
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    if (fd < 0) return got;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
      got.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return got;
  });
}

class OutputFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  fs::path Path(const char* name) const { return fs::path(dir_.path().toStdString()) / name; }
  QTemporaryDir dir_;
};

TEST_F(OutputFile, OrdinaryFilesAreReplacedWholeAndLinksFollowed) {
  const fs::path file = Path("chart.rtf"), link = Path("link.rtf");
  std::ofstream(file) << "old contents, longer than the new ones";
  fs::create_symlink(file, link);
  std::string why;
  ASSERT_TRUE(WriteOutputFile(link.string(), "new", &why)) << why;
  EXPECT_EQ(Read(file), "new");
  EXPECT_TRUE(fs::is_symlink(link));
  ASSERT_TRUE(WriteOutputFile(Path("fresh.ics").string(), "calendar"));
  EXPECT_EQ(Read(Path("fresh.ics")), "calendar");
  EXPECT_EQ(std::distance(fs::directory_iterator(Path("")), fs::directory_iterator()), 3);
}

TEST_F(OutputFile, AFifoIsWrittenInPlaceAndStaysAFifo) {
  const fs::path fifo = Path("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string bytes(200000, 'x');  // more than a pipe holds at once
  auto reader = DrainFifo(fifo);
  std::string why;
  EXPECT_TRUE(WriteOutputFile(fifo.string(), bytes, &why)) << why;
  EXPECT_EQ(reader.get(), bytes);
  EXPECT_EQ(TypeOf(fifo), static_cast<mode_t>(S_IFIFO));
}

// Character devices made here (as root): one that swallows everything, one
// that is always full. Both stay devices; the full one is a failure.
TEST_F(OutputFile, CharacterDevicesAreWrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  const struct {
    const char* name;
    unsigned minor;  // of the memory devices, major 1
    bool written;
  } cases[] = {{"null", 3, true}, {"full", 7, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path node = Path(c.name);
    ASSERT_EQ(::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, c.minor)), 0);
    std::string why;
    EXPECT_EQ(WriteOutputFile(node.string(), std::string(10000, 'y'), &why), c.written) << why;
    EXPECT_EQ(TypeOf(node), static_cast<mode_t>(S_IFCHR));
    if (!c.written) {
      EXPECT_NE(why.find(c.name), std::string::npos) << why;
    }
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(Path("")), fs::directory_iterator()), 2);
}

TEST_F(OutputFile, FoldersAndEmptyPathsAreRefused) {
  const struct {
    std::string path;
    const char* says;
  } cases[] = {
      {"", "no file name given"},
      {Path("").string(), "is a folder"},
      {"/", "is a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_NE(OutputPathProblem(c.path).find(c.says), std::string::npos);
    std::string why;
    EXPECT_FALSE(WriteOutputFile(c.path, "x", &why));
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
  EXPECT_EQ(OutputPathProblem(Path("new.pdf").string()), "");
  EXPECT_TRUE(fs::is_empty(Path("")));
}

}  // namespace
}  // namespace orbisto
