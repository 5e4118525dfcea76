/*
 * Adds to a texture offset each frame, after the updates, and writes it to the chosen material.
 * Index 0 uses the renderer's own material(); a later slot is first replaced by a private copy.
 */
#include "game/effects/ScrollingUVs.h"

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace game {

void ScrollingUVs::lateUpdate() {
  // Runs before the renderer check, so the offset keeps advancing while the renderer is disabled.
  uvOffset += uvAnimationRate * time().deltaTime();
  auto* renderer = gameObject().getComponent<engine::Renderer>();
  if (!renderer || !renderer->enabled()) return;
  engine::Material* material = scrolledMaterial();
  if (!material) return;
  material->setTextureOffset(textureName, uvOffset);
  if (ScrollBump) material->setTextureOffset(bumpName, uvOffset);
}

engine::Material* ScrollingUVs::scrolledMaterial() {
  auto* renderer = gameObject().getComponent<engine::Renderer>();
  if (materialIndex == 0) return &renderer->material();
  if (materialIndex < 0 || static_cast<std::size_t>(materialIndex) >= renderer->sharedMaterials.size()) return nullptr;
  auto& slot = renderer->sharedMaterials[static_cast<std::size_t>(materialIndex)];
  // Copies again if the slot was given another material.
  if (!ownCopy_ || slot != ownCopy_) {
    ownCopy_ = slot ? std::make_shared<engine::Material>(*slot) : std::make_shared<engine::Material>();
    slot = ownCopy_;
  }
  return ownCopy_.get();
}

}  // namespace game
