/*
 * Decides whether a numbered command may act at this moment, and runs it if so. Run first asks
 * Enabled, which looks at the handler, the planetarium mode and the command's own test, then
 * AllowedNow, which looks at the animation. The mode and animation rules sit in fixed lists of
 * numbers, apart from the handlers that subsystems add. The table keeps plain pointers to the sky,
 * animation and option state and reads them anew at each query, so those objects must outlive it.
 */
#include "interaction/command_table.h"

#include <algorithm>
#include <iterator>

#include "catalogs/display_options.h"
#include "core/sky_state.h"
#include "interaction/command_ids.h"
#include "interaction/interaction_state.h"

namespace orbisto {

namespace {

// Commands that need the sky of the observing place.
constexpr int kPlanetariumOnly[] = {
    cmd::kHorizontalCoordinates,
    cmd::kFindObject,
    cmd::kConfiguration,
    cmd::kLookInDirection,
    cmd::kCatalogueInformation,
    cmd::kFontsAndColors,
    cmd::kDssServer,
    cmd::kUpdateComets,
    cmd::kEyepieceField,
    cmd::kUpdateAsteroids,
    cmd::kSerialConfiguration,
    cmd::kShowTelescopeModule,
    cmd::kOpenTelescope,
    cmd::kHideTelescopeModule,
    cmd::kCloseTelescope,
    cmd::kSyncTelescope,
    cmd::kWeather,
    cmd::kSatellites,
    cmd::kQuickfinderShow,
    cmd::kQuickfinderHide,
    cmd::kTelradShow,
    cmd::kTelradHide,
    cmd::kIridiumFlares,
};

// Commands that would move the time or the pointing under a running
// accelerated animation.
constexpr int kBlockedByAccelerated[] = {
    cmd::kTimeAndLocation,
    cmd::kHorizontalCoordinates,
    cmd::kAboutMercury,
    32797,
    32798,
    32799,
    32800,
    32801,
    32802,
    32803,
    32804,
    cmd::kAboutSun,
    cmd::kFindObject,
    cmd::kConfiguration,
    cmd::kSiderealTime,
    cmd::kLookInDirection,
    cmd::kEphemeris,
};

// Commands that change the animation parameters or the whole configuration.
constexpr int kBlockedByAny[] = {cmd::kAnimationParameters, cmd::kOpen, cmd::kSaveAs};

template <size_t N>
bool Contains(const int (&list)[N], int id) {
  return std::find(std::begin(list), std::end(list), id) != std::end(list);
}

}  // namespace

CommandTable::CommandTable(const SkyState* sky, const AnimationState* animation,
                           const DisplayOptions* options)
    : sky_(sky), animation_(animation), options_(options) {}

// Adding a number a second time replaces the earlier command.
void CommandTable::Add(int id, Command command) { commands_[id] = std::move(command); }

bool CommandTable::PlanetariumOnly(int id) { return Contains(kPlanetariumOnly, id); }
bool CommandTable::BlockedByAcceleratedAnimation(int id) {
  return Contains(kBlockedByAccelerated, id);
}
bool CommandTable::BlockedByAnyAnimation(int id) { return Contains(kBlockedByAny, id); }

// Ignores the animation, so a command can be enabled here and still be refused by Run.
bool CommandTable::Enabled(int id) const {
  auto it = commands_.find(id);
  if (it == commands_.end() || !it->second.run) return false;
  // Tested before the command's own test, which therefore cannot enable it outside planetarium
  // mode.
  if (PlanetariumOnly(id) && (sky_ == nullptr || !sky_->planetariumMode)) return false;
  return !it->second.enabled || it->second.enabled();
}

std::optional<bool> CommandTable::Checked(int id) const {
  auto it = commands_.find(id);
  if (it == commands_.end() || !it->second.checked) return std::nullopt;
  return it->second.checked();
}

// With no animation state, or with its timer stopped, nothing is blocked. Missing options count as
// an accelerated animation, the stricter case.
bool CommandTable::AllowedNow(int id) const {
  if (animation_ == nullptr || !animation_->timerRunning) return true;
  if (BlockedByAnyAnimation(id)) return false;
  const bool realTime = options_ != nullptr && options_->animationRealTime;
  return !(BlockedByAcceleratedAnimation(id) && !realTime);
}

bool CommandTable::Run(int id) const {
  if (!Enabled(id) || !AllowedNow(id)) return false;
  // The lookup cannot fail: Enabled has already found the entry and a non-empty handler.
  commands_.at(id).run();
  return true;
}

}  // namespace orbisto
