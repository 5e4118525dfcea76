// The arena that objects and components come from: what is made together lies together, in the order
// it was made, and memory comes back once everything in a chunk has gone, whichever thread frees it.
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ObjectArena.h"
#include "engine/core/World.h"

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPlainHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPlainHeap = true;
#else
constexpr bool kPlainHeap = false;
#endif
#else
constexpr bool kPlainHeap = false;
#endif

class Idle final : public Behaviour {};

TEST(ObjectArenaTest, AnObjectItsTransformAndItsComponentsLieInCreationOrder) {
  if (kPlainHeap) GTEST_SKIP() << "every block is its own under the address checker";
  World world;
  world.createObject("warm-up");  // a fresh chunk may open on the first object
  auto& object = world.createObject("convoy");
  auto& first = object.addComponent<Idle>();
  auto& second = object.addComponent<Idle>();
  const auto at = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
  EXPECT_LT(at(&object), at(&object.transform()));
  EXPECT_LT(at(&object.transform()), at(&first));
  EXPECT_LT(at(&first), at(&second));
  EXPECT_LT(at(&second) - at(&object), 4096u);
}

TEST(ObjectArenaTest, EmptiedChunksAreReusedAndLargeBlocksWork) {
  if (kPlainHeap) GTEST_SKIP() << "every block is its own under the address checker";
  std::vector<void*> blocks;
  // Several chunks' worth, then all of it given back: the filled chunks come back for reuse.
  for (int i = 0; i < 2000; ++i) {
    void* p = arena::allocate(200);
    std::memset(p, 0xab, 200);
    blocks.push_back(p);
  }
  const std::size_t live = arena::liveChunks();
  for (void* p : blocks) arena::release(p);
  blocks.clear();
  EXPECT_GT(arena::cachedChunks(), 0u);
  for (int i = 0; i < 2000; ++i) blocks.push_back(arena::allocate(200));
  // The second round starts in the still open chunk and may need one more at its end.
  EXPECT_LE(arena::liveChunks(), live + 1) << "a second round fits in the chunks the first gave back";
  for (void* p : blocks) arena::release(p);

  void* large = arena::allocate(arena::kChunkBytes);
  std::memset(large, 0, arena::kChunkBytes);
  arena::release(large);
  arena::release(nullptr);
}

TEST(ObjectArenaTest, BlocksFreedOnAnotherThreadGoHome) {
  std::vector<void*> blocks;
  for (int i = 0; i < 1000; ++i) blocks.push_back(arena::allocate(100));
  std::thread other([&] {
    for (void* p : blocks) arena::release(p);
    // And a world made and torn down there, as a host's world is in the two-program tests.
    World world;
    for (int i = 0; i < 100; ++i) world.createObject("o").addComponent<Idle>();
  });
  other.join();
  void* p = arena::allocate(100);
  arena::release(p);
}

}  // namespace
}  // namespace engine
