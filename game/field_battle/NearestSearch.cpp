#include "game/field_battle/NearestSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "game/field_battle/FieldBattleState.h"

namespace game {

engine::GameObject* nearestLiteral(engine::World& world, std::string_view tag, const glm::vec3& from) {
  engine::GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (engine::GameObject* object : world.findGameObjectsWithTag(tag)) {
    const float d = glm::distance(from, object->transform().position());
    if (d < bestDistance) {
      bestDistance = d;
      best = object;
    }
  }
  return best;
}

void TagGrid::build(const std::vector<engine::GameObject*>& objects) {
  entries_.clear();
  cellStart_.clear();
  nx_ = nz_ = 0;
  if (objects.empty()) return;
  std::vector<Entry> loose;
  loose.reserve(objects.size());
  glm::vec2 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const glm::vec3 p = objects[i]->transform().position();
    loose.push_back({p, static_cast<std::uint32_t>(i), engine::Handle<engine::GameObject>(objects[i])});
    if (std::isfinite(p.x) && std::isfinite(p.z)) {
      lo = glm::min(lo, glm::vec2(p.x, p.z));
      hi = glm::max(hi, glm::vec2(p.x, p.z));
    }
  }
  if (!(lo.x <= hi.x)) lo = hi = glm::vec2(0.0f);
  // About two objects per cell over the occupied rectangle, and never more than 512 cells a side.
  const glm::vec2 extent = glm::max(hi - lo, glm::vec2(1e-3f));
  cellSize_ = std::sqrt(extent.x * extent.y * 2.0f / static_cast<float>(objects.size()));
  cellSize_ = std::max({cellSize_, extent.x / 512.0f, extent.y / 512.0f, 0.5f});
  origin_ = lo;
  nx_ = static_cast<int>(extent.x / cellSize_) + 1;
  nz_ = static_cast<int>(extent.y / cellSize_) + 1;

  std::vector<std::uint32_t> cellOf(loose.size());
  cellStart_.assign(static_cast<std::size_t>(nx_) * nz_ + 1, 0);
  for (std::size_t i = 0; i < loose.size(); ++i) {
    cellOf[i] = static_cast<std::uint32_t>(cellZ(loose[i].position.z) * nx_ + cellX(loose[i].position.x));
    ++cellStart_[cellOf[i] + 1];
  }
  for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  entries_.resize(loose.size());
  std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (std::size_t i = 0; i < loose.size(); ++i) entries_[fill[cellOf[i]]++] = std::move(loose[i]);
}

int TagGrid::cellX(float x) const {
  const float c = std::floor((x - origin_.x) / cellSize_);
  return c >= 0.0f ? std::min(static_cast<int>(c), nx_ - 1) : 0;
}

int TagGrid::cellZ(float z) const {
  const float c = std::floor((z - origin_.y) / cellSize_);
  return c >= 0.0f ? std::min(static_cast<int>(c), nz_ - 1) : 0;
}

engine::GameObject* TagGrid::nearest(const glm::vec3& from) const {
  if (entries_.empty()) return nullptr;
  // The asking point's cell, which may lie outside the grid; rings are counted from there.
  const float fx = std::floor((from.x - origin_.x) / cellSize_);
  const float fz = std::floor((from.z - origin_.y) / cellSize_);
  if (!std::isfinite(fx) || !std::isfinite(fz)) {
    // A point off every grid compares as the literal rule does: nothing is nearer than infinity.
    return nullptr;
  }
  const long long px = static_cast<long long>(std::clamp(fx, -1e9f, 1e9f));
  const long long pz = static_cast<long long>(std::clamp(fz, -1e9f, 1e9f));
  // Rings (in cells around the asking point's cell) from the first that touches the grid to the last.
  const long long firstRing = std::max({-px, px - (nx_ - 1), -pz, pz - (nz_ - 1), 0LL});
  const long long lastRing = std::max({px, nx_ - 1 - px, pz, nz_ - 1 - pz, 0LL});

  const Entry* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  auto visitCell = [&](long long cx, long long cz) {
    const std::size_t c = static_cast<std::size_t>(cz * nx_ + cx);
    for (std::uint32_t i = cellStart_[c]; i < cellStart_[c + 1]; ++i) {
      const Entry& e = entries_[i];
      const float d = glm::distance(from, e.position);
      if (d < bestDistance || (d == bestDistance && best && e.order < best->order)) {
        bestDistance = d;
        best = &e;
      }
    }
  };
  auto visitRow = [&](long long z, long long x0, long long x1) {
    if (z < 0 || z >= nz_) return;
    for (long long x = std::max(x0, 0LL); x <= std::min(x1, nx_ - 1LL); ++x) visitCell(x, z);
  };
  auto visitColumn = [&](long long x, long long z0, long long z1) {
    if (x < 0 || x >= nx_) return;
    for (long long z = std::max(z0, 0LL); z <= std::min(z1, nz_ - 1LL); ++z) visitCell(x, z);
  };
  for (long long r = firstRing; r <= lastRing; ++r) {
    // An object r cells away (in the larger of the two ground axes) is at least r - 1 cell sizes away,
    // wherever the asking point lies in its own cell; a tie must still be looked at.
    if (best && bestDistance < static_cast<float>(r - 1) * cellSize_ * 0.999f) break;
    if (r == 0) {
      visitCell(px, pz);
      continue;
    }
    visitRow(pz - r, px - r, px + r);
    visitRow(pz + r, px - r, px + r);
    visitColumn(px - r, pz - r + 1, pz + r - 1);
    visitColumn(px + r, pz - r + 1, pz + r - 1);
  }
  return best ? best->object.get() : nullptr;
}

engine::GameObject* findNearestWithTag(engine::World& world, std::string_view tag, const glm::vec3& from) {
  FieldBattleState& state = FieldBattleState::of(world);
  if (state.literalSearch) return nearestLiteral(world, tag, from);
  auto it = state.grids.find(tag);
  if (it == state.grids.end()) it = state.grids.emplace(std::string(tag), TagGrid{}).first;
  TagGrid& grid = it->second;
  // Objects made since the build were appended to the world's list: only a new one of this tag matters.
  if (grid.builtFrame == world.framesRun() && grid.builtVersion == state.madeVersion &&
      grid.builtObjectCount < world.objectCount()) {
    const auto& all = world.objects();
    bool tagged = false;
    for (std::size_t i = grid.builtObjectCount; i < all.size() && !tagged; ++i)
      tagged = all[i]->compareTag(tag) && all[i]->activeInHierarchy();
    if (!tagged) grid.builtObjectCount = all.size();
  }
  if (grid.builtFrame != world.framesRun() || grid.builtObjectCount != world.objectCount() ||
      grid.builtVersion != state.madeVersion) {
    grid.build(world.findGameObjectsWithTag(tag));
    grid.builtFrame = world.framesRun();
    grid.builtObjectCount = world.objectCount();
    grid.builtVersion = state.madeVersion;
  }
  return grid.nearest(from);
}

}  // namespace game
