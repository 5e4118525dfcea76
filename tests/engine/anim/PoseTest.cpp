// Poses from keyframed clips: sampling at and between keys, loops and once clips past their end, stepped
// keys, cross-fades, animator states that name clips, curves that lead nowhere, and clips in level data.
#include <cmath>
#include <filesystem>
#include <fstream>

#include <glm/gtx/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Pose.h"
#include "engine/anim/TransformCurve.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace {

using engine::AnimationClip;
using engine::CurveProperty;
using engine::KeyInterpolation;
using engine::TransformCurve;
using engine::WrapMode;

// Builds one curve from a table of time, value and interpolation. The path leads from the object
// that holds the player down to the part to move, and the keys are to be listed in rising time.
TransformCurve curve(const char* path, CurveProperty property,
                     std::initializer_list<std::tuple<float, glm::vec3, KeyInterpolation>> keys) {
  TransformCurve c;
  c.path = path;
  c.property = property;
  for (const auto& [t, v, how] : keys) c.addKey(t, v, how);
  return c;
}

// The keys sit behind a shared pointer, so copying the clip into several players copies the
// pointer and not the keys. They are filled in before the pointer is handed to the clip.
AnimationClip clipOf(const char* name, float length, WrapMode wrap, std::vector<TransformCurve> curves) {
  AnimationClip clip;
  clip.name = name;
  clip.length = length;
  clip.wrapMode = wrap;
  auto shared = std::make_shared<engine::ClipCurves>();
  shared->curves = std::move(curves);
  clip.curves = std::move(shared);
  return clip;
}

// The mode on a key rules the stretch that follows it: a linear key blends towards the next one,
// while a stepped key keeps its value until the next key is reached.
constexpr auto L = KeyInterpolation::Linear;
constexpr auto S = KeyInterpolation::Stepped;

// Body bobs up and down over a second; Head jumps (stepped) at half time.
std::vector<TransformCurve> walkCurves() {
  // At 0.25 s Body is halfway up at 0.5 and Head still at 0; at 0.75 s Body is halfway down at 0.5
  // and Head at 3. The two differ enough to tell linear from stepped sampling.
  return {curve("Body", CurveProperty::Position, {{0.0f, {0, 0, 0}, L}, {0.5f, {0, 1, 0}, L}, {1.0f, {0, 0, 0}, L}}),
          curve("Body/Head", CurveProperty::Position, {{0.0f, {0, 0, 0}, S}, {0.5f, {0, 3, 0}, S}, {1.0f, {0, 3, 0}, L}})};
}

// A figure (root, Body, Body/Head, Body/ArmR) in a world that poses as a window does.
struct Figure {
  explicit Figure(engine::World& world, const char* name = "Figure") {
    root = &world.createObject(name);
    body = &world.createObject("Body", &root->transform());
    head = &world.createObject("Head", &body->transform());
    arm = &world.createObject("ArmR", &body->transform());
    // The arm gets a place of its own away from zero, so a test can tell a part that was left
    // alone from one that was reset, and can see a blend that starts from the authored pose.
    arm->transform().setLocalPosition({0.5f, 0.2f, 0});
  }
  // Plain pointers to objects the world owns; they must not be used after the world is gone.
  engine::GameObject *root, *body, *head, *arm;
};

class PoseTest : public ::testing::Test {
 protected:
  // Playing clips advances their clocks; this system is what turns the clocks into positions and
  // rotations. Without it the parts would stay where they were put.
  PoseTest() { world.addSystem<engine::PoseSystem>(); }
  // Runs whole frames of 0.05 s. Rounding matters because a quotient such as 0.25 / 0.05f may come
  // out slightly under 5 and would lose a frame if cut. Times that are no multiple of 0.05 go to
  // the nearest frame count.
  void run(float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / 0.05f)); i < n; ++i) world.frame(0.05);
  }
  engine::World world;
};

