#pragma once
// Poses: the clips' curves sampled at the clip clocks, blended by the clips' weights and written to the
// child transforms they name. Only a window does this (PoseSystem, before drawing); headless runs keep
// the clocks alone.
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/core/WorldState.h"

namespace engine {

class Animation;
class Animator;
struct ClipCurves;

/// The curve paths of a world already reported as leading nowhere.
struct PoseState : WorldState {
  static PoseState& of(World& w) { return w.state<PoseState>(); }
  std::set<std::pair<const ClipCurves*, std::string>> reportedPaths;
};

/// Poses the children of one clip player or animator from what it plays now; does nothing when no
/// playing clip has curves. A curve whose path names no child is reported once per world and skipped.
void applyPose(Animation& player);
void applyPose(Animator& animator);

/// Samples the poses of every live, enabled clip player and animator of the world at the frame's
/// drawing point. Added by the window front end, ahead of the scene renderer.
class PoseSystem final : public System {
 public:
  void render(World& world) override;
};

}  // namespace engine
