#include "game/menus/LockUnlockButton.h"

#include <charconv>
#include <string>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
bool parseInt(const std::string& text, int& out) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}
}  // namespace

void LockUnlockButton::start() { evaluate(false); }

void LockUnlockButton::UpdateLock() { evaluate(true); }

void LockUnlockButton::evaluate(bool reopen) {
  engine::Button* button = gameObject().getComponent<engine::Button>();
  const std::vector<engine::Image*> images = gameObject().getComponentsInChildren<engine::Image>(true);
  std::vector<engine::Text*> texts;
  for (engine::Transform* child : transform().children())
    for (engine::Text* text : child->gameObject().getComponentsInChildren<engine::Text>(true)) texts.push_back(text);
  if (images.size() < 2) return;

  std::string unlocked = prefs().getString("VexUnlockedLevel");
  if (unlocked.empty()) {
    unlocked.push_back('1');
    prefs().setString("VexUnlockedLevel", unlocked);
  }

  const std::string& name = gameObject().name();
  const auto hash = name.find('#');
  if (hash == std::string::npos) return;
  const std::string levelText = name.substr(hash + 1, name.find('#', hash + 1) - hash - 1);
  if (!texts.empty()) texts.front()->text = levelText;

  int level = 0;
  int unlockedLevel = 0;
  if (!parseInt(levelText, level) || !parseInt(unlocked, unlockedLevel)) return;
  if (level > unlockedLevel) {
    if (button) button->interactable = false;
    return;
  }
  images[1]->setEnabled(false);
  if (reopen && button) button->interactable = true;
}

}  // namespace game
