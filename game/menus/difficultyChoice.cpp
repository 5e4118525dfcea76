/*
 * Ties three buttons to the difficulty values through one table, used both to recognise a tap and
 * to redraw the row. A tap goes from update to press, which sets the difficulty, plays the sound
 * and calls show. show asks the world for the difficulty instead of taking it from the tap, so the
 * same method also draws the row at the start.
 */
#include "game/menus/difficultyChoice.h"

#include <array>
#include <utility>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/campaign/opponents/Difficulty.h"
#include "game/menus/MenuSound.h"
#include "game/menus/TapInput.h"

namespace game {

namespace {

// These names must equal the scene objects' names: press compares the tapped name with them and
// show finds the buttons by them.
constexpr std::array<std::pair<const char*, Difficulty>, 3> kButtons{{
    {"easyButton", Difficulty::Easy}, {"normalButton", Difficulty::Normal}, {"hardButton", Difficulty::Hard}}};

const char* hintFor(Difficulty d) {
  switch (d) {
    case Difficulty::Easy: return "The commanders attack less often and send fewer troops.";
    case Difficulty::Hard: return "The commanders attack sooner and harder.";
    // Normal leaves the switch, so the return below it serves this case.
    case Difficulty::Normal: break;
  }
  return "The campaign as it was made.";
}

}  // namespace

void difficultyChoice::start() { show(); }

void difficultyChoice::update() {
  glm::vec2 point;
  if (!tapThisFrame(input(), point) || tapOverInterface(world())) return;
  if (engine::GameObject* hit = objectUnderPoint(world(), point)) press(hit->name());
}

bool difficultyChoice::press(const std::string& buttonName) {
  for (const auto& [name, d] : kButtons) {
    if (buttonName != name) continue;
    setDifficulty(world(), d);
    playOnOwnSource(gameObject(), menuTapSfx);
    show();
    return true;
  }
  return false;
}

void difficultyChoice::show() {
  const Difficulty chosen = difficulty(world());
  for (const auto& [name, d] : kButtons) {
    engine::GameObject* button = world().find(name);
    engine::Renderer* renderer = button ? button->getComponent<engine::Renderer>() : nullptr;
    const auto& material = d == chosen ? chosenMaterial : otherMaterial;
    // A button that is absent, has no renderer or has no material assigned is passed over, and the
    // rest of the row is still drawn.
    if (renderer && material) renderer->setSharedMaterial(material);
  }
  if (engine::GameObject* hint = world().find("difficultyHint"))
    if (auto* text = hint->getComponent<engine::TextMesh>()) text->text = hintFor(chosen);
}

}  // namespace game
