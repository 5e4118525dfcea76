// Level-data names of the sound components, and the loader of sound files.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Teaches the asset store to load clips and lets level data name the audio components and their
// fields.
void registerAudioTypes(TypeRegistry& registry) {
  Assets::registerLoader<AudioClip>([](Assets& assets, const std::string& path) {
    auto clip = std::make_shared<AudioClip>();
    // Kept as the level data gives it, not resolved, because SoundEffect::key() falls back on it
    // to count plays.
    clip->path = path;
    const std::string full = assets.resolve(path).string();
    // Tested first so that a missing file gets its own message; readAudioInfo returns false for
    // that case too.
    if (!assets.exists(path)) throw AssetError("sound \"" + path + "\" not found (looked in " + full + ")");
    if (!readAudioInfo(full, *clip)) throw AssetError("sound \"" + path + "\" is neither a WAV nor an OGG Vorbis file");
    return std::shared_ptr<const AudioClip>(clip);
  });

  registry.add<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("mute", &AudioSource::mute)
      .field("ignoreListenerVolume", &AudioSource::ignoreListenerVolume)
      .field("ignoreListenerPause", &AudioSource::ignoreListenerPause);
  // The level-data name AudioListener stands for the marker component, not for the C++ struct of
  // static functions.
  registry.add<AudioListenerComponent>("AudioListener");
}

}  // namespace engine
