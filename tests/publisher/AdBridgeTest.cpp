// The bridge's side of the host: which host method each operation calls, with which log line, the phone
// maker rules, the one live bridge, and failures that never reach the game.
#include "PublisherWorld.h"
#include "engine/core/SceneManager.h"
#include "game/publisher/AdvertisingSystem.h"

namespace publisher_test {
namespace {

using game::AdEmpty;
using Platform = AdEmpty::platformName;

// Drives the advert bridge against a recording host and compares what the host was asked, and what
// was logged, with exact expected lists. liveBridge prepares most cases: it connects the host,
// makes the bridge from its template, runs one frame and then empties both records, so that a
// comparison holds only what the test itself caused. The platform and the live instance are kept
// in the world's AdEmptyState, which the tests read and sometimes write directly. A host field
// that matters to the bridge has to be set before the bridge is made, because the platform is read
// while it is being created.
class AdBridgeTest : public PublisherWorld {
 protected:
  AdEmpty& liveBridge(const char* platformField = nullptr) {
    // Set ahead of connect() and bridge(), since a later change to the field would not reach the
    // platform already stored. With nullptr the host has no such field and the read fails.
    if (platformField) host->staticStrings["platformName"] = platformField;
    connect();
    AdEmpty& ad = bridge();
    // Lets the bridge's start run before the records are emptied; otherwise its start-up reads and
    // log lines could mix with those of the operation under test.
    frames(1);
    host->calls.clear();
    log.clear();
    return ad;
  }
};

TEST_F(AdBridgeTest, ThePlatformComesFromTheHostsFieldAndUnknownTextsLeaveVivo) {
  struct Case {
    const char* field;  // nullptr: the host has no such field
    Platform expected;
  };
  // The match is exact: "oppo" in small letters counts as unknown just as "HUAWEI" does. An
  // unknown text, an empty one and a missing field all end at VIVO.
  for (const Case c : {Case{"MI", Platform::MI}, Case{"VIVO", Platform::VIVO}, Case{"OPPO", Platform::OPPO},
                       Case{"oppo", Platform::VIVO}, Case{"HUAWEI", Platform::VIVO}, Case{"", Platform::VIVO},
                       Case{nullptr, Platform::VIVO}}) {
    SCOPED_TRACE(c.field ? c.field : "(no field)");
    // Each case gets its own world because the platform is stored per world. In a shared one, the
    // OPPO stored by the third case would still be there when "oppo" is tried, and the second
    // bridge would be a duplicate.
    engine::World device(engine::WorldConfig{.assetsDir = GARRISON_SOURCE_ASSETS, .prefs = nullptr});
    auto phone = std::make_shared<engine::RecordingHost>();
    if (c.field) phone->staticStrings["platformName"] = c.field;
    engine::HostBridge::of(device).install(phone);
    device.instantiate(*device.assets().load<engine::Template>("templates/publisher/ad_bridge.json"));
    EXPECT_EQ(game::AdEmptyState::of(device).platform, c.expected);
    EXPECT_EQ(game::AdEmpty::CurrentPlatform(device), c.expected);
    // One read in all, although CurrentPlatform was asked just before: it answers from the stored
    // state and does not go back to the host.
    EXPECT_EQ(phone->fieldReads, (std::vector<std::string>{"platformName"}));
  }
}

TEST_F(AdBridgeTest, OnOppoTheInterstitialBecomesOneNativeAdvert) {
  AdEmpty& ad = liveBridge("OPPO");
  // A plain ADShowNative(false) is refused on OPPO, so the conversion has to get past that rule by
  // itself. The log shows the native request first and the note about the conversion after it.
  ad.ADShowChaPing();
  EXPECT_EQ(host->calls, (std::vector<Call>{{"ADShowNative", {}}}));
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"ADShowNative", "OPPO平台插屏自动转化为原生"}));

  host->calls.clear();
  // The static form goes straight to the host's interstitial. The platform is still OPPO here, so
  // the conversion belongs to the member function alone.
  AdEmpty::ADShowChaPing_Static(world);
  EXPECT_EQ(host->calls, (std::vector<Call>{{"ADShowChaPing", {}}}));
}

