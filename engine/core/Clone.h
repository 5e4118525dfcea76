#pragma once
// Copies a tree of objects: objects, transforms and every registered component with its declared fields.
// References that point inside the tree are remapped to the copies; references outside are kept.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class TypeRegistry;

/// Detached copies of `source` and its children, parents before children; the first is the root.
std::vector<std::unique_ptr<GameObject>> cloneDetached(const GameObject& source, const TypeRegistry& types);

}  // namespace engine
