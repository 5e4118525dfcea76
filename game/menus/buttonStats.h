#pragma once
// A hover tooltip on an interface button: its child "Stats" shows while the pointer is over the button and
// hides when the pointer leaves or presses.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class buttonStats final : public engine::Behaviour,
                          public engine::PointerEnterHandler,
                          public engine::PointerExitHandler,
                          public engine::PointerDownHandler {
 public:
  /// The button's child named "Stats".
  engine::Handle<engine::GameObject> stats;

  void start() override;
  void onPointerEnter(const engine::PointerEvent& event) override;
  void onPointerExit(const engine::PointerEvent& event) override;
  void onPointerDown(const engine::PointerEvent& event) override;
};

}  // namespace game
