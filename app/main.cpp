// garrison: picks the window or the headless front end and runs the game.
#include <cmath>
#include <iostream>
#include <map>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/net/NetLaunch.h"
#include "engine/nav/NavBake.h"
#include "engine/nav/NavCrowd.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/WindowFrontEnd.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "game/Registration.h"
#include "game/campaign/replay/ReplayFile.h"
#include "game/campaign/replay/ReplayRun.h"
#include "game/campaign/replay/replayList.h"

namespace {
// CLI11's ranges let NaN through (every comparison with it is false), so number options also say "finite".
const CLI::Validator kFinite(
    [](std::string& text) {
      try {
        // A CLI11 validator answers with an empty string to accept the text and with a message to
        // reject it. The text "nan" converts without an exception, fails isfinite and gets the
        // message at the end.
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (std::isfinite(value)) return std::string();
      } catch (const std::exception&) {
        return std::string();  // not a number at all: the option's own parsing says so
      }
      return "must be a finite number, not " + text;
    },
    "FINITE");
}  // namespace

// Works in stages whose order matters: declare options, parse them, settle the network role,
// register hooks and types, serve the commands that exit at once, check the input files, then
// create one front end and run the game on it. Failures in the early stages return before a window
// has been opened.
int main(int argc, char** argv) {
  engine::RunOptions options;
  bool listScenes = false;
  bool checkAssets = false;
  bool navDebug = false;
  std::string bakeNavMesh;
  // Zero means no benchmark was asked for. The option accepts positive numbers only, so a zero
  // here cannot have come from the command line.
  long long benchFrames = 0;

  CLI::App app{"Garrison: a real-time strategy game of base-capture battles."};
  app.add_option("--scene", options.scene, "Start in this scene (default: the first of the build list)");
  app.add_flag("--headless", options.headless, "Run without a window or sound device");
  app.add_option("--frames", options.frames, "Run this many frames, then exit (headless default: 600)")
      ->check(CLI::NonNegativeNumber);
  // The option pointer is kept because the value alone cannot show whether the user gave it. Both
  // checks joined by & must pass, so 0 fails the range and "nan" fails the finite test.
  auto* dtOption = app.add_option("--dt", options.dt,
                                  "Frame time in seconds (headless default 1/60; given, the window steps by it too)")
      ->check(kFinite & CLI::Range(0.0001, 1.0));
  app.add_option("--seed", options.seed, "Seed of the shared random generator (default 1)");
  app.add_option("--data-dir", options.dataDir, "Folder of the saved settings (default: the user's data folder)");
  app.add_option("--assets", options.assetsDir, "Folder of level data and assets (default: the game's own)");
  app.add_flag("--keep-log", options.keepLog, "Keep log output on for the whole run");
  app.add_option("--input-script", options.inputScript, "JSON timeline of taps, keys and drags to play");
  app.add_option("--screenshot", options.screenshot, "Save the last frame as PNG (window only)");
  app.add_option("--width", options.width, "Screen width in pixels (default 1280)")->check(CLI::Range(16, 16384));
  app.add_option("--height", options.height, "Screen height in pixels (default 720)")->check(CLI::Range(16, 16384));
  app.add_flag("--autoplay", options.autoplay, "Let the autoplayer play the player's side, by taps");
  app.add_option("--max-game-seconds", options.maxGameSeconds, "Headless: end the run after this much game time")
      ->check(kFinite & CLI::NonNegativeNumber);
  app.add_flag("--until-decided", options.untilDecided, "Headless: end the run one second after the result board has stored the decided level");
  app.add_option("--hash-every", options.hashEvery, "Print the state hash every N frames (\"hash: frame=<n> value=<hex>\")")
      ->check(CLI::PositiveNumber);
  app.add_option("--replay", options.replay,
                 "Play back a replay file (headless: to its end, with the usual report; window: with its controls)");
  app.add_option("--replay-at", options.replayAt,
                 "With --replay: the frame to stop at (headless) or to open the replay at, paused (window)")
      ->check(CLI::NonNegativeNumber);
  app.add_flag("--dev", options.dev, "Developer shortcuts (such as the result board's W key)");
  app.add_option("--host-platform", options.hostPlatform, "Desktop host: phone maker to report (MI, VIVO, OPPO)")
      ->check(CLI::IsMember({"MI", "VIVO", "OPPO"}));
  // The transform runs before conversion and ignores case, so "ON" and "on" both store true.
  app.add_option("--host-ads", options.hostAds, "Desktop host: adverts enabled (on/off)")->transform(
      CLI::CheckedTransformer(std::map<std::string, bool>{{"on", true}, {"off", false}}, CLI::ignore_case));
  app.add_option("--touch-layout", options.touchLayout,
                 "The field battle's on-screen touch controls: on, off or auto (by the device's main input)")
      ->check(CLI::IsMember({"on", "off", "auto"}));
  // Membership is case-sensitive: "hard" and "Hard" pass but "HARD" does not. The word is stored
  // as typed, so code that reads options.difficulty has to accept both spellings.
  app.add_option("--difficulty", options.difficulty,
                 "Campaign: play at this difficulty (Easy, Normal or Hard), stored as the player's choice")
      ->check(CLI::IsMember({"easy", "normal", "hard", "Easy", "Normal", "Hard"}));
  app.add_option("--field-level", options.fieldLevel,
                 "Field battle: play this level (stored as the current level, and unlocked, before the first scene)")
      ->check(CLI::Range(1, 999));
  app.add_option("--bench-frames", benchFrames, "Draw this many frames as fast as possible, print frame_ms, exit")
      ->check(CLI::PositiveNumber);
  bool separateDraws = false;
  app.add_flag("--separate-draws", separateDraws, "Draw every mesh on its own, without instanced batches");
  app.add_flag("--list-scenes", listScenes, "Print the build list (index and name) and exit");
  app.add_flag("--check-assets", checkAssets, "Load every scene and template, print every problem, exit 1 on any");
  app.add_flag("--nav-debug", navDebug, "Draw the navigation mesh, the agents' paths and their corners");
  app.add_option("--bake-navmesh", bakeNavMesh, "Build this scene's navigation mesh into its baked file and exit");
  bool netHost = false, netServer = false;
  std::string netJoin;
  // -1 stands for no --port, because 0 lies inside the accepted range and must stay
  // distinguishable.
  int netPort = -1;
  auto* hostFlag = app.add_flag("--host", netHost, "Host a match: a server with this program's player as player 1");
  auto* serverFlag = app.add_flag("--server", netServer, "Run a match's server without a player");
  auto* joinOption = app.add_option("--join", netJoin, "Join the match at ADDRESS[:PORT]");
  app.add_option("--port", netPort, "The match's port (default: the scene's network manager's)")
      ->check(CLI::Range(0, 65535));
  // Together with the next line this rules out each pair of the three roles, so at most one of the
  // blocks that fill in the launch below takes effect.
  hostFlag->excludes(serverFlag)->excludes(joinOption);
  serverFlag->excludes(joinOption);
  // The variables bound above get their command-line values here. On a parse error, and also for
  // --help, the macro returns from main with CLI11's exit code, so anything derived from an option
  // has to come after it.
  CLI11_PARSE(app, argc, argv);
  // True even when the given value equals the default, since it counts the option's appearances
  // instead of comparing numbers.
  options.fixedDt = dtOption->count() > 0;

  engine::NetLaunch launch;
  if (netHost) launch.role = engine::NetRole::Host;
  if (netServer) launch.role = engine::NetRole::Server;
  if (!netJoin.empty()) {
    std::string error;
    auto target = engine::parseJoinTarget(netJoin, error);
    if (!target) {
      std::cerr << "error: " << error << "\n";
      // Exit code 2 is also used below for an input script or replay that cannot be loaded;
      // benchmark and run failures return 1.
      return 2;
    }
    launch = *target;
  }
  // Only fills a port that is still negative. If the join target already carries port 5000, --port
  // 6000 leaves it at 5000.
  if (netPort >= 0 && launch.port < 0) launch.port = netPort;
  // A match asked for on the command line starts in the two-player battle.
  if (launch.role != engine::NetRole::None && options.scene.empty()) options.scene = "Multiplayer demo";
  // The launch is captured by copy, so this must stay below the lines that finish it: later
  // changes to the local variable would not reach the hook.
  engine::Application::addWorldHook([launch](engine::World& world, const engine::RunOptions& run) {
    auto& net = engine::NetworkSystem::of(world);
    if (launch.role != engine::NetRole::None) net.setLaunch(launch);
    // A client keeps the ticket of its match in the data folder, so that it can come back after a crash.
    try {
      // The default folder is looked up only when --data-dir was not given. If that lookup throws,
      // the assignment does not happen and the hook still finishes normally.
      net.settings().rejoinFolder = run.dataDir.empty() ? engine::Prefs::defaultDataDir().string() : run.dataDir;
    } catch (const std::exception&) {
      // No data folder: the ticket is kept in memory only.
    }
  });

  // Registered ahead of the listing, checking and baking commands as well as the game itself, so
  // they all work with the same set of types.
  game::registerGameTypes();
  // These commands end the program with their own result as exit code. If several are given, the
  // first in this order wins and the others are ignored.
  if (listScenes) return engine::Application::listScenes(options, std::cout);
  if (checkAssets) return engine::Application::checkAssets(options, std::cout);
  if (!bakeNavMesh.empty()) return engine::bakeNavMeshCommand(options.assetsDir, bakeNavMesh, std::cout, std::cerr);
  if (navDebug)
    engine::Application::addWorldHook([](engine::World& world, const engine::RunOptions&) {
      engine::NavCrowd::of(world).debugDraw = true;
    });

  // A quit asked for by the game ends the run, with or without a window.
  engine::Application::addStopCondition([](engine::World& world) {
    return engine::QualitySettings::of(world).quitRequested();
  });

  // A bad input script is the caller's mistake, told in one line before anything starts.
  if (!options.inputScript.empty()) {
    // The loaded timeline is thrown away, as this pass only finds errors; what goes on to the run
    // is the path in options.
    try {
      (void)engine::ScriptedInput::loadFile(options.inputScript);
    } catch (const std::exception& e) {
      std::cerr << "error: " << e.what() << "\n";
      return 2;
    }
  }

  // A replay is checked whole before anything starts: a damaged one is told and nothing else happens.
  std::shared_ptr<const game::Replay> replay;
  if (!options.replay.empty()) {
    try {
      replay = std::make_shared<const game::Replay>(game::loadReplay(options.replay));
    } catch (const std::exception& e) {
      std::cerr << "error: " << e.what() << "\n";
      return 2;
    }
  }

  engine::WindowOptions window;
  window.separateDraws = separateDraws;
  // Tested before any front end is created, so past this point a positive benchFrames means a
  // window was asked for.
  if (benchFrames > 0 && options.headless) {
    std::cerr << "error: --bench-frames measures drawing in the window; it cannot run with --headless\n";
    return 1;
  }
  if (benchFrames > 0) {
    // Replaces any --frames value: with --frames 100 --bench-frames 600 the limit becomes 600.
    options.frames = benchFrames;
    window.benchmark = true;
    // Shared ownership lets main keep hold of the timings and print their summary after the last
    // run.
    window.timings = std::make_shared<engine::FrameTimings>();
  }
  std::unique_ptr<engine::FrontEnd> frontEnd;
  if (!options.headless) {
    try {
      frontEnd = engine::makeWindowFrontEnd(options, window);
    } catch (const engine::WindowError& e) {
      // A benchmark must not fall back to headless, where there would be no drawing to measure.
      if (window.benchmark) {
        std::cerr << "error: --bench-frames needs a window: " << e.what() << "\n";
        return 1;
      }
      std::cerr << "garrison: no window (" << e.what() << "); running headless instead\n";
      // Keeps the options in step with the front end really used. The pointer is still empty at
      // this point, which makes the next block create the headless one.
      options.headless = true;
    }
  }
  try {
    // This one front end serves the command-line replay, every pass of the loop and any replay
    // chosen in the menu.
    if (!frontEnd) frontEnd = engine::makeHeadlessFrontEnd(options);
    if (replay) {
      bool back = false;
      // runReplay reports through the last argument whether to go on to the menu. When it stays
      // false, the replay's code ends the program; otherwise the menu replaces whatever --scene
      // asked for.
      const int code = game::runReplay(options, replay, *frontEnd, &back);
      if (!back) return code;
      options.scene = "menu-c#";
    }
    // A replay chosen in the campaign menu ends the game's run; the window then shows it, and its Back
    // button returns to the menu.
    std::string chosen;
    // The hook writes to a local by reference, so that variable must outlive every run in the
    // loop. The request is read from the ending world, which is handed to the hook.
    engine::Application::addRunEndHook([&chosen](engine::World& world) { chosen = game::takeReplayRequest(world); });
    int code = 0;
    for (;;) {
      // A path left from the previous pass must not count as a new request, or the same replay
      // could be shown again after the player returned to the menu.
      chosen.clear();
      code = engine::Application::run(options, *frontEnd);
      if (chosen.empty()) break;
      // A copy, so that the replay path and position set for watching do not leak into the next
      // game run.
      engine::RunOptions watch = options;
      watch.replay = chosen;
      // Drops any --replay-at value, which belongs to the replay named on the command line. The
      // option accepts no negative number, so -1 cannot be mistaken for a requested frame.
      watch.replayAt = -1;
      bool back = false;
      try {
        code = game::runReplay(watch, std::make_shared<const game::Replay>(game::loadReplay(chosen)), *frontEnd, &back);
      } catch (const game::ReplayError& e) {
        std::cerr << "garrison: " << e.what() << "\n";
        // A replay that fails with ReplayError sends the player back to the menu instead of ending
        // the program. Other exceptions reach the outer handler and exit with 1.
        back = true;
      }
      if (!back) break;
      options.scene = "menu-c#";
    }
    // Timings exist only for a benchmark, so ordinary runs print nothing here.
    if (window.timings) std::cout << window.timings->summary() << std::endl;
    return code;
  } catch (const std::exception& e) {
    std::cerr << "error: " << e.what() << "\n";
    return 1;
  }
}
