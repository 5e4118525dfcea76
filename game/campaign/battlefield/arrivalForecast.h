#pragma once
// What sending the selected troops now would do at every base in reach of the selected base, shown over
// each of them: "+7 ✓" when the convoy would take the base and hold it with 7, "−12" when 12 defenders would
// be left, "+N" for a reinforcement, "?" where the garrison is hidden. It reckons with the game's own rules:
// the travel along the route at the convoy's speed, the target's growth until arrival, fortification and the
// kind multiplier, and the convoys already on their way there that arrive first, in arrival order. It sees
// only what the player sees: an enemy or outlander garrison counts while its counter shows after an attack.
// The saved setting "arrivalForecasts" (1 by default) turns the labels off with 0.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/campaign/battlefield/baseManager.h"

namespace game {

struct ForecastResult {
  /// The garrison is hidden from the player somewhere on the way: nothing can be said.
  bool hidden = false;
  baseManager::baseSide side = baseManager::baseSide::neutral;
  int garrison = 0;
  /// The player's convoy would take the base.
  bool captures = false;
  /// Game seconds until the convoy arrives.
  float travelSeconds = 0.0f;
};

class arrivalForecast final : public engine::Behaviour {
 public:
  /// The label text of a forecast: "+7 ✓", "−12", "+5", "?".
  static std::string label(const ForecastResult& result);
  /// What `troops` sent now from `source` would do at `target`, frames running `frameSeconds` of game time.
  static ForecastResult forecast(engine::World& world, const baseManager& source, const baseManager& target,
                                 int troops, float frameSeconds);
  /// Whether the player has forecasts on.
  static bool enabled(engine::World& world);

  /// The label shown over this base, or "" when none shows.
  std::string shownOver(const baseManager& base) const;

  void lateUpdate() override;

 private:
  struct Label {
    engine::Handle<engine::GameObject> base;
    engine::Handle<engine::GameObject> text;
  };
  engine::GameObject* labelOf(baseManager& base);
  void hideAll();

  std::vector<Label> labels_;
};

}  // namespace game
