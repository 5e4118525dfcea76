#pragma once
// Nearest object of a tag, as the soldiers pick their opponent and their castle: the smallest
// straight-line distance, compared strictly from infinity in the order the tag search lists the objects
// (creation order), so of two at the same distance the one created first wins.
//
// nearestLiteral walks every tagged object; TagGrid answers the same question from a uniform grid over
// the ground plane, visiting rings of cells outward from the asking point, and gives the same pick.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class World;
}

namespace game {

/// The literal rule: every active object tagged `tag`, nearest to `from` wins; nullptr when there is none.
engine::GameObject* nearestLiteral(engine::World& world, std::string_view tag, const glm::vec3& from);

class TagGrid {
 public:
  /// Takes the objects (in the tag search's order) and their positions as they are now.
  void build(const std::vector<engine::GameObject*>& objects);
  /// The pick of the literal rule among the objects built in; nullptr when there were none (or the
  /// pick has since been removed).
  engine::GameObject* nearest(const glm::vec3& from) const;
  std::size_t size() const { return entries_.size(); }

  // When the grid was built: the world's frame count, its object count (objects made within a frame
  // add to it; removals wait for the frame's end) and the field battle's made-object count.
  std::uint64_t builtFrame = ~std::uint64_t{0};
  std::size_t builtObjectCount = 0;
  std::uint64_t builtVersion = ~std::uint64_t{0};

 private:
  struct Entry {
    glm::vec3 position;
    // Place in the tag search's order.
    std::uint32_t order;
    engine::Handle<engine::GameObject> object;
  };
  int cellX(float x) const;
  int cellZ(float z) const;

  // Entries grouped by cell, cell after cell; cellStart_[c] .. cellStart_[c + 1] are those of cell c.
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> cellStart_;
  glm::vec2 origin_{0.0f};
  float cellSize_ = 1.0f;
  int nx_ = 0, nz_ = 0;
};

/// The nearest object tagged `tag`, through the world's per-frame grid of that tag (or the literal scan
/// while FieldBattleState::literalSearch is set).
engine::GameObject* findNearestWithTag(engine::World& world, std::string_view tag, const glm::vec3& from);

}  // namespace game
