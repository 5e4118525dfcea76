#pragma once
// A 3D back button: a tap on the object named "BackButton", or the escape key, loads the scene `backTo`.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/physics/Physics.h"

namespace engine {
struct AudioClip;
}

namespace game {

class backToButton final : public engine::Behaviour {
 public:
  /// Level data: the scene to go back to.
  std::string backTo;
  std::shared_ptr<const engine::AudioClip> menuClickSfx;
  engine::RaycastHit hitInfo;
  engine::Ray ray;

  void update() override;
  void lateUpdate() override;

  engine::Routine tapManager();
  void playSFX(const std::shared_ptr<const engine::AudioClip>& _sfx);
};

}  // namespace game
