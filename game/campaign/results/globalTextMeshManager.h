#pragma once
// A short message floating over the battlefield: it grows, drifts along world z, fades out and removes its
// object after a fixed lifetime. The retreat report of the arrival step uses it.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace game {

class globalTextMeshManager final : public engine::Behaviour {
 public:
  /// The object's position with y replaced by 0.5, taken when the text starts.
  glm::vec3 startingPoint{0.0f};
  /// The message; the creator sets it before the copy's first frame.
  std::string textOutput = " ... Killed in retreat";
  float startingSize = 0.035f;
  /// Seconds of game time until the object is removed.
  float lifetime = 4.0f;

  void start() override;

  engine::Routine increaseScale();
  engine::Routine move();
  engine::Routine fadeout();

 private:
  engine::Routine show();
};

}  // namespace game
