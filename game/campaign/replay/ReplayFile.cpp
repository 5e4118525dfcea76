/*
 * Turns a Replay into bytes and back, and stores those bytes on disk. A file holds a magic, a
 * version, the payload's length, the payload and a checksum of the payload. encodeReplay builds it
 * with Writer; decodeReplay checks everything around the payload before readPayload parses it
 * through a bounded Reader. The payload carries no field names, so writePayload and readPayload,
 * like writeEvent and readEvent, must go through the same fields in the same order. Malformed
 * contents end in a ReplayError that starts with the file's name.
 */
#include "game/campaign/replay/ReplayFile.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace game {

namespace {

constexpr char kMagic[8] = {'G', 'R', 'S', 'N', 'R', 'P', 'L', 'Y'};
// Magic, version and payload length. The 8-byte checksum stands behind the payload and is added
// separately wherever a total size is worked out.
constexpr std::size_t kHeaderBytes = 8 + 4 + 4;
// Far beyond any real level (an hour at 240 frames a second), small enough that a forged count cannot
// make the reader reserve gigabytes.
constexpr std::uint64_t kMaxFrames = 4'000'000;
constexpr std::uint64_t kMaxEventsPerFrame = 4096;
constexpr std::uint64_t kMaxText = 64 * 1024;
// Checked against the stored length when decoding and, with header and checksum added, against the
// file's size before loading.
constexpr std::uint32_t kMaxPayload = 512u * 1024u * 1024u;
// The frame's own start matches its seconds: it is left out of the file and put back when read.
constexpr std::uint8_t kImplicitStart = 1;

// 64-bit FNV-1a: each byte is mixed in by xor first and multiplied after. Changing a constant or
// that order changes every checksum, and replays already saved would be refused.
std::uint64_t fnv1a(const std::uint8_t* data, std::size_t size) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < size; ++i) {
    h ^= data[i];
    h *= 0x100000001b3ull;
  }
  return h;
}

// Appends values to a growing byte list. Integers are split by shifts, lowest byte first, so the
// file does not depend on the machine's byte order.
class Writer {
 public:
  std::vector<std::uint8_t> bytes;
  void u8(std::uint8_t v) { bytes.push_back(v); }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void i64(std::int64_t v) { u64(static_cast<std::uint64_t>(v)); }
  // Floating-point values go out as their exact bits, so reading gives back the same value without
  // rounding.
  void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
  void f64(double v) { u64(std::bit_cast<std::uint64_t>(v)); }
  void vec(glm::vec2 v) {
    f32(v.x);
    f32(v.y);
  }
  // Seven bits per byte, lowest first, with the top bit set while more follow. 300 becomes 0xAC
  // 0x02. The loop runs at least once, so 0 still takes one byte.
  void count(std::uint64_t v) {
    do {
      std::uint8_t b = v & 0x7f;
      v >>= 7;
      if (v) b |= 0x80;
      u8(b);
    } while (v);
  }
  void text(const std::string& s) {
    count(s.size());
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
};

// Walks over a byte range it does not own. The name is kept by reference as well, so both the
// bytes and the name must outlive the reader.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size, const std::string& name) : p_(data), end_(data + size), name_(name) {}
  [[noreturn]] void fail(const std::string& what) const { throw ReplayError(name_ + ": " + what); }
  std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }
  // Called before the pointer is used or moved, so p_ does not pass end_ and left() cannot wrap.
  void need(std::size_t n) const {
    if (left() < n) fail("damaged (its contents end too early)");
  }
  std::uint8_t u8() {
    need(1);
    return *p_++;
  }
  std::uint32_t u32() {
    need(4);
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p_[i]) << (8 * i);
    p_ += 4;
    return v;
  }
  std::uint64_t u64() {
    need(8);
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(p_[i]) << (8 * i);
    p_ += 8;
    return v;
  }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  std::int64_t i64() { return static_cast<std::int64_t>(u64()); }
  float f32(const char* what) {
    const float v = std::bit_cast<float>(u32());
    // NaN has to be refused here: it compares false with everything, so range checks such as s <
    // 0.0f would let it through.
    if (!std::isfinite(v)) fail(std::string("damaged (") + what + " is not a finite number)");
    return v;
  }
  double f64(const char* what) {
    const double v = std::bit_cast<double>(u64());
    if (!std::isfinite(v)) fail(std::string("damaged (") + what + " is not a finite number)");
    return v;
  }
  glm::vec2 vec(const char* what) {
    const float x = f32(what);
    return {x, f32(what)};
  }
  // Reads what Writer::count wrote and refuses values above the caller's limit, so the result can
  // be used as a size or loop bound.
  std::uint64_t count(std::uint64_t limit, const char* what) {
    std::uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
      // Ten bytes cover 64 bits, the tenth at shift 63. An eleventh would shift by 70, which is
      // undefined for a 64-bit value.
      if (shift > 63) fail(std::string("damaged (") + what + " is malformed)");
      const std::uint8_t b = u8();
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) break;
    }
    if (v > limit) fail(std::string("damaged (") + what + " " + std::to_string(v) + " is out of range)");
    return v;
  }
  std::string text(const char* what) {
    const std::uint64_t n = count(kMaxText, what);
    // The length is checked against the bytes left before the string is built from them.
    need(n);
    std::string s(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return s;
  }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
  const std::string& name_;
};

