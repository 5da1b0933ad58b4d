#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Json.h"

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

}  // namespace
