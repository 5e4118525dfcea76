#pragma once
// Copies an object's position and rotation from the server to the clients at the sync interval; a
// client moves its copy smoothly from where it was to each new value, over the time between updates.
// The server has authority: on a client, whatever moves the object is overwritten.
//
// State: full = position (three floats) and rotation (32 bits: the largest component's index in two
// bits, the other three in 10 bits each); an update = packed mask (1 position, 2 rotation) and those.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/net/NetworkBehaviour.h"

namespace engine {

class NetworkTransform : public NetworkBehaviour {
 public:
  /// Moves smaller than this (world units) are not sent.
  float positionThreshold = 0.001f;
  /// Turns smaller than this (degrees) are not sent.
  float rotationThreshold = 0.1f;

  void update() override;
  void lateUpdate() override;
  void onSerialize(NetWriter& out, bool initialState) override;
  void onDeserialize(NetReader& in, bool initialState) override;

  static constexpr std::uint32_t kPositionBit = 1;
  static constexpr std::uint32_t kRotationBit = 2;

 private:
  // Server: what was last sent.
  glm::vec3 sentPosition_{0.0f};
  glm::quat sentRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  // Client: the move under way.
  glm::vec3 fromPosition_{0.0f}, toPosition_{0.0f};
  glm::quat fromRotation_{1.0f, 0.0f, 0.0f, 0.0f}, toRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float progress_ = 1.0f;
  // Seconds the current move takes, and since the last update came.
  float interval_ = 0.1f;
  float sinceUpdate_ = 0.0f;
};

}  // namespace engine
