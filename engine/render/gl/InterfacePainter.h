#pragma once
// Draws the interface's draw list over the frame: quads (pictures, nine-slices, fills) and texts, in list
// order, in screen pixels with the origin at the bottom left.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gl/GlResources.h"
#include "engine/ui/Rect.h"

namespace engine {
struct UiDrawCommand;
struct UiDrawList;
}  // namespace engine

namespace engine::gl {

class InterfacePainter {
 public:
  explicit InterfacePainter(GlResources& resources) : res_(resources) {}
  /// Returns the number of draw calls made.
  int paint(const UiDrawList& list, glm::vec2 screenSize);

 private:
  struct Batch {
    GLuint texture = 0;
    std::uint32_t first = 0, count = 0;
    std::optional<Rect> clip;
  };
  void addQuad(const UiDrawCommand& cmd);
  void addText(const UiDrawCommand& cmd);
  /// Closes the vertices added since `first` into a batch (joined with the last one when it can be).
  void close(GLuint texture, std::uint32_t first, const std::optional<Rect>& clip);

  GlResources& res_;
  std::vector<Batch> batches_;
};

}  // namespace engine::gl