void writeEvent(Writer& w, const engine::InputEvent& e) {
  using K = engine::InputEvent::Kind;
  // The kind decides which fields follow, and only those are stored. A new field or kind needs the
  // matching case in readEvent.
  w.u8(static_cast<std::uint8_t>(e.kind));
  switch (e.kind) {
    case K::BeginFrame: w.f32(static_cast<float>(e.seconds)); break;
    case K::TouchDown:
    case K::TouchMove:
    case K::TouchUp:
      w.i32(e.id);
      w.vec(e.value);
      break;
    case K::TouchCancel: w.i32(e.id); break;
    case K::MouseMove:
    case K::MouseWheel:
    case K::ScreenSize: w.vec(e.value); break;
    case K::MouseButton:
      w.i32(e.id);
      w.u8(e.down ? 1 : 0);
      break;
    case K::Key:
      w.text(e.key);
      w.u8(e.down ? 1 : 0);
      break;
  }
}

engine::InputEvent readEvent(Reader& r) {
  using K = engine::InputEvent::Kind;
  engine::InputEvent e;
  const std::uint8_t kind = r.u8();
  // ScreenSize serves as the last known kind. A kind added behind it is refused until this bound
  // is moved, and the check must come before the cast.
  if (kind > static_cast<std::uint8_t>(K::ScreenSize)) r.fail("damaged (an input event of unknown kind " + std::to_string(kind) + ")");
  e.kind = static_cast<K>(kind);
  // A press is stored as 0 or 1; another value means the bytes are not what writeEvent produces.
  auto flag = [&r] {
    const std::uint8_t b = r.u8();
    if (b > 1) r.fail("damaged (a press that is neither down nor up)");
    return b == 1;
  };
  switch (e.kind) {
    case K::BeginFrame: {
      const float s = r.f32("a frame's seconds");
      if (s < 0.0f) r.fail("damaged (a frame of negative length)");
      e.seconds = s;
      break;
    }
    case K::TouchDown:
    case K::TouchMove:
    case K::TouchUp:
      e.id = r.i32();
      e.value = r.vec("a touch position");
      break;
    case K::TouchCancel: e.id = r.i32(); break;
    case K::MouseMove: e.value = r.vec("a pointer position"); break;
    case K::MouseWheel: e.value = r.vec("a wheel movement"); break;
    case K::ScreenSize:
      e.value = r.vec("the screen size");
      if (e.value.x < 1.0f || e.value.y < 1.0f || e.value.x > 16384.0f || e.value.y > 16384.0f)
        r.fail("damaged (a screen size out of range)");
      break;
    case K::MouseButton:
      e.id = r.i32();
      e.down = flag();
      break;
    case K::Key:
      e.key = r.text("a key name");
      // The name is checked while reading, so an unknown key stops the load and not the playback.
      if (!engine::Input::isKeyName(e.key)) r.fail("damaged (unknown key \"" + e.key + "\")");
      e.down = flag();
      break;
  }
  return e;
}

