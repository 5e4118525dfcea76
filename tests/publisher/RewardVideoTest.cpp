// Rewarded videos through the bridge: the confirmation dialogs, the time scale while a video runs, and
// which answers of the host grant the reward.
#include "PublisherWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace publisher_test {
namespace {

using game::AdEmpty;
using game::OwnedAction;

// Plays both sides of a rewarded video: the tests ask the bridge for a reward, read the calls that
// reach the recording host, and send the host's answer back as text. The fixture connects, takes
// the bridge and runs a frame before each case. With the ad tag set, a request leaves its action
// waiting in the bridge, the video stops time, and an answer starts time again and runs the action
// only on success. Most cases compare three things after each step: the grant counter, the time
// scale and the recorded calls.
class RewardVideoTest : public PublisherWorld {
 protected:
  void SetUp() override {
    connect();
    ad = &bridge();
    frames(1);
  }
  engine::GameObject& dialog() { return ad->transform().find("CustomCanvas/Panel/RewardDialog")->gameObject(); }
  void press(engine::GameObject& dialogObject, const char* button) {
    dialogObject.transform().find(button)->gameObject().getComponent<engine::Button>()->press();
  }
  // Runs a frame after the answer, so a check that follows sees the state after that frame.
  void answer(const std::string& text) {
    host->answer("AdEmpty", "ReceiveRewardFromAndroid", text);
    frames(1);
  }
  // The action holds a reference to `runs`, so the counter must outlive every chance of the action
  // being run.
  OwnedAction counting(int& runs) { return OwnedAction([&runs] { ++runs; }); }

