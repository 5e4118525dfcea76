#pragma once
// A closed box showing the chosen option; a click opens a list of every option below it (on top of every
// other element of the canvas) and choosing one sets `value`. A click beside the list closes it.
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class TypeRegistry;

class Dropdown final : public Selectable, public PointerClickHandler {
 public:
  std::vector<std::string> options;
  /// Shows the chosen option's text.
  Handle<Text> captionText;
  /// Runs with the chosen index whenever it changes (not from setValueWithoutNotify).
  UiEvent<int> onValueChanged;
  // The list's looks, canvas units.
  float itemHeight = 30.0f;
  Color listColor = Color::white();
  Color itemTextColor{0.196f, 0.196f, 0.196f, 1.0f};
  /// Tint of the chosen item's background.
  Color selectedItemColor{0.8f, 0.8f, 0.8f, 1.0f};
  int itemFontSize = 14;

  int value() const { return value_; }
  /// Clamped to the options; onValueChanged when it changed.
  void setValue(int value);
  void setValueWithoutNotify(int value);
  /// Writes the chosen option's text into captionText.
  void refreshShownValue();

  bool isExpanded() const { return static_cast<bool>(list_); }
  /// Opens the list (a child object "Dropdown List" at the end of the root canvas).
  void show();
  void hide();

  void awake() override;
  void onDisable() override;
  void onDestroy() override;
  void onPointerClick(const PointerEvent& event) override;

 private:
  friend void registerUiTypes(TypeRegistry& registry);
  void set(int value, bool notify);
  void choose(int index);

  int value_ = 0;
  Handle<GameObject> list_;
  Handle<GameObject> blocker_;
};

}  // namespace engine
