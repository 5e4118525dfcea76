// The field battle's requests of the ad bridge: gold for a watched video, and the interstitial advert
// when an end panel opens.
#include <gtest/gtest.h>

#include <algorithm>

#include "FieldWorld.h"
#include "engine/core/Assets.h"
#include "engine/host/HostBridge.h"
#include "engine/host/RecordingHost.h"
#include "game/field_battle/CharacterManager.h"
#include "game/field_battle/Manager.h"
#include "game/publisher/AdEmpty.h"

namespace field_test {
namespace {

// Checks when the field battle calls on the ad bridge, using a host that records calls. SetUp
// installs that host before it instantiates the bridge template and runs a frame, so the host is
// in place when the bridge starts. Requests are then counted by method name.
class AdRequestsTest : public FieldWorld {
 protected:
  void SetUp() override {
    engine::HostBridge::of(world).install(host);
    world.instantiate(*world.assets().load<engine::Template>("templates/publisher/ad_bridge.json"));
    frames();
  }
  int callsTo(const std::string& method) const {
    return static_cast<int>(std::count_if(host->calls.begin(), host->calls.end(),
                                          [&](const auto& c) { return c.method == method; }));
  }
  std::shared_ptr<engine::RecordingHost> host = std::make_shared<engine::RecordingHost>();
};

TEST_F(AdRequestsTest, AWatchedVideoPaysTwoHundredGoldAndShowsItsText) {
  engine::GameObject& shown = world.createObject("added 200 gold text");
  shown.setActive(false);
  auto& manager = world.createObject("Manager").addComponent<game::CharacterManager>();
  manager.startGold = 50;
  manager.addedGold500Text = &shown;
  frames();
  manager.AddGold500();  // no advert tag: the bridge grants the reward at once
  // The starting 50 plus 200, whatever the number in the method's name suggests.
  EXPECT_EQ(state().gold, 250);
  EXPECT_TRUE(shown.activeSelf());
  seconds(0.8);
  EXPECT_FALSE(shown.activeSelf());
}

TEST_F(AdRequestsTest, EachEndPanelAsksForOneInterstitial) {
  world.createObject("Game over panel");
  world.createObject("Victory panel");
  castle("Enemy Castle", {0, 0, 40});
  game::Castle& mine = castle("Player Castle", {0, 0, -40});
  auto& battle = world.createObject("Manager").addComponent<game::Manager>();
  battle.destroyCastle = true;
  frames(2);
  // Counted after the opening frames, so that requests made at the start are left out. The castle
  // then falls and three frames run; a difference of 1 shows that the request is not repeated
  // while the battle stays over.
  const int before = callsTo("ADShowChaPing");
  mine.lives = 0.0f;
  frames(3);
  EXPECT_TRUE(state().gameOver);
  EXPECT_EQ(callsTo("ADShowChaPing") - before, 1);
}

}  // namespace
}  // namespace field_test
