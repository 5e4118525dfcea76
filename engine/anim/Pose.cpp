/*
 * Turns the clip samples of animators and clip players into local positions, rotations and scales
 * on child transforms. PoseSystem::render visits the enabled ones, applyPose gathers their samples
 * into a PoseBinding kept in the player's own slot, and blendAndWrite either writes a single
 * full-weight clip directly or sums the weighted curves per child and writes the result. The
 * binding caches which child each curve moves, so paths are searched only the first time a player
 * meets a set of curves.
 */
#include "engine/anim/Pose.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/TransformCurve.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// One child a clip moves: its handle, its authored pose (what partial weights blend toward) and this
// frame's sums.
struct PoseTarget {
  Handle<Transform> transform;
  glm::vec3 restPosition{0.0f}, restScale{1.0f};
  glm::quat restRotation{1, 0, 0, 0};
  glm::vec3 position{0.0f}, scale{0.0f};
  // All zeros rather than the identity, because this is a running sum and an identity start would
  // bias it.
  glm::quat rotation{0, 0, 0, 0};
  float positionWeight = 0.0f, rotationWeight = 0.0f, scaleWeight = 0.0f;
};

// The targets of one object's clips, made on its first pose and kept with the player.
struct PoseBinding {
  // Only ever appended to, because the cached curve lists below refer to targets by index.
  std::vector<PoseTarget> targets;
  // For each clip's curves, the target of each curve (-1 where the path leads nowhere).
  std::vector<std::pair<const ClipCurves*, std::vector<int>>> clips;
  std::vector<ClipSample> samples;
};

// The slot is type-erased so that the player classes need not know PoseBinding; nothing else may
// be stored in it, as the cast is unchecked.
PoseBinding& bindingOf(std::shared_ptr<void>& slot) {
  if (!slot) slot = std::make_shared<PoseBinding>();
  return *static_cast<PoseBinding*>(slot.get());
}

// Finds or builds the list that maps curve i of the clip to an index in b.targets. The returned
// reference points into b.clips and b.targets may grow, so a caller must finish with the list, and
// take references to targets only after this call, before resolving another clip.
const std::vector<int>& curveTargets(PoseBinding& b, const AnimationClip& clip, Component& owner) {
  const ClipCurves* curves = clip.curves.get();
  for (const auto& [c, targets] : b.clips)
    if (c == curves) return targets;
  std::vector<int> targets;
  targets.reserve(curves->curves.size());
  Transform& root = owner.gameObject().transform();
  for (const auto& curve : curves->curves) {
    Transform* t = curve.path.empty() ? &root : root.find(curve.path);
    if (!t) {
      // Keyed by curves and path, so a crowd of objects sharing one clip logs a bad path once per
      // world.
      auto& reported = PoseState::of(owner.world()).reportedPaths;
      if (reported.emplace(curves, curve.path).second)
        log::warning("Clip \"" + clip.name + "\" on \"" + owner.gameObject().name() + "\" animates \"" + curve.path +
                     "\", which is not one of its children; that curve is ignored");
      // The placeholder keeps this list in step with the curves; dropping it would shift each
      // later curve onto the wrong child.
      targets.push_back(-1);
      continue;
    }
    int index = -1;
    // Curves for the position and the rotation of one child, or from two clips, must share a
    // target so that their sums meet and the rest pose is recorded once.
    for (std::size_t i = 0; i < b.targets.size(); ++i)
      if (b.targets[i].transform.get() == t) index = static_cast<int>(i);
    if (index < 0) {
      PoseTarget target;
      target.transform = Handle<Transform>(t);
      // The rest pose is whatever the child holds when first resolved, so this has to happen
      // before a clip writes to it.
      target.restPosition = t->localPosition();
      target.restRotation = t->localRotation();
      target.restScale = t->localScale();
      index = static_cast<int>(b.targets.size());
      b.targets.push_back(target);
    }
    targets.push_back(index);
  }
  b.clips.emplace_back(curves, std::move(targets));
  return b.clips.back().second;
}

// One clip at full weight, as most figures play most of the time: its values go straight to the parts.
void writeOne(PoseBinding& b, const ClipSample& s, Component& owner) {
  const std::vector<int>& targets = curveTargets(b, *s.clip, owner);
  const auto& curves = s.clip->curves->curves;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    if (targets[i] < 0) continue;
    Transform* tr = b.targets[static_cast<std::size_t>(targets[i])].transform.get();
    // The child may have been destroyed since its path was resolved.
    if (!tr) continue;
    const TransformCurve& c = curves[i];
    switch (c.property) {
      case CurveProperty::Position: tr->setLocalPosition(c.sampleVector(s.time)); break;
      case CurveProperty::Scale: tr->setLocalScale(c.sampleVector(s.time)); break;
      case CurveProperty::Rotation: tr->setLocalRotation(c.sampleRotation(s.time)); break;
    }
  }
}

