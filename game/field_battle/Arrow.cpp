/*
 * Reacts to what the arrow touches by tag and ignores other tags. The five-second removal is
 * scheduled in awake(), so it also covers arrows that are stuck.
 */
#include "game/field_battle/Arrow.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace game {

void Arrow::awake() { world().destroy(gameObject(), 5.0f); }

void Arrow::onTriggerEnter(engine::Collider& other) {
  engine::GameObject& hit = other.gameObject();
  if (hit.compareTag("Enemy")) {
    if (engine::Rigidbody* body = gameObject().getComponent<engine::Rigidbody>()) {
      body->setVelocity(glm::vec3(0.0f));
      body->setKinematic(true);
    }
    // As a child of the soldier, the arrow moves along with it.
    transform().setParent(&hit.transform());
    hitSound.play(world());
  } else if (hit.compareTag("Battle ground")) {
    hitSound.play(world(), 0.5f);
    world().destroy(gameObject());
  }
}

}  // namespace game
