#pragma once
// Turns SDL events into the engine's input model. Kept apart from the window so tests can feed it
// synthetic SDL_Event values. Positions are drawable pixels with the origin at the bottom left.
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include <SDL2/SDL.h>
#include <glm/glm.hpp>

namespace engine {

class Input;

/// The engine key name ("a", "space", "left shift", "f11", ...) of an SDL key, or empty when the engine
/// has no name for it. The device's back key reads as "escape".
std::string_view engineKeyName(SDL_Keycode key);

/// What an event asks of the window beyond feeding input.
enum class SdlEventOutcome { None, Quit, ToggleFullscreen, Resized };

class SdlInputMapper {
 public:
  /// Window size in SDL's window coordinates and the drawable size in pixels (they differ on HiDPI screens).
  void setSizes(glm::vec2 windowSize, glm::vec2 drawableSize);
  glm::vec2 drawableSize() const { return drawable_; }

  /// Feeds one event into `input`. Synthetic events (mouse from touch, touch from mouse) are dropped, so
  /// one physical tap is read once.
  SdlEventOutcome apply(const SDL_Event& event, Input& input);

 private:
  glm::vec2 mouseToScreen(float x, float y) const;
  glm::vec2 fingerToScreen(float x, float y) const;
  /// Small, stable finger ids (0, 1, ...) in place of SDL's 64-bit ones, reused once a finger lifts.
  int fingerIdFor(SDL_TouchID touch, SDL_FingerID finger, bool allocate);
  void releaseFinger(SDL_TouchID touch, SDL_FingerID finger);

  glm::vec2 window_{1280.0f, 720.0f};
  glm::vec2 drawable_{1280.0f, 720.0f};
  struct FingerKey {
    SDL_TouchID touch;
    SDL_FingerID finger;
    bool operator==(const FingerKey&) const = default;
  };
  struct FingerKeyHash {
    std::size_t operator()(const FingerKey& k) const {
      return std::hash<std::int64_t>()(static_cast<std::int64_t>(k.touch) * 1000003 + static_cast<std::int64_t>(k.finger));
    }
  };
  std::unordered_map<FingerKey, int, FingerKeyHash> fingers_;
};

}  // namespace engine
