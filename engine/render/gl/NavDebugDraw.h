#pragma once
// --nav-debug: the navigation mesh, the agents' paths and the corners they steer to, drawn over the scene.
#include <glm/glm.hpp>

namespace engine {
class World;
}

namespace engine::gl {

struct GlResources;

/// Draws the world's navigation debug lines when its crowd asks for them (nothing otherwise).
void drawNavDebug(World& world, GlResources& res, const glm::mat4& viewProjection, const glm::vec3& eye);

}  // namespace engine::gl
