#pragma once
// What the two computer commanders share: the working fields of one step (source, neighbours by side,
// target) and the lookups and searches they make over the bases of the level.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "game/campaign/battlefield/troopMover.h"

namespace game {

using BaseList = std::vector<engine::Handle<engine::GameObject>>;

class CommanderPlan : public engine::Behaviour {
 public:
  // Working fields of the current step.
  engine::Handle<engine::GameObject> choosedBaseForAction;
  BaseList choosedBaseForActionsNeighbours;
  std::vector<int> choosedBaseForActionsNeighboursNodeID;
  std::vector<int> choosedBaseForActionsNeighboursPopulation;
  BaseList neutralNeighbours;
  std::vector<int> neutralNeighboursNodeID;
  std::vector<int> neutralNeighboursPopulation;
  BaseList playerNeighbours;
  std::vector<int> playerNeighboursNodeID;
  std::vector<int> playerNeighboursPopulation;
  BaseList enemyNeighbours;
  std::vector<int> enemyNeighboursNodeID;
  std::vector<int> enemyNeighboursPopulation;
  BaseList outlanderNeighbours;
  std::vector<int> outlanderNeighboursNodeID;
  std::vector<int> outlanderNeighboursPopulation;
  /// x = smallest garrison among those neighbours, y = its index in their list.
  glm::vec2 minimumNeutralPopulation{0.0f};
  glm::vec2 minimumEnemyPopulation{0.0f};
  glm::vec2 minimumOutlanderPopulation{0.0f};
  glm::vec2 minimumPlayerPopulation{0.0f};
  engine::Handle<engine::GameObject> destinationBaseToSalute;
  /// Share of the chosen attack size that is sent (the difficulty's; 1 at Normal).
  float attackShare = 1.0f;

  /// Smallest value and its index (the first of equals); (1000000, -1) for an empty list.
  static glm::vec2 findMinInArray(const std::vector<int>& _populationArray);
  /// Largest value and its index (the last of equals); (0, -1) for an empty list.
  static glm::vec2 findMaxInArray(const std::vector<int>& _populationArray);
  /// The last base of this commander's list of bases with that node number, or nullptr.
  engine::GameObject* findObjectFromNodeID(int _nodeID) const;
  /// The last of the source's routes from `_start` to `_end`, or none.
  engine::Transform* getPath(engine::GameObject* _end, engine::GameObject* _start) const;

 protected:
  /// Every base of the level as this commander took them at creation.
  virtual const BaseList& basesOfLevel() const = 0;

  /// Sorts bases by side into the four lists.
  static void countBases(const BaseList& bases, BaseList& neutral, BaseList& player, BaseList& enemy,
                         BaseList& outlander);
  /// Keeps the most populous base of `own` (the last of equals), or with the wild chance one drawn from it.
  /// Stores it as the source; false when there is none.
  bool chooseSource(const BaseList& own, float chanceForWildSelection);
  /// Lists the source's neighbours, sorts them by side and finds each side's weakest.
  void collectNeighbours();
  void clearMinimums();
  /// The convoy of one attack order, from the source to the target, with the troops taken from the source.
  void launchConvoy(const engine::TemplateRef& troops, int _attackPower, troopMover::troopSide side,
                    const std::string& aerialName, const std::string& groundName);
  /// The attack size chosen by the rules, scaled by attackShare and kept within the source's garrison.
  int sizedForDifficulty(int chosen, int garrison) const;
  /// "Attack at (...) with (...) Unit".
  void logAttack(int _attackPower) const;
  static int garrisonOf(const engine::Handle<engine::GameObject>& base);
  /// The neighbour at the index a min or max search returned.
  static engine::GameObject* at(const BaseList& list, const glm::vec2& found);
  static std::string minimumText(const glm::vec2& v);
};

}  // namespace game
