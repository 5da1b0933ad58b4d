// The database schema across versions: a version-1 database (made before the tables players
// share) is upgraded in place with its data kept, and a database of a later version than the
// backend knows is refused rather than touched.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "server/LocalBackend.h"
#include "server/ServerTestSupport.h"
#include "server/Sqlite.h"

namespace platform {
namespace {
namespace json = engine::json;
namespace fs = std::filesystem;
using testing::kTestNow;

class SchemaUpgradeTest : public ::testing::Test {
 protected:
  // mkdtemp writes the chosen name over the X characters in place, so it needs the mutable string.
  // dir_ is set only once the folder exists.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "burrow-schema-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Each call builds a new backend over the same file, so letting one go and calling this again
  // acts as a server restart. The fixed clock and seed keep runs alike.
  std::unique_ptr<LocalBackend> Open() {
    LocalBackendOptions o;
    o.databasePath = Path();
    o.dataFolder = BURROW_DATA_DIR;
    o.nowMs = [] { return kTestNow; };
    o.randomSeed = 3;
    return std::make_unique<LocalBackend>(std::move(o));
  }
  std::string Path() const { return (dir_ / "backend.sqlite").string(); }

  // Reads the first column of the first row over a connection of its own, past the backend; -1
  // means the query gave no row.
  int64_t Scalar(const char* sql) {
    sqlite::Database db(Path());
    auto st = db.Prepare(sql);
    return st.Step() ? st.Int(0) : -1;
  }

  // Runs a cloud script function as the ticket's player and unwraps its result. The checks here
  // are EXPECT because gtest's ASSERT macros need a function returning void.
  json::Value Call(LocalBackend& backend, const std::string& ticket, const std::string& function, json::Value params) {
    params["version"] = "_16";
    const Reply reply = backend.Handle("ExecuteCloudScript",
                                       {{"functionName", function}, {"functionParameter", params}}, ticket);
    EXPECT_FALSE(reply.error);
    return reply.result.value("functionResult", json::Value());
  }

  fs::path dir_;
};

TEST_F(SchemaUpgradeTest, AVersionOneDatabaseGetsTheSharedTablesAndKeepsItsPlayers) {
  std::string player;
  std::string ticket;
  {
    // The scope closes this backend before the raw connection below rewrites the file.
    auto backend = Open();
    const Reply signIn = backend->Handle("LoginWithAndroidDeviceID", {{"androidDeviceId", "old"}, {"createAccount", true}}, "");
    ASSERT_FALSE(signIn.error);
    player = signIn.result.value("playFabId", "");
    ticket = signIn.result.value("sessionTicket", "");
    ASSERT_TRUE(backend->SetPlayerState(player, kStateDisplayName, "Old"));
    ASSERT_TRUE(backend->SetPlayerState(player, kStateVirtualCurrency, {{"HC", 7}, {"SC", 70}}));
  }
  // What the backend of version 1 left: none of the shared tables.
  {
    sqlite::Database db(Path());
    db.Exec(
        "DROP TABLE pvp_ratings; DROP TABLE alliance_requests; DROP TABLE alliance_members; DROP TABLE alliances; "
        "DROP TABLE chat_messages; PRAGMA user_version = 1;");
  }
  // Proves the drop took effect; otherwise the checks after the upgrade could pass without any
  // upgrade.
  ASSERT_EQ(Scalar("SELECT count(*) FROM sqlite_master WHERE name = 'pvp_ratings'"), 0);

  {
    auto backend = Open();
    EXPECT_EQ(backend->GetPlayerState(player, kStateDisplayName), json::Value("Old"));
    EXPECT_EQ(backend->GetPlayerState(player, kStateVirtualCurrency), json::Value({{"HC", 7}, {"SC", 70}}));
    // The old ticket still signs the player in, and the ratings table works.
    Call(*backend, ticket, "getAllUserData", json::Value::object());
    // Writes a rating, which needs the recreated table; it is also the one row counted at the end.
    const json::Value update = Call(*backend, ticket, "UpdatePvpInfo", {{"newClientPvpData", {{"pvpPoints", 600}}}});
    EXPECT_EQ(update["success"], true);
    const json::Value board =
        Call(*backend, ticket, "GetPvpLeaderboard", {{"playersAroundUserCount", 1}, {"topPlayersCount", 1}});
    ASSERT_EQ(board["topLeaderboard"].size(), 1u);
    // The board shows the stored name "Old" with "UN" after it.
    EXPECT_EQ(board["topLeaderboard"][0]["DisplayName"], "OldUN");
  }
  EXPECT_EQ(Scalar("PRAGMA user_version"), 2);
  for (const char* table : {"pvp_ratings", "alliances", "alliance_members", "alliance_requests", "chat_messages"}) {
    sqlite::Database db(Path());
    auto st = db.Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
    // SQLite numbers bound parameters from 1, but result columns from 0.
    st.Bind(1, std::string_view(table));
    ASSERT_TRUE(st.Step());
    EXPECT_EQ(st.Int(0), 1) << table;
  }
  // Opening it again changes nothing more.
  EXPECT_NO_THROW(Open());
  // Still the single rating from above: a reopening that made the tables afresh would leave 0
  // rows.
  EXPECT_EQ(Scalar("SELECT count(*) FROM pvp_ratings"), 1);
}

TEST_F(SchemaUpgradeTest, ADatabaseOfALaterVersionIsRefusedUntouched) {
  // Creates the file at the current version; the temporary backend is gone by the end of the
  // statement.
  Open();
  {
    sqlite::Database db(Path());
    // One above the version 2 that an upgraded file carries.
    db.Exec("PRAGMA user_version = 3");
  }
  EXPECT_THROW(Open(), std::runtime_error);
  // Read straight from the file, since no backend will open it; an unchanged 3 shows the refusal
  // did not restamp it.
  EXPECT_EQ(Scalar("PRAGMA user_version"), 3);
}

}  // namespace
}  // namespace platform