void blendAndWrite(PoseBinding& b, Component& owner) {
  // With nothing to play the children stay as they were last posed; they do not return to the rest
  // pose.
  if (b.samples.empty()) return;
  if (b.samples.size() == 1 && b.samples.front().weight >= 1.0f) {
    writeOne(b, b.samples.front(), owner);
    return;
  }
  // Clears last frame's sums. Targets added while resolving a clip further down start from the
  // same zeros through their member defaults.
  for (auto& t : b.targets) {
    t.position = t.scale = glm::vec3(0.0f);
    t.rotation = glm::quat(0, 0, 0, 0);
    t.positionWeight = t.rotationWeight = t.scaleWeight = 0.0f;
  }
  for (const ClipSample& s : b.samples) {
    const std::vector<int>& targets = curveTargets(b, *s.clip, owner);
    const auto& curves = s.clip->curves->curves;
    for (std::size_t i = 0; i < curves.size(); ++i) {
      if (targets[i] < 0) continue;
      PoseTarget& t = b.targets[static_cast<std::size_t>(targets[i])];
      const TransformCurve& c = curves[i];
      switch (c.property) {
        case CurveProperty::Position:
          t.position += c.sampleVector(s.time) * s.weight;
          t.positionWeight += s.weight;
          break;
        case CurveProperty::Scale:
          t.scale += c.sampleVector(s.time) * s.weight;
          t.scaleWeight += s.weight;
          break;
        // Against the first, all-zero sum the dot product is 0, so the first quaternion goes in
        // unflipped.
        case CurveProperty::Rotation: {
          glm::quat q = c.sampleRotation(s.time);
          // q and -q are one rotation: add the one on the side of the sum so far.
          if (glm::dot(t.rotation, q) < 0.0f) q = -q;
          t.rotation = t.rotation + q * s.weight;
          t.rotationWeight += s.weight;
          break;
        }
      }
    }
  }
  // Weights that add up to less than one leave the rest to the authored pose.
  for (auto& t : b.targets) {
    Transform* tr = t.transform.get();
    if (!tr) continue;
    // A property that gathered no weight is left untouched, so a clip that only turns a child
    // never resets its position.
    if (t.positionWeight > 0.0f) {
      // Weights 0.25 and 0.5 on x values 4 and 10 sum to 6 at weight 0.75, an average of 8; mixed
      // with a rest x of 0 by 0.75 that gives 6. Weights above one in total are simply averaged.
      glm::vec3 p = t.position / t.positionWeight;
      if (t.positionWeight < 1.0f) p = glm::mix(t.restPosition, p, t.positionWeight);
      tr->setLocalPosition(p);
    }
    if (t.rotationWeight > 0.0f) {
      glm::quat q = glm::normalize(t.rotation);
      if (t.rotationWeight < 1.0f) q = glm::slerp(t.restRotation, q, t.rotationWeight);
      tr->setLocalRotation(q);
    }
    if (t.scaleWeight > 0.0f) {
      glm::vec3 s = t.scale / t.scaleWeight;
      if (t.scaleWeight < 1.0f) s = glm::mix(t.restScale, s, t.scaleWeight);
      tr->setLocalScale(s);
    }
  }
}

}  // namespace

void applyPose(Animation& player) {
  PoseBinding& b = bindingOf(player.poseBinding());
  b.samples.clear();
  player.collectClipSamples(b.samples);
  blendAndWrite(b, player);
}

void applyPose(Animator& animator) {
  ClipSample samples[2];
  const int n = animator.clipSamples(samples);
  // Returns before a binding is made, so an animator without curves costs no allocation.
  if (n == 0) return;
  PoseBinding& b = bindingOf(animator.poseBinding());
  b.samples.assign(samples, samples + n);
  blendAndWrite(b, animator);
}

void PoseSystem::render(World& world) {
  if (world.drawingSuspended()) return;
  world.componentSet<Animation>().forEach<Animation>([](Animation& a) {
    if (a.enabled()) applyPose(a);
  });
  // Animators go second, so where both kinds of player write the same child, the animator's value
  // stands.
  world.componentSet<Animator>().forEach<Animator>([](Animator& a) {
    if (a.enabled()) applyPose(a);
  });
}

}  // namespace engine
