#pragma once
// The player's record on the campaign menu: rank title and emblem, experience, gold, the five battle totals
// and the time played, read from the saved progress when the scene starts.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Texture.h"

namespace game {

class playerRecord final : public engine::Behaviour {
 public:
  // Level data: objects with text meshes (values only; the labels are the scene's own texts).
  engine::Handle<engine::GameObject> rankTitleText;
  engine::Handle<engine::GameObject> experienceText;
  engine::Handle<engine::GameObject> moneyText;
  engine::Handle<engine::GameObject> unitDestroyedText;
  engine::Handle<engine::GameObject> unitLostText;
  engine::Handle<engine::GameObject> capturedBaseText;
  engine::Handle<engine::GameObject> lostBaseText;
  engine::Handle<engine::GameObject> retreatText;
  engine::Handle<engine::GameObject> playTimeText;
  /// Its material's main texture shows the emblem of the rank.
  engine::Handle<engine::GameObject> rankEmblem;
  /// Rank emblems by rank index 0 to 5.
  std::vector<std::shared_ptr<const engine::Texture>> rankTextures;

  void start() override;

  /// Seconds as "H : MM : SS".
  static std::string playTime(float seconds);
};

}  // namespace game
