// Scenes and templates from level data: copies, references, errors, and loading over frames.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Assets.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/LevelLoader.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

using testing_support::Probe;

namespace {

// Builds small worlds from level data and checks what comes out: template copies with their
// references, scene changes, and the errors for bad files. The Probe component, whose fields cover
// the value kinds under test, must be registered before a file that names it is loaded, which is
// why this helper registers it before any world exists. Scene tests share the core fixture folder,
// while the error tests write their own files to a temporary one. Loads requested during play take
// effect in world.frame, so those tests step frames before looking at the result.
engine::WorldConfig fixtureConfig() {
  testing_support::registerProbe();
  engine::WorldConfig config;
  config.assetsDir = GARRISON_TEST_FIXTURES "/core";
  return config;
}

// Every test starts in scene "alpha" of a new world. The build list is loaded first because scenes
// are looked up in it by name.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.scenes().loadBuildList();
    world.scenes().loadNow("alpha");
  }
  engine::World world{fixtureConfig()};
};

TEST_F(SceneTest, TemplateCopyPointsItsInnerReferencesAtItself) {
  engine::GameObject* base = world.find("Base A");
  ASSERT_NE(base, nullptr);
  auto* rootProbe = base->getComponent<Probe>();
  ASSERT_NE(rootProbe, nullptr);
  EXPECT_EQ(rootProbe->label, "changed");  // the scene's value over the template's
  engine::GameObject* child = world.find("Base A/Child");
  ASSERT_NE(child, nullptr);
  // Parent and child of the template refer to each other. In the copy both references must lead to
  // the copy's own objects.
  EXPECT_EQ(rootProbe->buddy.get(), child);
  EXPECT_EQ(child->getComponent<Probe>()->buddy.get(), base);
  EXPECT_EQ(child->transform().position(), glm::vec3(1, 1, 2));
  // A reference from the scene to the copy.
  EXPECT_EQ(world.find("Holder/Inner")->getComponent<Probe>()->buddy.get(), base);
}

// Instantiating rewires a reference only if its target lies inside the copied tree. Inner's buddy
// lies outside and stays the same; Base A's buddy is its own child and becomes the copy's child.
TEST_F(SceneTest, InstantiatedCopyRemapsInsideAndKeepsOutside) {
  engine::GameObject* inner = world.find("Holder/Inner");
  // glm::quat takes w first, so this is the identity rotation.
  auto& copy = world.instantiate(*inner, glm::vec3(5, 0, 5), glm::quat(1, 0, 0, 0));
  // Inner's buddy lies outside the copied tree, so the copy keeps it.
  EXPECT_EQ(copy.getComponent<Probe>()->buddy.get(), world.find("Base A"));

  engine::GameObject* base = world.find("Base A");
  auto& baseCopy = world.instantiate(*base);
  auto* copyChild = baseCopy.transform().find("Child");
  ASSERT_NE(copyChild, nullptr);
  EXPECT_EQ(baseCopy.getComponent<Probe>()->buddy.get(), &copyChild->gameObject());
  // The original's child must not be shared with the copy.
  EXPECT_NE(baseCopy.getComponent<Probe>()->buddy.get(), world.find("Base A/Child"));
}

TEST_F(SceneTest, ActiveSceneKnowsNameAndIndex) {
  EXPECT_EQ(world.scenes().activeScene().name, "alpha");
  EXPECT_EQ(world.scenes().activeScene().buildIndex, 0);
  EXPECT_EQ(world.find("Sleeper"), nullptr);  // switched off in the level data
}

