// The campaign levels as shipped: in the build list, passing the level check, teaching one new thing at a
// time; and the check itself, run by --check-assets on copies of the game's assets with one level broken.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "campaign/CampaignWorld.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "game/campaign/CampaignSceneCheck.h"
#include "game/campaign/FloatText.h"
#include "support/CommandRun.h"

namespace campaign_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The path comes from the build as a macro and points at the assets in the source tree, so the
// tests read the shipped files themselves.
const fs::path kAssets = GARRISON_SOURCE_ASSETS;

// Numbers below ten get a leading zero: 7 with "One" gives level07One, and 10 gives level10One.
std::vector<std::string> campaignLevels(const std::string& campaign) {
  std::vector<std::string> out;
  for (int n = 1; n <= 10; ++n) out.push_back((n < 10 ? "level0" : "level") + std::to_string(n) + campaign);
  return out;
}

// Ten levels of each campaign plus the endless battle, 21 names in all.
std::vector<std::string> allLevels() {
  std::vector<std::string> levels = campaignLevels("One");
  for (const auto& name : campaignLevels("Two")) levels.push_back(name);
  levels.push_back("endless-01");
  return levels;
}

// A missing file gives a failed stream, on which json::parse throws, so the test stops with an
// error instead of going on with empty data.
json readJson(const fs::path& path) {
  std::ifstream in(path);
  return json::parse(in);
}

// What a level asks of the player that earlier levels may not have.
struct Features {
  int enemyBases = 0;
  bool aerial = false;
  bool fortification = false;
  bool outlanders = false;
  bool waves = false;
};

// Loads levels into one world, one after another, and sums up what each contains. The world
// outlives the separate loads, so settings made on it, such as the random seed or the screen size,
// are in place when the next level is loaded.
class LevelContentTest : public testing::Test {
 protected:
  Features load(const std::string& level) {
    // The build list is read first because loadNow is given only a scene's name.
    world.scenes().loadBuildList();
    world.scenes().loadNow(level);
    Features f;
    for (auto* object : world.findGameObjectsWithTag("Base")) {
      auto* base = game::baseManager::of(object);
      // The comparison counts as 0 or 1, so this adds one for each enemy base.
      f.enemyBases += base->baseAlliance == Side::enemy;
      f.aerial = f.aerial || base->baseAppliance == Kind::aerial;
      // A fortification of 1 is the ordinary value; only more than that counts as something new
      // for the player.
      f.fortification = f.fortification || base->baseFortification > 1;
      f.outlanders = f.outlanders || base->baseAlliance == Side::outlander;
    }
    // Each level loaded through here needs an enemyMastermind, as the result of the search is used
    // at once.
    f.waves = world.findObjectOfType<game::enemyMastermind>()->useNewWave;
    return f;
  }

  engine::World world;
};

TEST_F(LevelContentTest, EveryCampaignLevelIsBuiltAndPassesTheLevelCheck) {
  const json build = readJson(kAssets / "scenes" / "build.json");
  const auto& scenes = build["scenes"];
  // The start scene has to head the build list; the levels may stand anywhere after it.
  EXPECT_EQ(scenes.front(), "start");
  std::vector<std::string> levels = campaignLevels("One");
  for (const auto& name : campaignLevels("Two")) levels.push_back(name);
  levels.push_back("endless-01");
  for (const auto& level : levels) {
    SCOPED_TRACE(level);
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), level), scenes.end());
    EXPECT_TRUE(fs::exists(kAssets / "levels" / (level + ".json"))) << "the level's description";
    // The check examines the loaded world, so the level must be loaded before checkCampaignScene
    // is called.
    load(level);
    EXPECT_THAT(game::checkCampaignScene(level, world), testing::IsEmpty());
    EXPECT_TRUE(world.find("winPlane")) << "the result board";
    EXPECT_TRUE(world.find("hud"));
  }
}

