/*
 * Sends pointer clicks and direct press() calls through the same acceptsPointer() check before
 * onClick runs.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::awake() {
  Selectable::awake();
  onClick.name = "onClick of button \"" + gameObject().name() + "\"";
}

void Button::press() {
  if (acceptsPointer()) onClick.invoke();
}

void Button::onPointerClick(const PointerEvent&) { press(); }

}  // namespace engine
