// Runs the orbisto executable of the build as a user would, for the tests of
// its headless commands.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace orbisto::testing {

struct CommandRun {
  int status = -1;  // exit status, -1 when it did not exit normally
  std::string out;  // standard output and error together
};

inline CommandRun RunOrbisto(const std::string& args) {
  const std::string cmd = std::string(ORBISTO_BINARY) + " " + args + " 2>&1";
  CommandRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int w = pclose(p);
  r.status = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
  return r;
}

}  // namespace orbisto::testing
