/*
 * Flips a stored flag on click and reports changes through onValueChanged; the graphic catches up
 * with the flag when refreshLayout runs.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"

namespace engine {

void Toggle::awake() {
  Selectable::awake();
  onValueChanged.name = "onValueChanged of toggle \"" + gameObject().name() + "\"";
}

void Toggle::setIsOn(bool on) {
  // Setting the current value again is silent, so a listener may write it back without a loop.
  if (on == isOn_) return;
  isOn_ = on;
  onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) { isOn_ = on; }

void Toggle::refreshLayout() {
  if (Graphic* mark = graphic.get(); mark && mark->enabled() != isOn_) mark->setEnabled(isOn_);
}

void Toggle::onPointerClick(const PointerEvent&) {
  if (acceptsPointer()) setIsOn(!isOn_);
}

}  // namespace engine
