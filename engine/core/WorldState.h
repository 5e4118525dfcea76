#pragma once
// Per-world state: the class-wide values of one game subsystem. A state is made on first use and lives
// as long as its world, across scene loads; two worlds in one process never share one.
//
//   struct CampaignState : engine::WorldState {
//     static CampaignState& of(engine::World& world) { return world.state<CampaignState>(); }
//     bool GameIsFinished = false;
//   };
#include <atomic>
#include <cstddef>

namespace engine {

class WorldState {
 public:
  virtual ~WorldState() = default;
};

namespace detail {
inline std::size_t nextWorldStateSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}
}  // namespace detail

/// A small dense number per state type, so a lookup is an index and not a hash of the type's name.
template <class T>
std::size_t worldStateSlot() {
  static const std::size_t slot = detail::nextWorldStateSlot();
  return slot;
}

}  // namespace engine
