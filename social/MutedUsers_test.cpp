/*
 * Runs the mute list against a preference file in a temporary folder and a server clock moved by
 * hand. One table goes through loading, muting, passing time and restarting, then compares the
 * listed ids, the IsMuted answers and the text in the file. Restart plays an app start: the
 * preferences must be back before the list is made, since the list reads them in its constructor.
 * The second test stores unreadable values, each of which must give an empty, silent and still
 * usable list.
 */
#include "social/MutedUsers.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ServerClock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"

namespace burrow {
namespace {

// Ends are stored in server time, so an end computed from the device clock would not match the
// expected texts.
constexpr int64_t kNow = 1'800'000'000'000;  // far from the device clock on purpose

struct ClockOwner : engine::Component {
  ServerClock clock;
};

// The exact text the list should write, with i before t and no spaces. Ids go in unescaped, so the
// case with quotes spells its text out by hand.
std::string Stored(const std::vector<std::pair<std::string, int64_t>>& users) {
  std::string text = R"({"users":[)";
  for (size_t n = 0; n < users.size(); ++n) {
    if (n) text += ',';
    text += R"({"i":")" + users[n].first + R"(","t":)" + std::to_string(users[n].second) + "}";
  }
  return text + "]}";
}

// Open to the cases' steps.
struct MutedUsersTest : ::testing::Test {
  MutedUsersTest() {
    // mkdtemp overwrites the six X in the buffer it is given, hence a mutable string, and dir is
    // taken from it only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "burrow-muted-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
    owner = &engine.CreateObject("ServerClock").AddComponent<ClockOwner>();
    owner->clock.Set(kNow);
    owner->clock.Run(owner->ref());
  }
  ~MutedUsersTest() override {
    // The store is let go before its folder is deleted. The error-code form of remove_all reports
    // a failure instead of throwing out of the destructor.
    prefs.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  // A fresh start: the preferences read back from their file, then the list loaded.
  void Restart() {
    // The old store is dropped before a new one reads the file, so only what was really saved can
    // come back.
    list.reset();
    prefs.reset();
    prefs.emplace(std::make_shared<engine::PreferenceStore>((dir / "prefs.json").string()));
    list.emplace();
  }

  std::vector<std::string> Ids() const {
    std::vector<std::string> ids;
    for (const auto& u : list->users()) ids.push_back(u.i);
    return ids;
  }

  std::filesystem::path dir;
  // Declared before the engine, which is built from it.
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
  ClockOwner* owner = nullptr;
  std::optional<engine::ScopedPreferenceStore> prefs;
  // Declared last and so destroyed first, while the preferences and the engine still exist.
  std::optional<MutedUsers> list;
};

TEST_F(MutedUsersTest, MutesEndByTheServerClockAndLastAcrossRestarts) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;  // the preference before the start; none: missing
    std::function<void(MutedUsersTest&)> act;
    std::vector<std::string> listed;                      // ids in the list, in order
    std::vector<std::pair<std::string, bool>> muted;      // IsMuted afterwards
    std::optional<std::string> after;                     // the preference afterwards
  };
  const Case cases[] = {
      {"a load drops mutes ended by now, one ending now too, and leaves the preference alone",
       Stored({{"a", kNow - 1}, {"b", kNow}, {"c", kNow + 1}, {"d", kNow + 60'000}}),
       nullptr,
       {"c", "d"},
       {{"a", false}, {"b", false}, {"c", true}, {"d", true}},
       Stored({{"a", kNow - 1}, {"b", kNow}, {"c", kNow + 1}, {"d", kNow + 60'000}})},
      {"a mute is stored at once with its end in server time", std::nullopt,
       [](MutedUsersTest& t) { t.list->MuteUser("p1", 60'000); },
       {"p1"},
       {{"p1", true}, {"p2", false}},
       Stored({{"p1", kNow + 60'000}})},
      {"muting again replaces the end and can shorten it", std::nullopt,
       [](MutedUsersTest& t) {
         // The third call replaces p1's end of kNow + 60000 with kNow + 1000, so after 2 s p1 is
         // free and p2 is not. p1 keeps its first place, as its entry is changed and not added
         // again.
         t.list->MuteUser("p1", 60'000);
         t.list->MuteUser("p2", 60'000);
         t.list->MuteUser("p1", 1'000);
         t.clock->Advance(2.0);
       },
       {"p1", "p2"},
       {{"p1", false}, {"p2", true}},
       Stored({{"p1", kNow + 1'000}, {"p2", kNow + 60'000}})},
      {"zero unmutes at once; the entry stays", Stored({{"p1", kNow + 60'000}}),
       [](MutedUsersTest& t) { t.list->MuteUser("p1", 0); },
       {"p1"},
       {{"p1", false}},
       Stored({{"p1", kNow}})},
      {"a negative duration unmutes too", std::nullopt,
       [](MutedUsersTest& t) { t.list->MuteUser("p1", -5'000); },
       {"p1"},
       {{"p1", false}},
       Stored({{"p1", kNow - 5'000}})},
      {"an end equal to now is not muted", std::nullopt,
       [](MutedUsersTest& t) {
         // After 1 s the server time equals the first end exactly, while the second lies 1 ms
         // beyond; the pair pins the strict comparison.
         t.list->MuteUser("ends", 1'000);
         t.list->MuteUser("later", 1'001);
         t.clock->Advance(1.0);
       },
       {"ends", "later"},
       {{"ends", false}, {"later", true}},
       std::nullopt},
      {"letter case counts", std::nullopt,
       [](MutedUsersTest& t) {
         t.list->MuteUser("Abc", 60'000);
         t.list->MuteUser("abc", 1'000);
       },
       {"Abc", "abc"},
       {{"Abc", true}, {"abc", true}, {"ABC", false}},
       Stored({{"Abc", kNow + 60'000}, {"abc", kNow + 1'000}})},
      {"a write keeps mutes that ended since the load", Stored({{"old", kNow + 1'000}}),
       [](MutedUsersTest& t) {
         // At kNow + 5000 the old mute is 4 s past its end, yet it stays: only a load drops
         // entries, a write does not. The new end is 5000 + 1000, so kNow + 6000.
         t.clock->Advance(5.0);
         t.list->MuteUser("new", 1'000);
       },
       {"old", "new"},
       {{"old", false}, {"new", true}},
       Stored({{"old", kNow + 1'000}, {"new", kNow + 6'000}})},
      {"a restart keeps what was saved and drops what ended meanwhile", std::nullopt,
       [](MutedUsersTest& t) {
         t.list->MuteUser("short", 60'000);
         t.list->MuteUser("long", 120'000);
         t.list->MuteUser("unmuted", 0);
         // 61 s outlasts the mute of 60 s but not the one of 120 s. The load drops ended entries
         // from memory only, so the file still holds all three.
         t.clock->Advance(61.0);
         t.Restart();
       },
       {"long"},
       {{"short", false}, {"long", true}, {"unmuted", false}},
       Stored({{"short", kNow + 60'000}, {"long", kNow + 120'000}, {"unmuted", kNow}})},
      {"an id with quotes is stored safely", std::nullopt,
       [](MutedUsersTest& t) {
         t.list->MuteUser(R"(a"b\c)", 60'000);
         t.Restart();
       },
       {R"(a"b\c)"},
       {{R"(a"b\c)", true}, {"a", false}},
       R"({"users":[{"i":"a\"b\\c","t":)" + std::to_string(kNow + 60'000) + "}]}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one clock, so the time an earlier case let pass is taken back first.
    owner->clock.Set(kNow);
    std::filesystem::remove(dir / "prefs.json");
    prefs.reset();
    prefs.emplace(std::make_shared<engine::PreferenceStore>((dir / "prefs.json").string()));
    if (c.stored) {
      // Saved to the file, so that Restart finds it the way an earlier run would have left it.
      engine::PlayerPrefs::SetString("mutedUsers", *c.stored);
      ASSERT_TRUE(engine::PlayerPrefs::Save());
    }
    Restart();
    if (c.act) c.act(*this);
    EXPECT_EQ(Ids(), c.listed);
    for (const auto& [id, muted] : c.muted) EXPECT_EQ(list->IsMuted(id), muted) << id;
    if (c.after) {
      // Read back from the file: a mute is saved as soon as it is made.
      engine::PreferenceStore file((dir / "prefs.json").string());
      EXPECT_EQ(file.GetString("mutedUsers"), *c.after);
    }
  }
}

TEST_F(MutedUsersTest, AMissingOrUnreadableListStartsEmptyAndSaysNothing) {
  prefs.emplace();
  for (const std::optional<std::string>& stored :
       std::vector<std::optional<std::string>>{std::nullopt, "", "not json", "[]", R"({"users":"x"})",
                                               R"({"users":[{"i":5,"t":1}]})", R"({"users":[{"i":"a","t":"soon"}]})",
                                               R"({"users":[{"i":"a","t":1e30}]})", "{\"users\":[{\"i\":\"a\""}) {
    SCOPED_TRACE(stored.value_or("(missing)"));
    engine::PlayerPrefs::DeleteKey("mutedUsers");
    if (stored) engine::PlayerPrefs::SetString("mutedUsers", *stored);
    // Opened before the list is made, so that a message from its constructor would be caught.
    engine::LogCapture log;
    MutedUsers muted;
    EXPECT_TRUE(muted.users().empty());
    EXPECT_FALSE(muted.IsMuted("a"));
    EXPECT_TRUE(log.entries().empty());
    // Still usable: the next mute replaces the broken text.
    muted.MuteUser("a", 1'000);
    EXPECT_TRUE(muted.IsMuted("a"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("mutedUsers"), Stored({{"a", kNow + 1'000}}));
  }
}

}  // namespace
}  // namespace burrow
