/*
 * Turns the title's chapters and missions into lookup lists, builds the player's progress on top
 * of them, and carries reward claims to the backend and their replies back into the game. Init
 * builds the configuration first and the progress second, because progress is matched to
 * configuration by uid. Updates take a different path before Init, before the system is shown to
 * the user, and after that. Claims run as coroutines: local checks, the server call, then new
 * totals, a full reload of progress and the events for the screens. A reload creates new objects,
 * so pointers obtained earlier describe the old state.
 */
#include "world/missions/MissionsManager.h"

#include <cmath>
#include <stdexcept>

#include "backend/records/BattleRecords.h"
#include "backend/service/IBackendService.h"
#include "core/ErrorManager.h"
#include "core/signin/PlayerProfile.h"
#include "engine/FileUtil.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/SaveFile.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/services/MyAnalytics.h"
#include "world/missions/MissionsHooks.h"

namespace burrow {

namespace {

// Any item class other than "cloth" becomes a weapon. The rarity number is cast directly, so the
// title's numbers must follow the order of ItemRarity.
MissionData::MissionReward ParseReward(const titledata::MissionRewardConfiguration& title) {
  MissionData::MissionReward reward;
  for (const auto& item : title.items) {
    reward.Items.push_back({static_cast<ItemData::ItemRarity>(item.rarity),
                            item.item_class == "cloth" ? ItemData::ItemType::EQUIPMENT : ItemData::ItemType::WEAPON,
                            item.amount});
  }
  for (const auto& resource : title.resources) reward.Resources.push_back({resource.resource_id, resource.amount});
  return reward;
}

// Skips the call when nobody listens, so callers can raise an event without testing it first.
template <class Event, class... Args>
void Raise(Event& event, Args&&... args) {
  if (!event.empty()) event.Invoke(std::forward<Args>(args)...);
}

}  // namespace

// Every failure leaves as an exception: an absent file, a read error, bad JSON or an empty list.
// The list may not be empty because GetMissionType falls back to its first entry.
std::vector<MissionTypeData> MissionsManager::LoadMissionTypes(const std::string& path) {
  bool missing = false;
  std::string error;
  const auto text = engine::ReadWholeFile(path, missing, error);
  if (!text) throw std::runtime_error(missing ? "no mission types file at " + path : error);
  try {
    auto types = engine::json::Parse<std::vector<MissionTypeData>>(*text);
    // Thrown inside the try, so it also gets the prefix and arrives as "mission types: no mission
    // type".
    if (types.empty()) throw std::runtime_error("no mission type");
    return types;
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("mission types: ") + e.what());
  }
}

// Registered under this as the key, which OnDestroy uses to remove it. The lambda holds a bare
// pointer, so the listener must not outlive the manager.
void MissionsManager::Awake() { TutorialState::OnCompleted.Add(this, [this] { ShowToUser(); }); }

void MissionsManager::OnDestroy() { TutorialState::OnCompleted.RemoveAll(this); }

void MissionsManager::Init() {
  GameSceneManagers::Announce("MissionsManager");
  // From here on ProcessUpdate no longer writes to the profile's copy, which is loaded below.
  _initRan = true;
  PlayerData* player = PlayerData::Instance();
  std::shared_ptr<IBackendService> service = player ? player->BackendService() : nullptr;
  // Without a player or a service a default configuration stands in, so the flag below is still
  // read from a valid object.
  _missionsSytemConfiguration = service ? service->GetMissionsSystemConfiguration() : titledata::MissionsSystemConfiguration{};
  _featureAvailable = _missionsSytemConfiguration.feature_available;
  if (_featureAvailable) {
    // Must come before the progress is loaded: missions whose uid is not yet in the configuration
    // would be dropped.
    BuildConfiguration();
    LoadPlayerMissionsProgress(PlayerProfile::playerMissionsData);
  }
  // During the first-time tutorial the start is left to the OnCompleted listener from Awake. This
  // also runs with the feature unavailable, so those waiting for the initialized event still get
  // it.
  if (!player || !player->FTUEInProgress()) ShowToUser();
}

