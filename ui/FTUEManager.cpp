/*
 * Runs the tutorial as an index into one flat list of steps, kept in currentStep_ and mirrored in
 * PlayerPrefs under kStepKey. GetMainSteps builds the list, Initialize or a resume picks the
 * index, and CallStep announces the step through OnStepApplied. A completion event then reports
 * the step, advances and saves the index, and calls the next one. An index of -1 means the
 * tutorial is not running. After an interruption, GetStablePreviousStep swaps the step for one
 * that can be rebuilt and tells the caller which views to open.
 */
#include "ui/FTUEManager.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "backend/records/CurrencyRecords.h"
#include "backend/service/IBackendService.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "ui/services/MyAnalytics.h"

namespace burrow {

namespace {

using S = FTUEStep;

// Bits of one mask, so a restart can ask for several views at once: kInternal | kLoot is 4 + 8 =
// 12. The enum is unscoped so that the constants combine with | and fit a uint8_t without a cast.
enum View : uint8_t { kNoView = 0, kShelter = 1, kGlobal = 2, kInternal = 4, kLoot = 8 };

struct Restart {
  S step;
  uint8_t views;
};

// Where an interrupted step can restart: the guided situation that step needs can be rebuilt
// from there. Steps not listed restart at themselves with no view.
bool StableStep(S step, Restart& out) {
  // A false result leaves out untouched, so the caller must fill it with its fallback first. Steps
  // handled earlier in GetStablePreviousStep, by its own branches or by kBattles, do not reach
  // this switch.
  switch (step) {
    case S::REPAIR_FIRST_BUILDING:
    case S::CONFIRM_REPAIR_COST:
    case S::FTUE_SHOWOFF_FIRST_DIALOG:
    case S::FTUE_SHOWOFF_SECOND_DIALOG: out = {S::SELECT_ZIZERIZ_MODULE, kShelter}; return true;
    // The whole group goes back to choosing the dweller, since the later choices depend on it:
    // stopping at SELECT_MODULE_MOVEMENT_FIRST_TIME means picking the dweller again.
    case S::SPEED_UP_REPAIR:
    case S::SELECT_DWELLER_TO_MOVE_FIRST_TIME:
    case S::SELECT_DWELLER_MOVEMENT_FIRST_TIME:
    case S::SELECT_MODULE_MOVEMENT_FIRST_TIME: out = {S::SELECT_DWELLER_TO_MOVE_FIRST_TIME, kShelter}; return true;
    case S::SELECT_DWELLER_TO_INVENTORY:
    case S::SELECT_DWELLER_INVENTORY:
    case S::SELECT_FIRST_WEAPON_AT_INVENTORY:
    case S::EQUIP_WEAPON:
    case S::SELECT_FIRST_CLOTH_AT_INVENTORY:
    case S::EQUIP_CLOTH: out = {S::SELECT_DWELLER_TO_INVENTORY, kShelter}; return true;
    case S::GO_TO_GLOBAL_VIEW: out = {step, kShelter}; return true;
    // A battle cut short cannot be continued, so its opening and its thirds go back to choosing
    // the location on the global view.
    case S::SELECT_GLOBAL_LOCATION:
    case S::FIRST_BATTLE_STARTED:
    case S::FIRST_BATTLE_FIRST_THIRD:
    case S::FIRST_BATTLE_SECOND_THIRD: out = {S::SELECT_GLOBAL_LOCATION, kGlobal}; return true;
    case S::SELECT_FIRST_LOCAL_POINT:
    case S::SELECT_BATTLE_BUTTON_FIRST_TIME: out = {S::SELECT_FIRST_LOCAL_POINT, kInternal}; return true;
    // This list equips the first loot right after its victory and goes home after the second
    // battle; a restart past those would skip them.
    case S::FIRST_TIME_LOOT: out = {S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP, kInternal | kLoot}; return true;
    case S::SELECT_INTERNAL_VIEW_BACK_BUTTON: out = {S::SELECT_ZIZERIZ_TO_TRAVEL_BACK, kGlobal}; return true;
    case S::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW: out = {step, kGlobal}; return true;
    // Stopping before or during the second battle returns to the inventory step that precedes it,
    // with the internal view but without the loot flag.
    case S::SELECT_SECOND_LOCAL_POINT:
    case S::SELECT_BATTLE_BUTTON_SECOND_TIME:
    case S::SECOND_BATTLE_STARTED:
    case S::SECOND_BATTLE_FIRST_THIRD:
    case S::SECOND_BATTLE_SECOND_THIRD: out = {S::CLOSE_INVENTORY_FIRST_LOOT, kInternal}; return true;
    case S::CLOSE_INVENTORY_FIRST_LOOT: out = {step, kInternal | kLoot}; return true;
    // A victory's screen is gone at the next launch.
    case S::SECOND_TIME_LOOT:
    case S::SECOND_BATTLE_BACK:
    case S::SELECT_ZIZERIZ_TO_TRAVEL_BACK:
    case S::SELECT_RUN_SECOND_TIME:
    case S::SELECT_LOOT_INVENTORY_ITEM_SECOND_TIME:
    case S::CLOSE_INVENTORY_SECOND_LOOT: out = {S::SELECT_ZIZERIZ_TO_TRAVEL_BACK, kGlobal}; return true;
    // In this list the first swipe leads to the market, before the second move.
    case S::HORIZONTAL_DRAG_ZIZERIZ_FIRST_TIME: out = {step, kShelter}; return true;
    case S::SELECT_DWELLER_TO_MOVE_SECOND_TIME:
    case S::SELECT_DWELLER_MOVEMENT_SECOND_TIME:
    case S::HORIZONTAL_DRAG_ZIZERIZ_THIRD_TIME:
    case S::SELECT_MODULE_MOVEMENT_SECOND_TIME: out = {S::SELECT_DWELLER_TO_MOVE_SECOND_TIME, kShelter}; return true;
    case S::SELECT_MARKET_FIRST_TIME: out = {S::SELECT_MARKET_FIRST_TIME, kShelter}; return true;
    // In this list the gym is built on a later visit than the dining hall, from the training tab.
    case S::SELECT_SLOT_MARKET_GYM:
    case S::SELECT_EMPTY_MODULE_FOR_BUILDING_GYM: out = {S::SELECT_MARKET_TRAINING_TAB, kShelter}; return true;
    // The print shop's first collection, on the face the swipe before it turned to.
    case S::SELECT_RECOLLECTION_FIRST_TIME: out = {step, kShelter}; return true;
    case S::HORIZONTAL_DRAG_ZIZERIZ_SECOND_TIME:
    case S::SELECT_SPEED_UP_FIRST_BUILDING:
    case S::FIRST_TIME_MODULE_PRODUCTION_RECOLLECTION:
    case S::GO_TO_GLOBAL_VIEW_SECOND_TIME: out = {step, kShelter}; return true;
    case S::SELECT_LOOT_INVENTORY_ITEM_FIRST_TIME: out = {step, kInternal | kLoot}; return true;
    case S::FIRST_BATTLE_LOOT_FIRST_RESOURCE: out = {S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP, kLoot}; return true;
    case S::FIRST_BATTLE_LOOT_SECOND_RESOURCE:
    case S::FIRST_BATTLE_LOOT_THIRD_RESOURCE:
    case S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP:
    case S::SELECT_EQUIP_FROM_FIRST_LOOT:
    case S::FIRST_INTERACTION_CAROUSEL: out = {S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP, kInternal | kLoot}; return true;
    case S::SELECT_UNIT_FOR_BACKPACK_RECOLLECTION:
    case S::SELECT_UNIT_INVENTORY_BUTTON:
    case S::SELECT_RECOLLECTION_BUTTON: out = {S::SELECT_UNIT_FOR_BACKPACK_RECOLLECTION, kShelter}; return true;
    case S::CLOSE_INVENTORY_AFTER_RECOLLECTION:
    case S::SELECT_ITEM_FOR_STORAGE:
    case S::SELECT_SEND_TO_STORAGE: out = {S::HORIZONTAL_DRAG_ZIZERIZ_FIRST_TIME, kShelter}; return true;
    case S::SELECT_DWELLER_TO_MOVE_THIRD_TIME:
    case S::SELECT_DWELLER_MOVEMENT_THIRD_TIME:
    case S::SELECT_MODULE_MOVEMENT_THIRD_TIME:
    case S::HORIZONTAL_DRAG_ZIZERIZ_FOURTH_TIME: out = {S::SELECT_DWELLER_TO_MOVE_THIRD_TIME, kShelter}; return true;
    case S::SHOW_FIRST_EVENT: out = {step, kGlobal}; return true;
    case S::SELECT_SHOW_ME:
    case S::SELECT_EVENT_LOCATION:
    case S::SELECT_RUN_THIRD_TIME: out = {S::SELECT_EVENT_LOCATION, kGlobal}; return true;
    case S::SELECT_ENTER_EVENT_LOCATION: out = {step, kGlobal}; return true;
    case S::SELECT_FIRST_EVENT_BATTLE:
    case S::SELECT_BATTLE_BUTTON_THIRD_TIME: out = {S::SELECT_ENTER_EVENT_LOCATION, kInternal}; return true;
    case S::CLOSE_EVENT_LOOT_INVENTORY:
    case S::BACK_TO_EVENT_INTERNAL_VIEW: out = {S::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW_SECOND_TIME, kGlobal}; return true;
    // In this list the squad's way home from the event leads to the third move, before the crates.
    case S::SELECT_BACK_TO_GLOBAL_VIEW_FROM_EVENT:
      out = {S::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW_SECOND_TIME, kGlobal};
      return true;
    // A restart is not always a fixed point. BACK_TO_EVENT_INTERNAL_VIEW restarts at this step and
    // saves it; if this step is then passed in again, the result moves on to
    // SELECT_DWELLER_TO_MOVE_THIRD_TIME in the shelter.
    case S::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW_SECOND_TIME: out = {S::SELECT_DWELLER_TO_MOVE_THIRD_TIME, kShelter}; return true;
    case S::SELECT_CRATES_BUTTON_FIRST_TIME:
    case S::SELECT_FTUE_CRATE_VIEW:
    case S::SELECT_FTUE_CRATE_POPUP_INFORMATION_OPEN: out = {S::SELECT_CRATES_BUTTON_FIRST_TIME, kShelter}; return true;
    // In this list the crate's rewards come before the command centre's upgrade.
    case S::CLOSE_CRATE_REWARDS_POPUP:
    case S::SELECT_COMMAND_CENTER_FOR_UPGRADE:
    case S::SELECT_BUTTON_UPGRADE_COMMAND_CENTER:
    case S::BACK_FROM_MARKET:
    case S::CONFIRM_COMMAND_CENTER_UPGRADE: out = {S::SELECT_COMMAND_CENTER_FOR_UPGRADE, kShelter}; return true;
    case S::SELECT_MARKET_SECOND_TIME:
    case S::SELECT_TRAINING_MODULE_FROM_MARKET:
    case S::SELECT_EMPTY_SLOT_FOR_BUILDING_TRAINING_MODULE: out = {S::SELECT_MARKET_SECOND_TIME, kShelter}; return true;
    case S::SELECT_ENTER_EVENT_LOCATION_SECOND_TIME:
    case S::SELECT_SECOND_EVENT_BATTLE:
    case S::SELECT_BATTLE_BUTTON_FOURTH_TIME: out = {S::SELECT_ENTER_EVENT_LOCATION_SECOND_TIME, kGlobal}; return true;
    // The map tab before the event's second battle, which a restart at the city would skip.
    case S::GO_TO_GLOBAL_VIEW_THIRD_TIME: out = {step, kShelter}; return true;
    case S::SELECT_CITY_SECOND_TIME:
    case S::SELECT_RUN_TO_CITY_SECOND_TIME: out = {S::SELECT_CITY_SECOND_TIME, kGlobal}; return true;
    case S::SELECT_ENTER_CITY_SECOND_TIME:
    case S::SELECT_THIRD_CITY_BATTLE:
    case S::SELECT_BATTLE_BUTTON_CITY_THIRD_TIME: out = {S::SELECT_ENTER_CITY_SECOND_TIME, kGlobal}; return true;
    case S::FTUE_SHOWOFF_STARTED:
    case S::FTUE_SHOWOFF_FINISHED: out = {S::FTUE_SHOWOFF_STARTED, kShelter}; return true;
    default: return false;
  }
}

// The steps current while a battle is fought: where a launch goes on once the server counts it
// won (`won` points of `location`), and where it is fought again.
struct Battle {
  S step;
  const char* location;
  // A minimum, not an exact count: more points than this also count as won.
  int won;
  Restart after, again;
};
// Two rows share global_location_2 and differ by count. With 1 point won there, SELECT_EVENT_LOOT
// goes on past its battle, while SELECT_CITY_SECOND_TIME, which needs 2, fights again. The table
// is consulted before StableStep, so for a step listed in both the row here decides.
constexpr Battle kBattles[] = {
    {S::SECOND_BATTLE_FINISHED, "global_location_0", 2, {S::SELECT_ZIZERIZ_TO_TRAVEL_BACK, kGlobal},
     {S::CLOSE_INVENTORY_FIRST_LOOT, kInternal}},
    {S::SELECT_EVENT_LOOT, "global_location_2", 1, {S::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW_SECOND_TIME, kGlobal},
     {S::SELECT_ENTER_EVENT_LOCATION, kInternal}},
    {S::SELECT_CITY_SECOND_TIME, "global_location_2", 2, {S::SELECT_CITY_SECOND_TIME, kGlobal},
     {S::SELECT_ENTER_EVENT_LOCATION_SECOND_TIME, kGlobal}},
};
// Null means the step is not tied to a battle in the table. The pointer refers to static data and
// stays valid.
const Battle* BattleCurrentAt(S step) {
  for (const Battle& battle : kBattles) {
    if (battle.step == step) return &battle;
  }
  return nullptr;
}

// The steps the server is told of, by value.
bool Important(S step) {
  // Adding a step here makes UpdateFTUEStepAtServer send it to the backend as well as to
  // analytics. NONE is not listed, so an index outside the list counts as unimportant.
  switch (step) {
    case S::REPAIR_FIRST_BUILDING:
    case S::SELECT_DWELLER_MOVEMENT_FIRST_TIME:
    case S::EQUIP_CLOTH:
    case S::GO_TO_GLOBAL_VIEW:
    case S::SELECT_RUN_FIRST_TIME:
    case S::SELECT_ENTER_FIRST_TIME:
    case S::SELECT_FIRST_LOCAL_POINT:
    case S::FIRST_TIME_LOOT:
    case S::SELECT_SECOND_LOCAL_POINT:
    case S::SECOND_TIME_LOOT:
    case S::SELECT_ZIZERIZ_TO_TRAVEL_BACK:
    case S::SELECT_MARKET_FIRST_TIME:
    case S::SELECT_DWELLER_TO_MOVE_SECOND_TIME:
    case S::SELECT_MODULE_MOVEMENT_SECOND_TIME:
    case S::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW:
    case S::SELECT_EMPTY_MODULE_FOR_BUILDING_GYM:
    case S::SELECT_RECOLLECTION_BUTTON:
    case S::FIRST_TIME_MODULE_PRODUCTION_RECOLLECTION:
    case S::SELECT_SEND_TO_STORAGE:
    case S::SHOW_FIRST_EVENT:
    case S::SELECT_EVENT_LOCATION:
    case S::SELECT_ENTER_EVENT_LOCATION:
    case S::SELECT_FIRST_EVENT_BATTLE:
    case S::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW_SECOND_TIME:
    case S::SELECT_FTUE_CRATE_POPUP_INFORMATION_OPEN:
    case S::SELECT_MARKET_SECOND_TIME:
    case S::SELECT_EMPTY_SLOT_FOR_BUILDING_TRAINING_MODULE:
    case S::SELECT_RUN_TO_CITY_SECOND_TIME:
    case S::SELECT_THIRD_CITY_BATTLE: return true;
    default: return false;
  }
}

constexpr const char* kTag = "<b>FTUE MANAGER</b> ";

// Rich-text tag first, so the manager's lines can be told apart in the log.
void Info(const std::string& line) { engine::Log::Info(kTag + line); }

// A missing player reads as not in progress. GetCurrentStep then gives -1, so starting before the
// player data exists does not start the tutorial.
bool TutorialInProgress() {
  const PlayerData* player = PlayerData::Instance();
  return player && player->FTUEInProgress();
}

}  // namespace

// ---- life

void FTUEManager::Awake() {
  // A second manager removes its whole game object and returns before subscribing; otherwise one
  // completion event would advance the tutorial twice.
  if (FTUEManager* live = Instance(); live && live != this) {
    engine().Destroy(gameObject());
    return;
  }
  subscribed_ = true;
  GameEvents::OnFTUEStepWasCompleted.Add(this, &FTUEManager::StepWasCompleted);
  GameEvents::OnErrorManagerShowError.Add(this, &FTUEManager::ShownError);
  GameEvents::OnShowError.Add(this, &FTUEManager::ReplayAfterError);
  GameEvents::OnFTUEStarted.Add(this, &FTUEManager::Initialize);
  GameEvents::OnFTUEEnabled.Add(this, &FTUEManager::OnFTUEEnabled);
  OnCompleted.Add(this, &FTUEManager::Completed);
  // Only the index is logged here; its name needs the step list, so GetMainSteps logs that.
  if (engine::PlayerPrefs::HasKey(kStepKey)) {
    Info("<b>FTUE</b> step reached last time: " + std::to_string(engine::PlayerPrefs::GetInt(kStepKey)));
  }
}

void FTUEManager::OnDestroy() {
  // A duplicate that left Awake early has nothing to remove. Each Add in Awake needs its Remove
  // below, or the event would keep calling a destroyed object.
  if (!subscribed_) return;
  GameEvents::OnFTUEStepWasCompleted.Remove(this, &FTUEManager::StepWasCompleted);
  GameEvents::OnErrorManagerShowError.Remove(this, &FTUEManager::ShownError);
  GameEvents::OnShowError.Remove(this, &FTUEManager::ReplayAfterError);
  GameEvents::OnFTUEStarted.Remove(this, &FTUEManager::Initialize);
  GameEvents::OnFTUEEnabled.Remove(this, &FTUEManager::OnFTUEEnabled);
  OnCompleted.Remove(this, &FTUEManager::Completed);
}

// Once set, the flag makes StepWasCompleted ignore completions and CallStep give up, even one
// already waiting for its frame.
void FTUEManager::ShownError(ErrorManager::GameException) { gameError_ = true; }

void FTUEManager::ReplayAfterError(std::string) {
  // Announces the current step again without advancing or saving it.
  if (enabled_) InvokeStep();
}

// ---- queries

std::vector<FTUEStep> FTUEStepGroups::MainList() const {
  std::vector<FTUEStep> steps;
  // The order of this table is the order of the tutorial. A disabled group leaves no gap: if the
  // first group had 3 steps and were switched off, the second would start at index 0 instead of 3.
  // Saved progress is a bare index, so changing a switch, the order or a group's length changes
  // which step a stored index means.
  const std::pair<bool, const std::vector<FTUEStep>*> groups[] = {
      {_welcomeStepsEnabled, &_welcomeSteps},
      {_zizerizFirstContactStepsEnabled, &_zizerizFirstContactSteps},
      {_unitsMovementStepsEnabled, &_unitsMovementBetweenModulesSteps},
      {_unitsEquipmentStepsEnabled, &_unitsEquipmentSteps},
      {_firstTravelStepsEnabled, &_firstTravelSteps},
      {_firstBattleStepsEnabled, &_firstBattleSteps},
      {_secondBattleStepsEnabled, &_secondBattleSteps},
      {_secondTravelStepsEnabled, &_secondTravelSteps},
      {_backpackRecollectionStepsEnabled, &_backpackRecollectionSteps},
      {_zizerizManagermentAfterBattlesStepsEnabled, &_zizerizManagementAfterBattlesSteps},
      {_prepartionForTankStepsEnabled, &_preparationForTanSteps},
      {_tankEventStepsEnabled, &_tankEventSteps},
      {_backToZizerizForSuppliesStepsEnabled, &_backToZizerizForSuppliesSteps},
      {_backToEventStepsEnabled, &_backToEventSteps},
  };
  for (const auto& [enabled, group] : groups) {
    if (enabled) steps.insert(steps.end(), group->begin(), group->end());
  }
  return steps;
}

void FTUEManager::GetMainSteps() {
  mainSteps_ = MainList();
  built_ = true;
  // An empty list gives -1, and StepWasCompleted then treats any running index as past the end.
  lastStepIndex_ = static_cast<int>(mainSteps_.size()) - 1;
  const int stored = engine::PlayerPrefs::GetInt(kStepKey, 0);
  if (engine::PlayerPrefs::HasKey(kStepKey)) {
    if (stored < 0) {
      engine::Log::Error(std::string(kTag) + "FTUE step index shouldn't be negative");
    } else if (static_cast<size_t>(stored) < mainSteps_.size()) {
      Info(std::string("<b>FTUE</b> step reached last time: ") + FTUEStepName(mainSteps_[static_cast<size_t>(stored)]) +
           ", index: " + std::to_string(stored));
    }
  }
  // Comes last, so the list and its bounds are ready before the manager is announced.
  GameSceneManagers::Announce("FTUEManager");
}

int FTUEManager::GetCurrentStep() const {
  if (!TutorialInProgress()) return -1;
  // A running tutorial with nothing stored starts at 0. The result may equal the list's size once
  // all steps are done, so it must be checked before it is used as an index.
  return engine::PlayerPrefs::GetInt(kStepKey, 0);
}

FTUEManager::FTUEStep FTUEManager::GetStepByIndex(int index) const {
  // Gives NONE for -1, for an index past the end and before the list is built, so callers need no
  // range check of their own.
  if (!built_ || index < 0 || static_cast<size_t>(index) >= mainSteps_.size()) return FTUEStep::NONE;
  return mainSteps_[static_cast<size_t>(index)];
}

FTUEManager::FTUEStep FTUEManager::GetLastStepSaved() const { return GetLastStepSaved(TutorialInProgress()); }

FTUEManager::FTUEStep FTUEManager::GetLastStepSaved(bool tutorialInProgress) const {
  // The flag is a parameter so a caller can supply its own answer instead of the player's current
  // state.
  if (!tutorialInProgress || mainSteps_.empty()) return FTUEStep::NONE;
  const int stored = engine::PlayerPrefs::GetInt(kStepKey, 0);
  if (stored < 0) return FTUEStep::NONE;
  const int last = static_cast<int>(mainSteps_.size()) - 1;
  // Clamped to the last step: with 40 steps, finishing the last one stores 40, which is read here
  // as index 39.
  return mainSteps_[static_cast<size_t>(std::min(stored, last))];
}

FTUEManager::FTUEStep FTUEManager::LastStep() const { return mainSteps_.empty() ? FTUEStep::NONE : mainSteps_.back(); }

// Returns the first position if a step is listed more than once, and -1 if it is absent, for
// instance because its group is disabled.
int FTUEManager::GetStepIndex(FTUEStep step) const {
  const auto it = std::find(mainSteps_.begin(), mainSteps_.end(), step);
  return it == mainSteps_.end() ? -1 : static_cast<int>(it - mainSteps_.begin());
}

bool FTUEManager::OverpassStep(FTUEStep step, FTUEStep stepToCheck) const {
  // Equality counts, so a step overpasses itself. An absent step has index -1: if stepToCheck is
  // absent the answer is true, and if only step is absent it is false.
  return GetStepIndex(step) >= GetStepIndex(stepToCheck);
}

// Also true while there is no player data, so it does not by itself prove that the tutorial was
// played.
bool FTUEManager::WasCompleted() const { return !TutorialInProgress(); }

bool FTUEManager::CheckStepImportance(int stepIndex) const { return Important(GetStepByIndex(stepIndex)); }

int FTUEManager::LastImportantStepIndex() const {
  // Walks back from the end and gives -1 if no listed step is important.
  for (int i = static_cast<int>(mainSteps_.size()) - 1; i >= 0; --i) {
    if (Important(mainSteps_[static_cast<size_t>(i)])) return i;
  }
  return -1;
}

// ---- commands

void FTUEManager::Save(int index) const {
  // The index writes in this file go through here, so the key is set and flushed together.
  engine::PlayerPrefs::SetInt(kStepKey, index);
  engine::PlayerPrefs::Save();
}

void FTUEManager::SetCurrentStepIndex(int stepIndex) {
  // While the tutorial is not running the index cannot be set this way; Initialize, Resume or
  // OnFTUEEnabled must first read it from storage.
  if (currentStep_ == -1) return;
  currentStep_ = stepIndex;
  // Passing -1 stops the tutorial in memory and raises an error, but leaves the stored index
  // alone, so a later Resume can still pick it up.
  if (stepIndex == -1) {
    ReportNegativeStep();
    return;
  }
  Save(stepIndex);
}

void FTUEManager::SaveStepIndex(int stepIndex) {
  // Changes storage only. The running step stays the same until something reads the stored index
  // again.
  if (stepIndex >= 0) Save(stepIndex);
}

// Chooses where an interrupted step restarts, makes that step current and saves it. It does not
// announce the step: ResumeFromHere does that from the index set here. The list must be built
// first, or no step can be found in it.
FTUEManager::FTUEStep FTUEManager::GetStablePreviousStep(FTUEStep step, ResumeViews& views) {
  views = {};
  // The fallback for steps that no rule below covers: restart at the same step and open no view.
  Restart resume{step, kNoView};
  if (step == FTUEStep::SELECT_ZIZERIZ_MODULE) {
    // A list that opens with this step restarts on it; any other list goes back to the show-off,
    // both in the shelter.
    const bool first = !mainSteps_.empty() && mainSteps_.front() == step;
    resume = {first ? step : FTUEStep::FTUE_SHOWOFF_STARTED, kShelter};
  } else if (step == FTUEStep::CLOSE_INVENTORY) {
    // Before the resume has made a step current, the index it was interrupted at.
    const int at = currentStep_ != -1 ? currentStep_ : GetCurrentStep();
    // The same step is treated differently by position. Interrupted at index 12, it goes back to
    // choosing the dweller in the shelter; at 25 it stays where it is with no view.
    resume = at >= 20 ? Restart{step, kNoView} : Restart{FTUEStep::SELECT_DWELLER_TO_INVENTORY, kShelter};
  } else if (step == FTUEStep::FIRST_BATTLE_FINISHED) {
    // Without player data the battle counts as not won, so it is fought again; the battle table
    // below follows the same rule.
    const PlayerData* player = PlayerData::Instance();
    // Won: the first loot, which this list equips right after the victory.
    resume = player && player->FirstBattleWasFinishedDuringFTUE()
                 ? Restart{FTUEStep::SELECT_FIRST_LOOT_ITEM_TO_EQUIP, kInternal | kLoot}
                 : Restart{FTUEStep::SELECT_GLOBAL_LOCATION, kGlobal};
  } else if (const Battle* battle = BattleCurrentAt(step)) {
    // In this list the step after a battle's button is current while it is fought: a launch
    // goes on past it only once the server counts the battle won.
    const PlayerData* player = PlayerData::Instance();
    resume = player && player->PointsWonAt(battle->location) >= battle->won ? battle->after : battle->again;
  } else {
    StableStep(step, resume);
  }
  // Each flag is true if its bit is set: a mask of 12 turns on internalView and
  // battleLootIncompleted and leaves the other two off.
  views.zizerizView = resume.views & kShelter;
  views.globalView = resume.views & kGlobal;
  views.internalView = resume.views & kInternal;
  views.battleLootIncompleted = resume.views & kLoot;

  // If the restart step is not in this list, the index becomes -1, which also stops the tutorial.
  // The stored index is then left as it was, though views has already been filled.
  currentStep_ = GetStepIndex(resume.step);
  if (currentStep_ < 0) {
    ReportNegativeStep();
    return FTUEStep::NONE;
  }
  Save(currentStep_);
  return resume.step;
}

void FTUEManager::MarkInitialized() {
  if (wasInitialized_) return;
  // Set before the event is raised, so a listener that leads back here does not raise it a second
  // time.
  wasInitialized_ = true;
  OnWasInitialized.Invoke();
}

// Continues from currentStep_ as it stands, whereas Resume reads the stored index again.
void FTUEManager::ResumeFromHere() {
  Info(std::string("Resume from step: ") + FTUEStepName(CurrentStep()));
  CallCurrentStep();
  MarkInitialized();
}

void FTUEManager::InvokeStep() { CallCurrentStep(); }

void FTUEManager::Resume() {
  currentStep_ = GetCurrentStep();
  // If the tutorial is over or there is no player yet, the index becomes -1 and nothing is called.
  if (currentStep_ != -1) CallCurrentStep();
}

void FTUEManager::CallDirectStep(FTUEStep step) {
  // Announces a step at once, outside the list's order: no wait for the end of the frame, and
  // neither the current nor the stored index changes.
  directStep_ = true;
  if (!OnStepApplied.empty()) OnStepApplied.Invoke(step);
}

void FTUEManager::Initialize() {
  if (wasInitialized_) return;
  currentStep_ = GetCurrentStep();
  Info("<b>FTUEManager</b> -> initialize -> current step " + std::to_string(currentStep_));
  // Returns without marking the manager initialized, so a later OnFTUEStarted can try again once
  // the tutorial is in progress.
  if (currentStep_ == -1) return;
  if (TutorialInProgress()) CallCurrentStep();
  MarkInitialized();
}

// Unlike Initialize, this runs each time the event comes and does not mark the manager
// initialized.
void FTUEManager::OnFTUEEnabled() {
  currentStep_ = GetCurrentStep();
  if (currentStep_ != -1) CallCurrentStep();
}

void FTUEManager::StepWasCompleted() {
  // Completions arriving in these states are dropped, not queued.
  if (gameError_ || progressCanceled_) return;
  // Not running: nothing was asked for, so nothing is reported, saved or announced.
  if (currentStep_ == -1) {
    Info("a step was completed while the tutorial is not running: ignored");
    return;
  }
  // Past the last step the tutorial only waits to be declared complete: nothing is counted.
  if (currentStep_ > lastStepIndex_) {
    Info("a step was completed past the last step: ignored");
    return;
  }
  // Called with the finished step's index, before the index moves on. The task is not awaited, so
  // a slow or failing server does not hold up the tutorial.
  UpdateFTUEStepAtServer(currentStep_).Forget();
  const int next = currentStep_ + 1;
  if (next == -1) {
    ReportNegativeStep();
    return;
  }
  currentStep_ = next;
  // Saved before the next step is called, so a stop from here on resumes at the new step. With 40
  // steps, finishing index 39 saves 40, skips the call below and asks the player to check
  // completion; another completion at 40 is ignored above.
  Save(next);
  if (static_cast<size_t>(next) < mainSteps_.size()) {
    CallCurrentStep();
    return;
  }
  // The last step is done; the completing room may be standing already.
  if (PlayerData* player = _playerData ? _playerData.get() : PlayerData::Instance()) player->CheckFTUECompletion();
}

engine::Task<void> FTUEManager::UpdateFTUEStepAtServer(int step) {
  if (step == -1) {
    Info("Can't update FTUE at server with negative values");
    MyAnalytics::TrackError(ToString(ErrorManager::GameExceptionOrigin::CLIENT_LOGIC), "FTUE_Step_Completed",
                            "Can't update FTUE step at server with negative values.");
    co_return;
  }
  const std::string name = FTUEStepName(GetStepByIndex(step));
  // Analytics hears of each step that gets this far; only the important ones continue to the
  // backend.
  MyAnalytics::TrackFTUE(step, name);
  if (!CheckStepImportance(step)) co_return;
  const PlayerData* player = _playerData ? _playerData.get() : PlayerData::Instance();
  // The shared pointer is held by the coroutine, which keeps the service alive while the call is
  // awaited.
  const std::shared_ptr<IBackendService> backend = player ? player->BackendService() : nullptr;
  if (!backend) co_return;
  try {
    // The caller forgets this task, so a failure is absorbed here and the step is not sent again.
    co_await backend->FTUEStepCompleted(step, name);
  } catch (...) {
    // The backend service has reported it as a fatal error already.
  }
}

engine::Routine FTUEManager::CallStep() {
  // Listeners hear of the step only after the current frame's work. The error flag and the index
  // can change during this wait and during each one below, so both are checked again afterwards.
  co_await engine::WaitForEndOfFrame{};
  if (gameError_ || currentStep_ == -1) co_return;
  Info("<b>FTUE</b> Step: [" + std::to_string(currentStep_) + "]");
  // The step may be called before GetMainSteps has built the list. This looks once a frame until
  // the index falls inside it, and leaves if an error is shown or the tutorial stops.
  while (mainSteps_.empty() || currentStep_ < 0 || static_cast<size_t>(currentStep_) >= mainSteps_.size()) {
    Info("Loading main steps: " + std::to_string(mainSteps_.size()));
    co_await engine::NextFrame{};
    if (gameError_ || currentStep_ == -1) co_return;
  }
  // Read after the waits, so the announced step is the one current now, not the one current when
  // the routine began.
  const FTUEStep step = mainSteps_[static_cast<size_t>(currentStep_)];
  Info("<b>FTUE</b> Step: [" + std::to_string(currentStep_) + "] - <i>" + FTUEStepName(step) + "</i>");
  if (!OnStepApplied.empty()) OnStepApplied.Invoke(step);
  WarnIfUnanswered(step);
}

void FTUEManager::WarnIfUnanswered(FTUEStep step) {
  // A step is completed only by something that responds to it, so one without answerers would
  // stall silently. This reports it and raises an event but does not skip the step.
  if (!TutorialState::Answerers(step).empty()) return;
  engine::Log::Error(std::string(kTag) + "nothing in the game answers the step " + FTUEStepName(step) +
                     ": the tutorial waits there with the game's gates open");
  TutorialState::OnStepUnanswered.Invoke(step);
}

// Logs the error and also raises it as a game exception, so code listening for exceptions learns
// of it. It changes no index itself; callers set or leave that before calling.
void FTUEManager::ReportNegativeStep() {
  engine::Log::Error(std::string(kTag) + "Current FTUE step can't be negative");
  GameEvents::OnThrowException.Invoke({ErrorManager::GameExceptionOrigin::CLIENT_LOGIC,
                                       ErrorManager::GameExceptionType::FTUE_STEP_COMPLETED,
                                       "Current FTUE step can't be negative"});
}

}  // namespace burrow