TEST_F(LevelContentTest, CampaignOneBringsInOneNewThingAtATime) {
  // Collects the features met so far and is kept across the levels, which makes the order of
  // campaignLevels matter.
  std::set<std::string> seen;
  for (const auto& level : campaignLevels("One")) {
    SCOPED_TRACE(level);
    const Features f = load(level);
    std::set<std::string> now;
    if (f.aerial) now.insert("aerial bases");
    if (f.fortification) now.insert("fortification");
    if (f.outlanders) now.insert("outlanders");
    if (f.waves) now.insert("backup waves");
    int fresh = 0;
    // insert reports true only for a feature not yet in the set. A level with aerial bases and
    // waves, where an earlier one already had aerial bases, therefore counts 1 and passes; if both
    // were new it would count 2 and fail.
    for (const auto& thing : now) fresh += seen.insert(thing).second;
    // The first two levels may hold none of the four features and must have exactly one enemy
    // base.
    if (level == "level01One" || level == "level02One") {
      EXPECT_TRUE(now.empty());
      EXPECT_EQ(f.enemyBases, 1);
    }
    EXPECT_LE(fresh, 1);
  }
  // All four features must have appeared by the tenth level; otherwise the loop above could pass
  // on a campaign that introduces nothing.
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(LevelContentTest, NoTwoBasesShareANameWhateverTheSeed) {
  // Bases are told apart by name (deselection, aerial reach), and names carry a random number.
  for (const std::string& level : allLevels()) {
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
      // The seed has to be set before the load, since the random part of the names is drawn while
      // the level comes up.
      world.random().seed(seed);
      load(level);
      std::set<std::string> names;
      for (auto* base : world.findGameObjectsWithTag("Base"))
        EXPECT_TRUE(names.insert(base->name()).second) << level << " seed " << seed << ": " << base->name();
    }
  }
}

TEST_F(LevelContentTest, EndlessBattleCountsItsBackupWaves) {
  load("endless-01");
  auto* enemy = world.findObjectOfType<game::enemyMastermind>();
  ASSERT_TRUE(enemy->useNewWave);
  EXPECT_GE(enemy->numberOfWaves, 5);
  auto* counter = world.findObjectOfType<game::endlessManager>();
  ASSERT_TRUE(counter);
  EXPECT_EQ(counter->enemyAI.get(), &enemy->gameObject());
  // The counter writes its text in a frame, so one must run before the text is read.
  world.frame(kFrame);
  EXPECT_EQ(counter->wave3dText->getComponent<engine::TextMesh>()->text,
            std::to_string(enemy->numberOfWaves) + " Wave to go");
}

// Whether a flat object (a plane or quad seen from above) lies wholly inside, or wholly outside, the part of
// the screen the camera draws.
struct OnScreen {
  // An object across an edge of the drawn part is neither, so both end up false. The starting
  // values mean nothing until placeOf replaces them.
  bool inside = true, outside = true;
};
// Projects the four corners of the object to the screen and compares their bounding box with the
// camera's clip rectangle. `halfSize` is half the mesh's side before scaling: 5 with a scale of
// 0.2 reaches 1 unit each way. The corners are laid out along world x and z, so a rotation of the
// object is not taken into account.
OnScreen placeOf(engine::Camera& camera, engine::GameObject& object, float halfSize) {
  const glm::vec4 rect = camera.clipRectOnScreen();
  const glm::vec3 scale = object.transform().lossyScale();
  const glm::vec3 centre = object.transform().position();
  OnScreen out;
  // The limits start inside out, so the first corner replaces all of them.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (float dx : {-1.0f, 1.0f})
    for (float dz : {-1.0f, 1.0f}) {
      const glm::vec3 p = camera.worldToScreenPoint(centre + glm::vec3(dx * halfSize * scale.x, 0, dz * halfSize * scale.z));
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
  // The rectangle holds its left and bottom edges, then its width and height.
  const float right = rect.x + rect.z, top = rect.y + rect.w;
  const glm::vec2 screen = camera.screenSize();
  // The clip rectangle itself must also lie on the screen, or an object could be inside it and
  // still not be visible.
  out.inside = minX >= rect.x && maxX <= right && minY >= rect.y && maxY <= top && rect.x >= 0 && right <= screen.x &&
               rect.y >= 0 && top <= screen.y;
  // Lying beyond one edge is enough, and just touching that edge still counts as outside.
  out.outside = maxX <= rect.x || minX >= right || maxY <= rect.y || minY >= top;
  return out;
}

TEST_F(LevelContentTest, EveryScreenShapeShowsTheWholeBattlefieldAndNothingParkedBesideIt) {
  for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(720, 1280), glm::vec2(2560, 1080), glm::vec2(1024, 768)}) {
    SCOPED_TRACE(testing::PrintToString(std::vector<float>{screen.x, screen.y}));
    // The size is set before the load and a frame is run after it, so the camera has fitted its
    // view to this shape when the objects are measured.
    world.input().setScreenSize(screen);
    load("level07Two");
    world.frame(kFrame);
    engine::Camera* camera = engine::Camera::main(world);
    // Stops the test here if there is no camera, because the lines below dereference it.
    ASSERT_TRUE(camera && camera->clipToFit);
    for (auto* base : world.findGameObjectsWithTag("Base")) EXPECT_TRUE(placeOf(*camera, *base, 0.5f).inside) << base->name();
    EXPECT_TRUE(placeOf(*camera, *world.find("hud/pauseBtn"), 5.0f).inside);
    EXPECT_TRUE(placeOf(*camera, *world.find("Clock"), 0.5f).inside);
    EXPECT_TRUE(placeOf(*camera, *world.find("SelectionRing/Ring"), 5.0f).outside);
    EXPECT_TRUE(placeOf(*camera, *world.find("winPlane"), 5.0f).outside);
  }
}