// Rebuilds both lists from nothing: chapters with their missions, and one flat list of all
// missions for lookup by uid. Pointers handed out by GetMissionDataFromUID point into the flat
// list and do not survive another build.
void MissionsManager::BuildConfiguration() {
  _chaptersServerConfiguration.clear();
  _missionsServerConfiguration.clear();
  for (const auto& title : _missionsSytemConfiguration.mission_chapters) {
    MissionChapterConfiguration chapter{title.uid, title.display_name, {}, ParseReward(title.rewards)};
    chapter.Missions.reserve(title.missions.size());
    for (const auto& titleMission : title.missions) {
      MissionDataConfiguration mission{titleMission.uid,         GetMissionType(titleMission.type),
                                       titleMission.display_name, titleMission.description,
                                       titleMission.chapter_progress_percentage, {}, ParseReward(titleMission.reward)};
      for (const auto& o : titleMission.objectives) {
        mission.Objectives.push_back({o.required_count, o.global_location_uid, o.local_point_uid, o.zizeriz_module_uid,
                                      o.fighter_level, o.account_level, o.cook_level, o.zizeriz_module_level,
                                      ItemData::ItemRarity::NONE});
      }
      // Copied here and moved on the next line; the other way round the chapter would receive an
      // emptied mission.
      chapter.Missions.push_back(mission);
      _missionsServerConfiguration.push_back(std::move(mission));
    }
    _chaptersServerConfiguration.push_back(std::move(chapter));
  }
}

// Replaces all progress with new objects instead of changing the old ones, so a screen that still
// holds a mission from before sees no further changes to it.
void MissionsManager::LoadPlayerMissionsProgress(const PlayerMissionsData& data) {
  // An empty chapter stands in until a uid matches, so the pointer is never null and the getters
  // can follow it untested.
  _playerChapterInProgress = std::make_shared<MissionChapterDataProgress>();
  _playerProgress = MissionsPlayerProgressData{data.first_time, data.current_chapter_uid, {}};
  for (const PlayerMissionChapter& wire : data.chapters) {
    auto chapter = std::make_shared<MissionChapterDataProgress>();
    chapter->uid = wire.uid;
    chapter->status = ParseChapterStatus(wire.status);
    chapter->displayName = wire.display_name;
    chapter->rewards = wire.reward;
    // Set even if the player's chapter has no missions, which lets GetThreeActiveMissions tell an
    // empty list from no list.
    chapter->hasMissionList = true;
    for (const PlayerMission& m : wire.missions) {
      const MissionDataConfiguration* configuration = GetMissionDataFromUID(m.uid);
      // A mission the title does not know is left out; the lookup has already logged its uid.
      if (!configuration) continue;
      auto mission = std::make_shared<MissionDataProgress>();
      mission->UID = m.uid;
      mission->Type = GetMissionType(m.type);
      mission->Status = ParseMissionStatus(m.status);
      // The one value taken from the title's configuration; the rest of the mission comes from the
      // player's data.
      mission->ChapterProgressPercentage = configuration->ChapterProgressPercentage;
      mission->ObjectiveProgress = m.objective_current_progress;
      mission->ObjectiveRequired = m.objective_required_count;
      mission->ZizerizModuleUID = m.zizeriz_module_uid;
      mission->ZizerizModuleLevel = m.zizeriz_module_level;
      mission->GlobalLocationUID = m.global_location_uid;
      mission->LocalPointUID = m.local_point_uid;
      mission->FighterLevel = m.fighter_level;
      mission->AccountLevel = m.account_level;
      mission->CrateType = m.crate_type;
      mission->Reward = m.reward;
      chapter->missions.push_back(std::move(mission));
    }
    // The current chapter is the same object as its entry in Chapters, so what ApplyUpdate changes
    // there shows here too.
    if (chapter->uid == data.current_chapter_uid) _playerChapterInProgress = chapter;
    _playerProgress.Chapters.push_back(std::move(chapter));
  }
}

// Ends the waiting phase, called by Init or when the tutorial completes. Updates held back until
// now are applied before the event, so listeners start from the latest progress.
void MissionsManager::ShowToUser() {
  // Set before the queue is walked, so an update arriving from a listener is applied directly and
  // not queued.
  _wasInitialized = true;
  if (_toProcessAfterInitialization && !_toProcessAfterInitialization->empty()) {
    engine::Log::Info("MissionsManager - ProcessMissionsDuringInitialization, amount: " +
                      std::to_string(_toProcessAfterInitialization->size()));
    // Taken out first: a listener may queue nothing now, but the list must not change under the walk.
    const std::vector<PlayerMissionsData> queued = std::move(*_toProcessAfterInitialization);
    // A moved-from vector has no promised content; clearing it makes it surely empty.
    _toProcessAfterInitialization->clear();
    // Applied in order of arrival. With a stored count of 1 and queued counts of 2 and 4, the
    // mission goes to 2 and then to 4, notifying its listeners both times.
    for (const PlayerMissionsData& update : queued) ApplyUpdate(update);
  }
  Raise(OnMissionsSystemInitialized);
}