  AdEmpty* ad = nullptr;
  float timeScale() { return world.time().timeScale(); }
};

TEST_F(RewardVideoTest, WithoutAdTagTheRewardComesAtOnceAndTimeKeepsRunning) {
  int granted = 0;
  // The text is not empty, yet without the ad tag neither the dialog nor the host comes into play.
  ad->ShowRewardPanel("观看视频获得200金币", counting(granted));
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(dialog().activeSelf());
  EXPECT_TRUE(host->calls.empty());
  EXPECT_TRUE(log.contains("ADShowReward:Reward"));
  EXPECT_TRUE(log.contains("激励视频播放结束回调"));
}

TEST_F(RewardVideoTest, OnlyTheFirstSuccessGrantsButEveryAnswerRestoresTimeAndTellsSubscribers) {
  ad->SetAdTagToTrue();
  int granted = 0, ended = 0;
  engine::GameObject& listener = world.createObject("listener");
  ad->RewardVideoEndCallback.subscribe(listener, "count", [&] { ++ended; });

  // An empty text skips the dialog: this one call already stops time and reaches the host.
  ad->ShowRewardPanel("", counting(granted));
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_EQ(host->calls, (std::vector<Call>{{"ADShowReward", {"Reward"}}}));
  EXPECT_EQ(granted, 0);

  answer("Reward");
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_EQ(ended, 1);

  // Time is stopped by hand, because the first answer already set it to 1. The second answer must
  // restore it although no reward is waiting any more.
  world.time().setTimeScale(0.0f);
  answer("Reward");
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_EQ(ended, 2);
}

TEST_F(RewardVideoTest, AnyOtherAnswerGrantsNothing) {
  ad->SetAdTagToTrue();
  // Success is an exact match. "Reward_fail" and "Rewarded" would pass a prefix test, "reward" one
  // that ignores case, and "Reward " one that trims.
  for (const std::string text : {"fail", "Reward_fail", "video fail: closed", "", "reward", "Reward ", "Rewarded"}) {
    SCOPED_TRACE("answer \"" + text + "\"");
    int granted = 0, ended = 0;
    ad->RewardVideoEndCallback.subscribe(*ad, "count", [&] { ++ended; });
    ad->ShowRewardPanel("", counting(granted));
    answer(text);
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(ended, 1);
  }
}

TEST_F(RewardVideoTest, AFailedVideoLeavesTheRewardForTheNextSuccess) {
  ad->SetAdTagToTrue();
  int granted = 0;
  ad->ShowRewardPanel("", counting(granted));
  answer("fail");
  // Asks for a video without handing over a new action, so the grant counted below can only be the
  // one kept from the failed try.
  ad->ADShowReward("Reward");
  answer("Reward");
  EXPECT_EQ(granted, 1);
}

TEST_F(RewardVideoTest, TheDialogAsksBeforeTheVideoAndStopsTimeOnlyOnYes) {
  ad->SetAdTagToTrue();
  int granted = 0;
  ad->ShowRewardPanel("观看视频解锁", counting(granted));
  ASSERT_TRUE(dialog().activeSelf());
  EXPECT_EQ(dialog().transform().find("Text_Dialog")->gameObject().getComponent<engine::Text>()->text, "观看视频解锁");
  EXPECT_TRUE(host->calls.empty());
  EXPECT_EQ(timeScale(), 1.0f);

  press(dialog(), "Button_Yes");
  EXPECT_FALSE(dialog().activeSelf());
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_EQ(host->calls, (std::vector<Call>{{"ADShowReward", {"Reward"}}}));
  answer("Reward");
  EXPECT_EQ(granted, 1);
}

TEST_F(RewardVideoTest, NoHidesTheDialogAndKeepsTheRewardWaiting) {
  ad->SetAdTagToTrue();
  int granted = 0;
  ad->ShowRewardPanel("观看视频解锁", counting(granted));
  // Showing the dialog again before an answer would reveal handlers added on each show: one press
  // of yes would then call the host more than once.
  ad->ShowRewardPanel("观看视频解锁", counting(granted));
  press(dialog(), "Button_No");
  EXPECT_FALSE(dialog().activeSelf());
  EXPECT_TRUE(host->calls.empty());
  EXPECT_EQ(timeScale(), 1.0f);

  ad->ShowRewardPanel("观看视频解锁", counting(granted));
  press(dialog(), "Button_Yes");
  // The buttons were given their handlers once, however often the dialog was shown.
  EXPECT_EQ(host->calls.size(), 1u);
  // Three requests were made with the same counter, but one success grants once: a new request
  // replaces the waiting action instead of queueing behind it.
  answer("Reward");
  EXPECT_EQ(granted, 1);
}

TEST_F(RewardVideoTest, TheOneTextFormShowsTheDialogAndAsksForAVideoThatGrantsNothing) {
  ad->SetAdTagToTrue();
  int granted = 0;
  ad->ShowRewardPanel("", counting(granted));
  // This form takes no action and drops the one still waiting. It also asks the host at once,
  // without waiting for yes, hence two calls in all.
  ad->ShowRewardPanel("看视频");
  EXPECT_TRUE(dialog().activeSelf());
  EXPECT_EQ(host->calls.size(), 2u);
  answer("Reward");
  EXPECT_EQ(granted, 0);
}

TEST_F(RewardVideoTest, ARewardWhoseRequesterIsGoneIsNotRun) {
  ad->SetAdTagToTrue();
  int granted = 0, ended = 0;
  engine::GameObject& shop = world.createObject("Shop");
  ad->RewardVideoEndCallback.subscribe(shop, "count", [&] { ++ended; });
  // Both the reward and the subscription belong to `shop`, so destroying it must silence both.
  // Time must still return to 1, or the game would stay stopped for a requester that no longer
  // exists.
  ad->ShowRewardPanel("", OwnedAction(shop, [&] { ++granted; }));
  world.destroy(shop);
  frames(1);
  answer("Reward");
  EXPECT_EQ(granted, 0);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(RewardVideoTest, AGrantThatAsksForAnotherVideoKeepsItsNewReward) {
  ad->SetAdTagToTrue();
  int second = 0;
  // The inner request is made while the outer action is running. If the bridge emptied its slot
  // after the run instead of before, it would wipe the new action and `second` would stay 0.
  ad->ShowRewardPanel("", OwnedAction([&] { ad->ShowRewardPanel("", OwnedAction([&] { ++second; })); }));
  answer("Reward");
  answer("Reward");
  EXPECT_EQ(second, 1);
}

TEST_F(RewardVideoTest, TheLoopDialogIsOfferedOutsideTheFirstSceneOnly) {
  // A scene loaded from a file outside the build list has no build index 0.
  ad->ShowLoopDialog();
  engine::GameObject& loop = ad->transform().find("CustomCanvas/Panel/LoopDialog")->gameObject();
  EXPECT_TRUE(loop.activeSelf());
  EXPECT_EQ(host->methods(), (std::vector<std::string>{"ADShowNative"}));

  ad->SetAdTagToTrue();
  press(loop, "Button_Yes");
  EXPECT_FALSE(loop.activeSelf());
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_EQ(host->calls.back(), (Call{"ADShowReward", {"Reward"}}));
  answer("Reward");

  ad->ShowLoopDialog();
  press(loop, "Button_No");
  EXPECT_FALSE(loop.activeSelf());
  // The list covers both rounds: showing the dialog asks for ADShowNative each time, yes adds
  // ADShowReward, and no adds ADShowChaPing.
  EXPECT_EQ(host->methods(),
            (std::vector<std::string>{"ADShowNative", "ADShowReward", "ADShowNative", "ADShowChaPing"}));
}

TEST_F(RewardVideoTest, TheTimedPanelStaysFourRealSecondsWhateverTheTimeScale) {
  engine::GameObject& panel = world.createObject("LoadingPanle");
  panel.setActive(false);
  // With time stopped, a wait counted in scaled time would never end. The checks at 3.9 and 4.1
  // seconds enclose the four seconds from both sides.
  world.time().setTimeScale(0.0f);
  ad->Loading(engine::Handle<engine::GameObject>(panel));
  EXPECT_TRUE(panel.activeSelf());
  seconds(3.9);
  EXPECT_TRUE(panel.activeSelf());
  seconds(0.2);
  EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace publisher_test
