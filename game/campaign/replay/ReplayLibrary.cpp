/*
 * Keeps recorded levels as files whose names begin with a 13-digit time, so sorting the paths
 * gives their age without opening them. Storing, pruning and listing share one folder scan in that
 * order. Storing writes first and prunes afterwards, so a write that throws leaves the older
 * replays in place.
 */
#include "game/campaign/replay/ReplayLibrary.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <system_error>

#include "game/campaign/replay/ReplayFile.h"

namespace game {

namespace {
constexpr const char* kExtension = ".replay";

std::vector<std::filesystem::path> replayFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == kExtension) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string stamp(std::int64_t millis) {
  char text[24];
  // Zero-padded so that text order equals number order: 5 becomes 0000000000005.
  std::snprintf(text, sizeof text, "%013lld", static_cast<long long>(millis));
  return text;
}
}  // namespace

std::filesystem::path replayFolder(const std::filesystem::path& dataDir) { return dataDir / "replays"; }

std::filesystem::path storeReplay(const Replay& replay, const std::filesystem::path& folder) {
  std::int64_t millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
  // Never before the newest file, so that the order of names stays the order of recording.
  const auto existing = replayFiles(folder);
  if (!existing.empty()) {
    const std::string last = existing.back().filename().string().substr(0, 13);
    try {
      // With a newest stamp of 1005 and a clock at 1000, the new stamp is 1006. A name that does
      // not start with a number throws here, and the clock's time stands.
      millis = std::max<std::int64_t>(millis, std::stoll(last) + 1);
    } catch (const std::exception&) {
    }
  }
  std::string level;
  for (char c : replay.level) level += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
  const auto file = folder / (stamp(millis) + "-" + level + kExtension);
  saveReplay(replay, file);
  keepNewestReplays(folder);
  return file;
}

void keepNewestReplays(const std::filesystem::path& folder, std::size_t keep) {
  const auto files = replayFiles(folder);
  std::error_code ec;
  // Adding keep on the left avoids an unsigned wrap-around when there are fewer files than keep.
  // With 22 files and keep 20, indexes 0 and 1 go, the oldest two.
  for (std::size_t i = 0; i + keep < files.size(); ++i) std::filesystem::remove(files[i], ec);
}

std::vector<ReplayEntry> listReplays(const std::filesystem::path& folder) {
  std::vector<ReplayEntry> out;
  const auto files = replayFiles(folder);
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    try {
      const Replay r = loadReplay(*it);
      out.push_back({*it, r.level, r.recordedAt, r.result, r.durationSeconds});
    } catch (const ReplayError&) {
    }
  }
  return out;
}

}  // namespace game
