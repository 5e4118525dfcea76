#pragma once
// A headless world for the publisher layer: the game's own assets (templates and privacy texts), a
// recording host installed or not. Each case has a fresh world, and so a fresh publisher layer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/host/RecordingHost.h"
#include "engine/prefs/Prefs.h"
#include "game/publisher/AdEmpty.h"
#include "game/publisher/AdModuleManager.h"
#include "game/publisher/ExtraInfoModule.h"
#include "game/publisher/ReklamScript.h"

namespace publisher_test {

using Call = engine::RecordingHost::Call;


class PublisherWorld : public ::testing::Test {
 protected:
  PublisherWorld() { engine::log::resetForTests(); }
  ~PublisherWorld() override { engine::log::resetForTests(); }

  std::shared_ptr<engine::Prefs> prefs = std::shared_ptr<engine::Prefs>(engine::Prefs::inMemory());
  engine::World world{engine::WorldConfig{.assetsDir = GARRISON_SOURCE_ASSETS, .prefs = prefs}};
  std::shared_ptr<engine::RecordingHost> host = std::make_shared<engine::RecordingHost>();

  /// Installs the recording host (the game then runs "on the device").
  void connect() { engine::HostBridge::of(world).install(host); }

  /// A copy of a template under assets/templates/publisher.
  engine::GameObject& copy(const std::string& name) {
    return world.instantiate(*world.assets().load<engine::Template>("templates/publisher/" + name + ".json"));
  }

  /// The bridge from its template, as a scene carries it.
  game::AdEmpty& bridge() { return *copy("ad_bridge").getComponent<game::AdEmpty>(); }

  /// A component on a new object whose fields are set before its awake runs.
  template <class T>
  T& woken(const std::string& name, std::function<void(T&)> configure = {}, engine::Transform* parent = nullptr) {
    engine::GameObject& object = world.createObject(name, parent);
    object.setActive(false);
    T& component = object.addComponent<T>();
    if (configure) configure(component);
    object.setActive(true);
    return component;
  }

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) world.frame(1.0 / 60.0);
  }
  /// Real seconds in frames of 1/50 s (one physics step each at time scale 1).
  void seconds(double s) {
    for (int i = 0, n = static_cast<int>(s * 50.0 + 0.5); i < n; ++i) world.frame(0.02);
  }

  engine::log::Capture log;
};

}  // namespace publisher_test
