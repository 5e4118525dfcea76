#pragma once
// An on/off switch: a click flips isOn; `graphic` (a check mark) is shown while it is on.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class TypeRegistry;

class Toggle final : public Selectable, public PointerClickHandler {
 public:
  Handle<Graphic> graphic;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);

  void awake() override;
  void refreshLayout() override;
  void onPointerClick(const PointerEvent& event) override;

 private:
  friend void registerUiTypes(TypeRegistry& registry);
  bool isOn_ = true;
};

}  // namespace engine
