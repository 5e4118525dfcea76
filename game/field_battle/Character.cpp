/*
 * Runs a soldier frame by frame: refresh the castle and opponent, follow one of three courses (a
 * move order, a near opponent, the castle), settle its own death, then read new orders. Damage is
 * written straight into the other side's `lives`, and a struck soldier deals with its death in its
 * own `update`. Orders travel through the shared FieldBattleState, whose clicked point and
 * selection mode are common to the soldiers.
 */
#include "game/field_battle/Character.h"

#include "engine/core/StateHash.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "game/field_battle/Castle.h"
#include "game/field_battle/FieldBattleState.h"
#include "game/field_battle/FieldInput.h"
#include "game/field_battle/archer.h"

namespace game {

const engine::AnimationState* findClipLike(const engine::Animation& player, std::string_view name) {
  for (const engine::AnimationState& s : player.states()) {
    const std::string& clip = s.name();
    // Matching works both ways: "Running" finds a clip called "Running fast", and "Attacking"
    // finds one called "Attack". An empty clip name matches any request.
    if (clip.find(name) != std::string::npos || name.find(clip) != std::string_view::npos) return &s;
  }
  return nullptr;
}

void Character::awake() {
  world().addStateHashSource(*this, [this](engine::StateHasher& h) {
    h.addRounded(lives);
    h.addRounded(transform().position());
    h.add(goingToClickedPos);
    h.add(selected);
  });
}

void Character::start() {
  animation = gameObject().getComponentInChildren<engine::Animation>();
  selected = false;
  goingToClickedPos = false;
  agent = gameObject().getComponent<FieldAgent>();
  isArcher_ = gameObject().getComponent<archer>() != nullptr;

  if (engine::Transform* h = transform().find("Health")) {
    health = &h->gameObject();
    if (engine::Transform* bar = h->find("Healthbar")) {
      healthbar = &bar->gameObject();
      healthSlider_ = bar->gameObject().getComponent<engine::Slider>();
    }
    health->setActive(false);
  }
  if (engine::Transform* marker = transform().find("selected object")) {
    selectedObject = &marker->gameObject();
    selectedObject->setActive(false);
  }

  // The life held at this moment counts as full: it sets the bar's scale, and `update` reveals the
  // bar once the life differs from it.
  if (healthSlider_) healthSlider_->maxValue = lives;
  startLives = lives;
  // Kept because an archer's move order overwrites the agent's distance; `update` puts this value
  // back when the order ends.
  if (agent) defaultStoppingDistance = agent->stoppingDistance;
  findClosestCastle();
}

void Character::update() {
  engine::World& w = world();
  FieldBattleState& state = FieldBattleState::of(w);
  engine::Transform& self = transform();
  const glm::vec3 position = self.position();

  // Also true when no castle was found earlier, so the search repeats each frame until one turns
  // up.
  if (!castle) findClosestCastle();

  if (lives != startLives && health) {
    health->setActive(true);
    if (!camera_ || !camera_->enabled()) camera_ = engine::Camera::main(w);
    // The bar looks at the camera's mirror image through the soldier: a soldier at the origin and
    // a camera at (0, 5, -10) give (0, -5, 10), directly away from the camera.
    if (engine::Camera* camera = camera_.get())
      health->transform().lookAt(2.0f * position - camera->transform().position());
    if (healthSlider_) healthSlider_->setValue(lives);
  }

  if (selectedObject && gameObject().compareTag("Knight")) selectedObject->setActive(selected);

  findCurrentTarget();

  FieldAgent* walker = agent.get();
  const float dt = time().deltaTime();
  engine::GameObject* target = currentTarget.get();
  if (goingToClickedPos) {
    const float stop = walker ? walker->stoppingDistance : 0.0f;
    // One unit of slack counts as arrival: a stopping distance of 2 ends the order within 3 units.
    // Leaving selection mode ends it too. Until then the soldier passes opponents without
    // striking, as the other branches are skipped.
    if (glm::distance(position, state.clickedPos) < stop + 1.0f || !state.selectionMode) {
      goingToClickedPos = false;
      if (walker) {
        walker->stoppingDistance = defaultStoppingDistance;
        walker->setIsStopped(false);
      }
    }
  } else if (target && glm::distance(position, target->transform().position()) < minAttackDistance) {
    const glm::vec3 targetPosition = target->transform().position();
    const float stop = walker ? walker->stoppingDistance : 0.0f;
    if (walker) {
      // Lifts a halt left over from striking the castle; otherwise the agent would stay stopped
      // while an opponent is in reach.
      walker->setIsStopped(false);
      walker->setDestination(targetPosition);
    }
    const float distance = glm::distance(position, targetPosition);
    if (distance <= stop) {
      // Aims at the opponent's x and z but at its own height, so the body turns without tilting on
      // uneven ground.
      self.lookAt(glm::vec3(targetPosition.x, position.y, targetPosition.z));
      PlayAnim("Attacking");
      // Scaled by frame time, so the loss does not depend on the frame rate: 10 damage over a 0.02
      // s frame takes 0.2 life.
      if (Character* opponent = currentTargetCharacter_.get()) opponent->lives -= dt * damage;
      attackSound.repeat(w, attackSoundIn_, dt);
    }
    if (distance > stop) {
      PlayAnim("Running");
      stepSound.repeat(w, stepSoundIn_, dt);
    }
  } else {
    if (walker) walker->setDestination(castleAttackPosition);
    Castle* goal = castle.get();
    // The distance runs to the castle's own position, so its radius is added: a stopping distance
    // of 2 and a size of 6 strike from 8 units. Without a castle the soldier keeps heading for the
    // last stored position.
    if (goal && glm::distance(position, castleAttackPosition) <= castleStoppingDistance + goal->size) {
      if (walker) walker->setIsStopped(true);
      PlayAnim("Attacking");
      goal->lives -= dt * damage;
      attackSound.repeat(w, attackSoundIn_, dt);
    } else {
      if (walker) walker->setIsStopped(false);
      PlayAnim("Running");
      stepSound.repeat(w, stepSoundIn_, dt);
    }
  }

  // A unit already marked for removal is passed over, so its gold and kill are not credited twice.
  if (lives < 1.0f && !gameObject().removalPending()) {
    if (dieParticles) {
      // The effect hangs under "Manager", or under nothing when that is absent, rather than under
      // the soldier, which is about to be destroyed.
      engine::GameObject* manager = w.find("Manager");
      w.instantiate(*dieParticles, position + glm::vec3(0.0f, 2.0f, 0.0f), self.rotation(),
                    manager ? &manager->transform() : nullptr);
    }
    state.gold += addGold;
    if (gameObject().compareTag("Enemy")) ++state.enemiesKilled;
    deathSound.play(w);
    w.destroy(gameObject());
  }

  // Read last, so a new order decides the branch from the next frame on.
  checkForClickedPosition();
}

const engine::AnimationState* Character::clipLike(const engine::Animation& player, std::string_view name) {
  // A soldier asks for the same two or three clips every frame: the pick is kept while the player and its
  // clip list stay the same.
  const std::size_t clips = player.states().size();
  for (ClipPick& pick : clipPicks_) {
    if (pick.player != &player || pick.clips != clips || pick.name != name) continue;
    // Failed searches are remembered too, which spares a full scan for a clip the player lacks.
    if (pick.index < 0) return nullptr;
    const engine::AnimationState& clip = player.states()[static_cast<std::size_t>(pick.index)];
    // The count alone misses a clip swapped for another, so the name is compared as well; a
    // mismatch leads to a fresh search.
    if (clip.name() == pick.clip) return &clip;
  }
  const engine::AnimationState* found = findClipLike(player, name);
  // Slots are reused in turn (0, 1, 2, 0), so a fourth name replaces the oldest pick.
  ClipPick& slot = clipPicks_[nextClipPick_];
  nextClipPick_ = (nextClipPick_ + 1) % kClipPicks;
  slot.player = &player;
  slot.clips = clips;
  slot.name.assign(name);
  // An index survives a reallocation of the clip list, where a stored pointer would dangle.
  slot.index = found ? static_cast<int>(found - player.states().data()) : -1;
  slot.clip = found ? found->name() : std::string();
  return found;
}

void Character::PlayAnim(std::string_view oldName) {
  if (!animation) animation = gameObject().getComponentInChildren<engine::Animation>();
  engine::Animation* player = animation.get();
  if (!player) return;
  if (const engine::AnimationState* clip = clipLike(*player, oldName)) {
    // Already fading in or playing alone: the cross-fade would change nothing.
    if (clip->enabled && clip->weight >= 1.0f) return;
    player->crossFade(clip->name());
  }
}

void Character::findClosestCastle() {
  engine::GameObject* closest = findNearestWithTag(world(), attackCastleTag, transform().position());
  // With no castle left, the previous handle and position stay as they were.
  if (!closest) return;
  castle = closest->getComponent<Castle>();
  castleAttackPosition = closest->transform().position();
}

void Character::findCurrentTarget() {
  engine::GameObject* closest = findNearestWithTag(world(), attackTag, transform().position());
  if (!closest) return;
  // The component lookup is done only when the target changes, which keeps the two handles in
  // step.
  if (closest != currentTarget.get()) {
    currentTarget = closest;
    currentTargetCharacter_ = closest->getComponent<Character>();
  }
}

void Character::checkForClickedPosition() {
  if (!selected) return;
  engine::World& w = world();
  const engine::Input& in = input();
  const bool mobile = w.find("Mobile") != nullptr;
  FieldBattleState& state = FieldBattleState::of(w);
  const bool desktopOrder = in.getMouseButtonDown(1) && !mobile;
  // A tap on a button of the interface is the button's, never an order.
  const bool touchOrder = primaryPressedThisFrame(in) && mobile && state.selectionModeMove &&
                          engine::raycastInterface(w, pointerPosition(in)).empty();
  if (!desktopOrder && !touchOrder) return;

  engine::RaycastHit hit;
  if (!rayFromPointer(w, hit)) return;
  if (!hit.gameObject()->compareTag("Battle ground")) return;

  if (agent) agent->setDestination(hit.point);
  // Every selected soldier handles the same press in its own `update`, and they all share this one
  // point.
  state.clickedPos = hit.point;
  goingToClickedPos = true;
  // Brings an archer to within 2 units of the point instead of its usual distance, for this order
  // only.
  if (isArcher_ && agent) agent->stoppingDistance = 2.0f;
  PlayAnim("Running");
  if (engine::GameObject* marker = state.target.get()) {
    marker->transform().setPosition(hit.point);
    marker->setActive(true);
  }
}

}  // namespace game
