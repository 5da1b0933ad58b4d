#pragma once

// What the roads that read the ranking share: rated rivals seeded into the store, and the
// server's leaderboard replies kept to compare the panel with.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <string>

#include "engine/Json.h"
#include "server/LocalBackend.h"

namespace burrow::tests {

inline constexpr int kRatedAccounts = 60;

// Rated accounts straight into the store: 40 far ahead of `points`, 15 just ahead, within
// reach of one won raid, and 5 behind, so that the player is not the last of its rows.
inline void SeedRatings(const std::string& path, const std::string& playerId, int points) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  std::string sql = "BEGIN;";
  for (int i = 0; i < kRatedAccounts; ++i) {
    const std::string id = "RATED" + std::to_string(100 + i);
    const int rated = i < 40 ? points + 1000 + 10 * i : i < 55 ? points + 1 + (i - 40) : points - 50 - i;
    sql += "INSERT INTO accounts(id, created_ms) VALUES('" + id + "', 0);";
    sql += "INSERT OR REPLACE INTO pvp_ratings(account_id, display_name, points, updated_ms) VALUES('" + id +
           "', 'Rated" + std::to_string(i) + "FR', " + std::to_string(rated) + ", 0);";
  }
  sql += "INSERT OR REPLACE INTO pvp_ratings(account_id, display_name, points, updated_ms) VALUES('" + playerId +
         "', 'Late GamerDE', " + std::to_string(points) + ", 0);COMMIT;";
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// The server's "GetPvpLeaderboard" replies, the last one kept (the server answers on its own
// thread).
class LeaderboardReplies {
 public:
  // Wraps the backend's function; a backend made again needs it again.
  void Capture(platform::LocalBackend& backend) {
    const platform::CloudFunction inner = backend.RegisteredCloudFunction("GetPvpLeaderboard");
    ASSERT_TRUE(inner);
    backend.RegisterCloudFunction("GetPvpLeaderboard", [inner, last = last_](platform::CloudContext& ctx) {
      engine::json::Value reply = inner(ctx);
      std::lock_guard<std::mutex> lock(last->mutex);
      last->value = reply;
      ++last->count;
      return reply;
    }, platform::FunctionAccess::ReadsOnly);
  }
  int Count() const {
    std::lock_guard<std::mutex> lock(last_->mutex);
    return last_->count;
  }
  engine::json::Value Last() const {
    std::lock_guard<std::mutex> lock(last_->mutex);
    return last_->value;
  }
  // The player's position in the last reply; -1 when it is not in it.
  int PositionOf(const std::string& playerId) const {
    const engine::json::Value reply = Last();
    for (const engine::json::Value& row : reply["leaderboardAroundPlayer"]) {
      if (row["PlayFabId"] == playerId) return row["Position"].get<int>();
    }
    return -1;
  }

 private:
  struct Replied {
    std::mutex mutex;
    engine::json::Value value;
    int count = 0;
  };
  std::shared_ptr<Replied> last_ = std::make_shared<Replied>();
};

}  // namespace burrow::tests
