// Level-data names of the interface components.
#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiActions.h"
#include "engine/ui/UiEnums.h"

namespace engine {

namespace {

// Registers the fields that Image and Text have in common. It returns the builder it was given, so
// the caller can continue the chain with fields of its own type.
template <class T>
TypeBuilder<T>& graphicFields(TypeBuilder<T>& b) {
  return b.field("color", &T::color).field("raycastTarget", &T::raycastTarget);
}

// The counterpart for widgets: Button, HoldButton, Toggle, Slider, Scrollbar and Dropdown all pass
// through here, so a key added or renamed in this chain changes the level data of all six.
template <class T>
TypeBuilder<T>& selectableFields(TypeBuilder<T>& b) {
  return b.field("interactable", &T::interactable)
      .field("targetGraphic", &T::targetGraphic)
      .field("transition", &T::transition)
      .field("normalColor", &T::normalColor)
      .field("highlightedColor", &T::highlightedColor)
      .field("pressedColor", &T::pressedColor)
      .field("disabledColor", &T::disabledColor)
      .field("colorMultiplier", &T::colorMultiplier);
}

}  // namespace

// The strings are the keys level data uses, independent of the C++ names: a member can be renamed
// freely as long as its string stays the same. Types go into the given registry, while the action
// at the end goes to UiActions through a static call.
void registerUiTypes(TypeRegistry& registry) {
  registry.add<Canvas>("Canvas")
      .field("scaleMode", &Canvas::scaleMode)
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("scaleFactor", &Canvas::scaleFactor)
      .field("sortingOrder", &Canvas::sortingOrder);
  // Anchors are fractions of the parent's rectangle and sizeDelta is added to the span between
  // them. Anchors 0 and 1 with sizeDelta -20 in a parent 200 wide give a width of 180; with equal
  // anchors, sizeDelta is the size itself.
  registry.add<RectTransform>("RectTransform")
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
  registry.add<CanvasGroup>("CanvasGroup")
      .field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  // No fields to set: the mask clips to the rectangle of its own object, so the name alone is
  // enough for level data to attach one.
  registry.add<RectMask>("RectMask");
  registry.add<ContentSizeFitter>("ContentSizeFitter")
      .field("horizontalFit", &ContentSizeFitter::horizontalFit)
      .field("verticalFit", &ContentSizeFitter::verticalFit);
  registry.add<ScrollRect>("ScrollRect")
      .field("content", &ScrollRect::content)
      .field("viewport", &ScrollRect::viewport)
      .field("horizontal", &ScrollRect::horizontal)
      .field("vertical", &ScrollRect::vertical)
      .field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
      .field("verticalScrollbar", &ScrollRect::verticalScrollbar)
      .field("scrollSensitivity", &ScrollRect::scrollSensitivity);

  // The builder is kept in a variable because graphicFields takes it by non-const reference.
  auto image = registry.add<Image>("Image");
  graphicFields(image)
      .field("texture", &Image::texture)
      .field("uvRect", &Image::uvRect)
      .field("slice", &Image::slice)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillAmount", &Image::fillAmount)
      .field("fillClockwise", &Image::fillClockwise);
  auto text = registry.add<Text>("Text");
  graphicFields(text)
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize, FieldRange{1, 512})
      .field("fontStyle", &Text::fontStyle)
      .field("alignment", &Text::alignment)
      .field("wrap", &Text::wrap)
      .field("lineSpacing", &Text::lineSpacing);
  // Outline skips graphicFields and has its own effectColor; useGraphicAlpha is a separate key.
  registry.add<Outline>("Outline")
      .field("effectColor", &Outline::effectColor)
      .field("effectDistance", &Outline::effectDistance)
      .field("useGraphicAlpha", &Outline::useGraphicAlpha);

  auto button = registry.add<Button>("Button");
  selectableFields(button).field("onClick", &Button::onClick);
  auto hold = registry.add<HoldButton>("HoldButton");
  selectableFields(hold).field("onPress", &HoldButton::onPress).field("onRelease", &HoldButton::onRelease);
  // The key isOn is bound to the member isOn_. The value keys of Slider, Scrollbar and Dropdown,
  // and the size key of Scrollbar, drop the underscore in the same way. Note that graphic is a
  // different key from the shared targetGraphic, which is the one tinted by the widget's state.
  auto toggle = registry.add<Toggle>("Toggle");
  selectableFields(toggle)
      .field("isOn", &Toggle::isOn_)
      .field("graphic", &Toggle::graphic)
      .field("onValueChanged", &Toggle::onValueChanged);
  auto slider = registry.add<Slider>("Slider");
  selectableFields(slider)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("direction", &Slider::direction)
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("value", &Slider::value_)
      .field("onValueChanged", &Slider::onValueChanged);
  auto scrollbar = registry.add<Scrollbar>("Scrollbar");
  selectableFields(scrollbar)
      .field("handleRect", &Scrollbar::handleRect)
      .field("direction", &Scrollbar::direction)
      .field("value", &Scrollbar::value_)
      .field("size", &Scrollbar::size_)
      .field("numberOfSteps", &Scrollbar::numberOfSteps, FieldRange{0, 10000})
      .field("onValueChanged", &Scrollbar::onValueChanged);
  // itemFontSize carries the same 1 to 512 range as the fontSize of Text; change the two together
  // if they are to accept the same sizes.
  auto dropdown = registry.add<Dropdown>("Dropdown");
  selectableFields(dropdown)
      .field("options", &Dropdown::options)
      .field("value", &Dropdown::value_)
      .field("captionText", &Dropdown::captionText)
      .field("onValueChanged", &Dropdown::onValueChanged)
      .field("itemHeight", &Dropdown::itemHeight)
      .field("listColor", &Dropdown::listColor)
      .field("itemTextColor", &Dropdown::itemTextColor)
      .field("selectedItemColor", &Dropdown::selectedItemColor)
      .field("itemFontSize", &Dropdown::itemFontSize, FieldRange{1, 512});

  // Level data's buttons show and hide panels without a behaviour of their own.
  UiAction setActive;
  setActive.component = "GameObject";
  setActive.method = "setActive";
  // Must agree with the std::get<bool> in call, which throws if the value holds another
  // alternative.
  setActive.parameter = UiParamKind::Bool;
  // An action's target has to be a Component, and GameObject is not one, so the object's transform
  // stands in for it. The result is the address of a reference, so this lookup does not come back
  // null for an object without other components.
  setActive.findOn = [](const GameObject& object) -> Component* { return &object.transform(); };
  // Goes back from the transform to its object. Passing false also hides everything beneath it,
  // because the tree walk stops at an object that is not active in the hierarchy.
  setActive.call = [](Component& target, const UiValue& on) { target.gameObject().setActive(std::get<bool>(on)); };
  // Comes last because the action is moved away here; its names, parameter kind and both functions
  // have to be filled in before.
  UiActions::add(std::move(setActive));
}

}  // namespace engine
