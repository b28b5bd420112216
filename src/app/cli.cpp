#include "app/cli.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/catalogs_command.h"
#include "app/cli_options.h"
#include "app/ephemeris_command.h"
#include "app/render_command.h"
#include "app/report_command.h"
#include "app/sky_command.h"
#include "catalogs/element_files.h"
#include "catalogs/file_read.h"
#include "catalogs/user_folders.h"
#include "core/planetary_theory.h"
#include "core/sky_state.h"
#include "core/string_table.h"

namespace orbisto {

namespace {

constexpr int kStandardOutputFailed = 60602;  // "cannot write the standard output: %s"

int Fail(const std::string& message) {
  std::fprintf(stderr, "orbisto: %s\n", OneLine(message).c_str());
  return 2;
}

struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>& args);
  const char* summary;
};

const Command kCommands[] = {
    {"sky", SkyCommand, "compute the sky of one instant or many and print it as JSON"},
    {"render", RenderCommand, "draw the chart of one observation into a picture file"},
    {"report", ReportCommand, "print the report of a body, a comet or an asteroid"},
    {"ephemeris", EphemerisCommand, "search the events of a month or of 1 to 50 days"},
    {"catalogs", CatalogsCommand, "print the catalogue information of the data folder"},
};

// What a command printed must all have reached its reader: a full disk, a
// closed pipe or a size limit makes the command fail (1, one line on the
// standard error) instead of leaving a cut document behind an exit status of 0.
int CheckedStandardOutput(int status) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  if (flushed && !std::ferror(stdout)) return status;
  std::fprintf(
      stderr, "orbisto: %s\n",
      StrFormat(kStandardOutputFailed, error != 0 ? std::strerror(error) : "write error").c_str());
  return status == 0 ? 1 : status;
}

}  // namespace

bool RunCommandLine(const std::vector<std::string>& args, int* status) {
  if (args.empty()) return false;
  // Beyond a file size limit a write fails with an error to report, rather
  // than the signal ending the program with its output cut.
  std::signal(SIGXFSZ, SIG_IGN);
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::printf("usage: orbisto [--data DIR]            start the planetarium window\n");
    for (const Command& c : kCommands)
      std::printf("       orbisto %-10s [options]    %s\n", c.name, c.summary);
    std::printf(
        "Each command takes --help. Exit status: 0 done, 2 input refused (one line on\n"
        "standard error), 1 failure (an output that cannot be written, or the data\n"
        "folder lacks what the command needs).\n");
    *status = CheckedStandardOutput(0);
    return true;
  }
  for (const Command& c : kCommands) {
    if (args[0] == c.name) {
      *status =
          CheckedStandardOutput(c.run(std::vector<std::string>(args.begin() + 1, args.end())));
      return true;
    }
  }
  if (!args[0].empty() && args[0][0] != '-') {
    *status = Fail("unknown command '" + args[0] + "' (see orbisto --help)");
    return true;
  }
  return false;
}

}  // namespace orbisto
