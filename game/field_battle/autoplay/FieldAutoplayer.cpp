/*
 * Plays the game by queuing small input steps and feeding the front one to the input each frame.
 * beginFrame() empties the queue first; only then, and once the scene has been up long enough, may
 * playMenus() or playBattle() look at the world and queue more. Both act on screen points, taken
 * from interface rectangles or from world positions seen by the main camera. Loading a scene
 * clears the queue, so steps planned for one scene do not run in the next.
 */
#include "game/field_battle/autoplay/FieldAutoplayer.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/field_battle/Character.h"
#include "game/field_battle/CharacterManager.h"
#include "game/field_battle/FieldBattleState.h"
#include "game/field_battle/Manager.h"

namespace game {

namespace {

bool shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }

/// The screen centre of an interface element, or false when it is not shown.
bool uiPoint(engine::GameObject* o, glm::vec2& out) {
  if (!shown(o)) return false;
  auto* rect = o->getComponent<engine::RectTransform>();
  if (!rect) return false;
  out = rect->screenRect().center();
  return true;
}

}  // namespace

// The unsigned product wraps, so any seed will do, and equal seeds draw equal number sequences.
// The listener captures this object, which must therefore stay alive while scenes can still load.
FieldAutoplayer::FieldAutoplayer(engine::World& world, std::uint32_t seed) : rng_(seed * 2654435761u + 17u) {
  world.scenes().addSceneLoadedListener([this](const engine::SceneInfo&) {
    sinceSceneStart_ = 0.0f;
    sinceDecision_ = 0.0f;
    sinceGroupOrder_ = 0.0f;
    groupOrderLeft_ = -1.0f;
    steps_.clear();
  });
}

// The three steps take three frames, so the pointer arrives before the press, and press and
// release are never in the same frame.
void FieldAutoplayer::tapAt(glm::vec2 point) {
  steps_.push_back({Step::Move, point});
  steps_.push_back({Step::LeftDown, point});
  steps_.push_back({Step::LeftUp, point});
}

bool FieldAutoplayer::tapObject(engine::World& world, const char* name) {
  glm::vec2 p;
  if (!uiPoint(world.find(name), p)) return false;
  tapAt(p);
  // Decisions need an empty queue, so these 20 idle frames let the interface react before the next
  // look at it.
  steps_.push_back({Step::Wait, p, nullptr, 20});
  return true;
}

bool FieldAutoplayer::screenPointOfWorld(engine::World& world, const glm::vec3& p, glm::vec2& out) const {
  engine::Camera* camera = engine::Camera::main(world);
  if (!camera) return false;
  // z serves as depth: points at or behind the camera are refused. On a 1000 by 800 screen, x must
  // lie within 80 to 920 and y within 200 to 656.
  const glm::vec3 s = camera->worldToScreenPoint(p);
  const glm::vec2 size = world.input().screenSize();
  // Clear of the interface strips at the top and bottom of the screen.
  if (s.z <= 0.0f || s.x < 0.08f * size.x || s.x > 0.92f * size.x || s.y < 0.25f * size.y || s.y > 0.82f * size.y)
    return false;
  out = {s.x, s.y};
  return true;
}

void FieldAutoplayer::beginFrame(engine::World& world) {
  engine::Input& in = world.input();
  const float dt = world.time().unscaledDeltaTime();
  sinceSceneStart_ += dt;
  if (!steps_.empty()) {
    Step& s = steps_.front();
    switch (s.kind) {
      case Step::Move: in.mouseMove(s.point); break;
      case Step::LeftDown: in.mouseMove(s.point); in.mouseButton(0, true); break;
      case Step::LeftUp: in.mouseMove(s.point); in.mouseButton(0, false); break;
      case Step::RightDown: in.mouseMove(s.point); in.mouseButton(1, true); break;
      case Step::RightUp: in.mouseMove(s.point); in.mouseButton(1, false); break;
      case Step::KeyDown: in.key(s.key, true); break;
      case Step::KeyUp: in.key(s.key, false); break;
      case Step::Wait: break;
    }
    // A step is repeated until its frames run out. The pop ends the life of s, so nothing may use
    // it afterwards.
    if (--s.frames <= 0) steps_.pop_front();
    return;
  }
  // A negative sinceSceneStart_ lengthens this pause: set to -3, with thinkSeconds at 1, it holds
  // off decisions for four real seconds, so a tapped button is not tapped again while its scene
  // loads.
  if (sinceSceneStart_ < thinkSeconds) return;
  const std::string& scene = world.scenes().activeScene().name;
  if (scene == "GameScene") playBattle(world);
  else playMenus(world);
}

