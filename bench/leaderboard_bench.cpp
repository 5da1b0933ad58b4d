// The leaderboard with 10,000 rated accounts: the server's "GetPvpLeaderboard" (top 50, 20
// around the caller, who stands in the middle) on a database on disk, and the client's work
// on its reply: reading the record, merging the two lists and filling the panel (rows, rank
// changes against the stored history, the history stored again, the scroll). Reports
// microseconds per call (server_us, client_us) and the client's share of a 60 Hz frame.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/LeaderboardScreens.h"
#include "backend/records/PvpRecords.h"
#include "bench/ServerCalls.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Preferences.h"
#include "pvp/PVPManager.h"
#include "pvp/PvpLeaderboardUI.h"
#include "server/LocalBackend.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace json = engine::json;

constexpr int kAccounts = 10'000;
constexpr int kTop = 50;
// Counted on each side of the caller, so the list around the caller has 41 entries.
constexpr int kAround = 20;

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Rows straight into the store: signing 10,000 players in would time the sign-in instead.
bool SeedRatings(const std::string& path, const std::string& callerId) {
  sqlite3* db = nullptr;
  // SQLite usually hands out a connection even when opening fails, so it is closed on this path
  // too.
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return sqlite3_close(db), false;
  // One transaction holds all the inserts; without it each row would be committed to disk on its
  // own, some 20,000 times.
  bool ok = Exec(db, "BEGIN");
  sqlite3_stmt* account = nullptr;
  sqlite3_stmt* rating = nullptr;
  // From here on `ok` carries the first failure forward and the remaining steps are skipped. A
  // statement that was not prepared stays null, which sqlite3_finalize accepts.
  ok = ok && sqlite3_prepare_v2(db, "INSERT INTO accounts(id, created_ms) VALUES(?, 0)", -1, &account, nullptr) == SQLITE_OK;
  ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO pvp_ratings(account_id, display_name, points, updated_ms) "
                                    "VALUES(?, ?, ?, 0)", -1, &rating, nullptr) == SQLITE_OK;
  const auto rate = [&](const std::string& id, const std::string& name, int points) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's temporary strings need not
    // outlive the call.
    sqlite3_bind_text(rating, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(rating, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(rating, 3, points);
    const bool done = sqlite3_step(rating) == SQLITE_DONE;
    // A stepped statement must be reset before it can take new bindings for the next row.
    sqlite3_reset(rating);
    return done;
  };
  for (int i = 0; ok && i < kAccounts; ++i) {
    char id[32];
    // Padding with zeros makes the text order of the ids match their number order: BENCH00042
    // sorts before BENCH00100.
    std::snprintf(id, sizeof id, "BENCH%05d", i);
    sqlite3_bind_text(account, 1, id, -1, SQLITE_TRANSIENT);
    ok = sqlite3_step(account) == SQLITE_DONE;
    sqlite3_reset(account);
    // Spread with ties, so that the id order matters too.
    ok = ok && rate(id, std::string("Player") + std::to_string(i) + "US", 100 + (i * 7919) % 4000);
  }
  // The other scores run from 100 to 4099, and each occurs two or three times, because 7919 shares
  // no factor with 4000. A score of 2100 therefore puts the caller near the middle, with plenty of
  // players on both sides.
  ok = ok && rate(callerId, "BencherDE", 2100);
  // Both statements go before the connection, which sqlite3_close would refuse to close while they
  // exist.
  sqlite3_finalize(account);
  sqlite3_finalize(rating);
  // After a failure there is no commit, and closing the connection rolls the open transaction
  // back.
  ok = ok && Exec(db, "COMMIT");
  sqlite3_close(db);
  return ok;
}

