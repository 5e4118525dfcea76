#pragma once
// The host calls of the advert layer, one per method of the host activity. Each writes its log line
// first, then calls the host; a failure of the call is swallowed silently. The world names whose host is
// called.
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace game {

class AdvertisingSystem {
 public:
  AdvertisingSystem() = delete;

  /// Splash advert.
  static void ADShowKaiPing(engine::World& world);
  static void ADShowBanner(engine::World& world);
  static void ADShowReward(engine::World& world, const std::string& award);
  static void ADShowNative(engine::World& world);
  static void ADShowNative_IntervalTime(engine::World& world);
  static void ADShowNative_IntervalNumber(engine::World& world);
  /// Interstitial advert.
  static void ADShowChaPing(engine::World& world);
  static void ADShowQuit(engine::World& world);
  static void ADShowMoreExciting(engine::World& world);
  static void ADShowMobileType(engine::World& world);
  /// Privacy-policy page.
  static void YinSiZhengCe(engine::World& world);
  static void CloseAD(engine::World& world);
  static void OpenAD(engine::World& world);

  /// Calls the void host method `method` with text arguments; every failure is swallowed.
  static void callHost(engine::World& world, const std::string& method, const std::vector<std::string>& arguments = {});
};

}  // namespace game