TEST_F(SceneTest, LoadingOverFramesReportsProgressThenReplacesTheScene) {
  int loadedEvents = 0;
  // Counts loads of beta only, so that loads of other scenes cannot blur the final check for
  // exactly one event.
  world.scenes().addSceneLoadedListener([&](const engine::SceneInfo& s) {
    if (s.name == "beta") ++loadedEvents;
  });
  auto op = world.scenes().loadSceneAsync("beta");
  ASSERT_NE(op, nullptr);
  // Set before the first frame, so that the loaded scene waits instead of replacing alpha.
  op->allowSceneActivation = false;
  // The first entry is taken before any frame, so four frames give five values.
  std::vector<float> progress{op->progress()};
  for (int i = 0; i < 4; ++i) {
    world.frame(0.016);
    progress.push_back(op->progress());
  }
  // Progress climbs from 0 through 0.3 to 0.9 and stays there while activation is held back; 1.0
  // is reached only once the new scene is in place.
  EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.3f, 0.9f, 0.9f, 0.9f}));
  EXPECT_EQ(world.scenes().activeScene().name, "alpha");
  op->allowSceneActivation = true;
  // One frame after permission is enough to finish the swap: alpha's objects are gone and beta's
  // are present.
  world.frame(0.016);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(world.scenes().activeScene().name, "beta");
  EXPECT_EQ(world.find("Base A"), nullptr);
  EXPECT_NE(world.find("Beta Marker"), nullptr);
  EXPECT_EQ(loadedEvents, 1);
}

// The two failures surface at different moments. A name missing from the build list is refused by
// the call itself, with false or a null operation.
TEST_F(SceneTest, UnknownOrBrokenSceneLeavesTheRunningScene) {
  // Has to exist before the calls whose messages it collects.
  engine::log::Capture log;
  EXPECT_FALSE(world.scenes().loadScene("nowhere"));
  EXPECT_EQ(world.scenes().loadSceneAsync("nowhere"), nullptr);
  EXPECT_TRUE(log.contains("\"nowhere\" cannot be loaded: it is not in the build list"));
  // "broken" is in the build list, so the request is accepted. Its unknown component type comes to
  // light during the next frame, as a log message and not an exception, and alpha keeps running.
  EXPECT_TRUE(world.scenes().loadScene("broken"));
  world.frame(0.016);
  EXPECT_TRUE(log.contains("unknown component type \"NoSuchThing\""));
  EXPECT_EQ(world.scenes().activeScene().name, "alpha");
  EXPECT_NE(world.find("Base A"), nullptr);
}

TEST_F(SceneTest, PersistentObjectSurvivesASceneLoad) {
  auto& keeper = world.createObject("Keeper");
  world.dontDestroyOnLoad(keeper);
  // Index 1 is beta's place in the build list. The change happens in the frame that follows.
  world.scenes().loadScene(1);
  world.frame(0.016);
  EXPECT_EQ(world.scenes().activeScene().name, "beta");
  // Compares addresses: the very same object must survive, not a copy of it.
  EXPECT_EQ(world.find("Keeper"), &keeper);
}

// ---- errors in level data ----

struct BadFile {
  // Becomes the test's name, so it must be unique and made of letters and digits.
  const char* name;
  const char* json;
  // Need only occur somewhere in the exception's text, so a row can leave out the file and object
  // where they do not matter.
  const char* message;
};