void FieldAutoplayer::playMenus(engine::World& world) {
  const std::string& scene = world.scenes().activeScene().name;
  if (scene == "menu") {
    if (tapObject(world, "PlayButton")) sinceSceneStart_ = -2.0f;
    return;
  }
  if (scene == "levels") {
    // The reward chest offered over the level list: tap it open, then take the reward.
    for (const char* panel : {"chestPanel_H", "chestPanel_V"}) {
      if (!shown(world.find(panel))) continue;
      if (!tapObject(world, "OkButton")) tapObject(world, "OpenChestButton");
      return;
    }
    engine::GameObject* best = nullptr;
    // Counting down and stopping at the first interactable button finds the highest open level.
    for (int level = 33; level >= 1 && !best; --level) {
      engine::GameObject* b = world.find("Level#" + std::to_string(level));
      if (!shown(b)) continue;
      auto* button = b->getComponent<engine::Button>();
      if (button && button->interactable) best = b;
    }
    glm::vec2 p;
    if (best && uiPoint(best, p)) {
      tapAt(p);
      sinceSceneStart_ = -3.0f;
    }
  }
}

int FieldAutoplayer::densestEnemyGroup(engine::World& world, float radius, glm::vec3& centre) {
  // Compares every pair, and each enemy counts itself, so a lone enemy gives 1.
  const auto enemies = world.findGameObjectsWithTag("Enemy");
  int best = 0;
  for (engine::GameObject* a : enemies) {
    const glm::vec3 pa = a->transform().position();
    int near = 0;
    for (engine::GameObject* b : enemies)
      if (glm::distance(pa, b->transform().position()) <= radius) ++near;
    // On a tie the earlier enemy stays. Without enemies centre is not written, so check the
    // returned count before using it.
    if (near > best) {
      best = near;
      centre = pa;
    }
  }
  return best;
}

