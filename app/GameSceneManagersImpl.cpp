/*
 * Passes the game's requests on to the managers of the current scene. Each manager is looked up
 * when a method is called and not kept, so no pointer here outlives a scene. There are two answers
 * to a missing manager: Required throws, for managers the scene can't run without, while the other
 * methods do nothing or return null, false, zero or an empty value. A method's choice between the
 * two is part of its contract, because callers see either an exception or a quiet default. The
 * roster copy that Dwellers refreshes is the only data this code stores on the object itself.
 */
#include "app/GameSceneManagersImpl.h"

#include <algorithm>
#include <stdexcept>

#include "backend/records/PlayerItemReward.h"
#include "dwellers/CharactersVisualConfigurationManager.h"
#include "dwellers/DwellerManagers.h"
#include "dwellers/DwellersManager.h"
#include "engine/Engine.h"
#include "items/inventory/InventoryManager.h"
#include "items/crates/FragmentsManager.h"
#include "items/PlayerItemsManager.h"
#include "market/SmartPacksManager.h"
#include "player/PlayerData.h"
#include "pvp/PVPManager.h"
#include "pvp/PVPTutorialManager.h"
#include "ui/FTUEManager.h"
#include "ui/FadeScreenTransitions.h"
#include "ui/services/AdjustManager.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/missions/MissionsManager.h"
#include "world/events/AirDropManager.h"
#include "world/story/DialogSystem.h"
#include "world/story/StoryManager.h"
#include "world/map/TravelDistanceInformation.h"
#include "zizeriz/ZizerizManager.h"
#include "dwellers/CharacterBase.h"
#include "zizeriz/ZizerizModule.h"

