// The field battle scene as shipped, played headless through taps: the briefing closed, soldiers bought
// and placed, walking and fighting, gold from kills, a bomb, a victory by the level's goal and the next
// level unlocked; the minimap and its marks. And the command line's report of an autoplayed battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/audio/SoundVoices.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/field_battle/CharacterManager.h"
#include "game/field_battle/FieldBattleState.h"
#include "game/field_battle/FieldSpeedButton.h"
#include "game/field_battle/Manager.h"
#include "game/field_battle/autoplay/FieldAutoplayer.h"
#include "support/CommandRun.h"

namespace {

// Checks the battle in two ways: some tests hold a world in this process and drive it frame by
// frame, others start the game's executable and search the report lines it prints. In process, a
// tap goes into the world's input, the next world frame acts on it, and the test then reads the
// battle state, settings or objects. Order matters: settings are written before the scene loads,
// and beginFrame comes before the input meant for the coming world frame. Tests that start the
// executable share state only through the data directory they pass.
constexpr double kStep = 1.0 / 30.0;

struct Scene {
  engine::World world;
  // The level settings are strings and have to be in place before loadNow, so that the scene
  // starts with level 1 current and nothing above it unlocked. The 1280 by 720 screen is what the
  // pixel checks in the tests count on.
  Scene() {
    world.input().setScreenSize({1280.0f, 720.0f});
    world.prefs().setString("VexCurrentLevel", "1");
    world.prefs().setString("VexUnlockedLevel", "1");
    world.scenes().loadBuildList();
    world.scenes().loadNow("GameScene");
  }
  void frame() {
    world.input().beginFrame(static_cast<float>(kStep));
    world.frame(kStep);
  }
  // Takes two frames, one with the button down and one with it up, so a tap also moves the game on
  // by 2/30 s at normal speed. Loops that tap therefore advance without calling frame().
  void tapAt(glm::vec2 p) {
    world.input().beginFrame(static_cast<float>(kStep));
    world.input().mouseMove(p);
    world.input().mouseButton(0, true);
    world.frame(kStep);
    world.input().beginFrame(static_cast<float>(kStep));
    world.input().mouseButton(0, false);
    world.frame(kStep);
  }
  // Aims at the centre of the element's current screen rectangle. A missing element fails the test
  // but returns only from this helper, so the caller carries on with its next line.
  void tapUi(const char* name) {
    engine::GameObject* o = world.find(name);
    ASSERT_NE(o, nullptr) << name;
    tapAt(o->getComponent<engine::RectTransform>()->screenRect().center());
  }
  // The result holds only for the camera's pose at the time of the call, so callers convert a
  // point right before they tap it.
  glm::vec2 screenOf(glm::vec3 p) {
    const glm::vec3 s = engine::Camera::main(world)->worldToScreenPoint(p);
    return {s.x, s.y};
  }
  game::FieldBattleState& state() { return game::FieldBattleState::of(world); }
};

TEST(GameScene, TapsPlayALevelToVictoryAndUnlockTheNext) {
  Scene s;
  // 40 frames of 1/30 s are about 1.33 s, enough to pass the one second mark at which the briefing
  // opens and stops time.
  for (int i = 0; i < 40; ++i) s.frame();
  ASSERT_TRUE(s.world.find("Pause menu")) << "the briefing opens one second in";
  EXPECT_EQ(s.world.time().timeScale(), 0.0f);
  s.tapUi("Continue");
  EXPECT_EQ(s.world.time().timeScale(), 1.0f);

  auto* manager = s.world.findObjectOfType<game::CharacterManager>();
  auto* battle = s.world.findObjectOfType<game::Manager>();
  ASSERT_TRUE(manager && battle);
  int spent = 0, placed = 0, bombs = 0;
  engine::Handle<engine::GameObject> first;
  glm::vec3 firstAt{0.0f};
  float firstWalked = 0.0f;
  float x = -24.0f;
  // The 600 s limit on battle time ends the loop when neither side wins, and the victory check
  // below then fails instead of the test hanging.
  while (!s.state().victory && !s.state().gameOver && battle->time < 600.0f) {
    // The greatest distance so far is kept because the soldier may turn back or be gone by the
    // end. The handle is tested on each pass before it is followed.
    if (first) firstWalked = std::max(firstWalked, glm::distance(first->transform().position(), firstAt));
    const int price = manager->troops[0].troopCosts;
    if (s.state().gold >= price) {
      const glm::vec3 at(x, 0.0f, -14.0f);
      // Sweeps the placing point from -24 to 30 in steps of 6 and then starts again: 24 is not
      // above 24, so it still moves on to 30, and 30 goes back to -24. This spreads the soldiers
      // over ten columns.
      x = x > 24.0f ? -24.0f : x + 6.0f;
      const int before = s.state().gold;
      s.tapAt(s.screenOf(at));
      // A drop in gold is the sign that the tap really placed a soldier. A tap that buys nothing
      // is left out of both spent and placed, which the gold sum at the end depends on.
      if (s.state().gold < before) {
        spent += price;
        if (!first) {
          first = s.world.findWithTag("Knight");
          firstAt = first->transform().position();
        }
        ++placed;
      }
      continue;
    }
    glm::vec3 centre;
    // Reached only when gold is short of a soldier's price, since the buying branch continues the
    // loop. The search fills centre, which is read only after a group of at least three was found.
    if (manager->bombProgress >= 1.0f && game::FieldAutoplayer::densestEnemyGroup(s.world, 6.0f, centre) >= 3) {
      const int kills = s.state().enemiesKilled;
      // The first tap picks the bomb and the second says where it lands. The kill count is taken
      // before both, and one more frame runs before it is compared.
      s.tapUi("Bomb button");
      s.tapAt(s.screenOf(centre));
      s.frame();
      EXPECT_GT(s.state().enemiesKilled, kills) << "the bomb kills the group it lands on";
      ++bombs;
      continue;
    }
    s.frame();
  }
  EXPECT_TRUE(s.state().victory);
  EXPECT_FALSE(s.state().gameOver);
  EXPECT_GE(placed, 5);
  EXPECT_GE(bombs, 1);
  // The level's goals: its castles down, or its kill goal.
  EXPECT_TRUE(battle->enemyCastleStrength <= 0.0f || s.state().enemiesKilled >= battle->killEnemies)
      << s.state().enemiesKilled;
  EXPECT_GT(s.state().enemiesKilled, 0);
  // Soldiers walk: the first one went well away from where it was placed (it may have come back since).
  EXPECT_GT(firstWalked, 5.0f) << "soldiers walk";
  // Gold came from kills as well as from the income of 10 every 5 s.
  const int income = 10 * (1 + static_cast<int>((battle->time - 1.0f) / 5.0f));
  // Gold held plus gold spent is all the gold ever received, so whatever exceeds the starting gold
  // and the timed income came from kills. At a battle time of 61 s the income is 10 * (1 + 12) =
  // 130; the cast drops a part interval.
  EXPECT_GT(s.state().gold + spent, manager->startGold + income);
  EXPECT_EQ(s.world.prefs().getString("VexUnlockedLevel"), "2");
  EXPECT_TRUE(s.world.find("Victory panel"));
  // And it was heard: marching, swords, the enemy's bows and arrows, the fallen, the bomb, the income
  // (each sound by its first take).
  const engine::SoundVoices& sounds = engine::SoundVoices::of(s.world);
  for (const char* take : {"march_step_1", "sword_clash_1", "bow_release_1", "arrow_hit_1", "soldier_falls_1", "bomb",
                           "gold_income"})
    EXPECT_GT(sounds.played(std::string("sounds/generated/field/") + take + ".wav"), 0) << take;
}

// The minimap button shows a camera over the whole field inside the lower right box; it draws the marks
// of soldiers and castles in their side's colour, which the main camera leaves out.
TEST(GameScene, TheMinimapShowsSideColouredMarksOfSoldiersAndCastlesInItsBox) {
  Scene s;
  for (int i = 0; i < 40; ++i) s.frame();
  s.tapUi("Continue");
  game::Manager* battle = s.world.findObjectOfType<game::Manager>();
  ASSERT_NE(battle, nullptr);
  engine::GameObject* minimap = battle->Minimap.get();
  ASSERT_NE(minimap, nullptr);
  EXPECT_FALSE(minimap->activeSelf()) << "off until the button is pressed";
  s.tapUi("hide minimap");
  s.frame();
  ASSERT_TRUE(minimap->activeSelf());
  auto* map = minimap->getComponent<engine::Camera>();
  engine::Camera* main = engine::Camera::main(s.world);
  ASSERT_TRUE(map && main && map != main);

  // The camera's rectangle is the box the battle frames (top-left origin there, bottom-left here).
  const engine::Rect box = battle->minimapRect();
  const glm::vec4 drawn = map->pixelRect();
  EXPECT_NEAR(drawn.x, box.x, 1.0f);
  // Turns the box's top edge into a bottom edge measured from below: a box at y 500 with height
  // 200 gives 720 - 500 - 200 = 20.
  EXPECT_NEAR(drawn.y, 720.0f - box.y - box.height, 1.0f);
  EXPECT_NEAR(drawn.z, box.width, 1.0f);
  EXPECT_NEAR(drawn.w, box.height, 1.0f);
  EXPECT_GT(map->depth, main->depth) << "drawn over the main picture";
  // The whole field is in view.
  for (glm::vec3 corner : {glm::vec3(-40, 0, -45), glm::vec3(40, 0, 45)}) {
    const glm::vec3 at = map->worldToScreenPoint(corner);
    EXPECT_TRUE(at.x >= drawn.x - 1 && at.x <= drawn.x + drawn.z + 1 && at.y >= drawn.y - 1 && at.y <= drawn.y + drawn.w + 1)
        << corner.x << "," << corner.z;
  }

  // A tap on the box is the minimap's, not the field's behind it.
  s.state().gold = 1000;
  // The ray through this pixel must hit the ground, and there is gold to spare, so finding no
  // knight after the tap can only mean that the box kept the tap from the field.
  const glm::vec2 onBox(drawn.x + drawn.z * 0.5f, drawn.y + drawn.w * 0.5f);
  engine::RaycastHit behind;
  ASSERT_TRUE(engine::physics::raycast(s.world, main->screenPointToRay(onBox), behind));
  ASSERT_TRUE(behind.gameObject()->compareTag("Battle ground")) << behind.gameObject()->name();
  s.tapAt(onBox);
  EXPECT_TRUE(s.world.findGameObjectsWithTag("Knight").empty());

  s.tapAt(s.screenOf({0.0f, 0.0f, -14.0f}));  // a swordsman
  // Waits for the first enemy for at most 600 frames, which is 20 s at normal speed, because the
  // loop below needs at least one object of each tag.
  for (int i = 0; i < 30 * 20 && s.world.findGameObjectsWithTag("Enemy").empty(); ++i) s.frame();
  std::map<std::string, engine::Color> colours;
  for (const char* tag : {"Knight", "Enemy", "Player Castle", "Enemy Castle"}) {
    const auto objects = s.world.findGameObjectsWithTag(tag);
    ASSERT_FALSE(objects.empty()) << tag;
    for (engine::GameObject* obj : objects) {
      engine::Transform* mark = obj->transform().find("Minimap mark");
      ASSERT_NE(mark, nullptr) << obj->name();
      const int layer = mark->gameObject().layer();
      // The layers have to exclude each other both ways: the mark shows on the minimap alone, and
      // the object itself in the main picture alone.
      EXPECT_TRUE(map->drawsLayer(layer) && !main->drawsLayer(layer)) << obj->name();
      EXPECT_TRUE(main->drawsLayer(obj->layer()) && !map->drawsLayer(obj->layer())) << obj->name();
      auto* renderer = mark->gameObject().getComponent<engine::MeshRenderer>();
      ASSERT_TRUE(renderer && renderer->drawnMaterial()) << obj->name();
      // One colour is kept per tag, that of the last object visited, for the comparison of the
      // sides after the loop.
      colours[tag] = renderer->drawnMaterial()->color();
    }
  }
  EXPECT_EQ(colours["Knight"], colours["Player Castle"]);
  EXPECT_EQ(colours["Enemy"], colours["Enemy Castle"]);
  EXPECT_NE(colours["Knight"], colours["Enemy"]);
}

TEST(GameScene, TheSpeedButtonStepsTheSavedSpeedAndAPauseStaysAPause) {
  Scene s;
  for (int i = 0; i < 40; ++i) s.frame();
  ASSERT_EQ(s.world.time().timeScale(), 0.0f) << "the briefing pauses";
  // Looks the button up on each call, so it reads the text as it is now and not as it was when the
  // lambda was made.
  const auto caption = [&] { return s.world.find("Speed button")->getComponentInChildren<engine::Text>()->text; };
  EXPECT_EQ(caption(), "1\u00d7");
  s.tapUi("Speed button");
  EXPECT_EQ(s.world.prefs().getInt("gameSpeed"), 2);
  EXPECT_EQ(caption(), "2\u00d7");
  EXPECT_EQ(s.world.time().timeScale(), 0.0f) << "still paused";
  s.tapUi("Continue");
  // The speed chosen during the pause was only saved; closing the briefing is what puts it into
  // effect.
  EXPECT_EQ(s.world.time().timeScale(), 2.0f);
  auto* battle = s.world.findObjectOfType<game::Manager>();
  const float before = battle->time;
  for (int i = 0; i < 30; ++i) s.frame();
  // 30 frames of 1/30 s at a time scale of 2 add 2 s to the battle's clock.
  EXPECT_NEAR(battle->time - before, 2.0f, 1e-3f) << "one second of frames is two of battle";
  s.tapUi("Speed button");
  EXPECT_EQ(s.world.time().timeScale(), 3.0f);
  s.tapUi("Speed button");
  EXPECT_EQ(s.world.time().timeScale(), 1.0f);
  EXPECT_EQ(caption(), "1\u00d7");
  // A decided battle stays stopped (its button is hidden with the game panel, and ignores a late call).
  s.tapUi("Speed button");
  battle->surrender();
  s.frame();
  s.world.findObjectOfType<game::FieldSpeedButton>()->cycleSpeed();
  // The last tap had moved the speed from 1 to 2, so a late call that took effect would have saved
  // 3 and could have set time running again.
  EXPECT_EQ(s.world.prefs().getInt("gameSpeed"), 2);
  EXPECT_EQ(s.world.time().timeScale(), 0.0f);
}

TEST(GameScene, AutoplayedRunReportsADecidedBattle) {
  const std::string command = std::string(GARRISON_EXECUTABLE) +
                              " --headless --scene GameScene --autoplay --seed 1 --until-decided"
                              " --max-game-seconds 900 --data-dir " + ::testing::TempDir() + "field_report 2>/dev/null";
  const std::string out = test_support::runCommand(command).output;
  for (const char* key : {"report: victory=", "report: gameOver=", "report: battleTime=", "report: enemiesKilled=",
                          "report: gold=", "report: playerCastle=", "report: enemyCastle=", "report: soldiers=",
                          "report: enemies="})
    EXPECT_NE(out.find(key), std::string::npos) << key;
  // The keys alone would also be printed for an open battle. One of the two flags must be 1, so a
  // run that reaches the 900 s limit undecided fails.
  EXPECT_TRUE(out.find("report: victory=1") != std::string::npos || out.find("report: gameOver=1") != std::string::npos)
      << out;
}

TEST(GameScene, TheLevelChosenOnTheCommandLineIsPlayedAndUnlockedWithoutLosingAHigherOne) {
  // The process id keeps test processes running at the same time apart, and the directory is
  // emptied first so that no earlier unlocked level counts. Both runs below use it, so the second
  // starts from what the first saved.
  const std::string data = ::testing::TempDir() + "field_level_choice_" + std::to_string(::getpid());
  std::filesystem::remove_all(data);
  const auto run = [&](int level) {
    return test_support::runCommand(std::string(GARRISON_EXECUTABLE) + " --headless --scene GameScene --frames 3" +
                                    " --field-level " + std::to_string(level) + " --data-dir " + data +
                                    " 2>/dev/null").output;
  };
  std::string out = run(12);
  EXPECT_NE(out.find("report: VexCurrentLevel=12\n"), std::string::npos) << out;
  EXPECT_NE(out.find("report: VexUnlockedLevel=12\n"), std::string::npos) << out;
  out = run(3);
  // The line break belongs to the searched text, so that 3 does not also match 30. The unlocked
  // level stays at 12, the higher of 12 and 3.
  EXPECT_NE(out.find("report: VexCurrentLevel=3\n"), std::string::npos) << out;
  EXPECT_NE(out.find("report: VexUnlockedLevel=12\n"), std::string::npos) << out;
  std::filesystem::remove_all(data);
}

// Sounds draw only from the cosmetic generator: a battle with the master volume at 0 (no sound played)
// ends in the same state as one with every sound heard.
TEST(GameScene, TheBattleEndsTheSameWithAndWithoutSound) {
  auto run = [](const std::string& name, float volume, const std::string& frames) {
    const std::string dir = ::testing::TempDir() + "field_sound_" + name;
    const std::string base = std::string(GARRISON_EXECUTABLE) + " --headless --scene GameScene --seed 3 --data-dir " + dir;
    test_support::runCommand(base + " --frames 1 2>/dev/null");  // the first start stores the settings
    {
      // The store is flushed and closed within this block, before the second process starts and
      // reads the volume from the same directory.
      auto store = engine::Prefs::openForPlay(dir);
      store->setFloat("volume", volume);
      store->flush();
    }
    return test_support::runCommand(base + " --autoplay --dt 0.0333333 --frames " + frames + " 2>/dev/null").output;
  };
  auto report = [](const std::string& out, const std::string& key) {
    const auto at = out.find("report: " + key + "=");
    if (at == std::string::npos) return std::string();
    // The 9 is the length of "report: " plus the equals sign, so the value of "sounds" starts 6 +
    // 9 = 15 characters after the match. A value with no line break after it runs to the end of
    // the output.
    const auto from = at + key.size() + 9;
    return out.substr(from, out.find('\n', from) - from);
  };
  const std::string heard = run("on", 1.0f, "2400"), silent = run("off", 0.0f, "2400");
  // A missing key reads as an empty string, and two empty strings would compare equal below, so
  // the hash must be there first.
  ASSERT_FALSE(report(heard, "state_hash").empty()) << heard;
  EXPECT_GT(std::stoi(report(heard, "sounds")), 50) << "marching, fighting and dying were heard";
  EXPECT_EQ(report(silent, "sounds"), "0");
  EXPECT_EQ(report(heard, "state_hash"), report(silent, "state_hash"));
  EXPECT_EQ(report(heard, "enemiesKilled"), report(silent, "enemiesKilled"));
}

TEST(GameScene, TheTouchLayoutIsInTheSceneExactlyWhenAskedFor) {
  // Both runs use one data directory, so the choice given on the command line has to win over
  // whatever the earlier run left there.
  for (const char* choice : {"on", "off"}) {
    const std::string command = std::string(GARRISON_EXECUTABLE) +
                                " --headless --scene GameScene --frames 10 --touch-layout " + choice +
                                " --data-dir " + ::testing::TempDir() + "field_touch 2>/dev/null";
    const std::string out = test_support::runCommand(command).output;
    EXPECT_NE(out.find(std::string("report: touchLayout=") + choice), std::string::npos) << out;
  }
}

TEST(GameScene, WithTheTouchLayoutADragPansTheCameraAndTapsOnTheStripDeployNothing) {
  engine::World world;
  world.input().setScreenSize({1280.0f, 720.0f});
  // Set before the scene loads, because the check for "Mobile" expects the layout to be there
  // after the first frame.
  game::FieldBattleState::of(world).touchLayout = 1;
  world.scenes().loadBuildList();
  world.scenes().loadNow("GameScene");
  // Input fed after beginFrame is the coming frame's.
  auto frame = [&] {
    world.frame(kStep);
    world.input().beginFrame(static_cast<float>(kStep));
  };
  world.input().beginFrame(static_cast<float>(kStep));
  frame();
  ASSERT_NE(world.find("Mobile"), nullptr);
  // Close the briefing: the battle runs.
  game::Manager* battle = world.findObjectOfType<game::Manager>();
  ASSERT_NE(battle, nullptr);
  battle->startGame();
  frame();
  engine::Transform& cam = engine::Camera::main(world)->transform();
  const glm::vec3 before = cam.position();
  world.input().touchDown(1, {640, 360});
  frame();
  world.input().touchMove(1, {540, 300});
  frame();
  world.input().touchUp(1, {540, 300});
  frame();
  // The finger moves 100 pixels to the left and the camera goes towards positive x, so the field
  // follows the finger.
  EXPECT_GT(cam.position().x, before.x + 1.0f);
  // The drag's press on the field deployed a soldier (deploy mode); a tap on the strip's arrow does not.
  const std::size_t soldiers = world.findGameObjectsWithTag("Knight").size();
  EXPECT_EQ(soldiers, 1u);
  engine::GameObject* arrow = world.find("Camera left");
  ASSERT_NE(arrow, nullptr);
  const glm::vec2 on = arrow->getComponent<engine::RectTransform>()->screenRect().center();
  world.input().touchDown(2, on);
  frame();
  world.input().touchUp(2, on);
  frame();
  // One more frame lets a soldier that appears late still be counted.
  frame();
  EXPECT_EQ(world.findGameObjectsWithTag("Knight").size(), soldiers);
}

}  // namespace
