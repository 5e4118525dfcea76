#pragma once
// The main loop around a world: options, the front end that feeds input and shows frames, the end-of-run
// report. app/main.cpp fills RunOptions from the command line.
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

class World;

struct RunOptions {
  std::string scene;           // empty: the first scene of the build list
  bool headless = false;
  long long frames = -1;       // -1: until the window closes (headless: 600 frames)
  double dt = 1.0 / 60.0;      // headless frame time, seconds
  bool fixedDt = false;        // the window steps by dt too, instead of by the real time between frames
  std::uint32_t seed = 1;
  std::string dataDir;         // empty: the user's data folder
  std::string assetsDir;       // empty: the game's own assets
  bool keepLog = false;
  std::string inputScript;     // JSON timeline of scripted input
  std::string screenshot;      // PNG written after the last frame (window only)
  int width = 1280;
  int height = 720;
  // Options that parts of the game read through Application's world hooks.
  bool autoplay = false;          // the player's side is played by the autoplayer, through taps
  double maxGameSeconds = -1.0;   // headless: end after this much game time (-1: no limit)
  bool untilDecided = false;      // headless: end one second after the decided level is stored
  bool dev = false;               // developer shortcuts
  std::string hostPlatform;       // desktop host: the phone maker it reports (MI, VIVO, OPPO)
  bool hostAds = false;           // desktop host: adverts enabled
  long long hashEvery = 0;        // print the state hash every this many frames (0: never)
  std::string touchLayout = "auto";  // the field battle's touch controls: "on", "off" or "auto" (by device)
  std::string difficulty;         // the campaign's difficulty to store before the first scene (empty: as saved)
  int fieldLevel = 0;             // the field battle's level to play, stored before the first scene (0: as saved)
  std::string replay;             // a replay file this run plays back instead of a game of its own
  long long replayAt = -1;        // the replay's frame to stop at (headless) or to open paused at (window)
};

/// Shows frames and delivers input: the window, or nothing at all (headless).
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  /// Called once the world exists, before the first scene loads.
  virtual void attach(World&) {}
  /// Feeds this frame's input; false when the player closed the game.
  virtual bool pumpEvents(World& world) = 0;
  /// Real seconds the coming frame covers.
  virtual double frameSeconds() = 0;
  /// After the frame: show it.
  virtual void present(World&) {}
  /// Draws the world as it stands, without running a frame (a paused replay), ready for present().
  virtual void redraw(World&) {}
  /// Saves the last frame as PNG; false (with a log line) when it cannot.
  virtual bool saveScreenshot(World&, const std::string& path) { (void)path; return false; }
};

/// The loop without a window: fixed frame time, input only from the script.
std::unique_ptr<FrontEnd> makeHeadlessFrontEnd(const RunOptions& options);

class Application {
 public:
  /// Extra lines for the end-of-run report ("report: key=value"), from later parts of the game.
  using Reporter = std::function<void(World&, std::ostream&)>;
  static void addReporter(Reporter reporter);
  /// A condition that ends a run early (for example "one second after the level is decided").
  using StopCondition = std::function<bool(World&)>;
  static void addStopCondition(StopCondition condition);
  /// Called once the world exists, before the first scene loads (autoplayers, host bridges, ...).
  using WorldHook = std::function<void(World&, const RunOptions&)>;
  static void addWorldHook(WorldHook hook);
  /// Called once the run's last frame is over, before the saved settings are flushed and the report.
  using RunEndHook = std::function<void(World&)>;
  static void addRunEndHook(RunEndHook hook);
  /// Every run-end hook, in the order added.
  static void endRun(World& world);

  /// What a run does to a new world before its first scene: every world hook (host bridge, run options).
  static void prepareWorld(World& world, const RunOptions& options);
  /// Runs the game; returns the process exit code.
  static int run(const RunOptions& options, std::unique_ptr<FrontEnd> frontEnd);
  /// The same with a front end that outlives the run (the window kept for what comes after it).
  static int run(const RunOptions& options, FrontEnd& frontEnd);
  /// Loads every scene of the build list and every template; prints each problem; 1 when any.
  static int checkAssets(const RunOptions& options, std::ostream& out);
  static int listScenes(const RunOptions& options, std::ostream& out);
  static void printReport(World& world, std::ostream& out);
  /// The state hash as 16 lowercase hex digits.
  static std::string hashText(std::uint64_t hash);
};

}  // namespace engine
