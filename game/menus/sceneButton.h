#pragma once
// An interface button's way to another scene, with the menus' tap sound and fade: the field-battle menus'
// way back to the first screen.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
struct AudioClip;
}

namespace game {

class sceneButton final : public engine::Behaviour {
 public:
  // Level data.
  std::string sceneToLoad = "start";
  std::shared_ptr<const engine::AudioClip> menuTapSfx;

  /// The button's click.
  void go();

 private:
  bool leaving_ = false;
};

}  // namespace game
