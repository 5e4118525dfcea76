/*
 * Translates SDL key, mouse, wheel, touch and window events into calls on the engine's input, and
 * returns what the window itself has to do. Mouse and finger positions are first converted with
 * the sizes last given to setSizes, so those must be current before events are applied. Fingers
 * keep a small id from touch down to touch up in a map that only a new touch extends.
 */
#include "engine/platform/SdlInput.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/input/Input.h"

namespace engine {

std::string_view engineKeyName(SDL_Keycode key) {
  // The names live in static storage because the function returns views into them. The range
  // lookups below rely on SDL's codes for letters, digits and F1 to F12 being consecutive.
  static const std::array<std::string, 26> letters = [] {
    std::array<std::string, 26> out;
    for (int i = 0; i < 26; ++i) out[static_cast<std::size_t>(i)] = std::string(1, static_cast<char>('a' + i));
    return out;
  }();
  static const std::array<std::string, 10> digits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  static const std::array<std::string, 12> functionKeys = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                                           "f7", "f8", "f9", "f10", "f11", "f12"};
  if (key >= SDLK_a && key <= SDLK_z) return letters[static_cast<std::size_t>(key - SDLK_a)];
  if (key >= SDLK_0 && key <= SDLK_9) return digits[static_cast<std::size_t>(key - SDLK_0)];
  if (key >= SDLK_F1 && key <= SDLK_F12) return functionKeys[static_cast<std::size_t>(key - SDLK_F1)];
  switch (key) {
    case SDLK_SPACE: return "space";
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return "escape";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "return";
    case SDLK_TAB: return "tab";
    case SDLK_BACKSPACE: return "backspace";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_LSHIFT: return "left shift";
    case SDLK_RSHIFT: return "right shift";
    case SDLK_LCTRL: return "left ctrl";
    case SDLK_RCTRL: return "right ctrl";
    case SDLK_PERIOD:
    case SDLK_KP_PERIOD: return "period";
    default: return {};
  }
}

void SdlInputMapper::setSizes(glm::vec2 windowSize, glm::vec2 drawableSize) {
  // At least 1 in each direction, so the scale in mouseToScreen never divides by zero.
  window_ = glm::max(windowSize, glm::vec2(1.0f));
  drawable_ = glm::max(drawableSize, glm::vec2(1.0f));
}

glm::vec2 SdlInputMapper::mouseToScreen(float x, float y) const {
  // With a 1280 × 720 window and 2560 × 1440 pixels the scale is 2: mouse (100, 50) becomes (200,
  // 1340), with y turned to count from the bottom.
  const glm::vec2 scale = drawable_ / window_;
  return {x * scale.x, drawable_.y - y * scale.y};
}

glm::vec2 SdlInputMapper::fingerToScreen(float x, float y) const {
  // SDL gives finger positions as fractions from the top left: (0.25, 0.1) on 1280 × 720 becomes
  // (320, 648).
  return {x * drawable_.x, (1.0f - y) * drawable_.y};
}

int SdlInputMapper::fingerIdFor(SDL_TouchID touch, SDL_FingerID finger, bool allocate) {
  const FingerKey key{touch, finger};
  if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // The lowest free id is taken: with 0 and 2 held, a new finger gets 1.
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
  fingers_.emplace(key, id);
  return id;
}

void SdlInputMapper::releaseFinger(SDL_TouchID touch, SDL_FingerID finger) { fingers_.erase(FingerKey{touch, finger}); }

SdlEventOutcome SdlInputMapper::apply(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_QUIT: return SdlEventOutcome::Quit;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      // Held keys repeat their down event; dropping repeats also keeps a held F11 from toggling
      // full screen over and over.
      if (down && event.key.repeat) return SdlEventOutcome::None;
      const SDL_Keycode sym = event.key.keysym.sym;
      const std::string_view name = engineKeyName(sym);
      if (!name.empty()) input.key(name, down);
      if (down && sym == SDLK_F11) return SdlEventOutcome::ToggleFullscreen;
      return SdlEventOutcome::None;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return SdlEventOutcome::None;
      input.mouseMove(mouseToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      return SdlEventOutcome::None;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return SdlEventOutcome::None;
      int button = -1;
      if (event.button.button == SDL_BUTTON_LEFT) button = 0;
      else if (event.button.button == SDL_BUTTON_RIGHT) button = 1;
      else if (event.button.button == SDL_BUTTON_MIDDLE) button = 2;
      // The position goes in before the button, so the click lands where it happened. Buttons
      // without an engine number still move the pointer.
      input.mouseMove(mouseToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      if (button >= 0) input.mouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
      return SdlEventOutcome::None;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return SdlEventOutcome::None;
      glm::vec2 delta(event.wheel.preciseX, event.wheel.preciseY);
      // A flipped wheel reports reversed amounts, so negating them gives the same sign for both
      // settings.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
      input.mouseWheel(delta);
      return SdlEventOutcome::None;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return SdlEventOutcome::None;
      const glm::vec2 at = fingerToScreen(event.tfinger.x, event.tfinger.y);
      const SDL_TouchID touch = event.tfinger.touchId;
      const SDL_FingerID finger = event.tfinger.fingerId;
      if (event.type == SDL_FINGERDOWN) {
        input.touchDown(fingerIdFor(touch, finger, true), at);
      } else if (event.type == SDL_FINGERMOTION) {
        // A finger with no recorded touch down, such as one held through a loss of focus, is
        // ignored.
        if (const int id = fingerIdFor(touch, finger, false); id >= 0) input.touchMove(id, at);
      } else if (const int id = fingerIdFor(touch, finger, false); id >= 0) {
        // The input hears of the lift while the id is still taken; only then may another finger
        // reuse it.
        input.touchUp(id, at);
        releaseFinger(touch, finger);
      }
      return SdlEventOutcome::None;
    }
    case SDL_WINDOWEVENT:
      // Releases may go to another window after focus is lost, so held keys and fingers are
      // forgotten now rather than left stuck.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        input.reset();
        fingers_.clear();
      }
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED)
        return SdlEventOutcome::Resized;
      return SdlEventOutcome::None;
    default: return SdlEventOutcome::None;
  }
}

}  // namespace engine
