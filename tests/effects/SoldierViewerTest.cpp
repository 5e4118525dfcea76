// The soldier clip viewer, and the clip player and animator it and the field battle stand on.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/effects/AnimatedSoldierVIEW.h"

namespace {

// The viewer sits on the soldier while the clip player sits on its child, so the two are joined
// through the aniBody handle.
struct ViewerFixture : ::testing::Test {
  engine::World world;
  engine::Animation* player = nullptr;
  game::AnimatedSoldierVIEW* viewer = nullptr;

  ViewerFixture() {
    auto& soldier = world.createObject("soldier");
    auto& body = world.createObject("body", &soldier.transform());
    player = &body.addComponent<engine::Animation>();
    for (const char* name : {"Walk", "LShot", "RShot", "SeatL", "SeatF", "FShot", "Idle", "Hit", "Death", "Run"})
      player->addClip({name, 1.0f, engine::WrapMode::Loop});
    viewer = &soldier.addComponent<game::AnimatedSoldierVIEW>();
    // The order matters: keys pick clips by their place in this list. "1" takes the first, Walk,
    // "9" the ninth, Death, and "0" the tenth, Run.
    viewer->anim = {"Walk", "LShot", "RShot", "SeatL", "SeatF", "FShot", "Idle", "Hit", "Death", "Run"};
    viewer->aniBody = engine::Handle<engine::Animation>(player);
  }
  // Input is stepped before the world, so the components see this frame's keys. At 0.02 s a frame,
  // five frames cover a 0.1 s fade.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.input().beginFrame(0.02f);
      world.frame(0.02);
    }
  }
};

TEST_F(ViewerFixture, IdlesUntilANumberKeyIsHeld) {
  frames(1);
  EXPECT_EQ(player->clip, "Idle");
  EXPECT_TRUE(player->isPlaying("Idle"));
  EXPECT_FALSE(player->isPlaying("Walk"));
}

struct KeyCase {
  std::vector<const char*> held;
  const char* clip;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ViewerKeyTest : public ViewerFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ViewerKeyTest, HeldKeyCrossFadesToItsClipInATenthOfASecond) {
  // Lets Idle start first, so the key press has a playing clip to fade out.
  frames(1);
  // The keys are never released, so they count as held in all the frames that follow.
  for (const char* key : GetParam().held) world.input().key(key, true);
  frames(1);
  EXPECT_TRUE(player->isPlaying(GetParam().clip));
  frames(6);  // the 0.1 s fade and one frame more
  EXPECT_FLOAT_EQ(player->state(GetParam().clip)->weight, 1.0f);
  // Full weight on the new clip does not prove that the old one stopped, so the other states, Idle
  // among them, must be switched off as well.
  for (const auto& s : player->states())
    if (s.name() != GetParam().clip) {
      EXPECT_FALSE(s.enabled) << s.name() << " still playing";
    }
}

// With two keys held, the clip that comes earlier in the list wins: "9" with "3" gives RShot. "0"
// stands for the tenth place, so it loses to "9".
INSTANTIATE_TEST_SUITE_P(Keys, ViewerKeyTest,
                         ::testing::Values(KeyCase{{"1"}, "Walk"}, KeyCase{{"6"}, "FShot"}, KeyCase{{"9"}, "Death"},
                                           KeyCase{{"0"}, "Run"}, KeyCase{{"9", "3"}, "RShot"},
                                           KeyCase{{"0", "9"}, "Death"}));

