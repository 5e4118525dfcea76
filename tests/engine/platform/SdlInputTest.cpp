/*
 * Feeds hand-built SDL events through SdlInputMapper::apply and reads the result back from Input
 * as touches, mouse state, keys or a returned outcome. The mapper keeps the window sizes and
 * finger ids between events, while Input holds the per-frame state. Sizes must be set before
 * positions mean anything, and beginFrame separates a new press from a held one.
 */
#include "engine/platform/SdlInput.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace engine {
namespace {

// `which` tells a real mouse from the one SDL makes up out of touches, SDL_TOUCH_MOUSEID; the
// default 0 stands for a real one.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// x and y are fractions of the window, measured from the top left. The default touch device 7 is
// arbitrary; it only has to differ from SDL_MOUSE_TOUCHID, which marks touches made up from a
// mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

class SdlInputTest : public testing::Test {
 protected:
  void SetUp() override {
    // Window size first, drawable size second. They are equal here, so positions are not scaled
    // unless a test sets other sizes.
    mapper.setSizes({800, 600}, {800, 600});
    input.setScreenSize({800, 600});
    input.beginFrame(1.0f / 60);
  }
  SdlInputMapper mapper;
  Input input;
};

TEST_F(SdlInputTest, TouchIsATouchAndNeverAMousePress) {
  mapper.apply(finger(SDL_FINGERDOWN, 42, 0.25f, 0.25f), input);
  // What SDL would synthesise from that finger, were the hint left on.
  mapper.apply(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 150, SDL_TOUCH_MOUSEID), input);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
  // x is 0.25 × 800 = 200; y is 0.25 × 600 = 150 from the top, so 600 - 150 = 450 from the bottom.
  EXPECT_EQ(input.getTouch(0).position, glm::vec2(200, 450)) << "normalised × window size, y from the bottom";
  EXPECT_FALSE(input.getMouseButtonDown(0));
  EXPECT_FALSE(input.getMouseButton(0));

  mapper.apply(finger(SDL_FINGERUP, 42, 0.5f, 0.5f), input);
  mapper.apply(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 400, 300, SDL_TOUCH_MOUSEID), input);
  // A lifted finger stays readable as Ended for the rest of its frame.
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
  EXPECT_FALSE(input.getMouseButtonUp(0));
}

TEST_F(SdlInputTest, MouseClickIsAClickAndNeverATouch) {
  mapper.apply(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50), input);
  // The touch SDL would make from that click: 0.125 × 800 = 100 and 0.0833 × 600 ≈ 50, the same
  // point.
  mapper.apply(finger(SDL_FINGERDOWN, 0, 0.125f, 0.0833f, SDL_MOUSE_TOUCHID), input);
  EXPECT_TRUE(input.getMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition(), glm::vec2(100, 550)) << "mouse y is flipped to the bottom-left origin";
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(SdlInputTest, MouseButtonsAndWheelMapToTheEngineNumbering) {
  // SDL counts middle as 2 and right as 3; the engine has right as 1 and middle as 2, so the
  // numbers cannot be passed on by subtracting one.
  mapper.apply(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0), input);
  mapper.apply(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 0), input);
  EXPECT_TRUE(input.getMouseButtonDown(1));
  EXPECT_TRUE(input.getMouseButtonDown(2));
  EXPECT_FALSE(input.getMouseButtonDown(0));

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 1.0f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  mapper.apply(wheel, input);
  wheel.wheel.preciseY = 2.0f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  mapper.apply(wheel, input);
  // Wheel steps within a frame add up, and a flipped wheel counts with its sign reversed: 1 - 2 =
  // -1.
  EXPECT_EQ(input.mouseScrollDelta(), glm::vec2(0, -1));
}

TEST_F(SdlInputTest, HighDensityScreensReportDrawablePixels) {
  mapper.setSizes({800, 600}, {1600, 1200});
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 100;
  motion.motion.y = 100;
  mapper.apply(motion, input);
  // Mouse events come in window units, here half a drawable pixel each way: x is 100 × 2 = 200, y
  // is 1200 - 100 × 2 = 1000.
  EXPECT_EQ(input.mousePosition(), glm::vec2(200, 1000));
  mapper.apply(finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f), input);
  // Fractions scale by the drawable size directly: 0.5 × 1600 = 800, and 1200 - 0.25 × 1200 = 900.
  EXPECT_EQ(input.getTouch(0).position, glm::vec2(800, 900));
}