TEST_F(AdBridgeTest, ElsewhereTheInterstitialIsAnInterstitial) {
  for (const char* platform : {"VIVO", "MI"}) {
    SCOPED_TRACE(platform);
    // Written straight into the world's state before the bridge is made; the host has no
    // platformName field in this test.
    game::AdEmptyState::of(world).platform = std::string(platform) == "MI" ? Platform::MI : Platform::VIVO;
    AdEmpty& ad = liveBridge();
    ad.ADShowChaPing();
    EXPECT_EQ(host->calls, (std::vector<Call>{{"ADShowChaPing", {}}}));
    // The old bridge must be gone before the next pass makes its own, because a bridge that finds
    // a live one removes itself. The frame gives the destruction time to take effect.
    world.destroy(ad.gameObject());
    frames(1);
  }
}

TEST_F(AdBridgeTest, NativeAdvertsOffTheMiChannelNeedTheCallersYes) {
  struct Case {
    Platform platform;
    bool apply;
    bool called;
  };
  AdEmpty& ad = liveBridge();
  // The call goes out when the platform is MI or the caller says yes. VIVO with false gives no
  // call, MI with false gives one, and VIVO with true gives one.
  for (const Case c : {Case{Platform::VIVO, false, false}, Case{Platform::OPPO, false, false},
                       Case{Platform::MI, false, true}, Case{Platform::VIVO, true, true},
                       Case{Platform::MI, true, true}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.platform)) + (c.apply ? " apply" : " no apply"));
    game::AdEmptyState::of(world).platform = c.platform;
    host->calls.clear();
    log.clear();
    ad.ADShowNative(c.apply);
    EXPECT_EQ(host->calls.size(), c.called ? 1u : 0u);
    // The refusal note and the host call exclude each other: a refused request logs the note, and
    // a request that goes through must not.
    EXPECT_EQ(log.contains("非小米平台，原生已禁用"), !c.called);
  }
  host->calls.clear();
  // VIVO is the platform where the member function would need a yes. The static form takes no such
  // argument and still reaches the host.
  game::AdEmptyState::of(world).platform = Platform::VIVO;
  AdEmpty::ADShowNative_Static(world);
  EXPECT_EQ(host->calls, (std::vector<Call>{{"ADShowNative", {}}}));
}

