#pragma once
// A convoy: troops of one side driving along a route (ground) or flying straight (aerial) to a base, where
// they reinforce their own side or attack. All campaign combat happens in its arrival step.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "game/campaign/battlefield/baseManager.h"

namespace engine {
class Renderer;
class TextMesh;
}

namespace game {

class troopMover final : public engine::Behaviour {
 public:
  enum class troopSide : std::int32_t { player = 0, enemy = 1, outlander = 2 };
  enum class troopType : std::int32_t { ground = 0, aerial = 1 };

  // Filled in by the creator right after the copy is made.
  engine::Handle<engine::Transform> destination;
  engine::Handle<engine::Transform> startPoint;
  engine::Handle<engine::Transform> pathToFollow;
  std::vector<engine::Handle<engine::Transform>> waypoints;
  /// World units per second of game time.
  float speed = 0.0f;
  int troopPower = 0;
  troopSide troopAlliance = troopSide::player;
  troopType troopAppliance = troopType::ground;
  // Parts of the convoy template.
  engine::Handle<engine::GameObject> troopNumberIndicator;
  engine::Handle<engine::GameObject> troopBody;
  engine::Handle<engine::GameObject> rotationDummy;
  engine::Handle<engine::GameObject> smokeFX;
  engine::Handle<engine::GameObject> trailFX_L;
  engine::Handle<engine::GameObject> trailFX_R;
  engine::TemplateRef baseCaptureFx;
  engine::TemplateRef retreatFX;
  /// Body look: entry 0 ground, entry 1 aerial.
  std::vector<MaterialRef> troopMaterials;
  engine::Handle<engine::GameObject> globalTouchManagerGO;
  /// Extra seconds of game time before the convoy moves.
  float startDelay = 0.0f;
  bool activeToMove = false;
  /// Arrival distance (three dimensions) for a waypoint or the destination.
  float waypointRadius = 0.1f;
  bool faceHeading = true;
  float damping = 16.0f;
  glm::vec3 targetHeading{0.0f};
  glm::vec3 currentHeading{0.0f};
  glm::vec3 moveDirection{0.0f};
  int targetwaypoint = 0;
  int index = 0;
  glm::vec2 size{0.0f};
  float uIndex = 0.0f;
  float vIndex = 0.0f;
  glm::vec2 offset{0.0f};

  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;

  engine::Routine activation();
  engine::Routine activate();
  void init();
  void setupTroopsMovement(int _type, int _xTiles, int _yTiles, float _yOffset);
  void unloadAndDestroy(engine::GameObject* _targetBase);
  void resolvePostAttack(engine::GameObject* _dest, int _attPower, int _defenceMutliplyer, const std::string& _newName,
                         const std::string& _newType);
  void createRetreatTextMesh(engine::GameObject* _targetBase, int _unitDestroyed);
  void showUnitsInsideBaseForGlance(engine::GameObject* _destinationBase);
  void updateBaseMaterial(engine::GameObject* _targetBase, int _level);
  /// The route from `_start` to `_end` among `_start`'s own routes, or none.
  engine::Transform* getPath(engine::GameObject* _end, engine::GameObject* _start) const;

  /// The sprite cell of a heading (yaw in degrees) on a sheet of `tiles` cells.
  static int spriteCell(float yawDegrees, int tiles);
  /// Texture offset of a cell on a sheet of xTiles × yTiles cells, rows counted from the top.
  static glm::vec2 cellOffset(int cell, int xTiles, int yTiles);
  /// The base side a convoy side belongs with.
  static baseManager::baseSide baseSideOf(troopSide side);

 private:
  void arrive();
  /// Turns rotationDummy toward the heading; returns its yaw in degrees, 0 up to 360.
  float faceRotationDummyAlongHeading();
  /// World position of a waypoint of the route; false when it has gone.
  bool waypointAt(std::size_t i, glm::vec3& position);

  engine::Handle<engine::Renderer> bodyRenderer_;
  std::vector<glm::vec3> waypointPositions_;
  // The waypoint being driven to (its index, the point and where it stands).
  int headingFor_ = -1;
  engine::Handle<engine::Transform> headingPoint_;
  glm::vec3 headingPosition_{0.0f};
  int shownCell_ = -1;
  engine::Handle<engine::TextMesh> counterText_;
  int shownPower_ = -1;
  bool arrived_ = false;
};

constexpr auto enumEntries(troopMover::troopSide) {
  using S = troopMover::troopSide;
  return std::array{std::pair{"player", S::player}, std::pair{"enemy", S::enemy}, std::pair{"outlander", S::outlander}};
}
constexpr auto enumEntries(troopMover::troopType) {
  using T = troopMover::troopType;
  return std::array{std::pair{"ground", T::ground}, std::pair{"aerial", T::aerial}};
}

}  // namespace game
