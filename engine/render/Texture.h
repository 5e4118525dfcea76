#pragma once
// A picture under the assets folder (PNG). Headless runs only read its size; the window uploads it.
#include <string>

namespace engine {

struct Texture {
  std::string path;
  int width = 0;
  int height = 0;
};

/// The longest side a picture may have (what drawing hardware takes everywhere).
inline constexpr int kMaxPictureSide = 16384;

/// Width and height from a PNG file's header; false when the file is not a PNG.
bool readPngSize(const std::string& fullPath, int& width, int& height);

}  // namespace engine