// Fields follow each other without tags or padding. Adding, removing or moving one changes the
// format, and readPayload has to change with it.
void writePayload(Writer& w, const Replay& rp) {
  w.text(rp.level);
  w.u32(rp.seed);
  w.text(rp.build);
  w.text(rp.difficulty);
  w.i64(rp.recordedAt);
  w.text(rp.result);
  w.f64(rp.durationSeconds);

  w.text(rp.rulesRandom);
  w.f64(rp.clock.time);
  w.f64(rp.clock.realTime);
  w.f64(rp.clock.fixedTime);
  w.f64(rp.clock.fixedAccumulator);
  w.f32(rp.clock.timeScale);
  w.i32(rp.clock.frameCount);

  const auto& h = rp.held;
  w.vec(h.screenSize);
  w.vec(h.mousePosition);
  w.f32(h.horizontal);
  w.f32(h.vertical);
  // Each list is preceded by its length. The reader limits these lengths, to 64 touches, 3 mouse
  // buttons and 256 keys here, and a replay with more would be written but not read back.
  w.count(h.touches.size());
  for (const auto& t : h.touches) {
    w.i32(t.fingerId);
    w.u8(static_cast<std::uint8_t>(t.phase));
    w.vec(t.position);
    w.f32(t.deltaTime);
    w.i32(t.tapCount);
  }
  w.count(h.mouseButtons.size());
  for (int b : h.mouseButtons) w.i32(b);
  w.count(h.keys.size());
  for (const auto& k : h.keys) w.text(k);

  w.count(rp.settings.size());
  for (const auto& s : rp.settings) {
    w.text(s.key);
    // The type byte tells the reader which of the three values follows; the other two are not
    // stored.
    w.u8(static_cast<std::uint8_t>(s.type));
    switch (s.type) {
      case ReplaySetting::Type::Int: w.i32(s.intValue); break;
      case ReplaySetting::Type::Float: w.f32(s.floatValue); break;
      case ReplaySetting::Type::String: w.text(s.text); break;
    }
  }

  // Frame seconds as runs of equal values: a headless or fixed-step run is one run.
  std::vector<std::pair<std::uint64_t, double>> runs;
  for (const auto& f : rp.frames) {
    // Compares bits, not values, so 0.0 and -0.0 stay apart and each frame gets back exactly its
    // own number. Three frames of 0.02 followed by one of 0.04 become the runs (3, 0.02) and (1,
    // 0.04).
    if (!runs.empty() && std::bit_cast<std::uint64_t>(runs.back().second) == std::bit_cast<std::uint64_t>(f.seconds))
      ++runs.back().first;
    else
      runs.emplace_back(1, f.seconds);
  }
  w.count(rp.frames.size());
  w.count(runs.size());
  for (const auto& [n, s] : runs) {
    w.count(n);
    w.f64(s);
  }
  for (const auto& f : rp.frames) {
    std::size_t first = 0;
    std::uint8_t flags = 0;
    // Compared as floats because that is the precision a BeginFrame event is stored in. The event
    // is dropped only when it stands first and matches; otherwise it is written out like any
    // other.
    if (!f.events.empty() && f.events[0].kind == engine::InputEvent::Kind::BeginFrame &&
        static_cast<float>(f.events[0].seconds) == static_cast<float>(f.seconds)) {
      flags |= kImplicitStart;
      first = 1;
    }
    w.u8(flags);
    // Counts the events that are really stored: a frame holding the implied start and two touches
    // writes 2.
    w.count(f.events.size() - first);
    for (std::size_t i = first; i < f.events.size(); ++i) writeEvent(w, f.events[i]);
  }

  w.count(rp.speedChanges.size());
  for (const auto& c : rp.speedChanges) {
    w.u64(c.frame);
    w.f32(c.timeScale);
  }
  w.count(rp.checkpoints.size());
  for (const auto& c : rp.checkpoints) {
    w.u64(c.frame);
    w.u64(c.hash);
  }
}

