#include "game/campaign/replay/ReplaySession.h"

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"

namespace game {

ReplaySession::ReplaySession(std::shared_ptr<const Replay> replay, engine::RunOptions options,
                             engine::FrontEnd& frontEnd)
    : replay_(std::move(replay)), options_(std::move(options)), frontEnd_(frontEnd), player_(replay_) {
  // Nothing of a watched replay plays by itself or is recorded again.
  options_.autoplay = false;
  options_.untilDecided = false;
  options_.inputScript.clear();
  options_.difficulty.clear();  // the recorded one is among the replay's saved settings
  if (options_.replay.empty()) options_.replay = "(in memory)";
  restart();
}

ReplaySession::~ReplaySession() = default;

void ReplaySession::restart() {
  world_.reset();  // the old world's systems (sound output, drawing) go before the new one's come
  world_ = std::make_unique<engine::World>(ReplayPlayer::worldConfig(*replay_, options_.assetsDir));
  world_->scenes().loadBuildList();
  world_->setFrontInputSeparate(true);
  frontEnd_.attach(*world_);
  engine::Application::prepareWorld(*world_, options_);
  player_ = ReplayPlayer(replay_);
  player_.begin(*world_);
}

bool ReplaySession::step() {
  if (live_) return false;
  return player_.step(*world_);
}

void ReplaySession::seekTo(std::uint64_t frame) {
  if (live_) return;
  frame = std::min(frame, player_.frameCount());
  if (frame < player_.frame()) restart();
  seekFrom_ = player_.frame();
  seekTarget_ = frame;
}

double ReplaySession::seekProgress() const {
  if (!seekTarget_ || *seekTarget_ <= seekFrom_) return 1.0;
  return static_cast<double>(player_.frame() - seekFrom_) / static_cast<double>(*seekTarget_ - seekFrom_);
}

bool ReplaySession::advanceSeek(std::uint64_t maxFrames) {
  if (!seekTarget_) return true;
  world_->setDrawingSuspended(true);
  for (std::uint64_t i = 0; i < maxFrames && player_.frame() < *seekTarget_; ++i)
    if (!player_.step(*world_)) break;
  world_->setDrawingSuspended(false);
  if (player_.frame() >= *seekTarget_ || player_.divergedAt() || player_.atEnd()) seekTarget_.reset();
  return !seekTarget_;
}

void ReplaySession::seekNow(std::uint64_t frame) {
  seekTo(frame);
  while (!advanceSeek(1u << 20)) {
  }
}

void ReplaySession::takeOver() {
  if (live_) return;
  seekTarget_.reset();
  live_ = true;
  engine::World& w = *world_;
  const glm::vec2 size = w.input().screenSize();
  // What the recording held is let go; the viewer's own pointer and keys take its place.
  w.input().reset();
  w.setFrontInputSeparate(false);
  w.input().setScreenSize(size);
}

void ReplaySession::stepLive(double seconds) {
  if (live_) world_->frame(seconds);
}

}  // namespace game
