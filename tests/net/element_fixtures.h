// Element lists in the published column layout, for the update tests.
#pragma once

#include <cstdio>
#include <string>

namespace orbisto::test {

// A comet line of the list: name, then the fixed columns up to 122.
inline std::string CometLine(int n, double q = 1.2) {
  char line[160];
  std::snprintf(line, sizeof line,
                "%-40.40s     %14s %10.6f %9.6f %9.4f %9.4f %9.4f %5.1f %5.1f  MPEC\n",
                ("C/2026 A" + std::to_string(n) + " (Test)").c_str(), "20260412.5000", q, 0.99,
                10.0 + n % 300, 20.0, 30.0 + n % 100, 9.0, 4.0);
  return line;
}

inline std::string CometList(int count, int first = 1) {
  std::string text;
  for (int i = first; i < first + count; ++i) text += CometLine(i);
  return text;
}

// An asteroid line: name, a bar, then the fields.
inline std::string AsteroidLine(int n) {
  char line[200];
  std::snprintf(line, sizeof line,
                "  (%d) Test%-12d|%14s %10.7f %8.5f %8.5f %9.5f %9.5f       %10.5f %5.2f %5.2f\r\n",
                n, n, "20260101.0000", 0.1, 2.5 + (n % 10) * 0.01, 5.0, 80.0, 70.0, 10.0 * (n % 30),
                8.0, 0.15);
  return line;
}

inline std::string AsteroidList(int count, int first = 1) {
  std::string text;
  for (int i = first; i < first + count; ++i) text += AsteroidLine(i);
  return text;
}

}  // namespace orbisto::test
