#pragma once
// The "Replays" list of the campaign menu: the replays kept in the data folder, newest first (level, date,
// result, duration). Its 3D button opens the list over the menu; an entry asks for that replay to be
// played, which ends the menu's run (see requestedReplay) and opens the replay's viewer.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/core/WorldState.h"
#include "game/campaign/replay/ReplayLibrary.h"

namespace game {

struct ReplayMenuState : engine::WorldState {
  static ReplayMenuState& of(engine::World& world) { return world.state<ReplayMenuState>(); }
  /// The data folder replays are kept in (set by the run).
  std::filesystem::path folder;
  /// A replay file the player chose to watch; empty while none.
  std::string requested;
};

class replayList final : public engine::Behaviour {
 public:
  // Level data.
  /// The 3D button that opens the list.
  std::string buttonName = "replaysButton";
  /// The menu's own buttons, put away while the list covers them.
  std::vector<std::string> coveredButtons = {"campaignOneButton", "campaignTwoButton", "endlessButton",
                                              "easyButton", "normalButton", "hardButton", "replaysButton",
                                              "BackButton"};

  void update() override;
  void onGUI() override;

  bool open() const { return open_; }
  void setOpen(bool open);
  const std::vector<ReplayEntry>& entries() const { return entries_; }
  /// What an entry's row says: "level01One   24 Dec 2026 21:43   Won   0:38".
  static std::string rowText(const ReplayEntry& entry);

 private:
  bool open_ = false;
  std::vector<ReplayEntry> entries_;
};

/// The file chosen in the list of `world`, taken (the request is cleared); empty when none.
std::string takeReplayRequest(engine::World& world);
/// Adds the stop condition that ends a run once a replay is chosen, and the data folder hook.
void registerReplayMenu();

}  // namespace game