// Picks one of four paths by the state of the system: keep for Init, ignore, queue or apply.
void MissionsManager::ProcessUpdate(const PlayerMissionsData& data) {
  if (!_initRan) {
    // The shelter's loading reply comes before Init, which loads what the profile holds then.
    PlayerProfile::playerMissionsData = data;
  } else if (!_featureAvailable) {
    // Leaves before the event below, so with the feature off nobody is told of an update.
    return;
  } else if (!_wasInitialized) {
    if (!_toProcessAfterInitialization) _toProcessAfterInitialization.emplace();
    // Stores a whole copy, as the caller's data need not live until the queue is applied.
    _toProcessAfterInitialization->push_back(data);
    engine::Log::Info("MissionsManager - ProcessUpdateAfterInitialization");
  } else {
    ApplyUpdate(data);
  }
  Raise(OnPlayerMissionsUpdated);
}

// Merges an update into the existing objects, unlike LoadPlayerMissionsProgress, so screens that
// hold a mission keep following it. Entries beyond the shorter list are ignored: with 3 chapters
// held and 2 received, the third stays as it is.
void MissionsManager::ApplyUpdate(const PlayerMissionsData& data) {
  bool changed = false;
  // Paired by position, as the server keeps its order; uids are not compared.
  const size_t chapters = std::min(_playerProgress.Chapters.size(), data.chapters.size());
  for (size_t i = 0; i < chapters; ++i) {
    // Holding the pointers by value here and for the mission keeps both objects alive while
    // listeners run.
    const std::shared_ptr<MissionChapterDataProgress> chapter = _playerProgress.Chapters[i];
    const PlayerMissionChapter& wireChapter = data.chapters[i];
    const size_t missions = std::min(chapter->missions.size(), wireChapter.missions.size());
    for (size_t j = 0; j < missions; ++j) {
      const std::shared_ptr<MissionDataProgress> mission = chapter->missions[j];
      const PlayerMission& wire = wireChapter.missions[j];
      // Only a higher count is taken, so a late or repeated reply cannot move progress back. With
      // 3 stored, a received 5 is taken, while 3 or 2 skips the mission together with its status.
      if (!mission || mission->ObjectiveProgress >= wire.objective_current_progress) continue;
      mission->ObjectiveProgress = wire.objective_current_progress;
      const MissionStatus old = mission->Status;
      mission->Status = ParseMissionStatus(wire.status);
      // Invoked after both count and status are written, so a listener sees the two in agreement.
      // It also fires when only the count rose.
      mission->OnChanged.Invoke();
      if (mission->Status == MissionStatus::COMPLETED) {
        const MissionDataConfiguration* configuration = GetMissionDataFromUID(mission->UID);
        MyAnalytics::TrackMissionCompleted(chapter->uid, *mission, configuration ? configuration->Description : "");
        engine::Log::Info("MissionsManager - ProcessUpdate mission type: " +
                          (configuration ? configuration->Type.UID : std::string()) + ", uid: " + mission->UID);
      }
      // Only a new status in the current chapter asks for a screen refresh; a mere count change is
      // left to the mission's own OnChanged.
      if (mission->Status != old && chapter->uid == _playerProgress.CurrentChapterUID) changed = true;
    }
  }
  engine::Log::Info("MissionsManager - ProcessUpdate");
  // Raised once after the walk, however many missions changed status.
  if (changed) {
    Raise(OnCurrentMissionChapterProgressHasChanged);
    Raise(OnUpdateAlertInfo);
  }
}

// A miss is logged as an error and gives null, so callers must test the result. The pointer
// belongs to the configuration list.
const MissionDataConfiguration* MissionsManager::GetMissionDataFromUID(const std::string& uid) const {
  for (const MissionDataConfiguration& mission : _missionsServerConfiguration) {
    if (mission.UID == uid) return &mission;
  }
  engine::Log::Error("MissionsManager - Couldn't find mission uid: '" + uid + "'");
  return nullptr;
}

