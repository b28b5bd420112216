/*
 * Lets RunCommandLine try the arguments first; the window opens only when it returns false.
 */
#include <string>
#include <vector>

#include "app/application.h"
#include "app/cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int status = 0;
  if (orbisto::RunCommandLine(args, &status)) return status;
  return orbisto::RunWindow(argc, argv, args);
}
