#pragma once
// The immediate-mode pass: boxes, labels and buttons drawn from Behaviour::onGUI() for this frame only.
// Rectangles here are pixels with the origin at the TOP left (y grows downward). They are drawn after
// every canvas, in call order.
//
//   void CharacterManager::onGUI() {
//     if (visible) engine::gui::box(world(), selectionRect, "", rectangleStyle);
//   }
//
// The forms without a World draw into the world whose onGUI pass is running (none outside it: dropped).
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"
#include "engine/ui/GuiStyle.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class World;

/// The immediate-mode commands of one world's frame.
class GuiContext {
 public:
  void box(const Rect& rect, std::string_view text, const GuiStyle& style);
  void label(const Rect& rect, std::string_view text, const GuiStyle& style);
  /// True in the frame a pointer is released inside `rect` after going down inside it.
  bool button(const Rect& rect, std::string_view text, const GuiStyle& style);
  void drawTexture(const Rect& rect, std::shared_ptr<const Texture> texture, Color color);

  // Used by the UiSystem.
  void attach(World& world) { world_ = &world; }
  /// Forgets last frame's commands.
  void beginPass() { commands_.clear(); }
  /// A pointer went up this frame: where it was pressed and where it was released (top-left pixels).
  void addRelease(glm::vec2 pressPoint, glm::vec2 releasePoint);
  void clearReleases() { releases_.clear(); }
  const std::vector<UiDrawCommand>& commands() const { return commands_; }
  /// The pass whose onGUI is running, or nullptr.
  static GuiContext* current();
  static void setCurrent(GuiContext* context);

 private:
  Rect toScreen(const Rect& topLeftRect) const;
  void text(const Rect& rect, std::string_view text, const GuiStyle& style);

  World* world_ = nullptr;
  std::vector<UiDrawCommand> commands_;
  std::vector<std::pair<glm::vec2, glm::vec2>> releases_;
};

namespace gui {

void box(World& world, const Rect& rect, std::string_view text = {}, const GuiStyle& style = GuiStyle::box());
void label(World& world, const Rect& rect, std::string_view text, const GuiStyle& style = GuiStyle::label());
bool button(World& world, const Rect& rect, std::string_view text, const GuiStyle& style = GuiStyle::button());
void drawTexture(World& world, const Rect& rect, std::shared_ptr<const Texture> texture,
                 Color color = Color::white());

void box(const Rect& rect, std::string_view text = {}, const GuiStyle& style = GuiStyle::box());
void label(const Rect& rect, std::string_view text, const GuiStyle& style = GuiStyle::label());
bool button(const Rect& rect, std::string_view text, const GuiStyle& style = GuiStyle::button());

}  // namespace gui
}  // namespace engine
