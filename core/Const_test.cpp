/*
 * Checks the version suffix and both store links, with a scoped host supplying a fixed application
 * identifier.
 */
#include "core/Const.h"

#include <gtest/gtest.h>

#include "engine/Application.h"

namespace burrow {
namespace {

TEST(ConstTest, VersionSuffixAndStoreLinks) {
  EXPECT_EQ(Const::backendVersionSuffix(), "_16");
  auto host = std::make_shared<engine::BasicApplicationHost>();
  host->appIdentifier = "com.example.shelter";
  engine::ScopedApplicationHost scoped(host);
  EXPECT_EQ(Const::Google_ID(), "com.example.shelter");
  EXPECT_EQ(Const::RateLinkAndroid(), "market://details?id=com.example.shelter");
  Const::SetApple_ID("123456");
  EXPECT_EQ(Const::RateLinkiOS(), "itms-apps://itunes.apple.com/app/id123456");
  // The id is static and outlives this test, so it is emptied again.
  Const::SetApple_ID("");
}

}  // namespace
}  // namespace burrow
