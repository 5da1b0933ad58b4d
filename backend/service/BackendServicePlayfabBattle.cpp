// Battle, event, invasion, air-drop, mission and story operations.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/records/BattleRecords.h"
#include "backend/records/GlobalLocationData.h"
#include "backend/records/PointLocationData.h"
#include "backend/records/SharedResponses.h"
#include "backend/records/SimpleResponse.h"
#include "backend/service/BackendOperation.h"
#include "backend/service/BackendServicePlayfab.h"
#include "backend/service/BackendServiceScene.h"
#include "core/GameEvents.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"

namespace burrow {

using engine::Task;
using Type = ErrorManager::GameExceptionType;
using Origin = ErrorManager::GameExceptionOrigin;

namespace {

// Failures of these don't matter to the game: no report, an empty record instead.
template <class R>
BackendServicePlayfab::Operation<R> Swallowing(const char* function) {
  // The error type, report text and tolerated codes keep their defaults here. A call that fails
  // outright ends as a default-built record, while a refusal that did arrive is decoded and handed
  // back with its fields, so callers have to look inside the record; a completed task doesn't tell
  // them the server did the work.
  BackendServicePlayfab::Operation<R> op;
  op.function = function;
  op.swallow = true;
  return op;
}

// Selects which text of a refused reply ends up in the report's extra message: its error or its
// errorCode. Operations here differ in their choice, so copy the right one when adding another.
constexpr auto kError = BackendServicePlayfab::Text::Error;
constexpr auto kErrorCode = BackendServicePlayfab::Text::ErrorCode;

// Each item is converted to PlayerItemUpdate, the narrower shape the server gets: instance id,
// place, wearer and durability, without the catalogue id. Order and count are kept, and an empty
// list stays empty.
std::vector<BackendServicePlayfab::PlayerItemUpdate> ItemUpdates(const std::vector<PlayerProfile::PlayerItem>& items) {
  return {items.begin(), items.end()};
}

}  // namespace

// Sends the whole outcome of a battle in a single call: losses, location progress, rewards and
// item changes. This is a plain function returning Run's task, not a coroutine, so the conversion
// and logging below happen while the caller is still inside the call.
Task<BattleEndResponse> BackendServicePlayfab::ProcessEndBattle(
    bool wonBattle, std::vector<PlayerProfile::PlayerItem> itemsFromBackpack, std::string deadGlobalLocationUID,
    std::string deadLocalPointUID, std::vector<DwellerData> dwellersToUpdate, std::string barracksUID,
    std::string commandCenterUID, std::vector<std::string> barracksDwellers,
    std::vector<std::string> commandCenterDwellers, std::string currentGlobalLocationUID, int progressAmount,
    bool progressCompleted, std::string unlockGlobalLocation, std::vector<std::string> itemsToDestroy,
    std::vector<PlayerProfile::PlayerItem> itemsToUpdateDurability, std::string localPointUID,
    std::vector<DwellerData> rescuedDwellers, int foodReward, int scReward, int hcReward, int gunpowderReward,
    PlayerProfile::Blueprints blueprintReward, PlayerProfile::Blueprints blueprintsFromDestroyedItems) {
  const auto backpack = ItemUpdates(itemsFromBackpack);
  const auto durabilities = ItemUpdates(itemsToUpdateDurability);
  // Runs before the request is made, so the intended durabilities are in the log even if no reply
  // comes. An empty list logs nothing.
  for (const PlayerItemUpdate& item : durabilities) {
    engine::Log::Info("<b>End Battle</b> - update durability, item: " + item.instanceId +
                      ", durability: " + std::to_string(item.durability));
  }
  // Dict takes alternating keys and values, and the keys are the names the server reads. The two
  // item lists must be passed in their converted form, backpack and durabilities, not as the raw
  // parameters.
  return Run(MakeOperation<BattleEndResponse>("processEndBattle", Type::PROCESS_END_BATTLE, kErrorCode),
             Dict("wonBattle", wonBattle, "itemsFromBackpack", backpack, "deadGlobalLocationUID", deadGlobalLocationUID,
                  "deadLocalPointUID", deadLocalPointUID, "dwellersToUpdate", dwellersToUpdate, "barracksUID",
                  barracksUID, "commandCenterUID", commandCenterUID, "barracksDwellers", barracksDwellers,
                  "commandCenterDwellers", commandCenterDwellers, "currentGlobalLocationUID", currentGlobalLocationUID,
                  "progressAmount", progressAmount, "progressCompleted", progressCompleted, "unlockGlobalLocation",
                  unlockGlobalLocation, "itemsToDestroy", itemsToDestroy, "itemsToUpdateDurability", durabilities,
                  "localPointUID", localPointUID, "rescuedDwellers", rescuedDwellers, "foodReward", foodReward,
                  "scReward", scReward, "hcReward", hcReward, "gunpowderReward", gunpowderReward, "blueprintReward",
                  blueprintReward, "blueprintsFromDestroyedItems", blueprintsFromDestroyedItems));
}

Task<PlayerEventSystemProgressResponse> BackendServicePlayfab::InvokeNewEvent(std::string eventUID) {
  auto op = MakeOperation<PlayerEventSystemProgressResponse>("invokeEvent", Type::EVENT_SYSTEM_INVOKE_NEW_EVENT, kErrorCode);
  // A refusal with one of these codes completes the task normally with success false and leaves no
  // report. The match is case-sensitive: the same code in lower case faults the task and is
  // reported.
  op.tolerated = {"EndpointError_InvokeNewEvent_MaxAmountCurrentEventsReached",
                  "EndpointError_InvokeNewEvent_NoMoreAvailableEvents", "EndpointError_InvokeNewEvent_IsNotAvailable"};
  return Run(std::move(op), Dict("event_uid", eventUID));
}

// Has no tolerated codes, unlike InvokeNewEvent, so a refusal takes the ordinary failure path with
// its errorCode as the text.
Task<PlayerEventSystemProgressResponse> BackendServicePlayfab::FinishEvent(std::string eventUID) {
  return Run(MakeOperation<PlayerEventSystemProgressResponse>("finishEvent", Type::EVENT_SYSTEM_FINISH_EVENT, kErrorCode),
             Dict("event_uid", eventUID));
}

Task<PlayerInvasionProgressResponse> BackendServicePlayfab::StartInvasionEvent(std::string eventId,
                                                                               bool ignoreCooldown) {
  auto op = MakeOperation<PlayerInvasionProgressResponse>("StartInvasionEvent", Type::INVOKE_NEW_INVASION, kErrorCode);
  // Hitting the limit on simultaneous events is an expected answer; the caller sees it as
  // errorCode on a completed task.
  op.tolerated = {"maxSimultaneousEvents"};
  const IBackendPlayerState* player = _playerState;
  if (!player) {
    // Without player state there is no level to send. The refusal is attached to the operation
    // instead of being thrown here, so Run deals with it and the caller still gets a task.
    op.clientRefusal = ClientRefusal{Origin::CLIENT_LOGIC, "Start invasion event: no player data for the player's level"};
  }
  // The arguments are built even when a refusal was set, so the null check is needed here too; 0
  // merely fills the place of the missing level.
  return Run(std::move(op), Dict("eventId", eventId, "playerLevel", player ? player->CurrentPlayerLevel() : 0,
                                 "ignoreCooldown", ignoreCooldown));
}

// Works in two stages: the server finishes the event, then the success hook resets the matching
// location on the client. If the hook throws, the task still completes successfully and the fault
// is logged as a client fault, because the server's change already stands.
Task<PlayerInvasionProgressResponse> BackendServicePlayfab::FinishInvasionEvent(std::string eventId) {
  auto op = MakeOperation<PlayerInvasionProgressResponse>("FinishInvasionEvent", Type::FINISH_INVASION, kErrorCode);
  // The server has finished the event: its location starts over as not started, finished.
  op.onSuccess = [eventId](PlayerInvasionProgressResponse&) {
    const TitleData::InvasionEventConfig config = TitleData::invasionEventData.GetInvasionEventConfig(eventId);
    BackendServiceScene* scene = BackendServiceScene::Connected();
    // The result has two levels of absence. An empty optional means no connected scene or a scene
    // without a world map; a null pointer inside it means the map has no such location. The checks
    // below turn them into different messages, and both throw before anything is changed.
    const std::optional<GlobalLocationData*> found =
        scene ? scene->GlobalLocationByUID(config.map_location) : std::nullopt;
    if (!found) throw std::runtime_error("no world map to reset the location of invasion [" + eventId + "]");
    GlobalLocationData* location = *found;
    if (!location) throw std::runtime_error("no location to reset for invasion [" + eventId + "]");
    location->WasStarted = false;
    location->WasFinished = true;
    location->BattlesWereCompleted = false;
    // Slots in the list may be null and are skipped.
    for (const auto& point : location->PointLocations) {
      if (point) point->WasCompleted = false;
    }
    // Invoked last, so listeners receive the location with its flags and points already reset.
    GameEvents::OnScoutingEventHasFinished.Invoke(*location);
  };
  return Run(std::move(op), Dict("eventId", eventId));
}

// The food cost and the point's UID are taken from pointLocationData; the remaining values are the
// caller's own figures, sent as given.
Task<PlayerProgressDataResponse> BackendServicePlayfab::StartBattle(std::string globalLocationUID,
                                                                    const PointLocationData& pointLocationData,
                                                                    int explorersAmount, int explorersPower,
                                                                    int enemiesAmount, int enemiesPower) {
  return Run(MakeOperation<PlayerProgressDataResponse>("startBattle", Type::START_BATTLE, kError),
             Dict("food_cost", pointLocationData.BattleCost, "global_location", globalLocationUID, "local_point",
                  pointLocationData.UID, "explorers_amount", explorersAmount, "explorers_power", explorersPower,
                  "enemies_amount", enemiesAmount, "enemies_power", enemiesPower));
}

Task<> BackendServicePlayfab::EndBattle(bool wonBattle, int survivorsAmount, int rewardSC, int rewardHC,
                                        int rewardFood, std::vector<std::string> rewardItems, int weaponsDurability,
                                        int clothsDurability) {
  // Awaited rather than returned because the caller gets a task without a value: the
  // SimpleResponse is dropped here. As this is a coroutine, its by-value parameters live on until
  // the call ends.
  co_await Run(MakeOperation<SimpleResponse>("endBattle", Type::END_BATTLE, kErrorCode),
               Dict("battle_won", wonBattle, "explorers_survivors_amount", survivorsAmount, "reward_sc", rewardSC,
                    "reward_hc", rewardHC, "reward_food", rewardFood, "reward_items", rewardItems,
                    "weapons_durability", weaponsDurability, "cloths_durability", clothsDurability));
}

// Both lists go out unchanged as separate arrays, for example items knife_1 and rifle_2 beside
// durabilities 30 and 40, so keep their order in step.
Task<BattleRewardItemsResponse> BackendServicePlayfab::GetBattleRewardItemsAsync(std::vector<std::string> items,
                                                                                  std::vector<int> durabilities) {
  return Run(MakeOperation<BattleRewardItemsResponse>("getBattleRewardItems", Type::GRANT_BATTLE_REWARD_ITEMS, kError),
             Dict("items", items, "items_durability", durabilities));
}

// Names the reward by id alone; the items come back in the same record type as
// GetBattleRewardItemsAsync uses.
Task<BattleRewardItemsResponse> BackendServicePlayfab::GetLootboxBattleRewardItems(std::string rewardId) {
  return Run(
      MakeOperation<BattleRewardItemsResponse>("GrantLootboxRewardItems", Type::GRANT_LOOTBOX_BATTLE_REWARD_ITEMS, kError),
      Dict("rewardId", rewardId));
}

Task<AirDropDataResponse> BackendServicePlayfab::GenerateAirDropConfiguration() {
  return Run(Swallowing<AirDropDataResponse>("generateAirDrop"), Dict());
}

Task<AirDropDataResponse> BackendServicePlayfab::GenerateAirDropRewardsToBeClaimed() {
  return Run(Swallowing<AirDropDataResponse>("generateAirDropRewards"), Dict());
}

// A refused claim comes back with whatever the reply held, including its error text and item list,
// so check success before using rewardItems.
Task<AirDropClaimDataResponse> BackendServicePlayfab::ClaimAirDropRewards() {
  return Run(Swallowing<AirDropClaimDataResponse>("claimAirDropRewards"), Dict());
}

// Goes through MakeOperation, so a failure here is reported, unlike the air-drop and story calls
// around it.
Task<PlayerMissionsDataResponse> BackendServicePlayfab::GeneratePlayerMissionsData() {
  return Run(MakeOperation<PlayerMissionsDataResponse>("generateMissionChapters", Type::MISSIONS_INITIALIZATION, kErrorCode),
             Dict());
}

Task<ClaimMisionRewardResponse> BackendServicePlayfab::ClaimMissionReward(std::string missionUID, int maxMoneyCapacity,
                                                                          int maxFoodCapacity) {
  return Run(MakeOperation<ClaimMisionRewardResponse>("claimPlayerMissionReward", Type::CLAIM_MISSION_REWARD, kError),
             Dict("mission_uid", missionUID, "max_money_capacity", maxMoneyCapacity, "max_food_capacity",
                  maxFoodCapacity));
}

// Same shape as ClaimMissionReward, with the chapter's id and its own server function; both
// capacities are passed on as the caller gives them.
Task<ClaimChapterRewardResponse> BackendServicePlayfab::ClaimChapterReward(std::string chapterUID, int maxMoneyCapacity,
                                                                           int maxFoodCapacity) {
  return Run(MakeOperation<ClaimChapterRewardResponse>("claimPlayerChapterMissionsReward", Type::CLAIM_CHAPTER_REWARD, kError),
             Dict("chapter_uid", chapterUID, "max_money_capacity", maxMoneyCapacity, "max_food_capacity",
                  maxFoodCapacity));
}

Task<StoryProgressDataResponse> BackendServicePlayfab::GenerateStoryProgressData() {
  return Run(Swallowing<StoryProgressDataResponse>("generateStoryProgressData"), Dict());
}

// A completed task is no proof that the fragments were marked, since failures are swallowed;
// success in the record tells.
Task<SimpleResponse> BackendServicePlayfab::MarkFragmentsAsCompleted() {
  return Run(Swallowing<SimpleResponse>("markFragmentsAsCompleted"), Dict());
}

}  // namespace burrow