void FieldAutoplayer::playBattle(engine::World& world) {
  FieldBattleState& state = FieldBattleState::of(world);
  auto* manager = world.findObjectOfType<CharacterManager>();
  if (!manager) return;

  // Panels first: the end of the battle (read for a moment), then the briefing.
  const bool won = shown(world.find("Victory panel"));
  const bool lost = shown(world.find("Game over panel"));
  if (won || lost) {
    // Counted in unscaled time because a decided battle stops game time.
    endSeen_ += world.time().unscaledDeltaTime();
    if (endSeen_ >= 2.5f && tapObject(world, won ? "Next level" : "Replay")) sinceSceneStart_ = -3.0f;
    return;
  }
  endSeen_ = 0.0f;
  if (shown(world.find("Pause menu"))) {
    tapObject(world, "Continue");
    return;
  }

  const float gameDt = world.time().deltaTime();
  sinceDecision_ += gameDt;
  sinceGroupOrder_ += gameDt;
  // An order in progress blocks all other decisions. The countdown moves only on frames with an
  // empty queue, so its five game seconds begin after the drag and the right click have been
  // played.
  if (groupOrderLeft_ >= 0.0f) {
    groupOrderLeft_ -= gameDt;
    if (groupOrderLeft_ < 0.0f && state.selectionMode) {
      steps_.push_back({Step::KeyDown, {}, "space"});
      steps_.push_back({Step::KeyUp, {}, "space"});
    }
    return;
  }
  if (sinceDecision_ < decisionSeconds) return;
  sinceDecision_ = 0.0f;
  if (state.selectionMode) {
    steps_.push_back({Step::KeyDown, {}, "space"});
    steps_.push_back({Step::KeyUp, {}, "space"});
    return;
  }
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);

  // The bomb on the densest group, when it is worth it.
  glm::vec3 centre;
  // Bomb progress is tested first, which spares the pairwise count while the bomb is not ready.
  // Needing 4 enemies also guarantees that centre was written.
  if (manager->bombProgress >= 1.0f && densestEnemyGroup(world, manager->BombRange * 0.5f, centre) >= 4) {
    glm::vec2 at;
    // The target is checked before the button is tapped, so the bomb is not picked up for a point
    // that cannot be clicked.
    if (screenPointOfWorld(world, centre, at) && tapObject(world, "Bomb button")) {
      steps_.push_back({Step::Move, at, nullptr, 3});
      tapAt(at);
      return;
    }
  }

  // Now and then a group of soldiers is sent toward the nearest enemy castle.
  const auto knights = world.findGameObjectsWithTag("Knight");
  if (sinceGroupOrder_ > 25.0f && knights.size() >= 6) {
    // Restarted before the screen points are tested, so a try that fails there also waits another
    // 25 game seconds.
    sinceGroupOrder_ = 0.0f;
    glm::vec2 a, b, goal;
    const glm::vec3 castle = knights.front()->getComponent<Character>()
                                 ? knights.front()->getComponent<Character>()->castleAttackPosition
                                 : glm::vec3(0, 0, 40);
    // The goal lies at 60% of the castle's position as measured from the world origin: the
    // fallback z of 40 gives 24.
    if (screenPointOfWorld(world, {-30, 0, -4}, a) && screenPointOfWorld(world, {30, 0, -26}, b) &&
        screenPointOfWorld(world, castle * 0.6f, goal)) {
      steps_.push_back({Step::KeyDown, {}, "space"});
      steps_.push_back({Step::KeyUp, {}, "space"});
      steps_.push_back({Step::Move, a});
      steps_.push_back({Step::LeftDown, a});
      steps_.push_back({Step::Move, (a + b) * 0.5f, nullptr, 2});
      steps_.push_back({Step::Move, b, nullptr, 2});
      steps_.push_back({Step::LeftUp, b});
      steps_.push_back({Step::Move, goal});
      steps_.push_back({Step::RightDown, goal});
      steps_.push_back({Step::RightUp, goal});
      groupOrderLeft_ = 5.0f;
      return;
    }
  }

  // Buy what the gold allows: the dearest affordable kind most of the time, an archer every fourth.
  const int gold = state.gold;
  int choice = -1;
  // The last kind in the list is taken as the archer; an empty list gives -1, which the next test
  // refuses.
  const int archerKind = static_cast<int>(manager->troops.size()) - 1;
  if (placed_ % 4 == 3 && archerKind >= 0 && manager->troops[archerKind].troopCosts <= gold) {
    choice = archerKind;
  } else {
    // The first affordable kind is taken, and each later affordable one replaces it with a chance
    // of 0.6. With three affordable kinds the last wins 60% of the time, the middle one 24% and
    // the first 16%.
    for (int i = 0; i < static_cast<int>(manager->troops.size()); ++i)
      if (manager->troops[i].troopCosts <= gold && (choice < 0 || unit(rng_) < 0.6f)) choice = i;
  }
  if (choice < 0) return;
  if (choice != manager->selectedUnit) {
    engine::Button* b = choice < static_cast<int>(manager->troopButtons.size()) ? manager->troopButtons[choice].get() : nullptr;
    glm::vec2 p;
    if (!b || !uiPoint(&b->gameObject(), p)) return;
    tapAt(p);
  }
  std::uniform_real_distribution<float> x(-28.0f, 28.0f), z(-24.0f, -8.0f);
  // A random spot may fall outside the clickable area, hence up to eight tries. If all fail,
  // placed_ stays as it is and the full decision wait applies.
  for (int attempt = 0; attempt < 8; ++attempt) {
    glm::vec2 at;
    if (!screenPointOfWorld(world, {x(rng_), 0.0f, z(rng_)}, at)) continue;
    tapAt(at);
    ++placed_;
    // Starting half way shortens the wait after a placement: 0.6 game seconds with the default of
    // 1.2.
    sinceDecision_ = decisionSeconds * 0.5f;
    return;
  }
}

}  // namespace game
