/*
 * Stores a handle to its own object, then deactivates that object and logs it unless the platform
 * is OPPO.
 */
#include "game/effects/plat.h"

#include "engine/core/Log.h"
#include "game/publisher/AdEmpty.h"

namespace game {

void plat::start() {
  platObject = engine::Handle<engine::GameObject>(gameObject());
  if (AdEmpty::CurrentPlatform(world()) == AdEmpty::platformName::OPPO) return;
  platObject->setActive(false);
  engine::log::info("成功设置");
}

}  // namespace game
