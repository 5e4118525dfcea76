#pragma once
// Watching a replay in a window: the level drawn as it was played, with a bar of controls over it (play
// and pause, speed 1× to 8×, a track to seek along, and "Take over" to go on playing live from the moment
// shown).
#include "engine/core/Application.h"
#include "game/campaign/replay/ReplaySession.h"

namespace game {

/// Runs the window until it is closed; returns the exit code.
int watchReplay(ReplaySession& session, engine::FrontEnd& frontEnd, const engine::RunOptions& options);

}  // namespace game
