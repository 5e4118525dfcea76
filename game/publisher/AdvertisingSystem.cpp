/*
 * Turns each advert request into a call of a named host method. The wrappers hold no state and all
 * end in callHost, which passes on the method name and text arguments and returns nothing. A
 * rewarded video's outcome therefore comes back separately, through
 * AdEmpty::ReceiveRewardFromAndroid.
 */
#include "game/publisher/AdvertisingSystem.h"

#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"

namespace game {

void AdvertisingSystem::callHost(engine::World& world, const std::string& method,
                                 const std::vector<std::string>& arguments) {
  // Catches everything so that a host without the method, or one that throws, cannot interrupt
  // game code. Callers get no sign of the failure and must not count on the advert having
  // appeared.
  try {
    engine::HostBridge::of(world).callVoid(method, arguments);
  } catch (...) {
  }
}

void AdvertisingSystem::ADShowKaiPing(engine::World& world) {
  engine::log::info("ADShowKaiPing");
  callHost(world, "ADShowKaiPing");
}

void AdvertisingSystem::ADShowBanner(engine::World& world) {
  engine::log::info("ADShowBanner");
  callHost(world, "ADShowBanner");
}

void AdvertisingSystem::ADShowReward(engine::World& world, const std::string& award) {
  engine::log::info("ADShowReward:" + award);
  // The award travels as the only argument.
  callHost(world, "ADShowReward", {award});
}

void AdvertisingSystem::ADShowNative(engine::World& world) {
  engine::log::info("ADShowNative");
  callHost(world, "ADShowNative");
}

void AdvertisingSystem::ADShowNative_IntervalTime(engine::World& world) {
  engine::log::info("ADShowNative_IntervalTime");
  callHost(world, "ADShowNative_IntervalTime");
}

void AdvertisingSystem::ADShowNative_IntervalNumber(engine::World& world) {
  engine::log::info("ADShowNative_IntervalNumber");
  callHost(world, "ADShowNative_IntervalNumber");
}

void AdvertisingSystem::ADShowChaPing(engine::World& world) {
  engine::log::info("ADShowChaPing");
  callHost(world, "ADShowChaPing");
}

// Unlike the other wrappers this one writes no log line.
void AdvertisingSystem::ADShowQuit(engine::World& world) { callHost(world, "ADShowQuit"); }

void AdvertisingSystem::ADShowMoreExciting(engine::World& world) {
  engine::log::info("ADShowMoreExciting");
  // The host's name for this method has no ADShow prefix; the log line above keeps the C++ name.
  callHost(world, "MoreExciting");
}

void AdvertisingSystem::ADShowMobileType(engine::World& world) {
  engine::log::info("ADShowMobileType");
  callHost(world, "ADShowMobileType");
}

void AdvertisingSystem::YinSiZhengCe(engine::World& world) {
  engine::log::info("YinSiZhengCe");
  callHost(world, "YinSiZhengCe");
}

void AdvertisingSystem::CloseAD(engine::World& world) {
  engine::log::info("关闭广告");
  callHost(world, "CloseAD");
}

void AdvertisingSystem::OpenAD(engine::World& world) {
  engine::log::info("打开广告");
  callHost(world, "OpenAD");
}

}  // namespace game
