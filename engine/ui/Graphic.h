#pragma once
// Base of the interface elements that draw something (Image, Text): a colour, and whether the element
// catches pointer events and interface ray casts. It fills its object's RectTransform (or, without one,
// its parent element's rectangle).
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::white();
  /// Catches pointers: ray casts and pointer events stop here.
  bool raycastTarget = true;

  /// The RectTransform of this object, or of the nearest parent that has one.
  RectTransform* rectTransform() const;
  /// Screen pixels, origin bottom left; an empty rect when it lies under no canvas.
  Rect screenRect() const;

  /// Colour multiplier set by the Selectable that uses this graphic as its target (white otherwise).
  Color tint() const { return tint_; }
  void setTint(Color tint) { tint_ = tint; }

 protected:
  Graphic() = default;

 private:
  Color tint_ = Color::white();
};

}  // namespace engine
