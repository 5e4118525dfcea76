/*
 * Reads sound effects from level data and passes their plays to the world's SoundVoices, which
 * decides what is let through. The effect itself holds no playing state: repeat() works on a timer
 * owned by the caller, and key() supplies the name under which SoundVoices counts plays.
 */
#include "engine/audio/SoundEffect.h"

#include "engine/audio/SoundVoices.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace engine {

bool SoundEffect::play(World& world, float volumeScale) const {
  return SoundVoices::of(world).play(world, *this, volumeScale);
}

void SoundEffect::repeat(World& world, float& timer, float dt) const {
  if (clips.empty()) return;
  timer -= dt;
  if (timer > 0.0f) return;
  play(world);
  // Set afresh even when the play was dropped, so a refused sound waits a full interval too. With
  // every at 1.5 the next wait is between 1 and 2 seconds.
  timer = every * world.cosmeticRandom().range(2.0f / 3.0f, 4.0f / 3.0f);
}

const std::string& SoundEffect::key() const {
  // A static, because key() returns a reference that must outlive the call.
  static const std::string none;
  if (!group.empty()) return group;
  return clips.empty() || !clips.front() ? none : clips.front()->path;
}

void FieldCodec<SoundEffect>::read(SoundEffect& out, const nlohmann::json& v, const BindContext& ctx) {
  if (!v.is_object()) ctx.fail("expected an object of sound keys, found " + describeJson(v));
  // Filled aside and moved into out only at the end. Keys absent from the object keep the defaults
  // of SoundEffect.
  SoundEffect effect;
  for (auto it = v.begin(); it != v.end(); ++it) {
    BindContext key = ctx;
    // The error context names the nested key: a field called hit with a key volume is reported as
    // hit.volume.
    key.field = ctx.field + "." + it.key();
    const auto& value = it.value();
    if (it.key() == "clips") {
      FieldCodec<std::vector<std::shared_ptr<const AudioClip>>>::read(effect.clips, value, key);
    } else if (it.key() == "volume") {
      FieldCodec<float>::read(effect.volume, value, key);
      // Written as a negated range so that NaN, which fails every comparison, is refused as well.
      if (!(effect.volume >= 0.0f && effect.volume <= 1.0f)) key.fail("volume must be from 0 to 1");
    } else if (it.key() == "pitchJitter") {
      FieldCodec<float>::read(effect.pitchJitter, value, key);
      if (!(effect.pitchJitter >= 0.0f && effect.pitchJitter <= 0.5f)) key.fail("pitchJitter must be from 0 to 0.5");
    } else if (it.key() == "maxVoices") {
      FieldCodec<int>::read(effect.maxVoices, value, key);
      if (effect.maxVoices < 1 || effect.maxVoices > 32) key.fail("maxVoices must be from 1 to 32");
    } else if (it.key() == "minInterval") {
      FieldCodec<float>::read(effect.minInterval, value, key);
      if (!(effect.minInterval >= 0.0f && effect.minInterval <= 10.0f)) key.fail("minInterval must be from 0 to 10 seconds");
    } else if (it.key() == "every") {
      FieldCodec<float>::read(effect.every, value, key);
      if (!(effect.every >= 0.05f && effect.every <= 60.0f)) key.fail("every must be from 0.05 to 60 seconds");
    } else if (it.key() == "group") {
      FieldCodec<std::string>::read(effect.group, value, key);
    } else {
      key.fail("unknown sound key (expected clips, volume, pitchJitter, maxVoices, minInterval, every, group)");
    }
  }
  // SoundVoices::play reads the length of whichever take it draws, so a null entry must not get
  // through.
  for (const auto& clip : effect.clips)
    if (!clip) ctx.fail("a sound effect's clips must all be sounds");
  out = std::move(effect);
}

}  // namespace engine