// Reads the fields in the order writePayload stored them and checks each range as it goes, so the
// first bad value ends the read with a ReplayError.
Replay readPayload(Reader& r) {
  Replay rp;
  rp.level = r.text("the level name");
  if (rp.level.empty()) r.fail("damaged (no level name)");
  rp.seed = r.u32();
  rp.build = r.text("the build");
  rp.difficulty = r.text("the difficulty");
  rp.recordedAt = r.i64();
  rp.result = r.text("the result");
  rp.durationSeconds = r.f64("the duration");

  rp.rulesRandom = r.text("the random state");
  rp.clock.time = r.f64("the clock");
  rp.clock.realTime = r.f64("the clock");
  rp.clock.fixedTime = r.f64("the clock");
  rp.clock.fixedAccumulator = r.f64("the clock");
  rp.clock.timeScale = r.f32("the time scale");
  if (rp.clock.timeScale < 0.0f) r.fail("damaged (a negative time scale)");
  rp.clock.frameCount = r.i32();

  auto& h = rp.held;
  // Held to the same bounds as a ScreenSize event: 1 to 16384 on each side.
  h.screenSize = r.vec("the screen size");
  if (h.screenSize.x < 1.0f || h.screenSize.y < 1.0f || h.screenSize.x > 16384.0f || h.screenSize.y > 16384.0f)
    r.fail("damaged (a screen size out of range)");
  h.mousePosition = r.vec("the pointer position");
  h.horizontal = r.f32("an axis");
  h.vertical = r.f32("an axis");
  const auto touches = r.count(64, "the number of touches");
  for (std::uint64_t i = 0; i < touches; ++i) {
    engine::Touch t;
    t.fingerId = r.i32();
    const std::uint8_t phase = r.u8();
    // Canceled serves as the last touch phase, so a phase added after it needs this bound moved.
    if (phase > static_cast<std::uint8_t>(engine::TouchPhase::Canceled)) r.fail("damaged (a touch in an unknown phase)");
    t.phase = static_cast<engine::TouchPhase>(phase);
    t.position = r.vec("a touch position");
    t.deltaTime = r.f32("a touch time");
    t.tapCount = r.i32();
    h.touches.push_back(t);
  }
  const auto buttons = r.count(3, "the number of mouse buttons");
  for (std::uint64_t i = 0; i < buttons; ++i) h.mouseButtons.push_back(r.i32());
  const auto keys = r.count(256, "the number of keys");
  for (std::uint64_t i = 0; i < keys; ++i) {
    h.keys.push_back(r.text("a key name"));
    if (!engine::Input::isKeyName(h.keys.back())) r.fail("damaged (unknown key \"" + h.keys.back() + "\")");
  }

  const auto settings = r.count(1024, "the number of settings");
  for (std::uint64_t i = 0; i < settings; ++i) {
    ReplaySetting s;
    s.key = r.text("a setting's name");
    const std::uint8_t type = r.u8();
    // String is taken as the last type. Without this check the switch below would match no case
    // and leave the value unread.
    if (type > static_cast<std::uint8_t>(ReplaySetting::Type::String)) r.fail("damaged (a setting of unknown type)");
    s.type = static_cast<ReplaySetting::Type>(type);
    switch (s.type) {
      case ReplaySetting::Type::Int: s.intValue = r.i32(); break;
      case ReplaySetting::Type::Float: s.floatValue = r.f32("a setting"); break;
      case ReplaySetting::Type::String: s.text = r.text("a setting"); break;
    }
    rp.settings.push_back(std::move(s));
  }

  const std::uint64_t frames = r.count(kMaxFrames, "the number of frames");
  // Every frame takes at least two bytes below, so a forged count cannot outgrow the file.
  if (frames * 2 > r.left()) r.fail("damaged (its contents end too early)");
  rp.frames.resize(frames);
  // There cannot be more runs than frames, since the writer opens a run only for a frame.
  const std::uint64_t runs = r.count(frames, "the number of frame lengths");
  std::uint64_t filled = 0;
  for (std::uint64_t i = 0; i < runs; ++i) {
    // The limit is what is still uncovered: with 10 frames and 7 filled, a run may hold at most 3.
    // This keeps filled + k inside the frame list.
    const std::uint64_t n = r.count(frames - filled, "a run of frames");
    const double s = r.f64("a frame's seconds");
    if (s < 0.0 || s > engine::Time::kMaxFrameSeconds) r.fail("damaged (a frame's seconds out of range)");
    for (std::uint64_t k = 0; k < n; ++k) rp.frames[filled + k].seconds = s;
    filled += n;
  }
  // The loop prevents covering too much; this catches too little, which would leave frames at the
  // end without a stored length.
  if (filled != frames) r.fail("damaged (frame lengths do not cover every frame)");
  for (auto& f : rp.frames) {
    const std::uint8_t flags = r.u8();
    // Unknown bits are refused, not ignored, because they could change how the bytes after them
    // are laid out.
    if (flags & ~kImplicitStart) r.fail("damaged (a frame with unknown flags)");
    const std::uint64_t n = r.count(kMaxEventsPerFrame, "the number of input events");
    // One more than the stored count, to leave room for the start event that may be put back.
    f.events.reserve(n + 1);
    // The start event goes in before the stored ones, in the place it was taken from, with the
    // frame's seconds narrowed to a float as in the writer's comparison.
    if (flags & kImplicitStart)
      f.events.push_back({engine::InputEvent::Kind::BeginFrame, 0, false, {}, static_cast<float>(f.seconds), {}});
    for (std::uint64_t i = 0; i < n; ++i) f.events.push_back(readEvent(r));
  }

  // One more than the frames, because a change may carry any frame number from 0 up to and
  // including the frame count.
  const auto changes = r.count(frames + 1, "the number of speed changes");
  for (std::uint64_t i = 0; i < changes; ++i) {
    ReplaySpeedChange c;
    c.frame = r.u64();
    c.timeScale = r.f32("a time scale");
    if (c.frame > frames || c.timeScale < 0.0f) r.fail("damaged (a speed change out of range)");
    rp.speedChanges.push_back(c);
  }
  const auto checkpoints = r.count(frames + 1, "the number of checkpoints");
  for (std::uint64_t i = 0; i < checkpoints; ++i) {
    ReplayCheckpoint c;
    c.frame = r.u64();
    c.hash = r.u64();
    // Frame numbers must rise strictly, so a frame has at most one checkpoint and the first match
    // in checkpointAt is the only one for a decoded replay.
    if (c.frame > frames || (!rp.checkpoints.empty() && c.frame <= rp.checkpoints.back().frame))
      r.fail("damaged (checkpoints out of order)");
    rp.checkpoints.push_back(c);
  }
  // Bytes left over mean that reader and writer disagree about the layout, even if every field
  // looked valid.
  if (r.left() != 0) r.fail("damaged (" + std::to_string(r.left()) + " bytes after its end)");
  return rp;
}

}  // namespace

