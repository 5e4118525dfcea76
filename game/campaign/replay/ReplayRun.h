#pragma once
// --replay FILE: plays a checked replay with the front end the run has. Headless, it plays to the end (or
// to the first checkpoint that does not match: "replay diverged at frame N") and ends with the usual
// report. In a window the viewer's controls pause, speed up, seek and take over.
#include <memory>

#include "engine/core/Application.h"
#include "game/campaign/replay/ReplayFile.h"

namespace game {

/// Exit code of a playback that did not match its recording.
constexpr int kReplayDiverged = 3;

/// `backToMenu` (when given) is set when the viewer left by its "Back" button rather than by closing the window.
int runReplay(const engine::RunOptions& options, std::shared_ptr<const Replay> replay, engine::FrontEnd& frontEnd,
              bool* backToMenu = nullptr);

}  // namespace game
