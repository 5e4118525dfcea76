#pragma once
// The player's single-tap orders: select one of the player's bases (once for half, twice for the whole
// garrison), then tap another base to send a convoy there; a tap on the background clears the selection.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/physics/Physics.h"

namespace engine {
struct AudioClip;
}

namespace game {

class globalTouchManager final : public engine::Behaviour {
 public:
  // Level data.
  /// The ring drawn under the last tapped base.
  engine::Handle<engine::GameObject> selectionCircle;

  // Class-wide selection state, read by the bases and the convoys.
  static engine::Handle<engine::GameObject> selectionCircleTarget;
  static std::vector<engine::Handle<engine::GameObject>> baseObjects;
  static engine::Handle<engine::GameObject> selectedBase;
  /// 0 none, 1 half selected, 2 fully selected.
  static int selectionLevel;
  /// The object hit by the last tap; it stays set after the selection clears.
  static engine::Handle<engine::GameObject> objectTapped;
  static bool tapEnabled;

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

  /// Back to the state before any level ran (tests; a level's creation sets the rest).
  static void resetClassState();

 private:
  engine::Routine clearSelectionAtStart();
  engine::Routine order(engine::GameObject* source);
  /// This frame's tap point, if there is a tap.
  bool readTap(glm::vec2& point) const;
};

}  // namespace game
