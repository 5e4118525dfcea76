// Behaviours that follow the advert channel: the loading image, the OPPO-only object, the game-over hook.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/host/RecordingHost.h"
#include "engine/ui/Image.h"
#include "game/effects/GameOver.h"
#include "game/effects/HideLoadingImage.h"
#include "game/effects/plat.h"
#include "game/publisher/AdEmpty.h"

namespace {

using Platform = game::AdEmpty::platformName;

// Runs advert-channel behaviours against a world whose host only records calls. A test names a
// channel through bridgeOn, adds the behaviour to an object, then steps a frame or toggles the
// object, and reads the result from colours, active flags, captured log lines or recorded host
// calls. The bridge is created ahead of the behaviours, which get no channel from the tests
// themselves. One test leaves the bridge out to cover that case.
struct ChannelFixture : ::testing::Test {
  engine::World world;
  std::shared_ptr<engine::RecordingHost> host = std::make_shared<engine::RecordingHost>();

  // Log state outlives a single test, so it is reset on both sides and counts start from nothing.
  ChannelFixture() { engine::log::resetForTests(); }
  ~ChannelFixture() override { engine::log::resetForTests(); }
  // The bridge as the host's channel sets it up.
  game::AdEmpty& bridgeOn(const char* channel) {
    // The channel string and the host go in before the component is added, so both are there
    // whenever the component first looks.
    host->staticStrings["platformName"] = channel;
    engine::HostBridge::of(world).install(host);
    return world.createObject("AdEmpty").addComponent<game::AdEmpty>();
  }
};

// Both flags false means the channel gets the default treatment, as VIVO does.
struct ChannelCase {
  const char* channel;
  bool mi, oppo;
};

class ChannelTest : public ChannelFixture, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(ChannelTest, LoadingImageIsBlackOnlyOnMi) {
  bridgeOn(GetParam().channel);
  auto& image = world.createObject("LoadingImage").addComponent<engine::Image>();
  // The starting grey is neither black nor white, so both expected outcomes need a real change of
  // colour.
  image.color = engine::Color(0.3f, 0.3f, 0.3f, 0.5f);
  world.createObject("LoadingImage2").addComponent<engine::Image>();
  image.gameObject().addComponent<game::HideLoadingImage>();
  world.frame(0.1);
  EXPECT_EQ(image.color, GetParam().mi ? engine::Color::black() : engine::Color::white()) << GetParam().channel;
}

TEST_P(ChannelTest, OppoOnlyObjectHidesItselfOnEveryOtherChannel) {
  bridgeOn(GetParam().channel);
  // Capturing starts before the component is added, so the message counts whether it is logged on
  // adding or in the frame.
  engine::log::Capture log;
  auto& badge = world.createObject("oppoBadge");
  auto& onlyOppo = badge.addComponent<game::plat>();
  world.frame(0.1);
  EXPECT_EQ(badge.activeSelf(), GetParam().oppo) << GetParam().channel;
  EXPECT_EQ(log.count("成功设置"), GetParam().oppo ? 0 : 1);
  // The test never sets platObject; the component must have pointed it at its own object.
  EXPECT_EQ(onlyOppo.platObject.get(), &badge);
}

INSTANTIATE_TEST_SUITE_P(Channels, ChannelTest,
                         ::testing::Values(ChannelCase{"VIVO", false, false}, ChannelCase{"MI", true, false},
                                           ChannelCase{"OPPO", false, true},
                                           // An unknown channel leaves the bridge on VIVO.
                                           ChannelCase{"HUAWEI", false, false}),
                         [](const auto& info) { return std::string(info.param.channel); });

TEST_F(ChannelFixture, GameOverPanelAsksForAnInterstitialEachTimeItAppears) {
  bridgeOn("VIVO");
  world.frame(0.1);
  engine::log::Capture log;
  auto& panel = world.createObject("GameOverPanel");
  // Hidden before the component is added, so that adding it does not already count as an
  // appearance.
  panel.setActive(false);
  panel.addComponent<game::GameOver>();
  world.frame(0.1);
  EXPECT_TRUE(host->callsOf("ADShowChaPing").empty());
  panel.setActive(true);
  world.frame(0.1);
  panel.setActive(false);
  // No frame runs between hiding and showing, so the second request must come from the activation
  // itself. With the earlier showing that makes two.
  panel.setActive(true);
  EXPECT_EQ(host->callsOf("ADShowChaPing").size(), 2u);
  EXPECT_EQ(log.count("游戏结束"), 2);
}

TEST_F(ChannelFixture, GameOverOnOppoShowsANativeAdvertInstead) {
  bridgeOn("OPPO");
  auto& panel = world.createObject("GameOverPanel");
  panel.setActive(false);
  panel.addComponent<game::GameOver>();
  // The advert must be requested inside this call, since no frame follows it.
  panel.setActive(true);
  EXPECT_TRUE(host->callsOf("ADShowChaPing").empty());
  EXPECT_EQ(host->callsOf("ADShowNative").size(), 1u);
}

TEST_F(ChannelFixture, GameOverWithoutABridgeOnlyLogs) {
  engine::log::Capture log;
  auto& panel = world.createObject("GameOverPanel");
  // The panel is active already, so adding the component is enough to trigger the hook, here with
  // neither bridge nor host installed.
  panel.addComponent<game::GameOver>();
  EXPECT_EQ(log.count("游戏结束"), 1);
}

}  // namespace
