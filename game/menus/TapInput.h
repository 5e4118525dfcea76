#pragma once
// The tap rule of the campaign's 3D buttons and menus: the first touch when it has just ended, otherwise a
// release of the primary mouse button; the tap acts on the first collider hit by a ray from the main camera.
#include <glm/glm.hpp>

#include "engine/physics/Physics.h"

namespace engine {
class Input;
class World;
}  // namespace engine

namespace game {

/// This frame's tap point (pixels, origin bottom left), or false when there is no tap this frame.
bool tapThisFrame(const engine::Input& input, glm::vec2& point);

/// This frame's tap lies over an interface element (a panel drawn over the 3D menus, such as the privacy page).
bool tapOverInterface(engine::World& world);

/// The object of the first collider hit by a ray from the main camera through `point`, or nullptr (no main
/// camera, or no hit). `ray` and `hit` receive the ray and the hit when given.
engine::GameObject* objectUnderPoint(engine::World& world, glm::vec2 point, engine::Ray* ray = nullptr,
                                     engine::RaycastHit* hit = nullptr);

}  // namespace game
