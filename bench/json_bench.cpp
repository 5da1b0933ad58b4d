/*
 * Measures how fast JSON replies become records, with simdjson parsing the same bytes as the
 * yardstick. One input is a generated inventory of about 1 MB; the other is the set of replies a
 * local in-memory backend gives at a start, for a new account and for the late-game profile. Each
 * reply set is built on first use and then shared by its benchmarks. RunDecode takes the decoder
 * as a function pointer, so both ways of reading a body run under the same timing and against the
 * same anchor. Both decoders also hand the title data to the static TitleData, so a decode changes
 * state outside its own records.
 */
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "backend/records/CatalogRecords.h"
#include "backend/records/PlayerProfileResponse.h"
#include "bench/Anchors.h"
#include "core/signin/TitleData.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "platform/BackendHttpProtocol.h"
#include "platform/JsonBackendClient.h"
#include "server/LocalBackend.h"
#include "server/SeedProfile.h"
#include "tests/LargeProfile.h"

namespace {

// The field names given to the macro are the keys MakeDocument writes, here and in the two records
// below, so a rename has to be made in both places.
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
  // Needs 64 bits: the values written start at 1,767,225,600,000, far beyond a 32-bit int.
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

// Builds an inventory of at least `target_bytes`. The size is known only by dumping the whole
// document, so it is measured at every 256th item, and the result can overshoot the target by up
// to 256 items. A target of 0 gives an empty item list.
std::string MakeDocument(size_t target_bytes) {
  engine::json::Value doc = {{"success", true}, {"items", engine::json::Value::array()}};
  std::string text;
  for (int i = 0; text.size() < target_bytes; ++i) {
    // Every value follows from the index, so each call with the same target gives the same text
    // and both benchmarks read equal bytes. Item 41, for example, is "weapon_rifle_1" with rarity
    // 5, durability 0.91, not equipped, and a baseDamage of 15.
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
    // The records are created and destroyed inside the loop, so their allocations and frees are
    // part of the measured time.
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
  // Kept outside the loop because a simdjson parser reuses its buffers; one made per pass would
  // add their allocation to every parse.
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS) state.SkipWithError("simdjson");
    // Only the parse is done here and no record is filled, so the gap to the benchmark above
    // includes building the records.
    benchmark::DoNotOptimize(&root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Decode1MBDocumentSimdjson)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the replies of a start

namespace replies {

namespace json = engine::json;

// The replies of a start as the backend writes them on the wire: the sign-in with the title
// data, the player snapshot and the three catalogs.
struct Replies {
  // A list and not a map: "GetCatalogItems" occurs three times, and the replies keep the order in
  // which they were requested.
  std::vector<std::pair<std::string, std::string>> bodies;  // operation, body
  size_t bytes = 0;
};

// A new account's, or the late-game profile's.
Replies MakeReplies(bool lateGame) {
  platform::LocalBackendOptions options;
  // The store lives in memory, so every call starts without accounts and leaves no database file
  // behind.
  options.databasePath = ":memory:";
  options.dataFolder = BURROW_DATA_DIR;
  options.randomSeed = 7;
  platform::LocalBackend backend(std::move(options));
  Replies out;
  const auto add = [&](const std::string& operation, const platform::Reply& reply) {
    // A failed call throws, so a set that lacks a reply is not measured.
    if (reply.error) throw std::runtime_error(operation + ": " + reply.error->errorMessage);
    out.bodies.emplace_back(operation, platform::http::DataBody(reply.result));
    out.bytes += out.bodies.back().second.size();
  };
  // Called twice for the late-game set. The custom id stays the same, so the first call creates
  // the account and the second signs in to it again.
  const auto login = [&] {
    return backend.Handle("LoginWithCustomID",
                          {{"customId", "bench"},
                           {"createAccount", true},
                           {"infoRequestParameters",
                            {{"getUserAccountInfo", true},
                             {"getTitleData", true},
                             {"getUserVirtualCurrency", true},
                             {"getPlayerProfile", true}}}},
                          "");
  };
  platform::Reply signIn = login();
  if (lateGame) {
    const std::string id = signIn.result.value("playFabId", "");
    // Seeding needs the id of an existing account, which is why a sign-in comes first even though
    // its reply is then replaced.
    if (!platform::SeedAccount(backend, id, platform::LoadSeedProfile(burrow::tests::LargeProfilePath()))) {
      throw std::runtime_error("no account to seed");
    }
    signIn = login();  // the sign-in of the seeded account brings its balances
  }
  add("LoginWithCustomID", signIn);
  // Taken after the optional second sign-in, so the ticket belongs to the reply that was recorded.
  const std::string ticket = signIn.result.value("sessionTicket", "");
  add("ExecuteCloudScript", backend.Handle("ExecuteCloudScript",
                                           {{"functionName", "getAllUserData"},
                                            {"functionParameter", {{"version", "_16"}, {"sessionTicket", ticket}}}},
                                           ticket));
  for (const char* catalog : {"Characters_16", "Inapp_16", "Items_16"}) {
    add("GetCatalogItems", backend.Handle("GetCatalogItems", {{"catalogVersion", catalog}}, ticket));
  }
  return out;
}

// The library may call a benchmark several times while it settles the iteration count; the static
// keeps those calls from building the replies again. If MakeReplies throws, the static stays unset
// and the next call tries anew.
const Replies& NewAccount() {
  static const Replies replies = MakeReplies(false);
  return replies;
}

const Replies& LateGame() {
  static const Replies replies = MakeReplies(true);
  return replies;
}

// Visits every value, parsing each text that holds JSON.
void WalkSimdjson(simdjson::dom::parser& inner, simdjson::dom::element e, size_t& values) {
  // Counts this value and, by recursion, those inside it: {"a":[1,2]} gives 4, for the object, the
  // array and two numbers. Keys are not counted.
  ++values;
  if (e.is_array()) {
    for (auto item : simdjson::dom::array(e)) WalkSimdjson(inner, item, values);
  } else if (e.is_object()) {
    for (auto member : simdjson::dom::object(e)) WalkSimdjson(inner, member.value, values);
  } else if (e.is_string()) {
    const std::string_view text(e);
    // A look at the first character spares plain texts a parse. A text that starts with a bracket
    // but is not valid JSON is passed over without an error.
    if (!text.empty() && (text.front() == '{' || text.front() == '[')) {
      simdjson::dom::element nested;
      // This needs a second parser: elements point into the document their parser holds, so
      // parsing with the outer one would invalidate the tree being walked. The nested document is
      // not walked itself, so one inner parser can be reused for each text. A nested object adds 1
      // to the count, a nested array nothing.
      if (inner.parse(text.data(), text.size()).get(nested) == simdjson::SUCCESS) values += nested.is_object();
    }
  }
}

// The anchor: simdjson parsing the same bytes, and every text in them that holds JSON.
[[gnu::noinline]] size_t SimdjsonParseAll(simdjson::dom::parser& outer, simdjson::dom::parser& inner,
                                          const Replies& replies) {
  size_t values = 0;
  for (const auto& [operation, body] : replies.bodies) {
    simdjson::dom::element root;
    if (outer.parse(body.data(), body.size()).get(root) != simdjson::SUCCESS) throw std::runtime_error("simdjson");
    // The walk has to finish before the next body is parsed, because `root` is valid only until
    // `outer` parses again.
    WalkSimdjson(inner, root, values);
  }
  return values;
}

// The catalog items' custom data, into the records the catalog reads them into.
size_t ReadCustomData(const platform::GetCatalogItemsResult& catalog) {
  // Counts only items whose class has a record here: with three weapons, one cloth and one item of
  // another class, the result is 4.
  size_t items = 0;
  for (const auto& item : catalog.catalog) {
    if (item.itemClass == "weapon") {
      benchmark::DoNotOptimize(burrow::catalog::WeaponData::FromCatalog(item.displayName, item.customData, item.description));
    } else if (item.itemClass == "cloth") {
      benchmark::DoNotOptimize(burrow::catalog::ClothData::FromCatalog(item.displayName, item.customData, item.description));
    } else if (item.itemClass == "smartpack") {
      benchmark::DoNotOptimize(json::Parse<burrow::catalog::SmartPackCustomData>(item.customData));
    } else if (item.itemClass == "lootboxReward") {
      benchmark::DoNotOptimize(json::Parse<burrow::catalog::LootboxRarityDisplay>(item.customData));
    } else {
      continue;
    }
    ++items;
  }
  return items;
}

// Takes the login by mutable reference because an entry is removed from its title data before the
// rest is handed on.
void UseTitleData(platform::LoginResult& login) {
  login.infoResultPayload.titleData.erase("forceUpdate");  // would stop the load on the update screen
  burrow::TitleData::SetTitleData(login.infoResultPayload.titleData);
}

// The client's decoding of the replies as they come over HTTP: each body read straight into
// its reply record, the snapshot from the cloud function's result into its record, the title
// data's texts and the catalog items' custom data into theirs.
[[gnu::noinline]] size_t DecodeStraight(const Replies& replies) {
  size_t items = 0;
  for (const auto& [operation, body] : replies.bodies) {
    platform::Reply reply = platform::http::ReadReply(200, body, operation);
    if (reply.error) throw std::runtime_error("unreadable reply");
    // The operation name picks the record type. Whatever is neither the sign-in nor the cloud
    // script is read as a catalog, so a new kind of reply in MakeReplies needs its own branch in
    // both decoders.
    if (operation == "LoginWithCustomID") {
      auto login = reply.parsed.Read<platform::LoginResult>();
      UseTitleData(login);
    } else if (operation == "ExecuteCloudScript") {
      const auto script = reply.parsed.Read<platform::ExecuteCloudScriptLazyResult>();
      // The function's result is read in a second step, when its record type is named, without a
      // Value in between.
      benchmark::DoNotOptimize(script.functionResult.Read<burrow::PlayerProfileResponse>());
    } else {
      items += ReadCustomData(reply.parsed.Read<platform::GetCatalogItemsResult>());
    }
  }
  return items;
}

// The same through a Value of each body, as the client read replies before.
[[gnu::noinline]] size_t DecodeThroughValues(const Replies& replies) {
  size_t items = 0;
  for (const auto& [operation, body] : replies.bodies) {
    // The payload sits under "data" in the body, so that member is taken out before any record is
    // read.
    const json::Value data = json::ParseValue(body).at("data");
    if (operation == "LoginWithCustomID") {
      auto login = json::FromValue<platform::LoginResult>(data);
      UseTitleData(login);
    } else if (operation == "ExecuteCloudScript") {
      const auto script = json::FromValue<platform::ExecuteCloudScriptResult>(data);
      // Here `functionResult` is already a Value, so the snapshot goes from text to Value to
      // record.
      benchmark::DoNotOptimize(json::FromValue<burrow::PlayerProfileResponse>(script.functionResult));
    } else {
      items += ReadCustomData(json::FromValue<platform::GetCatalogItemsResult>(data));
    }
  }
  return items;
}

using Decoder = size_t (*)(const Replies&);

// Times `decode` on the replies; "x_simdjson" is its time over the anchor's on the same
// bytes, both measured side by side in this run (best of a few rounds each).
void RunDecode(benchmark::State& state, const Replies& replies, Decoder decode) {
  // Log entries are swallowed while decoding, so writing them out does not count as decoding time.
  auto previousSink = engine::Log::SetSink([](const engine::LogEntry&) {});
  try {
    for (auto _ : state) benchmark::DoNotOptimize(decode(replies));
    simdjson::dom::parser outer, inner;
    // Starts far above any real time, so the first round replaces both values.
    double anchorNs = 1e300, decodeNs = 1e300;
    // Anchor and decoder take turns in each round, so a slow spell of the machine tends to touch
    // both. With best times of 4 ms for the anchor and 10 ms for the decoder, the counter shows
    // 2.5.
    for (int round = 0; round < 3; ++round) {
      anchorNs = std::min(anchorNs, bench::BestNsPerElement(1, [&] { benchmark::DoNotOptimize(SimdjsonParseAll(outer, inner, replies)); }));
      decodeNs = std::min(decodeNs, bench::BestNsPerElement(1, [&] { benchmark::DoNotOptimize(decode(replies)); }));
    }
    state.counters["x_simdjson"] = decodeNs / anchorNs;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
  // Reached after a caught exception too, so the former sink comes back either way.
  engine::Log::SetSink(std::move(previousSink));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * replies.bytes));
  state.counters["bytes"] = static_cast<double>(replies.bytes);
}

// Reports the same byte total as RunDecode, so the two throughputs can be compared directly.
void RunAnchor(benchmark::State& state, const Replies& replies) {
  simdjson::dom::parser outer, inner;
  for (auto _ : state) benchmark::DoNotOptimize(SimdjsonParseAll(outer, inner, replies));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * replies.bytes));
  state.counters["bytes"] = static_cast<double>(replies.bytes);
}

// The replies are an argument, so they are built before RunAnchor is entered and stay out of its
// timed loop. The same holds for the decoding benchmarks below.
void BM_ColdStartRepliesSimdjson(benchmark::State& state) { RunAnchor(state, NewAccount()); }
void BM_ColdStartRepliesDecode(benchmark::State& state) { RunDecode(state, NewAccount(), DecodeStraight); }
void BM_ColdStartRepliesDecodeThroughValues(benchmark::State& state) {
  RunDecode(state, NewAccount(), DecodeThroughValues);
}
void BM_LateGameRepliesSimdjson(benchmark::State& state) { RunAnchor(state, LateGame()); }
void BM_LateGameRepliesDecode(benchmark::State& state) { RunDecode(state, LateGame(), DecodeStraight); }
void BM_LateGameRepliesDecodeThroughValues(benchmark::State& state) {
  RunDecode(state, LateGame(), DecodeThroughValues);
}
BENCHMARK(BM_ColdStartRepliesSimdjson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartRepliesDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartRepliesDecodeThroughValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LateGameRepliesSimdjson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LateGameRepliesDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LateGameRepliesDecodeThroughValues)->Unit(benchmark::kMillisecond);

}  // namespace replies

}  // namespace
