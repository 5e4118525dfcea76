#pragma once
// The pointer as the field battle reads it: the first touch when there is one, otherwise the mouse.
#include <glm/glm.hpp>

#include "engine/physics/Physics.h"

namespace engine {
class Input;
class World;
}  // namespace engine

namespace game {

/// The primary mouse button, or a touch, went down this frame.
bool primaryPressedThisFrame(const engine::Input& input);
/// The primary mouse button, or the first touch, is held.
bool primaryHeld(const engine::Input& input);
/// Pixels, origin bottom left: the first touch's position, or the mouse's.
glm::vec2 pointerPosition(const engine::Input& input);
/// The first collider hit by a ray from the main camera through the pointer (no distance limit).
bool rayFromPointer(engine::World& world, engine::RaycastHit& hit);
/// The engine's pointer-over-interface test for the pointer above, or the pointer on the minimap's box.
bool pointerOverInterface(engine::World& world);

}  // namespace game
