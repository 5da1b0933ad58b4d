#include "backend/service/BackendServicePlayfab.h"

#include <gtest/gtest.h>

#include "backend/records/SimpleResponse.h"
#include "backend/service/FakeCloud.h"

namespace burrow::testing {
namespace {

TEST(BackendServicePlayfabTest, CheckRepeatedDwellersKeepsTheFirstOfEachUidInOrder) {
  auto dweller = [](std::string uid, int health) {
    DwellerData d;
    d.uid = std::move(uid);
    d.health = health;
    return d;
  };
  const auto kept = BackendServicePlayfab::CheckRepeatedDwellers(
      {dweller("d1", 1), dweller("d2", 2), dweller("d1", 3), dweller("", 4)});
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].uid, "d1");
  EXPECT_EQ(kept[0].health, 1);
  EXPECT_EQ(kept[1].uid, "d2");
  EXPECT_TRUE(BackendServicePlayfab::CheckRepeatedDwellers({}).empty());
}

}  // namespace
}  // namespace burrow::testing
