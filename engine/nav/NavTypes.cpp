// Level-data names of the navigation components.
#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavCrowdShowcase.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

// The strings are the names level data uses, so changing one cuts off levels already saved with
// it. Renaming a C++ member only needs its pointer updated here.
void registerNavTypes(TypeRegistry& registry) {
  registry.add<NavMeshAgent>("NavMeshAgent")
      .field("speed", &NavMeshAgent::speed)
      .field("angularSpeed", &NavMeshAgent::angularSpeed)
      .field("acceleration", &NavMeshAgent::acceleration)
      .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .field("radius", &NavMeshAgent::radius)
      .field("height", &NavMeshAgent::height)
      .field("autoBraking", &NavMeshAgent::autoBraking)
      .field("obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType)
      .field("avoidancePriority", &NavMeshAgent::avoidancePriority);
  // The kind is an enum; its words, "walkable" and "obstacle", are listed by enumEntries beside
  // its declaration, where a new kind needs an entry too.
  registry.add<NavMeshSource>("NavMeshSource").field("kind", &NavMeshSource::kind);
  // No ranges are given here because NavMeshSurface::settings() replaces out-of-range values with
  // defaults when the build settings are taken.
  registry.add<NavMeshSurface>("NavMeshSurface")
      .field("cellSize", &NavMeshSurface::cellSize)
      .field("cellHeight", &NavMeshSurface::cellHeight)
      .field("agentRadius", &NavMeshSurface::agentRadius)
      .field("agentHeight", &NavMeshSurface::agentHeight)
      .field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
      .field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
      .field("minRegionArea", &NavMeshSurface::minRegionArea);
  // countPerSide is the one field registered here with a range, 0 to 1000.
  registry.add<NavCrowdShowcase>("NavCrowdShowcase")
      .field("westAgent", &NavCrowdShowcase::westAgent)
      .field("eastAgent", &NavCrowdShowcase::eastAgent)
      .field("countPerSide", &NavCrowdShowcase::countPerSide, FieldRange{0, 1000})
      .field("halfSize", &NavCrowdShowcase::halfSize);
}

}  // namespace engine
