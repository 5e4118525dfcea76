#pragma once
// The scene change of the campaign's own menus: the tap sound, the fade, half a second, then the scene.
#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace engine {
struct AudioClip;
class Behaviour;
class World;
}  // namespace engine

namespace game {

/// Whether `scene` is in the build list.
bool sceneExists(engine::World& world, const std::string& scene);

/// Plays `tapSfx` on the owner's audio source, starts the fade and loads `scene` 0.5 s of game time later.
/// A scene missing from the build list logs an error at once and changes nothing.
engine::Routine fadeAndLoad(engine::Behaviour& owner, std::string scene, std::shared_ptr<const engine::AudioClip> tapSfx);

/// Puts the menus' shared state back as a menu scene finds it: time running, full volume, sound on.
void resetForMenu(engine::Behaviour& menu);

}  // namespace game