TEST_F(SdlInputTest, FingersGetSmallIdsReusedAfterTheyLift) {
  mapper.apply(finger(SDL_FINGERDOWN, 9001, 0.1f, 0.1f), input);
  mapper.apply(finger(SDL_FINGERDOWN, 77, 0.2f, 0.2f), input);
  mapper.apply(finger(SDL_FINGERMOTION, 77, 0.3f, 0.2f), input);
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.getTouch(0).fingerId, 0);
  EXPECT_EQ(input.getTouch(1).fingerId, 1);
  // Moving from 0.2 to 0.3 of an 800-pixel width gives 80 pixels.
  EXPECT_FLOAT_EQ(input.getTouch(1).deltaPosition.x, 80.0f);

  mapper.apply(finger(SDL_FINGERUP, 9001, 0.1f, 0.1f), input);
  // The new frame drops the ended touch. Finger 77 moves up to index 0 and keeps id 1, so the next
  // finger sits at index 1 with id 0: index and id are not interchangeable.
  input.beginFrame(1.0f / 60);
  mapper.apply(finger(SDL_FINGERDOWN, 5, 0.9f, 0.9f), input);
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.getTouch(1).fingerId, 0) << "the lifted finger's id is free again";
}

TEST_F(SdlInputTest, KeysReadByTheirEngineNames) {
  const std::pair<SDL_Keycode, const char*> table[] = {
      {SDLK_a, "a"},           {SDLK_z, "z"},           {SDLK_0, "0"},         {SDLK_9, "9"},
      {SDLK_SPACE, "space"},   {SDLK_ESCAPE, "escape"}, {SDLK_AC_BACK, "escape"}, {SDLK_RETURN, "return"},
      {SDLK_TAB, "tab"},       {SDLK_BACKSPACE, "backspace"}, {SDLK_UP, "up"}, {SDLK_DOWN, "down"},
      {SDLK_LEFT, "left"},     {SDLK_RIGHT, "right"},   {SDLK_LSHIFT, "left shift"}, {SDLK_RSHIFT, "right shift"},
      {SDLK_LCTRL, "left ctrl"}, {SDLK_RCTRL, "right ctrl"}, {SDLK_F1, "f1"},   {SDLK_F12, "f12"},
  };
  for (const auto& [sym, name] : table) {
    EXPECT_EQ(engineKeyName(sym), name);
    EXPECT_TRUE(Input::isKeyName(engineKeyName(sym))) << name;
  }
  EXPECT_EQ(engineKeyName(SDLK_CAPSLOCK), "");

  mapper.apply(key(SDL_KEYDOWN, SDLK_w), input);
  EXPECT_TRUE(input.getKeyDown("w"));
  input.beginFrame(1.0f / 60);
  // A repeat must neither count as a press nor end the hold, hence the two checks that follow.
  mapper.apply(key(SDL_KEYDOWN, SDLK_w, 1), input);
  EXPECT_FALSE(input.getKeyDown("w")) << "auto-repeat is not a new press";
  EXPECT_TRUE(input.getKey("w"));
  mapper.apply(key(SDL_KEYUP, SDLK_w), input);
  EXPECT_TRUE(input.getKeyUp("w"));
}

TEST_F(SdlInputTest, WindowRequestsComeBackAsOutcomes) {
  EXPECT_EQ(mapper.apply(key(SDL_KEYDOWN, SDLK_F11), input), SdlEventOutcome::ToggleFullscreen);
  // Holding F11 must not flip the window back and forth, so its repeats ask for nothing.
  EXPECT_EQ(mapper.apply(key(SDL_KEYDOWN, SDLK_F11, 1), input), SdlEventOutcome::None);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(mapper.apply(quit, input), SdlEventOutcome::Quit);
}

}  // namespace
}  // namespace engine
