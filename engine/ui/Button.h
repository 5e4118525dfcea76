#pragma once
// A push button: a click (down and up on it, by mouse or touch) runs onClick while it is interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button final : public Selectable, public PointerClickHandler {
 public:
  UiEvent<> onClick;

  /// Runs onClick as a click would (nothing when switched off or not interactable).
  void press();

  void awake() override;
  void onPointerClick(const PointerEvent& event) override;
};

}  // namespace engine
