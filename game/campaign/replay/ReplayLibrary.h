#pragma once
// The replays kept in the data folder: replays/<milliseconds since 1970>-<level>.replay, so that names
// sort oldest first. The newest kKeptReplays stay; older ones are removed as new ones are written.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace game {

struct Replay;

constexpr std::size_t kKeptReplays = 20;

/// What the campaign menu lists of one replay file.
struct ReplayEntry {
  std::filesystem::path file;
  std::string level;
  std::int64_t recordedAt = 0;
  std::string result;
  double durationSeconds = 0.0;
};

std::filesystem::path replayFolder(const std::filesystem::path& dataDir);
/// Writes `replay` as the newest file of `folder` and removes the oldest beyond kKeptReplays; returns the
/// file written. Throws ReplayError when it cannot be written.
std::filesystem::path storeReplay(const Replay& replay, const std::filesystem::path& folder);
/// Removes the oldest replay files of `folder` until `keep` are left.
void keepNewestReplays(const std::filesystem::path& folder, std::size_t keep = kKeptReplays);
/// The replay files of `folder`, newest first; files that fail their check are left out.
std::vector<ReplayEntry> listReplays(const std::filesystem::path& folder);

}  // namespace game
