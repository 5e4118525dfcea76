#include "engine/net/NetworkTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetBuffer.h"
#include "engine/net/NetworkSystem.h"

namespace engine {

void NetworkTransform::update() {
  if (isServer() || !isClient() || progress_ >= 1.0f) return;
  const float interval = NetworkSystem::of(world()).settings().syncInterval;
  progress_ = std::min(1.0f, progress_ + time().unscaledDeltaTime() / interval);
  transform().setPosition(glm::mix(fromPosition_, toPosition_, progress_));
  transform().setRotation(glm::slerp(fromRotation_, toRotation_, progress_));
}

void NetworkTransform::lateUpdate() {
  if (!isServer()) return;
  const glm::vec3 p = transform().position();
  const glm::quat q = transform().rotation();
  if (glm::length(p - sentPosition_) > positionThreshold) setDirtyBit(kPositionBit);
  const float dot = std::min(1.0f, std::abs(glm::dot(q, sentRotation_)));
  if (glm::degrees(2.0f * std::acos(dot)) > rotationThreshold) setDirtyBit(kRotationBit);
}

void NetworkTransform::onSerialize(NetWriter& out, bool initialState) {
  const glm::vec3 p = transform().position();
  const glm::quat q = transform().rotation();
  if (initialState) {
    out.writeVector(p);
    out.writeRotation(q);
    sentPosition_ = p;
    sentRotation_ = q;
    return;
  }
  const std::uint32_t mask = syncVarDirtyBits() & (kPositionBit | kRotationBit);
  out.writePacked(mask);
  if (mask & kPositionBit) {
    out.writeVector(p);
    sentPosition_ = p;
  }
  if (mask & kRotationBit) {
    out.writeRotation(q);
    sentRotation_ = q;
  }
}

void NetworkTransform::onDeserialize(NetReader& in, bool initialState) {
  glm::vec3 p = toPosition_;
  glm::quat q = toRotation_;
  if (initialState) {
    p = in.readVector();
    q = in.readRotation();
  } else {
    const std::uint32_t mask = in.readPacked();
    if (mask & ~(kPositionBit | kRotationBit)) in.fail("transform mask with unknown bits");
    if (mask & kPositionBit) p = in.readVector();
    if (mask & kRotationBit) q = in.readRotation();
  }
  const float length = glm::length(q);
  if (in.ok() && (length < 0.5f || length > 1.5f)) in.fail("rotation far from unit length");
  if (!in.ok() || isServer()) return;
  q /= length;
  if (initialState) {
    transform().setPosition(p);
    transform().setRotation(q);
    fromPosition_ = toPosition_ = p;
    fromRotation_ = toRotation_ = q;
    progress_ = 1.0f;
    return;
  }
  fromPosition_ = transform().position();
  fromRotation_ = transform().rotation();
  toPosition_ = p;
  toRotation_ = q;
  progress_ = 0.0f;
}

}  // namespace engine
