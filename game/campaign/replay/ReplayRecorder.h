#pragma once
// Records every campaign level played into the data folder's replays: what the level started from as it
// began to load, then each frame's input and seconds, the speed changes, and a state-hash checkpoint every
// kCheckpointFrames frames and at the end. The replay is written when the level is left or the run ends.
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/campaign/replay/ReplayFile.h"

namespace game {

constexpr std::uint64_t kCheckpointFrames = 60;

class ReplayRecorder final : public engine::System {
 public:
  /// Replays go to `folder`; an empty folder records without writing (tests read finished()).
  ReplayRecorder(engine::World& world, std::filesystem::path folder);
  ~ReplayRecorder() override;

  void endFrame(engine::World& world) override;
  /// The run's --seed, which replays name.
  void setSeed(std::uint32_t seed) { seed_ = seed; }

  /// Ends the level being recorded (if any) and writes it.
  void finish();
  /// The replays finished so far in this run, oldest first.
  const std::vector<Replay>& finished() const { return finished_; }
  /// The file the last replay was written to (empty when none was).
  const std::filesystem::path& lastFile() const { return lastFile_; }

 private:
  void activating(const engine::SceneInfo& scene);
  void loaded();

  engine::World& world_;
  std::filesystem::path folder_;
  int activatingListener_ = 0, loadedListener_ = 0;
  std::optional<Replay> recording_;
  bool levelConfirmed_ = false;
  bool skipLoadingFrame_ = false;
  float lastTimeScale_ = 1.0f;
  std::uint32_t seed_ = 1;
  std::vector<engine::InputEvent> captured_;
  std::vector<Replay> finished_;
  std::filesystem::path lastFile_;
};

/// The version text of this build that replays carry.
const char* replayBuild();
/// The saved settings a campaign level reads, as they are in `world` now.
std::vector<ReplaySetting> settingsForReplay(engine::World& world, const std::string& level);
/// Adds the recorder to every run that is not itself playing a replay.
void registerReplayRecording();

}  // namespace game
