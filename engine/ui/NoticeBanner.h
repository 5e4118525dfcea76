#pragma once
// A message to the player shown over whatever scene runs (the saved store's problems, for example): a
// banner across the top of the screen for some seconds, or until it is tapped. It lives on a persistent
// object, so scene loads do not cut it short.
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

class World;

class NoticeBanner : public Behaviour {
 public:
  std::string text;
  /// Real seconds the banner stays (a paused game does not keep it up for ever).
  float seconds = 8.0f;

  void update() override;
  void onGUI() override;
  bool showing() const { return !dismissed_; }

  /// Puts `text` up over the running scene of `world`, on an object of its own that survives scene loads.
  static NoticeBanner& show(World& world, std::string text);

 private:
  float shownFor_ = 0.0f;
  bool dismissed_ = false;
};

}  // namespace engine
