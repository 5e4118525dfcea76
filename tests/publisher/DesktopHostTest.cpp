// The desktop stand-in host: the simulated rewarded video with its real-time countdown, the advert
// placeholders, the fields it reports and where it sends the privacy and more-games requests.
#include "PublisherWorld.h"
#include "engine/host/DesktopHost.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "game/publisher/PublisherTypes.h"

namespace publisher_test {
namespace {

using game::AdEmpty;
using game::OwnedAction;

// Runs the bridge against the desktop host in place of the recording one and follows a request
// from the bridge to the host and back. install puts the host into the world, adsOnBridge then
// makes the bridge and waits until the host has noticed it, and the tests look at the host's
// overlay, its call log and the game's time scale. Answers from the host come back through the
// engine's queue, so their effects are checked after one more frame. Times are kept a little short
// of, or a little past, the configured seconds.
class DesktopHostTest : public PublisherWorld {
 protected:
  engine::DesktopHost& install(bool ads, std::string platform = "") {
    engine::HostOptions options;
    options.platformName = std::move(platform);
    options.adsEnabled = ads;
    // The host sends its answers to objects by name, so these names must match the objects made
    // from the templates; a call to an unknown name is dropped.
    options.bridgeObject = game::kBridgeObjectName;
    options.privacyObject = game::kPrivacyObjectName;
    options.privacyMethod = "ShowExtraInfoPanel";
    options.moreGamesUrl = "https://garrison.invalid/more-games";
    options.rewardVideoSeconds = 3.0;
    options.placeholderSeconds = 1.0;
    auto desktop = std::make_shared<engine::DesktopHost>(options);
    engine::HostBridge::of(world).install(desktop);
    // The reference stays valid after the local pointer ends because the world's HostBridge holds
    // a share of the host. It must not be used once another host is installed.
    return *desktop;
  }
  // Call it after install. The check inside also serves the tests with adverts off: there the tag
  // must still be false after the two frames.
  AdEmpty& adsOnBridge(engine::DesktopHost& desktop) {
    AdEmpty& ad = bridge();
    frames(2);  // the host sees the bridge, then its SetAdTagToTrue arrives
    EXPECT_EQ(ad.AdTag, desktop.options().adsEnabled);
    return ad;
  }
  engine::GameObject* overlay() { return world.find("DesktopHostOverlay"); }
};

TEST_F(DesktopHostTest, AdvertsOnTellsTheBridgeOnceItExists) {
  engine::DesktopHost& desktop = install(true, "OPPO");
  // The host runs three frames with no bridge to talk to, so it has to keep looking and not give
  // up after a first try.
  frames(3);
  AdEmpty& ad = adsOnBridge(desktop);
  EXPECT_TRUE(ad.AdTag);
  EXPECT_EQ(game::AdEmptyState::of(world).platform, AdEmpty::platformName::OPPO);
  EXPECT_EQ(engine::HostBridge::of(world).instanceBool("EnableAD").value, std::optional<bool>(true));
}

TEST_F(DesktopHostTest, AdvertsOffLeaveTheTagAndReportNoPlatform) {
  engine::DesktopHost& desktop = install(false);
  AdEmpty& ad = adsOnBridge(desktop);
  EXPECT_FALSE(ad.AdTag);
  EXPECT_EQ(game::AdEmptyState::of(world).platform, AdEmpty::platformName::VIVO);
  // An optional holding false is an answer from the host; an empty optional would mean that the
  // read had failed.
  EXPECT_EQ(engine::HostBridge::of(world).instanceBool("EnableAD").value, std::optional<bool>(false));
}

TEST_F(DesktopHostTest, TheSimulatedVideoPaysWhenItsRealTimeCountdownEnds) {
  engine::DesktopHost& desktop = install(true);
  AdEmpty& ad = adsOnBridge(desktop);
  int granted = 0;
  ad.ShowRewardPanel("", OwnedAction([&] { ++granted; }));
  ASSERT_TRUE(desktop.videoPlaying());
  EXPECT_EQ(world.time().timeScale(), 0.0f);
  EXPECT_TRUE(world.find("DesktopHostOverlay/RewardVideo"));

  // The game clock is noted while the time scale is 0. It must read the same 2.9 seconds later,
  // which proves that the countdown does not use game time.
  const float gameTime = world.time().time();
  // 145 frames of 0.02 s make 2.9 s, just short of the 3 seconds; the 10 frames below bring it to
  // 3.1 s.
  seconds(2.9);
  EXPECT_TRUE(desktop.videoPlaying());
  EXPECT_EQ(world.time().time(), gameTime);
  seconds(0.2);
  EXPECT_FALSE(desktop.videoPlaying());
  // The video is over, but its answer waits in the queue until the next frame starts, so the grant
  // cannot be counted before this.
  frames(1);
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(world.time().timeScale(), 1.0f);
  EXPECT_FALSE(world.find("DesktopHostOverlay/RewardVideo"));
}

TEST_F(DesktopHostTest, ClosingTheVideoAnswersAFailureThatGrantsNothing) {
  engine::DesktopHost& desktop = install(true);
  AdEmpty& ad = adsOnBridge(desktop);
  int granted = 0, ended = 0;
  ad.RewardVideoEndCallback.subscribe(ad, "count", [&] { ++ended; });
  ad.ShowRewardPanel("", OwnedAction([&] { ++granted; }));
  seconds(1.0);
  // One second into a three-second video, so the countdown cannot have paid already.
  world.find("DesktopHostOverlay/RewardVideo/Close")->getComponent<engine::Button>()->press();
  EXPECT_NE(desktop.callLog().back().find("fail"), std::string::npos);
  frames(1);
  EXPECT_EQ(granted, 0);
  // The end callback runs after a failure too, while the reward action does not. Code that only
  // needs to know that the video is over can rely on the callback.
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(world.time().timeScale(), 1.0f);
}

TEST_F(DesktopHostTest, AVideoAskedForDirectlyGivesTheTimeScaleBack) {
  engine::DesktopHost& desktop = install(true);
  AdEmpty& ad = adsOnBridge(desktop);
  // A scale other than 1 tells giving back the earlier value from simply setting normal speed.
  world.time().setTimeScale(0.5f);
  ad.ADShowReward("宝箱激励");
  EXPECT_EQ(world.time().timeScale(), 0.0f);
  desktop.closeVideo();
  // No frame passes between closing and this check: the host itself restores the scale at once,
  // without waiting for its answer to be delivered.
  EXPECT_EQ(world.time().timeScale(), 0.5f);
}

TEST_F(DesktopHostTest, AdvertsShowALabelledPlaceholderForAMoment) {
  // Adverts are off here and the placeholders still appear, so adsEnabled does not hold these
  // calls back.
  engine::DesktopHost& desktop = install(false);
  AdEmpty& ad = adsOnBridge(desktop);
  ad.ADShowKaiPing();
  ad.ADShowBanner();
  ad.ADShowChaPing();
  // The yes is needed because the platform is VIVO, where a native request without it is refused.
  ad.ADShowNative(true);
  ad.ADShowQuit();
  for (const char* kind : {"Splash", "Banner", "Interstitial", "Native", "Quit"}) EXPECT_TRUE(desktop.placeholderShown(kind)) << kind;
  // The native placeholder goes at once on request. The other four leave by themselves once 1.1 s
  // has passed their one second.
  ad.Btn_CloseNativeAd();
  EXPECT_FALSE(desktop.placeholderShown("Native"));
  seconds(1.1);
  for (const char* kind : {"Splash", "Banner", "Interstitial", "Quit"}) EXPECT_FALSE(desktop.placeholderShown(kind)) << kind;
  EXPECT_EQ(desktop.callLog().front(), "ADShowKaiPing()");
}

TEST_F(DesktopHostTest, ThePrivacyPageIsTheGamesOwnPanel) {
  engine::DesktopHost& desktop = install(false);
  AdEmpty& ad = adsOnBridge(desktop);
  // The panel has to exist before the request, since the host answers by calling
  // ShowExtraInfoPanel on the object of that name. The call arrives with the next frame.
  engine::GameObject& panel = copy("privacy_panel");
  ad.YinSiZhengCe();
  frames(1);
  EXPECT_TRUE(panel.transform().find("ExtraInfoPanel")->gameObject().activeSelf());
  EXPECT_FALSE(desktop.placeholderShown("Privacy"));
}

TEST_F(DesktopHostTest, MoreGamesOpensItsLinkThroughTheSettings) {
  engine::DesktopHost& desktop = install(false);
  AdEmpty& ad = adsOnBridge(desktop);
  ad.ADShowMoreExciting();
  EXPECT_EQ(engine::QualitySettings::of(world).openedUrls(),
            (std::vector<std::string>{"https://garrison.invalid/more-games"}));
}

TEST_F(DesktopHostTest, AMethodTheHostDoesNotHaveFails) {
  install(false);
  // The failure comes back as false and not as an exception. The second call shows that the host
  // is connected and that only the unknown name fails.
  EXPECT_FALSE(engine::HostBridge::of(world).callVoid("ShowEverything"));
  EXPECT_TRUE(engine::HostBridge::of(world).callVoid("ADShowMobileType"));
}

}  // namespace
}  // namespace publisher_test
