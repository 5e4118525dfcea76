#pragma once
// Base of the widgets a player presses (Button, Toggle, Slider, Scrollbar, Dropdown): the interactable
// switch and the colour tint of its target graphic for the states normal, highlighted (pointer over),
// pressed and disabled.
#include <set>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiLayoutElement.h"

namespace engine {

class World;

enum class SelectableTransition { None, ColorTint };
enum class SelectableState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public UiLayoutElement {
 public:
  /// False: drawn in disabledColor and ignores pointers (it still blocks them from what lies below).
  bool interactable = true;
  /// The graphic tinted by the state; the object's own Image or Text when left empty.
  Handle<Graphic> targetGraphic;
  SelectableTransition transition = SelectableTransition::ColorTint;
  Color normalColor = Color::white();
  Color highlightedColor{0.961f, 0.961f, 0.961f, 1.0f};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  float colorMultiplier = 1.0f;

  /// Its own switch and every CanvasGroup above it allow interaction.
  bool isInteractable() const;
  SelectableState state() const;
  /// The tint for the current state (white without a colour transition).
  Color stateTint() const;

  /// Widgets place their parts (fills, handles) here; see UiLayoutElement.
  void refreshLayout() override {}

  void awake() override;
  void onDisable() override;
  void onPointerEnter(const PointerEvent& event) override;
  void onPointerExit(const PointerEvent& event) override;
  void onPointerDown(const PointerEvent& event) override;
  void onPointerUp(const PointerEvent& event) override;

 protected:
  Selectable() = default;
  /// The pointer-down is for this widget: live, and interactable.
  bool acceptsPointer() const { return isActiveAndEnabled() && isInteractable(); }

 private:
  std::set<int> hovering_;
  std::set<int> pressing_;
};

}  // namespace engine