TEST(AnimationTest, ClipTimeGrowsPastItsLengthWhileALoopPlaysAndAOnceClipStopsAtItsEnd) {
  engine::World world;
  auto& player = world.createObject("archer").addComponent<engine::Animation>();
  player.addClip({"Attacking", 0.5f, engine::WrapMode::Loop});
  player.addClip({"Dying", 0.4f, engine::WrapMode::Once});
  ASSERT_TRUE(player.play("Attacking"));
  for (int i = 0; i < 30; ++i) world.frame(0.025);  // 0.75 s
  // The time of a looping clip is not wrapped: 0.75 s of a 0.5 s clip reads 1.5, one whole round
  // and a half. Code that counts rounds can rely on the whole part.
  EXPECT_NEAR(player.state("Attacking")->normalizedTime(), 1.5f, 1e-4);
  player.state("Attacking")->setNormalizedTime(0.5f);
  // Normalized time is a share of the length: 0.5 of 0.5 s is 0.25 s.
  EXPECT_NEAR(player.state("Attacking")->time, 0.25f, 1e-6);
  ASSERT_TRUE(player.play("Dying"));
  // play() stops the other clip at once, without waiting for a frame, unlike a cross-fade.
  EXPECT_FALSE(player.isPlaying("Attacking"));
  // This runs past the 0.4 s length, so the once clip has ended and nothing plays any more.
  for (int i = 0; i < 20; ++i) world.frame(0.025);  // 0.5 s
  EXPECT_FALSE(player.isPlaying());
  // A name the player does not have is answered with false, not with an exception.
  EXPECT_FALSE(player.play("Flying"));
  EXPECT_FALSE(player.crossFade("Flying"));
}

TEST(AnimationTest, PlayingTheClipThatPlaysKeepsItsTime) {
  engine::World world;
  auto& player = world.createObject("unit").addComponent<engine::Animation>();
  player.addClip({"Running", 1.0f, engine::WrapMode::Loop});
  player.play("Running");
  for (int i = 0; i < 10; ++i) world.frame(0.03);
  // Neither call may restart a clip that already plays. Ten frames of 0.03 s make 0.3 s; a restart
  // would read 0. Callers can therefore ask for the same clip every frame.
  player.play("Running");
  player.crossFade("Running");
  EXPECT_NEAR(player.state("Running")->time, 0.3f, 1e-4);
}

TEST(AnimatorTest, BoolParameterMovesBetweenStatesAndStateTimeStartsAgain) {
  engine::World world;
  auto& knight = world.createObject("knight");
  // The object stays inactive while the states are filled in, so the animator wakes with its
  // tables complete.
  knight.setActive(false);
  auto& animator = knight.addComponent<engine::Animator>();
  animator.states = {{"Run", 0.8f, true, 1.0f}, {"Attack", 1.0f, true, 1.0f}};
  // A transition names the state it leaves, the state it enters, the parameter it watches and the
  // value that sets it off. The pair here leads there and back on the same parameter.
  animator.transitions = {{"Run", "Attack", "Attacking", true}, {"Attack", "Run", "Attacking", false}};
  animator.parameters = {"Attacking"};
  knight.setActive(true);
  for (int i = 0; i < 10; ++i) world.frame(0.04);
  EXPECT_TRUE(animator.getCurrentStateInfo().isName("Run"));
  // Ten frames of 0.04 s are 0.4 s, half of Run's 0.8 s.
  EXPECT_NEAR(animator.getCurrentStateInfo().normalizedTime, 0.5f, 1e-4);
  animator.setBool("Attacking", true);
  world.frame(0.04);
  EXPECT_TRUE(animator.getCurrentStateInfo().isName("Attack"));
  // The frame that makes the transition does not add its own time to the new state, so Attack
  // starts at exactly 0.
  EXPECT_FLOAT_EQ(animator.stateTime(), 0.0f);
  for (int i = 0; i < 30; ++i) world.frame(0.05);
  // 1.5 s of the 1 s Attack state: as with the clip player, the looping time goes on past 1.
  EXPECT_NEAR(animator.getCurrentStateInfo().normalizedTime, 1.5f, 1e-4);
  animator.setBool("Attacking", false);
  world.frame(0.04);
  EXPECT_TRUE(animator.getCurrentStateInfo().isName("Run"));
  // A parameter the animator does not know reads as false.
  EXPECT_FALSE(animator.getBool("Flying"));
}

}  // namespace
