#pragma once
// The player's single-tap orders: select one of the player's bases (once for half, twice for the whole
// garrison), then tap another base to send a convoy there; a tap on the background clears the selection.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine {
struct AudioClip;
}

namespace game {

/// The selection of the world's touch manager, read by the bases and the convoys.
struct TouchState : engine::WorldState {
  static TouchState& of(engine::World& world) { return world.state<TouchState>(); }

  engine::Handle<engine::GameObject> selectionCircleTarget;
  std::vector<engine::Handle<engine::GameObject>> baseObjects;
  engine::Handle<engine::GameObject> selectedBase;
  /// 0 none, 1 half selected, 2 fully selected.
  int selectionLevel = 0;
  /// The object hit by the last tap; it stays set after the selection clears.
  engine::Handle<engine::GameObject> objectTapped;
  bool tapEnabled = false;
};

class globalTouchManager final : public engine::Behaviour {
 public:
  // Level data.
  /// The ring drawn under the last tapped base.
  engine::Handle<engine::GameObject> selectionCircle;

  engine::RaycastHit hitInfo;
  engine::Ray ray;

  void awake() override;
  void start() override;
  void update() override;

  engine::Routine touchManager();
  void makeBaseHalfSelected();
  void makeBaseFullSelected();
  void deactiveSelection();
  void playSFX(const std::shared_ptr<const engine::AudioClip>& _sfx);

 private:
  TouchState& touch() const { return TouchState::of(world()); }
  engine::Routine clearSelectionAtStart();
  engine::Routine order(engine::GameObject* source);
  /// This frame's tap point, if there is a tap.
  bool readTap(glm::vec2& point) const;
};

}  // namespace game
