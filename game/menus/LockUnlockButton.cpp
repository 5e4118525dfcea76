/*
 * Locks or opens a level button by comparing the number in its object's name with the saved
 * unlocked level. start() and UpdateLock() share evaluate(), but only UpdateLock() makes a button
 * interactable again.
 */
#include "game/menus/LockUnlockButton.h"

#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/DecimalText.h"

namespace game {

void LockUnlockButton::start() { evaluate(false); }

void LockUnlockButton::UpdateLock() { evaluate(true); }

void LockUnlockButton::evaluate(bool reopen) {
  engine::Button* button = gameObject().getComponent<engine::Button>();
  const std::vector<engine::Image*> images = gameObject().getComponentsInChildren<engine::Image>(true);
  std::vector<engine::Text*> texts;
  for (engine::Transform* child : transform().children())
    for (engine::Text* text : child->gameObject().getComponentsInChildren<engine::Text>(true)) texts.push_back(text);
  // images[1] is used below, so fewer than two images ends the call before anything is stored.
  if (images.size() < 2) return;

  std::string unlocked = prefs().getString("VexUnlockedLevel");
  if (unlocked.empty()) {
    unlocked.push_back('1');
    prefs().setString("VexUnlockedLevel", unlocked);
  }

  const std::string& name = gameObject().name();
  const auto hash = name.find('#');
  if (hash == std::string::npos) return;
  // Takes the text between the first '#' and the next, or to the end: "Level#12" gives "12", as
  // substr() cuts an oversized count.
  const std::string levelText = name.substr(hash + 1, name.find('#', hash + 1) - hash - 1);
  if (!texts.empty()) texts.front()->text = levelText;

  const std::optional<int> level = decimalInt(levelText), unlockedLevel = decimalInt(unlocked);
  if (!level || !unlockedLevel) return;
  // The saved level itself is open: with 5 saved, 5 opens and 6 stays locked.
  if (*level > *unlockedLevel) {
    if (button) button->interactable = false;
    return;
  }
  images[1]->setEnabled(false);
  if (reopen && button) button->interactable = true;
}

}  // namespace game
