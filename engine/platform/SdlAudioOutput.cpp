// The sound device: SDL_mixer channels, one per voice, with clips loaded once per file.
#include <algorithm>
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

constexpr int kChannelBits = 10;
constexpr int kChannelMask = (1 << kChannelBits) - 1;

class SdlAudioOutput final : public AudioOutput {
 public:
  SdlAudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw std::runtime_error(SDL_GetError());
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      const std::string why = Mix_GetError();
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      throw std::runtime_error(why);
    }
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(32)));
  }

  ~SdlAudioOutput() override {
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_)
      if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int play(const std::string& file, bool loop, float volume) override {
    Mix_Chunk* chunk = load(file);
    if (!chunk) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && channels_.size() * 2 <= static_cast<std::size_t>(kChannelMask)) {
      channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(static_cast<int>(channels_.size() * 2))));
      channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) return -1;
    Mix_Volume(channel, toMixVolume(volume));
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
    return ch >= 0 && Mix_Playing(ch);
  }

 private:
  static int toMixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

  // The channel of a voice while that voice still owns it, else -1.
  int channelOf(int voice) const {
    if (voice < 0) return -1;
    const int ch = voice & kChannelMask;
    if (static_cast<std::size_t>(ch) >= channels_.size() || channels_[static_cast<std::size_t>(ch)] != (voice >> kChannelBits))
      return -1;
    return ch;
  }

  Mix_Chunk* load(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) log::warning("Sound " + file + " not played: " + Mix_GetError());
    chunks_.emplace(file, chunk);
    return chunk;
  }

  std::vector<int> channels_;  // generation of the voice that last started on each channel
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace

std::unique_ptr<AudioOutput> openSdlAudioOutput() { return std::make_unique<SdlAudioOutput>(); }

}  // namespace engine
