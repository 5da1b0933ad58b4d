#include "engine/SlabPool.h"

#include <algorithm>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BURROW_CHECKED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define BURROW_CHECKED_HEAP 1
#endif
#endif

namespace engine::detail {

SlabPool::~SlabPool() {
  for (void* slab : slabs_) ::operator delete(slab, std::align_val_t{64});
}

void* SlabPool::Allocate(std::size_t size) {
  if (size == 0 || size > kMaxSize) return ::operator new(size);
  const std::size_t index = ClassOf(size);
  SizeClass& c = classes_[index];
  if (FreeSlot* slot = c.free) {
    c.free = slot->next;
    return slot;
  }
  const std::size_t bytes = index * kGranule;
  if (!c.next || static_cast<std::size_t>(c.end - c.next) < bytes) return Refill(c, bytes);
  void* block = c.next;
  c.next += bytes;
  return block;
}

void* SlabPool::Refill(SizeClass& c, std::size_t slot) {
  // Slabs start on a cache line, so slots of a multiple of 64 bytes each start on one too.
  // A size's first slabs are small, to fit the gaps others leave on the heap; it takes
  // larger ones as it grows, which keep its many blocks in few runs.
  const std::size_t bytes = std::min(kMaxSlabBytes, kMinSlabBytes << std::min<std::size_t>(c.slabs, 8));
  slabs_.reserve(slabs_.size() + 1);
  char* slab = static_cast<char*>(::operator new(bytes, std::align_val_t{64}));
  slabs_.push_back(slab);
  ++c.slabs;
  c.next = slab + slot;
  c.end = slab + (bytes / slot) * slot;
  return slab;
}

void SlabPool::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size == 0 || size > kMaxSize) {
    ::operator delete(block);
    return;
  }
  SizeClass& c = classes_[ClassOf(size)];
  auto* slot = static_cast<FreeSlot*>(block);
  slot->next = c.free;
  c.free = slot;
}

#ifdef BURROW_CHECKED_HEAP

void* PoolAllocate(std::size_t size) { return ::operator new(size); }

void PoolFree(void* block, std::size_t size) noexcept {
  if (size == 0) {
    ::operator delete(block);
  } else {
    ::operator delete(block, size);
  }
}

#else

namespace {

// Pools of threads that ended, for threads that start later. Never destroyed: blocks of
// a pool may be freed until the process ends.
std::mutex& SpareMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}
std::vector<SlabPool*>& Spare() {
  static auto* spare = new std::vector<SlabPool*>;
  return *spare;
}

thread_local SlabPool* t_pool = nullptr;
thread_local bool t_ended = false;

SlabPool* TakePool() {
  std::lock_guard lock(SpareMutex());
  if (Spare().empty()) return new SlabPool;
  SlabPool* pool = Spare().back();
  Spare().pop_back();
  return pool;
}

// Hands the thread's pool on when the thread ends.
struct PoolReturn {
  ~PoolReturn() {
    t_ended = true;
    if (!t_pool) return;
    std::lock_guard lock(SpareMutex());
    Spare().push_back(t_pool);
    t_pool = nullptr;
  }
};
thread_local PoolReturn t_return;

SlabPool& ThisThreadsPool() {
  if (!t_pool) [[unlikely]] {
    // Blocks freed after the thread handed its pool on (its last objects, destroyed at its
    // end) go to a pool of their own that no thread takes again.
    t_pool = t_ended ? new SlabPool : TakePool();
    if (!t_ended) (void)&t_return;  // registers the hand-on at the thread's end
  }
  return *t_pool;
}

}  // namespace

void* PoolAllocate(std::size_t size) { return ThisThreadsPool().Allocate(size); }

void PoolFree(void* block, std::size_t size) noexcept {
  if (block) ThisThreadsPool().Free(block, size);
}

#endif

}  // namespace engine::detail
