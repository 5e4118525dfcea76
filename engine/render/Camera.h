#pragma once
// A camera: projection, the part of the screen it draws into, the layers it draws, and the conversions
// between screen points and the world. Screen points are pixels with the origin at the bottom left; the
// screen size is the world's input size. Every active, enabled camera draws, in increasing depth.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class GameObject;
class World;

struct Ray {
  glm::vec3 origin{0.0f};
  /// Unit length.
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  glm::vec3 at(float distance) const { return origin + direction * distance; }
};

enum class CameraClear { SolidColor, Skybox, DepthOnly, Nothing };

class Camera final : public Component {
 public:
  static constexpr bool kLiveSet = true;  // the world keeps their live set (World::componentSet)
  bool orthographic = false;
  /// Half the view height in world units (orthographic).
  float orthographicSize = 5.0f;
  /// Orthographic: a rectangle of this width and height (world units, centred on the view axis) that stays
  /// wholly in view on a screen of any shape; the view grows beyond `orthographicSize` where it must.
  /// Zero leaves the view at `orthographicSize`.
  glm::vec2 fitSize{0.0f};
  /// Draw only inside a rectangle centred like the fitted one, so what is parked beside it never shows;
  /// renderers ordered at or below `backdropOrder` (the ground picture) still fill the whole screen.
  bool clipToFit = false;
  /// Width and height of that rectangle (world units); zero: `fitSize`.
  glm::vec2 clipSize{0.0f};
  int backdropOrder = -10;
  /// Vertical field of view in degrees (perspective).
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  CameraClear clearFlags = CameraClear::SolidColor;
  /// Cameras draw in increasing depth order (equal depths in creation order).
  float depth = 0.0f;
  /// The part of the screen drawn into, as fractions of it: x, y of the bottom left corner, width, height.
  glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
  /// The layers drawn: bit n set draws the objects of layer n (GameObject::layer).
  std::uint32_t cullingMask = 0xFFFFFFFFu;

  /// The first active, enabled camera tagged "MainCamera", or nullptr.
  static Camera* main(World& world);
  /// The active, enabled cameras in drawing order, leaving out those a later camera paints over wholly
  /// (the whole screen cleared to a colour).
  static void drawingOrder(World& world, std::vector<Camera*>& out);

  bool drawsLayer(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }
  /// Pixel size of the screen this camera draws to.
  glm::vec2 screenSize() const;
  /// `rect` on the screen, in pixels (x, y of its bottom left corner, width, height), kept on the screen.
  glm::vec4 pixelRect() const;
  /// Covers the whole screen.
  bool fullScreen() const;
  float aspect() const;
  /// Half the view height actually used (orthographic): `orthographicSize`, or more to fit `fitSize`.
  float viewHalfHeight() const;
  /// The rectangle drawn into when clipping, on the screen, in pixels (x, y of its bottom left corner,
  /// width, height), never beyond the camera's rectangle, which it is when there is nothing to fit.
  glm::vec4 clipRectOnScreen() const;
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix() const;
  /// A ray from the camera through a screen point (pixels, origin bottom left).
  Ray screenPointToRay(glm::vec2 screenPoint) const;
  /// Screen point (x, y in pixels) and z = distance in front of the camera (world units).
  glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
  /// The world point at a screen point (x, y in pixels) and a distance z in front of the camera.
  glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 viewportToWorldPoint(const glm::vec3& viewport) const;
};

}  // namespace engine
