#pragma once
// The quit scene ("quit"): leave the game, go back to the main menu, or open store pages.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
struct AudioClip;
}

namespace game {

class quitmenu final : public engine::Behaviour {
 public:
  std::shared_ptr<const engine::AudioClip> menuTapSfx;
  engine::Handle<engine::GameObject> objectTapped;
  /// Level data: the store page of this game, then those of three other titles of the same publisher.
  std::vector<std::string> storeLinks;

  void awake() override;
  void start() override;
  void update() override;

  void Quit();
  void NoButton();
  void RateUs();
  void Ad1();
  void Ad2();
  void Ad3();
  void Ad4();
  engine::Routine loadLevel(std::string _level);
  void playSfx(const std::shared_ptr<const engine::AudioClip>& _sfx);

 private:
  void openLink(std::size_t index);
};

}  // namespace game
