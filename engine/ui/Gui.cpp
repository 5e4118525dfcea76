/*
 * Turns immediate-mode calls into a list of UiDrawCommands, flipping top-left rectangles into
 * bottom-left pixels, and answers button() from the recorded pointer releases. The gui functions
 * given a World use that world's context in the UiSystem; those without one use the single context
 * last set with setCurrent(). Commands and releases are cleared separately, by beginPass() and
 * clearReleases(), and a release must be added before the button call that should see it.
 */
#include "engine/ui/Gui.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Returns a reference so that setCurrent() can write the pointer; there is one for the whole
// program, not one per world.
GuiContext*& currentContext() {
  static GuiContext* context = nullptr;
  return context;
}

GuiContext* contextOrWarn() {
  GuiContext* context = currentContext();
  if (!context) {
    // onGUI code may run every frame, so the warning is logged once per run of the program rather
    // than on each call.
    static bool warned = false;
    if (!warned) log::warning("engine::gui was called outside an onGUI pass; nothing is drawn");
    warned = true;
  }
  return context;
}

}  // namespace

GuiContext* GuiContext::current() { return currentContext(); }
void GuiContext::setCurrent(GuiContext* context) { currentContext() = context; }

Rect GuiContext::toScreen(const Rect& r) const {
  const float height = world_ ? world_->input().screenSize().y : 0.0f;
  // The result's y is the bottom edge: on a screen 600 high, a box at y = 10 with height 64 lands
  // at 600 - 10 - 64 = 526. Without an attached world the height counts as 0.
  return {r.x, height - r.y - r.height, r.width, r.height};
}

void GuiContext::addRelease(glm::vec2 pressPoint, glm::vec2 releasePoint) { releases_.emplace_back(pressPoint, releasePoint); }

void GuiContext::text(const Rect& rect, std::string_view text, const GuiStyle& style) {
  if (text.empty()) return;
  const glm::vec4 pad = style.padding;  // left, right, top, bottom
  // Padding is taken off in top-left pixels, before the flip, so pad.z (top) moves y down. With
  // padding 4 on all sides, a 100 by 30 box leaves 92 by 22 for its text.
  const Rect inner(rect.x + pad.x, rect.y + pad.z, rect.width - pad.x - pad.y, rect.height - pad.z - pad.w);
  UiDrawCommand c;
  c.kind = UiCommandKind::Text;
  c.rect = toScreen(inner);
  c.color = style.textColor;
  c.text = std::string(text);
  c.fontSize = static_cast<float>(style.fontSize);
  c.alignment = style.alignment;
  c.wrap = style.wordWrap;
  c.bold = style.bold;
  commands_.push_back(std::move(c));
}

void GuiContext::box(const Rect& rect, std::string_view label, const GuiStyle& style) {
  const Rect screen = toScreen(rect);
  // Commands are pushed back to front: flat colour, picture, then text. Changing the order would
  // hide the text or the picture behind the colour.
  if (style.backgroundColor.a > 0.0f) {
    UiDrawCommand c;
    c.rect = screen;
    c.color = style.backgroundColor;
    commands_.push_back(std::move(c));
  }
  if (style.background) {
    UiDrawCommand c;
    c.rect = screen;
    c.color = style.backgroundTint;
    c.texture = style.background;
    // The style lists left, right, top, bottom; the draw list wants left, bottom, right, top.
    c.slice = glm::vec4(style.border.x, style.border.w, style.border.y, style.border.z);
    commands_.push_back(std::move(c));
  }
  text(rect, label, style);
}

void GuiContext::label(const Rect& rect, std::string_view label, const GuiStyle& style) { text(rect, label, style); }

bool GuiContext::button(const Rect& rect, std::string_view label, const GuiStyle& style) {
  // Drawn before the releases are looked at, so the button also appears in the frame it is
  // clicked.
  box(rect, label, style);
  for (const auto& [pressed, released] : releases_) {
    // Edges as in Rect::contains, but in top-left pixels.
    auto inside = [&](glm::vec2 p) {
      return p.x >= rect.x && p.x <= rect.x + rect.width && p.y >= rect.y && p.y <= rect.y + rect.height;
    };
    // Both ends must lie inside, so pressing here and sliding off does not count, nor does sliding
    // on from elsewhere. The release stays in the list for buttons called later, and several hits
    // in one frame still give a single true.
    if (inside(pressed) && inside(released)) return true;
  }
  return false;
}

void GuiContext::drawTexture(const Rect& rect, std::shared_ptr<const Texture> texture, Color color) {
  UiDrawCommand c;
  c.rect = toScreen(rect);
  c.color = color;
  c.texture = std::move(texture);
  commands_.push_back(std::move(c));
}

GuiStyle GuiStyle::box() {
  GuiStyle s;
  s.backgroundColor = Color(0.0f, 0.0f, 0.0f, 0.5f);
  s.alignment = TextAnchor::UpperCenter;
  s.padding = glm::vec4(4.0f);
  return s;
}

GuiStyle GuiStyle::label() {
  GuiStyle s;
  s.wordWrap = true;
  s.padding = glm::vec4(2.0f);
  return s;
}

GuiStyle GuiStyle::button() {
  GuiStyle s;
  s.backgroundColor = Color(0.3f, 0.3f, 0.3f, 0.9f);
  s.alignment = TextAnchor::MiddleCenter;
  s.padding = glm::vec4(4.0f);
  return s;
}

namespace gui {

void box(World& world, const Rect& rect, std::string_view text, const GuiStyle& style) {
  UiSystem::of(world).gui().box(rect, text, style);
}
void label(World& world, const Rect& rect, std::string_view text, const GuiStyle& style) {
  UiSystem::of(world).gui().label(rect, text, style);
}
bool button(World& world, const Rect& rect, std::string_view text, const GuiStyle& style) {
  return UiSystem::of(world).gui().button(rect, text, style);
}
void drawTexture(World& world, const Rect& rect, std::shared_ptr<const Texture> texture, Color color) {
  UiSystem::of(world).gui().drawTexture(rect, std::move(texture), color);
}

void box(const Rect& rect, std::string_view text, const GuiStyle& style) {
  if (GuiContext* c = contextOrWarn()) c->box(rect, text, style);
}
void label(const Rect& rect, std::string_view text, const GuiStyle& style) {
  if (GuiContext* c = contextOrWarn()) c->label(rect, text, style);
}
bool button(const Rect& rect, std::string_view text, const GuiStyle& style) {
  GuiContext* c = contextOrWarn();
  // Outside a pass this is false, as if nothing had been clicked.
  return c && c->button(rect, text, style);
}

}  // namespace gui
}  // namespace engine
