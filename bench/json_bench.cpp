#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "backend/records/PlayerProfileResponse.h"
#include "core/signin/TitleData.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "platform/BackendHttpProtocol.h"
#include "platform/JsonBackendClient.h"
#include "server/LocalBackend.h"

namespace {

struct Stat {
  std::string type;
  int value = 0;
  BURROW_JSON_RECORD(Stat, type, value)
};

struct Item {
  std::string itemInstanceId;
  std::string itemId;
  int rarity = 0;
  float durability = 0;
  int64_t purchaseDate = 0;
  bool equipped = false;
  std::vector<Stat> stats;
  BURROW_JSON_RECORD(Item, itemInstanceId, itemId, rarity, durability, purchaseDate, equipped, stats)
};

struct Inventory {
  bool success = false;
  std::vector<Item> items;
  BURROW_JSON_RECORD(Inventory, success, items)
};

std::string MakeDocument(size_t target_bytes) {
  engine::json::Value doc = {{"success", true}, {"items", engine::json::Value::array()}};
  std::string text;
  for (int i = 0; text.size() < target_bytes; ++i) {
    doc["items"].push_back({{"itemInstanceId", "inst-" + std::to_string(i)},
                            {"itemId", "weapon_rifle_" + std::to_string(i % 40)},
                            {"rarity", i % 6},
                            {"durability", 0.5 + (i % 50) / 100.0},
                            {"purchaseDate", 1'767'225'600'000 + i},
                            {"equipped", i % 7 == 0},
                            {"stats", {{{"type", "baseDamage"}, {"value", 10 + i % 9}}, {{"type", "criticalChance"}, {"value", 5}}}}});
    if (i % 256 == 0) text = doc.dump();
  }
  return doc.dump();
}

// Parsing and decoding a 1 MB reply into records.
void BM_Decode1MBDocument(benchmark::State& state) {
  const std::string text = MakeDocument(1 << 20);
  for (auto _ : state) {
    Inventory inv = engine::json::Parse<Inventory>(text);
    benchmark::DoNotOptimize(inv.items.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_Decode1MBDocument)->Unit(benchmark::kMillisecond);

// The anchor of the one above: simdjson parsing the same bytes.
void BM_Decode1MBDocumentSimdjson(benchmark::State& state) {
  const std::string text = MakeDocument(1 << 20);
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS) state.SkipWithError("simdjson");
    benchmark::DoNotOptimize(&root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Decode1MBDocumentSimdjson)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the cold start's replies

namespace coldstart {

namespace json = engine::json;

// The replies of a cold start as the backend writes them on the wire: the sign-in with the
// title data, the player snapshot and the three catalogs.
struct Replies {
  std::vector<std::pair<std::string, std::string>> bodies;  // operation, body
  size_t bytes = 0;
};

const Replies& TheReplies() {
  static const Replies replies = [] {
    platform::LocalBackendOptions options;
    options.databasePath = ":memory:";
    options.dataFolder = BURROW_DATA_DIR;
    options.randomSeed = 7;
    platform::LocalBackend backend(std::move(options));
    Replies out;
    const auto add = [&](const std::string& operation, const platform::Reply& reply) {
      if (reply.error) throw std::runtime_error(operation + ": " + reply.error->errorMessage);
      out.bodies.emplace_back(operation, platform::http::DataBody(reply.result));
      out.bytes += out.bodies.back().second.size();
    };
    const platform::Reply login = backend.Handle(
        "LoginWithCustomID",
        {{"customId", "bench"},
         {"createAccount", true},
         {"infoRequestParameters",
          {{"getUserAccountInfo", true}, {"getTitleData", true}, {"getUserVirtualCurrency", true}, {"getPlayerProfile", true}}}},
        "");
    add("LoginWithCustomID", login);
    const std::string ticket = login.result.value("sessionTicket", "");
    add("ExecuteCloudScript", backend.Handle("ExecuteCloudScript",
                                             {{"functionName", "getAllUserData"},
                                              {"functionParameter", {{"version", "_16"}, {"sessionTicket", ticket}}}},
                                             ticket));
    for (const char* catalog : {"Characters_16", "Inapp_16", "Items_16"}) {
      add("GetCatalogItems", backend.Handle("GetCatalogItems", {{"catalogVersion", catalog}}, ticket));
    }
    return out;
  }();
  return replies;
}

// The anchor: simdjson parsing the same bytes, and every text in them that holds JSON.
size_t SimdjsonParseAll(simdjson::dom::parser& outer, simdjson::dom::parser& inner, const Replies& replies) {
  size_t values = 0;
  const auto walk = [&](auto&& self, simdjson::dom::element e) -> void {
    ++values;
    if (e.is_array()) {
      for (auto item : simdjson::dom::array(e)) self(self, item);
    } else if (e.is_object()) {
      for (auto member : simdjson::dom::object(e)) self(self, member.value);
    } else if (e.is_string()) {
      const std::string_view text(e);
      if (!text.empty() && (text.front() == '{' || text.front() == '[')) {
        simdjson::dom::element nested;
        if (inner.parse(text.data(), text.size()).get(nested) == simdjson::SUCCESS) values += nested.is_object();
      }
    }
  };
  for (const auto& [operation, body] : replies.bodies) {
    simdjson::dom::element root;
    if (outer.parse(body.data(), body.size()).get(root) != simdjson::SUCCESS) throw std::runtime_error("simdjson");
    walk(walk, root);
  }
  return values;
}

void BM_ColdStartRepliesSimdjson(benchmark::State& state) {
  const Replies& replies = TheReplies();
  simdjson::dom::parser outer, inner;
  for (auto _ : state) benchmark::DoNotOptimize(SimdjsonParseAll(outer, inner, replies));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * replies.bytes));
  state.counters["bytes"] = static_cast<double>(replies.bytes);
}
BENCHMARK(BM_ColdStartRepliesSimdjson)->Unit(benchmark::kMillisecond);

// The client's decoding of the same replies as they come over HTTP: each body read into its
// reply record, the title data's texts into their records, the snapshot into its record and
// each catalog item's custom data. The ratio to the anchor above is the figure that counts.
void BM_ColdStartRepliesDecode(benchmark::State& state) {
  const Replies& replies = TheReplies();
  auto previousSink = engine::Log::SetSink([](const engine::LogEntry&) {});
  size_t items = 0;
  for (auto _ : state) {
    for (const auto& [operation, body] : replies.bodies) {
      platform::Reply reply = platform::http::ReadReply(200, body, operation);
      if (reply.error) {
        state.SkipWithError("unreadable reply");
        break;
      }
      if (operation == "LoginWithCustomID") {
        auto login = json::FromValue<platform::LoginResult>(reply.result);
        login.infoResultPayload.titleData.erase("forceUpdate");  // would stop the load on the update screen
        burrow::TitleData::SetTitleData(login.infoResultPayload.titleData);
      } else if (operation == "ExecuteCloudScript") {
        const auto script = json::FromValue<platform::ExecuteCloudScriptResult>(reply.result);
        const auto snapshot = json::FromValue<burrow::PlayerProfileResponse>(script.functionResult);
        benchmark::DoNotOptimize(&snapshot);
      } else {
        const auto catalog = json::FromValue<platform::GetCatalogItemsResult>(reply.result);
        for (const auto& item : catalog.catalog) {
          if (item.customData.empty()) continue;
          const json::Value data = json::ParseValue(item.customData);
          benchmark::DoNotOptimize(&data);
          ++items;
        }
      }
    }
  }
  engine::Log::SetSink(std::move(previousSink));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * replies.bytes));
  state.counters["bytes"] = static_cast<double>(replies.bytes);
}
BENCHMARK(BM_ColdStartRepliesDecode)->Unit(benchmark::kMillisecond);

}  // namespace coldstart

}  // namespace