void BM_PvpLeaderboard10k(benchmark::State& state) {
  auto previousSink = engine::Log::SetSink([](const engine::LogEntry&) {});
  const bench::ScratchFolder folder("burrow-leaderboard-bench");
  const platform::LocalBackendOptions options = bench::OnDiskBackend(folder);
  std::string id, ticket;
  {
    // This backend lives only inside the block, so it is gone before SeedRatings opens the same
    // database file. The id and the ticket are kept for the second backend, which runs on the
    // seeded store.
    platform::LocalBackend backend(options);
    const platform::Reply login =
        backend.Handle("LoginWithCustomID", {{"customId", "leaderboard-bench"}, {"createAccount", true}}, "");
    id = login.result.value("playFabId", "");
    ticket = login.result.value("sessionTicket", "");
  }
  if (id.empty() || !SeedRatings(options.databasePath, id)) {
    state.SkipWithError("the ratings could not be seeded");
    engine::Log::SetSink(std::move(previousSink));
    return;
  }
  platform::LocalBackend backend(options);
  const json::Value request = {
      {"functionName", "GetPvpLeaderboard"},
      {"functionParameter", {{"playersAroundUserCount", kAround}, {"topPlayersCount", kTop}, {"version", "_16"}}}};
  const platform::Reply first = backend.Handle("ExecuteCloudScript", request, ticket);
  const json::Value result = first.result.value("functionResult", json::Value());
  // The client's part reads this saved text in every pass, so its time does not depend on the
  // server calls.
  const std::string replyText = result.dump();
  const auto decoded = json::FromValue<burrow::GetPvpLeaderboardResponse>(result);
  // Exact sizes are required: 50 at the top and 2 * 20 + 1 = 41 around the caller. A shorter list
  // would make both times look better than they are.
  if (first.error || decoded.topLeaderboard.size() != kTop || decoded.leaderboardAroundPlayer.size() != 2 * kAround + 1) {
    state.SkipWithError("the leaderboard reply is not the expected one");
    engine::Log::SetSink(std::move(previousSink));
    return;
  }

  // The panel as the game scene builds it, on its own.
  engine::ScopedPreferenceStore prefs;
  engine::Engine client{std::make_shared<engine::ManualClock>()};
  // A copy, since the shared tuning is overwritten just below and put back at the end.
  const auto tuning = burrow::TitleData::pvpOpponentsData;
  const std::string previousId = burrow::PlayerProfile::id;
  burrow::TitleData::pvpOpponentsData.topPlayersLeaderboardCount = kTop;
  burrow::TitleData::pvpOpponentsData.leaderboardAroundPlayerCount = kAround;
  burrow::PlayerProfile::id = id;
  burrow::BuildLeaderboardScreens(client);
  client.Step(1.0 / 60);
  burrow::PvpLeaderboardUI* panel = client.FindObjectOfType<burrow::PvpLeaderboardUI>();
  if (!panel) {
    state.SkipWithError("no leaderboard panel");
    engine::Log::SetSink(std::move(previousSink));
    return;
  }

  for (auto _ : state) {
    // The best of five rounds is kept, each round being a mean: 50 calls in 20,000 µs count as 400
    // µs per call.
    double serverUs = 1e300;
    double clientUs = 1e300;
    for (int round = 0; round < 5; ++round) {
      auto start = Clock::now();
      constexpr int kCalls = 50;
      for (int i = 0; i < kCalls; ++i) {
        const platform::Reply reply = backend.Handle("ExecuteCloudScript", request, ticket);
        benchmark::DoNotOptimize(reply.result);
      }
      serverUs = std::min(serverUs, std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kCalls);

      start = Clock::now();
      constexpr int kMerges = 100;
      for (int i = 0; i < kMerges; ++i) {
        // Parsing the text is part of the client's time, as is filling the panel below.
        const auto reply = json::FromValue<burrow::GetPvpLeaderboardResponse>(json::Value::parse(replyText));
        std::vector<burrow::pvp::PlayerLeaderboardEntry> top, around;
        burrow::PVPManager::MergeLeaderboards(reply.topLeaderboard, reply.leaderboardAroundPlayer, kTop, id, top,
                                              around);
        panel->Setup(top, around);
      }
      clientUs = std::min(clientUs, std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kMerges);
    }
    state.counters["server_us"] = serverUs;
    state.counters["client_us"] = clientUs;
    // A 60 Hz frame lasts 16,667 µs, so 500 µs of client work shows as about 3 percent.
    state.counters["client_frame_pct"] = clientUs / 16'667.0 * 100.0;
  }
  burrow::TitleData::pvpOpponentsData = tuning;
  burrow::PlayerProfile::id = previousId;
  engine::Log::SetSink(std::move(previousSink));
}
// One iteration is enough because the body repeats the work itself. The library's own time covers
// all five rounds, so the counters are the figures to read.
BENCHMARK(BM_PvpLeaderboard10k)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
