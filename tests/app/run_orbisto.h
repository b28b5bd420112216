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

// The lines of a run's output, less the notice Qt prints on its own when the
// environment names no runtime folder (a bare CI shell).
inline int OutputLines(const std::string& out) {
  int lines = 0;
  for (std::size_t at = 0; at < out.size();) {
    const std::size_t end = out.find('\n', at);
    const std::size_t next = end == std::string::npos ? out.size() : end + 1;
    if (out.compare(at, 15, "QStandardPaths:") != 0) lines += end != std::string::npos;
    at = next;
  }
  return lines;
}

}  // namespace orbisto::testing
