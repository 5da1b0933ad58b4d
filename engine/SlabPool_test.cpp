#include "engine/SlabPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "engine/Engine.h"

namespace engine::detail {
namespace {

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

TEST(SlabPoolTest, BlocksOfOneSizeComeInOrderAlignedAndApart) {
  SlabPool pool;
  // Sizes round up to 16 bytes; whole cache lines start on one.
  for (const size_t size : {size_t{8}, size_t{48}, size_t{56}, size_t{128}, size_t{1000}}) {
    const size_t slot = (size + 15) / 16 * 16;
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 300; ++i) {
      auto* block = static_cast<unsigned char*>(pool.Allocate(size));
      ASSERT_EQ(Address(block) % 16, 0u) << size;
      if (slot % 64 == 0) {
        ASSERT_EQ(Address(block) % 64, 0u) << size;
      }
      std::memset(block, i & 0xFF, size);
      blocks.push_back(block);
    }
    // Within a slab each block follows the one before.
    size_t adjacent = 0;
    for (size_t i = 1; i < blocks.size(); ++i) adjacent += blocks[i] == blocks[i - 1] + slot;
    EXPECT_GT(adjacent, blocks.size() * 9 / 10) << size;
    // No two overlap: each still holds what was written into it.
    for (size_t i = 0; i < blocks.size(); ++i) {
      for (size_t b = 0; b < size; ++b) ASSERT_EQ(blocks[i][b], i & 0xFF) << size << " block " << i;
    }
    for (unsigned char* block : blocks) pool.Free(block, size);
  }
}

TEST(SlabPoolTest, AFreedBlockIsReusedForItsOwnSizeOnly) {
  SlabPool pool;
  void* a = pool.Allocate(64);
  void* b = pool.Allocate(64);
  pool.Free(a, 64);
  EXPECT_NE(pool.Allocate(96), a);
  EXPECT_NE(pool.Allocate(48), a);
  // 57..64 bytes share a slot size.
  EXPECT_EQ(pool.Allocate(60), a);
  pool.Free(b, 64);
  pool.Free(a, 60);
  EXPECT_EQ(pool.Allocate(64), a);  // last freed first
  EXPECT_EQ(pool.Allocate(64), b);
}

TEST(SlabPoolTest, LargeAndEmptyBlocksGoToTheGlobalAllocator) {
  SlabPool pool;
  void* large = pool.Allocate(SlabPool::kMaxSize + 1);
  void* empty = pool.Allocate(0);
  EXPECT_EQ(pool.slabCount(), 0u);
  std::memset(large, 1, SlabPool::kMaxSize + 1);
  pool.Free(large, SlabPool::kMaxSize + 1);
  pool.Free(empty, 0);
  pool.Free(nullptr, 64);
  EXPECT_EQ(pool.slabCount(), 0u);
}

TEST(SlabPoolTest, ASizeThatGrowsTakesLargerSlabs) {
  SlabPool pool;
  std::vector<void*> blocks;
  // 8 MB of 64-byte blocks: in 4 KB slabs that would be 2,048 of them.
  for (int i = 0; i < 131072; ++i) blocks.push_back(pool.Allocate(64));
  EXPECT_LT(pool.slabCount(), 8 * 1024 * 1024 / SlabPool::kMaxSlabBytes + 10);
  EXPECT_GT(pool.slabCount(), 8 * 1024 * 1024 / SlabPool::kMaxSlabBytes - 1);
  // A size used once takes a small slab: the blocks that follow it in memory are its own.
  void* one = pool.Allocate(800);
  void* two = pool.Allocate(800);
  EXPECT_EQ(Address(two), Address(one) + 800);
  for (void* block : blocks) pool.Free(block, 64);
  pool.Free(one, 800);
  pool.Free(two, 800);
}

class Cell : public Component {
 public:
  int value = 0;
};

// Components and objects of the engine go through the pool (or, in checked builds, the
// global allocator) and are freed with their own size: many made and destroyed in turn,
// of two sizes, leave every survivor intact.
TEST(SlabPoolTest, ObjectsAndComponentsMadeAndDestroyedInTurnKeepTheirState) {
  Engine e{std::make_shared<ManualClock>()};
  std::vector<GameObject*> kept;
  for (int round = 0; round < 20; ++round) {
    std::vector<GameObject*> gone;
    for (int i = 0; i < 50; ++i) {
      GameObject& o = e.CreateObject("o");
      o.AddComponent<Cell>().value = round * 100 + i;
      (i % 2 ? kept : gone).push_back(&o);
    }
    for (GameObject* o : gone) e.DestroyImmediate(*o);
    e.Step(0.01);
  }
  std::set<GameObject*> distinct(kept.begin(), kept.end());
  EXPECT_EQ(distinct.size(), kept.size());
  for (size_t k = 0; k < kept.size(); ++k) {
    const int round = static_cast<int>(k / 25);
    const int i = static_cast<int>(k % 25) * 2 + 1;
    ASSERT_EQ(kept[k]->GetComponent<Cell>()->value, round * 100 + i);
  }
}

}  // namespace
}  // namespace engine::detail
