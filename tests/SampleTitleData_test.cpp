// The game configuration shipped in data/title-data, read as the sign-in reply delivers it:
// one key per file, "<base name>_16" (and "forceUpdate" as it is).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/signin/ConnectionStatus.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"

namespace burrow {
namespace {
namespace fs = std::filesystem;

std::map<std::string, std::string> SampleTitleData() {
  std::map<std::string, std::string> keys;
  for (const auto& entry : fs::directory_iterator(fs::path(BURROW_DATA_DIR) / "title-data")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string base = entry.path().stem().string();
    keys[base == "forceUpdate" ? base : base + Const::backendVersionSuffix()] = text.str();
  }
  return keys;
}

TEST(SampleTitleDataTest, EveryFileLoadsWithoutAnError) {
  const auto keys = SampleTitleData();
  ASSERT_FALSE(keys.empty());
  engine::LogCapture log;
  int newVersionScreens = 0;
  ConnectionStatus::showNewVersionScreen = [&] { ++newVersionScreens; };

  TitleData::loaded = false;
  ASSERT_NO_THROW(TitleData::SetTitleData(keys));
  ConnectionStatus::showNewVersionScreen = nullptr;

  EXPECT_TRUE(TitleData::loaded);
  EXPECT_EQ(newVersionScreens, 0);
  for (const auto& entry : log.entries()) {
    if (entry.level == engine::LogLevel::Error) ADD_FAILURE() << entry.text;
  }
  // Every file is named after a known base name: none is kept as a variant.
  for (const auto& [name, text] : TitleData::ABTestData) ADD_FAILURE() << "not a known base name: " << name;
}

}  // namespace
}  // namespace burrow
