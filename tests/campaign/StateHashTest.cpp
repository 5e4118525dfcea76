// The campaign's rule state in the world's state hash: every base's side, kind, garrison and
// fortification, every convoy's side, troops and position to 1/1000, the match status and the clock.
#include <functional>

#include "CampaignWorld.h"

namespace campaign_test {
namespace {

// Checks which parts of a battle the world's state hash covers. The fixture sets up a player base,
// an enemy base and a gameManager. The tests then change one thing at a time and compare hashes
// taken before and after. Most comparisons need the clock to stand still, since time is hashed
// too, so they run no frame or set the time scale to zero.
class StateHashTest : public CampaignWorld {
 protected:
  void SetUp() override {
    CampaignWorld::SetUp();
    BaseSetup setup;
    setup.garrison = 10;
    setup.capacity = 10;  // full: no growth between two hashes
    base = &addBase(setup);
    BaseSetup other;
    other.side = Side::enemy;
    other.node = 2;
    other.position = {4.0f, 0.0f, 0.0f};
    target = &addBase(other);
    engine::GameObject& object = world.createObject("GameManager");
    object.addComponent<game::gameManager>();
  }

  // Both point at components owned by the world, so they are valid only as long as it is.
  game::baseManager* base = nullptr;
  game::baseManager* target = nullptr;
};

TEST_F(StateHashTest, EveryRegisteredRuleValueMovesTheHash) {
  game::troopMover& convoy = addConvoy(TroopSide::player, TroopKind::ground, 6, *base, *target);
  convoy.transform().setPosition({1.0f, 0.21f, 2.0f});
  struct Case {
    const char* what;
    // Each undo writes back the exact value from the setup, such as fortification 1, or the hash
    // could not return to its first value.
    std::function<void()> change, undo;
  };
  game::CampaignState& status = game::CampaignState::of(world);
  const Case cases[] = {
      {"garrison by one", [&] { base->baseCurrentPopulation += 1; }, [&] { base->baseCurrentPopulation -= 1; }},
      {"fortification", [&] { base->baseFortification = 2; }, [&] { base->baseFortification = 1; }},
      {"base side", [&] { base->baseAlliance = Side::outlander; }, [&] { base->baseAlliance = Side::captured; }},
      {"base kind", [&] { base->baseAppliance = Kind::aerial; }, [&] { base->baseAppliance = Kind::ground; }},
      {"convoy troops", [&] { convoy.troopPower = 7; }, [&] { convoy.troopPower = 6; }},
      {"convoy side", [&] { convoy.troopAlliance = TroopSide::enemy; }, [&] { convoy.troopAlliance = TroopSide::player; }},
      {"convoy position by 1/1000", [&] { convoy.transform().setPosition({1.001f, 0.21f, 2.0f}); },
       [&] { convoy.transform().setPosition({1.0f, 0.21f, 2.0f}); }},
      {"match decided", [&] { status.GameIsFinished = true; }, [&] { status.GameIsFinished = false; }},
      {"statistics", [&] { status.unitLost += 1; }, [&] { status.unitLost -= 1; }},
  };
  const std::uint64_t before = world.stateHash();
  // Undoing each change before the next one means that every value has to move the hash alone. No
  // frame runs in between, so the clock cannot be the cause.
  for (const Case& c : cases) {
    c.change();
    EXPECT_NE(world.stateHash(), before) << c.what;
    c.undo();
    EXPECT_EQ(world.stateHash(), before) << c.what << " undone";
  }
  // Below the rounding a position does not count.
  convoy.transform().setPosition({1.0002f, 0.21f, 2.0f});
  // In thousandths, 1.0002 rounds to 1000, the same as 1.0, while the 1.001 used above gives 1001.
  EXPECT_EQ(world.stateHash(), before);
}

TEST_F(StateHashTest, ClockCountsAndARemovedConvoyNoLongerDoes) {
  const std::uint64_t start = world.stateHash();
  frames(1);
  const std::uint64_t oneFrameOn = world.stateHash();
  EXPECT_NE(oneFrameOn, start) << "the battle clock is part of the state";

  game::troopMover& convoy = addConvoy(TroopSide::enemy, TroopKind::aerial, 3, *target, *base);
  EXPECT_NE(world.stateHash(), oneFrameOn);
  // The convoy is expected to be gone from the hash after the next frame, which is why one more
  // has to run.
  world.destroy(convoy.gameObject());
  world.time().setTimeScale(0.0f);  // hold the clock so that only the convoy's going counts
  frames(1);
  // Equal to the hash from before the convoy was added: it leaves no trace behind once removed.
  EXPECT_EQ(world.stateHash(), oneFrameOn);
}

}  // namespace
}  // namespace campaign_test
