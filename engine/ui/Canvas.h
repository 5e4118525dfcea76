#pragma once
// A screen-space overlay: the root of a tree of interface elements, drawn over the 3D view. Children lay
// themselves out in canvas units; a canvas unit is `scale()` screen pixels.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class CanvasScaleMode {
  /// One canvas unit is `scaleFactor` pixels whatever the screen.
  ConstantPixelSize,
  /// The canvas grows with the screen from `referenceResolution`, following its width, its height or a
  /// blend of both (`matchWidthOrHeight`).
  ScaleWithScreenSize,
  /// The canvas grows with the screen from `referenceResolution` by the smaller of its two ratios, so the
  /// whole reference layout stays on a screen of any shape and the longer side gains room.
  Expand,
};

class Canvas final : public Component {
 public:
  static constexpr bool kLiveSet = true;  // the world keeps their live set (World::componentSet)
  CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
  /// The screen size the layout was made for, pixels (ScaleWithScreenSize).
  glm::vec2 referenceResolution{800.0f, 600.0f};
  /// 0 follows the width, 1 the height, between blends them logarithmically (ScaleWithScreenSize).
  float matchWidthOrHeight = 0.0f;
  /// Pixels per canvas unit (ConstantPixelSize).
  float scaleFactor = 1.0f;
  /// Canvases draw in increasing order; a higher one is on top for drawing and pointer events.
  int sortingOrder = 0;

  /// Pixels per canvas unit on a screen of `screenSize` pixels.
  static float computeScale(CanvasScaleMode mode, glm::vec2 referenceResolution, float matchWidthOrHeight,
                            float scaleFactor, glm::vec2 screenSize);
  /// Pixels per canvas unit on the world's screen now.
  float scale() const;
  /// The canvas's own size in canvas units: the screen divided by scale().
  glm::vec2 size() const;
  /// The first Canvas above this one, or nullptr when it is a root canvas.
  Canvas* parentCanvas() const;

  /// Makes sure the world runs the interface system.
  void awake() override;
};

}  // namespace engine
