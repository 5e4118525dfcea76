#pragma once
// The archer's visible shooting on top of its soldier logic: the arrow in the bow during the draw of the
// attack clip, and at the end of every attack cycle a flying arrow pushed by the distance to the target.
// Arrows deal no damage; the soldier's contact damage does.
#include <string>
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"

namespace game {

class archer final : public engine::Behaviour {
 public:
  // Level data.
  /// The flying arrow (an Arrow, a body and a trigger collider).
  engine::TemplateRef arrow;
  /// Where arrows appear and how they are turned.
  engine::Handle<engine::GameObject> arrowSpawner;
  /// The arrow held in the bow, shown during the draw.
  engine::Handle<engine::GameObject> animationArrow;
  /// Heard as each arrow leaves the bow.
  engine::SoundEffect releaseSound;

  // Runtime.
  bool shooting = false;
  /// The newest arrow still waits for its push.
  bool addArrowForce = false;
  engine::Handle<engine::GameObject> newArrow;
  /// The distance the newest push was sized by.
  float shootingForce = 0.0f;
  engine::Handle<engine::Animation> animation;

  void awake() override;
  void update() override;
  void lateUpdate() override;

  /// The first clip whose name contains `oldName` or is contained in it; empty when none.
  std::string GetAnimName(std::string_view oldName);
  void PlayAnim(std::string_view oldName);
  engine::Routine shoot();
};

}  // namespace game
