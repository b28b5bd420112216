// The layout of the two menu bars and of the toolbars, by command number.
#pragma once

#include <span>

namespace orbisto {

// One entry of a menu bar description: a command, a separator, or the start
// or end of a pop-up menu (whose title is a string-table number).
struct MenuEntry {
  enum Kind { kCommand, kSeparator, kPopup, kEnd } kind;
  int id;  // command number, or title string number of a pop-up
};

// The menu bar while no sky view is open, and the full one while it is.
std::span<const MenuEntry> MenuWithoutView();
std::span<const MenuEntry> MenuWithView();

// Toolbar buttons in order; 0 is a separator.
std::span<const int> TopToolbarButtons();
std::span<const int> RightToolbarButtons();
std::span<const int> LeftToolbarButtons();
std::span<const int> FullScreenToolbarButtons();

}  // namespace orbisto
