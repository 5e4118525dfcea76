#pragma once
// Registration of the animation components for level data.
namespace engine {

class TypeRegistry;

/// Registers Animation and Animator; called once from the engine's type registration.
void registerAnimTypes(TypeRegistry& registry);

}  // namespace engine
