#pragma once
// The nav_showcase scene's driver: two crowds start at the west and east ends of an arena and cross it to
// the other end, again and again, each agent to a fresh point of the far side once it arrives.
#include "engine/core/Behaviour.h"
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Template.h"

namespace engine {

class NavMeshAgent;

class NavCrowdShowcase final : public Behaviour {
 public:
  // Level data.
  TemplateRef westAgent;
  TemplateRef eastAgent;
  /// Agents per side.
  int countPerSide = 150;
  /// The arena's half extents in x and z; the crowds start and aim within 3 units of its ends.
  glm::vec2 halfSize{20.0f, 14.0f};

  void start() override;
  void update() override;

 private:
  struct Walker {
    Handle<NavMeshAgent> agent;
    bool west = true;  // started on the west side; heading east when `outbound`
    bool outbound = true;
  };
  glm::vec3 pointAt(bool eastEnd);
  std::vector<Walker> walkers_;
};

}  // namespace engine
