#include "core/signin/Catalog.h"

#include <gtest/gtest.h>

namespace burrow {
namespace {

TEST(CatalogTest, DestroyingAnyCatalogClearsTheLoadedFlag) {
  auto clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
  Catalog& first = engine.CreateObject("Catalog").AddComponent<Catalog>();
  Catalog::loaded = true;
  engine.CreateObject("Catalog").AddComponent<Catalog>();  // a duplicate, destroyed on wake
  EXPECT_FALSE(Catalog::loaded);
  EXPECT_EQ(Catalog::Instance(), &first);

  Catalog::loaded = true;
  engine.DestroyImmediate(first.gameObject());
  EXPECT_FALSE(Catalog::loaded);
  EXPECT_EQ(Catalog::Instance(), nullptr);
}

}  // namespace
}  // namespace burrow
