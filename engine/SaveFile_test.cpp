/*
 * Checks that lists survive a round trip through a real file, and that text of any other tested
 * shape is refused with an error in the log. Each test installs its own store through
 * ScopedSaveFile, whose destructor puts the previous one back.
 */
#include "engine/SaveFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <limits>

#include "engine/Log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Writes through one store and reads through a second one on the same path, so the values must
// come from the file.
TEST(SaveFileLists, ComeBackFromTheFileInOrderWithTheirType) {
  std::string pattern = (fs::temp_directory_path() / "burrow-save-XXXXXX").string();
  // mkdtemp creates the directory and replaces the X's in place, so `pattern` holds its real name
  // from here on.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string path = (fs::path(pattern) / "savefile.json").string();
  // The int64_t maximum would change if it passed through a double, which is exact for every
  // integer only up to 2^53; the unsorted values show that order is kept.
  const std::vector<int64_t> times{1'767'225'600'123, std::numeric_limits<int64_t>::max(), -5, 1'767'225'600'000};
  const std::vector<bool> flags{true, false, false, true};
  {
    ScopedSaveFile save(std::make_shared<PreferenceStore>(path));
    SaveFile::SetDateTimeList("times", times);
    SaveFile::SetBoolList("flags", flags);
    SaveFile::SetBoolList("none", {});
    ASSERT_TRUE(SaveFile::Save());
  }
  ScopedSaveFile reread(std::make_shared<PreferenceStore>(path));
  EXPECT_EQ(SaveFile::GetDateTimeList("times"), times);
  EXPECT_EQ(SaveFile::GetBoolList("flags"), flags);
  // A stored empty list comes back as an empty vector, distinct from the nullopt of an absent key.
  EXPECT_EQ(SaveFile::GetBoolList("none"), std::vector<bool>{});
  EXPECT_EQ(SaveFile::GetDateTimeList("absent"), std::nullopt);
  SaveFile::DeleteKey("times");
  EXPECT_FALSE(SaveFile::HasKey("times"));
  EXPECT_TRUE(SaveFile::HasKey("flags"));
  fs::remove_all(pattern);
}

TEST(SaveFileLists, AnythingElseUnderTheKeyReadsAsMissingWithAnError) {
  ScopedSaveFile save;
  SaveFile::SetBoolList("flags", {true});
  SaveFile::SetDateTimeList("times", {1, 2});
  SaveFile::SetInt("int", 3);
  const struct {
    const char* key;
    const char* text;  // null: leave what is stored
  } cases[] = {
      {"flags", nullptr},  // a boolean list read as date-times
      {"int", nullptr},    // not a text at all
      {"garbage", "not json"},
      {"object", R"({"other":[1]})"},
      {"mixed", R"({"dateTimes":[1,true]})"},
      {"fraction", R"({"dateTimes":[1.5]})"},
      {"notAList", R"({"dateTimes":7})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    if (c.text) SaveFile::SetString(c.key, c.text);
    // Declared inside the loop, so each case has a capture of its own.
    LogCapture log;
    EXPECT_EQ(SaveFile::GetDateTimeList(c.key), std::nullopt);
    EXPECT_TRUE(log.Contains(std::string("Save file key '") + c.key + "'", LogLevel::Error));
  }
  LogCapture log;
  EXPECT_EQ(SaveFile::GetBoolList("times"), std::nullopt);
  EXPECT_TRUE(log.Contains("Save file key 'times' holds no bools list", LogLevel::Error));
  // The refused read above left the stored text as it was, and the right getter still reads it.
  EXPECT_EQ(SaveFile::GetDateTimeList("times"), (std::vector<int64_t>{1, 2}));
}

}  // namespace
}  // namespace engine
