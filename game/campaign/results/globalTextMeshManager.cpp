/*
 * Animates a floating message with routines that run side by side. show() sets the text, books the
 * object's removal, starts growth and drift without waiting for them, and begins the fade a second
 * later.
 */
#include "game/campaign/results/globalTextMeshManager.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

namespace game {

void globalTextMeshManager::start() { show(); }

engine::Routine globalTextMeshManager::show() {
  const glm::vec3 position = transform().position();
  startingPoint = glm::vec3(position.x, 0.5f, position.z);
  if (auto* text = gameObject().getComponent<engine::TextMesh>()) {
    text->text = textOutput;
    text->characterSize = startingSize;
  }
  // The lifetime counts from the start, so it must cover the whole show: with 4 seconds, drift and
  // fade both end at about 3.
  world().destroy(gameObject(), lifetime);
  increaseScale();
  move();
  co_await engine::waitSeconds(1.0);
  fadeout();
}

// Takes about 0.71 seconds (1 / 1.4) and adds about 1/24: 0.035 grows to roughly 0.077.
engine::Routine globalTextMeshManager::increaseScale() {
  float t = 0.0f;
  do {
    t += time().deltaTime() * 1.4f;
    if (auto* text = gameObject().getComponent<engine::TextMesh>()) text->characterSize = startingSize + t / 24.0f;
    co_await engine::nextFrame();
  } while (t < 1.0f);
}

// Covers about 2 units in 3 seconds.
engine::Routine globalTextMeshManager::move() {
  float t = 0.0f;
  do {
    t += time().deltaTime();
    transform().setPosition(glm::vec3(startingPoint.x, startingPoint.y, startingPoint.z + t / 1.5f));
    co_await engine::nextFrame();
  } while (t < 3.0f);
}

engine::Routine globalTextMeshManager::fadeout() {
  float t = 0.0f;
  do {
    t += time().deltaTime();
    if (auto* renderer = gameObject().getComponent<engine::Renderer>()) {
      engine::Color colour = renderer->material().color();
      // Alpha falls from 1 to about 0 over 2 seconds.
      colour.a = 1.0f - 0.5f * t;
      renderer->material().setColor(colour);
    }
    co_await engine::nextFrame();
  } while (t < 2.0f);
}

}  // namespace game
