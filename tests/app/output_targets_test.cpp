// Where the headless commands write: a device or a FIFO named as an output is
// written in place and stays what it is after every command that writes a
// file; a folder or an empty path is refused before any work; and a standard
// output that cannot take the command's text is a failure, not a success.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>

#include "app/run_orbisto.h"
#include "test_data.h"

namespace {

namespace fs = std::filesystem;
using orbisto::testing::CommandRun;
using orbisto::testing::RunOrbisto;

// Every option of every command that writes a file, and how its document begins.
struct Output {
  const char* command;  // the command and its options, without the output
  const char* option;
  std::string head;
};

std::vector<Output> Outputs() {
  const std::string at = " --at 2024-03-20T21:00:00 --utc-offset 1 --lat 48.85 --lon 2.35";
  static const std::string render = "render" + at + " --size 200x150";
  static const std::string report = "report" + at + " --object Jupiter";
  static const std::string ephemeris =
      "ephemeris --from 2024-03-20 --days 2 --lat 48.85 --lon 2.35";
  return {
      {render.c_str(), "--out", "\x89PNG"},
      {render.c_str(), "--pdf", "%PDF-"},
      {report.c_str(), "--rtf", "{\\rtf1"},
      {report.c_str(), "--pdf", "%PDF-"},
      {ephemeris.c_str(), "--rtf", "{\\rtf1"},
      {ephemeris.c_str(), "--pdf", "%PDF-"},
      {ephemeris.c_str(), "--ics", "BEGIN:VCALENDAR"},
  };
}

// The program's own lines of a run's output (the platform may add warnings).
long OwnLines(const std::string& out) {
  long lines = 0;
  for (std::size_t at = 0; at < out.size(); at = out.find('\n', at) + 1) {
    lines += out.compare(at, 7, "orbisto") == 0;
    if (out.find('\n', at) == std::string::npos) break;
  }
  return lines;
}

mode_t TypeOf(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

class OutputTargets : public ::testing::Test {
 protected:
  void SetUp() override {
    ORBISTO_SKIP_WITHOUT_DATA("ephemeris");
    ORBISTO_SKIP_WITHOUT_DATA("bsc5/50.dat");
    dir_ = fs::temp_directory_path() /
           ("orbisto-outputs-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  static CommandRun Run(const Output& o, const std::string& path) {
    return RunOrbisto(std::string(o.command) + " --data '" + orbisto::test::DataFolder() + "' " +
                      o.option + " '" + path + "'");
  }
  fs::path dir_;
};

TEST_F(OutputTargets, AFifoGetsTheWholeDocumentAndStaysAFifo) {
  for (const Output& o : Outputs()) {
    SCOPED_TRACE(std::string(o.command) + " " + o.option);
    const fs::path fifo = dir_ / "pipe";
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto reader = std::async(std::launch::async, [&fifo] {
      std::string got;
      const int fd = ::open(fifo.c_str(), O_RDONLY);
      char buffer[65536];
      for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        got.append(buffer, static_cast<std::size_t>(n));
      if (fd >= 0) ::close(fd);
      return got;
    });
    const CommandRun r = Run(o, fifo.string());
    EXPECT_EQ(r.status, 0) << r.out;
    if (r.status != 0) {  // nobody opened the writing side: let the reader go
      const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
    const std::string got = reader.get();
    EXPECT_EQ(got.rfind(o.head, 0), 0u) << got.substr(0, 40);
    EXPECT_EQ(TypeOf(fifo), static_cast<mode_t>(S_IFIFO));
  }
}

// As root, character devices made for the test: the null device takes every
// document, the full one makes every command fail (status 1: nothing wrong
// with the input); both stay devices.
TEST_F(OutputTargets, CharacterDevicesStayDevices) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  const struct {
    const char* name;
    unsigned minor;  // of the memory devices, major 1
    int status;
  } devices[] = {{"null", 3, 0}, {"full", 7, 1}};
  for (const auto& d : devices) {
    const fs::path node = dir_ / d.name;
    ASSERT_EQ(::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, d.minor)), 0);
    for (const Output& o : Outputs()) {
      SCOPED_TRACE(std::string(d.name) + ": " + o.command + " " + o.option);
      const CommandRun r = Run(o, node.string());
      EXPECT_EQ(r.status, d.status) << r.out;
      EXPECT_EQ(OwnLines(r.out), d.status == 0 ? 0 : 1) << r.out;
      EXPECT_EQ(TypeOf(node), static_cast<mode_t>(S_IFCHR));
    }
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(OutputTargets, FoldersAndEmptyPathsAreRefusedInOneLine) {
  for (const Output& o : Outputs()) {
    for (const std::string& path : {std::string(), dir_.string()}) {
      SCOPED_TRACE(std::string(o.command) + " " + o.option + " '" + path + "'");
      const CommandRun r = Run(o, path);
      EXPECT_EQ(r.status, 2) << r.out;
      EXPECT_EQ(OwnLines(r.out), 1) << r.out;
      EXPECT_NE(r.out.find(o.option), std::string::npos) << r.out;
    }
  }
  EXPECT_TRUE(fs::is_empty(dir_));
}

// The command's standard output into `redirect` (a shell redirection), its
// standard error read back.
CommandRun RunWithStdout(const std::string& args, const std::string& redirect,
                         const std::string& prefix = {}) {
  const std::string cmd = prefix + std::string(ORBISTO_BINARY) + " " + args + " 2>&1 " + redirect;
  CommandRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
  const int w = pclose(p);
  r.status = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
  return r;
}

TEST_F(OutputTargets, AStandardOutputThatCannotBeWrittenIsAFailure) {
  const std::string data = " --data '" + orbisto::test::DataFolder() + "'";
  const std::string at = " --at 2024-03-20T21:00:00 --utc-offset 1 --lat 48.85 --lon 2.35";
  const std::string commands[] = {
      "sky" + data + at,
      "report" + data + at + " --object Jupiter",
      "ephemeris" + data + " --from 2024-03-20 --days 2",
      "ephemeris" + data + " --from 2024-03-20 --days 2 --json",
      "catalogs" + data,
      "--help",
      "sky --help",
  };
  for (const std::string& c : commands) {
    SCOPED_TRACE(c);
    const CommandRun full = RunWithStdout(c, ">/dev/full");
    EXPECT_EQ(full.status, 1) << full.out;
    EXPECT_NE(full.out.find("cannot write the standard output"), std::string::npos) << full.out;
    EXPECT_EQ(OwnLines(full.out), 1) << full.out;
  }
  // A file size limit of one block: the JSON of `sky` does not fit.
  const fs::path cut = dir_ / "sky.json";
  const CommandRun limited =
      RunWithStdout("sky" + data + at, ">'" + cut.string() + "'", "ulimit -f 1; ");
  EXPECT_EQ(limited.status, 1) << limited.out;
  EXPECT_NE(limited.out.find("cannot write the standard output"), std::string::npos) << limited.out;
}

}  // namespace
