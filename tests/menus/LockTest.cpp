// Level locks: the field-battle lock buttons and the chest reward that opens one more level, the menu lock
// overlays, the progress reset and the endless wave counter.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/campaign/opponents/enemyMastermind.h"
#include "game/menus/LockLevel.h"
#include "game/menus/LockUnlockButton.h"
#include "game/menus/MenuLevelLock.h"
#include "game/menus/levelselectmanager.h"
#include "menus/FlowWorld.h"

namespace flow_test {
namespace {

// Builds locked things by hand, or loads their scenes, and checks that what they show agrees with
// the saved settings. The lock components read the store when they start, so a case writes its
// keys first, then creates the objects, then runs a frame. The helpers read a button's lock
// picture, usability and text through its children "Lock" and "Text", which must exist.
class LockTest : public FlowWorld {
 protected:
  /// A level button as the field-battle level selection has them: its picture, a lock picture and a text.
  engine::GameObject& levelButton(const std::string& name, bool interactable = true) {
    engine::GameObject& button = world.createObject(name);
    // Kept inactive until its parts are in place, so the lock component starts with the picture,
    // the button and the text already there.
    button.setActive(false);
    button.addComponent<engine::RectTransform>();
    button.addComponent<engine::Image>();
    button.addComponent<engine::Button>().interactable = interactable;
    engine::GameObject& lock = world.createObject("Lock", &button.transform());
    lock.addComponent<engine::Image>();
    engine::GameObject& label = world.createObject("Text", &button.transform());
    label.addComponent<engine::Text>().text = "?";
    button.addComponent<game::LockUnlockButton>();
    button.setActive(true);
    return button;
  }
  static bool lockShown(engine::GameObject& button) {
    // A lock is hidden by disabling its picture; the object itself stays active, so activeSelf
    // would not show the difference.
    return button.transform().find("Lock")->gameObject().getComponent<engine::Image>()->enabled();
  }
  static bool usable(engine::GameObject& button) { return button.getComponent<engine::Button>()->interactable; }
  static std::string label(engine::GameObject& button) {
    return button.transform().find("Text")->gameObject().getComponent<engine::Text>()->text;
  }
};

TEST_F(LockTest, ButtonsUpToTheUnlockedLevelLoseTheirLock) {
  world.prefs().setString("VexUnlockedLevel", "3");
  std::vector<engine::GameObject*> buttons;
  for (int n = 1; n <= 4; ++n) buttons.push_back(&levelButton("Level#" + std::to_string(n)));
  frames(1);
  // n counts from 0 here, so buttons 0 to 2 are levels 1 to 3 and buttons[3] is the locked level
  // 4.
  for (int n = 0; n < 3; ++n) {
    EXPECT_FALSE(lockShown(*buttons[n])) << n + 1;
    EXPECT_TRUE(usable(*buttons[n])) << n + 1;
  }
  EXPECT_TRUE(lockShown(*buttons[3]));
  EXPECT_FALSE(usable(*buttons[3]));
  // The number comes from the button's name and replaces the "?" it was built with.
  EXPECT_EQ(label(*buttons[3]), "4");
}

TEST_F(LockTest, FreshInstallOpensOnlyTheFirstLevel) {
  engine::GameObject& first = levelButton("Level#1");
  engine::GameObject& second = levelButton("Level#2");
  frames(1);
  // The key was absent; the buttons themselves write the starting value when they start.
  EXPECT_EQ(world.prefs().getString("VexUnlockedLevel"), "1");
  EXPECT_FALSE(lockShown(first));
  EXPECT_FALSE(usable(second));
}

TEST_F(LockTest, ButtonWithoutALevelInItsNameKeepsItsLevelData) {
  // Built as not usable, so that staying so, with lock and "?" unchanged, shows the button was
  // left alone. The starting value is stored all the same.
  engine::GameObject& odd = levelButton("Bonus", false);
  frames(1);
  EXPECT_EQ(world.prefs().getString("VexUnlockedLevel"), "1");
  EXPECT_TRUE(lockShown(odd));
  EXPECT_FALSE(usable(odd));
  EXPECT_EQ(label(odd), "?");
}

TEST_F(LockTest, ChestRewardOpensTheNextLevelWithoutLeavingTheScreen) {
  struct Case {
    const char* before;  // empty: absent
    const char* after;
  };
  // With the key absent, the frame below stores "1" first, so the reward leads to "2".
  const Case cases[] = {{"3", "4"}, {"", "2"}};
  for (const Case& c : cases) {
    // Both cases share one world, and the level stored by the first would otherwise be the second
    // one's start.
    world.prefs().deleteAll();
    if (*c.before) world.prefs().setString("VexUnlockedLevel", c.before);
    engine::GameObject& next = levelButton(std::string("Level#") + c.after);
    auto& manager = world.createObject("LevelManager").addComponent<game::levelselectmanager>();
    frames(1);
    manager.battleOpen = true;  // the buttons' locks alone decide
    EXPECT_FALSE(usable(next));
    // No frame runs between this call and the checks: the reward must refresh the existing button
    // itself, not wait for the scene to be loaded again.
    manager.unlockNextLevel();
    EXPECT_EQ(world.prefs().getString("VexUnlockedLevel"), c.after);
    EXPECT_FALSE(lockShown(next)) << c.after;
    EXPECT_TRUE(usable(next)) << c.after;
    // Removed with a frame to carry it out, so that the next case's reward meets only its own
    // button and manager.
    world.destroy(next);
    world.destroy(manager.gameObject());
    frames(1);
  }
}

TEST_F(LockTest, LevelSelectionSceneCarriesThirtyThreeLockButtons) {
  world.scenes().loadNow("levels");
  frames(1);
  const auto buttons = world.findObjectsOfType<game::LockUnlockButton>();
  EXPECT_EQ(buttons.size(), 33u);
  engine::GameObject* first = world.find("Canvas/LevelSlider/Level#1");
  // The last button also shows that a two-digit number is read whole from the name, as its text
  // must become 33.
  engine::GameObject* last = world.find("Canvas/LevelSlider/Level#33");
  ASSERT_TRUE(first && last);
  EXPECT_FALSE(lockShown(*first));
  EXPECT_TRUE(lockShown(*last));
  EXPECT_FALSE(usable(*last));
  EXPECT_EQ(label(*last), "33");
}

TEST_F(LockTest, MenuOverlaysHideWhenTheLevelBeforeIsSaved) {
  world.prefs().setInt("SavedLevel15", 1);
  world.prefs().setInt("SavedLevel3", 2);
  engine::GameObject& holder = world.createObject("Locks");
  // Inactive while the fifteen overlay fields are filled, since the component works on them once
  // it starts.
  holder.setActive(false);
  auto& locks = holder.addComponent<game::MenuLevelLock>();
  std::vector<engine::GameObject*> overlays;
  for (int n = 0; n < 15; ++n) {
    overlays.push_back(&world.createObject("Lock" + std::to_string(n + 2)));
    // Entry n is the overlay of level n + 2, which depends on SavedLevel n + 1: the last entry,
    // 14, belongs to level 16 and SavedLevel15.
    locks.*game::MenuLevelLock::overlayFields()[static_cast<std::size_t>(n)] = overlays.back();
  }
  holder.setActive(true);
  frames(2);
  EXPECT_FALSE(locks.level16Unlocked->activeSelf());
  EXPECT_TRUE(locks.level2Unlocked->activeSelf()) << "SavedLevel1 is absent";
  EXPECT_TRUE(locks.level4Unlocked->activeSelf()) << "only 1 counts as saved";
  EXPECT_EQ(locks.levelReached15, 1);
}

TEST_F(LockTest, ResetErasesTheStoreAndSeedsSeventySixLockKeys) {
  world.prefs().setInt("userMoney", 500);
  // One of the keys that the reset writes again, with another value, so the loop below also proves
  // that old values are overwritten.
  world.prefs().setInt("scene1:2", 7);
  world.createObject("Reset").addComponent<game::LockLevel>();
  frames(1);
  EXPECT_FALSE(world.prefs().hasKey("userMoney"));
  // Four scenes with levels 2 to 20 give 4 * 19 = 76 keys. Level 1 gets none, and the exact count
  // shows that nothing else survived.
  EXPECT_EQ(world.prefs().keyCount(), 76);
  for (int w = 1; w <= 4; ++w) {
    EXPECT_FALSE(world.prefs().hasKey("scene" + std::to_string(w) + ":1"));
    for (int l = 2; l <= 20; ++l)
      EXPECT_EQ(world.prefs().getInt("scene" + std::to_string(w) + ":" + std::to_string(l), -1), 0);
  }
}

TEST_F(LockTest, ResetSceneReturnsToTheFirstScreenWithTheStoreSeeded) {
  world.prefs().setInt("playerLevelForCampaign_1", 4);
  world.scenes().loadNow("resetProgress");
  frames(1);
  EXPECT_FALSE(world.prefs().hasKey("playerLevelForCampaign_1"));
  // The reset scene waits about two seconds before it moves on.
  seconds(2.1);
  EXPECT_EQ(world.scenes().activeScene().name, "start");
  // The first screen has stored its sound setting in the meantime, so a count of exactly 76 shows
  // that the store was erased again, not just filled up.
  world.scenes().loadNow("resetProgress");
  frames(1);
  EXPECT_EQ(world.prefs().keyCount(), 76) << "every start resets again";
}

TEST(EndlessCounterTest, WavesLeftReadAsText) {
  EXPECT_EQ(game::endlessManager::waveText(3), "3 Wave to go");
  EXPECT_EQ(game::endlessManager::waveText(1), "1 Wave to go");
  // Zero and negative counts share one text, and "Wave" has no plural form.
  EXPECT_EQ(game::endlessManager::waveText(0), "Final Wave");
  EXPECT_EQ(game::endlessManager::waveText(-1), "Final Wave");
}

TEST_F(LockTest, EndlessCounterStartsAtTheCommandersWavesAndFollowsThem) {
  engine::GameObject& enemy = world.createObject("EnemyMastermind");
  // The commander stays inactive so that it plays no waves of its own; the counter can still read
  // its number of waves.
  enemy.setActive(false);
  enemy.addComponent<game::enemyMastermind>().numberOfWaves = 3;
  engine::GameObject& text = world.createObject("WaveText");
  text.addComponent<engine::TextMesh>();
  auto& counter = world.createObject("Endless").addComponent<game::endlessManager>();
  // Both links are set before the first frame, in which the counter copies the commander's 3 waves
  // into the shared menu state.
  counter.enemyAI = &enemy;
  counter.wave3dText = &text;
  frames(1);
  EXPECT_EQ(game::MenusState::of(world).remainingWave, 3);
  EXPECT_EQ(text.getComponent<engine::TextMesh>()->text, "3 Wave to go");
  // Changed in the shared state and not in the commander: after the start, the text follows this
  // value.
  game::MenusState::of(world).remainingWave = 0;
  frames(1);
  EXPECT_EQ(text.getComponent<engine::TextMesh>()->text, "Final Wave");
}

}  // namespace
}  // namespace flow_test
