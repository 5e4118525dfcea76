// The reward chest: when it may be offered, how taps, the slow drain and a rewarded video fill its bar,
// what opening it grants, and which panel suits the screen.
#include "PublisherWorld.h"
#include "engine/anim/Animator.h"
#include "engine/core/Maths.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/publisher/ADButton.h"
#include "game/publisher/ChestPanel.h"

namespace publisher_test {
namespace {

using Orvo::AdModule::AdModuleManager;
using Orvo::AdModule::ChestPanel;
using game::OwnedAction;

// Follows the reward chest from the manager's decision to offer it, through the filling of the
// bar, to the grant. The manager picks one of two panels, for landscape or portrait, and taps add
// to that panel's target while its bar moves after it. When the chest opens, the stored reward is
// run and a tip appears a little later. The tests steer time closely, since the offer, the
// cool-down, the drain and the tip all depend on it. Without a connected host the landscape panel
// is the usual one.
class RewardChestTest : public PublisherWorld {
 protected:
  AdModuleManager& chest() { return *copy("reward_chest").getComponent<AdModuleManager>(); }
  /// The bridge and a host that reports adverts on.
  void device(bool enableAD = true) {
    host->instanceBools["EnableAD"] = enableAD;
    connect();
    // The tag is switched on even for device(false), so when no video is asked for there, the
    // reason is the host's EnableAD and not the bridge's tag.
    bridge().SetAdTagToTrue();
  }
  // A handle whose panel is missing or destroyed counts as not shown, so this may be asked of a
  // manager without panels.
  static bool shown(const engine::Handle<ChestPanel>& panel) { return panel && panel->gameObject().activeSelf(); }
  static float bar(const ChestPanel& panel) { return panel.progressBar->fillAmount; }
  // One frame follows each press, so 40 taps take about two thirds of a second and leave no pause
  // long enough for the drain to start.
  void tap(ChestPanel& panel, int times) {
    for (int i = 0; i < times; ++i) {
      panel.openChestButton->press();
      frames(1);
    }
  }
  static engine::GameObject& tip(ChestPanel& panel) { return *panel.TipRewardPanel; }
  static std::string tipText(ChestPanel& panel) {
    return tip(panel).transform().find("RewardText")->gameObject().getComponent<engine::Text>()->text;
  }
  std::vector<Call> chestVideos() const { return host->callsOf("ADShowReward"); }
};

TEST_F(RewardChestTest, TheGateHoldsTheChestBackForEachOfItsThreeReasons) {
  struct Case {
    const char* name;
    std::function<void(AdModuleManager&, engine::Prefs&)> setUp;
    bool shows;
  };
  // Each reason is tried with its option on and off: the stored mark counts only with
  // showChestOnlyOnce, and a remaining timer only with showChestHaveCD. The advert switch counts
  // only with activeByEnableAD.
  const std::vector<Case> cases = {
      {"no limits", [](AdModuleManager&, engine::Prefs&) {}, true},
      {"only once, not shown yet", [](AdModuleManager& m, engine::Prefs&) { m.showChestOnlyOnce = true; }, true},
      {"only once, shown before",
       [](AdModuleManager& m, engine::Prefs& p) {
         m.showChestOnlyOnce = true;
         p.setInt("HasBeenShowChestPanel", 1);
       },
       false},
      {"shown before, option off", [](AdModuleManager&, engine::Prefs& p) { p.setInt("HasBeenShowChestPanel", 1); }, true},
      {"adverts off", [](AdModuleManager& m, engine::Prefs&) { m.activeByEnableAD = true; }, false},
      {"adverts on",
       [](AdModuleManager& m, engine::Prefs&) {
         m.activeByEnableAD = true;
         m.EnableAD = true;
       },
       true},
      {"cooling down",
       [](AdModuleManager& m, engine::Prefs&) {
         m.showChestHaveCD = true;
         m.chestCDTimer = 0.5f;
       },
       false},
      {"cool-down left over, option off", [](AdModuleManager& m, engine::Prefs&) { m.chestCDTimer = 0.5f; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The preferences outlive the manager of each pass, so a mark written by an earlier case would
    // hold back a later one.
    prefs->deleteAll();
    AdModuleManager& manager = chest();
    c.setUp(manager, *prefs);
    manager.ShowChestPanel();
    EXPECT_EQ(shown(manager.chestPanel_H), c.shows);
    EXPECT_EQ(manager.currentChestPanel.get() == manager.chestPanel_H.get(), c.shows);
    if (c.shows && manager.showChestOnlyOnce) {
      // Showing the chest writes the mark itself; that is what closes the gate for the next time.
      EXPECT_EQ(prefs->getInt("HasBeenShowChestPanel"), 1);
    }
    // A manager that finds another one alive removes itself, so the old one has to be gone before
    // the next case.
    world.destroy(manager.gameObject());
    frames(1);
  }
}

TEST_F(RewardChestTest, ShownOnceBeforeTheDelayedOfferNeverComes) {
  prefs->setInt("HasBeenShowChestPanel", 1);
  AdModuleManager& manager = chest();
  manager.showChestOnlyOnce = true;
  manager.ShowChestPanel(0.3f);
  // Far longer than the 0.3 s delay, so the offer is not merely late.
  seconds(2.0);
  EXPECT_FALSE(shown(manager.chestPanel_H));
}

TEST_F(RewardChestTest, TheDelayedOfferIsJudgedWhenItIsMade) {
  AdModuleManager& manager = chest();
  manager.showChestOnlyOnce = true;
  manager.ShowChestPanel(0.3f);
  // The mark is set while the delay is running. The offer had already passed the gate when it was
  // made, so the panel still comes; in the test above the mark was there first and it never does.
  prefs->setInt("HasBeenShowChestPanel", 1);
  // 13 frames of 0.02 s give 0.26 s, still inside the delay; five more give 0.36 s.
  seconds(0.26);
  EXPECT_FALSE(shown(manager.chestPanel_H));
  seconds(0.1);
  EXPECT_TRUE(shown(manager.chestPanel_H));
}

TEST_F(RewardChestTest, TheCoolDownRunsInPhysicsTimeOnly) {
  AdModuleManager& manager = chest();
  manager.showChestHaveCD = true;
  manager.ShowChestPanel();
  ASSERT_TRUE(shown(manager.chestPanel_H));
  // The timer is loaded when the chest is shown and not when it is closed, so the time spent on
  // the open panel counts towards the 300 seconds.
  EXPECT_EQ(manager.chestCDTimer, 300.0f);
  manager.chestPanel_H->ClosePanel();

  // With the time scale at 0 no physics steps run. Five real seconds pass and the timer does not
  // move.
  world.time().setTimeScale(0.0f);
  seconds(5.0);
  EXPECT_EQ(manager.chestCDTimer, 300.0f);
  world.time().setTimeScale(1.0f);

  // About one second of the 300 is left after this, so the offer is refused; another 1.1 s uses it
  // up.
  seconds(299.0);
  manager.ShowChestPanel();
  EXPECT_FALSE(shown(manager.chestPanel_H));
  seconds(1.1);
  manager.ShowChestPanel();
  EXPECT_TRUE(shown(manager.chestPanel_H));
}

TEST_F(RewardChestTest, TheChestIsOfferedThreeSecondsAfterTheSceneStarts) {
  AdModuleManager& manager = chest();
  manager.showChestOnGameStart = true;
  // ShowChestPanel is not called in this test: the manager makes the offer itself, between 2.9 s
  // and 3.1 s.
  seconds(2.9);
  EXPECT_FALSE(shown(manager.chestPanel_H));
  seconds(0.2);
  EXPECT_TRUE(shown(manager.chestPanel_H));
}

TEST_F(RewardChestTest, FortyTapsOpenTheChestWithoutAdverts) {
  AdModuleManager& manager = chest();
  int granted = 0;
  manager.AddChestPanelReward(OwnedAction([&] { ++granted; }), "恭喜你解锁新关卡");
  manager.ShowChestPanel();
  ChestPanel& panel = *manager.chestPanel_H;

  // Each tap is worth 0.025, so 39 taps reach 0.975 and the fortieth reaches 1.
  tap(panel, 39);
  // Gives the bar time to catch up with its target. Ten frames are about 0.17 s, too short a pause
  // for the drain to take anything away.
  frames(10);
  EXPECT_FALSE(panel.chestIsOpen);
  EXPECT_LT(bar(panel), 0.99f);
  tap(panel, 1);
  frames(20);
  EXPECT_TRUE(panel.chestIsOpen);
  EXPECT_EQ(granted, 1);
  EXPECT_FALSE(tip(panel).activeSelf());
  // The reward is granted at the opening, but the tip follows after a pause, so a caller must not
  // expect both in the same frame.
  seconds(0.6);
  EXPECT_TRUE(tip(panel).activeSelf());
  EXPECT_EQ(tipText(panel), "恭喜你解锁新关卡");
  seconds(2.0);
  // The chest stays open and full for two more seconds, and the reward must not be run again in
  // that time.
  EXPECT_EQ(granted, 1);

  tip(panel).transform().find("OkButton")->gameObject().getComponent<engine::Button>()->press();
  EXPECT_FALSE(shown(manager.chestPanel_H));
  EXPECT_FALSE(tip(panel).activeSelf());
}

TEST_F(RewardChestTest, BetweenTapsTheTargetDrainsOneHundredthPerSecond) {
  AdModuleManager& manager = chest();
  manager.ShowChestPanel();
  ChestPanel& panel = *manager.chestPanel_H;
  tap(panel, 4);
  EXPECT_NEAR(panel.fillAmountTarget, 0.1f, 1e-6f);
  // The drain waits after the last tap. With 0.28 s gone the target is still the full 0.1 from
  // four taps.
  seconds(0.28);
  EXPECT_NEAR(panel.fillAmountTarget, 0.1f, 1e-6f);
  seconds(2.0);
  // Two seconds at 0.01 per second take it to about 0.08. The tolerance leaves room for the moment
  // within these two seconds at which the drain begins.
  EXPECT_NEAR(panel.fillAmountTarget, 0.1f - 0.01f * 2.0f, 0.0005f);
  // The remaining 0.08 would be gone in 8 s. Running for 20 s shows that the target stops at 0 and
  // does not go below it.
  seconds(20.0);
  EXPECT_EQ(panel.fillAmountTarget, 0.0f);
  EXPECT_NEAR(bar(panel), 0.0f, 1e-4f);
}

TEST_F(RewardChestTest, ANewShowingStartsFromAnEmptyBar) {
  AdModuleManager& manager = chest();
  manager.ShowChestPanel();
  ChestPanel& panel = *manager.chestPanel_H;
  tap(panel, 40);
  frames(30);
  ASSERT_TRUE(panel.chestIsOpen);
  // The open chest is closed first; the next showing has to clear the open flag, the bar and the
  // target together, or it would begin as an already opened chest.
  panel.ClosePanel();
  manager.ShowChestPanel();
  EXPECT_FALSE(panel.chestIsOpen);
  EXPECT_EQ(bar(panel), 0.0f);
  EXPECT_EQ(panel.fillAmountTarget, 0.0f);
}

TEST_F(RewardChestTest, TheChestAnimationQuickensWithTheBar) {
  AdModuleManager& manager = chest();
  manager.ShowChestPanel();
  ChestPanel& panel = *manager.chestPanel_H;
  // One fill from each of the four speed ranges, well away from their edges; the exact limits are
  // not fixed by this test.
  for (const auto& [fill, speed] : {std::pair{0.1f, 1.0f}, std::pair{0.3f, 1.5f}, std::pair{0.6f, 2.0f}, std::pair{0.8f, 2.5f}}) {
    panel.progressBar->fillAmount = fill;
    // The bar moves towards its target, so both get the same value; otherwise the fill would drift
    // during the step that sets the speed.
    panel.fillAmountTarget = fill;
    seconds(0.02);
    EXPECT_EQ(panel.chestAnim->speed, speed) << "fill " << fill;
  }
}

TEST_F(RewardChestTest, AQuarterAsksForExactlyOneChestVideoPerShowing) {
  device();
  AdModuleManager& manager = chest();
  int granted = 0;
  manager.AddChestPanelReward(OwnedAction([&] { ++granted; }), "宝箱奖励");
  frames(1);
  ASSERT_TRUE(manager.EnableAD);
  manager.ShowChestPanel();
  ChestPanel& panel = *manager.chestPanel_H;
  ASSERT_TRUE(panel.adTag);

  // 12 taps give 0.3, which is past the quarter. The frames after them let the bar itself get
  // there.
  tap(panel, 12);
  frames(20);
  EXPECT_EQ(chestVideos(), (std::vector<Call>{{"ADShowReward", {"宝箱激励"}}}));
  // The target goes on to about 0.4, still past the quarter, and no second request may follow in
  // the same showing.
  tap(panel, 4);
  EXPECT_EQ(chestVideos().size(), 1u);

  // A failed video fills the bar all the same.
  host->answer("AdEmpty", "ReceiveRewardFromAndroid", "fail");
  // 16 taps alone would leave the bar far from full, so the opening within this second comes from
  // the video's answer.
  frames(60);
  EXPECT_TRUE(panel.chestIsOpen);
  EXPECT_EQ(granted, 1);

  // Closing and showing again makes the request available once more, hence two in all.
  panel.ClosePanel();
  manager.ShowChestPanel();
  tap(panel, 12);
  frames(20);
  EXPECT_EQ(chestVideos().size(), 2u);
}

TEST_F(RewardChestTest, WithAdvertsOffTheChestOnlyNotesItAndFillsByTaps) {
  device(false);
  AdModuleManager& manager = chest();
  frames(1);
  manager.ShowChestPanel();
  ChestPanel& panel = *manager.chestPanel_H;
  tap(panel, 12);
  frames(10);
  EXPECT_TRUE(chestVideos().empty());
  // The note appears more than once: a refusal does not use up the request, and the chest tries
  // again while the bar is past the quarter.
  EXPECT_GT(log.count("未启用广告 EnableAD:False"), 1);
  // With the 12 from before this makes 40. The ten frames in between are too short for the drain
  // to cost a tap.
  tap(panel, 28);
  frames(30);
  EXPECT_TRUE(panel.chestIsOpen);
}

TEST_F(RewardChestTest, APanelRemovedWithItsSceneHearsNoLaterVideo) {
  device();
  AdModuleManager& manager = chest();
  frames(1);
  manager.ShowChestPanel();
  tap(*manager.chestPanel_H, 12);
  frames(20);
  // The panel subscribes to the bridge when it asks for the video. The bridge outlives the panel,
  // so the subscription has to end with the panel.
  EXPECT_EQ(game::AdEmptyState::of(world).Instance->RewardVideoEndCallback.count(), 1u);
  world.destroy(manager.gameObject());
  frames(1);
  EXPECT_EQ(game::AdEmptyState::of(world).Instance->RewardVideoEndCallback.count(), 0u);
  // The answer comes after the panel is gone. A callback left behind would now run on a destroyed
  // panel.
  host->answer("AdEmpty", "ReceiveRewardFromAndroid", "Reward");
  EXPECT_NO_THROW(frames(1));
}

TEST_F(RewardChestTest, APortraitScreenGetsThePortraitPanel) {
  connect();
  AdModuleManager& manager = chest();
  // With a host connected the shape of the screen decides: 720 by 1280 is taller than wide and
  // gives the portrait panel, and 1280 by 720 gives the landscape one.
  world.input().setScreenSize({720.0f, 1280.0f});
  manager.ShowChestPanel();
  EXPECT_TRUE(shown(manager.chestPanel_V));
  EXPECT_FALSE(shown(manager.chestPanel_H));
  manager.chestPanel_V->ClosePanel();
  world.input().setScreenSize({1280.0f, 720.0f});
  manager.ShowChestPanel();
  EXPECT_TRUE(shown(manager.chestPanel_H));
}

TEST_F(RewardChestTest, WithoutAHostTheDebugOrientationChoosesThePanel) {
  using O = engine::ScreenOrientation;
  // Only Portrait itself chooses the portrait panel. PortraitUpsideDown, Unknown and AutoRotation
  // fall to landscape along with the two landscape values.
  for (const auto& [orientation, portrait] :
       {std::pair{O::Portrait, true}, std::pair{O::PortraitUpsideDown, false}, std::pair{O::LandscapeLeft, false},
        std::pair{O::LandscapeRight, false}, std::pair{O::Unknown, false}, std::pair{O::AutoRotation, false}}) {
    SCOPED_TRACE(static_cast<int>(orientation));
    AdModuleManager& manager = chest();
    manager.debugScreenOrientation = orientation;
    manager.ShowChestPanel();
    EXPECT_EQ(shown(manager.chestPanel_V), portrait);
    EXPECT_EQ(shown(manager.chestPanel_H), !portrait);
    world.destroy(manager.gameObject());
    frames(1);
  }
}

TEST_F(RewardChestTest, ARewardGivenToOneOrientationIsLostToTheOther) {
  AdModuleManager& manager = chest();
  int granted = 0;
  manager.debugScreenOrientation = engine::ScreenOrientation::Portrait;
  // The reward is stored in the panel that suits the screen at this moment and not in the manager.
  // When the orientation changes, the other panel opens without it.
  manager.AddChestPanelReward(OwnedAction([&] { ++granted; }), "竖屏奖励");
  manager.debugScreenOrientation = engine::ScreenOrientation::LandscapeLeft;
  manager.ShowChestPanel();
  tap(*manager.chestPanel_H, 40);
  seconds(1.0);
  EXPECT_TRUE(manager.chestPanel_H->chestIsOpen);
  EXPECT_EQ(granted, 0);
}

TEST_F(RewardChestTest, HidingWaitsTheSecondsGivenOrHidesAtOnceWhenTheyAreNoNumber) {
  AdModuleManager& manager = chest();
  manager.ShowChestPanel();
  // Spaces around the number are accepted. 1.4 s is short of the 1.5 s asked for, and 1.6 s is
  // past it.
  manager.HideChestPanel(" 1.5 ");
  seconds(1.4);
  EXPECT_TRUE(shown(manager.chestPanel_H));
  seconds(0.2);
  EXPECT_FALSE(shown(manager.chestPanel_H));

  // The text must be a number as a whole: "1,5" and "1.5s" are not read as far as they go but hide
  // the panel at once, with one log line.
  for (const char* text : {"soon", "", "1,5", "1.5s"}) {
    SCOPED_TRACE(text);
    manager.ShowChestPanel();
    log.clear();
    manager.HideChestPanel(text);
    EXPECT_FALSE(shown(manager.chestPanel_H));
    EXPECT_EQ(log.lines().size(), 1u);
  }
}

TEST_F(RewardChestTest, TheHostSwitchesAdvertsWithTheTextTrueInAnyCase) {
  // Only the case of the letters is ignored. " true" with a leading space is refused, unlike the
  // seconds of HideChestPanel, where spaces do no harm, and "1" does not count as on.
  AdModuleManager& manager = chest();
  for (const auto& [text, on] : {std::pair{"true", true}, std::pair{"True", true}, std::pair{"TRUE", true},
                                std::pair{"false", false}, std::pair{"1", false}, std::pair{"yes", false},
                                std::pair{"", false}, std::pair{" true", false}}) {
    manager.SetEnableAD(text);
    EXPECT_EQ(manager.EnableAD, on) << "\"" << text << "\"";
  }
}

TEST_F(RewardChestTest, TheManagerReadsTheHostsAdvertSwitchWhenItsSceneStarts) {
  // The host needs its answer before the manager's first frame, since the switch is read when the
  // manager starts.
  host->instanceBools["EnableAD"] = true;
  connect();
  AdModuleManager& manager = chest();
  frames(1);
  EXPECT_TRUE(manager.EnableAD);
  EXPECT_TRUE(log.contains("获取 EnableAD:True"));
  EXPECT_TRUE(log.contains("EnableAD : True"));
}

TEST_F(RewardChestTest, AFailedReadOfTheSwitchIsLoggedAndChangesNothing) {
  connect();
  AdModuleManager& manager = chest();
  // Set to true beforehand, so a failed read that was taken as false would show.
  manager.EnableAD = true;
  frames(1);
  EXPECT_TRUE(manager.EnableAD);
  // The line reporting a value that was read must be missing, while the failure and the final
  // state are still logged.
  EXPECT_FALSE(log.contains("获取 EnableAD"));
  EXPECT_TRUE(log.contains("EnableAD"));
  EXPECT_TRUE(log.contains("EnableAD : True"));
}

TEST_F(RewardChestTest, OneManagerPerSceneAndABareOneWhenNoneIsThere) {
  // Nothing has been created yet, so Instance makes a manager of its own, without panels. Showing
  // and adding rewards must then do nothing and not fail.
  AdModuleManager& bare = AdModuleManager::Instance(world);
  EXPECT_FALSE(bare.chestPanel_H);
  EXPECT_NO_THROW(bare.ShowChestPanel());
  EXPECT_NO_THROW(bare.AddChestPanelReward(OwnedAction([] {}), "x"));
  EXPECT_FALSE(bare.currentChestPanel);

  // This one has panels, yet it is the one to go: the manager that came first stays, even a bare
  // one.
  AdModuleManager& second = chest();
  engine::Handle<AdModuleManager> secondHandle(second);
  frames(1);
  EXPECT_FALSE(secondHandle);
  EXPECT_EQ(&AdModuleManager::Instance(world), &bare);
}

TEST_F(RewardChestTest, ARowRewardUnlocksTheFirstButtonStillShown) {
  engine::GameObject& row = world.createObject("Row");
  auto button = [&](const std::string& key) {
    // woken sets the key before awake runs, so the button already has its own key when it wakes.
    return engine::Handle<game::ADButton>(woken<game::ADButton>(
        key, [&](game::ADButton& b) {
          b.adKeyType = game::AdKeyType::Input;
          b.key = key;
        },
        &row.transform()));
  };
  const auto gone = button("levelA");
  const auto first = button("levelB");
  const auto second = button("levelC");
  // The first button is hidden, so the reward passes over it to levelB. Exactly one key is
  // written, and levelC stays for a later chest.
  gone->gameObject().setActive(false);

  AdModuleManager& manager = chest();
  manager.AddChestPanelReward({gone, first, second}, "恭喜你解锁新关卡");
  manager.ShowChestPanel();
  tap(*manager.chestPanel_H, 40);
  seconds(1.0);
  EXPECT_EQ(prefs->getInt("levelA"), 0);
  EXPECT_EQ(prefs->getInt("levelB"), 1);
  EXPECT_EQ(prefs->getInt("levelC"), 0);
  // Unlocking also hides the button, so it would be passed over the next time the row is searched.
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_TRUE(second->gameObject().activeSelf());
  EXPECT_EQ(tipText(*manager.chestPanel_H), "恭喜你解锁新关卡");
}

}  // namespace
}  // namespace publisher_test
