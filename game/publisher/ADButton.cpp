/*
 * A button that offers a reward panel and switches its object off once the preference under its
 * key is 1.
 */
#include "game/publisher/ADButton.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/Guid.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/publisher/AdEmpty.h"

namespace game {

void ADButton::awake() {
  if (auto* button = gameObject().getComponent<engine::Button>()) {
    // The listener holds a handle and tests it, so a click arriving after this component is gone
    // does nothing.
    const engine::Handle<ADButton> self(this);
    button->onClick.addListener([self] {
      if (self) self->UnlockRewardAD();
    });
  }
  switch (adKeyType) {
    case AdKeyType::ParentName:
      if (engine::Transform* parent = transform().parent()) key = parent->gameObject().name();
      break;
    case AdKeyType::Guid: key = engine::newGuidText(); break;
    case AdKeyType::Input: break;
  }
}

void ADButton::update() {
  // Checked on every update, so the reward action only has to store the 1.
  if (prefs().getInt(key) == 1) gameObject().setActive(false);
}

void ADButton::UnlockRewardAD() {
  AdEmpty* bridge = AdEmptyState::of(world()).Instance.get();
  if (!bridge) return;
  bridge->ShowRewardPanel("观看视频解锁", OwnedAction(*this, [this] {
                            engine::log::info("解锁");
                            prefs().setInt(key, 1);
                          }));
}

}  // namespace game