namespace burrow {

namespace {
// A manager every game scene holds: its absence is a fault of the scene.
template <class T>
T& Required(const char* name) {
  // The name is used only for the error text and plays no part in the lookup. With no FTUEManager
  // alive, the message reads "FTUEManager is not in the game scene". The returned reference is
  // meant for immediate use, not for keeping.
  T* found = T::Instance();
  if (!found) throw std::runtime_error(std::string(name) + " is not in the game scene");
  return *found;
}

}  // namespace

void GameSceneManagersImpl::BuildTutorialSteps() { Required<FTUEManager>("FTUEManager").GetMainSteps(); }
FTUEStep GameSceneManagersImpl::TutorialStepByIndex(int index) {
  return Required<FTUEManager>("FTUEManager").GetStepByIndex(index);
}
FTUEStep GameSceneManagersImpl::TutorialLastStepSaved() {
  // Missing player data counts as no tutorial in progress, while a missing FTUEManager still
  // throws.
  const PlayerData* player = PlayerData::Instance();
  const bool inProgress = player && player->FTUEInProgress();
  return Required<FTUEManager>("FTUEManager").GetLastStepSaved(inProgress);
}
FTUEStep GameSceneManagersImpl::TutorialLastStep() {
  // Unlike the neighbouring tutorial calls, this one can be asked without a tutorial manager and
  // then answers NONE.
  const FTUEManager* tutorial = FTUEManager::Instance();
  return tutorial ? tutorial->LastStep() : FTUEStep::NONE;
}
bool GameSceneManagersImpl::TutorialOverpassStep(FTUEStep step, FTUEStep stepToCheck) {
  return Required<FTUEManager>("FTUEManager").OverpassStep(step, stepToCheck);
}
FTUEStep GameSceneManagersImpl::TutorialStablePreviousStep(FTUEStep step, FTUEResumeViews& views) {
  return Required<FTUEManager>("FTUEManager").GetStablePreviousStep(step, views);
}
void GameSceneManagersImpl::TutorialSetCurrentStep(FTUEStep step) {
  // The caller gets no result when the step is refused, only a warning in the log. Code that
  // depends on the change has to read TutorialCurrentStep afterwards.
  FTUEManager& tutorial = Required<FTUEManager>("FTUEManager");
  // A correction to a step this tutorial leaves out would stop it: the step stays.
  if (tutorial.GetStepIndex(step) < 0) {
    engine::Log::Warning(std::string("FTUE: no step ") + FTUEStepName(step) + " in the tutorial; the step stays");
    return;
  }
  tutorial.SetCurrentStep(step);
}
FTUEStep GameSceneManagersImpl::TutorialCurrentStep() { return Required<FTUEManager>("FTUEManager").CurrentStep(); }
int GameSceneManagersImpl::TutorialCurrentIndex() {
  return Required<FTUEManager>("FTUEManager").GetCurrentStepIndex();
}
int GameSceneManagersImpl::TutorialLastStepIndex() { return Required<FTUEManager>("FTUEManager").LastStepIndex(); }
int GameSceneManagersImpl::TutorialLastImportantStepIndex() {
  return Required<FTUEManager>("FTUEManager").LastImportantStepIndex();
}
void GameSceneManagersImpl::TutorialSaveCurrentStep() {
  FTUEManager& tutorial = Required<FTUEManager>("FTUEManager");
  // What is saved is the step's index in the list, so the saved number has meaning only against
  // that list's order.
  tutorial.SaveStepIndex(tutorial.GetCurrentStepIndex());
}
void GameSceneManagersImpl::TutorialResumeFromHere() { Required<FTUEManager>("FTUEManager").ResumeFromHere(); }
void GameSceneManagersImpl::TutorialCancelProgress() { Required<FTUEManager>("FTUEManager").CancelProgress(); }

void GameSceneManagersImpl::LoadDialogsState() { Required<DialogSystem>("DialogSystem").LoadDialogsState(); }
void GameSceneManagersImpl::LoadTravelDistances(const titledata::GameData& gameData) {
  Required<TravelDistanceInformation>("TravelDistanceInformation").LoadInformation(gameData);
}

bool GameSceneManagersImpl::ItemsFeatureAvailable() {
  return Required<PlayerItemsManager>("PlayerItemsManager").FeatureAvailable();
}
void GameSceneManagersImpl::InitItems() { Required<PlayerItemsManager>("PlayerItemsManager").Init(); }
void GameSceneManagersImpl::InitCharactersVisualConfiguration() {
  // The visual configuration is optional: a scene without this manager carries on.
  if (auto* manager = CharactersVisualConfigurationManager::Instance()) manager->Init();
}
void GameSceneManagersImpl::InitGlobalLocations() {
  Required<GlobalLocationsManager>("GlobalLocationsManager").Init();
}

void GameSceneManagersImpl::CleanPlayerDwellersData() {
  // Cleaning tolerates a missing roster, since there is then nothing to clean. InitDwellers below
  // does need the manager and throws without it.
  if (auto* dwellers = DwellersManager::Instance()) dwellers->CleanPlayerDwellersData();
}
void GameSceneManagersImpl::InitDwellers() { Required<DwellersManager>("DwellersManager").Init(); }
// The four training managers are checked one by one, so a scene that lacks one still starts the
// others.
void GameSceneManagersImpl::InitTrainingManagers() {
  if (auto* m = DwellersTrainingManager::Instance()) m->Init();
  if (auto* m = DwellersTrainingAccountManager::Instance()) m->Init();
  if (auto* m = DwellersTrainingFoodManager::Instance()) m->Init();
  if (auto* m = DwellersTrainingGunpowderManager::Instance()) m->Init();
}
void GameSceneManagersImpl::LoadPlayerCharacters() {
  Required<DwellersManager>("DwellersManager").LoadPlayerCharacters();
}
void GameSceneManagersImpl::LoadPlayerCharactersEquippedItems() {
  Required<DwellersManager>("DwellersManager").LoadPlayerCharactersEquippedItems();
}
void GameSceneManagersImpl::LoadCharactersActions() {
  Required<DwellersManager>("DwellersManager").LoadCharactersActions();
}

// Hands the task back without awaiting it, so the caller has to await it before relying on the
// shelter. A missing ZizerizManager throws right at the call and not inside the task, because this
// method is no coroutine itself.
engine::Task<void> GameSceneManagersImpl::InitShelter() { return Required<ZizerizManager>("ZizerizManager").Init(); }
int GameSceneManagersImpl::ShelterExperience() { return Required<ZizerizManager>("ZizerizManager").GetZizerizExp(); }
// The pointer does not pass ownership, and it is null when there is no shelter, so callers must
// test it.
ZizerizModuleData* GameSceneManagersImpl::GetZizerizModuleDataByUID(const std::string& uid) {
  const ZizerizManager* shelter = ZizerizManager::Instance();
  return shelter ? shelter->GetZizerizModuleDataByUID(uid) : nullptr;
}

// Empty both when there is no map and when nothing is selected. The UID comes back as a copy, so
// it stays valid if the selection changes.
std::optional<std::string> GameSceneManagersImpl::SelectedGlobalLocationUID() {
  const GlobalLocationsManager* map = GlobalLocationsManager::Instance();
  if (!map || !map->GlobalLocationSelected) return std::nullopt;
  return map->GlobalLocationSelected->UID;
}

void GameSceneManagersImpl::InitInventory() { Required<InventoryManager>("InventoryManager").Init(); }
void GameSceneManagersImpl::InitMoodDwellers() { Required<MoodDwellersManager>("MoodDwellersManager").Init(); }
void GameSceneManagersImpl::InitAirDrop() { Required<AirDropManager>("AirDropManager").Init(); }
void GameSceneManagersImpl::InitMissions() { Required<MissionsManager>("MissionsManager").Init(); }
void GameSceneManagersImpl::InitStory() { Required<StoryManager>("StoryManager").Init(); }
void GameSceneManagersImpl::InitFragments() { Required<FragmentsManager>("FragmentsManager").Init(); }
void GameSceneManagersImpl::InitSquadTeamUnits() {
  Required<SquadTeamUnitsManager>("SquadTeamUnitsManager").Init();
}
void GameSceneManagersImpl::InitSmartPacks() {
  if (auto* packs = SmartPacksManager::Instance()) packs->Init();
}
void GameSceneManagersImpl::InitPVP() {
  // Found by searching the scene's objects and not through an Instance call, so Required doesn't
  // fit. The check and the wording of the error are repeated by hand to match it.
  PVPManager* pvp = engine::Engine::Current().FindObjectOfType<PVPManager>();
  if (!pvp) throw std::runtime_error("PVPManager is not in the game scene");
  pvp->Init();
}
void GameSceneManagersImpl::InitPVPTutorial() { Required<PVPTutorialManager>("PVPTutorialManager").Init(); }

void GameSceneManagersImpl::MarkTrainingAsCompleted(UnitInfoData& dweller) {
  // Reaches only DwellersTrainingManager, not the account, food and gunpowder managers that
  // InitTrainingManagers also starts. The resume, start and collect calls do the same.
  if (auto* training = DwellersTrainingManager::Instance()) training->MarkTrainingAsCompleted(dweller);
}
void GameSceneManagersImpl::ResumeDwellerTraining(UnitInfoData& dweller, float secondsLeft) {
  if (auto* training = DwellersTrainingManager::Instance()) training->ResumeDwellerTraining(dweller, secondsLeft);
}
void GameSceneManagersImpl::LoadZizerizModulesFromBackground(int64_t now) {
  // Forget lets the load run on its own: this method can return before it is done, and the caller
  // has nothing to await, unlike with InitShelter.
  Required<ZizerizManager>("ZizerizManager").LoadZizerizModulesFromBackground(now).Forget();
}
void GameSceneManagersImpl::UpdatePlayerMissions(const PlayerMissionsData& data) {
  Required<MissionsManager>("MissionsManager").ProcessUpdate(data);
}
profile::PlayerItem GameSceneManagersImpl::GetPlayerItemByInstanceId(const std::string& instanceId) {
  // Returned by value, so editing the result does not change the player's list. A changed item
  // goes back through UpdatePlayerItemData.
  return Required<PlayerItemsManager>("PlayerItemsManager").GetPlayerItemByInstanceId(instanceId);
}
void GameSceneManagersImpl::UpdatePlayerItemData(const profile::PlayerItem& item, bool notify) {
  Required<PlayerItemsManager>("PlayerItemsManager").UpdatePlayerItemData(item, notify);
}
void GameSceneManagersImpl::AddToPlayerItemsList(const profile::PlayerItem& item) {
  Required<PlayerItemsManager>("PlayerItemsManager").AddToPlayerItemsList(item);
}
void GameSceneManagersImpl::MarkAsStorage(const std::string& instanceId) {
  Required<PlayerItemsManager>("PlayerItemsManager").MarkAsStorage(instanceId);
}
std::vector<DwellerData> GameSceneManagersImpl::GetDwellersDataFromCarousel() {
  return Required<InventoryManager>("InventoryManager").GetDwellersDataFromCarousel();
}

void GameSceneManagersImpl::StartTraining(UnitInfoData& dweller) {
  if (auto* training = DwellersTrainingManager::Instance()) training->StartTraining(dweller);
}
void GameSceneManagersImpl::CollectTrainingCompleted(UnitInfoData& dweller) {
  if (auto* training = DwellersTrainingManager::Instance()) training->CollectTrainingCompleted(dweller);
}
float GameSceneManagersImpl::TimeToRestartTraining() {
  const DwellersTrainingManager* training = DwellersTrainingManager::Instance();
  // Zero also stands for a missing manager, so the caller can't tell that case from a real wait of
  // zero.
  return training ? training->TimeToRestartTraining : 0.0f;
}
// Gives a value only for a known item of type EQUIPMENT. An empty id, a missing items manager, an
// unknown id and an item of another type all give nullopt, so a defence of 0 still means a real
// piece of equipment with no defence.
std::optional<float> GameSceneManagersImpl::GetClothDefense(const std::string& instanceId) {
  if (instanceId.empty()) return std::nullopt;
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  if (!items) return std::nullopt;
  const std::optional<ItemData> data = items->GetItemDataByInstanceId(instanceId);
  if (!data || data->Type != ItemData::ItemType::EQUIPMENT) return std::nullopt;
  return data->Defense;
}
GlobalLocationData* GameSceneManagersImpl::GetGlobalLocationDataByUID(const std::string& uid) {
  const GlobalLocationsManager* map = GlobalLocationsManager::Instance();
  return map ? map->GetGlobalLocationDataByUID(uid) : nullptr;
}
void GameSceneManagersImpl::ShowMap() {
  if (auto* map = GlobalLocationsManager::Instance()) map->ShowMap();
}
void GameSceneManagersImpl::HideMap() {
  if (auto* map = GlobalLocationsManager::Instance()) map->HideMap();
}
void GameSceneManagersImpl::ProcessStoryProgress(const std::string& checkpointUid,
                                                 const std::vector<StoryCheckpoint>& checkpoints) {
  if (auto* story = StoryManager::Instance()) story->ProcessProgress(checkpointUid, checkpoints);
}

// Returns a reference to a copy held by this object and refreshed on each call. A second call
// rewrites the list, so don't call it again while looping over the first result; copy the list to
// keep it. The entries are shared pointers, so the dwellers themselves are not copied.
const std::vector<std::shared_ptr<UnitInfoData>>& GameSceneManagersImpl::Dwellers() {
  const DwellersManager* dwellers = DwellersManager::Instance();
  if (dwellers) {
    ownedDwellers_ = dwellers->OwnedDwellers();
  } else {
    // Without this, the dwellers of an earlier call would still be returned after their manager is
    // gone.
    ownedDwellers_.clear();
  }
  return ownedDwellers_;
}

// ---- battles

void GameSceneManagersImpl::SetCurrentLocalPoint(PointLocationData& point) {
  // Setting the point needs the map and throws without it, while reading it through
  // CurrentLocalPoint below then gives null.
  Required<GlobalLocationsManager>("GlobalLocationsManager").SetCurrentLocalPoint(point);
}
PointLocationData* GameSceneManagersImpl::CurrentLocalPoint() {
  const GlobalLocationsManager* map = GlobalLocationsManager::Instance();
  // A plain pointer to an object the map's own pointer holds. It is null when no point is set, and
  // it should not be kept across a change of point.
  return map ? map->currentLocalPoint.get() : nullptr;
}
GlobalLocationData* GameSceneManagersImpl::SelectedGlobalLocation() {
  const GlobalLocationsManager* map = GlobalLocationsManager::Instance();
  return map ? map->GlobalLocationSelected.get() : nullptr;
}
GlobalLocationData* GameSceneManagersImpl::GetGlobalLocationOfPoint(const PointLocationData& point) {
  const GlobalLocationsManager* map = GlobalLocationsManager::Instance();
  return map ? map->GetGlobalLocationOfPoint(point) : nullptr;
}
PointLocationData* GameSceneManagersImpl::GetLocalPointDataBasedOnUID(const std::string& uid) {
  const GlobalLocationsManager* map = GlobalLocationsManager::Instance();
  return map ? map->GetLocalPointDataBasedOnUID(uid) : nullptr;
}
std::vector<std::shared_ptr<UnitInfoData>> GameSceneManagersImpl::SquadUnits() {
  // The list is copied but its entries are shared pointers, so changes to a unit reach the squad
  // while changes to the list do not.
  return Required<SquadTeamUnitsManager>("SquadTeamUnitsManager").allUnits;
}
void GameSceneManagersImpl::ChangeUnitsAtBattleState(bool inBattle) {
  Required<DwellersManager>("DwellersManager").ChangeUnitsAtBattleState(inBattle);
}
void GameSceneManagersImpl::ReviveAllAfterLosingBattle() {
  Required<SquadTeamUnitsManager>("SquadTeamUnitsManager").ReviveAllAfterLosingBattle();
}
std::optional<DwellerData> GameSceneManagersImpl::GetDwellerDataByUID(const std::string& uid) {
  // Two different failures: a missing DwellersManager throws, an unknown uid gives nullopt.
  const auto dweller = Required<DwellersManager>("DwellersManager").GetDwellerDataByUID(uid);
  if (!dweller) return std::nullopt;
  return dweller->GetDwellerData();
}
void GameSceneManagersImpl::NewUnitsFromBattleReward(const std::vector<DwellerData>& rescued) {
  Required<DwellersManager>("DwellersManager").NewUnitsFromBattleReward(rescued);
}
void GameSceneManagersImpl::UpdateDurabilityItemsOnBattle(std::vector<std::string>& toDestroy,
                                                          std::vector<profile::PlayerItem>& worn,
                                                          profile::Blueprints& gained) {
  // All three containers are passed on as non-const references, so the results arrive in the
  // caller's own lists. Taking broken items away is a separate call, RemoveBrokenItems, which
  // expects instance ids.
  Required<PlayerItemsManager>("PlayerItemsManager").UpdateDurabilityItemsOnBattle(toDestroy, worn, gained);
}
void GameSceneManagersImpl::RemoveBrokenItems(const std::vector<std::string>& instanceIds) {
  Required<PlayerItemsManager>("PlayerItemsManager").RemoveBrokenItems(instanceIds);
}
std::optional<ItemData> GameSceneManagersImpl::GetItemDataByInstanceId(const std::string& instanceId) {
  // Throws without an items manager, whereas GetClothDefense answers the same situation with
  // nullopt.
  return Required<PlayerItemsManager>("PlayerItemsManager").GetItemDataByInstanceId(instanceId);
}
void GameSceneManagersImpl::NewItemsFromRewards(const std::vector<PlayerItemReward>& items) {
  Required<PlayerItemsManager>("PlayerItemsManager").NewItemsFromRewards(items);
}
void GameSceneManagersImpl::ProcessFragments(int amount) {
  Required<FragmentsManager>("FragmentsManager").ProcessUpdate(amount);
}
void GameSceneManagersImpl::CheckFirstStarterPack() {
  if (auto* packs = SmartPacksManager::Instance()) packs->CheckFirstStarterPack();
}
void GameSceneManagersImpl::FadeIn() {
  if (auto* fade = FadeScreenTransitions::Instance()) fade->FadeIn();
}

ZizerizModuleData* GameSceneManagersImpl::ZizerizModuleDataAt(int index) {
  const ZizerizManager* shelter = ZizerizManager::Instance();
  // Valid indexes run from 0 to one less than the number of rooms. With six rooms, 0 to 5 pass
  // while -1 and 6 give null. The sign is tested first because the cast to size_t would turn a
  // negative index into a huge one.
  if (!shelter || index < 0 || static_cast<size_t>(index) >= shelter->ZizerizModulesData().size()) return nullptr;
  return shelter->ZizerizModulesData()[static_cast<size_t>(index)].get();
}
namespace {
// Applies the same range check as ZizerizModuleDataAt, but to the list of rooms and not of their
// data. Selecting and moving go through it, so a bad index there is ignored instead of reading
// outside the list.
ZizerizModule* ShelterRoomAt(int index) {
  const ZizerizManager* shelter = ZizerizManager::Instance();
  if (!shelter || index < 0 || static_cast<size_t>(index) >= shelter->ZizerizModules().size()) return nullptr;
  return shelter->ZizerizModules()[static_cast<size_t>(index)];
}
}  // namespace
void GameSceneManagersImpl::SelectZizerizModule(int index) {
  if (ZizerizModule* room = ShelterRoomAt(index)) room->Select();
}
// Mind the order of the arguments: the target room comes before the one being left.
void GameSceneManagersImpl::InstantMoveDweller(const std::string& dwellerUID, int toRoomIndex, int fromRoomIndex) {
  const DwellersManager* roster = DwellersManager::Instance();
  CharacterBase* character = roster ? roster->GetCharacterBasedOnUID(dwellerUID) : nullptr;
  // Checked before either room is touched, so an unknown dweller changes nothing.
  if (!character) return;
  // The dweller leaves the old room before it enters the new one, so the two rooms don't hold it
  // at once. Each index is checked on its own: from -1 to 2 skips the removal and just places the
  // dweller in room 2.
  if (ZizerizModule* from = ShelterRoomAt(fromRoomIndex)) from->InstantRemoveDweller(dwellerUID, character);
  if (ZizerizModule* to = ShelterRoomAt(toRoomIndex)) to->InstantMoveDweller(dwellerUID, character);
}
bool GameSceneManagersImpl::ItemIsAtBackpack(const std::string& instanceId) {
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  if (!items) return false;
  const std::vector<std::string>& backpack = items->BackpackItems();
  // Compares instance ids, so it asks about one particular item. ItemDataIsAtBackpack below takes
  // an item id instead.
  return std::find(backpack.begin(), backpack.end(), instanceId) != backpack.end();
}
// True means the item was found in storage and handed over for the move. A full backpack, an item
// not in storage or a missing manager gives false, and nothing is moved.
bool GameSceneManagersImpl::SendItemFromStorageToBackpack(const std::string& instanceId) {
  PlayerItemsManager* items = PlayerItemsManager::Instance();
  if (!items || items->IsBackpackFull()) return false;
  const std::vector<std::string>& storage = items->StorageItems();
  if (std::find(storage.begin(), storage.end(), instanceId) == storage.end()) return false;
  // The storage reference above points into the manager's own list, which this call may change, so
  // it must not be read after this line.
  items->SendItemFromStorageToBackpack(instanceId);
  return true;
}
bool GameSceneManagersImpl::ItemDataIsAtBackpack(const std::string& itemId) {
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  return items && items->ItemDataIsAtBackpack(itemId);
}
bool GameSceneManagersImpl::BackpackIsEmpty() {
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  // A missing manager counts as an empty backpack, so this returns true where ItemIsAtBackpack
  // would return false.
  return !items || items->BackpackItems().empty();
}
void GameSceneManagersImpl::EquippedFirstDweller() {
  PlayerItemsManager* items = PlayerItemsManager::Instance();
  const DwellersManager* dwellers = DwellersManager::Instance();
  if (!items || !dwellers) return;
  std::vector<CharacterBase*> characters;
  for (const auto& dweller : dwellers->OwnedDwellers()) {
    // Adds a null for a missing dweller instead of skipping it, so positions match the roster.
    // With three dwellers and the second one null, the list is first, null, third.
    characters.push_back(dweller ? dwellers->GetCharacterBasedOnUID(dweller->UID) : nullptr);
  }
  items->EquippedFirstDweller(characters);
}
std::vector<profile::PlayerItem> GameSceneManagersImpl::PlayerItems() {
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  // A copy of the whole list, so callers can keep or change it freely. It is empty without a
  // manager.
  return items ? items->PlayerItems() : std::vector<profile::PlayerItem>{};
}
std::string GameSceneManagersImpl::GetNonEquippedWeaponInstanceId() {
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  // An empty string stands for no manager, so callers should test for it before using the id.
  return items ? items->GetNonEquippedWeaponInstanceId() : std::string();
}
void GameSceneManagersImpl::MarkAsEquipped(const std::string& instanceId) {
  // Does nothing without an items manager, while MarkAsStorage throws in that case.
  if (auto* items = PlayerItemsManager::Instance()) items->MarkAsEquipped(instanceId);
}
void GameSceneManagersImpl::CleanPlayerItemsEquipped() {
  if (auto* items = PlayerItemsManager::Instance()) items->CleanPlayerItemsEquipped();
}
GlobalLocationData* GameSceneManagersImpl::CityGlobalLocation() {
  const GlobalLocationsManager* world = GlobalLocationsManager::Instance();
  return world ? world->City() : nullptr;
}
void GameSceneManagersImpl::SelectGlobalLocation(const std::string& uid) {
  GlobalLocationsManager* world = GlobalLocationsManager::Instance();
  if (!world) return;
  for (const auto& location : world->GlobalLocations()) {
    // Keeps the location's own pointer, not a copy of its data. The loop runs to the end, so of
    // several locations with the same UID the last one wins. An unknown uid leaves the earlier
    // selection as it was, and null entries are skipped.
    if (location && location->UID == uid) world->GlobalLocationSelected = location;
  }
}
GlobalLocationData* GameSceneManagersImpl::TankGlobalLocation() {
  const GlobalLocationsManager* world = GlobalLocationsManager::Instance();
  return world ? world->Tank() : nullptr;
}

}  // namespace burrow

namespace burrow {

void GameSceneManagersImpl::TrackTutorialComplete() {
  // The work is handed to Use as a callback, so this method never looks up or holds an
  // AdjustManager itself.
  AdjustManager::Use([](AdjustManager& attribution) { attribution.TrackTutorialComplete(); });
}

}  // namespace burrow
