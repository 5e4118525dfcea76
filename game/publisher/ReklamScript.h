#pragma once
// The older advert component kept in the scenes: one instance survives scene loads, a later copy removes
// itself, and every advert operation does nothing.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace game {

class ReklamScript final : public engine::Behaviour {
 public:
  // Level data; none of it is read. The advert service's game identifiers are seven-digit texts.
  std::string androidGameId = "0000000";
  std::string iosGameId = "0000000";
  bool testMode = false;
  std::string bannerId = "banner";
  std::string interstitialId = "video";

  void awake() override;

  /// Interstitial advert: does nothing.
  static void InsterstitialGoster() {}
};

/// The world's surviving advert component.
struct ReklamScriptState : engine::WorldState {
  static ReklamScriptState& of(engine::World& world) { return world.state<ReklamScriptState>(); }

  engine::Handle<ReklamScript> instance;
};

}  // namespace game
