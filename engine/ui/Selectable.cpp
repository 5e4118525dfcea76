/*
 * Works out a widget's state from its own switch, the groups above it and two sets of pointer ids.
 * The pointer handlers only add and remove ids; state and stateTint derive the result from them on
 * each call, so no stored state can fall out of step.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {

Color multiply(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }

}  // namespace

bool Selectable::isInteractable() const {
  if (!interactable) return false;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      auto* group = dynamic_cast<const CanvasGroup*>(c.get());
      if (!group || !group->enabled()) continue;
      // The nearest enabled group is asked first, and its refusal counts even if it also ignores
      // the groups above it.
      if (!group->interactable) return false;
      if (group->ignoreParentGroups) return true;
    }
  }
  return true;
}

SelectableState Selectable::state() const {
  if (!isInteractable()) return SelectableState::Disabled;
  // Pressed needs a pointer over the widget too, so sliding off while holding drops it to Normal
  // and sliding back restores Pressed.
  if (!pressing_.empty() && !hovering_.empty()) return SelectableState::Pressed;
  if (!hovering_.empty()) return SelectableState::Highlighted;
  return SelectableState::Normal;
}

Color Selectable::stateTint() const {
  if (transition != SelectableTransition::ColorTint) return Color::white();
  switch (state()) {
    case SelectableState::Normal: return multiply(normalColor, colorMultiplier);
    case SelectableState::Highlighted: return multiply(highlightedColor, colorMultiplier);
    case SelectableState::Pressed: return multiply(pressedColor, colorMultiplier);
    case SelectableState::Disabled: return multiply(disabledColor, colorMultiplier);
  }
  return Color::white();
}

void Selectable::awake() {
  if (!targetGraphic) targetGraphic = Handle<Graphic>(gameObject().getComponent<Graphic>());
}

void Selectable::onDisable() {
  // Forgets the pointers, or leftover ids could show the widget as highlighted or pressed when it
  // is enabled again.
  hovering_.clear();
  pressing_.clear();
  if (Graphic* target = targetGraphic.get()) target->setTint(Color::white());
}

void Selectable::onPointerEnter(const PointerEvent& event) { hovering_.insert(event.pointerId); }
void Selectable::onPointerExit(const PointerEvent& event) {
  hovering_.erase(event.pointerId);
}
void Selectable::onPointerDown(const PointerEvent& event) {
  if (acceptsPointer()) pressing_.insert(event.pointerId);
}
// Erases without asking acceptsPointer, so a press still ends if the widget stopped being
// interactable meanwhile.
void Selectable::onPointerUp(const PointerEvent& event) { pressing_.erase(event.pointerId); }

}  // namespace engine
