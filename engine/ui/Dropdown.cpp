/*
 * Keeps a chosen index, shows its text in the caption and builds the open list anew each time it
 * is shown. show() puts a transparent blocker and then the list on the canvas; the dropdown holds
 * both by handle, and a set list_ is what counts as expanded. A click on an item goes through
 * choose(), which closes the list and then sets the value; a click on the blocker or on the open
 * box, and disabling, lead to hide().
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Covers the screen under an open list; a click on it closes the list.
class DropdownBlocker final : public Component, public PointerClickHandler {
 public:
  Handle<Dropdown> owner;
  void onPointerClick(const PointerEvent&) override {
    if (Dropdown* d = owner.get()) d->hide();
  }
};

}  // namespace

void Dropdown::awake() {
  Selectable::awake();
  onValueChanged.name = "onValueChanged of dropdown \"" + gameObject().name() + "\"";
  // The empty case is split off because std::clamp needs a low bound no greater than the high one,
  // and size() - 1 would give -1. With three options, 7 becomes 2 and -4 becomes 0.
  value_ = options.empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
  refreshShownValue();
}

void Dropdown::set(int value, bool notify) {
  const int v = options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
  // Compared after clamping: with three options and index 2 chosen, setValue(9) sends no event.
  // The caption is not rewritten either, so after editing the options call refreshShownValue().
  if (v == value_) return;
  value_ = v;
  refreshShownValue();
  if (notify) onValueChanged.invoke(v);
}

void Dropdown::setValue(int value) { set(value, true); }
void Dropdown::setValueWithoutNotify(int value) { set(value, false); }

void Dropdown::refreshShownValue() {
  if (Text* caption = captionText.get())
    caption->text = value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(value_)] : "";
}

void Dropdown::choose(int index) {
  // Closed first, so onValueChanged listeners already see isExpanded() false.
  hide();
  setValue(index);
}

void Dropdown::show() {
  if (isExpanded() || !inWorld()) return;
  auto* self = gameObject().getComponent<RectTransform>();
  Canvas* canvas = self ? self->canvas() : nullptr;
  if (!canvas) return;
  World& w = world();
  Transform& top = canvas->transform();
  const float scale = canvas->scale();

  // Made before the list, so the list comes later among the canvas's children and lies over it.
  GameObject& blocker = w.createObject("Blocker", &top);
  blocker.addComponent<RectTransform>().stretchToParent();
  blocker.addComponent<Image>().color = Color::clear();
  blocker.addComponent<DropdownBlocker>().owner = Handle<Dropdown>(this);
  blocker_ = Handle<GameObject>(blocker);

  const Rect box = self->screenRect();
  // screenRect() is in pixels while the new elements are laid out in canvas units, hence the
  // division by scale.
  const float width = box.width / scale;
  const float height = itemHeight * static_cast<float>(options.size());
  GameObject& list = w.createObject("Dropdown List", &top);
  auto& listRect = list.addComponent<RectTransform>();
  listRect.anchorMin = listRect.anchorMax = glm::vec2(0.0f);
  // Below the box, or above it when there is no room below.
  const bool below = box.y / scale >= height;
  // The pivot is the list corner that touches the box: top left when hanging from its bottom edge,
  // bottom left when standing on its top edge. Four items of 30 need 120 units; a box at pixel 300
  // with scale 2 has 150 below it, so the list goes below.
  listRect.pivot = below ? glm::vec2(0.0f, 1.0f) : glm::vec2(0.0f, 0.0f);
  listRect.anchoredPosition = glm::vec2(box.x / scale, below ? box.y / scale : (box.y + box.height) / scale);
  listRect.sizeDelta = glm::vec2(width, height);
  list.addComponent<Image>().color = listColor;
  list_ = Handle<GameObject>(list);

  for (std::size_t i = 0; i < options.size(); ++i) {
    GameObject& item = w.createObject("Item " + std::to_string(i) + ": " + options[i], &list.transform());
    auto& itemRect = item.addComponent<RectTransform>();
    itemRect.anchorMin = glm::vec2(0.0f, 1.0f);
    itemRect.anchorMax = glm::vec2(1.0f, 1.0f);
    itemRect.pivot = glm::vec2(0.5f, 1.0f);
    // Measured down from the list's top edge: with itemHeight 30, item 2 sits at -60.
    itemRect.anchoredPosition = glm::vec2(0.0f, -itemHeight * static_cast<float>(i));
    itemRect.sizeDelta = glm::vec2(0.0f, itemHeight);
    item.addComponent<Image>().color = static_cast<int>(i) == value_ ? selectedItemColor : Color::white();
    auto& button = item.addComponent<Button>();
    const int index = static_cast<int>(i);
    // The list is not a child of the dropdown, so the listener holds a handle and checks it
    // instead of keeping a bare pointer.
    Handle<Dropdown> owner(this);
    button.onClick.addListener([owner, index] {
      if (Dropdown* d = owner.get()) d->choose(index);
    });

    GameObject& label = w.createObject("Item Label", &item.transform());
    auto& labelRect = label.addComponent<RectTransform>();
    labelRect.stretchToParent();
    // Relative to the stretched anchors: the label is 20 units narrower than its item.
    labelRect.sizeDelta = glm::vec2(-20.0f, 0.0f);
    auto& text = label.addComponent<Text>();
    text.text = options[i];
    text.fontSize = itemFontSize;
    text.color = itemTextColor;
    text.alignment = TextAnchor::MiddleLeft;
    // Keeps the label from catching the click meant for the item's button.
    text.raycastTarget = false;
  }
}

void Dropdown::hide() {
  for (Handle<GameObject>* part : {&list_, &blocker_}) {
    if (GameObject* object = part->get()) {
      object->setActive(false);
      if (object->world()) object->world()->destroy(*object);
    }
    // Makes isExpanded() false at once, and a second hide() finds nothing to do.
    part->reset();
  }
}

void Dropdown::onDisable() {
  Selectable::onDisable();
  // The list and blocker hang under the canvas, so they would stay on screen when only the
  // dropdown is disabled.
  hide();
}

void Dropdown::onDestroy() {
  for (Handle<GameObject>* part : {&list_, &blocker_}) {
    // Objects already on their way out, for example when the whole world is torn down, are not
    // destroyed a second time.
    if (GameObject* object = part->get(); object && object->world() && !object->removalPending())
      object->world()->destroy(*object);
    part->reset();
  }
}

void Dropdown::onPointerClick(const PointerEvent&) {
  if (!acceptsPointer()) return;
  if (isExpanded()) hide();
  else show();
}

}  // namespace engine
