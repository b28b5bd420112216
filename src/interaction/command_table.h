// Commands by number: what each does, when it is enabled and whether its menu
// item is checked. Menus and toolbars are built from this table, and every
// subsystem adds the commands it owns.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace orbisto {

struct SkyState;
struct AnimationState;
struct DisplayOptions;

struct Command {
  std::function<void()> run;
  std::function<bool()> enabled;  // empty: enabled whenever the command may act
  std::function<bool()> checked;  // empty: not a check item
};

class CommandTable {
 public:
  // The mode and animation flags that decide the menu state. Either may be
  // null (no sky view): then every command that needs one is disabled.
  CommandTable(const SkyState* sky, const AnimationState* animation, const DisplayOptions* options);

  void Add(int id, Command command);
  bool Has(int id) const { return commands_.count(id) != 0; }

  // Runs the command when it is enabled and allowed to act now; false when it
  // did nothing.
  bool Run(int id) const;
  bool Enabled(int id) const;
  std::optional<bool> Checked(int id) const;

  // Commands enabled only in planetarium mode.
  static bool PlanetariumOnly(int id);
  // Commands that do nothing while an accelerated animation runs, and those
  // that do nothing while any animation runs.
  static bool BlockedByAcceleratedAnimation(int id);
  static bool BlockedByAnyAnimation(int id);

 private:
  bool AllowedNow(int id) const;

  const SkyState* sky_;
  const AnimationState* animation_;
  const DisplayOptions* options_;
  std::map<int, Command> commands_;
};

}  // namespace orbisto
