#pragma once
// Bytes of a network message: a writer that appends little-endian values and a reader that checks every
// length before it reads.
//
// The packed unsigned integer is 1 to 5 bytes, seven bits per byte, lowest bits first; the top bit of a
// byte says another byte follows. 0…127 take one byte, 128…16383 two, 16384…2097151 three,
// 2097152…268435455 four, above that five (the fifth byte holds the top four bits). Only the shortest
// form is accepted on reading.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Color.h"

namespace engine {

class NetWriter {
 public:
  NetWriter() { bytes_.reserve(64); }

  void writeU8(std::uint8_t v) { bytes_.push_back(v); }
  void writeU16(std::uint16_t v) {
    bytes_.push_back(static_cast<std::uint8_t>(v));
    bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void writeU32(std::uint32_t v);
  void writePacked(std::uint32_t v);
  /// An int travels as the packed form of its 32-bit pattern (a negative value as its two's complement).
  void writeInt(std::int32_t v) { writePacked(static_cast<std::uint32_t>(v)); }
  void writeFloat(float v);
  void writeVector(const glm::vec3& v);
  /// x, y, z, w.
  void writeRotation(const glm::quat& q);
  /// r, g, b, a.
  void writeColor(const Color& c);
  void writeBool(bool v) { bytes_.push_back(v ? 1 : 0); }
  /// A 16-bit byte count, then the UTF-8 bytes; a string past 65535 bytes is cut at a character boundary.
  void writeString(std::string_view s);
  void writeBytes(const std::uint8_t* data, std::size_t size) { bytes_.insert(bytes_.end(), data, data + size); }
  /// Overwrites two bytes already written (the length field of a message).
  void patchU16(std::size_t at, std::uint16_t v) {
    bytes_[at] = static_cast<std::uint8_t>(v);
    bytes_[at + 1] = static_cast<std::uint8_t>(v >> 8);
  }

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t>& bytes() { return bytes_; }
  std::size_t size() const { return bytes_.size(); }
  void clear() { bytes_.clear(); }

 private:
  std::vector<std::uint8_t> bytes_;
};

/// Reads what NetWriter wrote. The first problem is kept (error()) and every later read returns a zero
/// value, so a decoder reads its fields and checks ok() once at the end.
class NetReader {
 public:
  NetReader() = default;
  NetReader(const std::uint8_t* data, std::size_t size) : at_(data), end_(data + size) {}
  explicit NetReader(const std::vector<std::uint8_t>& bytes) : NetReader(bytes.data(), bytes.size()) {}
  /// The reader keeps pointers into the bytes: never read a temporary.
  explicit NetReader(std::vector<std::uint8_t>&&) = delete;

  std::uint8_t readU8();
  std::uint16_t readU16();
  std::uint32_t readU32();
  std::uint32_t readPacked();
  std::int32_t readInt() { return static_cast<std::int32_t>(readPacked()); }
  /// Fails on NaN and infinities: no value of the game is meant to be one.
  float readFloat();
  glm::vec3 readVector();
  glm::quat readRotation();
  Color readColor();
  /// Fails on any byte other than 0 or 1.
  bool readBool();
  /// Fails when the count runs past the message or the bytes are not UTF-8.
  std::string readString();

  /// Marks the message bad (the first reason is kept).
  void fail(const char* reason) {
    if (!error_) error_ = reason;
    at_ = end_;
  }
  bool ok() const { return error_ == nullptr; }
  const char* error() const { return error_; }
  std::size_t remaining() const { return static_cast<std::size_t>(end_ - at_); }
  bool atEnd() const { return at_ == end_; }
  /// True when every byte was read and nothing failed; otherwise marks trailing bytes as the fault.
  bool finish() {
    if (ok() && !atEnd()) fail("trailing bytes after the last field");
    return ok();
  }
  const std::uint8_t* position() const { return at_; }
  /// Skips `n` bytes (fails when fewer remain).
  void skip(std::size_t n);

 private:
  bool need(std::size_t n) {
    if (remaining() >= n) return true;
    fail("message too short");
    return false;
  }
  const std::uint8_t* at_ = nullptr;
  const std::uint8_t* end_ = nullptr;
  const char* error_ = nullptr;
};

/// Whether `bytes` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool isValidUtf8(std::string_view bytes);

}  // namespace engine
