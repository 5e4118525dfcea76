/*
 * Keeps the ids of the pointers holding the button, so a second finger sends no new onPress and
 * onRelease waits for the last one to lift.
 */
#include "engine/ui/HoldButton.h"

#include "engine/core/GameObject.h"

namespace engine {

void HoldButton::awake() {
  Selectable::awake();
  onPress.name = "onPress of hold button \"" + gameObject().name() + "\"";
  onRelease.name = "onRelease of hold button \"" + gameObject().name() + "\"";
}

void HoldButton::onDisable() {
  Selectable::onDisable();
  if (holders_.empty()) return;
  // Emptied before the event: listeners see held() false, and a later pointer up finds no id to
  // erase, so onRelease is not sent twice.
  holders_.clear();
  onRelease.invoke();
}

void HoldButton::onPointerDown(const PointerEvent& event) {
  Selectable::onPointerDown(event);
  if (!acceptsPointer()) return;
  const bool first = holders_.empty();
  holders_.insert(event.pointerId);
  if (first) onPress.invoke();
}

void HoldButton::onPointerUp(const PointerEvent& event) {
  Selectable::onPointerUp(event);
  if (holders_.erase(event.pointerId) && holders_.empty()) onRelease.invoke();
}

}  // namespace engine
