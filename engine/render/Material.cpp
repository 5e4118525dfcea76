/*
 * Reads and changes a material's named texture slots, each keeping texture, offset and scale
 * together in one map. Reads never add a slot, while a setter creates a missing one with default
 * values, so the three parts can be set in any order.
 */
#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<const Texture> Material::texture(std::string_view slot) const {
  auto it = textures_.find(slot);
  return it == textures_.end() ? nullptr : it->second.texture;
}

void Material::setTexture(std::string_view slot, std::shared_ptr<const Texture> t) {
  // A null texture empties the slot but keeps its offset and scale.
  textures_[std::string(slot)].texture = std::move(t);
}

glm::vec2 Material::textureOffset(std::string_view slot) const {
  auto it = textures_.find(slot);
  return it == textures_.end() ? glm::vec2(0.0f) : it->second.offset;
}

void Material::setTextureOffset(std::string_view slot, glm::vec2 offset) { textures_[std::string(slot)].offset = offset; }

glm::vec2 Material::textureScale(std::string_view slot) const {
  auto it = textures_.find(slot);
  return it == textures_.end() ? glm::vec2(1.0f) : it->second.scale;
}

void Material::setTextureScale(std::string_view slot, glm::vec2 scale) { textures_[std::string(slot)].scale = scale; }

}  // namespace engine
