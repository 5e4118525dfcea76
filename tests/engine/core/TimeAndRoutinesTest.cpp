// Game time, time scale and the waits of routines.
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

// Start launches both routines side by side; each runs to its wait and sets its flag when that
// wait is over, one on game time and one on real time.
class WaitProbe : public engine::Behaviour {
 public:
  bool gameDone = false;
  bool realDone = false;
  int fixedSteps = 0;
  void start() override {
    waitGame();
    waitReal();
  }
  void fixedUpdate() override { ++fixedSteps; }
  engine::Routine waitGame() {
    co_await engine::waitSeconds(1.0);
    gameDone = true;
  }
  engine::Routine waitReal() {
    co_await engine::waitRealSeconds(1.0);
    realDone = true;
  }
};

// One time scale, how long to run, and what WaitProbe must show afterwards.
struct ScaleCase {
  float scale;
  int frames;  // of 0.1 s real time
  bool gameWaitDone;
  bool realWaitDone;
  int fixedSteps;
};

// Names are matched to cases by position, so a case added to the suite below needs a name here, in
// the same order.
std::string scaleCaseName(const ::testing::TestParamInfo<ScaleCase>& info) {
  static const char* const names[] = {"NormalBeforeTheWait", "NormalAfterTheWait", "Thousandth", "Stopped"};
  return names[info.index];
}

class TimeScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TimeScaleTest, WaitsAndPhysicsStepsFollowTheTimeScale) {
  const ScaleCase c = GetParam();
  engine::World world;
  // Set before the first frame, so both waits and all physics steps run under this scale from the
  // start.
  world.time().setTimeScale(c.scale);
  auto& probe = world.createObject("w").addComponent<WaitProbe>();
  for (int i = 0; i < c.frames; ++i) world.frame(0.1);
  EXPECT_EQ(probe.gameDone, c.gameWaitDone);
  EXPECT_EQ(probe.realDone, c.realWaitDone);
  EXPECT_EQ(probe.fixedSteps, c.fixedSteps);
  EXPECT_NEAR(world.time().time(), c.scale * c.frames * 0.1f, 1e-4);
}

// Physics steps are 0.02 s of game time: 0.9 / 0.02 = 45 and 1.1 / 0.02 = 55. Thirty frames are 3
// s of real time, enough for the real wait, but at a thousandth they give 0.003 s of game time,
// less than one step.
INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleTest,
                         ::testing::Values(ScaleCase{1.0f, 9, false, false, 45},   // 0.9 s
                                           ScaleCase{1.0f, 11, true, true, 55},    // past 1 s
                                           ScaleCase{0.001f, 30, false, true, 0},  // 3 ms of game time
                                           ScaleCase{0.0f, 30, false, true, 0}),
                         scaleCaseName);

TEST(TimeTest, FrameTimeIsClampedToAThirdOfASecond) {
  engine::World world;
  world.frame(5.0);
  EXPECT_NEAR(world.time().deltaTime(), 1.0f / 3.0f, 1e-6);
  EXPECT_NEAR(world.time().time(), 1.0f / 3.0f, 1e-6);
}

// Both rejected values leave the scale at its initial 1.
TEST(TimeTest, NegativeOrNonFiniteTimeScaleIsIgnored) {
  engine::World world;
  world.time().setTimeScale(-1.0f);
  world.time().setTimeScale(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(world.time().timeScale(), 1.0f);
}

TEST(TimeTest, SlowTimeScaleReachesTheWaitEventually) {
  engine::World world;
  world.time().setTimeScale(0.001f);
  auto& probe = world.createObject("w").addComponent<WaitProbe>();
  // 1 s of game time at a thousandth is 1000 s of real time: 3001 frames of a third of a second.
  for (int i = 0; i < 3001; ++i) world.frame(1.0 / 3.0);
  EXPECT_TRUE(probe.gameDone);
}

// A routine that waits for another and notes the order.
class Chain : public engine::Behaviour {
 public:
  std::vector<std::string> steps;
  void start() override { outer(); }
  engine::Routine inner() {
    steps.push_back("inner begins");
    co_await engine::waitSeconds(0.2);
    steps.push_back("inner ends");
  }
  // Awaiting inner() runs it at once up to its own wait, so both "begins" entries fall in the same
  // frame. The outer routine goes on only when inner has ended.
  engine::Routine outer() {
    steps.push_back("outer begins");
    co_await inner();
    steps.push_back("outer resumes");
  }
};

TEST(RoutineTest, AwaitingARoutineResumesWhenItEnds) {
  engine::World world;
  auto& c = world.createObject("c").addComponent<Chain>();
  world.frame(0.1);
  EXPECT_EQ(c.steps, (std::vector<std::string>{"outer begins", "inner begins"}));
  // Three more frames add 0.3 s, past the inner wait of 0.2 s.
  for (int i = 0; i < 3; ++i) world.frame(0.1);
  EXPECT_EQ(c.steps, (std::vector<std::string>{"outer begins", "inner begins", "inner ends", "outer resumes"}));
}

// Removes its own object from inside a routine; the world must not touch the routine afterwards.
class SelfRemover : public engine::Behaviour {
 public:
  void start() override { run(); }
  engine::Routine run() {
    co_await engine::nextFrame();
    world().destroy(gameObject());
    // destroy leaves the object in place until the frame ends, so it can still be used here.
    // Switching it off ends this routine while it is itself running; it goes on to the next
    // co_await and must not be resumed from there.
    gameObject().setActive(false);
    co_await engine::nextFrame();
    ADD_FAILURE() << "a routine ran on after its object was switched off";
  }
};

TEST(RoutineTest, RoutineThatSwitchesOffItsOwnObjectEndsSafely) {
  engine::World world;
  engine::Handle<engine::GameObject> h(world.createObject("r"));
  h->addComponent<SelfRemover>();
  // The first frame starts the routine and the second resumes it to remove its object. The rest
  // would expose a world that still tried to resume it.
  for (int i = 0; i < 4; ++i) world.frame(0.1);
  EXPECT_FALSE(h);
}

}  // namespace
