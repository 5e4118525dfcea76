// Turns the interface tree of a frame into drawing commands.
#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {

Color finalColor(const UiElement& e) {
  const Color c = e.graphic->color;
  const Color t = e.graphic->tint();
  return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * e.groupAlpha};
}

const Outline* outlineOf(const Graphic& graphic) {
  const auto* outline = graphic.gameObject().getComponent<Outline>();
  return outline && outline->enabled() ? outline : nullptr;
}

UiDrawCommand quadFor(const UiElement& e, const Image& image) {
  UiDrawCommand c;
  c.kind = UiCommandKind::Quad;
  c.rect = e.screenRect;
  c.color = finalColor(e);
  c.clip = e.clip;
  c.texture = image.texture;
  c.uv = Rect(image.uvRect.x, image.uvRect.y, image.uvRect.z, image.uvRect.w);
  c.slice = image.slice;
  // One scale serves the borders on both axes, taken from the horizontal pixel scale.
  c.sliceScale = e.pixelScale.x;
  c.fillMethod = image.fillMethod;
  c.fillOrigin = image.fillOrigin;
  // The command promises 0..1, while the image's field may hold other values.
  c.fillAmount = std::clamp(image.fillAmount, 0.0f, 1.0f);
  c.fillClockwise = image.fillClockwise;
  c.source = Handle<GameObject>(&image.gameObject());
  return c;
}

UiDrawCommand textFor(const UiElement& e, const Text& text) {
  UiDrawCommand c;
  c.kind = UiCommandKind::Text;
  c.rect = e.screenRect;
  c.color = finalColor(e);
  c.clip = e.clip;
  c.text = text.text;
  // Text has a single size, so it follows the vertical scale.
  c.fontSize = static_cast<float>(text.fontSize) * e.pixelScale.y;
  c.alignment = text.alignment;
  c.wrap = text.wrap;
  c.lineSpacing = text.lineSpacing;
  c.bold = text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic;
  c.italic = text.fontStyle == FontStyle::Italic || text.fontStyle == FontStyle::BoldAndItalic;
  c.source = Handle<GameObject>(&text.gameObject());
  if (const Outline* outline = outlineOf(text)) {
    c.outlined = true;
    c.outlineColor = outline->effectColor;
    // c.color.a already holds the group's alpha, so it must not be multiplied in again here.
    if (outline->useGraphicAlpha) c.outlineColor.a *= c.color.a;
    // The distance is used with both signs when drawn, so its own sign is dropped: (-2, 1) at
    // scale 1.5 gives (3, 1.5).
    c.outlineDistance = glm::abs(outline->effectDistance) * e.pixelScale;
  }
  return c;
}

}  // namespace

// Keeps the order of the tree's elements, which becomes the painting order. A graphic that is
// neither an Image nor a Text adds no command.
std::vector<UiDrawCommand> buildCanvasCommands(const UiTree& tree) {
  std::vector<UiDrawCommand> out;
  for (const UiElement& e : tree.elements) {
    if (const auto* image = dynamic_cast<const Image*>(e.graphic)) {
      UiDrawCommand quad = quadFor(e, *image);
      if (const Outline* outline = outlineOf(*image)) {
        const glm::vec2 d = outline->effectDistance * e.pixelScale;
        // A distance of (2, -1) at scale 2 gives copies shifted by (±4, ±2).
        for (const glm::vec2 offset : std::array{glm::vec2(d.x, d.y), glm::vec2(d.x, -d.y), glm::vec2(-d.x, d.y),
                                                 glm::vec2(-d.x, -d.y)}) {
          UiDrawCommand copy = quad;
          copy.rect.x += offset.x;
          copy.rect.y += offset.y;
          copy.color = outline->effectColor;
          // quad.color.a includes the group's alpha, so either branch applies it exactly once.
          if (outline->useGraphicAlpha) copy.color.a *= quad.color.a;
          else copy.color.a *= e.groupAlpha;
          // Copies go in before the picture so that it covers them. They are tested on their own
          // alpha: a fully transparent image can still show its outline when useGraphicAlpha is
          // off.
          if (copy.color.a > 0.0f) out.push_back(std::move(copy));
        }
      }
      if (quad.color.a > 0.0f) out.push_back(std::move(quad));
    } else if (const auto* text = dynamic_cast<const Text*>(e.graphic)) {
      UiDrawCommand c = textFor(e, *text);
      if (!c.text.empty() && c.color.a > 0.0f) out.push_back(std::move(c));
    }
  }
  return out;
}

}  // namespace engine
