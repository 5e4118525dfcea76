/*
 * Turns the player's input into changes of the battle. Each `update` charges the bomb, casts at
 * most one pointer ray for both placing soldiers and aiming the bomb, tracks the selection drag
 * and gathers the knights anew; `onGUI` then draws the box and marks the knights inside it. Gold
 * and the mode flags live in FieldBattleState, which the soldiers also read and write, while
 * selection reaches them through their `selected` flag.
 */
#include "game/field_battle/CharacterManager.h"

#include <charconv>
#include <string>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/field_battle/Character.h"
#include "game/field_battle/FieldAds.h"
#include "game/field_battle/FieldBattleState.h"
#include "game/field_battle/FieldInput.h"

namespace game {

namespace {

// A missing object or one without an image is ignored, so callers can pass unchecked handles.
void setImageColor(engine::GameObject* object, const engine::Color& color) {
  if (!object) return;
  if (auto* image = object->getComponent<engine::Image>()) image->color = color;
}

void setButtonEnabled(engine::GameObject* object, bool enabled) {
  if (!object) return;
  if (auto* b = object->getComponent<engine::Button>()) b->interactable = enabled;
}

}  // namespace

void CharacterManager::awake() {
  engine::World& w = world();
  characterParent = &w.createObject("Characters");
  selectButton = w.find("Character selection button");
  FieldBattleState& state = FieldBattleState::of(w);
  state.target = w.find("target");
  if (state.target) state.target->setActive(false);
}

void CharacterManager::start() {
  engine::World& w = world();
  FieldBattleState& state = FieldBattleState::of(w);
  characterList = w.find("Character buttons");
  // Stops at the shorter list, so a surplus button gets no listener and a surplus troop no button.
  for (std::size_t i = 0; i < troops.size() && i < troopButtons.size(); ++i) {
    engine::Button* b = troopButtons[i].get();
    troops[i].button = troopButtons[i];
    if (!b) continue;
    // The name carries the index to the listener: button 2 is named "2", and a press parses it
    // back to choose troops[2]. Renaming a button later would change what it selects.
    b->gameObject().setName(std::to_string(i));
    // The listener holds a handle rather than the raw pointer, so it can tell when the button is
    // gone.
    engine::Handle<engine::Button> self(b);
    b->onClick.addListener([this, self] {
      if (!self) return;
      const std::string& name = self->gameObject().name();
      int unit = 0;
      if (std::from_chars(name.data(), name.data() + name.size(), unit).ec == std::errc()) selectUnit(unit);
    });
  }

  state.gold = startGold;
  goldText = w.find("gold text");
  addedGoldText = w.find("added gold text");
  if (addedGoldText) addedGoldText->setActive(false);
  goldWarning = w.find("gold warning");
  if (goldWarning) goldWarning->setActive(false);

  invokeRepeating([this] { AddGold(); }, 1.0f, 5.0f);

  bombLoadingBar = w.find("Loading bar");
  bombButton = w.find("Bomb button");
  bombRange = w.find("Bomb range");
  if (bombRange) bombRange->setActive(false);
  isPlacingBomb = false;
}

void CharacterManager::update() {
  engine::World& w = world();
  FieldBattleState& state = FieldBattleState::of(w);
  const engine::Input& in = input();

  // At a speed of 0.25 the charge takes four seconds. A step may pass 1; the next frame trims it
  // and only then enables the button.
  if (bombProgress < 1.0f) {
    bombProgress += time().deltaTime() * bombLoadingSpeed;
    setImageColor(bombLoadingBar.get(), engine::Color(1, 0, 0, 1));
    setButtonEnabled(bombButton.get(), false);
  } else {
    bombProgress = 1.0f;
    setImageColor(bombLoadingBar.get(), engine::Color(0, 1, 1, 1));
    setButtonEnabled(bombButton.get(), true);
  }
  if (bombLoadingBar)
    if (auto* image = bombLoadingBar->getComponent<engine::Image>()) image->fillAmount = bombProgress;

  if (goldText)
    if (auto* text = goldText->getComponent<engine::Text>()) text->text = std::to_string(state.gold);

  // The pointer's ray and the interface test are read only by a press or while the bomb is aimed.
  const bool pressed = primaryPressedThisFrame(in);
  engine::RaycastHit hit;
  // The order of the tests spares the ray cast on idle frames; without a hit, `over` stays false
  // as well.
  const bool hitSomething = (pressed || isPlacingBomb) && rayFromPointer(w, hit);
  const bool over = hitSomething && pointerOverInterface(w);
  if (hitSomething && pressed) {
    const bool ground = hit.gameObject()->compareTag("Battle ground");
    // Guards the index into troops, as a button's parsed name or other code may have set it out of
    // range.
    const bool known = selectedUnit >= 0 && selectedUnit < static_cast<int>(troops.size());
    const int price = known ? troops[static_cast<std::size_t>(selectedUnit)].troopCosts : 0;
    if (known && state.gold < price && !over) GoldWarning();
    // Placing is tested before the bomb: detonating clears isPlacingBomb, so in the reverse order
    // one press could both explode the bomb and place a soldier. The price is compared first, so a
    // unit costing 50 can be bought with exactly 50 gold, leaving 0.
    if (known && ground && !state.selectionMode && !isPlacingBomb && !over && state.gold >= price &&
        (!mobileLayout() || state.deployMode) && !IsPointerOverUIObject())
      deploy(hit.point, hit.normal);
    // The bomb may go off on any surface hit, not just the ground. A press on the interface with
    // ground behind it cancels the aim and keeps the charge.
    if (isPlacingBomb && !over) {
      detonate(hit.point);
    } else if (ground && isPlacingBomb && over) {
      isPlacingBomb = false;
      if (bombRange) bombRange->setActive(false);
    }
  }
  // Comes after the press is handled, so a bomb that has just gone off does not light its range
  // again.
  if (hitSomething && isPlacingBomb && !over && bombRange) {
    // The light hangs at a fixed height of 75, whatever the height of the ground below.
    bombRange->transform().setPosition(glm::vec3(hit.point.x, 75.0f, hit.point.z));
    if (auto* light = bombRange->getComponent<engine::Light>()) light->spotAngle = BombRange;
    bombRange->setActive(true);
  }

  // With the touch layout, a press in move mode is an order and must not begin a box.
  if (primaryPressedThisFrame(in) && state.selectionMode && !isPlacingBomb &&
      (!mobileLayout() || !state.selectionModeMove)) {
    mouseDownPos = pointerPosition(in);
    visible = true;
    isDown = true;
  }
  if (isDown) {
    // Also runs in the frame the drag begins, so the box starts at zero size instead of stretching
    // to where the last drag ended.
    mouseLastPos = pointerPosition(in);
    if (!primaryHeld(in)) {
      visible = false;
      isDown = false;
    }
  }

  knights.clear();
  for (engine::GameObject* knight : w.findGameObjectsWithTag("Knight")) knights.emplace_back(knight);
  // Acts for as long as the key is held, so a box drawn meanwhile is cleared again each frame.
  if (in.getKey("x"))
    for (auto& knight : knights)
      if (auto* c = knight->getComponent<Character>()) c->selected = false;

  // Follows the rebuilding of `knights`, since leaving selection mode deselects the soldiers in
  // that list.
  if (in.getKeyDown("space")) selectCharacters();
  showPointer();
}

void CharacterManager::showPointer() {
  engine::QualitySettings& quality = engine::QualitySettings::of(world());
  const FieldBattleState& state = FieldBattleState::of(world());
  const auto& picture = state.selectionMode ? cursorTexture1 : cursorTexture;
  quality.cursorPicture = picture && !mobileLayout() ? picture->path : std::string();
  quality.cursorHotSpot = {0, 0};
}

// The settings belong to the world, so the picture would otherwise outlast this manager.
void CharacterManager::onDestroy() { engine::QualitySettings::of(world()).cursorPicture.clear(); }

// Pointer points count y from the bottom, the box from the top. On a screen 1000 high, a drag
// between y 200 and y 500 gives a top of 500 and a height of 300. Minimum and absolute values make
// the drag's direction irrelevant.
engine::Rect CharacterManager::selectionRect() const {
  const float screenHeight = input().screenSize().y;
  return engine::Rect(std::min(mouseDownPos.x, mouseLastPos.x),
                      screenHeight - std::max(mouseDownPos.y, mouseLastPos.y),
                      std::abs(mouseDownPos.x - mouseLastPos.x), std::abs(mouseDownPos.y - mouseLastPos.y));
}

void CharacterManager::onGUI() {
  if (!visible) return;
  engine::World& w = world();
  const engine::Rect box = selectionRect();
  engine::gui::box(w, box, "", rectangleStyle);
  engine::Camera* camera = engine::Camera::main(w);
  if (!camera) return;
  const float screenHeight = input().screenSize().y;
  for (auto& knight : knights) {
    // A soldier may have been destroyed since `update` filled the list.
    if (!knight) continue;
    const glm::vec3 screen = camera->worldToScreenPoint(knight->transform().position());
    // Only ever selects: a soldier the box has touched stays selected when the box shrinks away
    // from it.
    if (box.contains(glm::vec2(screen.x, screenHeight - screen.y)))
      if (auto* c = knight->getComponent<Character>()) c->selected = true;
  }
}

void CharacterManager::deploy(const glm::vec3& point, const glm::vec3& normal) {
  engine::World& w = world();
  // Relies on the caller having checked selectedUnit and the gold.
  const Troop& troop = troops[static_cast<std::size_t>(selectedUnit)];
  // Leaves before the gold is taken, so a troop without a template costs nothing.
  if (!troop.deployableTroops) return;
  // Passes on the template's own rotation, so the soldier stands as it was authored.
  const glm::quat own = troop.deployableTroops->root().transform().localRotation();
  w.instantiate(*troop.deployableTroops, point, own, characterParent ? &characterParent->transform() : nullptr);
  noteTaggedObjectMade(w);
  if (newUnitEffect) {
    // A zero normal cannot be normalized, so straight up stands in for it. The effect's z axis is
    // then turned along the result.
    const glm::vec3 n = glm::length(normal) > 0.0f ? glm::normalize(normal) : glm::vec3(0, 1, 0);
    w.instantiate(*newUnitEffect, point, glm::rotation(glm::vec3(0, 0, 1), n));
  }
  FieldBattleState::of(w).gold -= troop.troopCosts;
}

void CharacterManager::detonate(const glm::vec3& point) {
  engine::World& w = world();
  if (bombExplosion) w.instantiate(*bombExplosion, point, glm::quat(1, 0, 0, 0));
  bombSound.play(w);
  bombProgress = 0.0f;
  isPlacingBomb = false;
  if (bombRange) bombRange->setActive(false);
  // BombRange is a diameter: 30 reaches enemies up to 15 units away.
  const float reach = BombRange * 0.5f;
  // Enemies are not destroyed here. With their life at 0, their own `update` carries out the
  // death, with its gold, kill count and effects.
  for (engine::GameObject* enemy : w.findGameObjectsWithTag("Enemy"))
    if (glm::distance(enemy->transform().position(), point) <= reach)
      if (auto* c = enemy->getComponent<Character>()) c->lives = 0.0f;
}

bool CharacterManager::mobileLayout() const { return world().find("Mobile") != nullptr; }

void CharacterManager::selectUnit(int unit) {
  if (highlightSelectedButton) {
    // Clears every outline first, so at most the pressed button among these stays highlighted.
    for (auto& b : troopButtons)
      if (b)
        if (auto* outline = b->gameObject().getComponent<engine::Outline>()) outline->setEnabled(false);
    if (engine::GameObject* pressed = engine::UiSystem::of(world()).selectedObject())
      if (auto* outline = pressed->getComponent<engine::Outline>()) outline->setEnabled(true);
  }
  selectedUnit = unit;
}

void CharacterManager::selectCharacters() {
  FieldBattleState& state = FieldBattleState::of(world());
  state.selectionMode = !state.selectionMode;
  const bool mobile = mobileLayout();
  if (state.selectionMode) {
    setImageColor(selectButton.get(), engine::Color(1, 0, 0, 1));
    if (mobile) {
      // The touch layout leaves deploy mode (which lets the camera move again) and then holds the camera.
      if (state.deployMode) state.deployMode = false;
      state.camEnabled = false;
    }
  } else {
    setImageColor(selectButton.get(), engine::Color::white());
    for (auto& knight : knights)
      if (knight)
        if (auto* c = knight->getComponent<Character>()) c->selected = false;
    // Only the marker is hidden here; soldiers still walking to it drop the order themselves once
    // they see selection mode off.
    if (state.target) state.target->setActive(false);
    if (mobile) state.camEnabled = true;
  }
}

// Only raises the flag; `update` then shows the range under the pointer and waits for a press.
void CharacterManager::placeBomb() { isPlacingBomb = true; }

void CharacterManager::AddGold() {
  FieldBattleState::of(world()).gold += 10;
  goldSound.play(world());
  showFor(addedGoldText, 0.7f);
}

void CharacterManager::AddGold500() {
  engine::Handle<engine::GameObject> shown = addedGold500Text;
  // The 200 gold is paid inside the callback, so asking for the video changes nothing by itself.
  requestRewardVideo(world(), *this, "观看视频获得200金币", [this, shown] {
    FieldBattleState::of(world()).gold += 200;
    goldSound.play(world());
    showFor(shown, 0.7f);
  });
}

engine::Routine CharacterManager::GoldWarning() {
  // One warning at a time: a second one would be hidden early by the first one's timer.
  if (!goldWarning || goldWarning->activeSelf()) co_return;
  goldWarning->setActive(true);
  co_await engine::waitSeconds(2.0);
  if (goldWarning) goldWarning->setActive(false);
}

bool CharacterManager::IsPointerOverUIObject() {
  return !engine::raycastInterface(world(), pointerPosition(input())).empty();
}

// Takes the handle by value, so the routine keeps its own copy across the wait, and tests it again
// afterwards because the object may have gone.
engine::Routine CharacterManager::showFor(engine::Handle<engine::GameObject> object, float seconds) {
  if (!object) co_return;
  object->setActive(true);
  co_await engine::waitSeconds(seconds);
  if (object) object->setActive(false);
}

}  // namespace game
