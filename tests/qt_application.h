// The widget tests need one application object for the whole run.
#pragma once

#include <QApplication>

namespace orbisto::testing {

inline void EnsureApplication() {
  if (QApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "orbisto-tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

}  // namespace orbisto::testing
