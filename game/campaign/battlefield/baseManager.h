#pragma once
// One base of a campaign map: its side and kind, its place in the base graph, its garrison and how it grows,
// the look that shows all of this, and the player's convoys it emits on the touch orders.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"

namespace engine {
class Renderer;
}

namespace game {

using MaterialRef = std::shared_ptr<const engine::Material>;

class baseManager final : public engine::Behaviour {
 public:
  enum class baseSide : std::int32_t { neutral = 0, captured = 1, enemy = 2, outlander = 3 };
  enum class baseType : std::int32_t { ground = 0, aerial = 1 };

  // Level data, with the defaults a new base has.
  baseSide baseAlliance = baseSide::captured;
  baseType baseAppliance = baseType::ground;
  int nodeID = 0;
  std::vector<int> nodesInReach;
  /// Route objects (each with a pathManager) that start at this base.
  std::vector<engine::Handle<engine::GameObject>> pathsToNodesInReach;
  int baseCapacity = 0;
  int baseStartingPopulation = 0;
  int baseCurrentPopulation = 0;
  /// Growth accumulator gained per second of game time.
  float baseProductionSpeed = 1.0f;
  /// Troops chosen for the next convoy; written by the touch orders.
  int totalSelectedUnit = 0;
  int baseFortification = 1;
  float baseScaleCorrection = 1.0f;
  bool isHalfSelected = false;
  bool isDoubleSelected = false;
  bool isHighlighted = false;
  /// One-shot request from the touch orders: emit a convoy in this base's next frame.
  bool canCreateTroops = false;
  /// A glance is on: the garrison of an enemy or outlander base shows.
  bool showPopulationAfterAttack = false;
  engine::Handle<engine::GameObject> populationCounter;
  engine::Handle<engine::GameObject> capacityFullFlag;
  engine::Handle<engine::GameObject> selectedUnitBubble;
  engine::Handle<engine::GameObject> selectedUnitCounter;
  /// The player's convoy template.
  engine::TemplateRef troops;
  float breedFactor = 0.0f;
  bool goodRetreatBonus = false;
  /// Seconds of game time a good-retreat window stays open.
  float goodRetreatTimer = 2.0f;
  bool showPopulationAfterAttackFlag = true;
  // Six looks per side: ground 1, aerial 1, ground 2, aerial 2, ground 3, aerial 3.
  std::vector<MaterialRef> neutralBaseMeterial;
  std::vector<MaterialRef> capturedBaseMeterial;
  std::vector<MaterialRef> enemyBaseMeterial;
  std::vector<MaterialRef> outlanderBaseMeterial;

  void awake() override;
  void start() override;
  void update() override;

  void fillNodesInReachArray();
  void manageBaseSizeBasedOnCapacity();
  void manageBaseMaterial();
  void changeMaterial(const std::vector<MaterialRef>& _baseMeterial);
  void updatePopulation();
  void manageHighlight();
  void updateSelectionStatus();
  void increaseBasePopulation();
  void getTotalSelectedUnits();
  void manageTroops();
  engine::Routine activateGoodRetreat();
  /// The route from `_start` to `_end` among this base's routes (the last match), or none.
  engine::Transform* getPath(engine::GameObject* _end, engine::GameObject* _start) const;
  engine::Routine deactiveShowingUnitsInsideBaseAfterAttack();

  /// The material array of a side; none for a value outside the four.
  const std::vector<MaterialRef>* materialsOf(baseSide side) const;
  /// Name prefix a base of this side and kind is given on creation ("__PlayerGroundBase_").
  static std::string namePrefix(baseSide side, baseType kind);
  /// `prefix` and a whole number drawn from `lo` to `hi`, drawn again while another base of the scene
  /// carries that name (bases are told apart by name).
  static std::string freshName(engine::World& world, const engine::GameObject& self, const std::string& prefix, int lo,
                               int hi);
  /// Disc and counter scale of a capacity band; false outside 1 to 1,000,000.
  static bool sizeBand(int capacity, float& discScale, float& counterScale);
  /// The base component of a scene object, or nullptr.
  static baseManager* of(engine::GameObject* object);
  static baseManager* of(const engine::Handle<engine::GameObject>& object) { return of(object.get()); }

 private:
  engine::Renderer* disc();
  void writeCounter(engine::GameObject* counter, int value);

  engine::Handle<engine::Renderer> disc_;
};

constexpr auto enumEntries(baseManager::baseSide) {
  using S = baseManager::baseSide;
  return std::array{std::pair{"neutral", S::neutral}, std::pair{"captured", S::captured},
                    std::pair{"enemy", S::enemy}, std::pair{"outlander", S::outlander}};
}
constexpr auto enumEntries(baseManager::baseType) {
  using T = baseManager::baseType;
  return std::array{std::pair{"ground", T::ground}, std::pair{"aerial", T::aerial}};
}

}  // namespace game