// Searches from the front and returns a pointer into the checkpoints list, which is valid until
// that list changes. Null means the frame has no checkpoint.
const ReplayCheckpoint* Replay::checkpointAt(std::uint64_t frame) const {
  for (const auto& c : checkpoints)
    if (c.frame == frame) return &c;
  return nullptr;
}

std::vector<std::uint8_t> encodeReplay(const Replay& replay) {
  // The payload is built first because its length goes into the header ahead of it.
  Writer payload;
  writePayload(payload, replay);
  Writer out;
  out.bytes.insert(out.bytes.end(), std::begin(kMagic), std::end(kMagic));
  out.u32(Replay::kVersion);
  out.u32(static_cast<std::uint32_t>(payload.bytes.size()));
  out.bytes.insert(out.bytes.end(), payload.bytes.begin(), payload.bytes.end());
  out.u64(fnv1a(payload.bytes.data(), payload.bytes.size()));
  // The list is a member of a local object, so a plain return would copy it; the move hands over
  // its storage.
  return std::move(out.bytes);
}

Replay decodeReplay(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  Reader header(bytes.data(), bytes.size(), name);
  // The magic is tested before the full header size, so a short foreign file is called "not a
  // replay file" and not a replay cut short.
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kMagic, 8) != 0) header.fail("not a replay file");
  if (bytes.size() < kHeaderBytes) header.fail("cut short (it ends inside its header)");
  Reader r(bytes.data() + 8, bytes.size() - 8, name);
  const std::uint32_t version = r.u32();
  // Every version from 1 to the current one passes on to the same readPayload, so a change of
  // layout must consider the versions accepted here.
  if (version == 0 || version > Replay::kVersion)
    header.fail("made by another version of the game (replay format " + std::to_string(version) + ", this game reads " +
                std::to_string(Replay::kVersion) + ")");
  const std::uint32_t length = r.u32();
  // Done before the sums below, which with an unlimited length could wrap where size_t has 32
  // bits.
  if (length > kMaxPayload) header.fail("damaged (its length is out of range)");
  if (bytes.size() < kHeaderBytes + length + 8) header.fail("cut short (it ends before its contents do)");
  if (bytes.size() > kHeaderBytes + length + 8) header.fail("damaged (bytes after its end)");
  const std::uint8_t* payload = bytes.data() + kHeaderBytes;
  Reader tail(payload + length, 8, name);
  // The checksum is compared before any field is parsed, so ordinary damage is reported as such
  // and not as some odd field value.
  if (tail.u64() != fnv1a(payload, length)) header.fail("damaged (its checksum does not match its contents)");
  // Limited to the payload, so that a wrong length inside it cannot run on into the checksum.
  Reader body(payload, length, name);
  return readPayload(body);
}