TEST_F(LevelContentTest, ConvoyCountsAreReadableOnA1280By720Screen) {
  world.input().setScreenSize({1280, 720});
  load("level01Two");
  world.frame(kFrame);
  engine::Camera* camera = engine::Camera::main(world);
  // The view is twice its half height tall in world units and fills 720 pixels. With a half height
  // of 10, for example, a unit would be 36 pixels.
  const float pixelsPerUnit = 720.0f / (2.0f * camera->viewHalfHeight());
  for (const char* side : {"playerTroop", "enemyTroop", "outlanderTroop"}) {
    SCOPED_TRACE(side);
    engine::GameObject& convoy = world.instantiate(
        *world.assets().load<engine::Template>(std::string("templates/campaign/") + side + ".json"));
    const auto* number = convoy.transform().find("Number");
    const auto* text = number->gameObject().getComponent<engine::TextMesh>();
    // Gives the height of a text line in world units, including the scale inherited from the
    // convoy. Digits of 14 pixels at 0.7 of a line need a line of at least 20 pixels.
    const float line = text->characterSize * static_cast<float>(text->fontSize) / 10.0f * number->lossyScale().x;
    // Digits stand about seven tenths of a line tall.
    EXPECT_GE(0.7f * line * pixelsPerUnit, 14.0f);
  }
}

using CheckRun = test_support::CommandRun;

// Runs the game's own executable as a separate process. Its error stream is joined to the output,
// so problems are found whichever stream they are written to.
CheckRun checkAssets(const fs::path& assets) {
  const std::string command = std::string(GARRISON_EXECUTABLE) + " --check-assets --assets " + assets.string() + " 2>&1";
  return test_support::runCommand(command);
}

