// The player data's side of the first-time tutorial: whether it counts as completed, the
// first play and reinstall checks, the intro battle, the resume at a stable step with the
// local corrections it needs, completion, and the first items.

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "backend/records/DwellerRecords.h"
#include "backend/records/GlobalLocationData.h"
#include "backend/records/ProfileRecordsState.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/service/IBackendService.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "player/RequestHandler.h"
#include "player/TutorialState.h"

namespace burrow {

namespace {
using Type = ErrorManager::GameExceptionType;
using player_detail::Report;
using player_detail::MessageOf;
using S = FTUEStep;

// This is a kind of item, not one copy of it: it is compared with an item's id, while carrying and
// equipping go by instanceId. A player can therefore own several items that match it.
constexpr const char* kFirstLootWeapon = "weapon_US_gun01_A";
constexpr const char* kFirstDweller = "dweller_0";
// Two sorts of identifier share the same prefix here. The first, barracks and market constants
// name slots and are compared with a room's UID or a dweller's ModuleUID. The dining hall and gym
// constants name what stands in a slot and are compared with SettingsDataUID. A slot UID tested
// against SettingsDataUID would not match.
constexpr const char* kRoomFirst = "zizeriz_module_0_0";
constexpr const char* kRoomBarracks = "zizeriz_module_0_1";
constexpr const char* kRoomMarketBuilding = "zizeriz_module_1_2";
constexpr const char* kRoomDiningHall = "zizeriz_module_dinning_hall";
constexpr const char* kRoomGym = "zizeriz_module_gym";

std::string Name(S step) { return FTUEStepName(step); }

// The step the tutorial's list has after `step`; NONE when it has none.
S StepAfter(GameSceneManagers& managers, S step) {
  // The loop stops one short of the last index so that i + 1 stays inside the list. The last step,
  // a step the list lacks and an empty list all fall through to NONE, which callers must handle.
  for (int i = 0; i < managers.TutorialLastStepIndex(); ++i) {
    if (managers.TutorialStepByIndex(i) == step) return managers.TutorialStepByIndex(i + 1);
  }
  return S::NONE;
}
}  // namespace

// --- start-up decisions

const char* PlayerData::FTUECompletingRoomKind() const {
  // Both completion checks, the one on server data and the one on the local rooms, take their room
  // kind from here, so they agree on which room proves the end. Without managers the answer is the
  // gym.
  const bool gymLast = managers_ && managers_->TutorialLastStep() == S::SELECT_EMPTY_MODULE_FOR_BUILDING_GYM;
  return gymLast ? kRoomDiningHall : kRoomGym;
}

bool PlayerData::FTUEWasCompletedFromServerData() const {
  const std::string kind = FTUECompletingRoomKind();
  // The source of the progress follows the room kind: the dining hall is looked up in the
  // profile's own progress data, the gym in what the backend service returns.
  const auto progress = kind == kRoomDiningHall ? PlayerProfile::zizerizProgressData
                                                : backendService_->GetZizerizProgressData();
  const bool standing = std::any_of(progress.modules.begin(), progress.modules.end(),
                                    [&](const auto& module) { return module.settingsDataUID == kind; });
  if (!standing) return false;
  // The room may have been built on the way: only a server that heard the last important
  // step, or never heard any (profiles older than the index), counts the tutorial as over.
  const int index = ProfileTutorialIndex();
  // With a last important index of 20, a stored 12 gives false, while 20, 0 and -1 give true.
  // Without managers the bound is -1, which any index above zero meets, so the standing room alone
  // decides.
  return index <= 0 || index >= (managers_ ? managers_->TutorialLastImportantStepIndex() : -1);
}

// Returns true only on the call that marks the completion; later calls stop at the flag and return
// false. Both conditions are needed: the tutorial has run past its list and the completing room
// exists.
bool PlayerData::CheckFTUECompletion() {
  if (_ftueWasCompleted || !managers_) return false;
  const int last = managers_->TutorialLastStepIndex();
  // The current index must lie beyond the last step, not on it: with a last index of 40, 40 is
  // still in progress and 41 is over. A negative last index means there is no list to finish.
  if (last < 0 || managers_->TutorialCurrentIndex() <= last) return false;
  const std::string kind = FTUECompletingRoomKind();
  // The first null from ZizerizModuleDataAt ends the scan, so no separate count of the rooms is
  // needed.
  for (int i = 0; const ZizerizModuleData* room = managers_->ZizerizModuleDataAt(i); ++i) {
    if (room->SettingsDataUID == kind) {
      MarkFTUEAsCompleted();
      return true;
    }
  }
  return false;
}

bool PlayerData::IsFirstTimePlaying() const {
  const int index = ProfileTutorialIndex();
  // The completed flag matters only for index 0. A negative index counts as a first play whatever
  // the flag says, and a positive one never does.
  if (index == 0 && _ftueWasCompleted) return false;
  return index <= 0;
}

bool PlayerData::BarracksWereUpgradedFromServer() const {
  const auto progress = backendService_->GetZizerizProgressData();
  engine::Log::Info("<b>BarracksWereUpgradedFromServer</b> - zizerizProgressData: " + engine::json::Dump(progress));
  for (const auto& module : progress.modules) {
    if (module.settingsDataUID.empty()) continue;
    engine::Log::Info("module data: " + module.uid + ", settings: " + module.settingsDataUID +
                      ", level: " + std::to_string(module.currentLevel) +
                      ", is building: " + (module.isBuilding ? "True" : "False"));
    // An upgrade still under way counts: level 2 gives true, level 1 gives true only while
    // building, and level 0 gives false even while building.
    if (module.settingsDataUID == "zizeriz_module_barracks" &&
        (module.currentLevel > 1 || (module.currentLevel == 1 && module.isBuilding))) {
      return true;
    }
  }
  return false;
}

bool PlayerData::ShouldResetProfileFTUEIncompletedAfterReinstalling() const {
  // Testing the flag first spares a finished player the progress lookup and its log lines.
  if (_ftueWasCompleted) return false;
  return BarracksWereUpgradedFromServer();
}

// --- intro battle

void PlayerData::LoadShowOff() {
  GameEvents::OnShowOffStarts.Invoke();
  // Without the intro's scene the world must stay shown, or the player is left with nothing.
  if (!engine().HasScene(kShowOffScene)) {
    engine::Log::Warning(std::string("<b>PlayerData</b> - no intro scene '") + kShowOffScene + "': the game starts without it");
    return;
  }
  // Additive loading keeps the world's scene in memory behind the intro. The world is only hidden,
  // so BackFromShowOff can bring it back by switching it on again.
  engine().LoadScene(kShowOffScene, engine::LoadSceneMode::Additive);
  if (_worldContent) _worldContent->SetActive(false);
  if (_zizerizCamera) _zizerizCamera->set_enabled(false);
}

// Undoes the two switches LoadShowOff makes and nothing more: the intro scene is not unloaded
// here.
void PlayerData::BackFromShowOff() {
  if (_worldContent) _worldContent->SetActive(true);
  if (_zizerizCamera) _zizerizCamera->set_enabled(true);
}

void PlayerData::ShowoffBattleStarted() {
  engine::Log::Info("<b>PlayerData</b> - Showoff Battle Started");
  FTUEApplyStep();
}

void PlayerData::ShowoffBattleHasFinished(std::vector<CharacterBase*>&) {
  engine::Log::Info("<b>PlayerData</b> - Showoff Battle Finished");
  FTUEApplyStep();
}

void PlayerData::ShowoffDialogAccepted() {
  // The number logged is the count before this acceptance, as the increment comes after it.
  engine::Log::Info("<b>PlayerData</b> - Showoff Dialog accepted " + std::to_string(_showoffDialogAcceptedAmount));
  _showoffDialogAcceptedAmount += 1;
  FTUEApplyStep();
}

// This does not move the tutorial on by itself. It announces that the current step's action was
// done and leaves the advance to whoever listens to the event. Once the tutorial is completed, the
// intro's callbacks that end here have no effect.
void PlayerData::FTUEApplyStep() {
  if (_ftueWasCompleted) return;
  engine::Log::Info("<b>FTUE</b> Action applied, current step: <i><color=green>" + Name(GetCurrentFTUEStep()) +
                    "</color></i>");
  GameEvents::OnFTUEStepWasCompleted.Invoke();
}

// --- first equipment

void PlayerData::CheckFirstCharactersEquipmentDuringFTUE() {
  const int index = ProfileTutorialIndex();
  if (_ftueWasCompleted || index < 0 || !managers_) return;
  // The saved index is turned into a step before the comparison. The first dweller is equipped
  // only while that step has not passed the first local point; index 0 is included, a negative
  // index is not.
  if (!managers_->TutorialOverpassStep(managers_->TutorialStepByIndex(index), S::SELECT_FIRST_LOCAL_POINT)) {
    managers_->EquippedFirstDweller();
  }
}

// --- resume

void PlayerData::ResumeGameBasedOnFTUEState() {
  // The order below matters. The stable step and its view flags come first, then the server
  // corrections, then the local ones, and only then is a view restored. Each stage may replace the
  // step and the flags that the next one reads.
  try {
    const S savedStep = managers_ ? managers_->TutorialLastStepSaved() : S::NONE;
    engine::Log::Info("<color=blue>ResumeGameBasedOnFTUEState</color> - last step reached: " + Name(savedStep));
    if (savedStep == S::NONE) {
      engine::Log::Info("Couldn't find any <b>FTUE step</b> saved");
      return;
    }
    // The roster's ids, which the dwellers' correction below consults.
    _allDwellerUIDs.clear();
    for (const auto& dweller : managers_->Dwellers()) {
      if (dweller) _allDwellerUIDs.push_back(dweller->UID);
    }
    FTUEResumeViews views;
    S step = managers_->TutorialStablePreviousStep(savedStep, views);
    // The flags are passed by reference and may be rewritten together with the returned step. They
    // can be trusted to describe the resumed step only after this call.
    step = CheckServerDataBasedOnCurrentFTUEStep(savedStep, step, views.zizerizView, views.globalView,
                                                 views.internalView);
    if (!views.zizerizView && !views.globalView && !views.internalView && !views.battleLootIncompleted) {
      // Nothing to restore: the step plays where the game starts, but it must be announced.
      managers_->TutorialResumeFromHere();
      return;
    }
    // FTUECompleted returns at once unless this flag is set, so a resumed tutorial has to set it
    // again to be able to end that way.
    _ftueEnabled = true;

    // Keeps the local step and the managers' current step equal. Both are read later: the view
    // branches use the local one, the loot code asks the managers.
    const auto setStep = [&](S to) {
      step = to;
      managers_->TutorialSetCurrentStep(to);
    };
    // Every launch starts with an empty backpack: the step that equips the first loot from it
    // finds that loot, unworn, carried back there from storage, and its stored loot spent.
    const auto carryFirstLootBack = [&] {
      // This asks the managers and not the local step, because
      // CheckWhatStepShouldFollowAfterFirstBattleLootIncomplete moves only the managers' step.
      if (managers_->TutorialCurrentStep() != S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP) return;
      for (const profile::PlayerItem& item : managers_->PlayerItems()) {
        // An item is unworn when its wearer is either empty or "-"; both forms have to be tested.
        const bool worn = !item.characterEquipped.empty() && item.characterEquipped != "-";
        if (item.id != kFirstLootWeapon || worn) continue;
        // The stored loot is cleared only when the weapon was really carried over now. If it is
        // already in the backpack or the carry fails, this leaves the stored loot alone.
        if (!managers_->ItemIsAtBackpack(item.instanceId) && CarryToBackpack(item.instanceId)) {
          CheckFTUEBattleRewards(step);
        }
        // Only the first unworn copy is considered, so a player who owns several gets one back,
        // not all.
        return;
      }
    };
    if (step == S::GO_TO_GLOBAL_VIEW && !CharacterIsFullEquipped(kFirstDweller)) setStep(S::SELECT_DWELLER_TO_INVENTORY);

    // A battle started but not finished is fought again from the step before it.
    if (engine::PlayerPrefs::HasKey(LocalPointBattleKey) && !engine::PlayerPrefs::HasKey(BattleFinishedKey)) {
      // The else-if chain allows one step back per resume. The second case sets the very step that
      // the first one tests, so separate ifs could send the player back twice.
      if (step == S::SELECT_SECOND_LOCAL_POINT) {
        setStep(S::SELECT_ENTER_FIRST_TIME);
      } else if (step == S::SELECT_ZIZERIZ_TO_TRAVEL_BACK) {
        // The city's second point is on its map, not on the world view the way home starts on.
        setStep(S::SELECT_SECOND_LOCAL_POINT);
        views.zizerizView = views.globalView = false;
        views.internalView = true;
      } else if (step == S::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW_SECOND_TIME) {
        setStep(S::SELECT_ENTER_EVENT_LOCATION);
      }
    }

    if (step == S::SELECT_SPEED_UP_FIRST_BUILDING) {
      const ZizerizModuleData* room = managers_->GetZizerizModuleDataByUID(kRoomMarketBuilding);
      if (!room) throw std::runtime_error(std::string("the shelter has no room slot ") + kRoomMarketBuilding);
      if (room->CurrentLevel == 1) {
        // Built: on to the step after the speed-up, wherever the list has it.
        const S next = StepAfter(*managers_, S::SELECT_SPEED_UP_FIRST_BUILDING);
        // StepAfter gives NONE when the speed-up is the last step or not in the list. The fixed
        // step then takes over, so the tutorial is never set to NONE.
        setStep(next == S::NONE ? S::FIRST_TIME_MODULE_PRODUCTION_RECOLLECTION : next);
      } else {
        managers_->SelectZizerizModule(6);
      }
      GameEvents::OnResumeFTUEZizerizRotation.Invoke();
    }

    // The third move done before the quit: the print shop's worker cooks in the dining hall
    // already, and a move into its own room would hold the player there. The swipe after it
    // is next.
    if (step == S::SELECT_DWELLER_TO_MOVE_THIRD_TIME) {
      const UnitInfoData* third = FindDweller("dweller_2");
      if (third && third->ModuleUID == kRoomMarketBuilding) setStep(S::HORIZONTAL_DRAG_ZIZERIZ_FOURTH_TIME);
    }

    // Branches that have already run CheckFTUEBattleRewards clear this, so the check near the end
    // is not repeated. The second local point's branch leaves it set and relies on that later
    // check.
    bool rewardCheck = true;
    // These steps are tested before the view flags, so they get the shelter's rotation whichever
    // flag is set.
    if (step == S::SELECT_MARKET_FIRST_TIME || step == S::HORIZONTAL_DRAG_ZIZERIZ_SECOND_TIME ||
        step == S::FIRST_TIME_MODULE_PRODUCTION_RECOLLECTION || step == S::HORIZONTAL_DRAG_ZIZERIZ_FOURTH_TIME ||
        step == S::SELECT_RECOLLECTION_FIRST_TIME) {
      GameEvents::OnResumeFTUEZizerizRotation.Invoke();
    } else if (step == S::SELECT_FIRST_WEAPON_AT_INVENTORY) {
      GameEvents::OnResumeFTUEOpenInventory.Invoke();
    } else if (views.zizerizView) {
      // The game starts in the shelter: nothing to restore.
    } else if (views.globalView) {
      GameEvents::OnChangeGameView.Invoke();
      if (step == S::SELECT_ENTER_FIRST_TIME || step == S::SELECT_CITY_SECOND_TIME ||
          step == S::SELECT_ENTER_CITY_SECOND_TIME) {
        if (GlobalLocationData* city = managers_->CityGlobalLocation()) GameEvents::OnResumeFTUEShowFirstLocation.Invoke(*city);
      } else if (step == S::SELECT_EVENT_LOCATION || step == S::SELECT_ENTER_EVENT_LOCATION ||
                 step == S::SELECT_ENTER_EVENT_LOCATION_SECOND_TIME) {
        if (GlobalLocationData* tank = managers_->TankGlobalLocation()) GameEvents::OnResumeFTUEShowFirstEventLocation.Invoke(*tank);
      }
    } else {
      // Inside a location, or its loot left incomplete.
      const bool firstTravelCompleted = managers_->TutorialCurrentIndex() > 36;
      // The limit is strict: index 36 still picks the city and 37 the tank. The index is the
      // managers' current one, so it already reflects the corrections made above.
      GlobalLocationData* location = firstTravelCompleted ? managers_->TankGlobalLocation() : managers_->CityGlobalLocation();
      if (!location) throw std::runtime_error("the world map has no tutorial location");
      managers_->SetGlobalLocationFTUEState(location->UID);
      // The map loaded is the selected location's: a launch has selected none.
      managers_->SelectGlobalLocation(location->UID);
      GameEvents::OnChangeGameView.Invoke();
      GameEvents::EnterGlobalLocation.Invoke(location->UID);
      if (engine::PlayerPrefs::HasKey(BattleFinishedKey)) {
        const int won = engine::PlayerPrefs::GetInt(BattleFinishedKey);
        if (step == S::SELECT_SECOND_LOCAL_POINT) {
          // The managers' step is chosen from the saved step, not the stable one. For example,
          // FIRST_TIME_LOOT leads to the loot inventory step and opens nothing here, while
          // FIRST_INTERACTION_CAROUSEL leads to equipping the first loot, and the loot is opened.
          CheckWhatStepShouldFollowAfterFirstBattleLootIncomplete(savedStep);
          if (managers_->TutorialCurrentStep() == S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP) GameEvents::OnOpenIncompleteLoot.Invoke();
        } else if (won == 1) {
          // No loot pop-up takes over from here in this game: the step's routine runs, or the
          // tutorial would wait for nothing.
          CheckFTUEBattleRewards(step);
          if (step == S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP) GameEvents::OnOpenIncompleteLoot.Invoke();
          rewardCheck = false;
        }
      } else if (savedStep == S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP || savedStep == S::SELECT_EQUIP_FROM_FIRST_LOOT ||
                 savedStep == S::FIRST_INTERACTION_CAROUSEL) {
        CheckWhatStepShouldFollowAfterFirstBattleLootIncomplete(savedStep);
        CheckFTUEBattleRewards(step);
        GameEvents::OnOpenIncompleteLoot.Invoke();
        rewardCheck = false;
      }
    }

    // The carry comes before the reward check because that check looks for the weapon in the
    // backpack.
    carryFirstLootBack();
    UpdateFirstDwellersZizerizModuleBasedOnCurrentStep(step);
    if (rewardCheck) CheckFTUEBattleRewards(step);
    // Comes last, so that the step starts on a world where the view, the dweller's room and the
    // loot are already put right.
    managers_->TutorialResumeFromHere();
  } catch (...) {
    const std::string message = MessageOf(std::current_exception());
    engine::Log::Error("Resume game based on FTUE state. Error: " + message);
    Report(Type::RESUME_GAME_FROM_FTUE_STATE, message);
    // The error is logged and reported here but not absorbed. The caller receives the same
    // exception and must expect the resume to have stopped halfway, with earlier corrections still
    // applied.
    throw;
  }
}

FTUEStep PlayerData::CheckServerDataBasedOnCurrentFTUEStep(FTUEStep savedStep, FTUEStep step, bool& zizerizView,
                                                           bool& globalView, bool& internalView) {
  engine::Log::Info("<color=green>CheckServerDataBasedOnCurrentFTUEStep</color> - Original Step: " + Name(savedStep));
  const auto passed = [&](S s, S t) { return managers_->TutorialOverpassStep(s, t); };
  bool forced = false;
  // Every forced step is played in the shelter, so the view flags are reset with it. The forced
  // mark then skips the later room and market checks, which could otherwise replace the correction
  // just made.
  const auto force = [&](S to) {
    managers_->TutorialSetCurrentStep(to);
    step = to;
    zizerizView = true;
    globalView = false;
    internalView = false;
    forced = true;
  };

  // The conditions here mix two steps on purpose of meaning: savedStep is how far the player got,
  // step is where play would resume.
  if (passed(savedStep, S::SELECT_ZIZERIZ_MODULE)) {
    const bool upgraded = BarracksWereUpgradedFromServer();
    engine::Log::Info(std::string("<color=green>CheckServerDataBasedOnCurrentFTUEStep</color> - Checking if barracks "
                                  "where upgraded or not: ") + (upgraded ? "True" : "False"));
    if (!upgraded) {
      force(S::SELECT_ZIZERIZ_MODULE);
    } else if (!passed(step, S::SELECT_DWELLER_TO_MOVE_FIRST_TIME)) {
      // The first room is repaired already and the intro is not played again: neither can
      // answer their steps, the first dweller's move is the first the shelter can. Stored,
      // or the next launch would start from the intro's step the stable step saved.
      force(S::SELECT_DWELLER_TO_MOVE_FIRST_TIME);
      managers_->TutorialSaveCurrentStep();
    }
  }
  if (!forced) {
    // In this stretch of the list the second slot must hold exactly two dwellers. One, or three,
    // sends the player back to the first move.
    if (passed(savedStep, S::SELECT_MODULE_MOVEMENT_FIRST_TIME) && !passed(savedStep, S::CLOSE_INVENTORY)) {
      const ZizerizModuleData* second = managers_->ZizerizModuleDataAt(1);
      if (!second) throw std::runtime_error("the shelter has fewer than two room slots");
      if (second->DwellersInside.size() != 2) force(S::SELECT_DWELLER_TO_MOVE_FIRST_TIME);
    } else if (passed(savedStep, S::CLOSE_INVENTORY) && !passed(savedStep, S::SELECT_RUN_FIRST_TIME) &&
               (!CharacterIsFullEquipped(kFirstDweller) || !CharacterIsFullEquipped("dweller_1"))) {
      // Either of the first two dwellers lacking a weapon or a suit is enough to return to the
      // inventory step. A dweller who is not in the roster does not count as lacking.
      force(S::SELECT_DWELLER_TO_INVENTORY);
    }
  }

  // This check ignores the forced mark, so it wins over any correction above: the first loot
  // weapon in the backpack takes the player inside the location to equip it.
  if (!passed(savedStep, S::SELECT_EQUIP_FROM_FIRST_LOOT) && managers_->ItemDataIsAtBackpack(kFirstLootWeapon)) {
    managers_->TutorialSetCurrentStep(S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP);
    zizerizView = false;
    globalView = false;
    internalView = true;
    return S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP;
  }
  if (!forced) {
    const ZizerizModuleData* market = managers_->GetZizerizModuleDataByUID(kRoomMarketBuilding);
    if (passed(savedStep, S::SELECT_MARKET_FIRST_TIME) && !passed(savedStep, S::SELECT_DWELLER_MOVEMENT_SECOND_TIME) &&
        market && market->SettingsDataUID != kRoomDiningHall) {
      // The count is put back to zero before the market step is forced, so the production slot
      // agrees with a shelter where the dining hall is not standing.
      if (SlotMarketData* slot = GetSlotMarketDataByUID("production_0")) slot->AmountBuilt = 0;
      force(S::SELECT_MARKET_FIRST_TIME);
    } else if (passed(savedStep, S::FIRST_TIME_LOOT) && !passed(savedStep, S::SELECT_MARKET_FIRST_TIME) &&
               passed(savedStep, S::SELECT_DWELLER_TO_MOVE_SECOND_TIME) &&
               std::find(_allDwellerUIDs.begin(), _allDwellerUIDs.end(), "dweller_2") != _allDwellerUIDs.end()) {
      // Only ever back to the move: where the list has it after the market, a player quit
      // before the market would skip the market and the battles between.
      const UnitInfoData* third = FindDweller("dweller_2");
      // The roster ids tested above are filled by ResumeGameBasedOnFTUEState just before this
      // method is called; with an empty list this correction would not apply.
      if (third && third->ModuleUID != "zizeriz_module_1_0") force(S::SELECT_DWELLER_TO_MOVE_SECOND_TIME);
    }
  }
  return step;
}

// The recollection sends to storage what the squad carried home. Every launch starts with the
// backpack empty (its items stored), so a launch on the way home leaves nothing to send: the
// player goes on from the step after the recollection.
void PlayerData::PassAnEmptyRecollection(FTUEStep step) {
  if (step != S::SELECT_UNIT_FOR_BACKPACK_RECOLLECTION || !managers_ || !managers_->BackpackIsEmpty()) return;
  StartCoroutine(PassTheRecollection());
}

engine::Routine PlayerData::PassTheRecollection() {
  // Once every element has taken the step, so none is left showing it.
  co_await engine::NextFrame{};
  // A frame has passed since the first test, so the managers, the step and the backpack are all
  // tested again before anything is skipped.
  if (!managers_ || managers_->TutorialCurrentStep() != S::SELECT_UNIT_FOR_BACKPACK_RECOLLECTION ||
      !managers_->BackpackIsEmpty()) {
    co_return;
  }
  // The search starts from the step that closes the inventory, not from the current one, so the
  // whole recollection stretch is skipped at once.
  const S next = StepAfter(*managers_, S::CLOSE_INVENTORY_AFTER_RECOLLECTION);
  if (next == S::NONE) co_return;
  engine::Log::Info(std::string("FTUE: nothing in the backpack to recollect; on to ") + FTUEStepName(next));
  managers_->TutorialSetCurrentStep(next);
  // Saved before the step is started, so that a later launch goes on from here and not from the
  // recollection.
  managers_->TutorialSaveCurrentStep();
  managers_->TutorialResumeFromHere();
}

bool PlayerData::CharacterIsFullEquipped(const std::string& dwellerUID) const {
  const UnitInfoData* dweller = FindDweller(dwellerUID);
  // An unknown dweller counts as fully equipped. Otherwise the callers would send the player back
  // to equip someone who is not there.
  return !dweller || (!dweller->WeaponEquippedUID.empty() && !dweller->ClothEquippedUID.empty());
}

void PlayerData::CheckWhatStepShouldFollowAfterFirstBattleLootIncomplete(FTUEStep savedStep) {
  // The range below compares the enum's numeric values, so renumbering or reordering FTUEStep
  // changes which steps it covers. Steps outside both cases leave the managers' step as it was.
  const int value = static_cast<int>(savedStep);
  if (savedStep == S::FIRST_TIME_LOOT || savedStep == S::SELECT_LOOT_INVENTORY_ITEM_FIRST_TIME) {
    managers_->TutorialSetCurrentStep(S::SELECT_LOOT_INVENTORY_ITEM_FIRST_TIME);
  } else if (value >= static_cast<int>(S::FIRST_BATTLE_LOOT_FIRST_RESOURCE) &&
             value <= static_cast<int>(S::FIRST_INTERACTION_CAROUSEL)) {
    managers_->TutorialSetCurrentStep(S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP);
  }
}

void PlayerData::CheckFTUEBattleRewards(FTUEStep) {
  // The step passed in is not used: the weapon's presence in the backpack is the sign that the
  // first battle's loot has been received.
  if (managers_->ItemDataIsAtBackpack(kFirstLootWeapon)) CleanLootRewardsOnFirstBattleFTUE();
}

void PlayerData::CleanLootRewardsOnFirstBattleFTUE() {
  for (const char* key : {LootItemsKey, LootDurabilityItemsKey, LootFoodKey, LootSCKey, LootHCKey, LootSurvivorsKey,
                          LootItemsTakenKey, LootDurabilityTakenItemsKey, LootFoodTakenKey, LootSCTakenKey,
                          LootHCTakenKey}) {
    if (engine::PlayerPrefs::HasKey(key)) engine::PlayerPrefs::DeleteKey(key);
  }
}

void PlayerData::UpdateFirstDwellersZizerizModuleBasedOnCurrentStep(FTUEStep step) {
  const auto passed = [&](S t) { return managers_->TutorialOverpassStep(step, t); };
  const char* room = kRoomFirst;
  if (passed(S::SELECT_DWELLER_TO_INVENTORY)) {
    // The dweller's place changes twice along the list: first room before the inventory step,
    // barracks slot after it, first room again from the second battle button, and barracks slot
    // once more after the second trip to the global view.
    room = !passed(S::SELECT_BATTLE_BUTTON_SECOND_TIME) || passed(S::GO_TO_GLOBAL_VIEW_SECOND_TIME) ? kRoomBarracks
                                                                                                    : kRoomFirst;
  }
  UnitInfoData* dweller = FindDweller(kFirstDweller);
  if (!dweller || dweller->ModuleUID == room) return;
  dweller->ModuleUID = room;
  // Building a std::string makes this compare the text; two const char pointers would compare
  // addresses.
  const bool toFirst = room == std::string(kRoomFirst);
  managers_->InstantMoveDweller(kFirstDweller, toFirst ? 0 : 1, toFirst ? 1 : 0);
}

// The pointer is borrowed from the managers' roster and can be written through, although the
// method is const. It is null without managers or when no dweller has the uid.
UnitInfoData* PlayerData::FindDweller(const std::string& uid) const {
  if (!managers_) return nullptr;
  for (const auto& dweller : managers_->Dwellers()) {
    if (dweller && dweller->UID == uid) return dweller.get();
  }
  return nullptr;
}

// --- completion

void PlayerData::MarkFTUEAsCompleted() {
  if (_ftueWasCompleted) return;
  engine::Log::Info("<b>FTUE</b> <color=green>SHOULD BE FINISHED HERE!</color>");
  // Set before the event is raised, so listeners already see the tutorial as completed and a
  // nested call stops at the guard above.
  _ftueWasCompleted = true;
  if (managers_) managers_->TrackTutorialComplete();
  TutorialState::OnCompleted.Invoke();
}

void PlayerData::FTUECompleted() {
  // Acts once per enabling: the flag is cleared at once, so a second call does nothing until the
  // tutorial is enabled or resumed again.
  if (!_ftueEnabled) return;
  _ftueEnabled = false;
  _ftueWasCompleted = true;
  GameEvents::OnEnableAllZizerizFaces.Invoke(true);
  if (_canDebug) engine::Log::Info("<b>FTUE</b> was <color=green>Completed</color>");
}

void PlayerData::FTUEDisabled() {
  _ftueEnabled = false;
  engine::PlayerPrefs::SetInt(FTUEWasDisabled, 1);
  if (managers_) managers_->TutorialCancelProgress();
  // Raised directly and not through FTUEApplyStep, which stays silent once the tutorial is
  // completed. The progress is cancelled first, so listeners run after that.
  GameEvents::OnFTUEStepWasCompleted.Invoke();
}

void PlayerData::FTUEEnabled() { _ftueEnabled = true; }

FTUEStep PlayerData::GetCurrentFTUEStep() const { return managers_ ? managers_->TutorialCurrentStep() : S::NONE; }

bool PlayerData::FirstBattleWasFinishedDuringFTUE() const { return PointsWonAt("global_location_0") > 0; }

int PlayerData::PointsWonAt(const std::string& locationUID) const {
  const GlobalLocationData* location = managers_ ? managers_->GetGlobalLocationDataByUID(locationUID) : nullptr;
  // A location that cannot be found counts as zero points, so the first battle then reads as not
  // finished.
  return location ? location->GetProgressData().mainProgressAmount : 0;
}

// --- first items

bool PlayerData::IsGoingToFirstBattleAtFTUE(FTUEStep, FTUEStep step) const {
  // True between choosing the global location and the first loot. Only the second argument is
  // used.
  return managers_->TutorialOverpassStep(step, S::SELECT_GLOBAL_LOCATION) &&
         !managers_->TutorialOverpassStep(step, S::FIRST_TIME_LOOT);
}

bool PlayerData::IsGoingToSecondBattleAtFTUE(FTUEStep, FTUEStep step) const {
  return managers_->TutorialOverpassStep(step, S::CLOSE_INVENTORY_FIRST_LOOT) &&
         !managers_->TutorialOverpassStep(step, S::SECOND_TIME_LOOT);
}

bool PlayerData::ShouldReorderItemsBeforeFirstEquipment() const {
  if (_ftueWasCompleted) return false;
  // A first play needs no look at the saved index. Otherwise the index must give a real step that
  // has not passed GO_TO_GLOBAL_VIEW.
  if (_playerProgress.firstTimePlayingGame) return true;
  const int index = ProfileTutorialIndex();
  if (index < 0) return false;
  const S step = managers_->TutorialStepByIndex(index);
  return step != S::NONE && !managers_->TutorialOverpassStep(step, S::GO_TO_GLOBAL_VIEW);
}

void PlayerData::ReorderFirstTimeItems(std::vector<profile::PlayerItem>& items) {
  // Slots in the order an item is offered to them: first knife, first suit, second knife, second suit.
  static constexpr const char* kIds[] = {"weapon_US_knife01_A", "US_armor_suit01_A", "weapon_US_knife01_A",
                                         "US_armor_suit02_A"};
  int found[4] = {-1, -1, -1, -1};
  for (size_t i = 0; i < items.size(); ++i) {
    for (int slot = 0; slot < 4; ++slot) {
      // The test for a free slot is what separates the two knives, which share an id. For knife,
      // suit02, other, knife, suit01 the slots become 0, 4, 3, 1, and the result is suit02, second
      // knife, suit01, first knife, other.
      if (found[slot] < 0 && items[i].id == kIds[slot]) {
        found[slot] = static_cast<int>(i);
        break;
      }
    }
  }
  // Thrown before the list is touched, so the caller's items keep their order when one of the four
  // is absent.
  if (std::any_of(std::begin(found), std::end(found), [](int f) { return f < 0; })) {
    throw std::invalid_argument("the first-time items are not all in the list");
  }
  // The four go to the front; any other item keeps its place after them, so none is lost.
  std::vector<profile::PlayerItem> ordered;
  ordered.reserve(items.size());
  for (const int slot : {3, 2, 1, 0}) ordered.push_back(items[static_cast<size_t>(found[slot])]);
  for (size_t i = 0; i < items.size(); ++i) {
    // The comparison goes by position, not by id, so a third knife is kept here and not mistaken
    // for one of the chosen four.
    if (std::find(std::begin(found), std::end(found), static_cast<int>(i)) == std::end(found)) ordered.push_back(items[i]);
  }
  items = std::move(ordered);
  std::string ids;
  for (const auto& item : items) ids += (ids.empty() ? "" : ", ") + item.id;
  engine::Log::Info("<i>ReorderFirstTimeItems</i> items: '" + ids + "'");
}

std::string PlayerData::ClothInstanceId(bool strongest) const {
  std::string chosen;
  float best = 0;
  for (const auto& item : managers_->PlayerItems()) {
    if (item.instanceId.empty() || item.type != EquipType::Cloth) continue;
    const std::optional<float> defense = managers_->GetClothDefense(item.instanceId);
    if (!defense) continue;
    // Equal values keep the item met first. With defenses 5, 3 and 3 the strongest is the 5 and
    // the weakest is the first 3. The weakest search accepts its first candidate through the empty
    // test, since best starts at zero. No suitable cloth gives an empty id.
    if (strongest ? (*defense > best) : (chosen.empty() || *defense < best)) {
      best = *defense;
      chosen = item.instanceId;
    }
  }
  return chosen;
}

std::string PlayerData::GetStrongClothInstanceId() const { return ClothInstanceId(true); }
std::string PlayerData::GetWeakClothInstanceId() const { return ClothInstanceId(false); }

DwellerData PlayerData::EquipDuringFTUEDweller(const std::string& dwellerUID,
                                              std::vector<profile::PlayerItem>& playerItemsToUpdate) {
  UnitInfoData* dweller = FindDweller(dwellerUID);
  if (!dweller) return DwellerData{};
  dweller->WeaponEquippedUID = managers_->GetNonEquippedWeaponInstanceId();
  dweller->ClothEquippedUID = dwellerUID == kFirstDweller ? GetWeakClothInstanceId() : GetStrongClothInstanceId();
  for (const std::string& instanceId : {dweller->WeaponEquippedUID, dweller->ClothEquippedUID}) {
    // This is a local copy, so the changes below take effect through UpdatePlayerItemData. An
    // empty id means there was nothing to equip, and the item is left out of the update list.
    profile::PlayerItem item = managers_->GetPlayerItemByInstanceId(instanceId);
    if (item.instanceId.empty()) continue;
    item.isAtBackpack = false;
    item.characterEquipped = dwellerUID;
    managers_->UpdatePlayerItemData(item, true);
    playerItemsToUpdate.push_back(item);
    managers_->MarkAsEquipped(instanceId);
  }
  managers_->ReloadDwellerCharacter(dwellerUID);
  // Health is filled after the reload and before the data is taken, so the returned record carries
  // the new equipment and full health together.
  dweller->Health = dweller->MaxHealth;
  return dweller->GetDwellerData();
}

engine::Task<void> PlayerData::HackCharacterItemsEquippedFirstBattle() {
  if (PlayerProfile::id.empty()) co_return;
  std::exception_ptr failure;
  try {
    // Two dwellers each take a weapon and a suit, hence four items. This case is reported under
    // its own type, and the exception is then reported again by the general handler below.
    if (managers_->PlayerItems().size() < 4) {
      Report(Type::RECOVER_CHARACTER_EQUIPMENT_BEFORE_FIRST_BATTLE,
             "Error trying to recover first character equipment before first battle");
      throw std::runtime_error("fewer than four owned items");
    }
    // Old assignments are cleared before either dweller chooses, so items worn until now do not
    // limit the choice.
    managers_->CleanPlayerItemsEquipped();
    std::vector<profile::PlayerItem> updated;
    std::vector<DwellerData> dwellers;
    // The first dweller's items are marked as equipped before the second dweller picks a weapon,
    // so the two calls should not be swapped or run together.
    dwellers.push_back(EquipDuringFTUEDweller(kFirstDweller, updated));
    dwellers.push_back(EquipDuringFTUEDweller("dweller_1", updated));
    // With no item equipped there is nothing new to send, and the backend is not called.
    if (!updated.empty()) {
      engine::Task<PlayerDwellersDataResponse> sent = backendService_->UpdateDwellersDataAsync(std::move(dwellers));
      co_await sent;
    }
  } catch (...) {
    // The exception is kept and handled after the block, where it is reported and passed on to the
    // awaiting code.
    failure = std::current_exception();
  }
  if (failure) {
    Report(Type::HACK_FIRST_BATTLE_PLAYER_ITEMS,
           "Error when trying to hack gun to be equipped on character 'dweller_1' .Error:" + MessageOf(failure));
    std::rethrow_exception(failure);
  }
}

}  // namespace burrow
