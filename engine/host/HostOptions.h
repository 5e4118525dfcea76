#pragma once
// How the host of a run is set up: what the desktop stand-in reports and which scene objects it
// addresses. The game fills in the object names; the command line fills in the rest.
#include <string>

namespace engine {

struct HostOptions {
  /// Reported as the host's static field "platformName" (MI, VIVO, OPPO); empty: the field is missing.
  std::string platformName;
  /// Adverts enabled: the host's field "EnableAD" reads true, and "SetAdTagToTrue" is called on
  /// `bridgeObject` as soon as that object exists.
  bool adsEnabled = false;
  /// The scene object the host answers to (reward results, "SetAdTagToTrue").
  std::string bridgeObject;
  /// The scene object and method that open the game's own privacy panel ("YinSiZhengCe").
  std::string privacyObject;
  std::string privacyMethod;
  /// Link opened for "MoreExciting".
  std::string moreGamesUrl;
  /// Real seconds a simulated rewarded video runs before it pays.
  double rewardVideoSeconds = 5.0;
  /// Real seconds a placeholder advert stays on screen.
  double placeholderSeconds = 2.0;
};

}  // namespace engine
