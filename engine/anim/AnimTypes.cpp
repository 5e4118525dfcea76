// Level-data names of the animation components.
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Ties the level-data names of the two animation components to their types, and each listed field
// name to the member it fills, after registering clip files. An Animation's clocks and blend
// weights have no field here; they exist only at run time.
void registerAnimTypes(TypeRegistry& registry) {
  registerClipFiles();
  registry.add<Animation>("Animation")
      .field("clip", &Animation::clip)
      .field("clips", &Animation::clips)
      .field("playAutomatically", &Animation::playAutomatically);
  registry.add<Animator>("Animator")
      .field("states", &Animator::states)
      .field("clips", &Animator::clips)
      .field("transitions", &Animator::transitions)
      .field("parameters", &Animator::parameters)
      .field("defaultState", &Animator::defaultState)
      .field("speed", &Animator::speed);
}

}  // namespace engine
