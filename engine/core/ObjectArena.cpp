#include "engine/core/ObjectArena.h"

#include <atomic>
#include <cstdint>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GARRISON_PLAIN_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GARRISON_PLAIN_HEAP 1
#endif

namespace engine::arena {

namespace {

// At the front of every chunk. `refs` counts the blocks still in use, plus one while a thread is still
// filling the chunk; whoever takes it to zero passes the chunk on for reuse.
struct alignas(64) Chunk {
  std::atomic<std::int64_t> refs{1};
};

// In front of every block: the chunk it came from (null for a block from the general heap) and its size.
struct alignas(16) Header {
  Chunk* chunk;
  std::size_t bytes;
};

constexpr std::size_t kAlign = 16;
constexpr std::size_t kLargest = kChunkBytes / 4;
constexpr std::size_t kSpareChunks = 32;

std::atomic<std::size_t> gLiveChunks{0};

Chunk* newChunk() {
  void* memory = ::operator new(kChunkBytes, std::align_val_t{alignof(Chunk)});
  gLiveChunks.fetch_add(1, std::memory_order_relaxed);
  return new (memory) Chunk;
}

void freeChunk(Chunk* chunk) noexcept {
  chunk->~Chunk();
  ::operator delete(static_cast<void*>(chunk), std::align_val_t{alignof(Chunk)});
  gLiveChunks.fetch_sub(1, std::memory_order_relaxed);
}

// 0 before this thread's arena is made, 1 while it lives, 2 once the thread has torn it down (blocks
// freed after that, by late destructors, still find their way home).
thread_local int tState = 0;

struct ThreadArena {
  Chunk* open = nullptr;
  char* cursor = nullptr;
  char* end = nullptr;
  Chunk* spare[kSpareChunks] = {};
  std::size_t spareCount = 0;

  ThreadArena() { tState = 1; }
  ~ThreadArena() {
    tState = 2;
    for (std::size_t i = 0; i < spareCount; ++i) freeChunk(spare[i]);
    spareCount = 0;
    if (open) drop(open);
    open = nullptr;
  }

  void openChunk() {
    if (open) drop(open);
    if (spareCount > 0) {
      open = spare[--spareCount];
      open->refs.store(1, std::memory_order_relaxed);
    } else {
      open = newChunk();
    }
    cursor = reinterpret_cast<char*>(open) + sizeof(Chunk);
    end = reinterpret_cast<char*>(open) + kChunkBytes;
  }

  void keep(Chunk* chunk) noexcept {
    if (spareCount < kSpareChunks) spare[spareCount++] = chunk;
    else freeChunk(chunk);
  }

  static void drop(Chunk* chunk) noexcept;
};

thread_local ThreadArena tArena;

void ThreadArena::drop(Chunk* chunk) noexcept {
  if (chunk->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  // Empty: reuse it on this thread while its arena lives, otherwise hand it back to the heap.
  if (tState == 1) tArena.keep(chunk);
  else freeChunk(chunk);
}

constexpr std::size_t roundUp(std::size_t n) { return (n + kAlign - 1) & ~(kAlign - 1); }

void* fromHeap(std::size_t bytes) {
  void* memory = ::operator new(sizeof(Header) + bytes);
  auto* header = static_cast<Header*>(memory);
  header->chunk = nullptr;
  header->bytes = bytes;
  return header + 1;
}

}  // namespace

void* allocate(std::size_t bytes) {
#ifdef GARRISON_PLAIN_HEAP
  // Under the address checker every block is its own, so that a use after removal is caught.
  return fromHeap(bytes);
#else
  const std::size_t need = sizeof(Header) + roundUp(bytes == 0 ? 1 : bytes);
  if (need > kLargest || tState == 2) return fromHeap(bytes);
  ThreadArena& arena = tArena;
  if (!arena.open || static_cast<std::size_t>(arena.end - arena.cursor) < need) arena.openChunk();
  auto* header = reinterpret_cast<Header*>(arena.cursor);
  arena.cursor += need;
  header->chunk = arena.open;
  header->bytes = bytes;
  arena.open->refs.fetch_add(1, std::memory_order_relaxed);
  return header + 1;
#endif
}

void release(void* p) noexcept {
  if (!p) return;
  Header* header = static_cast<Header*>(p) - 1;
  if (!header->chunk) {
    ::operator delete(static_cast<void*>(header));
    return;
  }
  ThreadArena::drop(header->chunk);
}

void prefetchBlock(const void* p) noexcept {
  if (!p) return;
  const Header* header = static_cast<const Header*>(p) - 1;
  // Up to a kilobyte: the hot part of any behaviour is near its front.
  const std::size_t bytes = header->bytes < 1024 ? header->bytes : 1024;
  const char* at = static_cast<const char*>(p);
  for (std::size_t off = 0; off < bytes; off += 64) __builtin_prefetch(at + off);
  __builtin_prefetch(at + bytes - 1);
}

std::size_t cachedChunks() noexcept { return tState == 1 ? tArena.spareCount : 0; }

std::size_t liveChunks() noexcept { return gLiveChunks.load(std::memory_order_relaxed); }

}  // namespace engine::arena
