// One title-data key over the repository's title data, then the lookups that read it.
// Input: the key on the first line ("gameData_16", "forceUpdate", ...), its text after.

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "core/signin/TitleData.h"
#include "engine/FileUtil.h"
#include "fuzz/FuzzSupport.h"

namespace {

using burrow::TitleData;
using Rarity = burrow::ItemData::ItemRarity;
using Module = burrow::crafting::CraftingModuleType;

// Maps title-data keys to file texts. The key is the file's stem with TitleData::version appended,
// so gameData.json goes under "gameData" plus the version, while forceUpdate.json keeps its bare
// stem. These must be the keys SetTitleData expects, and the ones an input has to name to be
// restored afterwards.
std::map<std::string, std::string> LoadRepositoryTitleData() {
  std::map<std::string, std::string> texts;
  for (const auto& entry : std::filesystem::directory_iterator(BURROW_DATA_DIR "/title-data")) {
    if (entry.path().extension() != ".json") continue;
    bool missing = false;
    std::string error;
    const auto text = engine::ReadWholeFile(entry.path(), missing, error);
    // A file that can't be read is left out without a word; neither missing nor error is looked
    // at.
    if (!text) continue;
    const std::string base = entry.path().stem().string();
    texts[base == "forceUpdate" ? base : base + TitleData::version] = *text;
  }
  return texts;
}

// Runs the getters over whatever TitleData holds at that moment and throws the results away: what
// counts is that the calls return. Ids come from the loaded records themselves, so an input that
// adds an enemy or a crate gets it looked up too.
void Lookups() {
  for (int count = 0; count < 4; ++count) {
    (void)TitleData::gameData.GetNameChangeCost(count);
    (void)TitleData::gameData.GetNewConstructorCost(count);
  }
  for (const auto& enemy : TitleData::enemyData.enemies) {
    const auto found = TitleData::GetEnemyConfig(enemy.enemy_id);
    (void)found.GetFactoredEnemy(1.5f);
    // Only std::invalid_argument is expected from these two; another exception would leave Lookups
    // and end the run.
    try {
      (void)found.GetEnemyFaction();
      (void)found.GetEnemyType();
    } catch (const std::invalid_argument&) {  // a member name that is no member
    }
  }
  (void)TitleData::GetEnemyConfig("no such enemy");
  const auto& invasions = TitleData::invasionEventData;
  for (const auto& event : invasions.eventConfigs) (void)invasions.GetInvasionEventConfig(event.id);
  for (const auto& battle : invasions.battleConfigs) {
    (void)invasions.GetInvasionBattleConfig(battle.battle_id);
    (void)battle.GetReward();
  }
  const auto& store = TitleData::lootboxData;
  for (const auto& box : store.lootboxes) {
    for (int level : {0, 1, 10, 1000}) (void)box.GetRewardIdFromPlayerLevel(level);
    (void)box.cost.GetCost();
  }
  for (const auto& crate : store.crates) (void)crate.GetRewardIdFromPlayerLevel(5);
  for (const auto& listed : store.rewards) {
    const auto reward = store.GetReward(listed.id);
    (void)reward.GetMaxHC();
    (void)reward.GetMaxSC();
    (void)reward.GetMaxFood();
    (void)reward.GetMaxGunpowder();
    (void)reward.GetRandomHCReward();
    (void)reward.GetRandomSCReward();
    (void)reward.GetRandomFoodReward();
    (void)reward.GetRandomGunpowderReward();
    (void)reward.GetMaxBlueprints();
    (void)reward.GetRandomBlueprintRewards();
    (void)reward.GetMaxCurrenciesCount();
    (void)reward.GetBlueprintRewardRange(Rarity::EPIC);
  }
  (void)TitleData::powerupData.MaxEquipSlots();
  // Levels below, at and far above the ordinary ones, to reach both ends of the lookup.
  for (int level : {-1, 0, 1, 3, 100}) (void)TitleData::powerupData.EquipSlotsAtLevel(level);
  const auto& crafting = TitleData::craftingData;
  (void)crafting.IsFeatureAvailable();
  for (int level : {0, 1, 2, 5}) {
    for (Module module : {Module::WEAPONS_CRAFTING, Module::OUTFIT_CRAFTING}) {
      (void)crafting.GetValidRaritiesForWorkshopLevel(level, module);
      (void)crafting.GetValidCraftingConfigForWorkshopLevel(level, module);
    }
    (void)crafting.GetWeaponCraftingConfig(level, Rarity::RARE);
    (void)crafting.GetOutfitCraftingConfig(level, Rarity::COMMON);
  }
  // The names are copied out first, so SetABTest runs once, after the loop over the map has ended.
  std::vector<std::string> segments;
  for (const auto& [segment, test] : TitleData::segmentsTitleDataKeys) segments.push_back(segment);
  TitleData::SetABTest(segments);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SilenceLog();
  // Built on the first input only: the whole repository is loaded before any fuzzed key lands on
  // it, and the texts are kept for the restore at the end.
  static const std::map<std::string, std::string> repository = [] {
    auto texts = LoadRepositoryTitleData();
    TitleData::SetTitleData(texts);
    return texts;
  }();
  std::string_view input = fuzz::Text(data, size);
  const std::string key(fuzz::TakeLine(input));
  // Text that doesn't parse is an ordinary input, so the error is dropped and the lookups still
  // run.
  try {
    TitleData::SetTitleData({{key, std::string(input)}});
  } catch (const engine::json::JsonError&) {
  }
  Lookups();
  // The next input starts from the repository's record again.
  if (const auto it = repository.find(key); it != repository.end()) TitleData::SetTitleData({*it});
  return 0;
}
