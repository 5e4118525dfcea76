/*
 * Turns a camera's fields into pixel rectangles, matrices and point conversions, and picks which
 * cameras draw. Nothing is cached: each call works from the current fields, the transform and the
 * input's screen size, so a change takes effect at the next call. Sizes flow from screenSize
 * through pixelRect to aspect and viewHalfHeight, and the projection and the conversions in both
 * directions build on these, which keeps drawing and picking in agreement.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

Camera* Camera::main(World& world) {
  // A disabled camera with the tag doesn't end the search; the next tagged one is tried.
  for (auto* obj : world.findGameObjectsWithTag("MainCamera"))
    if (auto* cam = obj->getComponent<Camera>(); cam && cam->enabled()) return cam;
  return nullptr;
}

void Camera::drawingOrder(World& world, std::vector<Camera*>& out) {
  out.clear();
  world.componentSet<Camera>().forEach<Camera>([&](Camera& c) {
    if (c.enabled()) out.push_back(&c);
  });
  // Stable, so cameras of equal depth keep the order the set gave them.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // Searches from the last camera down for one that hides all before it. With three cameras whose
  // middle one clears the full screen, i = 1 matches and only the first is dropped. Index 0 is
  // skipped, having nothing before it.
  for (std::size_t i = out.size(); i-- > 1;) {
    const CameraClear clear = out[i]->clearFlags;
    if (out[i]->fullScreen() && (clear == CameraClear::SolidColor || clear == CameraClear::Skybox)) {
      out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
}

glm::vec2 Camera::screenSize() const {
  if (!inWorld()) return {1280.0f, 720.0f};
  const glm::vec2 s = world().input().screenSize();
  // At least one pixel each way, since later steps divide by these sizes.
  return {std::max(s.x, 1.0f), std::max(s.y, 1.0f)};
}

glm::vec4 Camera::pixelRect() const {
  const glm::vec2 s = screenSize();
  // Both corners are clamped, not the size, so a part hanging off the screen is cut: x = -0.5 with
  // width 1 leaves 0 to 0.5.
  const glm::vec2 from = glm::clamp(glm::vec2(rect.x, rect.y), glm::vec2(0.0f), glm::vec2(1.0f));
  const glm::vec2 to = glm::clamp(glm::vec2(rect.x + rect.z, rect.y + rect.w), glm::vec2(0.0f), glm::vec2(1.0f));
  // Never empty, so that the projection and the conversions stay finite.
  const glm::vec2 size = glm::max((to - from) * s, glm::vec2(1.0f));
  return {from.x * s.x, from.y * s.y, size.x, size.y};
}

bool Camera::fullScreen() const { return rect.x <= 0.0f && rect.y <= 0.0f && rect.x + rect.z >= 1.0f && rect.y + rect.w >= 1.0f; }

float Camera::aspect() const {
  const glm::vec4 r = pixelRect();
  return r.z / r.w;
}

float Camera::viewHalfHeight() const {
  float h = orthographicSize;
  // The larger half height shows the whole rectangle: 16 by 9 at aspect 4/3 gives max(4.5, 6) = 6.
  if (fitSize.x > 0.0f && fitSize.y > 0.0f) h = std::max(fitSize.y * 0.5f, fitSize.x * 0.5f / aspect());
  return h;
}

glm::vec4 Camera::clipRectOnScreen() const {
  const glm::vec4 r = pixelRect();
  if (!orthographic || fitSize.x <= 0.0f || fitSize.y <= 0.0f) return r;
  const glm::vec2 s(r.z, r.w);
  const glm::vec2 clip = clipSize.x > 0.0f && clipSize.y > 0.0f ? clipSize : fitSize;
  const float h = viewHalfHeight();
  const float w = h * aspect();
  // The share of the view the rectangle takes, capped at all of it. That same 16 by 9 on 800 by
  // 600 pixels gives shares 1 and 0.75, so 800 by 450, starting 75 pixels up.
  const glm::vec2 size = glm::min(glm::vec2(clip.x / (2.0f * w), clip.y / (2.0f * h)), glm::vec2(1.0f)) * s;
  return {r.x + (s.x - size.x) * 0.5f, r.y + (s.y - size.y) * 0.5f, size.x, size.y};
}

glm::mat4 Camera::viewMatrix() const {
  // Camera space looks down +Z (left-handed, as the world); flip z to the right-handed clip convention.
  // The camera's own scale does not change what it sees.
  const glm::mat4 cameraToWorld =
      glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
  if (orthographic) {
    const float h = viewHalfHeight();
    const float w = h * aspect();
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
  // Distance along the view axis, in world units (camera scale aside).
  const float depthAlongView = glm::dot(world - transform().position(), transform().forward());
  const glm::vec4 clip = projectionMatrix() * viewMatrix() * glm::vec4(world, 1.0f);
  // In perspective, w is 0 in the camera's own plane, where no projection exists. Points behind
  // pass with a negative w and come out mirrored; their negative z tells them apart.
  if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, depthAlongView};
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, depthAlongView};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 v = worldToViewportPoint(world);
  const glm::vec4 r = pixelRect();
  return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& viewport) const {
  const glm::vec3 origin = transform().position();
  const glm::quat rot = transform().rotation();
  const float ndcX = viewport.x * 2.0f - 1.0f;
  const float ndcY = viewport.y * 2.0f - 1.0f;
  if (orthographic) {
    const float h = viewHalfHeight();
    const float w = h * aspect();
    return origin + rot * glm::vec3(ndcX * w, ndcY * h, viewport.z);
  }
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // z is the distance along the view axis, not along the slanted ray. At 60 degrees and z = 10,
  // the top edge lies about 5.77 up.
  const glm::vec3 local(ndcX * tanHalf * aspect() * viewport.z, ndcY * tanHalf * viewport.z, viewport.z);
  return origin + rot * local;
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
  const glm::vec4 r = pixelRect();
  return viewportToWorldPoint({(screen.x - r.x) / r.z, (screen.y - r.y) / r.w, screen.z});
}

Ray Camera::screenPointToRay(glm::vec2 screenPoint) const {
  const glm::vec4 r = pixelRect();
  const float x = (screenPoint.x - r.x) / r.z;
  const float y = (screenPoint.y - r.y) / r.w;
  Ray ray;
  // The ray starts on the near plane, so distances along it count from there, not from the camera.
  ray.origin = viewportToWorldPoint({x, y, nearClipPlane});
  // Aimed through the point one unit ahead, so that a near plane at 0 still gives a direction.
  ray.direction = orthographic ? transform().forward()
                               : glm::normalize(viewportToWorldPoint({x, y, 1.0f}) - transform().position());
  return ray;
}

}  // namespace engine
