#pragma once
// The navigation agent the field soldiers walk with.
#include "engine/nav/NavMeshAgent.h"

namespace game {
using FieldAgent = engine::NavMeshAgent;
}  // namespace game
