// The dwellers' mood settings in data/characters/moods.json against the title data: they load,
// every dweller of the title data can show a mood, once, and the waits are those the game uses.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "backend/records/TitleDataRecordsGame.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/MoodDwellersManager.h"
#include "engine/FileUtil.h"
#include "engine/Json.h"

namespace burrow {
namespace {
namespace fs = std::filesystem;

TEST(MoodSettingsDataTest, TheMoodSettingsLoadWithARecordOnEveryTitleDataDweller) {
  const MoodSettingsFile file = MoodSettingsFile::LoadFile(fs::path(BURROW_DATA_DIR) / "characters" / "moods.json");
  EXPECT_FLOAT_EQ(file.MinTimeToShowDwellerMood, 30);
  EXPECT_FLOAT_EQ(file.MaxTimeToShowDwellerMood, 60);
  EXPECT_EQ(file.MaxTrackAmount, 3);
  EXPECT_GE(file.MoodIcons.size(), 2u);

  bool missing = false;
  std::string error;
  const auto text = engine::ReadWholeFile(fs::path(BURROW_DATA_DIR) / "title-data" / "dwellers.json", missing, error);
  ASSERT_TRUE(text) << error;
  const auto title = engine::json::Parse<titledata::Dwellers>(*text);
  ASSERT_FALSE(title.dwellers.empty());
  const auto records = DwellersManager::DwellerStateRecords(title.dwellers);
  const DwellersMoodSystemData data = file.SystemData(records);
  std::set<std::string> moody;
  for (const auto& mood : data.dwellersMood) {
    ASSERT_NE(mood->DwellerData, nullptr);
    // The roster's own record, so the mood follows the dweller's state.
    EXPECT_NE(std::find(records.begin(), records.end(), mood->DwellerData), records.end());
    moody.insert(mood->DwellerData->UID);
  }
  // The paratroopers' entries fight only in battle, never in the shelter.
  for (const auto& dweller : title.dwellers) {
    if (dweller.uid.rfind("dweller_ambush_", 0) == 0) continue;
    EXPECT_TRUE(moody.count(dweller.uid)) << dweller.uid;
  }
  ASSERT_EQ(data.MoodIcons.size(), file.MoodIcons.size());
  for (size_t i = 0; i < data.MoodIcons.size(); ++i) EXPECT_EQ(data.MoodIcons[i]->name, file.MoodIcons[i]);
}

}  // namespace
}  // namespace burrow
