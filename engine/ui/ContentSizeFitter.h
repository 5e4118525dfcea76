#pragma once
// Sizes its element to the Text on the same object: the height its lines need at the element's width
// (a scrolling document), and/or the width of its widest line.
#include "engine/core/Component.h"
#include "engine/ui/UiLayoutElement.h"

namespace engine {

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter final : public Component, public UiLayoutElement {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::PreferredSize;

  void refreshLayout() override;
};

}  // namespace engine
