#pragma once

// The rules several families of cloud functions share: capacities, the player's level,
// prices, draws, catalog facts, new items, rewards and blueprints. Helpers take and return
// values (title data, slices), never the call's context, so they can be tested alone.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "platform/BackendClient.h"

namespace platform::server {
namespace json = engine::json;

// The room resources, numbered as the title data numbers them.
enum class Resource { Food = 1, Money = 2, Gunpowder = 4 };

// The call's tolerance for "is it over?" tests: the client completes a countdown with less
// than a second left and estimates our clock.
inline constexpr int64_t kToleranceMs = 2000;

// `balance` + `change`, held to [0, max] without overflowing, however large a sent change.
inline int64_t AddClamped(int64_t balance, int64_t change, int64_t max) {
  int64_t sum = 0;
  if (__builtin_add_overflow(balance, change, &sum)) sum = change > 0 ? max : 0;
  return sum < 0 ? 0 : (sum > max ? max : sum);
}

// ---- rooms and the player's level

// The title row of a room kind at level L: levels[L-1], the last row past the end, an empty
// object at level 0 or for an unknown kind.
const json::Value& RoomKind(const json::Value& gameData, std::string_view kindUid);
const json::Value& LevelRow(const json::Value& gameData, std::string_view kindUid, int level);

// Initial capacity plus the storage room of that resource (the last such slot decides).
double Capacity(const json::Value& gameData, const json::Value& rooms, Resource resource);
// Room left under the capacity, whole units, never negative.
int64_t FreeRoom(const json::Value& gameData, const json::Value& rooms, Resource resource, double balance);

// Shelter experience: the xp of every room's current level row.
int64_t ShelterExperience(const json::Value& gameData, const json::Value& rooms);
// 1 + the leading entries of the level table at or below the experience.
int PlayerLevel(const json::Value& gameData, const json::Value& playerTitleData, const json::Value& rooms);

// ---- prices (single precision, as the client computes them)

// The hard-currency price of `amount` units at `equivalence` units per HC; none when the
// equivalence is not positive.
std::optional<int64_t> HcPrice(double amount, double equivalence);
// The speed-up price of `seconds` left: free up to speedUpFreeTime; none when the unit time
// is not positive.
std::optional<int64_t> SpeedUpPrice(const json::Value& gameData, double seconds);
// The seconds left until `endMs` as priced: 2 s are the player's (the client's estimate).
double PricedSecondsLeft(int64_t endMs, int64_t nowMs);

// ---- draws

// A title-data range: one value is that value, two or more draw uniformly from the first
// to the last (both included), none is 0.
int64_t DrawRange(const json::Value& range, std::mt19937_64& random);
// 16 lowercase hexadecimal digits, redrawn while `taken` holds it.
std::string NewInstanceId(std::mt19937_64& random, const json::Value& items);

// ---- catalog facts

// Item rarities: NONE 0, COMMON 1 … LEGENDARY 5, RELIC 6.
int RarityFromText(std::string_view name);  // a member name in any case, or digits; -1 unknown
const char* RarityName(int rarity);         // "COMMON" …; "NONE" outside 1–6

struct CatalogFacts {
  std::string itemClass;  // "weapon", "cloth", …
  int rarity = 0;
  int trainingLevelRequired = 0;
  double defense = 0;
  bool undestroyable = false;
  int weaponType = 0;
  int clothType = 0;
};
const CatalogItem* FindCatalogItem(const std::vector<CatalogItem>* catalog, std::string_view id);
// The facts of an Items catalog entry; none for an id the catalog lacks.
std::optional<CatalogFacts> FactsOf(const std::vector<CatalogItem>* items, std::string_view id);
// The facts of every entry, in catalog order, as FactsOf gives them by the entry's id (an id
// listed twice has its first entry's facts), without a lookup per entry.
std::vector<CatalogFacts> FactsOfEach(const std::vector<CatalogItem>& items);
// The parsed custom data of a catalog item (an empty object when it has none or it is broken).
json::Value CustomDataOf(const CatalogItem& item);

// ---- items

// A new item in storage, as the items slice stores it.
json::Value NewItem(std::string_view catalogId, std::string_view itemClass, std::string instanceId, int durability);
// The stored item as a grant reply carries it.
json::Value ItemReward(const json::Value& item);
// The stored item by instance id, or null.
json::Value* FindItem(json::Value& items, std::string_view instanceId);

// ---- raids

// The rating change of a raid (float32 like the client's previews; the difference in
// integers; the widened value rounded half to even). The smooth factor must be positive.
struct EloRating {
  float smooth = 0;
  float score = 0;

  float Chance(int64_t mine, int64_t opponent) const;
  int64_t Win(int64_t mine, int64_t opponent) const;
  int64_t Loss(int64_t mine, int64_t opponent) const;
};

// ---- rewards

// The reward id of a lootbox or crate for the player's level, over its "boxReward" list;
// none for an empty list.
std::optional<std::string> RewardIdForLevel(const json::Value& boxReward, int playerLevel);
// The lootboxData reward with that id, the first when none matches; null when there are none.
const json::Value* RewardById(const json::Value& lootboxData, std::string_view rewardId);

struct RewardAmounts {
  int64_t hc = 0;
  int64_t sc = 0;
  int64_t food = 0;
  int64_t gunpowder = 0;
  int64_t blueprints[5] = {};  // COMMON … LEGENDARY
};
RewardAmounts DrawRewardAmounts(const json::Value& reward, std::mt19937_64& random);

// The catalog ids a reward's container gives: one per drop-table entry, the rarity by the
// container's percentages, then a weapon or cloth of that rarity (the nearest lower rarity
// that has one, else the nearest higher).
std::vector<std::string> DrawContainer(const std::vector<CatalogItem>* inapp, const std::vector<CatalogItem>* items,
                                       std::string_view containerId, std::mt19937_64& random);

// ---- blueprints

// The five blueprint entries COMMON … LEGENDARY of the progress slice, put in order.
json::Value& Blueprints(json::Value& progress);
// The same entries as Blueprints would put there, the progress left as it is.
json::Value BlueprintsOf(const json::Value& progress);
// Adds `amount` blueprints of a rarity (1–5) to the progress slice.
void AddBlueprints(json::Value& progress, int rarity, int64_t amount);
// Whether crafting is on for the player: the title data's A/B switch and the player's segment.
bool CraftingAvailable(const json::Value* craftingData, const json::Value* abSegment);

// ---- world progress

// The player's entry of location `uid` in `playerProgressData.globalLocationsProgress`, or null.
json::Value* LocationProgress(json::Value& progress, std::string_view uid);
// The entry, created unlocked and outside any event when missing.
json::Value& EnsureLocationProgress(json::Value& progress, std::string_view uid);

}  // namespace platform::server
