#pragma once
// Draws the world from the main camera at the frame's drawing point: opaque renderers first, then
// everything transparent (renderers of queue ≥ 2500, text meshes, particles, spot-light pools) back to
// front; the interface's draw list goes on top once the frame is over (drawInterface).
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/InterfacePainter.h"

namespace engine {
class Camera;
class Light;
class Material;
class MeshRenderer;
class ParticleSystem;
class TextMesh;
struct UiDrawList;
}  // namespace engine

namespace engine::gl {

class SceneRenderer final : public System {
 public:
  SceneRenderer(ContextKind kind, World& world);
  ~SceneRenderer() override;

  void render(World& world) override;
  /// The interface of this frame over the scene (called by the front end before it shows the frame).
  void drawInterface(World& world);
  /// Draws a draw list; public so tools can draw lists of their own.
  void drawList(const UiDrawList& list, glm::vec2 screenSize);

  GlResources& resources() { return *res_; }
  /// Draw calls issued in the last frame (scene and interface).
  int drawCalls() const { return drawCalls_; }

 private:
  struct Item;
  struct Lighting {
    glm::vec3 ambient{0.0f};
    glm::vec3 direction{0.0f, -1.0f, 0.0f};
    glm::vec3 color{0.0f};
  };
  struct View {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    // The camera draws only inside this screen rectangle (pixels), its backdrop aside.
    bool clip = false;
    glm::ivec4 clipRect{0};
    int backdropOrder = 0;
  };

  /// Consecutive streamed vertices drawn together.
  struct StreamRun {
    GLuint texture = 0;
    Blend blend = Blend::Alpha;
    std::uint32_t first = 0, count = 0;
  };

  void drawItems(const std::vector<Item>& items, const View& view, const Lighting& lighting);
  void drawMesh(const Item& item, const View& view, const Lighting& lighting);
  void buildSprite(Item& item);
  void buildText(Item& item);
  void buildParticles(Item& item, const View& view);

  std::unique_ptr<GlResources> res_;
  std::unique_ptr<InterfacePainter> painter_;
  std::vector<Item> opaque_, transparent_;
  std::vector<GameObject*> drawn_;
  int drawCalls_ = 0;
};

}  // namespace engine::gl