TEST_F(AdBridgeTest, EveryOperationCallsItsHostMethodAfterItsLogLine) {
  AdEmpty& ad = liveBridge();
  // The whole table runs with the tag on, so it says nothing about how an operation behaves with
  // the tag off.
  ad.AdTag = true;
  struct Case {
    const char* name;
    std::function<void()> run;
    Call call;
    const char* logLine;  // nullptr: none
  };
  // The host's names are not always the bridge's: ADShowMoreExciting calls MoreExciting,
  // SignoutOnlyAccount calls SignOutOnlyAccount with a capital O, and Btn_CloseNativeAd calls
  // DestroyNativeAd but logs CloseNativeAd. A renamed call would fail on a real host without an
  // error in the game, so these texts are kept exact. The interstitial and the native advert are
  // left to the tests above because their calls depend on the platform.
  const std::vector<Case> cases = {
      {"ADShowKaiPing", [&] { ad.ADShowKaiPing(); }, {"ADShowKaiPing", {}}, "ADShowKaiPing"},
      {"ADShowKaiPing_Static", [&] { AdEmpty::ADShowKaiPing_Static(world); }, {"ADShowKaiPing", {}}, "ADShowKaiPing"},
      {"ADShowBanner", [&] { ad.ADShowBanner(); }, {"ADShowBanner", {}}, "ADShowBanner"},
      {"ADShowBanner_Static", [&] { AdEmpty::ADShowBanner_Static(world); }, {"ADShowBanner", {}}, "ADShowBanner"},
      {"ADShowReward", [&] { ad.ADShowReward("宝箱激励"); }, {"ADShowReward", {"宝箱激励"}}, "ADShowReward:宝箱激励"},
      {"ADShowNative_IntervalTime", [&] { ad.ADShowNative_IntervalTime(); }, {"ADShowNative_IntervalTime", {}},
       "ADShowNative_IntervalTime"},
      {"ADShowNative_IntervalTime_Static", [&] { AdEmpty::ADShowNative_IntervalTime_Static(world); },
       {"ADShowNative_IntervalTime", {}}, "ADShowNative_IntervalTime"},
      {"ADShowNative_IntervalNumber", [&] { ad.ADShowNative_IntervalNumber(); }, {"ADShowNative_IntervalNumber", {}},
       "ADShowNative_IntervalNumber"},
      {"ADShowNative_IntervalNumber_Static", [&] { AdEmpty::ADShowNative_IntervalNumber_Static(world); },
       {"ADShowNative_IntervalNumber", {}}, "ADShowNative_IntervalNumber"},
      {"ADShowQuit", [&] { ad.ADShowQuit(); }, {"ADShowQuit", {}}, nullptr},
      {"ADShowQuit_Static", [&] { AdEmpty::ADShowQuit_Static(world); }, {"ADShowQuit", {}}, nullptr},
      {"ADShowMoreExciting", [&] { ad.ADShowMoreExciting(); }, {"MoreExciting", {}}, "ADShowMoreExciting"},
      {"ADShowMoreExciting_Static", [&] { AdEmpty::ADShowMoreExciting_Static(world); }, {"MoreExciting", {}},
       "ADShowMoreExciting"},
      {"ADShowMobileType", [&] { ad.ADShowMobileType(); }, {"ADShowMobileType", {}}, "ADShowMobileType"},
      {"ADShowMobileType_Static", [&] { AdEmpty::ADShowMobileType_Static(world); }, {"ADShowMobileType", {}},
       "ADShowMobileType"},
      {"YinSiZhengCe", [&] { ad.YinSiZhengCe(); }, {"YinSiZhengCe", {}}, "YinSiZhengCe"},
      {"YinSiZhengCe_Static", [&] { AdEmpty::YinSiZhengCe_Static(world); }, {"YinSiZhengCe", {}}, "YinSiZhengCe"},
      {"OpenAD", [&] { ad.OpenAD(); }, {"OpenAD", {}}, "打开广告"},
      {"CloseAD", [&] { ad.CloseAD(); }, {"CloseAD", {}}, "关闭广告"},
      {"SignoutOnlyAccount", [&] { ad.SignoutOnlyAccount(); }, {"SignOutOnlyAccount", {}}, nullptr},
      {"Btn_EnableShowBanner", [&] { ad.Btn_EnableShowBanner(); }, {"EnableShowBanner", {}}, "EnableShowBanner"},
      {"Btn_DisableShowBanner", [&] { ad.Btn_DisableShowBanner(); }, {"DisableShowBanner", {}}, "DisableShowBanner"},
      {"Btn_CloseNativeAd", [&] { ad.Btn_CloseNativeAd(); }, {"DestroyNativeAd", {}}, "CloseNativeAd"},
      {"AdvertisingSystem::OpenAD", [&] { game::AdvertisingSystem::OpenAD(world); }, {"OpenAD", {}}, "打开广告"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host->calls.clear();
    log.clear();
    c.run();
    // Comparing whole lists also rules out extra calls and extra log lines. Where logLine is
    // nullptr the log has to stay empty.
    EXPECT_EQ(host->calls, (std::vector<Call>{c.call}));
    EXPECT_EQ(log.lines(), c.logLine ? std::vector<std::string>{c.logLine} : std::vector<std::string>{});
  }
}

TEST_F(AdBridgeTest, AHostWithoutTheMethodsChangesNothingAndSaysNothing) {
  // The recording host still notes a call to one of these methods but answers it as a failure.
  for (const char* method : {"ADShowKaiPing", "ADShowNative", "ADShowChaPing", "ADShowReward", "OpenAD"})
    host->failingMethods.insert(method);
  AdEmpty& ad = liveBridge();
  ad.AdTag = true;
  EXPECT_NO_THROW({
    ad.ADShowKaiPing();
    ad.ADShowNative(true);
    ad.ADShowChaPing();
    ad.ADShowReward("Reward");
    ad.OpenAD();
  });
  // Five recorded calls show that each operation did try the host; a bridge that gave up
  // beforehand would also have thrown nothing.
  EXPECT_EQ(host->calls.size(), 5u);
  // These are the same lines a working host would give, with none added for the failures.
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"ADShowKaiPing", "ADShowNative", "ADShowChaPing", "ADShowReward:Reward", "打开广告"}));
}