// An unknown id gives the first type of a filled list: with BATTLE and GYM loaded, TRAVEL comes
// back as BATTLE. The result then no longer carries the id that was asked for.
MissionTypeData MissionsManager::GetMissionType(const std::string& typeID) const {
  for (const MissionTypeData& type : _missionTypes) {
    if (type.UID == typeID) return type;
  }
  // Without a list the id itself still names the kind.
  return _missionTypes.empty() ? MissionTypeData{typeID, {}} : _missionTypes.front();
}

// Looks only in the chapter in progress; a mission of another chapter gives null, without a log
// entry.
std::shared_ptr<MissionDataProgress> MissionsManager::GetPlayerMissionByUID(const std::string& missionUID) const {
  for (const auto& mission : _playerChapterInProgress->missions) {
    if (mission->UID == missionUID) return mission;
  }
  return nullptr;
}

std::shared_ptr<MissionChapterDataProgress> MissionsManager::GetChapterByUID(const std::string& uid) const {
  for (const auto& chapter : _playerProgress.Chapters) {
    if (chapter->uid == uid) return chapter;
  }
  engine::Log::Error("Cannot find chapter id [" + uid + "]");
  return nullptr;
}

// Gives -1 when no chapter has the current uid, as before progress is loaded, so test it before
// using it as an index.
int MissionsManager::GetCurrentChapterIndex() const {
  for (size_t i = 0; i < _playerProgress.Chapters.size(); ++i) {
    if (_playerProgress.Chapters[i]->uid == _playerProgress.CurrentChapterUID) return static_cast<int>(i);
  }
  return -1;
}

// Total is the sum of the missions' own percentages and is not forced to 100. A mission counts as
// done only once its reward is collected: with 20 collected, 30 completed and 50 started, Count is
// 20 and Total 100.
ChapterProgress MissionsManager::GetCurrentChapterProgress() const {
  ChapterProgress progress;
  for (const auto& mission : _playerChapterInProgress->missions) {
    progress.Total += mission->ChapterProgressPercentage;
    if (mission->Status == MissionStatus::COLLECTED) progress.Count += mission->ChapterProgressPercentage;
  }
  return progress;
}

// The list's order decides, so a completed mission still waiting for its claim comes before a
// started one further down.
std::shared_ptr<MissionDataProgress> MissionsManager::GetFirstMissionAvailable() const {
  for (const auto& mission : _playerChapterInProgress->missions) {
    if (mission->Status == MissionStatus::STARTED || mission->Status == MissionStatus::COMPLETED) return mission;
  }
  return nullptr;
}

// Takes the first three started missions in list order; completed ones do not count. With A
// collected, B completed and C to F started, the result is C, D, E.
std::optional<std::vector<std::string>> MissionsManager::GetThreeActiveMissions() const {
  if (!_playerChapterInProgress->hasMissionList) return std::nullopt;
  std::vector<std::string> active;
  for (const auto& mission : _playerChapterInProgress->missions) {
    if (active.size() == 3) break;
    if (mission->Status == MissionStatus::STARTED) active.push_back(mission->UID);
  }
  return active;
}

// Without a mission list the caller's vector is left untouched; otherwise its old content is
// cleared first.
bool MissionsManager::GetRemainingMissionsToClaim(std::vector<std::string>& missionsCompleted) const {
  if (!_playerChapterInProgress->hasMissionList) return false;
  missionsCompleted.clear();
  for (const auto& mission : _playerChapterInProgress->missions) {
    if (mission->Status == MissionStatus::COMPLETED) missionsCompleted.push_back(mission->UID);
  }
  return !missionsCompleted.empty();
}

bool MissionsManager::ACrateMissionWasCompleted() const {
  for (const auto& chapter : _playerProgress.Chapters) {
    for (const auto& mission : chapter->missions) {
      if (mission->Type.UID == MissionOpenCrateTypeUID &&
          (mission->Status == MissionStatus::COMPLETED || mission->Status == MissionStatus::COLLECTED)) {
        return true;
      }
    }
  }
  return false;
}

// Without an items manager the answer is no, which holds back a claim that brings items. With a
// capacity of 50 and 48 items stored, 2 more fit and 3 do not.
bool MissionsManager::CheckStorageAvailableCapacity(int itemsAmount) const {
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  if (!items) return false;
  return items->StorageCapacity() - static_cast<int>(items->StorageItems().size()) >= itemsAmount;
}

