// The six-picture sequence that holds the game still, and the stop-time switch.
#include <array>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiActions.h"
#include "game/effects/DESTROY.h"
#include "game/effects/Timestop.h"

namespace {

// Counts the game-time seconds that pass, as any battle behaviour would see them.
class GameClock final : public engine::Behaviour {
 public:
  // Turns true after half a second of game time, so it stays false as long as the time scale is 0.
  bool waited = false;
  // The returned routine is not kept here; the wait carries on across later frames by itself.
  void start() override { wait(); }
  engine::Routine wait() {
    co_await engine::waitSeconds(0.5);
    waited = true;
  }
};

// Builds a canvas with six pictures, the sequence wired to them, and a separate object whose clock
// shows whether game time runs. No frame has run when a test body begins, so a test can still
// change preferences first.
struct SequenceFixture : ::testing::Test {
  engine::World world;
  std::array<engine::GameObject*, 6> pictures{};
  game::DESTROY* sequence = nullptr;
  GameClock* clock = nullptr;

  SequenceFixture() {
    auto& canvas = world.createObject("Canvas");
    for (int i = 0; i < 6; ++i) pictures[i] = &world.createObject("picture" + std::to_string(i + 1), &canvas.transform());
    sequence = &canvas.addComponent<game::DESTROY>();
    sequence->image = engine::Handle<engine::GameObject>(pictures[0]);
    sequence->image2 = engine::Handle<engine::GameObject>(pictures[1]);
    sequence->image3 = engine::Handle<engine::GameObject>(pictures[2]);
    sequence->image4 = engine::Handle<engine::GameObject>(pictures[3]);
    sequence->image5 = engine::Handle<engine::GameObject>(pictures[4]);
    sequence->image6 = engine::Handle<engine::GameObject>(pictures[5]);
    clock = &world.createObject("battle").addComponent<GameClock>();
  }
  // Gives the number of the visible picture, 1 to 6, or 0 when none is shown and -1 when several
  // are. One comparison thus checks both that the right picture is up and that the others are
  // hidden.
  int shown() const {
    int which = 0;
    for (int i = 0; i < 6; ++i)
      if (pictures[i]->activeSelf()) which = which ? -1 : i + 1;
    return which;
  }
  // Looks the method up by name in the table that buttons use, so a method that is not registered
  // there fails the test too. ASSERT_NE leaves this function but not the calling test.
  void click(const char* method) {
    const auto* overloads = engine::UiActions::find("DESTROY", method);
    ASSERT_NE(overloads, nullptr) << method << " is not offered to buttons";
    overloads->front().call(*sequence, engine::UiValue{});
  }
  // Runs frames of 0.1 s. This is time as the world is fed it, which passes even while the game's
  // time scale is 0.
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 10); ++i) world.frame(0.1);
  }
};

TEST_F(SequenceFixture, GameStaysFrozenThroughEveryPictureUntilTheLastIsTappedAway) {
  seconds(1.0);
  EXPECT_EQ(shown(), 1);
  EXPECT_EQ(world.time().timeScale(), 0.0f);
  const char* clicks[] = {"DestroyObject", "DestroyObject2", "DestroyObject3", "DestroyObject4", "DestroyObject5"};
  for (int i = 0; i < 5; ++i) {
    click(clicks[i]);
    // Two seconds is four times the clock's wait, so game time that had started running would be
    // noticed.
    seconds(2.0);
    // The loop index starts at 0 and pictures count from 1: after the first click (i = 0) picture
    // 2 must be up.
    EXPECT_EQ(shown(), i + 2) << "after " << clicks[i];
    EXPECT_EQ(world.time().timeScale(), 0.0f) << "after " << clicks[i];
    EXPECT_FALSE(clock->waited) << "game time ran after " << clicks[i];
  }
  // Taken before the last click, because the raw pointer is of no use once the sequence has
  // removed itself.
  engine::Handle<game::DESTROY> handle(sequence);
  click("DestroyObject6");
  // No frame runs between the click and this check, so the click itself must restore the speed.
  // With no gameSpeed preference set, that is 1.
  EXPECT_EQ(world.time().timeScale(), 1.0f);
  seconds(1.0);
  EXPECT_EQ(shown(), 0);
  EXPECT_TRUE(clock->waited);
  EXPECT_FALSE(handle) << "the sequence should remove itself";
}

TEST_F(SequenceFixture, BattleResumesAtTheChosenGameSpeed) {
  world.prefs().setInt("gameSpeed", 3);
  seconds(0.2);
  // The sixth method is called while the first picture is still up: resuming does not depend on
  // having gone through the others.
  click("DestroyObject6");
  EXPECT_EQ(world.time().timeScale(), 3.0f);
}

TEST_F(SequenceFixture, TimeScaleSetElsewhereIsStoppedAgainByTheNextPicture) {
  seconds(0.2);
  // Stands for other code that sets time going while a picture is up. The next click must stop it
  // at once, before any frame runs.
  world.time().setTimeScale(1.0f);
  click("DestroyObject");
  EXPECT_EQ(world.time().timeScale(), 0.0f);
}

TEST(TimestopTest, HoldsGameTimeStillEveryFrameWhileSwitchedOn) {
  engine::World world;
  auto& stopper = world.createObject("stop").addComponent<game::Timestop>();
  world.frame(0.1);
  world.time().setTimeScale(1.0f);
  world.frame(0.1);
  EXPECT_EQ(world.time().timeScale(), 0.0f);
  stopper.setEnabled(false);
  // The scale is set by hand, so the test does not depend on what switching the component off does
  // to it. The following frame must leave this 1 alone.
  world.time().setTimeScale(1.0f);
  world.frame(0.1);
  EXPECT_EQ(world.time().timeScale(), 1.0f);
}

}  // namespace
