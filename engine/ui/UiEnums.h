/*
 * Gives the interface enums the names that level data uses for them. An overload's unnamed
 * parameter is never read: its type alone selects the table, and the result is a constexpr array
 * of name and value pairs. Array lengths are deduced, so a new pair needs no count, but a value
 * added to an enum has no name until its pair is added here.
 */
#pragma once
// Level-data names of the interface enums.
#include <array>
#include <utility>

#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

constexpr auto enumEntries(FillMethod) {
  // Names of different lengths fit in one array because the literals decay to const char* in the
  // pair.
  return std::array{std::pair{"none", FillMethod::None}, std::pair{"horizontal", FillMethod::Horizontal},
                    std::pair{"vertical", FillMethod::Vertical}, std::pair{"radial360", FillMethod::Radial360}};
}
// One table covers the origins of all fill methods; whether an origin suits the chosen method is
// not checked here.
constexpr auto enumEntries(FillOrigin) {
  return std::array{std::pair{"left", FillOrigin::Left}, std::pair{"right", FillOrigin::Right},
                    std::pair{"bottom", FillOrigin::Bottom}, std::pair{"top", FillOrigin::Top}};
}
constexpr auto enumEntries(CanvasScaleMode) {
  return std::array{std::pair{"constantPixelSize", CanvasScaleMode::ConstantPixelSize},
                    std::pair{"scaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize},
                    std::pair{"expand", CanvasScaleMode::Expand}};
}
constexpr auto enumEntries(SelectableTransition) {
  return std::array{std::pair{"none", SelectableTransition::None}, std::pair{"colorTint", SelectableTransition::ColorTint}};
}
constexpr auto enumEntries(SliderDirection) {
  return std::array{std::pair{"leftToRight", SliderDirection::LeftToRight}, std::pair{"rightToLeft", SliderDirection::RightToLeft},
                    std::pair{"bottomToTop", SliderDirection::BottomToTop}, std::pair{"topToBottom", SliderDirection::TopToBottom}};
}
// The names match those of SliderDirection, but the enums are separate, so a renamed direction has
// to be changed in both tables.
constexpr auto enumEntries(ScrollbarDirection) {
  return std::array{std::pair{"leftToRight", ScrollbarDirection::LeftToRight},
                    std::pair{"rightToLeft", ScrollbarDirection::RightToLeft},
                    std::pair{"bottomToTop", ScrollbarDirection::BottomToTop},
                    std::pair{"topToBottom", ScrollbarDirection::TopToBottom}};
}
constexpr auto enumEntries(FitMode) {
  return std::array{std::pair{"unconstrained", FitMode::Unconstrained}, std::pair{"preferredSize", FitMode::PreferredSize}};
}
constexpr auto enumEntries(FontStyle) {
  return std::array{std::pair{"normal", FontStyle::Normal}, std::pair{"bold", FontStyle::Bold},
                    std::pair{"italic", FontStyle::Italic}, std::pair{"boldAndItalic", FontStyle::BoldAndItalic}};
}

}  // namespace engine
