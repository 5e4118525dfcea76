/*
 * Turns the crowd's debug lines into coloured triangles in the shared stream buffer and draws them
 * with one call over a scene already drawn. Lines become ribbons turned to the eye, corners become
 * small diamonds. The stream is emptied before and after, so vertices a renderer left there must
 * have been drawn by then.
 */
#include "engine/render/gl/NavDebugDraw.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/World.h"
#include "engine/nav/NavCrowd.h"
#include "engine/render/gl/GlResources.h"

namespace engine::gl {

namespace {

// A line as a thin ribbon turned toward the eye.
void ribbon(StreamBuffer& stream, glm::vec3 a, glm::vec3 b, const glm::vec3& eye, float width, const Color& color) {
  const glm::vec3 along = b - a;
  // A segment shorter than 0.0001 has no usable direction to build a width from, so it is dropped.
  if (glm::dot(along, along) < 1e-8f) return;
  glm::vec3 side = glm::cross(along, eye - (a + b) * 0.5f);
  // With the eye on the line itself the cross product is zero, and normalizing it would give NaN.
  if (glm::dot(side, side) < 1e-8f) return;
  side = glm::normalize(side) * (width * 0.5f);
  stream.quad({a - side, {0, 0}}, {b - side, {1, 0}}, {b + side, {1, 1}}, {a + side, {0, 1}}, color);
}

// A small diamond lying on the ground.
void marker(StreamBuffer& stream, const glm::vec3& p, float size, const Color& color) {
  // Raised so the diamond does not flicker against the ground. `size` reaches from centre to tip:
  // 0.18 spans 0.36.
  const glm::vec3 lift(0, 0.06f, 0);
  stream.quad({p + lift + glm::vec3(-size, 0, 0), {0, 0}}, {p + lift + glm::vec3(0, 0, -size), {1, 0}},
              {p + lift + glm::vec3(size, 0, 0), {1, 1}}, {p + lift + glm::vec3(0, 0, size), {0, 1}}, color);
}

}  // namespace

void drawNavDebug(World& world, GlResources& res, const glm::mat4& viewProjection, const glm::vec3& eye) {
  NavCrowd* crowd = world.system<NavCrowd>();
  if (!crowd || !crowd->debugDraw) return;
  const NavDebugLines lines = crowd->debugLines();
  StreamBuffer& stream = res.stream;
  stream.clear();
  const Color fill{0.35f, 0.75f, 1.0f, 0.45f};
  for (std::size_t i = 0; i + 2 < lines.meshTriangles.size(); i += 3)
    stream.triangle({lines.meshTriangles[i], {0, 0}}, {lines.meshTriangles[i + 1], {1, 0}},
                    {lines.meshTriangles[i + 2], {1, 1}}, fill);
  const Color edge{0.05f, 0.2f, 0.45f, 0.9f};
  for (std::size_t i = 0; i + 1 < lines.meshEdges.size(); i += 2)
    ribbon(stream, lines.meshEdges[i], lines.meshEdges[i + 1], eye, 0.05f, edge);
  const Color path{1.0f, 0.2f, 0.9f, 0.95f};
  const glm::vec3 above(0, 0.08f, 0);
  for (std::size_t i = 0; i + 1 < lines.pathLines.size(); i += 2)
    ribbon(stream, lines.pathLines[i] + above, lines.pathLines[i + 1] + above, eye, 0.06f, path);
  for (const glm::vec3& c : lines.corners) marker(stream, c, 0.18f, Color{1.0f, 0.3f, 0.1f, 1.0f});
  if (stream.size() == 0) return;
  stream.upload();

  SpriteProgram& p = res.spriteProgram();
  p.program.use();
  glUniformMatrix4fv(p.mvp, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1i(p.texture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, res.textures.white());
  setBlend(Blend::Alpha);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Tested against the scene's depth but writing none, so the layers blend in the order they were
  // added: fill, edges, paths, corners.
  glDepthMask(GL_FALSE);
  stream.draw(0, stream.size());
  glDepthMask(GL_TRUE);
  stream.clear();
}

}  // namespace engine::gl
