// The crate records' rewards: they read the title data and the player's level, both above
// the records.

#include <string>

#include "backend/records/SlotData.h"
#include "core/signin/PlayerModelLink.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"

namespace burrow {

// Returns the reward of the first range that holds the level, or else the closest one. With A for
// levels 1 to 5 and B for 10 to 15, level 7 gives A, level 20 gives B and level 0 gives A. The
// result is empty if no entry has levels.
std::string SlotCrateSettingData::GetRewardId(std::optional<int> playerLevel) const {
  int level = 1;
  if (playerLevel) {
    level = *playerLevel;
  } else if (const std::optional<int> own = PlayerModelLink::PlayerLevel()) {
    level = *own;
  } else {
    engine::Log::Error("<b>CrateSetting</b> - No player data to take the player level from, using level 1.");
  }
  std::string closest;
  for (const titledata::RewardPerLevel& entry : boxReward) {
    if (entry.player_level.empty()) {
      engine::Log::Error("Reward [" + entry.reward + "] for CrateSetting type [" + type + "] has no player levels.");
      continue;
    }
    const int min = entry.player_level.front();
    const int max = entry.player_level.back();  // one value: that level alone
    if (level < min) {
      // A range above the level counts only while nothing else has been found, so a range already
      // passed is preferred to one not yet reached.
      if (closest.empty()) closest = entry.reward;
    } else if (level <= max) {
      return entry.reward;
    } else {
      closest = entry.reward;
    }
  }
  engine::Log::Warning("Reward level [" + std::to_string(level) + "] for CrateSetting type [" + type +
                       "] out of range, returning closest reward id.");
  return closest;
}

titledata::LootboxReward SlotCrateSettingData::GetReward(std::optional<int> playerLevel) const {
  const std::string id = GetRewardId(playerLevel);
  // An empty table names no reward: the title data's first one would be a guess.
  if (id.empty()) {
    engine::Log::Error("CrateSetting type [" + type + "] has no reward, so it gives nothing.");
    return {};
  }
  return TitleData::lootboxData.GetReward(id);
}

namespace {
// Asks for the reward without naming a level, so the player's own level decides.
titledata::LootboxReward RewardOf(const SlotCrateData& crate) {
  if (!crate.SettingsData) {
    engine::Log::Error("Crate [" + crate.Type + "] has no settings, so it gives nothing.");
    return {};
  }
  return crate.SettingsData->GetReward();
}
}  // namespace

// These getters look the reward up afresh at each call, so the amounts follow the player's level.
// Each gives the upper end of its range, or 0 if the reward does not define one.
int SlotCrateData::Food() const { return RewardOf(*this).GetMaxFood(); }
int SlotCrateData::SoftCurrency() const { return RewardOf(*this).GetMaxSC(); }
int SlotCrateData::HardCurrency() const { return RewardOf(*this).GetMaxHC(); }
int SlotCrateData::Gunpowder() const { return RewardOf(*this).GetMaxGunpowder(); }

}  // namespace burrow
