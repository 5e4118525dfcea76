#pragma once
// The menus' one sound rule: put a clip on the object's own audio source and start it unless that source
// is already playing.
#include <memory>

namespace engine {
struct AudioClip;
class GameObject;
}  // namespace engine

namespace game {

void playOnOwnSource(engine::GameObject& object, const std::shared_ptr<const engine::AudioClip>& clip);

}  // namespace game
