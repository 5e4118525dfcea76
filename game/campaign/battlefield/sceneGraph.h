#pragma once
// The base graph of a campaign level: the list of bases and the questions asked of it. The
// level's "___SceneGraph" object carries it; its presence tells that a campaign level is running.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace game {

/// The world's base graph.
struct SceneGraphState : engine::WorldState {
  static SceneGraphState& of(engine::World& world) { return world.state<SceneGraphState>(); }

  /// Every object tagged "Base", in tag-search order, taken when the level's graph object is created.
  std::vector<engine::Handle<engine::GameObject>> basesInTheScene;
};

class sceneGraph final : public engine::Behaviour {
 public:

  void awake() override;

  /// The base with this node number (the last of equals), or nullptr.
  static engine::GameObject* findObjectFromNodeID(engine::World& world, int _nodeID);
  /// Sets isHighlighted on every base in the reach list of `_selectedBase`.
  static void highlightNeighbours(engine::World& world, engine::GameObject* _selectedBase);
  /// Whether the sender's reach list names the receiver's node number.
  static bool checkPathBetweenBases(engine::GameObject* _recieverBase, engine::GameObject* _senderBase);
  static void debugBases(engine::World& world);
};

}  // namespace game
