#include <QApplication>
#include <QMainWindow>
#include <string>
#include <vector>

#include "app/cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int status = 0;
  if (orbisto::RunCommandLine(args, &status)) return status;

  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Orbisto");
  window.resize(1024, 700);
  window.show();
  return app.exec();
}
