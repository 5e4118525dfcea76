/*
 * Works out a sound's length, channels and rate from its file's headers, without decoding a
 * sample. readAudioInfo picks the parser by the first four bytes and rewinds, so both parsers
 * start at offset 0. The WAV one walks the chunks up to the sample data; the Ogg one loads the
 * whole file, searching from the front for the header and from the back for the last page. Fields
 * are written as they are found, so a false result can leave the clip partly filled.
 */
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {
std::uint32_t le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

bool readWav(std::ifstream& in, AudioClip& clip) {
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) || std::memcmp(riff + 8, "WAVE", 4))
    return false;
  // Stays 0 until a fmt chunk is read, which is how a data chunk that comes first is recognised
  // and refused.
  std::uint32_t byteRate = 0;
  while (in) {
    unsigned char chunk[8];
    if (!in.read(reinterpret_cast<char*>(chunk), 8)) return false;
    const std::uint32_t size = le32(chunk + 4);
    if (!std::memcmp(chunk, "fmt ", 4)) {
      if (size < 16 || size > 1024) return false;
      std::vector<unsigned char> fmt(size);
      if (!in.read(reinterpret_cast<char*>(fmt.data()), size)) return false;
      clip.channels = le16(&fmt[2]);
      clip.frequency = static_cast<int>(le32(&fmt[4]));
      byteRate = le32(&fmt[8]);
    } else if (!std::memcmp(chunk, "data", 4)) {
      if (byteRate == 0) return false;
      // 176400 data bytes at 88200 bytes per second give 2 seconds.
      clip.length = static_cast<float>(size) / static_cast<float>(byteRate);
      return true;
    } else {
      // RIFF pads chunks to an even size, so a 5-byte chunk is skipped as 6.
      in.seekg(size + (size & 1u), std::ios::cur);
    }
  }
  return false;
}

// Ogg Vorbis: rate and channels from the identification header, length from the last page's granule.
bool readOgg(std::ifstream& in, AudioClip& clip) {
  in.seekg(0, std::ios::end);
  const auto total = static_cast<std::size_t>(in.tellg());
  in.seekg(0);
  if (total < 58 || total > (64u << 20)) return false;
  std::vector<unsigned char> data(total);
  if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(total))) return false;
  if (std::memcmp(data.data(), "OggS", 4)) return false;
  const unsigned char* id = nullptr;
  for (std::size_t i = 0; i + 16 < total; ++i)
    if (data[i] == 1 && !std::memcmp(&data[i + 1], "vorbis", 6)) {
      id = &data[i];
      break;
    }
  if (!id) return false;
  clip.channels = id[11];
  clip.frequency = static_cast<int>(le32(id + 12));
  std::uint64_t granule = 0;
  // A page header takes at least 27 bytes, so the search starts there and the granule bytes at i +
  // 6 to i + 13 stay inside the data.
  for (std::size_t i = total - 27; i > 0; --i)
    if (!std::memcmp(&data[i], "OggS", 4)) {
      for (int b = 7; b >= 0; --b) granule = (granule << 8) | data[i + 6 + static_cast<std::size_t>(b)];
      break;
    }
  if (clip.frequency <= 0) return false;
  // A granule of 96000 at 48000 Hz gives 2 seconds.
  clip.length = static_cast<float>(static_cast<double>(granule) / clip.frequency);
  return true;
}
}  // namespace

bool readAudioInfo(const std::string& fullPath, AudioClip& clip) {
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) return false;
  char magic[4] = {};
  in.read(magic, 4);
  in.seekg(0);
  if (!std::memcmp(magic, "RIFF", 4)) return readWav(in, clip);
  if (!std::memcmp(magic, "OggS", 4)) return readOgg(in, clip);
  return false;
}

}  // namespace engine
