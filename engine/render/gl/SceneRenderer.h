#pragma once
// Draws the world at the frame's drawing point from every camera in depth order, each into its rectangle
// of the screen and only the layers it draws: opaque renderers first, then everything transparent (renderers of queue ≥ 2500, text meshes, particles, spot-light pools) back to
// front; the interface's draw list goes on top once the frame is over (drawInterface).
#include <array>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <utility>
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
class Transform;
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
  /// Off: every mesh is its own draw, for comparing pictures with the instanced batches (on by default).
  void setInstancing(bool on) { instancing_ = on; }

  /// One thing to draw this frame.
  struct Item;
  struct Look;

 private:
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

  /// One camera's picture; the navigation overlay goes only into the main camera's.
  void renderCamera(World& world, const Camera* camera, bool isMain);
  void drawItems(const std::vector<Item>& items, const std::vector<std::uint32_t>& order, const View& view,
                 const Lighting& lighting);
  /// `count` instances from `first`'s slot of the instance buffer, drawn as `first` says.
  void drawMeshes(const Item& first, std::uint32_t count, const View& view, const Lighting& lighting);
  /// The transform's local-to-world matrix.
  glm::mat4 worldMatrix(const Transform& t);
  /// What material `m` makes of range `subMesh` of `mesh` this frame (`quad`: the built-in quad).
  const Look& lookOf(const Material* m, const GpuMesh* mesh, std::size_t subMesh, bool quad);
  void buildSprite(Item& item);
  void buildText(Item& item);
  void buildParticles(Item& item, const View& view);

  std::unique_ptr<GlResources> res_;
  std::unique_ptr<InterfacePainter> painter_;
  std::vector<Item> opaque_, transparent_;
  std::vector<Camera*> cameras_;
  // Creation indices of this frame's objects that show a text (their renderer draws no mesh).
  std::vector<std::uint64_t> textObjects_;
  // Drawing order of the two lists (indices into them).
  std::vector<std::uint32_t> opaqueOrder_, transparentOrder_;
  // Drawing keys of the solid items with their indices, and room to sort them.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> opaqueKeys_, sortScratch_;

  // This frame's looks, found through a small table in front of a map (most items repeat a few looks).
  struct LookKey {
    const Material* material;
    const GpuMesh* mesh;
    std::size_t subMesh;
    bool operator==(const LookKey&) const = default;
  };
  struct LookKeyHash {
    std::size_t operator()(const LookKey& k) const;
  };
  struct LookSlot {
    LookKey key{};
    std::uint32_t index = 0;
    bool used = false;
  };
  std::vector<Look> looks_;
  std::vector<LookSlot> lookSlots_;
  std::unordered_map<LookKey, std::uint32_t, LookKeyHash> lookOverflow_;
  // What makes mesh items one instanced draw, numbered in order of appearance.
  using BatchKey = std::tuple<int, const GpuMesh*, std::uint32_t, std::uint32_t, GLuint, std::array<float, 4>, bool,
                              bool, bool, Blend>;
  std::map<BatchKey, std::uint32_t> batches_;
  int drawCalls_ = 0;
  bool instancing_ = true;
  // The last object's chain of parents, top first, with their world matrices (this frame only).
  std::vector<std::pair<const Transform*, glm::mat4>> chain_;
};

}  // namespace engine::gl