// The wrap mode and running time to try on the walk clip, and the local heights Body and Head must
// have afterwards.
struct SampleCase {
  const char* name;
  WrapMode wrap;
  float seconds;
  float bodyY, headY;
};

class PoseSampleTest : public PoseTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(PoseSampleTest, PoseFollowsTheClipClock) {
  const SampleCase& c = GetParam();
  Figure fig(world);
  auto& player = fig.root->addComponent<engine::Animation>();
  player.addClip(clipOf("Walk", 1.0f, c.wrap, walkCurves()));
  player.play("Walk");
  run(c.seconds);
  EXPECT_NEAR(fig.body->transform().localPosition().y, c.bodyY, 1e-4f);
  EXPECT_NEAR(fig.head->transform().localPosition().y, c.headY, 1e-4f);
  // Nothing the clip does not name moves.
  EXPECT_EQ(fig.arm->transform().localPosition(), glm::vec3(0.5f, 0.2f, 0));
}

// The clip lasts 1 s. Looping to 1.25 s samples at 0.25 s, so that row expects the same heights as
// BetweenKeys. The once clip has stopped by 1.5 s, yet the figure is not put back: Body stays at
// its last key, 0, and Head at 3.
INSTANTIATE_TEST_SUITE_P(
    Clock, PoseSampleTest,
    ::testing::Values(SampleCase{"AtAKey", WrapMode::Loop, 0.5f, 1.0f, 3.0f},
                      SampleCase{"BetweenKeys", WrapMode::Loop, 0.25f, 0.5f, 0.0f},  // the stepped key holds
                      SampleCase{"AfterASteppedKey", WrapMode::Loop, 0.75f, 0.5f, 3.0f},
                      SampleCase{"LoopPastItsEnd", WrapMode::Loop, 1.25f, 0.5f, 0.0f},
                      SampleCase{"OnceClipPastItsEndKeepsItsLastKey", WrapMode::Once, 1.5f, 0.0f, 3.0f},
                      SampleCase{"ClampForeverHoldsTheEnd", WrapMode::ClampForever, 2.0f, 0.0f, 3.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoseTest, CrossFadeHalfwayBlendsPositionsAndRotations) {
  Figure fig(world);
  auto& player = fig.root->addComponent<engine::Animation>();
  // Curves with a single key hold one value throughout, so the blended pose depends on the fade
  // weights and not on the clips' times.
  player.addClip(clipOf("Guard", 1.0f, WrapMode::Loop,
                        {curve("Body", CurveProperty::Position, {{0.0f, {0, 0, 0}, L}}),
                         curve("Body/ArmR", CurveProperty::Rotation, {{0.0f, {0, 0, 0}, L}})}));
  player.addClip(clipOf("Strike", 1.0f, WrapMode::Loop,
                        {curve("Body", CurveProperty::Position, {{0.0f, {2, 0, 0}, L}}),
                         curve("Body/ArmR", CurveProperty::Rotation, {{0.0f, {90, 0, 0}, L}})}));
  player.play("Guard");
  run(0.1f);
  // Halfway through the 0.2 s fade the weight is 0.5: x lies midway between 0 and 2, and the arm
  // midway between 0 and 90 degrees.
  player.crossFade("Strike", 0.2f);
  run(0.1f);
  ASSERT_NEAR(player.state("Strike")->weight, 0.5f, 1e-4f);
  EXPECT_NEAR(fig.body->transform().localPosition().x, 1.0f, 1e-4f);
  // Compares the size of the turn, which is the same for a quaternion's angle whatever its axis.
  // The rotation is blended to a true 45 degrees.
  EXPECT_NEAR(glm::degrees(glm::angle(fig.arm->transform().localRotation())), 45.0f, 0.01f);
  // The fade needs another 0.1 s, so after 0.2 s Strike has the pose to itself.
  run(0.2f);
  EXPECT_NEAR(fig.body->transform().localPosition().x, 2.0f, 1e-4f);
  EXPECT_NEAR(glm::degrees(glm::angle(fig.arm->transform().localRotation())), 90.0f, 0.01f);
}

TEST_F(PoseTest, FadingInFromNothingBlendsFromTheAuthoredPose) {
  Figure fig(world);
  auto& player = fig.root->addComponent<engine::Animation>();
  player.addClip(clipOf("Reach", 1.0f, WrapMode::Loop,
                        {curve("Body/ArmR", CurveProperty::Position, {{0.0f, {1.5f, 0.2f, 0}, L}})}));
  // Nothing else plays, so the weight the new clip does not have yet goes to the arm's authored
  // place: 0.5 * 0.5 + 0.5 * 1.5 = 1.0. Without that share the arm would jump at the start of the
  // fade.
  player.crossFade("Reach", 0.2f);
  run(0.1f);
  EXPECT_NEAR(fig.arm->transform().localPosition().x, 1.0f, 1e-4f);  // halfway from 0.5 to 1.5
}

TEST_F(PoseTest, CurveWhosePathNamesNoChildIsReportedOnceAndIgnored) {
  // The capture must exist before the clips are played, or the message could be missed.
  engine::log::Capture log;
  // Both figures get copies of this one clip and so share its curves. The count of one below means
  // that a whole crowd of figures with the same faulty clip gives a single message.
  const AnimationClip clip =
      clipOf("Walk", 1.0f, WrapMode::Loop,
             {curve("Body/Tail", CurveProperty::Position, {{0.0f, {0, 9, 0}, L}}),
              curve("Body", CurveProperty::Position, {{0.0f, {0, 0, 0}, L}, {1.0f, {0, 1, 0}, L}})});
  Figure a(world, "A"), b(world, "B");
  for (Figure* f : {&a, &b}) {
    auto& player = f->root->addComponent<engine::Animation>();
    player.addClip(clip);
    player.play("Walk");
  }
  run(0.5f);
  EXPECT_EQ(log.count("\"Body/Tail\", which is not one of its children"), 1);
  // The good curve of the same clip still works: halfway through its second Body is at 0.5.
  EXPECT_NEAR(a.body->transform().localPosition().y, 0.5f, 1e-4f);
  EXPECT_NEAR(b.body->transform().localPosition().y, 0.5f, 1e-4f);
}

TEST(PoseHeadlessTest, WithoutAWindowOnlyTheClocksRun) {
  engine::World world;  // no pose system: what a headless run has
  Figure fig(world);
  auto& player = fig.root->addComponent<engine::Animation>();
  player.addClip(clipOf("Walk", 1.0f, WrapMode::Loop, walkCurves()));
  player.play("Walk");
  for (int i = 0; i < 5; ++i) world.frame(0.05);
  EXPECT_NEAR(player.state("Walk")->time, 0.25f, 1e-4f);
  // With posing, Body would stand at 0.5 here. Game code that reads the clip's time therefore gets
  // the same answer without a window, but must not read positions that a clip would set.
  EXPECT_EQ(fig.body->transform().localPosition(), glm::vec3(0.0f));
}

TEST_F(PoseTest, AnimatorStatesPlayTheirClipsAndTransitionsCrossFade) {
  Figure fig(world);
  auto& animator = fig.root->addComponent<engine::Animator>();
  // Running moves Body along z and Attacking holds it at x = 2. As they use different axes, the
  // share of each in the blend can be read separately.
  animator.clips = {clipOf("Running", 0.5f, WrapMode::Loop,
                           {curve("Body", CurveProperty::Position, {{0.0f, {0, 0, 0}, L}, {0.5f, {0, 0, 1}, L}})}),
                    clipOf("Attacking", 1.0f, WrapMode::Loop,
                           {curve("Body", CurveProperty::Position, {{0.0f, {2, 0, 0}, L}})})};
  // The local named run hides the fixture's method, which is why the calls below are written
  // this->run.
  engine::AnimatorStateDef run{"Run"}, attack{"Attack"};
  run.clip = "Running";
  attack.clip = "Attacking";
  // The states take their length from the clip they name instead of one given here, so the two
  // cannot drift apart.
  run.lengthFromClip = attack.lengthFromClip = true;
  animator.states = {run, attack};
  animator.parameters = {"Attacking"};
  // The last value is the length of the cross-fade in seconds.
  animator.transitions = {{"Run", "Attack", "Attacking", true, 0.2f}};
  // The animator was added to an active object before its states were filled in, so awake() is
  // called by hand to take them up.
  animator.awake();
  EXPECT_FLOAT_EQ(animator.getCurrentStateInfo().length, 0.5f);  // the clip's length
  this->run(0.25f);
  // 0.25 s is half of the 0.5 s clip, so z is halfway from 0 to 1.
  EXPECT_NEAR(fig.body->transform().localPosition().z, 0.5f, 1e-4f);
  animator.setBool("Attacking", true);
  this->run(0.1f);  // the transition fires in the first of these frames, then fades for 0.05 s
  EXPECT_TRUE(animator.getCurrentStateInfo().isName("Attack"));
  const glm::vec3 p = fig.body->transform().localPosition();
  EXPECT_NEAR(p.x, 2.0f * 0.25f, 1e-3f);  // a quarter of the way into the 0.2 s fade
  // The state already reads Attack, but Running still has a share in the pose until the fade is
  // over.
  EXPECT_GT(p.z, 0.0f);
  this->run(0.3f);
  EXPECT_NEAR(fig.body->transform().localPosition().x, 2.0f, 1e-4f);
  // By now the fade is complete and nothing of Running's z may remain.
  EXPECT_NEAR(fig.body->transform().localPosition().z, 0.0f, 1e-4f);
}

// Clips in level data: inline, and in clip files as the art tools write them.
class ClipLevelDataTest : public ::testing::Test {
 protected:
  // The process id in the folder's name keeps test runs at the same time from overwriting each
  // other's files. The folders are made first, as write() does not create them.
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("garrison-clips-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "clips");
    write("scenes/build.json", R"({"scenes": ["figures"]})");
    // The key's first number is its time and the other three are its value: the arm turns to 60
    // degrees about z at 0.5 s and back again at 1 s.
    write("clips/wave.json", R"({"clip": {"name": "Wave", "length": 1, "curves": [
      {"path": "Arm", "property": "rotation", "keys": [[0, 0, 0, 0], [0.5, 0, 0, 60], [1, 0, 0, 0]]}]}})");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The stream is a temporary that closes at the end of the statement, so the whole text is on
  // disk before anything loads it.
  void write(const std::string& path, const std::string& text) { std::ofstream(dir / path) << text; }
  // Puts the given JSON list, unchanged, into two figures that both start with Wave. Having the
  // same list twice is what lets a test see whether the loaded keys are shared.
  void writeScene(const std::string& clips) {
    write("scenes/figures.json", R"({"objects": [
      {"name": "A", "children": [{"name": "Arm"}], "components": [{"type": "Animation", "clip": "Wave", "clips": )" +
                                     clips + R"(}]},
      {"name": "B", "children": [{"name": "Arm"}], "components": [{"type": "Animation", "clip": "Wave", "clips": )" +
                                     clips + "}]}]}");
  }
  std::filesystem::path dir;
};

TEST_F(ClipLevelDataTest, ClipFilesAreSharedAndEntriesMaySetTheirOwnValues) {
  // The first entry takes its keys from the file but sets its own wrap mode. The second is written
  // inline: its curve has no path and so moves the object itself, and its stepped setting holds
  // for the keys that do not name a mode, which here leaves out the one at 0.25 s.
  writeScene(R"([{"file": "clips/wave.json", "wrapMode": "once"},
                 {"name": "Nod", "length": 0.5, "curves": [{"property": "position", "interpolation": "stepped",
                   "keys": [[0, 0, 0, 0], {"time": 0.25, "value": [0, 1, 0], "interpolation": "linear"}, [0.5, 0, 2, 0]]}]}])");
  engine::WorldConfig config;
  config.assetsDir = dir.string();
  engine::World world(config);
  world.addSystem<engine::PoseSystem>();
  // The build list is read first; it names the scene that loadNow() is then asked for.
  world.scenes().loadBuildList();
  world.scenes().loadNow("figures");
  auto* a = world.find("A")->getComponent<engine::Animation>();
  auto* b = world.find("B")->getComponent<engine::Animation>();
  ASSERT_EQ(a->clips.size(), 2u);
  EXPECT_EQ(a->clips[0].wrapMode, WrapMode::Once);
  EXPECT_EQ(a->clips[0].curves.get(), b->clips[0].curves.get());  // one copy of the keys for every figure
  // Nobody calls play(): the clip named in the level data starts by itself. After 0.25 s the arm
  // is halfway to the 60 degree key, on both figures, although they share the keys.
  for (int i = 0; i < 5; ++i) world.frame(0.05);
  EXPECT_NEAR(glm::degrees(glm::angle(world.find("A/Arm")->transform().localRotation())), 30.0f, 0.01f);
  EXPECT_NEAR(glm::degrees(glm::angle(world.find("B/Arm")->transform().localRotation())), 30.0f, 0.01f);
  a->play("Nod");
  for (int i = 0; i < 2; ++i) world.frame(0.05);  // stepped: still the first key
  EXPECT_NEAR(world.find("A")->transform().localPosition().y, 0.0f, 1e-4f);
  for (int i = 0; i < 4; ++i) world.frame(0.05);  // 0.3 s: past the linear key, a fifth of the way to the last
  // From 0.25 s to 0.5 s the height goes from 1 to 2. At 0.3 s, 0.05 / 0.25 = 0.2 of that stretch
  // is done, which gives 1.2.
  EXPECT_NEAR(world.find("A")->transform().localPosition().y, 1.2f, 1e-4f);
}

// A faulty clip list and a piece of the message its loading must give. The piece need not be the
// whole text, so wording around it may change.
struct BadClip {
  const char* name;
  const char* clips;
  const char* message;
};

class BadClipTest : public ClipLevelDataTest, public ::testing::WithParamInterface<BadClip> {};

TEST_P(BadClipTest, LoadStopsWithOneClearMessage) {
  writeScene(GetParam().clips);
  engine::WorldConfig config;
  config.assetsDir = dir.string();
  engine::World world(config);
  world.scenes().loadBuildList();
  // The build list is loaded outside the try block, so an error there counts as a failure of the
  // test and not as the expected message.
  try {
    world.scenes().loadNow("figures");
    // FAIL() records the failure and returns; it is reached when the faulty clips loaded without
    // an exception.
    FAIL() << "no error for " << GetParam().name;
  } catch (const std::exception& e) {
    // Prints the full message when the expected piece is not in it.
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// The rows go from wrong values to wrong files. A key needs its time and three values, so [0, 1,
// 1] is one number short. The last row names a file that exists and is valid JSON but holds a
// scene list instead of a clip. Changing the wording of these errors means changing the rows too.
INSTANTIATE_TEST_SUITE_P(
    Files, BadClipTest,
    ::testing::Values(
        BadClip{"KeysOutOfOrder",
                R"([{"name": "W", "curves": [{"property": "position", "keys": [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]}]}])",
                "field \"clips[0].curves[0].keys[1]\": key time 0.200000 does not come after the key before it"},
        BadClip{"KeyPastTheEnd",
                R"([{"name": "W", "length": 1, "curves": [{"path": "Arm", "property": "scale", "keys": [[1.5, 1, 1, 1]]}]}])",
                "the curve of \"Arm\" has a key at 1.500000 s, past the clip's length"},
        BadClip{"UnknownProperty", R"([{"name": "W", "curves": [{"property": "colour", "keys": [[0, 1, 1, 1]]}]}])",
                "unknown value \"colour\" (expected one of: position, rotation, scale)"},
        BadClip{"ShortKey", R"([{"name": "W", "curves": [{"property": "position", "keys": [[0, 1, 1]]}]}])",
                "expected an array of 4 numbers"},
        BadClip{"NoKeys", R"([{"name": "W", "curves": [{"property": "position", "keys": []}]}])",
                "a list of at least one key"},
        BadClip{"MissingFile", R"([{"file": "clips/none.json"}])", "\"clips/none.json\" not found"},
        BadClip{"FileWithoutClip", R"([{"file": "scenes/build.json"}])", "a clip file holds one JSON object"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The figures the field battle builds its soldiers from: every clip they name moves parts they have.
class ShippedFigureTest : public ::testing::TestWithParam<const char*> {};

// Checks the figure files themselves: the clips must be there under the expected names, turn the
// right arm, and name no part the figure lacks. A figure has either a clip player or an animator,
// and the test takes the branch that fits.
TEST_P(ShippedFigureTest, EveryClipMovesTheFiguresOwnParts) {
  engine::World world;
  world.addSystem<engine::PoseSystem>();
  // Capturing starts before the template is loaded, so complaints from loading, creating and
  // playing the figure are all counted at the end.
  engine::log::Capture log;
  auto figureTemplate = world.assets().load<engine::Template>(std::string("templates/figures/") + GetParam() + ".json");
  engine::GameObject& figure = world.instantiate(*figureTemplate);
  const engine::Transform* arm = figure.transform().find("Hips/Torso/ArmR");
  // The arm is read through this pointer below, so the test has to stop if the figure has no such
  // part.
  ASSERT_NE(arm, nullptr);
  if (auto* player = figure.getComponent<engine::Animation>()) {
    // A figure with a clip player must have all four of these names, spelled and capitalized
    // exactly so.
    for (const char* clip : {"Running", "Attacking", "idle", "death"}) {
      ASSERT_TRUE(player->play(clip)) << clip;
      // Taken again for each clip, so the comparison is with the pose the clip before it left
      // behind and not with the authored one.
      const glm::quat before = arm->localRotation();
      for (int i = 0; i < 12; ++i) world.frame(0.05);
      // For unit quaternions the dot product is 1 or -1 when the rotations are equal, since q and
      // -q mean the same turn; hence the abs. A value below 0.99999 means the arm has turned by
      // more than about half a degree.
      EXPECT_LT(std::abs(glm::dot(before, arm->localRotation())), 0.99999f) << clip << " leaves the arm where it was";
    }
  } else {
    auto* animator = figure.getComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // Gives the animator 0.3 s in its first state before the parameter asks for the attack.
    for (int i = 0; i < 6; ++i) world.frame(0.05);
    animator->setBool("Attacking", true);
    for (int i = 0; i < 12; ++i) world.frame(0.05);
    EXPECT_TRUE(animator->getCurrentStateInfo().isName("Attacking"));
    // The state's length must come from its clip. This also fixes the order in the figure files:
    // the attack clip is the second in the list.
    EXPECT_FLOAT_EQ(animator->getCurrentStateInfo().length, animator->clips[1].length);
  }
  EXPECT_EQ(log.count("which is not one of its children"), 0);
}

// Each name is a file in templates/figures without its ending. A new figure is covered by adding
// its name here, provided it has the same arm path and clip names.
INSTANTIATE_TEST_SUITE_P(Templates, ShippedFigureTest,
                         ::testing::Values("soldier", "spearman", "shieldbearer", "archer", "raider", "brute", "skirmisher",
                                           "soldier_animator", "archer_animator"));

}  // namespace
