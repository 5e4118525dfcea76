/*
 * Runs a world from start-up to exit code. run() opens the saved settings, builds the world, gives
 * the front end and the world hooks their turn, loads the first scene, then repeats input, frame
 * and present until a frame limit, a stop condition or the front end ends it. Reporters,
 * conditions and hooks sit in lists shared by the whole process, so they must be added before the
 * run reaches the point that calls them. checkAssets() and listScenes() build worlds without saved
 * settings and never enter the loop.
 */
#include "engine/core/Application.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "engine/core/Assets.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/LevelLoader.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshAndPictureCheck.h"
#include "engine/ui/NoticeBanner.h"

namespace engine {

namespace {
// This list and the three below are function-local statics, built at first use, so code that
// registers during static initialisation finds them ready.
std::vector<Application::Reporter>& reporters() {
  static std::vector<Application::Reporter> list;
  return list;
}
std::vector<Application::StopCondition>& stopConditions() {
  static std::vector<Application::StopCondition> list;
  return list;
}
std::vector<Application::WorldHook>& worldHooks() {
  static std::vector<Application::WorldHook> list;
  return list;
}
std::vector<Application::RunEndHook>& runEndHooks() {
  static std::vector<Application::RunEndHook> list;
  return list;
}

// Stands in for the window: it reports a fixed frame time, never asks to close, and takes input
// only from the script, which is loaded when the object is made.
class HeadlessFrontEnd final : public FrontEnd {
 public:
  explicit HeadlessFrontEnd(const RunOptions& options) : options_(options) {
    if (!options.inputScript.empty()) script_ = std::make_unique<ScriptedInput>(ScriptedInput::loadFile(options.inputScript));
  }
  void attach(World& world) override {
    world.frontInput().setScreenSize({static_cast<float>(options_.width), static_cast<float>(options_.height)});
  }
  bool pumpEvents(World& world) override {
    world.frontInput().beginFrame(static_cast<float>(options_.dt));
    // The script is fed the time at which the frame starts, since elapsed_ grows only afterwards:
    // the first frame sees 0, the second one dt.
    if (script_) script_->feed(world.frontInput(), elapsed_);
    elapsed_ += options_.dt;
    return true;
  }
  double frameSeconds() override { return options_.dt; }

