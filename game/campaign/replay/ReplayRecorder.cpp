/*
 * Follows the world's scene changes and frame ends to build one replay at a time. A scene about to
 * activate closes the previous recording and opens a new one with the starting state; once loaded,
 * the scene is either confirmed as a battle or dropped. Each later frame end moves the captured
 * input into the recording, and finish trims, stores and keeps the result. The input writes into a
 * buffer owned by the recorder, so capture is switched off whenever a recording ends.
 */
#include "game/campaign/replay/ReplayRecorder.h"

#include <chrono>
#include <regex>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "game/campaign/battlefield/gameManager.h"
#include "game/campaign/opponents/Difficulty.h"
#include "game/campaign/replay/ReplayLibrary.h"

#ifndef GARRISON_BUILD
#define GARRISON_BUILD "dev"
#endif

namespace game {

const char* replayBuild() { return GARRISON_BUILD; }

std::vector<ReplaySetting> settingsForReplay(engine::World& world, const std::string& level) {
  using T = ReplaySetting::Type;
  std::vector<std::pair<std::string, T>> keys = {
      {"gameSpeed", T::Int},         {"arrivalForecasts", T::Int}, {"soundEnabled", T::Int},
      {"firstLevelTutorialSeen", T::Int}, {"userExperience", T::Int}, {"userMoney", T::Int},
      {"rankIndex", T::Int},         {"currentRank", T::String},   {"tmpLevelGoldTime", T::Int},
      {"previousLevel", T::String},  {"totalGameplayTime", T::Float}, {"campaignDifficulty", T::Int}};
  // The level's own record and its campaign's progress, which its result board reads.
  static const std::regex campaignLevel(R"(level0*(\d+)(One|Two))");
  std::smatch m;
  // For level03One the leading zero is skipped, giving userRecord_Level_3_Campaign_1 and
  // playerLevelForCampaign_1. A scene name that does not match in full adds no keys.
  if (std::regex_match(level, m, campaignLevel)) {
    const std::string campaign = m[2] == "One" ? "1" : "2";
    keys.emplace_back("userRecord_Level_" + m[1].str() + "_Campaign_" + campaign, T::Float);
    keys.emplace_back("playerLevelForCampaign_" + campaign, T::Int);
  }
  std::vector<ReplaySetting> out;
  engine::Prefs& prefs = world.prefs();
  for (const auto& [key, type] : keys) {
    // An unset key is left out rather than stored as zero, so it is also unset in playback and the
    // reader's own default applies.
    if (!prefs.hasKey(key)) continue;
    ReplaySetting s;
    s.key = key;
    s.type = type;
    if (type == T::Int) s.intValue = prefs.getInt(key);
    if (type == T::Float) s.floatValue = prefs.getFloat(key);
    if (type == T::String) s.text = prefs.getString(key);
    out.push_back(std::move(s));
  }
  return out;
}

ReplayRecorder::ReplayRecorder(engine::World& world, std::filesystem::path folder)
    : world_(world), folder_(std::move(folder)) {
  activatingListener_ =
      world.scenes().addSceneActivatingListener([this](const engine::SceneInfo& scene) { activating(scene); });
  loadedListener_ = world.scenes().addSceneLoadedListener([this](const engine::SceneInfo&) { loaded(); });
}

ReplayRecorder::~ReplayRecorder() {
  // The input must let go of captured_ before that member is destroyed.
  world_.input().captureInto(nullptr);
  world_.scenes().removeSceneLoadedListener(activatingListener_);
  world_.scenes().removeSceneLoadedListener(loadedListener_);
}

void ReplayRecorder::activating(const engine::SceneInfo& scene) {
  // The previous level has to be closed first, since the lines below overwrite recording_ and
  // clear captured_.
  finish();
  // Taken before anything of the new scene exists: its creation may already draw from the rules.
  Replay r;
  r.level = scene.name;
  r.build = replayBuild();
  r.seed = seed_;
  r.difficulty = difficultyName(difficulty(world_));
  r.recordedAt = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch()).count();
  r.rulesRandom = world_.random().saveState();
  r.clock = world_.time().clockState();
  r.held = world_.input().held();
  r.settings = settingsForReplay(world_, scene.name);
  recording_ = std::move(r);
  levelConfirmed_ = false;
  // A level loaded from inside a running frame still gets that frame's end call, which must not
  // count as its first frame. A level loaded between frames has no such remainder.
  skipLoadingFrame_ = world_.inFrame();
  lastTimeScale_ = world_.time().timeScale();
  captured_.clear();
  world_.input().captureInto(&captured_);
}

