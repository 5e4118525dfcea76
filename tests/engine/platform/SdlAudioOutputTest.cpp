// The sound device's pitched plays, on SDL's silent stand-in device: every pitch from a quarter to four
// times plays a short clip (each pitch step resampled once) and ends on its own.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/platform/AudioMixer.h"

namespace {

namespace fs = std::filesystem;

// 16-bit mono PCM at 22050 Hz: a 440 Hz tone of `seconds`.
void writeTone(const fs::path& path, double seconds) {
  const int rate = 22050;
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  std::vector<std::int16_t> samples(frames);
  for (std::uint32_t i = 0; i < frames; ++i) samples[i] = static_cast<std::int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate));
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  u32(36 + frames * 2);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(frames * 2);
  f.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(frames * 2));
}

TEST(SdlAudioOutputTest, PitchedPlaysOfAShortClipSoundAndEnd) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::unique_ptr<engine::AudioOutput> out;
  try {
    out = engine::openSdlAudioOutput();
  } catch (const std::runtime_error& e) {
    GTEST_SKIP() << "no sound output here, not even SDL's silent one: " << e.what();
  }
  const fs::path file = fs::temp_directory_path() / ("garrison-tone-" + std::to_string(::getpid()) + ".wav");
  writeTone(file, 0.05);
  std::vector<int> voices;
  for (float pitch : {0.25f, 0.5f, 0.93f, 1.0f, 1.01f, 1.3f, 2.0f, 4.0f, 9.0f, 1.3f})
    voices.push_back(out->playPitched(file.string(), 0.5f, pitch));
  for (int v : voices) {
    EXPECT_GE(v, 0);
    EXPECT_TRUE(out->active(v));
  }
  EXPECT_LT(out->playPitched((fs::temp_directory_path() / "garrison-no-such.wav").string(), 0.5f, 1.5f), 0);
  // The slowest take lasts 0.2 s.
  bool anySounding = true;
  for (int i = 0; i < 100 && anySounding; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    anySounding = false;
    for (int v : voices) anySounding = anySounding || out->active(v);
  }
  EXPECT_FALSE(anySounding);
  out.reset();
  fs::remove(file);
}

}  // namespace
