/*
 * Turns saved progress into what one level button shows and whether it may be pressed. The button
 * is drawn from the preferences once at the start and again only when refresh is called, while
 * isOpen reads them anew on each call.
 */
#include "game/menus/campaignLevelButton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/menus/MenuFlow.h"

namespace game {

void campaignLevelButton::start() { refresh(); }

// Level 3 of campaign 2 gives "level03Two"; any campaign number other than 2 gives the "One"
// ending.
std::string campaignLevelButton::sceneNameFor(int level, int campaign) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d%s", level, campaign == 2 ? "Two" : "One");
  return name;
}

// Rounds up to whole seconds, so 61.2 counts as 62 and reads "01 : 02". Minutes do not roll over
// into hours: 3600 gives "60 : 00".
std::string campaignLevelButton::recordLabel(float seconds) {
  if (seconds <= 0.0f) return "--:--";
  const int total = static_cast<int>(std::ceil(seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%02d : %02d", total / 60, total % 60);
  return text;
}

bool campaignLevelButton::isOpen() const {
  const int reached = std::max(1, prefs().getInt("playerLevelForCampaign_" + std::to_string(campaign)));
  return level <= reached && sceneExists(world(), sceneName());
}

void campaignLevelButton::refresh() {
  const bool open = isOpen();
  if (numberText)
    if (auto* text = numberText->getComponent<engine::TextMesh>()) text->text = std::to_string(level);
  if (recordText)
    if (auto* text = recordText->getComponent<engine::TextMesh>())
      text->text = recordLabel(prefs().getFloat("userRecord_Level_" + std::to_string(level) + "_Campaign_" +
                                                std::to_string(campaign)));
  if (lockIcon) lockIcon->setActive(!open);
  if (!open)
    if (auto* renderer = gameObject().getComponent<engine::Renderer>()) renderer->material().setColor(lockedColor);
}

}  // namespace game
