#pragma once
// Memory for objects, components and their life cells, handed out in creation order.
//
// A frame walks behaviours in creation order and each behaviour reads its own object, transform, parts
// and handle cells. With the general heap those land wherever the last freed block was, so a crowd of
// thousands that keeps coming and going ends up spread over all of memory and every step of the walk
// waits on main memory. Here each thread fills one chunk after another from front to back, so what was
// made together (a convoy and its parts) sits together, and a walk in creation order reads memory
// mostly in address order. A chunk is given back whole once everything in it is gone.
#include <cstddef>
#include <new>

namespace engine::arena {

/// Bytes of one chunk; a request above a quarter of it goes to the general heap.
inline constexpr std::size_t kChunkBytes = 64 * 1024;

/// Memory for `bytes`, aligned for any scalar; throws std::bad_alloc as operator new does.
void* allocate(std::size_t bytes);
/// Gives back memory from allocate (from any thread); null is ignored.
void release(void* p) noexcept;

/// Starts fetching every cache line of a block from allocate into the cache (a hint, nothing more).
/// Reads the block's header, so call `prefetchHeader` on it a little earlier.
void prefetchBlock(const void* p) noexcept;
inline void prefetchHeader(const void* p) noexcept {
  if (p) __builtin_prefetch(static_cast<const char*>(p) - 16);
}

/// Chunks this thread keeps for reuse and chunks live in the whole process (for tests and benchmarks).
std::size_t cachedChunks() noexcept;
std::size_t liveChunks() noexcept;

/// A standard allocator over the arena (for the life cells that handles share).
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(arena::allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t) noexcept { arena::release(p); }
  template <class U>
  bool operator==(const Allocator<U>&) const {
    return true;
  }
};

}  // namespace engine::arena
