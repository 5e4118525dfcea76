/*
 * Checks the settings object a World hands out: presets copied into its fields by level, fields
 * that keep what was written to them, and links filtered before they are opened. Each test builds
 * its own World and works through the reference from QualitySettings::of, so nothing carries over
 * between tests. Screen size and volume cross into other parts of the same world, Input and
 * AudioListener, and are checked from there.
 */
#include "engine/render/QualitySettings.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

TEST(QualitySettingsTest, ChangingTheLevelPutsBackThatLevelsValues) {
  World world;
  QualitySettings& q = QualitySettings::of(world);
  EXPECT_EQ(&q, &QualitySettings::of(world)) << "one settings object per world";
  q.setLevels({"Fast", "Fancy"}, {QualityPreset{.antiAliasing = 0, .vSyncCount = 0, .masterTextureLimit = 1},
                                  QualityPreset{.antiAliasing = 4, .vSyncCount = 1, .shadowCascades = 4}});
  q.setQualityLevel(1);
  q.antiAliasing = 8;
  q.shadowCascades = 2;
  // Level 1 is already current, yet setting it again must reload the preset: the edits 8 and 2 go
  // back to 4 and 4.
  q.setQualityLevel(1);
  EXPECT_EQ(q.antiAliasing, 4);
  EXPECT_EQ(q.shadowCascades, 4);
  // Two levels exist, so index 7 ends up at the last one, 1.
  q.setQualityLevel(7);
  EXPECT_EQ(q.qualityLevel(), 1) << "clamped to the list";
  q.setQualityLevel(0);
  EXPECT_EQ(q.masterTextureLimit, 1);
  EXPECT_EQ(q.vSyncCount, 0);
  EXPECT_EQ(q.names().front(), "Fast");
}

TEST(QualitySettingsTest, WhatTheDesktopCannotDoReadsBackAsSet) {
  World world;
  QualitySettings& q = QualitySettings::of(world);
  q.antiAliasing = 3;
  q.skinWeights = SkinWeights::FourBones;
  q.shadowProjection = ShadowProjection::CloseFit;
  q.orientation = ScreenOrientation::Portrait;
  q.sleepTimeout = QualitySettings::kNeverSleep;
  q.ambientLight = Color(0.7f, 0.7f, 0.7f, 1.0f);
  EXPECT_EQ(q.antiAliasing, 3);
  EXPECT_EQ(q.skinWeights, SkinWeights::FourBones);
  EXPECT_EQ(q.shadowProjection, ShadowProjection::CloseFit);
  EXPECT_EQ(q.orientation, ScreenOrientation::Portrait);
  EXPECT_EQ(q.sleepTimeout, QualitySettings::kNeverSleep);
  EXPECT_EQ(q.ambientLight, Color(0.7f, 0.7f, 0.7f, 1.0f));

  // The size goes in through the world's Input, and the settings must report the same 720 pixels
  // of width.
  world.input().setScreenSize({720, 1280});
  EXPECT_EQ(q.deviceOrientation(), ScreenOrientation::Portrait);
  EXPECT_EQ(q.screenWidth(), 720);
  q.setMasterVolume(0.25f);
  EXPECT_FLOAT_EQ(AudioListener::volume(world), 0.25f);
}

TEST(QualitySettingsTest, OnlyPlainLinksAreOpened) {
  World world;
  QualitySettings& q = QualitySettings::of(world);
  std::vector<std::string> opened;
  q.setUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  const std::pair<const char*, bool> cases[] = {
      {"https://example.com/app?id=1&x=2", true},
      {"market://details?id=com.example.game", true},
      {"", false},
      {"example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/$(reboot)'", false},
      {"https://example.com/\"; rm -rf /", false},
      {"-https://example.com", false},
      {"https://example.com/\n", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(q.openURL(url), ok) << url;
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/app?id=1&x=2", "market://details?id=com.example.game"}));
  EXPECT_EQ(q.openedUrls(), opened);
}

}  // namespace
}  // namespace engine