void ReplayRecorder::loaded() {
  if (!recording_ || levelConfirmed_) return;
  // Only campaign battles are recorded: the scenes with a battlefield graph.
  if (!world_.find("___SceneGraph")) {
    recording_.reset();
    world_.input().captureInto(nullptr);
    captured_.clear();
    return;
  }
  levelConfirmed_ = true;
}

void ReplayRecorder::endFrame(engine::World& world) {
  if (!recording_ || !levelConfirmed_) return;
  if (skipLoadingFrame_) {
    // The rest of the frame the level loaded in: nothing of the level's own input yet.
    skipLoadingFrame_ = false;
    captured_.clear();
    return;
  }
  Replay& r = *recording_;
  r.frames.push_back({world.time().unscaledDeltaSeconds(), std::move(captured_)});
  // A moved-from vector has no guaranteed contents, so it is emptied explicitly. The input keeps
  // writing to this same object for the next frame.
  captured_.clear();
  // The count includes the frame just added, so a speed change stored with n holds from the end of
  // frame n on.
  const std::uint64_t n = r.frames.size();
  if (world.time().timeScale() != lastTimeScale_) {
    lastTimeScale_ = world.time().timeScale();
    r.speedChanges.push_back({n, lastTimeScale_});
  }
  // Hashes are taken after frames 60, 120 and so on, the same point at which playback compares
  // them.
  if (n % kCheckpointFrames == 0) r.checkpoints.push_back({n, world.stateHash()});
}

// Safe to call repeatedly: without a recording it returns at once, and recording_ is emptied on
// every path.
void ReplayRecorder::finish() {
  if (!recording_) return;
  world_.input().captureInto(nullptr);
  if (!levelConfirmed_ || recording_->frames.empty()) {
    recording_.reset();
    return;
  }
  Replay r = std::move(*recording_);
  recording_.reset();
  if (world_.find("___SceneGraph")) {
    // The run ends with the level in place: its state now is the state after the last frame.
    const std::uint64_t n = r.frames.size();
    // A run of 150 frames gets a last checkpoint at 150, while one of 120 already has its own from
    // endFrame and gets no second.
    if (r.checkpoints.empty() || r.checkpoints.back().frame != n) r.checkpoints.push_back({n, world_.stateHash()});
  } else {
    // The level is already gone (another scene is taking its place): the replay ends at its last
    // checkpoint, a second at most before the player left it.
    const std::uint64_t last = r.checkpoints.empty() ? 0 : r.checkpoints.back().frame;
    // With 150 frames and the last checkpoint at 120, the final 30 frames are dropped because no
    // hash can vouch for them any more. A level left before frame 60 has no checkpoint, so nothing
    // of it is kept.
    r.frames.resize(last);
    std::erase_if(r.speedChanges, [last](const ReplaySpeedChange& c) { return c.frame > last; });
    if (r.frames.empty()) return;
  }
  const CampaignState& status = CampaignState::of(world_);
  r.result = status.GameIsFinished ? status.winOrLose : "unfinished";
  r.durationSeconds = status.GameIsFinished ? status.gameFinishTime : world_.time().clockState().time - r.clock.time;
  if (!folder_.empty()) {
    try {
      // A failed write only logs a warning: the replay still joins finished_, and lastFile_ keeps
      // its earlier value.
      lastFile_ = storeReplay(r, folder_);
    } catch (const std::exception& e) {
      engine::log::warning(std::string("The replay of ") + r.level + " was not kept: " + e.what());
    }
  }
  finished_.push_back(std::move(r));
}

void registerReplayRecording() {
  engine::Application::addWorldHook([](engine::World& world, const engine::RunOptions& options) {
    // A run that plays a replay gets no recorder, so playback does not produce a new recording of
    // itself.
    if (!options.replay.empty()) return;
    std::filesystem::path dataDir;
    try {
      dataDir = options.dataDir.empty() ? engine::Prefs::defaultDataDir() : std::filesystem::path(options.dataDir);
    } catch (const std::exception&) {
      return;
    }
    auto& recorder = world.addSystem<ReplayRecorder>(world, replayFolder(dataDir));
    // The seed is copied into each replay as its level activates, so it has to be set before the
    // first level.
    recorder.setSeed(options.seed);
  });
  engine::Application::addRunEndHook([](engine::World& world) {
    if (auto* recorder = world.system<ReplayRecorder>()) recorder->finish();
  });
}

}  // namespace game
