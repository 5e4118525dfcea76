// Encodes a 16-bit PCM WAV file as OGG Vorbis, for sound assets that should ship compressed.
//   g++ -O2 tools/showcase/wav_to_ogg.cpp -o /tmp/wav_to_ogg -lvorbisenc -lvorbis -logg
//   /tmp/wav_to_ogg assets/showcase/chime.wav assets/showcase/chime.ogg
#include <vorbis/vorbisenc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace {

// The top byte is widened to unsigned first, since shifting it as an int could reach the sign bit.
std::uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// libogg keeps a page's header and body in separate buffers that belong to the stream, so a page
// is written out before the next one is requested.
void writePage(std::ofstream& out, const ogg_page& page) {
  out.write(reinterpret_cast<const char*>(page.header), page.header_len);
  out.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: wav_to_ogg in.wav out.ogg\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<unsigned char> wav((std::istreambuf_iterator<char>(in)), {});
  // 44 bytes is the size of the plainest header: 12 for RIFF, 24 for the format chunk and 8 for
  // the data chunk's head.
  if (wav.size() < 44 || std::memcmp(wav.data(), "RIFF", 4) || std::memcmp(wav.data() + 8, "WAVE", 4)) {
    std::cerr << argv[1] << ": not a WAV file\n";
    return 1;
  }
  int channels = 0, rate = 0, bits = 0;
  const unsigned char* samples = nullptr;
  std::size_t bytes = 0;
  // Walks the chunks in whatever order they come, starting after the 12-byte RIFF header. A chunk
  // that claims more bytes than remain ends the walk; if it was the data chunk, samples stays null
  // and the file is refused below.
  for (std::size_t at = 12; at + 8 <= wav.size();) {
    const std::uint32_t size = le32(&wav[at + 4]);
    if (at + 8 + size > wav.size()) break;
    if (!std::memcmp(&wav[at], "fmt ", 4)) {
      channels = le16(&wav[at + 10]);
      rate = static_cast<int>(le32(&wav[at + 12]));
      bits = le16(&wav[at + 22]);
    } else if (!std::memcmp(&wav[at], "data", 4)) {
      // Points into wav, which must stay unchanged until encoding is done.
      samples = &wav[at + 8];
      bytes = size;
    }
    // Chunks are padded to an even length: a size of 5 advances by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  if (!samples || bits != 16 || channels < 1 || channels > 2) {
    std::cerr << argv[1] << ": only 16-bit mono or stereo PCM is handled\n";
    return 1;
  }

  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) {
    std::cerr << "vorbis encoder refused the format\n";
    return 1;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::ofstream out(argv[2], std::ios::binary);
  ogg_packet header, headerComment, headerCode;
  // Vorbis requires these three headers first and in this order. The flush below closes their page
  // so that audio starts on a fresh one.
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page)) writePage(out, page);

  // Integer division drops an incomplete frame at the end.
  const std::size_t frames = bytes / (2 * static_cast<std::size_t>(channels));
  const std::size_t chunk = 1024;
  for (std::size_t done = 0; done <= frames; done += chunk) {
    const std::size_t n = done < frames ? std::min(chunk, frames - done) : 0;
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) {
          // Splits interleaved samples into one array per channel. In stereo, frame 3 of channel 1
          // starts at byte (3 * 2 + 1) * 2 = 14.
          const auto* s = samples + ((done + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)) * 2;
          // Scales to the range -1 up to just under 1.
          buffer[c][i] = static_cast<std::int16_t>(le16(s)) / 32768.0f;
        }
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    // The encoder buffers its input, so one chunk may yield no block or several.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) writePage(out, page);
        if (ogg_page_eos(&page)) break;
      }
    }
    if (n == 0) break;
  }
  while (ogg_stream_flush(&stream, &page)) writePage(out, page);
  // Cleared in reverse order of setup; info goes last because the encoder state refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return 0;
}
