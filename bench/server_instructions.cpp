// Instructions per call of the server's busiest cloud functions on the late-game sample
// profile: the backend alone (the database in memory, no HTTP), warm, as the game's client
// sends each call. Run it under callgrind with collection off at start
// (bench/instructions.sh): each function's calls are collected alone and dumped under its
// name. Outside valgrind it prints microseconds per call instead.

#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/ServerCalls.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "server/LocalBackend.h"
#include "server/SeedProfile.h"

namespace {

namespace json = engine::json;

constexpr int kWarmCalls = 5;
constexpr int kMeasuredCalls = 20;
constexpr int64_t kStartMs = 1'767'225'600'000;
// A production room of the profile (MONEY) and a main point it has completed: a replay pays.
constexpr const char* kRoom = "zizeriz_module_1_2";
constexpr const char* kReplayPoint = "local_point_0_1";

struct Request {
  std::string operation;
  json::Value body;
  std::string ticket;
};

// The client's call of `function` with `params` before its standard keys.
Request CloudCall(const Request& pull, const std::string& function, const json::Value& params) {
  Request r = pull;
  r.body["functionName"] = function;
  json::Value& args = r.body["functionParameter"];
  for (auto it = params.begin(); it != params.end(); ++it) args[it.key()] = it.value();
  return r;
}

json::Value RoomDwellers(const json::Value& rooms, const std::string& uid) {
  for (const json::Value& room : rooms["modules"]) {
    if (room["uid"] == uid) return room["dwellersInside"];
  }
  return json::Value::array();
}

json::Value BattleEnd(const json::Value& rooms) {
  const json::Value noBlueprints = {{"blueprintCurrencies", json::Value::array()}};
  return {{"wonBattle", true},
          {"itemsFromBackpack", json::Value::array()},
          {"deadGlobalLocationUID", ""},
          {"deadLocalPointUID", ""},
          {"dwellersToUpdate", json::Value::array()},
          {"barracksUID", "zizeriz_module_0_1"},
          {"commandCenterUID", "zizeriz_module_0_0"},
          {"barracksDwellers", RoomDwellers(rooms, "zizeriz_module_0_1")},
          {"commandCenterDwellers", RoomDwellers(rooms, "zizeriz_module_0_0")},
          {"currentGlobalLocationUID", "global_location_0"},
          {"progressAmount", 10},
          {"progressCompleted", true},
          {"unlockGlobalLocation", "global_location_1"},
          {"itemsToDestroy", json::Value::array()},
          {"itemsToUpdateDurability", json::Value::array()},
          {"localPointUID", kReplayPoint},
          {"rescuedDwellers", json::Value::array()},
          {"foodReward", 0},
          {"scReward", 0},
          {"hcReward", 0},
          {"gunpowderReward", 0},
          {"blueprintReward", noBlueprints},
          {"blueprintsFromDestroyedItems", noBlueprints}};
}

}  // namespace

int main() {
  const bool underValgrind = RUNNING_ON_VALGRIND;
  auto previousSink = engine::Log::SetSink([](const engine::LogEntry&) {});
  int64_t now = kStartMs;
  platform::LocalBackendOptions options;
  options.dataFolder = BURROW_DATA_DIR;
  options.nowMs = [&now] { return now; };
  options.randomSeed = 1;
  platform::LocalBackend backend(options);

  const std::vector<bench::Call> pulls = bench::ClientCalls(backend, 1, "pullInfo");
  const Request pull{pulls[0].path.substr(std::string_view(platform::http::kApiPrefix).size()),
                     json::Value::parse(pulls[0].body), pulls[0].ticket};
  const std::string id =
      backend.Handle("LoginWithCustomID", {{"customId", "load-0"}}, "").result["playFabId"].get<std::string>();
  if (!platform::SeedAccount(backend, id,
                             platform::LoadSeedProfile(std::string(BURROW_DATA_DIR) + "/profiles/late-game.json"))) {
    std::fprintf(stderr, "the late-game account could not be seeded\n");
    return 1;
  }
  backend.Handle(pull.operation, CloudCall(pull, "getAllUserData", json::Value::object()).body, pull.ticket);
  const json::Value rooms = backend.GetPlayerState(id, platform::kStateZizerizProgressData).value_or(json::Value());

  const Request collect = CloudCall(
      pull, "recollectProductionFromZizerizModule",
      {{"module_uid", kRoom}, {"amount", 40}, {"currentProduction", 40}, {"resourceType", "MONEY"}});
  const Request entry = CloudCall(pull, "removeFood", {{"amount", 10}});
  const Request battleEnd = CloudCall(pull, "processEndBattle", BattleEnd(rooms));

  struct Measured {
    const char* name;
    const Request* call;
    const Request* before;  // sent ahead of each call, not measured
  };
  const Measured functions[] = {
      {"pullInfo", &pull, nullptr},
      {"recollectProductionFromZizerizModule", &collect, nullptr},
      {"processEndBattle", &battleEnd, &entry},
  };
  int failures = 0;
  for (const Measured& m : functions) {
    const auto send = [&](const Request& r) {
      const platform::Reply reply = backend.Handle(r.operation, r.body, r.ticket);
      const json::Value* result = reply.result.is_object() && reply.result.contains("functionResult")
                                      ? &reply.result["functionResult"]
                                      : nullptr;
      if (reply.error || !result || !result->is_object() || !result->value("success", true)) ++failures;
    };
    double micros = 0;
    for (int i = 0; i < kWarmCalls + kMeasuredCalls; ++i) {
      now += 60'000;  // a minute of production, and more than a battle's least time
      if (m.before) send(*m.before);
      now += 60'000;
      const bool measured = i >= kWarmCalls;
      const auto start = std::chrono::steady_clock::now();
      if (measured) CALLGRIND_TOGGLE_COLLECT;
      send(*m.call);
      if (measured) CALLGRIND_TOGGLE_COLLECT;
      if (measured) micros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    CALLGRIND_DUMP_STATS_AT(m.name);
    if (!underValgrind) std::printf("%-40s %10.1f us per call\n", m.name, micros / kMeasuredCalls);
  }
  std::printf("calls per function: %d\n", kMeasuredCalls);
  engine::Log::SetSink(std::move(previousSink));
  if (failures) {
    std::fprintf(stderr, "%d calls failed\n", failures);
    return 1;
  }
  return 0;
}
