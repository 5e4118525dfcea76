#pragma once
// Registration of the engine's own component types and asset loaders, one function per module.
namespace engine {

class TypeRegistry;

/// Called once when the global registry is first used.
void registerEngineTypes(TypeRegistry& registry);

void registerCoreTypes(TypeRegistry& registry);
void registerRenderTypes(TypeRegistry& registry);
void registerAudioTypes(TypeRegistry& registry);
void registerPhysicsTypes(TypeRegistry& registry);
void registerUiTypes(TypeRegistry& registry);
void registerAnimTypes(TypeRegistry& registry);
void registerNavTypes(TypeRegistry& registry);
void registerNetTypes(TypeRegistry& registry);

}  // namespace engine
