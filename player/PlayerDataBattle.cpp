// Battles booked on the server: the food paid on entry, the end-of-battle request with
// everything the battle changed, the reward items granted in a request of their own that
// survives a stop of the game, and the way back to the shelter.

// Request options name only the fields they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/records/BattleRecords.h"
#include "backend/records/DestroyedItemsData.h"
#include "backend/records/GlobalLocationData.h"
#include "backend/records/SharedResponses.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/service/IBackendService.h"
#include "core/GameEvents.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "player/BattleRewardEvents.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "player/RequestHandler.h"

namespace burrow {

namespace {
using Type = ErrorManager::GameExceptionType;
using player_detail::Report;

constexpr const char* kCityLocationUID = "global_location_0";
constexpr const char* kCommandCenterUID = "zizeriz_module_0_0";
constexpr const char* kBarracksUID = "zizeriz_module_0_1";

// The parts of a stored list, without empty ones.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> parts;
  size_t begin = 0;
  while (begin <= text.size()) {
    const size_t end = std::min(text.find(',', begin), text.size());
    if (end > begin) parts.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return parts;
}

// A reward that would overfill its stock gives the free room only (never less than none).
int Capped(int amount, float held, float capacity) {
  if (held + static_cast<float>(amount) <= capacity) return amount;
  return std::max(0, static_cast<int>(std::floor(capacity - held)));
}

// Whether a win at the point leaves reward items to ask the server for.
bool OwesRewardItems(const PointLocationData& point) {
  if (point.lootbox) return !point.lootbox->playfab_container_id.empty();
  return !point.LootsData.empty() && !point.LootsData.front().items.empty();
}

// The owed grants are a list with one entry per win, so that a new win never hides an
// earlier one whose grant has not gone through. The single uid earlier versions stored
// reads as a list of one.
void StoreGrants(const std::vector<std::string>& uids) {
  if (uids.empty()) {
    engine::PlayerPrefs::DeleteKey(PlayerData::_battleRewardItemsKey);
  } else {
    engine::PlayerPrefs::SetString(PlayerData::_battleRewardItemsKey, PlayerData::GetItemsFromLootAsString(uids));
  }
  engine::PlayerPrefs::Save();
}

void RememberGrant(const std::string& pointUID) {
  std::vector<std::string> uids = PlayerData::PendingBattleRewardGrants();
  uids.push_back(pointUID);
  StoreGrants(uids);
}

// One grant of the point is over: its first entry goes, the others stay owed.
void ForgetGrant(const std::string& pointUID) {
  std::vector<std::string> uids = PlayerData::PendingBattleRewardGrants();
  const auto it = std::find(uids.begin(), uids.end(), pointUID);
  if (it == uids.end()) return;
  uids.erase(it);
  StoreGrants(uids);
}

std::vector<std::string> DwellerUIDs(const ZizerizModuleData* room) {
  return room ? room->DwellersInside : std::vector<std::string>{};
}
}  // namespace

// ---- entering

void PlayerData::GoToBattle(PointLocationData& point) {
  point.lootboxRewardDrawn = false;
  if (managers_) managers_->SetCurrentLocalPoint(point);
  _currentScreen = ScreenType::BATTLE;
  GameEvents::OnScreenHasChanged.Invoke(_currentScreen);
  const auto service = backendService_;
  const float cost = static_cast<float>(point.BattleCost);
  const engine::Ref<PlayerData> self = refAs<PlayerData>();
  RunRequest(
      {.type = Type::REMOVE_FOOD,
       .showWaiting = false,
       .logLine = [](const std::string& m) { return "ConsumeFood -> Error: " + m; },
       .reportText = [](const std::string& m) { return m; }},
      [service, cost] { return service->RemoveFoodAsync(cost); },
      [self](const PlayerProgressDataResponse& reply) {
        if (!self) return;
        StoreThenRaise(self.get()->Food, reply.playerProgressData.foodAmount, GameEvents::OnFoodHasChanged);
      },
      [](const PlayerProgressDataResponse& reply) {
        engine::Log::Error("Consume Food from Battle -> Error: " + reply.error);
        Report(Type::REMOVE_FOOD, "Response error: " + reply.error);
      })
      .Forget();
}

// ---- ending

void PlayerData::BattleEnd(bool won) { EndBattle(won).Forget(); }

engine::Task<void> PlayerData::EndBattle(bool won) {
  const engine::Ref<PlayerData> self = refAs<PlayerData>();
  const std::shared_ptr<GameSceneManagers> managers = managers_;
  const std::shared_ptr<IBackendService> service = backendService_;
  GameEvents::OnStartWaiting.Invoke();
  // Whatever this battle changed locally that the server did not book must not stay: the
  // player's state is then loaded from the server again.
  bool reload = false;
  try {
    if (!managers) throw std::runtime_error("no scene managers to end the battle with");
    if (!service) throw std::runtime_error("no backend service to end the battle with");
    const std::vector<profile::PlayerItem> backpack;  // the explorers' backpack is not used
    std::vector<std::string> itemsToDestroy;
    std::vector<profile::PlayerItem> itemsWorn;
    profile::Blueprints blueprintsFromItems;

    if (!won) CleanLootDataFromBattle();
    managers->ChangeUnitsAtBattleState(false);
    PointLocationData* point = managers->CurrentLocalPoint();
    if (!point) throw std::runtime_error("no battle point is being fought");

    GlobalLocationData* location = nullptr;
    if (won) {
      location = managers->SelectedGlobalLocation();
      if (!location) location = managers->GetGlobalLocationOfPoint(*point);
      if (!location) throw std::runtime_error("the battle point " + point->UID + " is in no location");
      // An event that is over pays nothing and the server hears nothing of this battle, so
      // nothing of it may wear either: the items stay as the server keeps them.
      if (location->IsEvent && location->WasFinished) {
        engine::Log::Info("<b>End Battle</b> - the event of " + location->UID + " has finished: nothing is booked");
        GameEvents::OnEndWaiting.Invoke();
        co_return;
      }
    }

    // Wear.
    reload = true;
    if (CanItemDurabilityBeUpdated()) {
      profile::Blueprints gained;
      managers->UpdateDurabilityItemsOnBattle(itemsToDestroy, itemsWorn, gained);
      if (TitleData::craftingData.IsFeatureAvailable()) blueprintsFromItems = gained;
    }
    if (managers->ItemsFeatureAvailable()) {
      std::vector<ItemData> templates;
      for (const std::string& id : itemsToDestroy) {
        if (std::optional<ItemData> data = managers->GetItemDataByInstanceId(id)) templates.push_back(*data);
      }
      DestroyedItemsData destroyed(std::move(templates), blueprintsFromItems);
      if (!destroyed.IsEmpty()) GameEvents::OnDestroyedItemsAfterBattle.Invoke(destroyed);
      managers->RemoveBrokenItems(itemsToDestroy);
    } else {
      // Without the item feature nothing was destroyed here: none is announced.
      itemsToDestroy.clear();
      blueprintsFromItems = profile::Blueprints();
    }

    // Squad.
    std::vector<DwellerData> squad;
    for (const std::shared_ptr<UnitInfoData>& unit : managers->SquadUnits()) {
      if (!unit) continue;
      if (!won) {
        unit->IsSquadTeamMemberDead = false;
        unit->IsOutsideZizeriz = false;
      }
      squad.push_back(unit->GetDwellerData());
    }
    const ZizerizModuleData* commandCenter = managers->GetZizerizModuleDataByUID(kCommandCenterUID);
    const ZizerizModuleData* barracks = managers->GetZizerizModuleDataByUID(kBarracksUID);

    std::string currentLocationUID = _zizerizGlobalLocationUID;
    int progressAmount = 0;
    bool progressCompleted = false;
    std::string unlockLocationUID;
    if (won) {
      currentLocationUID = location->UID;
      point->WasCompleted = true;
      const GlobalLocationProgress progress = location->GetProgressData();
      progressAmount = progress.mainProgressAmount;
      progressCompleted = progress.mainProgressCompleted;
      GameEvents::OnUnitsAtBattleWereUpdated.Invoke();
      if (!point->GlobalLocationUnlockedAfterWonBattle.empty()) {
        unlockLocationUID = point->GlobalLocationUnlockedAfterWonBattle;
        if (GlobalLocationData* unlocked = managers->GetGlobalLocationDataByUID(unlockLocationUID)) {
          unlocked->IsLocked = false;
        }
      }
    } else {
      GameEvents::ExploringTeamWasDefeated.Invoke();
      managers->ReviveAllAfterLosingBattle();
    }

    const std::vector<DwellerData> rescued =
        won ? GetRescuedDwellersAsRewardFromBattle(*point) : std::vector<DwellerData>{};
    // Sent for a loss as well; the server pays a loss nothing whatever it is told.
    int food = 0;
    int sc = 0;
    int hc = 0;
    int gunpowder = 0;
    profile::Blueprints rewardBlueprints;
    GetResourceBattleRewards(*point, food, sc, hc, gunpowder, rewardBlueprints);

    // The grant reads the point after the reply; the map's record may change meanwhile.
    const PointLocationData fought = *point;
    // Remembered before asking: when the reply is lost, the next start still asks for the
    // items of a win the server booked.
    const bool grants = won && OwesRewardItems(fought);
    if (grants) RememberGrant(fought.UID);
    engine::Task<BattleEndResponse> request = service->ProcessEndBattle(
        won, backpack, "", "", squad, barracks ? barracks->UID : kBarracksUID,
        commandCenter ? commandCenter->UID : kCommandCenterUID, DwellerUIDs(barracks), DwellerUIDs(commandCenter),
        currentLocationUID, progressAmount, progressCompleted, unlockLocationUID, itemsToDestroy, itemsWorn, fought.UID,
        rescued, food, sc, hc, gunpowder, rewardBlueprints, blueprintsFromItems);
    // The totals before the call: the reply's totals minus these are what the server booked.
    const int scBefore = Money;
    const int hcBefore = HardCurrency;
    const int foodBefore = static_cast<int>(std::floor(Food));
    const int gunpowderBefore = static_cast<int>(std::floor(Gunpowder));
    const int blueprintsBefore[] = {BlueprintsCommon, BlueprintsUncommon, BlueprintsRare, BlueprintsEpic,
                                    BlueprintsLegendary};
    const BattleEndResponse reply = co_await request;
    if (!self) co_return;
    if (reply.success) {
      reload = false;
      BattleRewardsCredited credited;
      if (won) {
        credited.pointUID = fought.UID;
        credited.sc = reply.sc - scBefore;
        credited.hc = reply.hc - hcBefore;
        credited.food = reply.food - foodBefore;
        credited.gunpowder = reply.gunpowder - gunpowderBefore;
        constexpr ItemData::ItemRarity kRarities[] = {ItemData::ItemRarity::COMMON, ItemData::ItemRarity::UNCOMMON,
                                                      ItemData::ItemRarity::RARE, ItemData::ItemRarity::EPIC,
                                                      ItemData::ItemRarity::LEGENDARY};
        std::vector<profile::BlueprintCurrency> blueprints;
        for (size_t i = 0; i < std::size(kRarities); ++i) {
          const int amount = reply.blueprints.GetBlueprints().GetBlueprintAmountByRarity(kRarities[i]) -
                             blueprintsBefore[i] - blueprintsFromItems.GetBlueprintAmountByRarity(kRarities[i]);
          blueprints.push_back({kRarities[i], std::max(0, amount)});
        }
        credited.blueprints = profile::Blueprints(std::move(blueprints));
        credited.survivors = reply.rescuedDwellers;
      }
      if (reply.hc != HardCurrency) StoreThenRaise(HardCurrency, reply.hc, GameEvents::OnHardCurrencyHasChanged);
      if (reply.sc != Money) StoreThenRaise(Money, reply.sc, GameEvents::OnSoftCurrencyHasChanged);
      if (static_cast<float>(reply.food) != Food) StoreThenRaise(Food, reply.food, GameEvents::OnFoodHasChanged);
      if (static_cast<float>(reply.gunpowder) != Gunpowder) {
        StoreThenRaise(Gunpowder, reply.gunpowder, GameEvents::OnGunpowderHasChanged);
      }
      UpdatePlayerBlueprintCurrencies(reply.blueprints.GetBlueprints());
      if (reply.updatePlayerMissions) managers->UpdatePlayerMissions(reply.playerMissionsData);
      if (reply.storyProgressUpdated) {
        managers->ProcessStoryProgress(reply.storyCheckpointUid, reply.storyProgressData.checkpoints);
      }
      if (won && reply.fragmentsWereUpdated) managers->ProcessFragments(reply.fragmentsAmount);
      engine::PlayerPrefs::SetInt(BattleFinishedKey, won ? 1 : 0);
      engine::PlayerPrefs::Save();
      if (won) {
        BattleRewardEvents::OnBattleRewardsCredited.Invoke(credited);
        // Only those the server took in: a survivor already in the shelter joins no one.
        std::vector<DwellerData> joined;
        for (const DwellerData& dweller : rescued) {
          if (std::find(reply.rescuedDwellers.begin(), reply.rescuedDwellers.end(), dweller.uid) !=
              reply.rescuedDwellers.end()) {
            joined.push_back(dweller);
          }
        }
        if (!joined.empty()) managers->NewUnitsFromBattleReward(joined);
        // Its grant is stored already.
        if (fought.lootbox) {
          AskForLootboxRewardItems(fought);
        } else {
          AskForRewardItems(fought);
        }
      }
    } else {
      engine::Log::Error("<b>End Battle</b> - refused: " + reply.errorCode);
      if (grants) ForgetGrant(fought.UID);
    }
  } catch (const std::exception& e) {
    Report(Type::END_BATTLE, e.what());
  } catch (...) {
    Report(Type::END_BATTLE, "unknown error");
  }
  GameEvents::OnEndWaiting.Invoke();
  if (reload) {
    engine::Log::Warning("<b>End Battle</b> - not booked by the server: the player's state is loaded again");
    GameEvents::OnRestartGame.Invoke();
  }
}

// ---- rewards

void PlayerData::GetResourceBattleRewards(PointLocationData& point, int& food, int& sc, int& hc, int& gunpowder,
                                          profile::Blueprints& blueprints) const {
  food = sc = hc = gunpowder = 0;
  blueprints = profile::Blueprints();
  if (point.lootbox && point.lootboxRewardDrawn) {
    // Drawn once per battle: the analytics and the end request report the same amounts.
    food = point.FoodReward;
    sc = point.SoftCurrencyReward;
    hc = point.HardCurrencyReward;
    gunpowder = point.GunpowderReward;
    blueprints = profile::Blueprints(point.commonBlueprintsReward, point.uncommonBlueprintsReward,
                                     point.rareBlueprintsReward, point.epicBlueprintsReward,
                                     point.legendaryBlueprintsReward);
    return;
  }
  if (point.lootbox) {
    // Drawn in this order: food, soft currency, hard currency, gunpowder, blueprints.
    point.lootboxRewardDrawn = true;
    const titledata::LootboxReward& box = *point.lootbox;
    food = Capped(box.GetRandomFoodReward(), Food, MaxFoodCapacity);
    sc = Capped(box.GetRandomSCReward(), static_cast<float>(Money), MaxMoneyCapacity);
    hc = box.GetRandomHCReward();
    gunpowder = Capped(box.GetRandomGunpowderReward(), Gunpowder, MaxGunpowderCapacity);
    blueprints = profile::Blueprints(box.GetRandomBlueprintRewards());
    point.FoodReward = food;
    point.SoftCurrencyReward = sc;
    point.HardCurrencyReward = hc;
    point.GunpowderReward = gunpowder;
    blueprints.GetIndividualBlueprintAmounts(point.commonBlueprintsReward, point.uncommonBlueprintsReward,
                                             point.rareBlueprintsReward, point.epicBlueprintsReward,
                                             point.legendaryBlueprintsReward);
    return;
  }
  if (point.LootsData.empty()) return;
  const LootDataStruct& loot = point.LootsData.front();
  food = Capped(loot.food, Food, MaxFoodCapacity);
  sc = Capped(loot.softCurrency, static_cast<float>(Money), MaxMoneyCapacity);
  hc = loot.hardCurrency;
  gunpowder = Capped(loot.gunpowder, Gunpowder, MaxGunpowderCapacity);
  blueprints = loot.blueprints;
}

std::vector<DwellerData> PlayerData::GetRescuedDwellersAsRewardFromBattle(const PointLocationData& point) const {
  std::vector<DwellerData> rescued;
  if (!managers_) return rescued;
  for (const std::string& uid : point.CharactersUIDReward) {
    if (std::optional<DwellerData> dweller = managers_->GetDwellerDataByUID(uid)) {
      rescued.push_back(*dweller);
    } else {
      engine::Log::Error("Rescued dweller " + uid + " has no definition");
    }
  }
  return rescued;
}

bool PlayerData::CanItemDurabilityBeUpdated() const {
  if (!managers_) return false;
  const GlobalLocationData* city = managers_->GetGlobalLocationDataByUID(kCityLocationUID);
  return city && _amountOfCityBattlesToUnlockDurabilityItemsConsumption < city->MainLocationsCompleted();
}

void PlayerData::UpdatePlayerBlueprintCurrencies(const profile::Blueprints& blueprints) {
  int common = 0;
  int uncommon = 0;
  int rare = 0;
  int epic = 0;
  int legendary = 0;
  blueprints.GetIndividualBlueprintAmounts(common, uncommon, rare, epic, legendary);
  if (common == BlueprintsCommon && uncommon == BlueprintsUncommon && rare == BlueprintsRare &&
      epic == BlueprintsEpic && legendary == BlueprintsLegendary) {
    return;
  }
  BlueprintsCommon = common;
  BlueprintsUncommon = uncommon;
  BlueprintsRare = rare;
  BlueprintsEpic = epic;
  BlueprintsLegendary = legendary;
  GameEvents::OnBlueprintCurrencyChanged.Invoke();
}

// ---- reward items

std::vector<std::string> PlayerData::PendingBattleRewardGrants() {
  if (!engine::PlayerPrefs::HasKey(_battleRewardItemsKey)) return {};
  return SplitList(engine::PlayerPrefs::GetString(_battleRewardItemsKey));
}

void PlayerData::GrantRewardItemsFromBattle(const PointLocationData& point) {
  if (point.LootsData.empty() || point.LootsData.front().items.empty()) return;
  RememberGrant(point.UID);
  AskForRewardItems(point);
}

bool PlayerData::AskForRewardItems(const PointLocationData& point) {
  if (point.LootsData.empty() || point.LootsData.front().items.empty()) return false;
  const std::vector<std::string> items = point.LootsData.front().items;
  const std::vector<int> durabilities = point.LootsData.front().itemsDurability;
  const std::string uid = point.UID;
  engine::Log::Info("<color=green>Grant reward items</color>: '" + GetItemsFromLootAsString(items) +
                    "', from <b>Battle</b>: " + uid);
  const auto service = backendService_;
  const auto managers = managers_;
  RunRequest(
      {.type = Type::GRANT_BATTLE_REWARD_ITEMS,
       .showWaiting = false,
       .logLine = [](const std::string& m) { return "Grant reward items from battle. Error: " + m; },
       .reportText = [](const std::string& m) { return m; }},
      [service, items, durabilities] { return service->GetBattleRewardItemsAsync(items, durabilities); },
      [self = refAs<PlayerData>(), managers, uid](const BattleRewardItemsResponse& reply) {
        ForgetGrant(uid);
        if (managers) managers->NewItemsFromRewards(reply.newPlayerItems);
        if (PlayerData* player = self.get()) player->CarryTutorialLoot(reply.newPlayerItems);
        std::vector<PlayerItemReward> items = reply.newPlayerItems;
        BattleRewardEvents::OnRecievedRewardItems.Invoke(items);
      })
      .Forget();
  return true;
}

// The city's first battles are the tutorial's lesson in loot: the squad carries what it won
// in its backpack, where the next steps have it equipped and then stored; the event's first
// loot is shown there too. The moves are sent with the next closing of the inventory, as the
// squad's own moves are.
void PlayerData::CarryTutorialLoot(const std::vector<PlayerItemReward>& items) {
  if (!FTUEInProgress() || !managers_ || items.empty()) return;
  const FTUEStep step = managers_->TutorialCurrentStep();
  const bool city = managers_->TutorialOverpassStep(step, FTUEStep::SELECT_FIRST_LOCAL_POINT) &&
                    !managers_->TutorialOverpassStep(step, FTUEStep::SELECT_INTERNAL_VIEW_BACK_BUTTON);
  if (!city && step != FTUEStep::SELECT_EVENT_LOOT) return;
  for (const PlayerItemReward& item : items) CarryToBackpack(item.instanceId);
}

bool PlayerData::CarryToBackpack(const std::string& instanceId) {
  if (!managers_ || !managers_->SendItemFromStorageToBackpack(instanceId)) return false;
  if (std::find(_unsavedItems.begin(), _unsavedItems.end(), instanceId) == _unsavedItems.end()) {
    _unsavedItems.push_back(instanceId);
  }
  return true;
}

void PlayerData::GrantLootboxRewardItemsFromBattle(const PointLocationData& point) {
  if (!point.lootbox || point.lootbox->playfab_container_id.empty()) return;
  RememberGrant(point.UID);
  AskForLootboxRewardItems(point);
}

bool PlayerData::AskForLootboxRewardItems(const PointLocationData& point) {
  if (!point.lootbox || point.lootbox->playfab_container_id.empty()) return false;
  const std::string rewardId = point.lootbox->id;
  const std::string uid = point.UID;
  const auto service = backendService_;
  const auto managers = managers_;
  RunRequest(
      {.type = Type::GRANT_LOOTBOX_BATTLE_REWARD_ITEMS,
       .showWaiting = false,
       .logLine = [](const std::string& m) { return "Grant lootbox reward items from battle. Error: " + m; },
       .reportText = [](const std::string& m) { return m; }},
      [service, rewardId] { return service->GetLootboxBattleRewardItems(rewardId); },
      [self = refAs<PlayerData>(), managers, uid](const BattleRewardItemsResponse& reply) {
        ForgetGrant(uid);
        if (managers) managers->NewItemsFromRewards(reply.newPlayerItems);
        if (PlayerData* player = self.get()) player->CarryTutorialLoot(reply.newPlayerItems);
        std::vector<PlayerItemReward> items = reply.newPlayerItems;
        BattleRewardEvents::OnRecievedLootboxItems.Invoke(items);
      })
      .Forget();
  return true;
}

void PlayerData::CheckLastBattleRewardItemsGranted() {
  // Every owed grant is asked for, each once; an entry goes only with its grant's success.
  for (const std::string& uid : PendingBattleRewardGrants()) {
    PointLocationData* point = managers_ ? managers_->GetLocalPointDataBasedOnUID(uid) : nullptr;
    if (!point) {
      // Kept: a later title data may know the point again.
      engine::Log::Warning("Battle reward items of an unknown point: '" + uid + "'");
      continue;
    }
    const bool asked = point->lootbox ? AskForLootboxRewardItems(*point) : AskForRewardItems(*point);
    if (!asked) {
      // Nothing can be asked for it: kept, the entry would stay owed for good.
      engine::Log::Warning("Battle reward items of '" + uid + "': the point has none to ask for");
      ForgetGrant(uid);
    }
  }
}

// ---- small reads of the stored battle loot

void PlayerData::MarkDwellersAsAlive() {
  if (!managers_) return;
  for (const std::shared_ptr<UnitInfoData>& dweller : managers_->Dwellers()) {
    if (dweller && dweller->IsSquadTeamMemberDead) dweller->IsSquadTeamMemberDead = false;
  }
}

std::string PlayerData::GetItemsFromLootAsString(const std::vector<std::string>& ids) {
  std::string out;
  for (const std::string& id : ids) out += (out.empty() ? "" : ",") + id;
  return out;
}

bool PlayerData::CheckLastWonBattleLootItems() {
  return !SplitList(engine::PlayerPrefs::GetString(LootItemsKey)).empty();
}

bool PlayerData::CheckLastWonBattleLootRewards() {
  for (const char* key : {LootFoodKey, LootSCKey, LootHCKey}) {
    if (engine::PlayerPrefs::GetInt(key, 0) > 0) return true;
  }
  return false;
}

std::vector<std::string> PlayerData::CheckLastWonBattleSurvivors() const {
  std::vector<std::string> missing;
  const std::vector<GameSceneManagers::DwellerCharacter> characters =
      managers_ ? managers_->DwellerCharacters() : std::vector<GameSceneManagers::DwellerCharacter>{};
  for (const std::string& uid : SplitList(engine::PlayerPrefs::GetString(LootSurvivorsKey))) {
    const bool shown = std::any_of(characters.begin(), characters.end(),
                                   [&uid](const auto& c) { return c.dweller && c.dweller->UID == uid; });
    if (!shown) missing.push_back(uid);
  }
  return missing;
}

// ---- back to the shelter

void PlayerData::BackFromBattle(PointLocationData&, bool won) {
  try {
    if (managers_) managers_->SetFogDistances(_fogStartDistance, _fogEndDistance);
    // The tutorial plays on inside the location after a win: its next steps are the loot, the
    // next point, and the map's own way out. The event's second win is the exception: the
    // city's selection, on the world map, comes next.
    if (won && FTUEInProgress()) {
      if (managers_ && managers_->TutorialCurrentStep() == FTUEStep::SELECT_CITY_SECOND_TIME) {
        ReturnToWorldMap();
      } else {
        ReturnToLocationMap();
      }
    } else {
      TransitionToZizerizView(won);
    }
    CleanLootDataFromBattle();
    ResumeAllDwellersHealth();
    if (!won || !managers_) return;
    const PointLocationData* current = managers_->CurrentLocalPoint();
    if (current && !current->GlobalLocationUnlockedAfterWonBattle.empty()) {
      if (GlobalLocationData* location =
              managers_->GetGlobalLocationDataByUID(current->GlobalLocationUnlockedAfterWonBattle)) {
        location->IsLocked = false;
        GameEvents::OnNewGlobalLocationUnlocked.Invoke(*location);
      }
    }
    managers_->CheckFirstStarterPack();
  } catch (const std::exception& e) {
    Report(Type::BACK_FROM_BATTLE, e.what());
  }
}

void PlayerData::TransitionToZizerizView(bool) {
  if (managers_) managers_->FadeIn();
  GameEvents::ExitGlobalLocation.Invoke();
  _currentScreen = ScreenType::ZIZERIZ;
  GameEvents::OnChangeGameView.Invoke();
  GameEvents::OnScreenHasChanged.Invoke(_currentScreen);
}

void PlayerData::ReturnToLocationMap() {
  if (managers_) managers_->FadeIn();
  // The location's map takes its camera back itself; the view does not change.
  _currentScreen = ScreenType::INTERNAL_VIEW;
  GameEvents::OnScreenHasChanged.Invoke(_currentScreen);
}

void PlayerData::ReturnToWorldMap() {
  if (managers_) managers_->FadeIn();
  // Leaving the location's map shows the world map (ExitInternalView).
  GameEvents::ExitGlobalLocation.Invoke();
  GameEvents::OnBackFromInternalView.Invoke();
}

void PlayerData::CleanLootDataFromBattle() {
  // The outcome key is the list's last.
  for (const std::string& key : BattleLootKeys()) {
    if (engine::PlayerPrefs::HasKey(key)) engine::PlayerPrefs::DeleteKey(key);
  }
}

void PlayerData::UnlockSoldier() {
  if (Soldiers == 0) GameEvents::FirstTrainBlockUnlocked.Invoke();
  Soldiers += 1;
}

}  // namespace burrow
