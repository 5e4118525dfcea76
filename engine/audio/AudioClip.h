#pragma once
// A sound under the assets folder (WAV or OGG). Headless runs need only its length; the window plays it.
#include <string>

namespace engine {

struct AudioClip {
  std::string path;
  /// Seconds of real time the clip plays at pitch 1.
  float length = 0.0f;
  int channels = 0;
  int frequency = 0;
};

/// Reads length, channels and frequency from a WAV or OGG Vorbis file; false when it is neither.
bool readAudioInfo(const std::string& fullPath, AudioClip& clip);

}  // namespace engine
