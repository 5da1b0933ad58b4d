/*
 * Checks the file-backed notification service and the JSON-lines analytics against real files in a
 * temporary folder. The fixture supplies the folder and a clock that moves only when a test
 * changes it, so due times and log lines can be compared exactly. What was saved is checked by
 * opening a second service on the same path or by reading the file's text, and warnings are
 * checked through a log capture.
 */
#include "platform/LocalNotifications.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Json.h"
#include "engine/Log.h"
#include "platform/Analytics.h"

namespace platform {
namespace {

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "burrow-services-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so it needs a writable string, and `pattern`
    // then holds the real folder name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // A file that cannot be opened reads as an empty string, the same as an empty file.
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path dir;
  int64_t now = 1'767'225'600'000;
  // Reads `now` through `this`, so a change to it is seen by services that already hold a copy of
  // the clock.
  std::function<int64_t()> clock = [this] { return now; };
};

TEST_F(DataFolderTest, ScheduledNotificationsOutliveTheServiceAndCancellingEmptiesTheFile) {
  const auto path = dir / "notifications.json";
  engine::LogCapture log;
  {
    // The inner scope destroys this service, so what `reopened` holds can have come only from the
    // file.
    FileLocalNotifications service(path, clock);
    bool ok = false;
    service.Schedule({"0000000042", "burrow", "Come back", 172800, false}, [&](bool done, const std::string&) { ok = done; });
    // The second entry is scheduled five seconds later, so its due time is 1767225605000 + 120000
    // = 1767225725000.
    now += 5000;
    service.Schedule({"0000000043", "burrow", "Crate", 120, false}, nullptr);
    EXPECT_TRUE(ok);
  }
  EXPECT_TRUE(log.Contains("scheduled 0000000042 in 172800 s: Come back"));

  FileLocalNotifications reopened(path, clock);
  ASSERT_EQ(reopened.entries().size(), 2u);
  EXPECT_EQ(reopened.entries()[0].id, "0000000042");
  EXPECT_EQ(reopened.entries()[0].due, 1'767'225'600'000 + 172'800'000);
  EXPECT_EQ(reopened.entries()[1].body, "Crate");
  EXPECT_EQ(reopened.entries()[1].due, 1'767'225'605'000 + 120'000);

  reopened.CancelAllScheduled();
  EXPECT_TRUE(log.Contains("cancelled all (2)"));
  EXPECT_TRUE(FileLocalNotifications(path, clock).entries().empty());
  EXPECT_EQ(engine::json::Value::parse(Read(path)).at("notifications").size(), 0u);

  // Nothing left to cancel: the file is not written again.
  std::ofstream(path) << "untouched";
  // The cancel before this left an empty list on disk, and the service remembers that. "untouched"
  // is not what the service would write, so a rewrite would show in the next check.
  reopened.CancelAllScheduled();
  EXPECT_EQ(Read(path), "untouched");
  EXPECT_TRUE(log.Contains("cancelled all (0)"));
}

TEST_F(DataFolderTest, ABrokenNotificationsFileIsMovedAsideAndTheServiceStartsEmpty) {
  const auto path = dir / "notifications.json";
  // Three different failures: text that does not parse, an entry whose id is a number, and a root
  // that is an array and so has no "notifications".
  for (const char* text : {"{not json", R"({"notifications": [{"id": 7}]})", "[]"}) {
    SCOPED_TRACE(text);
    // Starts each round with an empty folder, so the file and the .bad copy of the round before
    // are gone.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(path) << text;
    engine::LogCapture log;
    FileLocalNotifications service(path, clock);
    EXPECT_TRUE(service.entries().empty());
    EXPECT_TRUE(log.Contains("not readable", engine::LogLevel::Warning));
    EXPECT_EQ(Read(dir / "notifications.json.bad"), text);  // nothing lost
    // The old path is free again: scheduling writes a new file there, and a second service loads
    // its single entry.
    service.Schedule({"0000000001", "t", "b", 1, false}, nullptr);
    EXPECT_EQ(FileLocalNotifications(path, clock).entries().size(), 1u);
  }
}

TEST_F(DataFolderTest, PermissionIsAnsweredAsSet) {
  for (const bool grant : {true, false}) {
    FileLocalNotifications service(dir / "n.json", clock, grant);
    // Starts unset, so a callback that never ran would fail the check for false as well as for
    // true.
    std::optional<bool> answer;
    service.RequestPermission(kNotificationBadge | kNotificationSound | kNotificationAlert,
                              [&](bool granted) { answer = granted; });
    EXPECT_EQ(answer, grant);
  }
}

TEST_F(DataFolderTest, AnalyticsLinesKeepTheOrderOfEventsAndParameters) {
  const auto path = dir / "analytics.jsonl";
  JsonLinesAnalytics analytics(path, clock);
  analytics.CustomEvent("AppStart", {});
  analytics.SetUserId("F00D");
  analytics.CustomEvent("end_battle.0", {{"battle_id", "b1"}, {"won_battle", "true"}, {"earn_sc", "5"}});
  analytics.Transaction("hc_pack_1", 4.99, "USD");

  std::istringstream lines(Read(path));
  std::vector<engine::json::OrderedValue> parsed;
  // Each line is parsed by itself, so a record spread over two lines would fail here.
  for (std::string line; std::getline(lines, line);) parsed.push_back(engine::json::OrderedValue::parse(line));
  ASSERT_EQ(parsed.size(), 3u);
  // The user is empty until SetUserId is called, and the event written before it keeps the empty
  // one. OrderedValue keeps keys as they were read, so the dump shows the order in the file.
  EXPECT_EQ(parsed[0].dump(), R"({"time":1767225600000,"user":"","event":"AppStart","params":{}})");
  // Parameter values stay strings: "5" is not turned into a number.
  EXPECT_EQ(parsed[1].dump(),
            R"({"time":1767225600000,"user":"F00D","event":"end_battle.0","params":{"battle_id":"b1","won_battle":"true","earn_sc":"5"}})");
  EXPECT_EQ(parsed[2].at("transaction").at("product_id"), "hc_pack_1");
  EXPECT_EQ(parsed[2].at("transaction").at("amount"), 4.99);
  // It names the player: the owner's alone, as every other file of the folder.
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // A folder that is gone loses the line, with a warning, and nothing throws.
  std::filesystem::remove_all(dir);
  // The capture begins after the successful events, so the warning can come only from the one
  // below.
  engine::LogCapture log;
  EXPECT_NO_THROW(analytics.CustomEvent("error.0", {{"error_origin", "CLIENT_LOGIC"}}));
  EXPECT_TRUE(log.Contains("cannot write", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace platform