 private:
  RunOptions options_;
  std::unique_ptr<ScriptedInput> script_;
  double elapsed_ = 0.0;
};

std::shared_ptr<Prefs> openPrefs(const RunOptions& options) {
  std::filesystem::path dir = options.dataDir.empty() ? Prefs::defaultDataDir() : std::filesystem::path(options.dataDir);
  return std::shared_ptr<Prefs>(Prefs::openForPlay(dir));
}

// prefs may be null: the asset check and the scene list pass nullptr.
WorldConfig configFor(const RunOptions& options, std::shared_ptr<Prefs> prefs) {
  WorldConfig config;
  config.assetsDir = options.assetsDir;
  config.prefs = std::move(prefs);
  config.seed = options.seed;
  return config;
}
}  // namespace

std::unique_ptr<FrontEnd> makeHeadlessFrontEnd(const RunOptions& options) {
  return std::make_unique<HeadlessFrontEnd>(options);
}

void Application::addReporter(Reporter reporter) { reporters().push_back(std::move(reporter)); }
void Application::addStopCondition(StopCondition condition) { stopConditions().push_back(std::move(condition)); }
void Application::addWorldHook(WorldHook hook) { worldHooks().push_back(std::move(hook)); }
void Application::addRunEndHook(RunEndHook hook) { runEndHooks().push_back(std::move(hook)); }
void Application::endRun(World& world) {
  for (auto& hook : runEndHooks()) hook(world);
}

void Application::printReport(World& world, std::ostream& out) {
  out << "report: scene=" << world.scenes().activeScene().name << " frames=" << world.time().frameCount()
      << " game_time=" << world.time().time() << "\n";
  for (auto& r : reporters()) r(world, out);
  // Printed after the reporters, so the hash covers the world as they left it.
  out << "report: state_hash=" << hashText(world.stateHash()) << "\n";
  out.flush();
}

std::string Application::hashText(std::uint64_t hash) {
  // Sixteen digits and the terminating zero. The value 255 becomes 00000000000000ff.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

void Application::prepareWorld(World& world, const RunOptions& options) {
  for (auto& hook : worldHooks()) hook(world, options);
}

int Application::run(const RunOptions& options, std::unique_ptr<FrontEnd> frontEnd) { return run(options, *frontEnd); }

int Application::run(const RunOptions& options, FrontEnd& frontEndRef) {
  FrontEnd* frontEnd = &frontEndRef;
  log::setKeepLog(options.keepLog);
  std::shared_ptr<Prefs> prefs;
  try {
    prefs = openPrefs(options);
  } catch (const std::exception& e) {
    log::error(std::string("Saved settings cannot be opened, so nothing will be kept: ") + e.what());
    // The game still runs on settings held in memory, and the notice set here is shown over the
    // first scene.
    prefs = std::shared_ptr<Prefs>(Prefs::inMemory());
    prefs->setNotice("Your progress cannot be saved: there is no folder to keep it in");
  }
  World world(configFor(options, prefs));
  try {
    world.scenes().loadBuildList();
  } catch (const std::exception& e) {
    std::cerr << "error: " << e.what() << "\n";
    return 1;
  }
  // The front end and the hooks act before any scene is loaded, so the first scene already finds
  // the screen size and whatever the hooks prepared.
  frontEnd->attach(world);
  prepareWorld(world, options);

  std::string first = options.scene;
  if (first.empty()) {
    if (world.scenes().buildList().empty()) {
      std::cerr << "error: the build list (assets/scenes/build.json) names no scene\n";
      return 1;
    }
    first = world.scenes().buildList().front();
  }
  try {
    world.scenes().loadNow(first);
  } catch (const std::exception& e) {
    std::cerr << "error: " << e.what() << "\n";
    return 1;
  }
  // What the player must know about their saved progress, told once over the first scene.
  if (!world.prefs().notice().empty()) {
    NoticeBanner::show(world, world.prefs().notice());
    std::cerr << "garrison: " << world.prefs().notice() << "\n";
  }

  // An explicit count wins, 0 included. Otherwise a headless run gets 600 frames and a windowed
  // one -1, which the loop takes as no limit.
  long long frames = options.frames >= 0 ? options.frames : (options.headless ? 600 : -1);
  // A run bounded by game time needs no frame limit of its own.
  if (options.frames < 0 && options.headless && (options.maxGameSeconds >= 0.0 || options.untilDecided)) frames = -1;
  for (long long i = 0; frames < 0 || i < frames; ++i) {
    // Leaves before the frame is run, so closing the game adds no further step to the world.
    if (!frontEnd->pumpEvents(world)) break;
    world.frame(frontEnd->frameSeconds());
    frontEnd->present(world);
    if (options.hashEvery > 0 && world.framesRun() % static_cast<std::uint64_t>(options.hashEvery) == 0)
      std::cout << "hash: frame=" << world.framesRun() << " value=" << hashText(world.stateHash()) << "\n";
    bool stop = options.maxGameSeconds >= 0.0 && world.time().time() >= options.maxGameSeconds;
    // The condition is called on the left of the || so that each one runs every frame, even after
    // another has asked to stop. Swapping the operands would skip the later ones.
    for (auto& condition : stopConditions()) stop = condition(world) || stop;
    if (stop) break;
  }
  int code = 0;
  // A failed screenshot only changes the exit code; the hooks, the flush and the report still
  // follow.
  if (!options.screenshot.empty() && !frontEnd->saveScreenshot(world, options.screenshot)) {
    std::cerr << "error: the screenshot " << options.screenshot << " could not be saved\n";
    code = 1;
  }
  // The hooks come before the flush, so settings they change are still written, and before the
  // report, so it shows their effect.
  endRun(world);
  world.prefs().flush();
  if (options.headless) printReport(world, std::cout);
  // A windowed run tells its state hash too, so that it can be set beside a headless run of the same seed.
  else std::cout << "report: state_hash=" << hashText(world.stateHash()) << std::endl;
  return code;
}

// Counts problems instead of stopping at the first. Only an unreadable build list ends the check
// early, as there would be no scenes to go through.
int Application::checkAssets(const RunOptions& options, std::ostream& out) {
  World world(configFor(options, nullptr));
  int problems = 0;
  try {
    world.scenes().loadBuildList();
  } catch (const std::exception& e) {
    out << "problem: " << e.what() << "\n";
    return 1;
  }
  const auto& scenes = world.scenes().buildList();
  for (const auto& name : scenes) {
    try {
      // A fresh world for each scene, so nothing left by one scene can hide or cause a problem in
      // the next.
      World check(configFor(options, nullptr));
      check.scenes().loadBuildList();
      check.scenes().loadNow(name);
      for (auto& sceneCheck : SceneManager::sceneChecks())
        for (auto& problem : sceneCheck(name, check)) {
          out << "problem: " << problem << "\n";
          ++problems;
        }
    } catch (const std::exception& e) {
      // A scene that throws counts as one problem and the loop goes on to the next.
      out << "problem: " << e.what() << "\n";
      ++problems;
    }
  }
  int templates = 0;
  const auto templateDir = world.assets().root() / "templates";
  std::error_code ec;
  // The error code keeps a missing folder from throwing; the check then simply reports 0
  // templates.
  if (std::filesystem::is_directory(templateDir, ec)) {
    std::vector<std::string> paths;
    for (auto& entry : std::filesystem::recursive_directory_iterator(templateDir, ec))
      if (entry.is_regular_file() && entry.path().extension() == ".json")
        paths.push_back(std::filesystem::relative(entry.path(), world.assets().root()).generic_string());
    // Directory iteration has no set order, so sorting gives the same output on each machine.
    std::sort(paths.begin(), paths.end());
    for (auto& path : paths) {
      ++templates;
      try {
        // Held in a local because the check below works on a pointer to its root.
        const auto built = LevelLoader(world.assets(), world.types()).buildTemplate(path);
        for (auto& problem : checkMeshesAndPictures(world.assets(), {&built->root()})) {
          out << "problem: " << path << ": " << problem << "\n";
          ++problems;
        }
        world.assets().clearCache();  // each template's pictures are decoded with it, once
      } catch (const std::exception& e) {
        out << "problem: " << e.what() << "\n";
        ++problems;
      }
    }
  }
  out << "check-assets: " << scenes.size() << " scenes, " << templates << " templates, " << problems
      << (problems == 1 ? " problem" : " problems") << "\n";
  // The exit code says only whether there were problems; their number is in the line above.
  return problems == 0 ? 0 : 1;
}

int Application::listScenes(const RunOptions& options, std::ostream& out) {
  World world(configFor(options, nullptr));
  try {
    world.scenes().loadBuildList();
  } catch (const std::exception& e) {
    // The error goes to stderr, not to out, so the listing holds nothing but numbered scenes,
    // counted from 0 in build order.
    std::cerr << "error: " << e.what() << "\n";
    return 1;
  }
  const auto& scenes = world.scenes().buildList();
  for (std::size_t i = 0; i < scenes.size(); ++i) out << i << " " << scenes[i] << "\n";
  return 0;
}

}  // namespace engine
