/*
 * Reads a PNG's size from its first 24 bytes, without decoding the picture.
 */
#include "engine/render/Texture.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

bool readPngSize(const std::string& fullPath, int& width, int& height) {
  std::ifstream in(fullPath, std::ios::binary);
  unsigned char header[24];
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  // After the 8-byte signature comes the first chunk: 4 bytes of length, then its type at 12, and
  // for IHDR the width at 16 and the height at 20.
  if (std::memcmp(header, signature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) return false;
  // PNG numbers are big-endian: bytes 0, 0, 1, 0 give 256.
  auto be32 = [&](int at) {
    return static_cast<int>((std::uint32_t(header[at]) << 24) | (std::uint32_t(header[at + 1]) << 16) |
                            (std::uint32_t(header[at + 2]) << 8) | std::uint32_t(header[at + 3]));
  };
  width = be32(16);
  height = be32(20);
  // A value with its top bit set turns negative and is refused here; both outputs have been
  // written by then.
  return width > 0 && height > 0;
}

}  // namespace engine