class LevelDataErrorTest : public ::testing::TestWithParam<BadFile> {
 protected:
  void SetUp() override {
    testing_support::registerProbe();
    // The cases of one process use the same path one after another; TearDown empties it between
    // them.
    dir = std::filesystem::temp_directory_path() / ("garrison-leveldata-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "templates");
    std::ofstream(dir / "templates" / "ok.json") << R"({"object": {"name": "T", "components": [{"type": "Probe"}]}})";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_P(LevelDataErrorTest, LoadStopsWithOneClearMessage) {
  const BadFile& bad = GetParam();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // loader opens it.
  std::ofstream(dir / "scenes" / "bad.json") << bad.json;
  engine::Assets assets(dir);
  engine::LevelLoader loader(assets, engine::TypeRegistry::global());
  try {
    loader.buildScene("scenes/bad.json");
    FAIL() << "no error for " << bad.name;
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
  }
}

// Each row holds one mistake and the message it must cause. Nested objects are named by path, as
// in "A/B", and array elements by an index from zero, so the "x" in [1, "x"] is numbers[1]. A
// number such as 2.5 is refused for a whole-number field, not rounded, and layer 32 is the first
// value past the range.
INSTANTIATE_TEST_SUITE_P(
    Files, LevelDataErrorTest,
    ::testing::Values(
        BadFile{"UnknownType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                "scenes/bad.json: object \"A\": unknown component type \"Nope\""},
        BadFile{"UnknownField", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "lable": "x"}]}]}]})",
                "scenes/bad.json: object \"A/B\": component Probe: field \"lable\": unknown field"},
        BadFile{"WrongValueType", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": "three"}]}]})",
                "field \"count\": expected a whole number, found \"three\""},
        BadFile{"FloatForInt", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 2.5}]}]})",
                "field \"count\": expected a whole number"},
        BadFile{"DanglingReference", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "buddy": "Nobody/Here"}]}]})",
                "field \"buddy\": reference \"Nobody/Here\" leads nowhere"},
        BadFile{"UnknownEnumName", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mood": "sad"}]}]})",
                "field \"mood\": unknown value \"sad\" (expected one of: calm, angry)"},
        BadFile{"ArrayElement", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "numbers": [1, "x"]}]}]})",
                "field \"numbers[1]\": expected a whole number"},
        BadFile{"PathLeavesAssets", R"({"objects": [{"name": "A", "template": "../../etc/passwd"}]})",
                "leaves the assets folder"},
        BadFile{"AbsolutePath", R"({"objects": [{"name": "A", "template": "/etc/passwd"}]})",
                "must be relative to the assets folder"},
        BadFile{"MissingTemplate", R"({"objects": [{"name": "A", "template": "templates/none.json"}]})",
                "\"templates/none.json\" not found"},
        BadFile{"NotJson", R"({"objects": [)", "scenes/bad.json: not valid JSON"},
        BadFile{"NoName", R"({"objects": [{"tag": "Base"}]})", "an object has no \"name\""},
        BadFile{"UnknownObjectKey", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
                "object \"A\": unknown key \"postion\""},
        BadFile{"LayerOutOfRange", R"({"objects": [{"name": "A", "layer": 32}]})",
                "object \"A\": \"layer\" must be a whole number from 0 to 31, found 32"},
        BadFile{"ShortVector", R"({"objects": [{"name": "A", "position": [0, 0]}]})",
                "field \"position\": expected an array of 3 numbers"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// An enum field takes its name or its number: "angry" and 3 give the same Mood. B also shows that
// a whole number is accepted for a float field.
TEST(LevelDataTest, EnumAcceptsNameOrNumber) {
  testing_support::registerProbe();
  auto dir = std::filesystem::temp_directory_path() / ("garrison-enum-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "s.json")
      << R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mood": "angry"}]},
                         {"name": "B", "components": [{"type": "Probe", "mood": 3, "speed": 2, "numbers": [4, 5]}]}]})";
  engine::WorldConfig config;
  config.assetsDir = dir.string();
  engine::World world(config);
  // Loads by file path, as this temporary folder has no build list.
  world.scenes().loadFileNow("scenes/s.json", "s");
  EXPECT_EQ(world.find("A")->getComponent<Probe>()->mood, testing_support::Mood::angry);
  auto* b = world.find("B")->getComponent<Probe>();
  EXPECT_EQ(b->mood, testing_support::Mood::angry);
  EXPECT_FLOAT_EQ(b->speed, 2.0f);
  EXPECT_EQ(b->numbers, (std::vector<int>{4, 5}));
  std::filesystem::remove_all(dir);
}

TEST(AssetPathTest, PathsAreCleanedAndKeptInside) {
  // A "." segment is dropped, so one file does not go by two spellings.
  EXPECT_EQ(engine::Assets::checkPath("a/./b.json"), "a/b.json");
  // Refused are the empty path, absolute paths and drive letters, backslashes, empty segments, and
  // climbing out: "a/../../b" enters one folder but goes up two. "a//b" is rejected, not tidied.
  for (const char* bad : {"", "/abs", "a/../../b", "..", "a\\b", "a//b", "c:/x"})
    EXPECT_THROW(engine::Assets::checkPath(bad), engine::AssetError) << bad;
}

}  // namespace
