/*
 * Drives the bow from the attack clip's normalized time. update() shows or hides the held arrow
 * and starts shoot() near the end of a cycle; shoot() spawns the flying arrow and raises
 * addArrowForce, and lateUpdate() then pushes that arrow once. The shooting flag holds off another
 * shot for half a second.
 */
#include "game/field_battle/archer.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/field_battle/ArrowPush.h"
#include "game/field_battle/Character.h"

namespace game {

void archer::awake() { animation = gameObject().getComponentInChildren<engine::Animation>(); }

std::string archer::GetAnimName(std::string_view oldName) {
  if (!animation) animation = gameObject().getComponentInChildren<engine::Animation>();
  if (!animation) return {};
  const engine::AnimationState* clip = findClipLike(*animation, oldName);
  return clip ? clip->name() : std::string();
}

void archer::PlayAnim(std::string_view oldName) {
  const std::string name = GetAnimName(oldName);
  if (!name.empty()) animation->crossFade(name);
}

void archer::update() {
  const std::string name = GetAnimName("Attacking");
  if (name.empty()) return;
  engine::AnimationState* clip = animation->state(name);
  const float t = clip->normalizedTime();
  // t keeps the reading from before the wrap, so 1.03 is stored back as 0.03 and still passes the
  // 0.98 test below.
  if (t > 1.0f) clip->setNormalizedTime(clip->normalizedTime() - 1.0f);
  if (t >= 0.98f && animation->isPlaying(name) && !shooting) shoot();
  if (animationArrow) animationArrow->setActive(t > 0.25f && t < 0.95f);
}

engine::Routine archer::shoot() {
  shooting = true;
  if (arrow && arrowSpawner) {
    const engine::Transform& at = arrowSpawner->transform();
    newArrow = &world().instantiate(*arrow, at.position(), at.rotation());
    addArrowForce = true;
    releaseSound.play(world());
  }
  co_await engine::waitSeconds(0.5);
  shooting = false;
}

void archer::lateUpdate() {
  if (!addArrowForce) return;
  const Character* soldier = gameObject().getComponent<Character>();
  // Returning here leaves addArrowForce raised, so the push is tried again on the next frame.
  if (!soldier || !newArrow || !arrowSpawner) return;
  const ArrowPush push = arrowPush(transform(), soldier->currentTarget.get(), soldier->castleAttackPosition);
  shootingForce = push.distance;
  if (engine::Rigidbody* body = newArrow->getComponent<engine::Rigidbody>()) body->addForce(push.force);
  addArrowForce = false;
}

}  // namespace game