/// A copy of the game's assets whose build list holds one level, changed by `breakIt`.
class BrokenCopy {
 public:
  // The process number in the folder name keeps test processes running side by side apart. Within
  // one process the name is the same each time and an existing folder is wiped first, so only one
  // copy may be alive at a time.
  BrokenCopy(const std::string& level, const std::function<void(json&)>& breakIt)
      : root_(fs::temp_directory_path() / ("garrison-content-" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    fs::create_directories(root_ / "scenes");
    for (const auto& entry : fs::directory_iterator(kAssets)) {
      const auto name = entry.path().filename();
      // Templates are listed by walking their folder, so they are copied rather than linked.
      if (name == "templates") fs::copy(entry.path(), root_ / name, fs::copy_options::recursive);
      else if (name != "scenes") fs::create_directory_symlink(entry.path(), root_ / name);
    }
    json scene = readJson(kAssets / "scenes" / (level + ".json"));
    breakIt(scene);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the check reads it. The same holds for the build list below.
    std::ofstream(root_ / "scenes" / (level + ".json")) << scene.dump();
    std::ofstream(root_ / "scenes" / "build.json") << json{{"scenes", {level}}}.dump();
  }
  // remove_all deletes symbolic links without following them, so the linked folders of the real
  // assets stay untouched.
  ~BrokenCopy() { fs::remove_all(root_); }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

// Returns a reference into the scene, so an edit through it changes what is written out. Only
// top-level objects are searched. A missing name throws, so a test cannot go on with its change
// not made.
json& objectNamed(json& scene, const std::string& name) {
  for (auto& object : scene["objects"])
    if (object.value("name", "") == name) return object;
  throw std::runtime_error("no object " + name);
}

json& component(json& object, const std::string& type) {
  for (auto& c : object["components"])
    if (c["type"] == type) return c;
  throw std::runtime_error("no component " + type);
}

// The control for the test below: an unchanged copy must pass, so the failures there come from the
// change and not from the copying.
TEST(LevelCheckOnACopyTest, UntouchedCopyPasses) {
  BrokenCopy copy("level04One", [](json&) {});
  const CheckRun run = checkAssets(copy.root());
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, testing::HasSubstr("check-assets: 1 scenes"));
}

// Writes x and z as the check's messages do and leaves out the height, which is element 1.
std::string at(const json& object) {
  const auto& p = object["position"];
  std::string out = "(";
  out.append(game::floatText(p[0].get<float>())).append(", ").append(game::floatText(p[2].get<float>())).append(")");
  return out;
}

TEST(LevelCheckOnACopyTest, BrokenLevelFailsAndNamesLevelBaseAndValue) {
  const std::string level = "problem: campaign level \"level04One\": ";
  const json shipped = readJson(kAssets / "scenes" / "level04One.json");
  // Positions are taken from the shipped level, so moving a base there does not break the expected
  // messages. The level is copied because objectNamed needs a scene it may modify.
  auto base = [&](int node) {
    json copy = shipped;
    return at(objectNamed(copy, "Base" + std::to_string(node)));
  };
  // Each case pairs one change with the full message it must cause. For the base moved off the
  // screen only x becomes 13, so the text after the comma, z and the closing bracket, is cut from
  // the shipped position.
  struct Case {
    const char* what;
    std::function<void(json&)> breakIt;
    std::string problem;
  } cases[] = {
      {"the last waypoint of a route 2.5 off its base",
       [](json& s) {
         // Moves only the end of the route, by 2.5 along x. The message says 2.51 because the
         // shipped waypoint does not sit exactly on the base.
         for (auto& route : objectNamed(s, "Routes")["children"])
           if (route["name"] == "R_1_2") {
             auto& x = route["children"].back()["position"][0];
             x = x.get<float>() + 2.5f;
           }
       },
       level + "ground base node 1: the route to node 2 ends 2.51 from that base at " + base(2) +
           ", more than the waypointRadius 0.4"},
      {"two bases with one node number",
       [](json& s) { component(objectNamed(s, "Base2"), "baseManager")["nodeID"] = 1; },
       level + "node 1 is used by two bases, at " + base(1) + " and at " + base(2)},
      {"a capacity of 0",
       [](json& s) { component(objectNamed(s, "Base3"), "baseManager")["baseCapacity"] = 0; },
       level + "base node 3 at " + base(3) + ": capacity 0 is outside 1 to 1000000"},
      {"a base off the screen",
       [](json& s) { objectNamed(s, "Base3")["position"][0] = 13; },
       level + "base node 3 at (13, " + base(3).substr(base(3).find(", ") + 2) + " is not wholly inside the camera's "
           "view on every screen shape"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared inside the loop so that its folder is removed before the next case builds one at
    // the same path.
    BrokenCopy copy("level04One", c.breakIt);
    const CheckRun run = checkAssets(copy.root());
    EXPECT_EQ(run.exitCode, 1);
    // The added line break makes the message match to its very end, so extra text after it would
    // fail.
    EXPECT_THAT(run.output, testing::HasSubstr(c.problem + "\n")) << run.output;
  }
}

}  // namespace
}  // namespace campaign_test
