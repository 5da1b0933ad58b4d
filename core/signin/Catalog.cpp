/*
 * Fills the game's item and shop data from the backend catalogs: weapon and outfit templates,
 * currency packs, smart packs and loot boxes. Load waits for a signed-in player with a loaded
 * profile, requests the catalogs one after another and hands each entry to ReadEntry, which
 * chooses a reader by item class. Readers throw on missing or unreadable data; Load catches this,
 * shows one message and stops, so `loaded` becomes true only after every catalog has been read.
 * The lookups at the end search the lists that ReadEntry filled.
 */
#include "core/signin/Catalog.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <stdexcept>
#include <utility>

#include "backend/gateway/PlayfabUtils.h"
#include "core/AssetKeys.h"
#include "core/Const.h"
#include "core/signin/ConnectionStatus.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Log.h"
#include "platform/BackendClient.h"

namespace burrow {

// The custom-data records of the catalog's item templates, as the backend writes them.
namespace fennick::json {

struct WeaponData {
  int rarity = 0;
  int training_level_required = 0;
  int defense = 0;  // read, not used for weapons
  int damage = 0;
  int chemicalDamage = 0;
  int chemicalKnowledge = 0;
  float chemicalKnowledgeFactor = 0;
  int fire_rate = 0;
  float radius_attack_detection = 0;
  int weapon_type = 0;
  std::string damageType;
  int use = 0;
  int power = 0;
  std::vector<Catalog::Stats> stats;
  std::vector<Catalog::Skill> skills;
  bool is_at_backpack = false;
  std::string character_equipped;
  bool is_at_dead_backpack = false;
  bool undestroyable = false;
  // A new field needs an entry in this list and a copy in FromCatalog before it reaches the
  // template.
  BURROW_JSON_RECORD(WeaponData, rarity, training_level_required, defense, damage, chemicalDamage, chemicalKnowledge,
                     chemicalKnowledgeFactor, fire_rate, radius_attack_detection, weapon_type, damageType, use, power,
                     stats, skills, is_at_backpack, character_equipped, is_at_dead_backpack, undestroyable)
};

struct ClothData {
  int rarity = 0;
  int training_level_required = 0;
  int defense = 0;
  int chemicalKnowledge = 0;
  // Either a number or the name of a cloth type; ParseClothType settles which.
  std::string cloth_type;
  int use = 0;
  int power = 0;
  std::vector<Catalog::Stats> stats;
  std::vector<Catalog::Skill> skills;
  bool is_at_backpack = false;
  std::string character_equipped;
  bool is_at_dead_backpack = false;
  bool undestroyable = false;
  std::string armorHelmetId;
  std::string armorTorsoId;
  std::string armorLegsId;
  std::string armorBackpackId;
  std::string armorHelmetIcon;
  std::string armorTorsoIcon;
  BURROW_JSON_RECORD(ClothData, rarity, training_level_required, defense, chemicalKnowledge, cloth_type, use, power,
                     stats, skills, is_at_backpack, character_equipped, is_at_dead_backpack, undestroyable,
                     armorHelmetId, armorTorsoId, armorLegsId, armorBackpackId, armorHelmetIcon, armorTorsoIcon)
};

}  // namespace fennick::json

namespace {

using engine::Log;

// The two records share no base class, so this relies on both using the same names for these
// fields. Name and description come from the catalog entry and not from the custom data; the equip
// type is left to the caller.
template <class Source>
void CopyCommon(const Source& from, Catalog::ItemData& to, const std::string& name, const std::string& description) {
  to.name = name;
  to.description = description;
  to.training_level_required = from.training_level_required;
  to.power = from.power;
  to.stats = from.stats;
  to.skills = from.skills;
  to.rarity = from.rarity;
  to.use = from.use;
  to.is_at_backpack = from.is_at_backpack;
  to.is_at_dead_backpack = from.is_at_dead_backpack;
  to.character_equipped = from.character_equipped;
  to.undestroyable = from.undestroyable;
}

// The result points into the caller's text and is valid only as long as that is. Text of nothing
// but blanks gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A whole decimal number with an optional sign that fits 32 bits.
std::optional<int> WholeNumber(std::string_view text) {
  text = Trimmed(text);
  // std::from_chars accepts a minus sign but no plus, so a plus is taken off first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check rejects trailing characters: "12a" parses as 12 but stops at the "a", so it is
  // no number. A value too large for an int comes back as an error.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<int> ClothTypeFromName(std::string_view text) {
  text = Trimmed(text);
  for (const auto& [value, name] : assetkeys::kClothType) {
    const std::string_view member(name);
    // Besides being a quick reject, equal lengths keep std::equal, which is given no end for the
    // second range, from reading past the text.
    if (member.size() != text.size()) continue;
    const bool same = std::equal(member.begin(), member.end(), text.begin(), [](char a, char b) {
      // std::toupper is undefined for negative values, which a plain char can hold, hence the
      // casts.
      return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    });
    if (same) return static_cast<int>(value);
  }
  return std::nullopt;
}

// A number is tried first and returned as it stands, then the names without regard to case.
// Anything else is logged and becomes NONE, so one unknown type doesn't end the whole load.
int ParseClothType(const std::string& text) {
  if (auto number = WholeNumber(text)) return *number;
  if (auto member = ClothTypeFromName(text)) return *member;
  Log::Error("Cannot parse cloty type [" + text + "]!");
  return static_cast<int>(ItemData::ClothType::NONE);
}

// Names the entry in a decoding failure, so the message says which item is broken.
std::runtime_error CustomDataError(const platform::CatalogItem& entry, const engine::json::JsonError& e) {
  return std::runtime_error("the custom data of \"" + entry.itemId + "\" (" + entry.itemClass + ") can't be read: " +
                            e.what());
}

template <class T>
T DecodeCustomData(const platform::CatalogItem& entry) {
  try {
    return engine::json::Parse<T>(entry.customData);
  } catch (const engine::json::JsonError& e) {
    throw CustomDataError(entry, e);
  }
}

// A weapon or outfit template built from the entry.
template <class T>
std::shared_ptr<const Catalog::ItemData> BuildTemplate(const platform::CatalogItem& entry) {
  try {
    // T::FromCatalog does the parsing, so its JsonError passes through here and gains the item's
    // id and class. The template is const because its holders share one object.
    return std::make_shared<const T>(T::FromCatalog(entry.displayName, entry.customData, entry.description));
  } catch (const engine::json::JsonError& e) {
    throw CustomDataError(entry, e);
  }
}

// Throws when the code is absent, so a missing price is never taken for zero. `what` ends the
// message, as in: "pack1" (hcpack) has no "RM" price.
int Amount(const std::map<std::string, int>& amounts, const char* code, const platform::CatalogItem& entry,
           const char* what) {
  const auto it = amounts.find(code);
  if (it == amounts.end()) {
    throw std::runtime_error("\"" + entry.itemId + "\" (" + entry.itemClass + ") has no \"" + code + "\" " + what);
  }
  return it->second;
}

int RealMoneyPrice(const platform::CatalogItem& entry) {
  return Amount(entry.virtualCurrencyPrices, "RM", entry, "price");
}

int BundledHardCurrency(const platform::CatalogItem& entry) {
  // Checked before the access below, so an entry without a bundle ends in a message that names it.
  if (!entry.bundle) throw std::runtime_error("\"" + entry.itemId + "\" (" + entry.itemClass + ") has no bundle");
  return Amount(entry.bundle->bundledVirtualCurrencies, "HC", entry, "in its bundle");
}

// A missing client counts as not signed in, so Load can begin polling before there is one.
bool SignedInWithProfile() {
  const platform::IBackendClient* client = platform::BackendClient::Current();
  return client && client->IsClientLoggedIn() && PlayerProfile::loaded;
}

std::string FailureText(const std::exception& e) {
  // Backend errors carry a code and perhaps a name and a message; empty parts are left out. Code 7
  // with the name Busy and no message gives "backend error 7 Busy".
  if (const auto* backend = dynamic_cast<const PlayfabUtils::PlayFabException*>(&e)) {
    std::string text = "backend error " + std::to_string(backend->error->code);
    if (!backend->error->errorName.empty()) text += " " + backend->error->errorName;
    if (!backend->error->errorMessage.empty()) text += ": " + backend->error->errorMessage;
    return text;
  }
  return e.what();
}

// The load never retries on its own: the player sees the message, with a restart as the way on.
void ReportFailure(const std::string& catalog, const std::string& reason) {
  const std::string text = "Cannot load the catalog " + catalog + ": " + reason;
  Log::Error("<b>Catalog</b> - " + text);
  ConnectionStatus::ShowFailureMessage(text);
}

}  // namespace

Catalog::WeaponData Catalog::WeaponData::FromCatalog(const std::string& name, const std::string& customData,
                                                     const std::string& description) {
  // Unreadable data throws a JsonError from here; it knows nothing of the item, which is why
  // BuildTemplate wraps it.
  const auto data = engine::json::Parse<fennick::json::WeaponData>(customData);
  WeaponData weapon;
  CopyCommon(data, weapon, name, description);
  weapon.type = EquipType::Weapon;
  weapon.damage = data.damage;
  weapon.chemicalDamage = data.chemicalDamage;
  weapon.chemicalKnowledge = data.chemicalKnowledge;
  weapon.chemicalKnowledgeFactor = data.chemicalKnowledgeFactor;
  weapon.fire_rate = data.fire_rate;
  weapon.radius_attack_detection = data.radius_attack_detection;
  weapon.weapon_type = data.weapon_type;
  weapon.damageType = data.damageType;
  return weapon;
}

Catalog::ClothData Catalog::ClothData::FromCatalog(const std::string& name, const std::string& customData,
                                                   const std::string& description) {
  const auto data = engine::json::Parse<fennick::json::ClothData>(customData);
  ClothData cloth;
  CopyCommon(data, cloth, name, description);
  cloth.type = EquipType::Cloth;
  cloth.defense = data.defense;
  cloth.chemicalKnowledge = data.chemicalKnowledge;
  cloth.cloth_type = ParseClothType(data.cloth_type);
  cloth.armorHelmetId = data.armorHelmetId;
  cloth.armorTorsoId = data.armorTorsoId;
  cloth.armorLegsId = data.armorLegsId;
  cloth.armorBackpackId = data.armorBackpackId;
  cloth.armorHelmetIcon = data.armorHelmetIcon;
  cloth.armorTorsoIcon = data.armorTorsoIcon;
  return cloth;
}

// True exactly when RarityDic would build an empty map.
bool Catalog::LootboxRarityDisplay::IsNullOrEmpty() const {
  return common.empty() && uncommon.empty() && rare.empty() && epic.empty() && legendary.empty() && relic.empty();
}

// Builds the map on first use and keeps it, so later changes to itemRarityDisplay don't show until
// rarityDic is reset. The reference is valid only while this record and its map exist.
const Catalog::RarityMap& Catalog::LootboxData::RarityDic() {
  if (!rarityDic) {
    using R = ::burrow::ItemData::ItemRarity;
    RarityMap map;
    const LootboxRarityDisplay& d = itemRarityDisplay;
    for (const auto& [rarity, text] : {std::pair{R::COMMON, &d.common}, std::pair{R::UNCOMMON, &d.uncommon},
                                       std::pair{R::RARE, &d.rare}, std::pair{R::EPIC, &d.epic},
                                       std::pair{R::LEGENDARY, &d.legendary}, std::pair{R::RELIC, &d.relic}}) {
      // A rarity without text gets no key, so callers have to expect gaps in the map.
      if (!text->empty()) map.emplace(rarity, *text);
    }
    rarityDic = std::move(map);
  }
  return *rarityDic;
}

Catalog::Catalog() {
  // These are only capacities; the containers start empty and may grow beyond them.
  items.reserve(33);
  smartPacks.reserve(1);
  hcPacks.reserve(3);
}

// Also runs for a duplicate destroyed on wake, so the start scene waits for a fresh load.
void Catalog::DestroyBehaviour() { loaded = false; }

void Catalog::Start() { StartCoroutine(Load()); }

engine::Routine Catalog::Load() {
  while (!SignedInWithProfile()) co_await engine::WaitForSecondsRealtime{0.1f};

  // ReadEntry appends to both pack lists, so a repeated load would double the packs without this.
  // Items need no clearing for that reason, as they are replaced by id.
  smartPacks.clear();
  hcPacks.clear();
  std::vector<std::string> productIds;
  productIds.reserve(30);

  // The loop is suspended during each request; iterating over a copy keeps it valid if `catalogs`
  // changes in the meantime.
  const std::vector<std::string> names = catalogs;
  for (const std::string& name : names) {
    std::string failure;
    try {
      platform::GetCatalogItemsRequest request;
      request.catalogVersion = name + Const::backendVersionSuffix();
      const platform::GetCatalogItemsResult reply = co_await PlayfabUtils::GetCatalogItems(std::move(request));
      // Entries are stored as they are read, so a failure part-way leaves the earlier ones in
      // place; `loaded` is what tells a complete load from a partial one.
      for (const platform::CatalogItem& entry : reply.catalog) ReadEntry(entry, productIds);
    } catch (const std::exception& e) {
      failure = FailureText(e);
      if (failure.empty()) failure = "unknown error";
    }
    if (!failure.empty()) {
      ReportFailure(name, failure);
      co_return;
    }
    Log::Info("<b>Catalog</b> - " + name);
    // The list keeps growing across catalogs, so each call passes all ids found so far: the second
    // call repeats those of the first catalog.
    if (registerProducts) registerProducts(productIds);
  }
  // Reached only when no catalog failed; with no catalogs listed it is set as soon as the player
  // is signed in.
  loaded = true;
}

// Item classes not named here are skipped without an error, so a catalog may hold other kinds of
// entries. When an item id comes up again, the later template replaces the earlier one.
void Catalog::ReadEntry(const platform::CatalogItem& entry, std::vector<std::string>& productIds) {
  const std::string& itemClass = entry.itemClass;
  if (itemClass == "weapon") {
    items[entry.itemId] = BuildTemplate<WeaponData>(entry);
  } else if (itemClass == "cloth") {
    items[entry.itemId] = BuildTemplate<ClothData>(entry);
  } else if (itemClass == "hcpack") {
    // Both values may throw, so they are read before the pack is added and a broken entry leaves
    // no half-filled pack.
    const int amount = BundledHardCurrency(entry);
    const int price = RealMoneyPrice(entry);
    hcPacks.emplace_back(entry.itemId, amount, price);
    // Sorting after each insertion keeps the list in price order at all times: 500 followed by 100
    // becomes 100, 500. The stable sort leaves packs of equal price in catalog order.
    std::stable_sort(hcPacks.begin(), hcPacks.end(),
                     [](const CurrencyPack& a, const CurrencyPack& b) { return a.price < b.price; });
    productIds.push_back(entry.itemId);
  } else if (itemClass == "smartpack") {
    auto pack = std::make_shared<SmartPack>();
    pack->id = entry.itemId;
    pack->price = RealMoneyPrice(entry);
    pack->name = entry.displayName;
    pack->description = entry.description;
    pack->hcAmount = BundledHardCurrency(entry);
    pack->CustomData = DecodeCustomData<SmartPackCustomData>(entry);
    // Added only after every step that can throw, so the list never holds a partly read pack.
    smartPacks.push_back(std::move(pack));
    productIds.push_back(entry.itemId);
  } else if (itemClass == "lootboxReward") {
    if (!entry.container) {
      throw std::runtime_error("\"" + entry.itemId + "\" (lootboxReward) has no container");
    }
    LootboxData box;
    box.id = entry.itemId;
    // The number of rows in the container's result table, which GetLootboxMaxItem later returns.
    box.itemCount = static_cast<int>(entry.container->resultTableContents.size());
    box.itemRarityDisplay = DecodeCustomData<LootboxRarityDisplay>(entry);
    lootboxData.push_back(std::move(box));
  }
}

// Returns null for an unknown id. The caller shares ownership, so a pack it holds outlives the
// clearing at the start of another load.
std::shared_ptr<Catalog::SmartPack> Catalog::GetSmartPack(const std::string& id) const {
  for (const auto& pack : smartPacks) {
    if (pack && pack->id == id) return pack;
  }
  return nullptr;
}

// An unknown id is logged and gives 0, the same value as a box whose result table is empty.
int Catalog::GetLootboxMaxItem(const std::string& playfab_container_id) const {
  for (const LootboxData& box : lootboxData) {
    if (box.id == playfab_container_id) return box.itemCount;
  }
  Log::Error("Can't find lootbox id [" + playfab_container_id + "].");
  return 0;
}

// An empty id gives nullopt silently, an unknown one gives nullopt with a logged error. A known
// box without any rarity text gives an empty map instead, so the two outcomes can be told apart.
std::optional<Catalog::RarityMap> Catalog::GetItemRarityDictionary(const std::string& playfab_container_id) const {
  if (playfab_container_id.empty()) return std::nullopt;
  for (const LootboxData& box : lootboxData) {
    if (box.id != playfab_container_id) continue;
    LootboxData copy = box;  // the stored record keeps no map
    copy.rarityDic.reset();
    // The map is copied into the returned optional, so it doesn't depend on the local record that
    // built it.
    return copy.RarityDic();
  }
  Log::Error("Can't find lootbox id [" + playfab_container_id + "].");
  return std::nullopt;
}

}  // namespace burrow
