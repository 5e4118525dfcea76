/*
 * Turns orders from AutoplayPolicy into timed touches, with beginFrame as a small state machine
 * run once a frame. A finger that is down is handled first, then the lesson, then the current
 * step. Choose taps the source, SecondTap taps it again for a full order, and TargetTap taps the
 * target and returns to Choose. Both later steps check that the source is still the selected base
 * and call restart if it is not.
 */
#include "game/campaign/autoplay/CampaignAutoplayer.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/campaign/firstPlayTutorial.h"
#include "game/campaign/battlefield/baseManager.h"
#include "game/campaign/battlefield/gameManager.h"
#include "game/campaign/battlefield/globalTouchManager.h"

namespace game {

namespace {
constexpr int kFinger = 0;
}

void CampaignAutoplayer::beginFrame(engine::World& world) {
  // While the finger is down no step runs, so one tap ends before the next begins. A hold count of
  // 2 lifts the finger on the second frame after the touch.
  if (holding_) {
    if (--holdFrames_ <= 0) {
      world.input().touchUp(kFinger, heldPoint_);
      holding_ = false;
    }
    return;
  }
  // This comes before the game-time check because game time stands still during a lesson, and
  // nextAt_ would not be reached.
  if (readLesson(world)) return;
  if (CampaignState::of(world).GameIsFinished || !world.findWithTag("GlobalTouchManager") || !engine::Camera::main(world)) return;
  const double now = world.time().time();
  if (now < nextAt_) return;

  engine::GameObject* selected = TouchState::of(world).selectedBase.get();
  glm::vec2 point;
  switch (step_) {
    case Step::Choose: {
      // A base left selected would make the next tap mean something else, so the selection is
      // cleared first and the choice waits for a later frame.
      if (selected) {
        tap(world, backgroundPoint(world));
        nextAt_ = now + pause(0.3, 0.6);
        return;
      }
      auto order = AutoplayPolicy::choose(world);
      if (!order || !screenPointOf(world, *order->source, point)) {
        nextAt_ = now + pause(0.4, 1.0);
        return;
      }
      order_ = *order;
      tap(world, point);
      step_ = order_.full ? Step::SecondTap : Step::TargetTap;
      nextAt_ = now + pause(0.25, 0.6);
      return;
    }
    case Step::SecondTap: {
      baseManager* source = baseManager::of(order_.source);
      if (!source || selected != order_.source.get() || !screenPointOf(world, *order_.source, point)) {
        restart(world, now);
        return;
      }
      tap(world, point);
      step_ = Step::TargetTap;
      nextAt_ = now + pause(0.25, 0.6);
      return;
    }
    case Step::TargetTap: {
      if (!order_.target || selected != order_.source.get() || !screenPointOf(world, *order_.target, point)) {
        restart(world, now);
        return;
      }
      tap(world, point);
      // An order counts when the target is touched, whether or not a convoy leaves.
      ++orders_;
      step_ = Step::Choose;
      nextAt_ = now + pause(0.8, 2.0);
      return;
    }
  }
}

bool CampaignAutoplayer::readLesson(engine::World& world) {
  auto* lesson = world.findObjectOfType<firstPlayTutorial>();
  if (!lesson || !lesson->showing()) return false;
  // The battle stands still meanwhile, so the reading time is real time.
  const double now = world.time().realtimeSinceStartup();
  // A negative value means no tap is planned yet, so the first picture also gets its reading time.
  if (lessonTapAt_ < 0.0) lessonTapAt_ = now + pause(1.0, 2.0);
  if (now < lessonTapAt_) return true;
  for (engine::Transform* picture : lesson->sequence->transform().children()) {
    if (!picture->gameObject().activeSelf()) continue;
    engine::Transform* button = picture->find("Button");
    auto* rect = button ? button->gameObject().getComponent<engine::RectTransform>() : nullptr;
    if (!rect) continue;
    const engine::Rect r = rect->screenRect();
    tap(world, {r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    break;
  }
  lessonTapAt_ = now + pause(1.0, 2.0);
  return true;
}

void CampaignAutoplayer::tap(engine::World& world, glm::vec2 point) {
  world.input().touchDown(kFinger, point);
  heldPoint_ = point;
  holding_ = true;
  holdFrames_ = std::uniform_int_distribution<int>(2, 5)(rng_);
}

bool CampaignAutoplayer::screenPointOf(engine::World& world, engine::GameObject& object, glm::vec2& point) {
  engine::Camera* camera = engine::Camera::main(world);
  if (!camera) return false;
  const glm::vec3 screen = camera->worldToScreenPoint(object.transform().position());
  const glm::vec2 size = world.input().screenSize();
  std::uniform_real_distribution<float> jitter(-6.0f, 6.0f);
  // The bounds are tested after the jitter of up to 6 units each way, so an accepted point is on
  // the screen itself. A depth of zero or less means the object is not in front of the camera.
  point = glm::vec2(screen.x + jitter(rng_), screen.y + jitter(rng_));
  return screen.z > 0.0f && point.x >= 0.0f && point.y >= 0.0f && point.x < size.x && point.y < size.y;
}

glm::vec2 CampaignAutoplayer::backgroundPoint(engine::World& world) const {
  const glm::vec2 size = world.input().screenSize();
  return {size.x * 0.02f, size.y * 0.03f};
}

double CampaignAutoplayer::pause(double from, double to) {
  return std::uniform_real_distribution<double>(from, to)(rng_);
}

// Drops the current order. If a base is still selected, the background tap clears it before Choose
// runs again.
void CampaignAutoplayer::restart(engine::World& world, double now) {
  step_ = Step::Choose;
  if (TouchState::of(world).selectedBase) tap(world, backgroundPoint(world));
  nextAt_ = now + pause(0.3, 0.8);
}

}  // namespace game