// Without a player the answer is no, so a claim cannot pass this test on missing data.
bool MissionsManager::EnoughResourcesCapacity(Resources resource, int newAmount) const {
  const PlayerData* player = PlayerData::Instance();
  return player && !player->IsResourceLimitReached(resource, static_cast<float>(newAmount));
}

MissionsManager::Resources MissionsManager::FirstCapacityShort(const PlayerMissionReward& reward) const {
  const std::pair<const char*, Resources> order[] = {
      {"SC", Resources::MONEY}, {"FOOD", Resources::FOOD}, {"GUNPOWDER", Resources::GUNPOWDER}};
  for (const auto& [id, resource] : order) {
    const int amount = ResourceRewardAmount(reward, id);
    // A resource the reward does not give is passed over, so a full store of it cannot block the
    // claim. For 0 SC, 50 FOOD and 5 GUNPOWDER with both stores full, the result is FOOD.
    if (amount > 0 && !EnoughResourcesCapacity(resource, amount)) return resource;
  }
  return Resources::NONE;
}

// Finds the owning pointer by the object's address, not by uid. The claim needs ownership because
// it goes on after its caller has returned.
std::shared_ptr<MissionDataProgress> MissionsManager::Shared(const MissionDataProgress& mission) const {
  for (const auto& chapter : _playerProgress.Chapters) {
    for (const auto& held : chapter->missions) {
      if (held.get() == &mission) return held;
    }
  }
  // A copy from before a reload: claimed as it is.
  return std::make_shared<MissionDataProgress>(mission);
}

// Storage is tested before resources, so when both are short only the storage event is raised.
// Nothing is sent or credited until both tests pass.
void MissionsManager::ClaimMissionReward(MissionDataProgress& mission) {
  // A reward without items skips the storage test, so a full storage does not hold back resources
  // alone. Each entry of the item list counts as one place.
  const bool storageShort = !mission.Reward.items.empty() &&
                            !CheckStorageAvailableCapacity(static_cast<int>(mission.Reward.items.size()));
  if (storageShort) {
    GameEvents::OnStorageCapacityNotEnoughForClaimMissionReward.Invoke();
    return;
  }
  const Resources capacityShort = FirstCapacityShort(mission.Reward);
  if (capacityShort != Resources::NONE) {
    GameEvents::OnResourceCapacityNotEnoughForClaimMissionReward.Invoke(mission, capacityShort);
    return;
  }
  ClaimPlayerMissionReward(Shared(mission)).Forget();
}

void MissionsManager::ClaimChapterReward() {
  // An own pointer keeps the chapter alive for the listeners that receive it by reference below.
  const std::shared_ptr<MissionChapterDataProgress> chapter = _playerChapterInProgress;
  const bool storageShort = !chapter->rewards.items.empty() &&
                            !CheckStorageAvailableCapacity(static_cast<int>(chapter->rewards.items.size()));
  if (storageShort) {
    GameEvents::OnStorageCapacityNotEnoughForClaimChapterReward.Invoke();
    return;
  }
  // Same order as for a mission: resources are looked at only after the items are known to fit.
  const Resources capacityShort = FirstCapacityShort(chapter->rewards);
  if (capacityShort != Resources::NONE) {
    GameEvents::OnResourceCapacityNotEnoughForClaimChapterReward.Invoke(*chapter, capacityShort);
    return;
  }
  ClaimPlayerChapterReward().Forget();
}

void MissionsManager::UpdateClientMissionRewards(const MissionDataProgress& mission) {
  const int sc = mission.GetResourceRewardAmount("SC");
  const int food = mission.GetResourceRewardAmount("FOOD");
  const int hc = mission.GetResourceRewardAmount("HC");
  if (PlayerData* player = PlayerData::Instance()) {
    if (sc > 0) player->ClientSoftCurrencyChanged(sc, true);
    if (food > 0) player->ClientFoodChanged(food, true);
    if (hc > 0) player->ClientHardCurrencyChanged(hc, true);
  }
  // Raised with or without a player, and with zeros for resources the reward lacks; listeners have
  // to cope with 0.
  Raise(OnShowResourceRewardAnimations, sc, food, hc);
}

