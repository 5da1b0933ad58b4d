#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace engine::detail {

// Game objects, components and routine blocks come from slabs that each hold one size, so
// that those made together sit together in memory. A frame's walks over them then read in
// order, not across everything else allocated in between (names, vectors, replies).
//
// Slots are handed out in order from each size's current slab, then reused last-freed
// first. Slabs are never given back: a pool only grows to the most its sizes held at once.
class SlabPool {
 public:
  static constexpr std::size_t kGranule = 16;     // every slot's alignment
  static constexpr std::size_t kMaxSize = 1024;   // larger goes to the global allocator
  static constexpr std::size_t kMinSlabBytes = 4 * 1024;
  static constexpr std::size_t kMaxSlabBytes = 64 * 1024;

  SlabPool() = default;
  SlabPool(const SlabPool&) = delete;
  SlabPool& operator=(const SlabPool&) = delete;
  // Frees its slabs: only for a pool whose blocks are all gone. The threads' pools are
  // never destroyed, as their blocks may be freed until the process ends.
  ~SlabPool();

  void* Allocate(std::size_t size);
  // `size` is what the block was allocated with; 0 for a block of the global allocator
  // whose size is not known.
  void Free(void* block, std::size_t size) noexcept;

  // Slabs taken so far, of every size.
  std::size_t slabCount() const { return slabs_.size(); }

 private:
  struct FreeSlot {
    FreeSlot* next;
  };
  struct SizeClass {
    FreeSlot* free = nullptr;
    char* next = nullptr;  // the current slab's first slot not handed out yet
    char* end = nullptr;
    std::size_t slabs = 0;  // taken so far
  };
  static std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }
  void* Refill(SizeClass& c, std::size_t slot);

  SizeClass classes_[kMaxSize / kGranule + 1];
  std::vector<void*> slabs_;
};

// The calling thread's pool; plain global new and delete in builds with a memory checker,
// which then sees every block on its own.
void* PoolAllocate(std::size_t size);
void PoolFree(void* block, std::size_t size) noexcept;

// A base that makes a class's objects from the calling thread's pool and frees them with
// their size (of the most derived type, through a virtual destructor). Over-aligned types
// go to the global allocator.
struct PoolAllocated {
  static void* operator new(std::size_t size) { return PoolAllocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { PoolFree(block, size); }
  static void* operator new(std::size_t size, std::align_val_t al) { return ::operator new(size, al); }
  static void operator delete(void* block, std::size_t size, std::align_val_t al) noexcept {
    ::operator delete(block, size, al);
  }
};

}  // namespace engine::detail
