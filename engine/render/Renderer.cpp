/*
 * Chooses between a renderer's shared materials and its own copy of the first: material() makes
 * the copy, drawnMaterial() prefers it and setSharedMaterial() drops it.
 */
#include "engine/render/Renderer.h"

namespace engine {

Material& Renderer::material() {
  if (!own_) {
    own_ = sharedMaterials.empty() || !sharedMaterials.front() ? std::make_shared<Material>()
                                                              : std::make_shared<Material>(*sharedMaterials.front());
  }
  return *own_;
}

// Dropping the copy leaves references returned earlier by material() dangling.
void Renderer::setSharedMaterial(std::shared_ptr<const Material> m) {
  own_.reset();
  if (sharedMaterials.empty()) sharedMaterials.push_back(std::move(m));
  else sharedMaterials.front() = std::move(m);
}

// Null when the slot is out of range or holds an empty pointer, so callers must check.
const Material* Renderer::drawnMaterial(std::size_t index) const {
  if (index == 0 && own_) return own_.get();
  if (index < sharedMaterials.size()) return sharedMaterials[index].get();
  return nullptr;
}

}  // namespace engine