TEST_F(AdBridgeTest, WithoutAnyHostEveryRequestQuietlyDoesNothing) {
  // connect() is left out on purpose, so the world has no host at all, which is a different case
  // from a host whose methods fail.
  AdEmpty& ad = bridge();
  frames(1);
  ad.ADShowBanner();
  ad.ADShowChaPing();
  EXPECT_FALSE(engine::HostBridge::of(world).connected());
  EXPECT_EQ(game::AdEmptyState::of(world).platform, Platform::VIVO);
}

TEST_F(AdBridgeTest, ASecondBridgeRemovesItselfAndTheFirstKeepsItsState) {
  AdEmpty& first = liveBridge("OPPO");
  first.SetAdTagToTrue();
  EXPECT_TRUE(log.lines().empty());

  // The host now answers MI, so a second bridge that stored its own reading would change the
  // shared platform. The last check still finds OPPO.
  host->staticStrings["platformName"] = "MI";
  AdEmpty& second = bridge();
  // The handle turns empty when the object is destroyed, so it can be tested after the frame, when
  // the plain reference may no longer be used.
  engine::Handle<engine::GameObject> secondObject(second.gameObject());
  // The note is already there when the template copy returns; the object itself is looked for only
  // after the next frame.
  EXPECT_TRUE(log.contains("销毁自身"));
  frames(1);
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(game::AdEmptyState::of(world).Instance.get(), &first);
  EXPECT_TRUE(first.AdTag);
  EXPECT_EQ(game::AdEmptyState::of(world).platform, Platform::OPPO);
}

TEST_F(AdBridgeTest, TheBridgeSurvivesSceneLoads) {
  // The bridge is made after this first load, so the second load is the one it has to outlive.
  world.scenes().loadFileNow("scenes/empty.json", "first");
  AdEmpty& ad = bridge();
  frames(1);
  world.scenes().loadFileNow("scenes/empty.json", "second");
  frames(1);
  EXPECT_EQ(game::AdEmptyState::of(world).Instance.get(), &ad);
}

TEST_F(AdBridgeTest, EraseTheStoreComesBeforeTheDuplicateTest) {
  AdEmpty& first = liveBridge();
  prefs->setInt("userMoney", 120);
  engine::GameObject& duplicate = world.createObject("AdEmpty");
  // Switched off first so that awake does not run when the component is added. The flag has to be
  // set by the time setActive(true) wakes it.
  duplicate.setActive(false);
  duplicate.addComponent<AdEmpty>().deleteSavedSettings = true;
  duplicate.setActive(true);
  // Checked without a frame in between: the duplicate erases the stored 120 while waking, although
  // it is not the bridge that stays. Testing for a duplicate first would leave the key in place.
  EXPECT_EQ(prefs->keyCount(), 0);
  EXPECT_EQ(game::AdEmptyState::of(world).Instance.get(), &first);
}

TEST_F(AdBridgeTest, LogOutputGoesQuietOnceTheBridgeStarts) {
  bridge();
  // Output is still on after the bridge has been created and goes off within its first frame, so
  // the switch belongs to its start and not to its awake.
  EXPECT_FALSE(engine::log::silenced());
  frames(1);
  EXPECT_TRUE(engine::log::silenced());
  // Silencing does not stop the capture, which is why the other tests can go on comparing log
  // lines after the bridge has started.
  engine::log::info("still captured");
  EXPECT_TRUE(log.contains("still captured"));
}

}  // namespace
}  // namespace publisher_test
