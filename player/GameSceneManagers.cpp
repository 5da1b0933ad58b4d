/*
 * Supplies the fallback behaviour for a scene that lacks an optional manager, so the player data
 * can make these calls without first asking whether the manager exists. Actions do nothing, and
 * lookups answer with null, an empty value or a neutral number, which callers must accept as a
 * normal result. A scene's implementation overrides the methods it has managers for; one it
 * forgets to override compiles and silently falls back to the body here. The record headers are
 * included because types such as `PlayerItem` and `ItemData`, only declared in the class's header,
 * must be complete to be returned by value.
 */
#include "player/GameSceneManagers.h"

#include "backend/records/ItemData.h"
#include "backend/records/PlayerItemReward.h"
#include "backend/records/ProfileRecords.h"
#include "backend/records/StoryProgressData.h"

namespace burrow {

// The dweller comes in by reference but is left untouched, so its training state stays as the
// caller set it.
void GameSceneManagers::MarkTrainingAsCompleted(UnitInfoData&) {}
void GameSceneManagers::ResumeDwellerTraining(UnitInfoData&, float) {}
void GameSceneManagers::LoadZizerizModulesFromBackground(int64_t) {}
void GameSceneManagers::ResetCharacterHealth(const UnitInfoData&, int) {}
void GameSceneManagers::UpdatePlayerMissions(const PlayerMissionsData&) {}
// A missing item comes back as a default record, not as null or an empty optional, so callers must
// look at its fields to tell that nothing was found.
profile::PlayerItem GameSceneManagers::GetPlayerItemByInstanceId(const std::string&) { return {}; }
void GameSceneManagers::UpdatePlayerItemData(const profile::PlayerItem&, bool) {}
void GameSceneManagers::AddToPlayerItemsList(const profile::PlayerItem&) {}
void GameSceneManagers::MarkAsStorage(const std::string&) {}
std::vector<DwellerData> GameSceneManagers::GetDwellersDataFromCarousel() { return {}; }
void GameSceneManagers::StartTraining(UnitInfoData&) {}
void GameSceneManagers::CollectTrainingCompleted(UnitInfoData&) {}
// Zero seconds means no pause before the next training.
float GameSceneManagers::TimeToRestartTraining() { return 0; }
std::vector<GameSceneManagers::DwellerCharacter> GameSceneManagers::DwellerCharacters() { return {}; }
// An empty optional keeps "no template" apart from a template whose defense is 0.
std::optional<float> GameSceneManagers::GetClothDefense(const std::string&) { return std::nullopt; }
GlobalLocationData* GameSceneManagers::GetGlobalLocationDataByUID(const std::string&) { return nullptr; }
void GameSceneManagers::ShowMap() {}
void GameSceneManagers::HideMap() {}
void GameSceneManagers::ProcessStoryProgress(const std::string&, const std::vector<StoryCheckpoint>&) {}
void GameSceneManagers::SetCurrentLocalPoint(PointLocationData&) {}
// Null here is the ordinary "no battle point" answer; SetCurrentLocalPoint above stores nothing,
// so setting a point first doesn't change it.
PointLocationData* GameSceneManagers::CurrentLocalPoint() { return nullptr; }
GlobalLocationData* GameSceneManagers::SelectedGlobalLocation() { return nullptr; }
GlobalLocationData* GameSceneManagers::GetGlobalLocationOfPoint(const PointLocationData&) { return nullptr; }
PointLocationData* GameSceneManagers::GetLocalPointDataBasedOnUID(const std::string&) { return nullptr; }
// An empty squad makes loops over the units run zero times, with no null check needed.
std::vector<std::shared_ptr<UnitInfoData>> GameSceneManagers::SquadUnits() { return {}; }
void GameSceneManagers::ChangeUnitsAtBattleState(bool) {}
void GameSceneManagers::ReviveAllAfterLosingBattle() {}
std::optional<DwellerData> GameSceneManagers::GetDwellerDataByUID(const std::string&) { return std::nullopt; }
void GameSceneManagers::NewUnitsFromBattleReward(const std::vector<DwellerData>&) {}
// The three output arguments are not cleared: whatever the caller had in them is still there
// afterwards, so they should be passed in empty.
void GameSceneManagers::UpdateDurabilityItemsOnBattle(std::vector<std::string>&, std::vector<profile::PlayerItem>&,
                                                      profile::Blueprints&) {}
void GameSceneManagers::RemoveBrokenItems(const std::vector<std::string>&) {}
// Unlike GetPlayerItemByInstanceId, this reports a missing item through an empty optional.
std::optional<ItemData> GameSceneManagers::GetItemDataByInstanceId(const std::string&) { return std::nullopt; }
void GameSceneManagers::NewItemsFromRewards(const std::vector<PlayerItemReward>&) {}
void GameSceneManagers::ProcessFragments(int) {}
void GameSceneManagers::CheckFirstStarterPack() {}
void GameSceneManagers::FadeIn() {}
// The engine draws no fog yet: the distances have nowhere to go.
void GameSceneManagers::SetFogDistances(float, float) {}

FTUEStep GameSceneManagers::TutorialStablePreviousStep(FTUEStep, FTUEResumeViews& views) {
  // The views are reset even though there is no step to return, so a reused object can't carry
  // views from an earlier call into the resume.
  views = {};
  return FTUEStep::NONE;
}
void GameSceneManagers::TutorialSetCurrentStep(FTUEStep) {}
FTUEStep GameSceneManagers::TutorialCurrentStep() { return FTUEStep::NONE; }
// -1 is used because 0 would be a valid first index. The two last-step indexes below give -1 as
// well, so a check for "current < last" is false (-1 < -1), while "current == last" is true; code
// that takes equality as completion must rule out -1 first.
int GameSceneManagers::TutorialCurrentIndex() { return -1; }
int GameSceneManagers::TutorialLastStepIndex() { return -1; }
int GameSceneManagers::TutorialLastImportantStepIndex() { return -1; }
void GameSceneManagers::TutorialResumeFromHere() {}
void GameSceneManagers::TutorialSaveCurrentStep() {}
void GameSceneManagers::TutorialCancelProgress() {}
void GameSceneManagers::TrackTutorialComplete() {}
// Null is also the answer past the end, so a loop that counts up from 0 until null stops at once,
// as in a shelter without rooms.
ZizerizModuleData* GameSceneManagers::ZizerizModuleDataAt(int) { return nullptr; }
void GameSceneManagers::SelectZizerizModule(int) {}
void GameSceneManagers::InstantMoveDweller(const std::string&, int, int) {}
bool GameSceneManagers::ItemDataIsAtBackpack(const std::string&) { return false; }
// True agrees with the two "is at backpack" checks around it: a backpack that doesn't exist holds
// nothing.
bool GameSceneManagers::BackpackIsEmpty() { return true; }
bool GameSceneManagers::ItemIsAtBackpack(const std::string&) { return false; }
// False is also the result for a full backpack, so callers can't tell the two cases apart; in both
// the item has not moved.
bool GameSceneManagers::SendItemFromStorageToBackpack(const std::string&) { return false; }
void GameSceneManagers::EquippedFirstDweller() {}
std::vector<profile::PlayerItem> GameSceneManagers::PlayerItems() { return {}; }
// The empty string matches the empty list from PlayerItems; test for it before using the result as
// an instance id.
std::string GameSceneManagers::GetNonEquippedWeaponInstanceId() { return {}; }
void GameSceneManagers::MarkAsEquipped(const std::string&) {}
void GameSceneManagers::CleanPlayerItemsEquipped() {}
void GameSceneManagers::ReloadDwellerCharacter(const std::string&) {}
// Both fixed locations can be null, so check them before reading a uid to select or guide to.
GlobalLocationData* GameSceneManagers::CityGlobalLocation() { return nullptr; }
GlobalLocationData* GameSceneManagers::TankGlobalLocation() { return nullptr; }
void GameSceneManagers::SetGlobalLocationFTUEState(const std::string&) {}
void GameSceneManagers::SelectGlobalLocation(const std::string&) {}

}  // namespace burrow