Replay loadReplay(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::error_code ec;
  // The error code keeps the filesystem from throwing its own exception. A directory or a missing
  // file ends up here alike.
  if (!std::filesystem::is_regular_file(file, ec)) throw ReplayError(name + ": no such replay file");
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) throw ReplayError(name + ": cannot be read (" + ec.message() + ")");
  // Tested before the buffer is allocated, so a huge file costs no memory.
  if (size > kMaxPayload + kHeaderBytes + 8) throw ReplayError(name + ": too large to be a replay file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ReplayError(name + ": cannot be read");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // An empty file skips the read and is turned away by decodeReplay for lacking the magic.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    throw ReplayError(name + ": cannot be read");
  return decodeReplay(bytes, name);
}

// Writes to a ".part" file beside the target and then renames it, so a write that breaks off does
// not touch a replay already stored there.
void saveReplay(const Replay& replay, const std::filesystem::path& file) {
  const auto bytes = encodeReplay(replay);
  std::error_code ec;
  // The result is ignored: an existing directory is fine, a bare file name has no parent to
  // create, and a directory that is really missing shows up when the file is opened.
  std::filesystem::create_directories(file.parent_path(), ec);
  const auto temp = std::filesystem::path(file.string() + ".part");
  {
    // The enclosing block closes the stream before the rename. Buffered bytes reach the file by
    // then, and Windows generally refuses to rename a file that is still open.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw ReplayError(file.string() + ": cannot be written");
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw ReplayError(file.string() + ": cannot be written");
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    // Tries to clear away the temporary file after a failed rename. It reuses ec, so the rename's
    // own reason is gone by the time of the throw.
    std::filesystem::remove(temp, ec);
    throw ReplayError(file.string() + ": cannot be written");
  }
}

}  // namespace game