namespace {

// The reply's totals replace the player's; the old values give the analytics' differences.
struct Totals {
  int sc = 0;
  int food = 0;
  int hc = 0;
};

Totals Current(const PlayerData& player) {
  return {player.Money, static_cast<int>(std::floor(player.Food)), player.HardCurrency};
}

// Assigns the server's totals instead of adding to the old ones, so a reward already credited
// locally is not counted twice: 100 SC plus a local 50 shows 150, and a reply of 150 leaves it
// there. Each value is set before its event, since listeners may read it from the player.
template <class Reply>
void TakeTotals(PlayerData& player, const Reply& reply) {
  player.Money = reply.sc;
  GameEvents::OnSoftCurrencyHasChanged.Invoke();
  player.HardCurrency = reply.hc;
  GameEvents::OnHardCurrencyHasChanged.Invoke();
  player.Food = static_cast<float>(reply.food);
  GameEvents::OnFoodHasChanged.Invoke();
  // The server credits gunpowder too; the client does not before the reply.
  if (reply.gunpowder) player.SetGunpowder(static_cast<float>(*reply.gunpowder));
}

// Shared by both claims; the log and the exception event carry the same text.
void ReportClaimFailure(ErrorManager::GameExceptionType type, const std::string& text) {
  engine::Log::Error(text);
  GameEvents::OnThrowException.Invoke(
      ErrorManager::GameException{ErrorManager::GameExceptionOrigin::CLIENT_LOGIC, type, text});
}

}  // namespace

// The mission is taken by value as a shared pointer, so it stays alive across the wait even if a
// reload drops it from the progress.
engine::Task<void> MissionsManager::ClaimPlayerMissionReward(std::shared_ptr<MissionDataProgress> mission) {
  const engine::Ref<MissionsManager> self = refAs<MissionsManager>();
  GameEvents::OnStartWaiting.Invoke();
  // Before the local credit, so that the analytics' differences hold the whole reward.
  PlayerData* player = PlayerData::Instance();
  const Totals before = player ? Current(*player) : Totals{};
  UpdateClientMissionRewards(*mission);
  std::string failure;
  try {
    std::shared_ptr<IBackendService> service = player ? player->BackendService() : nullptr;
    // Thrown inside the try, so a missing service takes the same way out as a failed call and the
    // waiting state still ends. Past this line player is not null, as the service came from it.
    if (!service) throw std::runtime_error("no backend service");
    engine::Task<ClaimMisionRewardResponse> call = service->ClaimMissionReward(
        mission->UID, static_cast<int>(std::floor(player->MaxMoneyCapacity)),
        static_cast<int>(std::floor(player->MaxFoodCapacity)));
    ClaimMisionRewardResponse reply = co_await call;
    // The manager and the player may have gone while the call was pending, so both are fetched
    // again and tested; the earlier player pointer is not used after the wait.
    MissionsManager* manager = self.get();
    PlayerData* now = PlayerData::Instance();
    if (reply.success && manager && now) {
      // Marks the claimed object itself, because the reload below builds new ones while analytics
      // and the hide event still use this one.
      mission->Status = MissionStatus::COLLECTED;
      TakeTotals(*now, reply);
      if (!reply.newPlayerItems.empty()) Raise(OnGetNewItemsFromReward, reply.newPlayerItems);
      manager->LoadPlayerMissionsProgress(reply.playerMissionsData);
      const MissionDataConfiguration* configuration = manager->GetMissionDataFromUID(mission->UID);
      // The chapter uid is read after the reload, so it is that of the chapter the reply names as
      // current. The differences use the totals from before the local credit: 100 SC before and
      // 150 in the reply report 50.
      MyAnalytics::TrackMissionClaimReward(manager->_playerChapterInProgress->uid, *mission,
                                           configuration ? configuration->Description : "", reply.sc - before.sc,
                                           reply.food - before.food, reply.hc - before.hc);
      Raise(OnShowNextMission);
      // Only when no mission follows is the claimed one hidden, and only then is the end of the
      // chapter considered.
      if (reply.nextMission.empty()) {
        Raise(OnHideCurrentClaimedMission, *mission);
        if (reply.chapterWasCompleted) {
          MyAnalytics::TrackMissionChapterCompleted(*manager->_playerChapterInProgress);
          Raise(OnChapterWasCompleted);
        }
      }
      Raise(OnCurrentMissionChapterProgressHasChanged);
      Raise(OnUpdateAlertInfo);
      if (!mission->Reward.items.empty() && !engine::PlayerPrefs::HasKey(PlayerData::FirstMissionRewardWithItemsKey)) {
        // Stored before the event is raised, so a listener that leads to another claim does not
        // set it off again.
        engine::PlayerPrefs::SetInt(PlayerData::FirstMissionRewardWithItemsKey, 1);
        Raise(OnFirstMissionRewardWithItems);
      }
      // Runs after the reload so that the saved list holds the missions active now, without the
      // one just claimed.
      manager->CheckMissionOffersTriggers();
    }
  } catch (const std::exception& e) {
    // Exceptions from event listeners in the block above land here too, and are then reported as a
    // failed claim.
    failure = e.what();
  }
  // Reached after success and after a caught exception alike, closing the OnStartWaiting from
  // above. The report follows it, so the error appears once the waiting is over.
  GameEvents::OnEndWaiting.Invoke();
  if (!failure.empty()) {
    ReportClaimFailure(ErrorManager::GameExceptionType::CLAIM_MISSION_REWARD,
                       "Error on Claim Player Mission Reward. Error: " + failure);
  }
}

