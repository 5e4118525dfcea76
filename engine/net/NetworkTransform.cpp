/*
 * On the server, lateUpdate compares the transform with the values last written and marks what
 * moved far enough; onSerialize then writes the marked parts and remembers them. On a client,
 * onDeserialize starts a move from the pose now shown to the received one, and update advances it
 * frame by frame. A process that is both server and client reads incoming state but does not apply
 * it, so its transform stays the source.
 */
#include "engine/net/NetworkTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetBuffer.h"
#include "engine/net/NetworkSystem.h"

namespace engine {

namespace {
// A unit rotation in 32 bits: the index of its largest component (2 bits) and the other three, each in
// [-1/sqrt 2, 1/sqrt 2], as 10-bit steps. The largest is rebuilt from them, made positive.
constexpr float kSmallestRange = 0.70710678f;
constexpr float kSteps = 1023.0f;

// Bits 0-1 hold the index of the largest component; the others follow from bit 2 in x, y, z, w
// order. For no rotation the index is 3 and each other component is 0, which becomes step 512
// (511.5 rounded).
std::uint32_t packRotation(glm::quat q) {
  float c[4] = {q.x, q.y, q.z, q.w};
  int largest = 0;
  for (int i = 1; i < 4; ++i)
    if (std::abs(c[i]) > std::abs(c[largest])) largest = i;
  // q and -q are the same rotation, so flipping all signs lets the reader take the positive root
  // for the component left out.
  const float sign = c[largest] < 0.0f ? -1.0f : 1.0f;
  std::uint32_t bits = static_cast<std::uint32_t>(largest);
  int shift = 2;
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    // Rounding can put a value just outside the range, and a step above 1023 would spill into the
    // next field.
    const float v = std::clamp(c[i] * sign, -kSmallestRange, kSmallestRange);
    const auto step = static_cast<std::uint32_t>(std::lround((v + kSmallestRange) / (2.0f * kSmallestRange) * kSteps));
    bits |= step << shift;
    shift += 10;
  }
  return bits;
}

glm::quat unpackRotation(std::uint32_t bits) {
  const int largest = static_cast<int>(bits & 3u);
  float c[4];
  float sum = 0.0f;
  int shift = 2;
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    const float step = static_cast<float>((bits >> shift) & 1023u);
    c[i] = step / kSteps * 2.0f * kSmallestRange - kSmallestRange;
    sum += c[i] * c[i];
    shift += 10;
  }
  // Received bits can be any pattern: three steps of 1023 give squares summing to 1.5, and without
  // the max the root would be NaN.
  c[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
  return glm::normalize(glm::quat(c[3], c[0], c[1], c[2]));
}
}  // namespace

void NetworkTransform::update() {
  if (isServer() || !isClient()) return;
  // Counted even when the move is over, because onDeserialize takes the length of the next move
  // from it.
  sinceUpdate_ += time().unscaledDeltaTime();
  if (progress_ >= 1.0f) return;
  progress_ = std::min(1.0f, progress_ + time().unscaledDeltaTime() / interval_);
  transform().setPosition(glm::mix(fromPosition_, toPosition_, progress_));
  transform().setRotation(glm::slerp(fromRotation_, toRotation_, progress_));
}

void NetworkTransform::lateUpdate() {
  if (!isServer()) return;
  const glm::vec3 p = transform().position();
  const glm::quat q = transform().rotation();
  if (glm::length(p - sentPosition_) > positionThreshold) setDirtyBit(kPositionBit);
  // abs treats q and -q as one rotation; min keeps a rounded dot above 1 from making acos return
  // NaN.
  const float dot = std::min(1.0f, std::abs(glm::dot(q, sentRotation_)));
  if (glm::degrees(2.0f * std::acos(dot)) > rotationThreshold) setDirtyBit(kRotationBit);
}

void NetworkTransform::onSerialize(NetWriter& out, bool initialState) {
  const glm::vec3 p = transform().position();
  const glm::quat q = transform().rotation();
  if (initialState) {
    out.writeVector(p);
    out.writeU32(packRotation(q));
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
    out.writeU32(packRotation(q));
    // The exact rotation is kept, not the packed one, so the packing's rounding never counts as a
    // turn.
    sentRotation_ = q;
  }
}

void NetworkTransform::onDeserialize(NetReader& in, bool initialState) {
  // A part missing from the update keeps its present target.
  glm::vec3 p = toPosition_;
  glm::quat q = toRotation_;
  if (initialState) {
    p = in.readVector();
    q = unpackRotation(in.readU32());
  } else {
    const std::uint32_t mask = in.readPacked();
    if (mask & ~(kPositionBit | kRotationBit)) in.fail("transform mask with unknown bits");
    if (mask & kPositionBit) p = in.readVector();
    if (mask & kRotationBit) q = unpackRotation(in.readU32());
  }
  if (!in.ok() || isServer()) return;
  if (initialState) {
    transform().setPosition(p);
    transform().setRotation(q);
    fromPosition_ = toPosition_ = p;
    fromRotation_ = toRotation_ = q;
    progress_ = 1.0f;
    return;
  }
  // Over the time the last update took to come, so a copy that hears seldom still moves without stops.
  const float interval = NetworkSystem::of(world()).settings().syncInterval;
  // With a sync interval of 0.1, an update after 0.25 s is spread over 0.25 s, and one after 3 s
  // over 1 s.
  interval_ = std::clamp(sinceUpdate_, interval, 1.0f);
  sinceUpdate_ = 0.0f;
  // Starting from the pose shown, not the old target, avoids a jump when an update arrives in
  // mid-move.
  fromPosition_ = transform().position();
  fromRotation_ = transform().rotation();
  toPosition_ = p;
  toRotation_ = q;
  progress_ = 0.0f;
}

}  // namespace engine
