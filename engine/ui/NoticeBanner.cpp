/*
 * Counts unscaled time in update() and draws the message as a button in onGUI(); running out of
 * time and a tap both set dismissed_, which makes both methods return early from then on.
 */
#include "engine/ui/NoticeBanner.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Gui.h"

namespace engine {

void NoticeBanner::update() {
  if (dismissed_) return;
  shownFor_ += world().time().unscaledDeltaTime();
  if (shownFor_ >= seconds) dismissed_ = true;
}

void NoticeBanner::onGUI() {
  if (dismissed_ || text.empty()) return;
  const glm::vec2 screen = world().input().screenSize();
  // Leaves 10 pixels at each side, up to 900 wide: a 600 pixel screen gives 580 at x = 10, a 1920
  // pixel one gives 900 at x = 510.
  const float width = std::min(screen.x - 20.0f, 900.0f);
  const Rect banner((screen.x - width) * 0.5f, 10.0f, width, 64.0f);
  GuiStyle style = GuiStyle::button();
  style.backgroundColor = Color(0.12f, 0.1f, 0.08f, 0.92f);
  style.textColor = Color(1.0f, 0.92f, 0.7f, 1.0f);
  style.fontSize = 20;
  style.wordWrap = true;
  style.padding = glm::vec4(12.0f);
  // A tap on the banner puts it away; taps elsewhere go to the game as usual.
  if (gui::button(world(), banner, text, style)) dismissed_ = true;
}

NoticeBanner& NoticeBanner::show(World& world, std::string text) {
  GameObject& object = world.createObject("Notice");
  world.dontDestroyOnLoad(object);
  auto& banner = object.addComponent<NoticeBanner>();
  banner.text = std::move(text);
  return banner;
}

}  // namespace engine