engine::Task<void> MissionsManager::ClaimPlayerChapterReward() {
  const engine::Ref<MissionsManager> self = refAs<MissionsManager>();
  GameEvents::OnStartWaiting.Invoke();
  // Kept before the call, as the reload moves _playerChapterInProgress to another object while the
  // events and analytics below still need the claimed chapter.
  const std::shared_ptr<MissionChapterDataProgress> claimed = _playerChapterInProgress;
  std::string failure;
  try {
    PlayerData* player = PlayerData::Instance();
    std::shared_ptr<IBackendService> service = player ? player->BackendService() : nullptr;
    if (!service) throw std::runtime_error("no backend service");
    engine::Task<ClaimChapterRewardResponse> call =
        service->ClaimChapterReward(claimed->uid, static_cast<int>(std::floor(player->MaxMoneyCapacity)),
                                    static_cast<int>(std::floor(player->MaxFoodCapacity)));
    ClaimChapterRewardResponse reply = co_await call;
    MissionsManager* manager = self.get();
    PlayerData* now = PlayerData::Instance();
    if (reply.success && manager && now) {
      // Read after the reply, unlike in the mission claim: nothing is credited locally for a
      // chapter, so the totals are still those without the reward.
      const Totals before = Current(*now);
      TakeTotals(*now, reply);
      if (!reply.newPlayerItems.empty()) Raise(OnGetNewItemsFromReward, reply.newPlayerItems);
      MyAnalytics::TrackMissionChapterClaimReward(*claimed, reply.sc - before.sc, reply.food - before.food,
                                                  reply.hc - before.hc);
      manager->LoadPlayerMissionsProgress(reply.playerMissionsData);
      // With no current chapter named in the reply there is nothing to move on to; otherwise the
      // reload has already put the next chapter in place for the screens.
      if (reply.playerMissionsData.current_chapter_uid.empty()) {
        Raise(OnNoMoreAvailableChapters);
      } else {
        Raise(OnShowNextChapter);
      }
      Raise(OnUpdateAlertInfo);
      Raise(OnMissionChapterClaimReward, *claimed);
      if (reply.storyProgressUpdated) {
        // Story progress belongs to the scene's managers, and is passed on only if the player has
        // them at this moment.
        if (GameSceneManagers* managers = now->SceneManagers()) {
          managers->ProcessStoryProgress(reply.storyCheckpointUid, reply.storyProgressData.checkpoints);
        }
      }
      manager->CheckMissionOffersTriggers();
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  GameEvents::OnEndWaiting.Invoke();
  if (!failure.empty()) {
    ReportClaimFailure(ErrorManager::GameExceptionType::CLAIM_CHAPTER_REWARD,
                       "Error on Claim Player Chapter Reward. Error: " + failure);
  }
}

// Called after each successful claim, as the reload may have changed which missions are active.
void MissionsManager::CheckMissionOffersTriggers() {
  const std::optional<std::vector<std::string>> active = GetThreeActiveMissions();
  // An absent list is saved as JSON null.
  engine::SaveFile::SetString(ActiveMissionsKey, active ? engine::json::Dump(*active) : "null");
  // Must come before the hook, because the packs read the saved value and would otherwise judge by
  // the former missions.
  engine::SaveFile::Save();
  MissionsHooks::CheckPacksTriggers();
}

}  // namespace burrow
