#pragma once
// A camera: projection, and the conversions between screen points and the world.
// Screen points are pixels with the origin at the bottom left; the screen size is the world's input size.
#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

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
  /// Cameras draw in increasing depth order.
  float depth = 0.0f;

  /// The first active, enabled camera tagged "MainCamera", or nullptr.
  static Camera* main(World& world);

  /// Pixel size of the screen this camera draws to.
  glm::vec2 screenSize() const;
  float aspect() const;
  /// Half the view height actually used (orthographic): `orthographicSize`, or more to fit `fitSize`.
  float viewHalfHeight() const;
  /// The rectangle drawn into when clipping, on the screen, in pixels (x, y of its bottom left corner,
  /// width, height), never beyond the screen; the whole screen when there is nothing to fit.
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
