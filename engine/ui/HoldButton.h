#pragma once
// A button held rather than clicked: onPress when a pointer goes down on it, onRelease when the last
// pointer holding it is lifted (wherever), or when it is hidden or switched off while held.
#include <set>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class HoldButton final : public Selectable {
 public:
  UiEvent<> onPress;
  UiEvent<> onRelease;

  bool held() const { return !holders_.empty(); }

  void awake() override;
  void onDisable() override;
  void onPointerDown(const PointerEvent& event) override;
  void onPointerUp(const PointerEvent& event) override;

 private:
  std::set<int> holders_;
};

}  // namespace engine
