// Music and sounds, the button tooltip, the camera turn and the on-screen joystick rule.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/SensitiveJoystick.h"
#include "game/menus/buttonStats.h"
#include "game/menus/camrotate.h"
#include "menus/FlowWorld.h"

namespace flow_test {
namespace {

// Only the path and length are filled in, with no samples, so the tests tell clips apart by
// pointer or path. Thirty seconds is far longer than the few frames a test steps.
std::shared_ptr<const engine::AudioClip> clip(const std::string& path) {
  auto c = std::make_shared<engine::AudioClip>();
  c->path = path;
  c->length = 30.0f;
  return c;
}

class SoundTest : public FlowWorld {
 protected:
  int musicObjects() const {
    int n = 0;
    for (engine::GameObject* object : world.objects()) n += object->name() == "musicPlayerStatic" ? 1 : 0;
    return n;
  }
};

TEST_F(SoundTest, MusicObjectIsMadeOnceAndOutlivesSceneLoads) {
  world.scenes().loadNow("start");
  frames(1);
  ASSERT_EQ(musicObjects(), 1);
  // The handle is taken before the scene changes. A count of one would also hold if the object
  // were destroyed and made again; the handle still being valid at the end shows it is the same
  // object.
  engine::Handle<engine::GameObject> music(world.find("musicPlayerStatic"));
  world.scenes().loadNow("menu-c#");
  frames(1);
  world.scenes().loadNow("levelSelection-c#");
  frames(1);
  EXPECT_EQ(musicObjects(), 1);
  EXPECT_TRUE(music);
}

TEST_F(SoundTest, BackgroundMusicPlaysOneOfItsClipsLooping) {
  engine::GameObject& object = world.createObject("Music");
  // The object stays inactive while its components are set up, so the manager first wakes with its
  // clip already in the array.
  object.setActive(false);
  auto& source = object.addComponent<engine::AudioSource>();
  // With this off, the playing source checked below must have been started by the manager.
  source.playOnAwake = false;
  auto& music = object.addComponent<game::bgAudioManager>();
  music.bgMusicArray = {clip("sounds/only.ogg")};
  object.setActive(true);
  frames(2);
  EXPECT_EQ(music.currentMusic, music.bgMusicArray[0]);
  EXPECT_EQ(source.clip, music.bgMusicArray[0]);
  EXPECT_TRUE(source.loop);
  EXPECT_TRUE(source.isPlaying());

  // Calling start directly draws again without a new object. If the draw is even, the chance that
  // 40 draws miss one of three clips is about 3 × (2/3)^40, below one in a million.
  music.bgMusicArray = {clip("a.ogg"), clip("b.ogg"), clip("c.ogg")};
  std::set<std::string> picked;
  for (int i = 0; i < 40; ++i) {
    music.start();
    picked.insert(music.currentMusic->path);
  }
  EXPECT_EQ(picked.size(), 3u) << "every clip can be drawn";
}

TEST_F(SoundTest, MusicPlayerKeepsItsSourceSwitchedOn) {
  engine::GameObject& object = world.createObject("Music");
  auto& source = object.addComponent<engine::AudioSource>();
  object.addComponent<game::musicPlayer>();
  // Switched off after both components exist, so only the music player's own work during the next
  // frame can turn it on again.
  source.setEnabled(false);
  frames(1);
  EXPECT_TRUE(source.enabled());
}

TEST_F(SoundTest, OneShotPlaysWhenItsObjectAppears) {
  engine::GameObject& object = world.createObject("Boom");
  object.setActive(false);
  // The source must not play by itself, or the single one-shot counted below would not prove that
  // the effect player made it.
  object.addComponent<engine::AudioSource>().playOnAwake = false;
  object.addComponent<game::FxSoundPlayer>().sfx = clip("sounds/boom.wav");
  object.setActive(true);
  frames(1);
  ASSERT_EQ(object.getComponent<engine::AudioSource>()->oneShots().size(), 1u);
  EXPECT_EQ(object.getComponent<engine::AudioSource>()->oneShots()[0].clip->path, "sounds/boom.wav");
}

TEST_F(SoundTest, TooltipShowsOnHoverAndHidesOnPress) {
  engine::GameObject& button = world.createObject("Play");
  // The tooltip is found as a child of the button, and the first frame hides it without any
  // pointer event.
  engine::GameObject& stats = world.createObject("Stats", &button.transform());
  auto& tooltip = button.addComponent<game::buttonStats>();
  frames(1);
  EXPECT_FALSE(stats.activeSelf());
  engine::PointerEvent event;
  tooltip.onPointerEnter(event);
  EXPECT_TRUE(stats.activeSelf());
  tooltip.onPointerDown(event);
  EXPECT_FALSE(stats.activeSelf()) << "hidden although the pointer is still over the button";
  // Entering again first makes the tooltip visible, so the last check tests the exit and not the
  // earlier press.
  tooltip.onPointerEnter(event);
  tooltip.onPointerExit(event);
  EXPECT_FALSE(stats.activeSelf());
}

TEST_F(SoundTest, FourCameraTurnsComeBackToTheStartAndOneReversesTheJoystick) {
  engine::Camera& camera = addCamera();
  const glm::quat startRotation = camera.transform().localRotation();
  auto& turn = world.createObject("Rotate").addComponent<game::camrotate>();
  // The stored value is 0 before the first frame and 1 after it, so starting up overwrites what
  // was saved. Each turn then flips it: 1, 0, 1, 0, 1 over the four turns.
  world.prefs().setInt("camera", 0);
  frames(1);
  EXPECT_EQ(world.prefs().getInt("camera"), 1);

  turn.camrotation();
  EXPECT_EQ(world.prefs().getInt("camera"), 0);
  // The absolute value is needed because a quaternion and its negative describe the same rotation.
  // A quarter turn gives about 0.71 here, well under the limit.
  EXPECT_LT(std::abs(glm::dot(camera.transform().localRotation(), startRotation)), 0.99f);
  // A quarter turn about the camera's own up axis: its up stays, its view turns to where its right was.
  EXPECT_NEAR(camera.transform().up().z, 1.0f, 1e-4f);
  EXPECT_NEAR(camera.transform().forward().x, 1.0f, 1e-4f);
  for (int i = 0; i < 3; ++i) turn.camrotation();
  EXPECT_EQ(world.prefs().getInt("camera"), 1);
  // Four quarter turns can add up to the negated start quaternion, which is the same orientation,
  // so the sign is dropped again.
  EXPECT_NEAR(std::abs(glm::dot(camera.transform().localRotation(), startRotation)), 1.0f, 1e-5f);
}

// The curve is read at the size of each axis and the sign is put back afterwards. On the soft
// curve 0.5 gives 0.2, and 0.75 lies halfway between 0.2 and 1, giving 0.6. So (-0.5, 0.75)
// becomes (-0.2, 0.6) with camera 1 and the opposite with camera 0; camera 2 reverses like 0.
TEST(JoystickRuleTest, CurveShapesBothAxesAndATurnedCameraReversesThem) {
  const std::vector<glm::vec2> line{{0, 0}, {1, 1}};
  const std::vector<glm::vec2> soft{{0, 0}, {0.5f, 0.2f}, {1, 1}};
  struct Case {
    glm::vec2 drag;
    const std::vector<glm::vec2>* curve;
    int camera;
    glm::vec2 out;
  };
  const Case cases[] = {{{1, 0}, &line, 0, {-1, 0}},        {{1, 0}, &line, 1, {1, 0}},
                        {{-0.5f, 0.75f}, &soft, 1, {-0.2f, 0.6f}}, {{-0.5f, 0.75f}, &soft, 0, {0.2f, -0.6f}},
                        {{0.3f, -1}, &line, 2, {-0.3f, 1}}};
  for (const Case& c : cases) {
    const glm::vec2 out = game::SensitiveJoystick::applyRule(c.drag, *c.curve, c.camera);
    EXPECT_NEAR(out.x, c.out.x, 1e-5f);
    EXPECT_NEAR(out.y, c.out.y, 1e-5f);
  }
}

TEST_F(SoundTest, JoystickDraggedFullyRightReadsMinusOneAfterAnOddTurn) {
  engine::GameObject& canvas = world.createObject("Canvas");
  canvas.addComponent<engine::Canvas>();
  engine::GameObject& pad = world.createObject("Joystick", &canvas.transform());
  pad.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 200.0f});
  pad.addComponent<engine::Image>();
  auto& stick = pad.addComponent<game::SensitiveJoystick>();
  world.prefs().setInt("camera", 0);
  frames(1);
  engine::PointerEvent drag;
  // The pad is 200 wide, so 400 to the right of its centre lies well past the edge and the reading
  // has to be clamped to full deflection.
  drag.position = pad.getComponent<engine::RectTransform>()->screenRect().center() + glm::vec2(400.0f, 0.0f);
  stick.onDrag(drag);
  EXPECT_FLOAT_EQ(stick.horizontal, -1.0f);
  EXPECT_FLOAT_EQ(stick.vertical, 0.0f);
  // Letting go must return the axis to rest; otherwise the last drag would keep steering.
  stick.onPointerUp(drag);
  EXPECT_EQ(stick.horizontal, 0.0f);
}

}  // namespace
}  // namespace flow_test
