#pragma once
// What the two battles' touch strips ("Mobile" and "Mobile multiplayer") share: whether a run keeps its
// strip at all, the held camera arrows, and the camera pan they make.
#include <string>

namespace engine {
class Behaviour;
class World;
}  // namespace engine

namespace game {

/// Takes the strip's object out of the scene unless the run has the touch layout (its --touch-layout,
/// else whether the device's main input is touch). Called from the strip's awake, before anything looks
/// for it by name.
void keepStripOnlyWithTouchLayout(engine::Behaviour& strip);
/// The held flag a direction button names ("right", "left", "up", "down"), or nullptr.
bool* arrowFlag(const std::string& direction, bool& right, bool& left, bool& up, bool& down);
/// Moves the main camera along its own right and forward axes by `step` for each arrow held.
void panMainCamera(engine::World& world, float step, bool left, bool right, bool up, bool down);

}  // namespace game
