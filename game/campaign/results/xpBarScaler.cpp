/*
 * Maps experience linearly to the bar's position, its length and the arrow, and applies them each
 * update. xp is loaded in start and again by delayedFetch after the game finishes.
 */
#include "game/campaign/results/xpBarScaler.h"

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/campaign/battlefield/gameManager.h"

namespace game {

void xpBarScaler::start() { xp = static_cast<float>(prefs().getInt("userExperience")); }

void xpBarScaler::update() {
  if (world().find("___SceneGraph") && CampaignState::of(world()).GameIsFinished && !fetchPrefs) delayedFetch();

  engine::Transform& bar = transform();
  glm::vec3 position = bar.localPosition();
  glm::vec3 scale = bar.localScale();
  // At 10000 experience the bar sits at about -2.15 with scale 5 and the arrow at about -0.22. The
  // caps take hold near 20000, the highest rank's minimum.
  position.z = xp / 4650.0f - 4.3f;
  scale.z = xp / 2000.0f;
  if (position.z > 0.0f) position.z = 0.0f;
  if (scale.z > 10.0f) scale.z = 10.0f;
  bar.setLocalPosition(position);
  bar.setLocalScale(scale);

  if (arrowObject) {
    engine::Transform& arrow = arrowObject->transform();
    glm::vec3 arrowPosition = arrow.localPosition();
    arrowPosition.z = xp / 2450.0f - 4.3f;
    if (arrowPosition.z > 3.9f) arrowPosition.z = 3.9f;
    arrow.setLocalPosition(arrowPosition);
  }
}

engine::Routine xpBarScaler::delayedFetch() {
  co_await engine::waitSeconds(0.5);
  fetchPrefs = true;
  xp = static_cast<float>(prefs().getInt("userExperience"));
}

}  // namespace game
