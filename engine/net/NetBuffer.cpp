/*
 * Turns message fields into little-endian bytes and back. The writer appends to one growing
 * vector, while the reader moves a cursor towards a fixed end and checks the length left before it
 * touches a byte. Nothing in the bytes names a field, so reads must follow the order of the
 * writes. The first failure moves the cursor to the end, which makes the later value reads fail
 * their length check and give zero or empty values.
 */
#include "engine/net/NetBuffer.h"

#include <cmath>

namespace engine {

void NetWriter::writeU32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Sends seven bits at a time, lowest first, with the top bit set while more follow. 300 (0x12C)
// goes out as 0xAC, then 0x02.
void NetWriter::writePacked(std::uint32_t v) {
  while (v >= 0x80) {
    bytes_.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  bytes_.push_back(static_cast<std::uint8_t>(v));
}

void NetWriter::writeFloat(float v) {
  std::uint32_t bits;
  // Copies the bit pattern, since reading a float through an integer pointer is undefined. 1.0f
  // becomes 0x3F800000 and travels as 00 00 80 3F.
  std::memcpy(&bits, &v, 4);
  writeU32(bits);
}

void NetWriter::writeVector(const glm::vec3& v) {
  writeFloat(v.x);
  writeFloat(v.y);
  writeFloat(v.z);
}

void NetWriter::writeRotation(const glm::quat& q) {
  writeFloat(q.x);
  writeFloat(q.y);
  writeFloat(q.z);
  writeFloat(q.w);
}

void NetWriter::writeColor(const Color& c) {
  writeFloat(c.r);
  writeFloat(c.g);
  writeFloat(c.b);
  writeFloat(c.a);
}

void NetWriter::writeString(std::string_view s) {
  std::size_t n = s.size();
  if (n > 0xFFFF) {
    // s[n] is the first byte left out, so a continuation byte there means the cut splits a
    // character. With a three-byte character starting at 65534, n steps back from 65535 to 65534
    // and the whole character is dropped.
    n = 0xFFFF;
    // Back up to the start of a character so the cut keeps the text UTF-8.
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  }
  writeU16(static_cast<std::uint16_t>(n));
  bytes_.insert(bytes_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}

std::uint8_t NetReader::readU8() {
  if (!need(1)) return 0;
  return *at_++;
}

std::uint16_t NetReader::readU16() {
  if (!need(2)) return 0;
  const std::uint16_t v = static_cast<std::uint16_t>(at_[0] | (at_[1] << 8));
  at_ += 2;
  return v;
}

std::uint32_t NetReader::readU32() {
  if (!need(4)) return 0;
  // Each byte is widened before its shift; a plain uint8_t would become a signed int, and 0xFF <<
  // 24 does not fit in one.
  const std::uint32_t v = static_cast<std::uint32_t>(at_[0]) | (static_cast<std::uint32_t>(at_[1]) << 8) |
                          (static_cast<std::uint32_t>(at_[2]) << 16) | (static_cast<std::uint32_t>(at_[3]) << 24);
  at_ += 4;
  return v;
}

std::uint32_t NetReader::readPacked() {
  std::uint32_t v = 0;
  for (int i = 0; i < 5; ++i) {
    if (!need(1)) return 0;
    const std::uint8_t b = *at_++;
    // Four bytes have supplied 28 bits, so the fifth may add only four more and no continuation
    // bit.
    if (i == 4 && b > 0x0F) {
      fail("packed integer past 32 bits");
      return 0;
    }
    v |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
    if (!(b & 0x80)) {
      // A last byte of zero adds nothing: 80 00 would decode to 0, which 00 already says.
      if (b == 0 && i > 0) {
        fail("packed integer not in its shortest form");
        return 0;
      }
      return v;
    }
  }
  fail("packed integer longer than 5 bytes");
  return 0;
}

float NetReader::readFloat() {
  const std::uint32_t bits = readU32();
  float v;
  std::memcpy(&v, &bits, 4);
  // A short read gives zero bits, hence a finite 0.0f, and the earlier error stands.
  if (!std::isfinite(v)) {
    fail("float not finite");
    return 0.0f;
  }
  return v;
}

glm::vec3 NetReader::readVector() {
  // Locals fix the order of the reads; as function arguments they could be evaluated in any order.
  const float x = readFloat();
  const float y = readFloat();
  const float z = readFloat();
  return {x, y, z};
}

glm::quat NetReader::readRotation() {
  const float x = readFloat();
  const float y = readFloat();
  const float z = readFloat();
  const float w = readFloat();
  // The glm constructor takes w first, although w travels last.
  return glm::quat(w, x, y, z);
}

Color NetReader::readColor() {
  const float r = readFloat();
  const float g = readFloat();
  const float b = readFloat();
  const float a = readFloat();
  return {r, g, b, a};
}

bool NetReader::readBool() {
  const std::uint8_t b = readU8();
  if (b > 1) {
    fail("bool neither 0 nor 1");
    return false;
  }
  return b == 1;
}

std::string NetReader::readString() {
  const std::uint16_t n = readU16();
  if (!ok()) return {};
  // The count comes from the message, so it is compared with what is left before any byte is
  // copied.
  if (remaining() < n) {
    fail("string longer than the message");
    return {};
  }
  std::string s(reinterpret_cast<const char*>(at_), n);
  at_ += n;
  if (!isValidUtf8(s)) {
    fail("string not UTF-8");
    return {};
  }
  return s;
}

void NetReader::skip(std::size_t n) {
  if (need(n)) at_ += n;
}

bool isValidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int extra;
    std::uint32_t cp;
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The lead byte and its `extra` followers must fit: with two bytes left, a three-byte
    // character (extra 2) is refused.
    if (end - p <= extra) return false;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // kMin holds the smallest code point that needs each length, so C0 80, which decodes to 0, is
    // refused as overlong.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += extra + 1;
  }
  return true;
}

}  // namespace engine
