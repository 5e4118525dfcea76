#pragma once
// The replicated values of a networked soldier and their serialised form: the full state is the three
// values in table order with no mask; an update is the packed dirty mask, then the values whose bit is
// set, in table order (only the mask, 0, when nothing changed).
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/net/NetBuffer.h"

namespace game {

struct SoldierSyncVars {
  static constexpr std::uint32_t kClickedPositionBit = 1;
  static constexpr std::uint32_t kCurrentTargetPositionBit = 2;
  static constexpr std::uint32_t kGoingToClickedPosBit = 4;
  static constexpr std::uint32_t kAllBits = 7;

  glm::vec3 clickedPosition{0.0f};
  glm::vec3 currentTargetPosition{0.0f};
  bool goingToClickedPos = false;

  void write(engine::NetWriter& out, std::uint32_t dirtyBits, bool initialState) const {
    if (!initialState) out.writePacked(dirtyBits & kAllBits);
    if (initialState || (dirtyBits & kClickedPositionBit)) out.writeVector(clickedPosition);
    if (initialState || (dirtyBits & kCurrentTargetPositionBit)) out.writeVector(currentTargetPosition);
    if (initialState || (dirtyBits & kGoingToClickedPosBit)) out.writeBool(goingToClickedPos);
  }
  /// Reads into a copy and keeps it only when the whole state could be read.
  bool read(engine::NetReader& in, bool initialState) {
    SoldierSyncVars next = *this;
    const std::uint32_t mask = initialState ? kAllBits : in.readPacked();
    if (mask & ~kAllBits) in.fail("dirty mask with unknown bits");
    if (mask & kClickedPositionBit) next.clickedPosition = in.readVector();
    if (mask & kCurrentTargetPositionBit) next.currentTargetPosition = in.readVector();
    if (mask & kGoingToClickedPosBit) next.goingToClickedPos = in.readBool();
    if (!in.ok()) return false;
    *this = next;
    return true;
  }
};

}  // namespace game
