#pragma once
// A headless world with an 800 × 600 screen, helpers to build interface trees in code, and a frame loop
// that feeds scripted input the way the application does.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace ui_test {

class UiFixture : public testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  explicit UiFixture(engine::WorldConfig config = {}) : world(std::move(config)) {
    world.input().setScreenSize({800, 600});
  }

  engine::GameObject& makeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    engine::GameObject& object = world.createObject(name);
    object.addComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return object;
  }
  /// An element whose rectangle is (x, y, w, h) in its parent's units, measured from the parent's bottom left.
  engine::GameObject& makeElement(const std::string& name, engine::GameObject& parent, float x, float y, float w,
                                  float h) {
    engine::GameObject& object = world.createObject(name, &parent.transform());
    object.addComponent<engine::RectTransform>().place({0, 0}, {x, y}, {w, h});
    return object;
  }
  /// The same with an Image on it.
  engine::GameObject& makeImage(const std::string& name, engine::GameObject& parent, float x, float y, float w,
                                float h) {
    engine::GameObject& object = makeElement(name, parent, x, y, w, h);
    object.addComponent<engine::Image>();
    return object;
  }

  void frame() {
    world.input().beginFrame(static_cast<float>(kFrame));
    script.feed(world.input(), now);
    world.frame(kFrame);
    now += kFrame;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  /// Frames until every scripted event has been delivered, and one more.
  void runScript() {
    for (int i = 0; i < 600 && !script.finished(); ++i) frame();
    frame();
  }

  engine::World world;
  engine::ScriptedInput script;
  double now = 0.0;
};

}  // namespace ui_test
