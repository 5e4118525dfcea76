#pragma once
// A recorded campaign level: what it started from (level, seed, the rules generator, the clock, what was
// held, the saved settings the level reads), the input of every frame, the speed changes and the state-hash
// checkpoints to compare against. Kept in the data folder under replays/ as a file of our own:
//   "GRSNRPLY", u32 version, u32 payload length, payload, u64 checksum of the payload (FNV-1a)
// with every number little-endian. A file is checked whole before anything of it is used.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace game {

/// A replay file that cannot be used; the message names the file and what is wrong with it.
class ReplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ReplayCheckpoint {
  std::uint64_t frame = 0;  // level frames run when the hash was taken
  std::uint64_t hash = 0;
};

struct ReplaySpeedChange {
  std::uint64_t frame = 0;  // the level frame from whose end on the time scale held
  float timeScale = 1.0f;
};

/// One saved setting as the level found it.
struct ReplaySetting {
  enum class Type : std::uint8_t { Int, Float, String };
  std::string key;
  Type type = Type::Int;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string text;
};

struct ReplayFrame {
  /// Real seconds the frame covered, as the world was given them.
  double seconds = 0.0;
  /// The calls that fed the input before and during the frame, in order (the frame's start included).
  std::vector<engine::InputEvent> events;
};

struct Replay {
  static constexpr std::uint32_t kVersion = 1;

  std::string level;               // scene name
  std::uint32_t seed = 1;
  std::string build;
  std::string difficulty = "Normal";  // the campaign difficulty the level was played at
  std::int64_t recordedAt = 0;     // seconds since 1970 (UTC) when the level started
  std::string result = "unfinished";  // "WIN", "LOSE" or "unfinished"
  double durationSeconds = 0.0;    // game time the level ran

  std::string rulesRandom;         // the rules generator as the level began to load
  engine::ClockState clock;
  engine::Input::Held held;
  std::vector<ReplaySetting> settings;

  std::vector<ReplayFrame> frames;
  std::vector<ReplaySpeedChange> speedChanges;
  std::vector<ReplayCheckpoint> checkpoints;

  /// The checkpoint taken at `frame`, or nullptr.
  const ReplayCheckpoint* checkpointAt(std::uint64_t frame) const;
};

/// The file's bytes.
std::vector<std::uint8_t> encodeReplay(const Replay& replay);
/// Reads bytes written by encodeReplay; throws ReplayError saying what is wrong (`name` leads the message).
Replay decodeReplay(const std::vector<std::uint8_t>& bytes, const std::string& name = "replay");
/// Reads and checks a replay file; throws ReplayError.
Replay loadReplay(const std::filesystem::path& file);
/// Writes atomically (a temporary file renamed over the target); throws ReplayError when it cannot.
void saveReplay(const Replay& replay, const std::filesystem::path& file);

}  // namespace game
