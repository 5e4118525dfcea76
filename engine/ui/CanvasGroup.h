#pragma once
// Opacity and input switches for a whole subtree of interface elements. Groups multiply down the tree
// (alpha multiplies, interactable and blocksRaycasts are and-ed) unless a group ignores its parents.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Component {
 public:
  /// 0..1, multiplies the colour alpha of everything below.
  float alpha = 1.0f;
  /// False makes every widget below non-interactable (drawn disabled, no clicks).
  bool interactable = true;
  /// False lets pointer events and interface ray casts pass through everything below.
  bool blocksRaycasts = true;
  /// Start afresh here instead of combining with the groups above.
  bool ignoreParentGroups = false;
};

}  // namespace engine
