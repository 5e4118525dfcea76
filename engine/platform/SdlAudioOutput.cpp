// The sound device: SDL_mixer channels, one per voice, with clips loaded once per file and, for plays at
// another pitch, resampled once per file and pitch step.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "engine/core/Log.h"
#include "engine/platform/AudioMixer.h"

namespace engine {

namespace {

// A voice id holds the channel in its low 10 bits and the channel's generation above them:
// generation 3 on channel 5 is 3 × 1024 + 5 = 3077.
constexpr int kChannelBits = 10;
constexpr int kChannelMask = (1 << kChannelBits) - 1;
// Pitches are rounded to this step, so a jittered sound is resampled a handful of times, not every play.
constexpr float kPitchStep = 0.02f;

// Both ways of playing end in start(), which picks a channel and hands out an id. Every later call
// goes through channelOf(), which refuses ids whose channel has since been given to another voice.
class SdlAudioOutput final : public AudioOutput {
 public:
  SdlAudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw std::runtime_error(SDL_GetError());
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      // The text is copied before the shutdown calls, which could replace it. The destructor does
      // not run when a constructor throws, so what was started is undone here.
      const std::string why = Mix_GetError();
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      throw std::runtime_error(why);
    }
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(32)));
  }

  ~SdlAudioOutput() override {
    // Playback stops before the chunks are freed, and the chunks go before the device closes. A
    // null entry marks a file that failed to load.
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_)
      if (chunk) Mix_FreeChunk(chunk);
    for (auto& [key, pitched] : pitched_)
      if (pitched.chunk) Mix_FreeChunk(pitched.chunk);  // its samples are ours, freed with the map
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int play(const std::string& file, bool loop, float volume) override { return start(load(file), loop, volume); }

  int playPitched(const std::string& file, float volume, float pitch) override {
    // Pitch 1.1 becomes step 55 and pitch 1 is step 50. A pitch of 1.005 also rounds to 50 and
    // takes the plain path, with no resampled copy.
    const int step = static_cast<int>(std::lround(std::clamp(pitch, 0.25f, 4.0f) / kPitchStep));
    if (step == static_cast<int>(std::lround(1.0f / kPitchStep))) return play(file, false, volume);
    return start(loadPitched(file, step), false, volume);
  }

  int start(Mix_Chunk* chunk, bool loop, float volume) {
    if (!chunk) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // With every channel busy the pool doubles and the play is tried again. From 32 it can reach
    // 512; 1024 would exceed the limit tested here, so each channel number fits in its 10 bits.
    if (channel < 0 && channels_.size() * 2 <= static_cast<std::size_t>(kChannelMask)) {
      channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(static_cast<int>(channels_.size() * 2))));
      channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) return -1;
    // The channel is known only once playing has begun, and it may still carry the volume of its
    // previous sound.
    Mix_Volume(channel, toMixVolume(volume));
    // Raising the generation makes ids from the channel's earlier voices stale, so a late stop
    // cannot cut off the new sound.
    const int generation = ++channels_[static_cast<std::size_t>(channel)];
    return (generation << kChannelBits) | channel;
  }

  void setVolume(int voice, float volume) override {
    if (const int ch = channelOf(voice); ch >= 0) Mix_Volume(ch, toMixVolume(volume));
  }
  void setPaused(int voice, bool paused) override {
    const int ch = channelOf(voice);
    if (ch < 0) return;
    if (paused && !Mix_Paused(ch)) Mix_Pause(ch);
    if (!paused && Mix_Paused(ch)) Mix_Resume(ch);
  }
  void stop(int voice) override {
    if (const int ch = channelOf(voice); ch >= 0) Mix_HaltChannel(ch);
  }
  bool active(int voice) const override {
    const int ch = channelOf(voice);
    // SDL_mixer reports a paused channel as playing, so pausing does not make a voice look
    // finished.
    return ch >= 0 && Mix_Playing(ch);
  }

 private:
  // Adding 0.5 rounds to the nearest step: 0.7 × 128 = 89.6 becomes 90.
  static int toMixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

  // The channel of a voice while that voice still owns it, else -1.
  int channelOf(int voice) const {
    if (voice < 0) return -1;
    const int ch = voice & kChannelMask;
    // The size test comes first because it guards the lookup. For id 3077, channel 5 must still be
    // at generation 3.
    if (static_cast<std::size_t>(ch) >= channels_.size() || channels_[static_cast<std::size_t>(ch)] != (voice >> kChannelBits))
      return -1;
    return ch;
  }

  Mix_Chunk* load(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) log::warning("Sound " + file + " not played: " + Mix_GetError());
    // A failed load is stored as null too, so the file is not read again and the warning appears
    // once.
    chunks_.emplace(file, chunk);
    return chunk;
  }

  // The file's samples played `step` × kPitchStep times as fast: linear interpolation between frames.
  Mix_Chunk* loadPitched(const std::string& file, int step) {
    const std::string key = file + "@" + std::to_string(step);
    if (auto it = pitched_.find(key); it != pitched_.end()) return it->second.chunk;
    Pitched& made = pitched_[key];
    Mix_Chunk* base = load(file);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!base || !Mix_QuerySpec(&frequency, &format, &channels) || format != AUDIO_S16SYS || channels < 1) return base;
    const auto* in = reinterpret_cast<const std::int16_t*>(base->abuf);
    // A frame is one sample for each channel, so 16-bit stereo takes 4 bytes per frame.
    const std::size_t frames = base->alen / (sizeof(std::int16_t) * static_cast<std::size_t>(channels));
    const double rate = step * static_cast<double>(kPitchStep);
    // A faster rate leaves fewer frames: at step 100, about rate 2, 1000 frames become 500.
    const std::size_t outFrames = static_cast<std::size_t>(static_cast<double>(frames) / rate);
    if (frames < 2 || outFrames < 1) return base;
    made.samples.resize(outFrames * static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < outFrames; ++f) {
      const double at = static_cast<double>(f) * rate;
      // Stopping at the second-last frame keeps i + 1 inside the buffer. At rate 1.5, output frame
      // 3 reads position 4.5, halfway between frames 4 and 5.
      const std::size_t i = std::min(static_cast<std::size_t>(at), frames - 2);
      const double t = std::min(at - static_cast<double>(i), 1.0);
      for (int c = 0; c < channels; ++c) {
        const double a = in[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        const double b = in[(i + 1) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        made.samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
            static_cast<std::int16_t>(std::lround(a + (b - a) * t));
      }
    }
    // The chunk points into the samples without copying them, so they must not be resized or freed
    // while it exists. Map entries keep their address when the map grows.
    made.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(made.samples.data()),
                                   static_cast<Uint32>(made.samples.size() * sizeof(std::int16_t)));
    return made.chunk ? made.chunk : base;
  }

  struct Pitched {
    std::vector<std::int16_t> samples;
    Mix_Chunk* chunk = nullptr;
  };

  std::vector<int> channels_;  // generation of the voice that last started on each channel
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  std::unordered_map<std::string, Pitched> pitched_;
};

}  // namespace

std::unique_ptr<AudioOutput> openSdlAudioOutput() { return std::make_unique<SdlAudioOutput>(); }

}  // namespace engine
