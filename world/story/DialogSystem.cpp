/*
 * Shows dialogs in one shared box, line by line, for two sources: game-moment dialogs looked up by
 * id with a stored use count, and story checkpoints handed over by the story. Awake ties the
 * game's events to small handlers that mostly end in ShowDialog, and OnDestroy undoes those ties.
 * An opened dialog runs through OpenLine and ShowLine, Next advances it on a tap once the line is
 * ready, and HideBox ends it. Both sources share _index, _parts, _canClose and _dialogVisible,
 * with _isStoryCheckpointDialog telling them apart. Tutorial and invasion requests that meet an
 * open box are kept and asked again later.
 */
#include "world/story/DialogSystem.h"

#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "engine/Engine.h"
#include "engine/FileUtil.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "backend/records/PointLocationData.h"
#include "backend/records/UnitInfoData.h"
#include "backend/records/ZizerizModuleData.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "player/GameSceneManagers.h"
#include "player/TutorialState.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/missions/MissionsManager.h"
#include "world/story/RepairTutorialDialogs.h"
#include "world/story/StoryManager.h"

namespace burrow {

namespace {

std::string Frame() { return std::to_string(engine::Time::frameCount()); }

// Callers must test the result, since an image that is not set gives null.
engine::ui::RectTransform* RectOf(const engine::Ref<engine::ui::Image>& image) {
  return image ? image->GetComponent<engine::ui::RectTransform>() : nullptr;
}

// A graphic that is not set is skipped, so a box laid out without some of its images or labels
// still works.
template <class G>
void Enable(const engine::Ref<G>& graphic, bool on) {
  if (graphic) graphic->set_enabled(on);
}

// The repair workshop tutorial's moments and the dialog each shows.
const std::pair<engine::Event<DialogShowResult&>*, const char*> (&RepairTutorialMoments())[4] {
  // Awake and OnDestroy walk this same table, so a new row is hooked up and released together. The
  // return type fixes the size at 4 and must change with the number of rows, or the code does not
  // compile.
  static const std::pair<engine::Event<DialogShowResult&>*, const char*> moments[] = {
      {&RepairTutorialDialogEvents::OnBuildRepairWorkshopStart, "START_BUILDING_REPAIR_WORKSHOP"},
      {&RepairTutorialDialogEvents::OnBuildRepairWorkshopFinish, "FINISH_BUILDING_REPAIR_WORKSHOP"},
      {&RepairTutorialDialogEvents::OnResumeRepairWorkshopTutorial, "RESUME_REPAIR_WORKSHOP_TUTORIAL"},
      {&RepairTutorialDialogEvents::OnRequireSpeedUpRepairWorkshopTutorial, "SPEED_UP_REPAIR_TUTORIAL"},
  };
  return moments;
}

}  // namespace

// Reads and checks the whole file before returning anything, and reports every failed check as a
// std::runtime_error. The later code relies on what is checked here: unique ids, at least one
// line, and one speaker index per line.
DialogsData DialogSystem::LoadDialogs(const std::string& path) {
  bool missing = false;
  std::string error;
  const auto text = engine::ReadWholeFile(path, missing, error);
  if (!text) throw std::runtime_error(missing ? "no dialogs file at " + path : error);
  DialogsData data;
  try {
    // The parser's exception is rethrown with a prefix, so the message tells which data was being
    // read.
    data = engine::json::Parse<DialogsData>(*text);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("dialogs: ") + e.what());
  }
  std::unordered_set<std::string> ids;
  for (const DialogObjectData& dialog : data.dialogs) {
    // The id is the lookup key and also the PlayerPrefs key of the use count, so two dialogs with
    // one id would share a count.
    if (!ids.insert(dialog.id).second) throw std::runtime_error("dialogs: the id " + dialog.id + " twice");
    if (dialog.parts.empty()) throw std::runtime_error("dialogs: " + dialog.id + " has no line");
    // A speaker index out of range is the box's to report when the line shows; a missing one
    // would leave a line without any.
    if (dialog.characterSpriteIndexes.size() != dialog.parts.size()) {
      throw std::runtime_error("dialogs: " + dialog.id + " needs one speaker per line");
    }
  }
  return data;
}

// Replaces all dialogs and speakers. The lookup map and _currentDialog point into _dialogs, so
// both are reset with it, and loaded_ = false makes the next request rebuild the map. Next reads
// _currentDialog for each further line of a game-moment dialog, so the swap belongs between
// dialogs.
void DialogSystem::Use(const DialogsData& data) {
  _dialogs = data.dialogs;
  _characterNames.clear();
  _characterSprites.clear();
  _characterColors.clear();
  loaded_ = false;
  _dictionaryGameMomentDialogs.clear();
  _currentDialog = nullptr;
  // The three speaker lists grow in step: a speaker index from a dialog addresses the same
  // character in names, colors and sprites.
  for (const DialogCharacter& character : data.characters) {
    _characterNames.push_back(character.name);
    const auto& c = character.color;
    // A color needs three components, else the speaker is white: {0.2, 0.4} gives white, {0.2,
    // 0.4, 0.6} gives that color. A fourth component is ignored and alpha stays 1.
    _characterColors.push_back(c.size() >= 3 ? engine::Color{c[0], c[1], c[2], 1} : engine::Color::white());
    _characterSprites.push_back(std::make_shared<engine::Sprite>(engine::Sprite{character.name}));
  }
}

// Every handler added here needs its counterpart in OnDestroy, or the event would keep calling an
// object that is gone.
void DialogSystem::Awake() {
  SetCanvas(false);
  _dialogIsActive = false;
  // The laid-out position is where the portrait comes to rest, and the slide starts one offset
  // further out. With an offset of 300, a left portrait resting at x = 100 starts at -200, and a
  // right one resting at 500 starts at 800. This must be read before PlaceSpeaker first moves a
  // portrait.
  if (auto* rect = RectOf(_imgCharacterLeft)) {
    _destinationFromLeft = rect->anchoredPosition();
    _originFromLeft = _destinationFromLeft - engine::Vector2{_characterAnimationOffset, 0};
  }
  if (auto* rect = RectOf(_imgCharacter)) {
    _destinationFromRight = rect->anchoredPosition();
    _originFromRight = _destinationFromRight + engine::Vector2{_characterAnimationOffset, 0};
  }
  // "START_GAME" is asked before the show-off's end clears the flag on the same event.
  GameEvents::OnStartGameFromShowOff.Add(this, &DialogSystem::OnStartGameMoment);
  GameEvents::OnShowOffStarts.Add(this, &DialogSystem::OnShowOffStarts);
  GameEvents::OnStartGameFromShowOff.Add(this, &DialogSystem::OnStartGameFromShowOff);
  GameEvents::OnCloseDialogFromOutside.Add(this, &DialogSystem::OnCloseDialogFromOutside);
  GameEvents::OnZizerizModuleRegularUpgrade.Add(this, &DialogSystem::OnRegularUpgrade);
  GameEvents::OnZizerizModuleSpeedUpUpgrade.Add(this, &DialogSystem::OnSpeedUpUpgrade);
  GameEvents::OnGlobalView.Add(this, &DialogSystem::OnGlobalView);
  GameEvents::ScoutGoalReached.Add(this, &DialogSystem::OnScoutGoalReached);
  GameEvents::OnOpenPreBattleDetails.Add(this, &DialogSystem::OnOpenPreBattleDetails);
  GameEvents::OnBattleWinPopupWasClosed.Add(this, &DialogSystem::OnBattleWinPopupWasClosed);
  GameEvents::OnZizerizView.Add(this, &DialogSystem::OnZizerizView);
  GameEvents::OnZizerizModuleRegularUpgradeCompleted.Add(this, &DialogSystem::OnRegularUpgradeCompleted);
  GameEvents::OnZizerizModuleInstantUpgrade.Add(this, &DialogSystem::OnInstantUpgrade);
  GameEvents::OnFirstScoutingEventHasStarted.Add(this, &DialogSystem::OnFirstScoutingEventHasStarted);
  GameEvents::OnNotifyDeadDwellersOnBattle.Add(this, &DialogSystem::OnNotifyDeadDwellersOnBattle);
  GameEvents::MoveDwellerFromOneModuleToAnother.Add(this, &DialogSystem::OnMoveDweller);
  GameEvents::OnFighterAttributeNotAllowed.Add(this, &DialogSystem::OnFighterAttributeNotAllowed);
  GameEvents::OnRecollectTrainingCompleted.Add(this, &DialogSystem::OnRecollectTrainingCompleted);
  GameEvents::OnFoodIsNotEnoughForBattle.Add(this, &DialogSystem::OnFoodIsNotEnoughForBattle);
  GameEvents::OnPlayerProfileWasCleaned.Add(this, &DialogSystem::OnPlayerProfileWasCleaned);
  GameEvents::OnEventHasFinishedWhilePlayerOff.Add(this, &DialogSystem::OnEventHasFinishedWhilePlayerOff);
  GameEvents::OnEventWherePlayerIsHasFinished.Add(this, &DialogSystem::OnEventWherePlayerIsHasFinished);
  GameEvents::OnItemWasBrokenAfterBattle.Add(this, &DialogSystem::OnItemWasBrokenAfterBattle);
  GameEvents::OnShowoffGoBackToZizeriz.Add(this, &DialogSystem::OnShowoffGoBackToZizeriz);
  GameEvents::OnShowoffExplorersDied.Add(this, &DialogSystem::OnShowoffExplorersDied);
  GameEvents::OnBattleWillStart.Add(this, &DialogSystem::OnBattleWillStart);
  GameEvents::BackFromBattle.Add(this, &DialogSystem::OnBackFromBattle);
  for (const auto& [moment, id] : RepairTutorialMoments()) {
    // The id is captured by value under its own name because the lambda outlives this loop. The
    // dialog's outcome goes back to whoever raised the event through result.
    moment->Add(this, [this, id = id](DialogShowResult& result) { result = ShowDialog(id); });
  }
  PvpEvents::ShowTutorialDialog.Add(this, &DialogSystem::OnPvpTutorialDialog);
  PowerupTutorialDialogEvents::ShowTutorialDialog.Add(this, &DialogSystem::ShowPowerupTutorialDialog);
  TutorialState::OnStepApplied.Add(this, &DialogSystem::OnFTUEStepApplied);
  TutorialState::OnCompleted.Add(this, &DialogSystem::OnFTUECompleted);
  MissionsManager::OnFirstTimeOpen.Add(this, &DialogSystem::OnFirstTimeMissionsOpen);
  MissionsManager::OnFirstMissionRewardWithItems.Add(this, &DialogSystem::OnFirstMissionRewardWithItems);
  GameEvents::OnStartInvasionDialog.Add(this, &DialogSystem::OnStartInvasionDialog);
}

void DialogSystem::OnDestroy() {
  GameEvents::OnStartGameFromShowOff.Remove(this, &DialogSystem::OnStartGameMoment);
  GameEvents::OnShowOffStarts.Remove(this, &DialogSystem::OnShowOffStarts);
  GameEvents::OnStartGameFromShowOff.Remove(this, &DialogSystem::OnStartGameFromShowOff);
  GameEvents::OnCloseDialogFromOutside.Remove(this, &DialogSystem::OnCloseDialogFromOutside);
  GameEvents::OnZizerizModuleRegularUpgrade.Remove(this, &DialogSystem::OnRegularUpgrade);
  GameEvents::OnZizerizModuleSpeedUpUpgrade.Remove(this, &DialogSystem::OnSpeedUpUpgrade);
  GameEvents::OnGlobalView.Remove(this, &DialogSystem::OnGlobalView);
  GameEvents::ScoutGoalReached.Remove(this, &DialogSystem::OnScoutGoalReached);
  GameEvents::OnOpenPreBattleDetails.Remove(this, &DialogSystem::OnOpenPreBattleDetails);
  GameEvents::OnBattleWinPopupWasClosed.Remove(this, &DialogSystem::OnBattleWinPopupWasClosed);
  GameEvents::OnZizerizView.Remove(this, &DialogSystem::OnZizerizView);
  GameEvents::OnZizerizModuleRegularUpgradeCompleted.Remove(this, &DialogSystem::OnRegularUpgradeCompleted);
  GameEvents::OnZizerizModuleInstantUpgrade.Remove(this, &DialogSystem::OnInstantUpgrade);
  GameEvents::OnFirstScoutingEventHasStarted.Remove(this, &DialogSystem::OnFirstScoutingEventHasStarted);
  GameEvents::OnNotifyDeadDwellersOnBattle.Remove(this, &DialogSystem::OnNotifyDeadDwellersOnBattle);
  GameEvents::MoveDwellerFromOneModuleToAnother.Remove(this, &DialogSystem::OnMoveDweller);
  GameEvents::OnFighterAttributeNotAllowed.Remove(this, &DialogSystem::OnFighterAttributeNotAllowed);
  GameEvents::OnRecollectTrainingCompleted.Remove(this, &DialogSystem::OnRecollectTrainingCompleted);
  GameEvents::OnFoodIsNotEnoughForBattle.Remove(this, &DialogSystem::OnFoodIsNotEnoughForBattle);
  GameEvents::OnPlayerProfileWasCleaned.Remove(this, &DialogSystem::OnPlayerProfileWasCleaned);
  GameEvents::OnEventHasFinishedWhilePlayerOff.Remove(this, &DialogSystem::OnEventHasFinishedWhilePlayerOff);
  GameEvents::OnEventWherePlayerIsHasFinished.Remove(this, &DialogSystem::OnEventWherePlayerIsHasFinished);
  GameEvents::OnItemWasBrokenAfterBattle.Remove(this, &DialogSystem::OnItemWasBrokenAfterBattle);
  GameEvents::OnShowoffGoBackToZizeriz.Remove(this, &DialogSystem::OnShowoffGoBackToZizeriz);
  GameEvents::OnShowoffExplorersDied.Remove(this, &DialogSystem::OnShowoffExplorersDied);
  GameEvents::OnBattleWillStart.Remove(this, &DialogSystem::OnBattleWillStart);
  GameEvents::BackFromBattle.Remove(this, &DialogSystem::OnBackFromBattle);
  // These were added as lambdas, which Remove cannot name, so they are dropped by owner instead.
  for (const auto& [moment, id] : RepairTutorialMoments()) moment->RemoveAll(this);
  PvpEvents::ShowTutorialDialog.Remove(this, &DialogSystem::OnPvpTutorialDialog);
  PowerupTutorialDialogEvents::ShowTutorialDialog.Remove(this, &DialogSystem::ShowPowerupTutorialDialog);
  TutorialState::OnStepApplied.Remove(this, &DialogSystem::OnFTUEStepApplied);
  TutorialState::OnCompleted.Remove(this, &DialogSystem::OnFTUECompleted);
  MissionsManager::OnFirstTimeOpen.Remove(this, &DialogSystem::OnFirstTimeMissionsOpen);
  MissionsManager::OnFirstMissionRewardWithItems.Remove(this, &DialogSystem::OnFirstMissionRewardWithItems);
  GameEvents::OnStartInvasionDialog.Remove(this, &DialogSystem::OnStartInvasionDialog);
  // The invasion dialogs still waiting for the story.
  StoryManager::OnDialogCanBeShown.RemoveAll(this);
}

// Switches the Canvas component and leaves the object itself alone. Without a canvas this does
// nothing.
void DialogSystem::SetCanvas(bool shown) {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) canvas->set_enabled(shown);
}

// Clears loaded_ first so the counts are read from PlayerPrefs again, even if an early ShowDialog
// has already loaded them.
void DialogSystem::LoadDialogsState() {
  loaded_ = false;
  EnsureLoaded();
  GameSceneManagers::Announce("DialogSystem");
}

void DialogSystem::EnsureLoaded() {
  // A request before the counts were loaded would count from 0 and overwrite the stored count.
  if (loaded_) return;
  _dictionaryGameMomentDialogs.clear();
  for (DialogObjectData& dialog : _dialogs) {
    // A dialog without a stored key keeps the count it has in memory, which is why a profile reset
    // has to clear both.
    if (engine::PlayerPrefs::HasKey(dialog.id)) dialog.CurrentUses = engine::PlayerPrefs::GetInt(dialog.id, 0);
    // The map holds pointers into _dialogs, not copies, so counting a use through the map changes
    // the dialog itself. Anything that replaces or resizes _dialogs has to clear the map too, as
    // Use does.
    _dictionaryGameMomentDialogs.emplace(dialog.id, &dialog);
  }
  loaded_ = true;
}

// The single gate for game-moment dialogs. Busy and Unknown leave the count untouched, so a busy
// request can be repeated later without losing a use. Spent means the limit is reached, and Opened
// means one use was counted and the first line is on its way.
DialogShowResult DialogSystem::ShowDialog(const std::string& dialogID) {
  engine::Log::Info(Frame() + " <b>Init Dialog</b>: <color=blue>[" + dialogID + "]</color>");
  if (_dialogVisible) {
    engine::Log::Warning(Frame() + " <b>There's already a dialog! Ignore </b>: [" + dialogID + "]");
    return DialogShowResult::Busy;
  }
  EnsureLoaded();
  const auto found = _dictionaryGameMomentDialogs.find(dialogID);
  if (found == _dictionaryGameMomentDialogs.end()) {
    engine::Log::Warning(Frame() + " Dialog: [" + dialogID + "] not found!");
    return DialogShowResult::Unknown;
  }
  DialogObjectData& dialog = *found->second;
  _currentDialog = &dialog;
  // A maxUses of 0 blocks the dialog, a negative one sets no limit, and a positive one is a cap.
  // With maxUses 1 the first request finds 0 uses and raises it to 1, and the second finds 1 >= 1
  // and is Spent.
  if (dialog.maxUses == 0) return DialogShowResult::Spent;
  if (dialog.maxUses > 0 && dialog.CurrentUses >= dialog.maxUses) return DialogShowResult::Spent;
  ++dialog.CurrentUses;
  engine::PlayerPrefs::SetInt(dialog.id, dialog.CurrentUses);
  // Saved before the box opens, so a dialog cut short by quitting the game still counts as shown.
  engine::PlayerPrefs::Save();

  // Set before OpenLine, which compares the id to decide on the tap hint, and kept until HideBox
  // hands it to OnClose.
  shownID_ = dialog.id;
  _isStoryCheckpointDialog = false;
  _index = 0;
  _parts = static_cast<int>(dialog.parts.size());
  PlaceMomentSpeaker(0);
  OpenLine(dialog.parts.empty() ? std::string() : dialog.parts[0]);
  _dialogVisible = true;
  return DialogShowResult::Opened;
}

// Takes over the box without the busy check or use count of ShowDialog. The checkpoint is stored
// whole because later taps read its speakers and lines, and the story gets it back when the last
// line is done.
void DialogSystem::ShowStoryDialog(const StoryCheckpointData& checkpoint) {
  _currentCheckpoint = checkpoint;
  _isStoryCheckpointDialog = true;
  // A checkpoint has no dialog id, so the id of an earlier dialog must not reach OnClose when this
  // one ends.
  shownID_.clear();
  _index = 0;
  _parts = static_cast<int>(checkpoint.Dialogs.size());
  _dialogVisible = true;
  if (_parts == 0) {
    // Nothing to read: the checkpoint is done at once rather than leaving an empty box.
    if (story) story->DialogHasFinished(_currentCheckpoint);
    _currentCheckpoint = {};
    _isStoryCheckpointDialog = false;
    // Runs after the checkpoint state is reset, because HideBox raises OnClose and may open a
    // waiting dialog that needs these fields for itself.
    HideBox();
    return;
  }
  ShowCheckpointLine(0);
}

void DialogSystem::ShowCheckpointLine(int line) {
  const size_t i = static_cast<size_t>(line);
  // A later line without a speaker leaves the previous line on screen. _canClose is still true
  // from that line and _index has already advanced, so the next tap goes on to the line after the
  // faulty one.
  if (i >= _currentCheckpoint.Characters.size() || _currentCheckpoint.Characters[i].UID.empty()) {
    engine::Log::Error("<color=red><b>ShowCheckpointDialogLine</b> - Character preview data is null - checkpoint: " +
                       _currentCheckpoint.UID + "</color>");
    // The first line has nothing before it to keep on screen: let a tap move on.
    if (line == 0) _canClose = true;
    return;
  }
  const StoryCharacterData& speaker = _currentCheckpoint.Characters[i];
  // Speakers have no drawn portraits yet: each keeps one of the placeholder tints.
  const engine::Color* tint = _characterColors.empty()
                                  ? nullptr
                                  : &_characterColors[std::hash<std::string>{}(speaker.UID) % _characterColors.size()];
  // The null sprite clears the portrait image. The tint comes from the hash of the UID, so a
  // speaker keeps one color from line to line: a hash of 17 with 5 colors picks index 2.
  // Checkpoint speakers do not slide in.
  PlaceSpeaker(nullptr, tint, speaker.DisplayName, speaker.DialogAtLeft, false);
  // Dialogs holds text UIDs rather than the text itself. Without a story the line opens empty.
  const std::string uid = _currentCheckpoint.Dialogs[i];
  OpenLine(story ? story->GetDialogTextBasedOnUID(uid) : std::string());
}

// Reads _currentDialog without a test, so it must be set before the call, as ShowDialog does.
void DialogSystem::PlaceMomentSpeaker(int line) {
  const DialogObjectData& dialog = *_currentDialog;
  const size_t i = static_cast<size_t>(line);
  // A line beyond the end of showAtLeft puts its speaker at the right.
  const bool left = i < dialog.showAtLeft.size() && dialog.showAtLeft[i];
  const int index = i < dialog.characterSpriteIndexes.size() ? dialog.characterSpriteIndexes[i] : -1;
  // Just the first line of a dialog slides its speaker in; later speakers appear in place.
  const bool slide = line == 0 && _characterHorizontalAnimation;
  // Names and sprites must both cover the index, while a missing color is tolerated further down.
  // For a bad index both portraits and both names are hidden, but the line's text still shows
  // because the caller opens it separately.
  if (index < 0 || static_cast<size_t>(index) >= _characterNames.size() ||
      static_cast<size_t>(index) >= _characterSprites.size()) {
    engine::Log::Error("<b>DialogSystem</b> - dialog " + dialog.id + " line " + std::to_string(line) +
                       ": no speaker with index " + std::to_string(index));
    Enable(_imgCharacter, false);
    Enable(_imgCharacterLeft, false);
    Enable(_txtCharacterName, false);
    Enable(_txtCharacterNameRight, false);
    return;
  }
  const size_t at = static_cast<size_t>(index);
  PlaceSpeaker(_characterSprites[at], at < _characterColors.size() ? &_characterColors[at] : nullptr,
               _characterNames[at], left, slide);
}

void DialogSystem::PlaceSpeaker(engine::ui::SpriteRef sprite, const engine::Color* tint, const std::string& name,
                                bool left, bool slide) {
  // The labels cross over: a speaker at the left is named on the right, clear of its portrait.
  const engine::Ref<engine::ui::Image>& shown = left ? _imgCharacterLeft : _imgCharacter;
  Enable(_imgCharacterLeft, left);
  Enable(_imgCharacter, !left);
  if (shown) {
    shown->sprite = std::move(sprite);
    // Without a tint the image keeps whatever color the previous speaker gave it.
    if (tint) shown->color = *tint;
  }
  const engine::Ref<engine::ui::Text>& label = left ? _txtCharacterNameRight : _txtCharacterName;
  Enable(_txtCharacterNameRight, left);
  Enable(_txtCharacterName, !left);
  if (label) label->text = name;
  if (!slide) return;
  if (auto* rect = RectOf(shown)) {
    // Jumps to the outer point before the tween starts, or the portrait would already be at its
    // destination and nothing would move.
    rect->set_anchoredPosition(left ? _originFromLeft : _originFromRight);
    engine::ui::Tween::AnchoredPosition(*rect, left ? _destinationFromLeft : _destinationFromRight,
                                        _animationDuration, _animationEase);
  }
}

// A line can be pending in two ways, as a running reveal or as a delayed "accept". Both are
// stopped here, or an old line could go on adding words to the new one or let a tap through too
// early.
void DialogSystem::StopLine() {
  if (reveal_) StopCoroutine(reveal_);
  reveal_ = {};
  CancelInvoke("accept");
}

// Locks taps until the line is ready. An animated line unlocks them at the end of Reveal; a plain
// one shows at once and unlocks them after _delayToClose.
void DialogSystem::ShowLine(const std::string& text) {
  StopLine();
  _canClose = false;
  Enable(_imgNextDialog, false);
  if (_showDialogAnimated) {
    reveal_ = StartCoroutine(Reveal(text));
    return;
  }
  if (_txtDialog) _txtDialog->text = text;
  Invoke("accept", [this] {
    _canClose = true;
    Enable(_imgNextDialog, true);
  }, _delayToClose);
}

// Shows a line and also raises the box. Game-moment dialogs come here for their first line and use
// ShowLine for the rest, so OnOpen fires once for them. Checkpoint lines all come through here, so
// OnOpen fires for each one that has a speaker.
void DialogSystem::OpenLine(const std::string& text) {
  ShowLine(text);
  PlayerData* player = PlayerData::Instance();
  // The tap hint belongs to the tutorial. The show-off battle dialog is left out because Next
  // refuses taps while the show-off runs.
  const bool hint = player && player->FTUEInProgress() && shownID_ != "SHOWOFF_START_BATTLE";
  if (_indicator) _indicator->SetActive(hint);
  SetCanvas(true);
  _dialogIsActive = true;
  OnOpen.Invoke();
}

// Takes the line by value because the coroutine goes on after the caller's string may be gone.
engine::Routine DialogSystem::Reveal(std::string line) {
  if (_txtDialog) _txtDialog->text.clear();
  // Split at every single space: two in a row make an empty word, as the data wrote them.
  std::vector<std::string> words;
  // "Go  now" with two spaces becomes "Go", "" and "now". The empty word costs one wait like the
  // others, so doubled spaces act as a small pause.
  size_t start = 0;
  for (size_t space = line.find(' '); space != std::string::npos; space = line.find(' ', start)) {
    words.push_back(line.substr(start, space - start));
    start = space + 1;
  }
  // The rest after the last space, or the whole line if it has none. An empty line gives one empty
  // word, so it still waits once and then accepts a tap.
  words.push_back(line.substr(start));
  for (size_t i = 0; i < words.size(); ++i) {
    if (_txtDialog) {
      _txtDialog->text += words[i];
      // Puts back the space the split removed, except after the last word, so the finished text
      // equals the line.
      if (i + 1 < words.size()) _txtDialog->text += ' ';
    }
    // Also waits after the last word: 5 words at 0.2 seconds take a full second before a tap
    // counts.
    co_await engine::WaitForSeconds{_timePerWord};
  }
  // The reveal is over, so the handle is dropped and StopLine has nothing to stop.
  reveal_ = {};
  _canClose = true;
  Enable(_imgNextDialog, true);
}

// Handles a tap on the box. It is ignored while the show-off runs, while a line is still appearing
// and while no dialog is open.
void DialogSystem::Next() {
  if (_showoffStarted) {
    engine::Log::Info("<b>DialogSystem</b> - Show of is started and not finish yet");
    return;
  }
  if (!_canClose || !_dialogVisible) return;
  ++_index;
  // With 3 parts, taps move _index from 0 to 1 and then 2. The third tap makes it 3, which is no
  // longer below _parts, and the dialog ends.
  if (_index < _parts) {
    if (_isStoryCheckpointDialog) {
      ShowCheckpointLine(_index);
    } else {
      PlaceMomentSpeaker(_index);
      ShowLine(_currentDialog->parts[static_cast<size_t>(_index)]);
    }
    return;
  }
  _index = 0;
  _parts = 0;
  // The story is told before _currentCheckpoint is cleared, since the checkpoint is what it
  // receives.
  if (_isStoryCheckpointDialog && story) story->DialogHasFinished(_currentCheckpoint);
  _currentCheckpoint = {};
  _isStoryCheckpointDialog = false;
  HideBox();
}

// Ends the dialog from code at any line, without waiting for _canClose or the show-off. Unlike the
// last tap in Next, it does not report a checkpoint to the story as finished.
void DialogSystem::CloseDialog() {
  if (!_dialogVisible) return;
  _index = 0;
  _parts = 0;
  _currentCheckpoint = {};
  _isStoryCheckpointDialog = false;
  HideBox();
}

// Common end of every dialog. The state is fully reset before OnClose is raised, so a listener may
// open the next dialog from inside the event.
void DialogSystem::HideBox() {
  StopLine();
  _canClose = false;
  SetCanvas(false);
  _dialogIsActive = false;
  _dialogVisible = false;
  if (_indicator) _indicator->SetActive(false);
  // Takes the id out before the event, so a dialog opened by a listener can store its own id
  // without it being wiped afterwards.
  const std::string id = std::exchange(shownID_, {});
  OnClose.Invoke(id);
  // Checks _dialogVisible again because an OnClose listener may just have opened another dialog.
  // The waiting one then stays for the next close.
  if (!tutorialDialogWaiting_.empty() && !_dialogVisible) {
    const std::string waiting = std::exchange(tutorialDialogWaiting_, {});
    // Just a Busy answer puts the id back. A Spent or Unknown dialog is dropped, or it would be
    // retried at every close.
    if (ShowDialog(waiting) == DialogShowResult::Busy) tutorialDialogWaiting_ = waiting;
  }
}

namespace {

// The power-up tutorial's dialogues and the dialog each shows, both ways.
constexpr std::pair<const char*, PowerupTutorialDialogues> kPowerupDialogs[] = {
    {"POWERUP_TUTORIAL_ZERO_DIALOG", PowerupTutorialDialogues::SUPPLIES_START_BUILD},
    {"POWERUP_TUTORIAL_FIRST_DIALOG", PowerupTutorialDialogues::SUPPLIES_READY},
    {"POWERUP_TUTORIAL_SECOND_DIALOG", PowerupTutorialDialogues::SUPPLIES_OPEN},
    {"POWERUP_TUTORIAL_THIRD_DIALOG", PowerupTutorialDialogues::POWERUP_INFO},
    {"POWERUP_TUTORIAL_FOURTH_DIALOG", PowerupTutorialDialogues::POWERUP_SPEED_UP},
    {"POWERUP_TUTORIAL_FIFTH_DIALOG", PowerupTutorialDialogues::POWERUP_EQUIP},
};

}  // namespace

// An id that is not in the table gives 0.
int DialogSystem::GetPowerupDialogStep(const std::string& dialogID) {
  for (const auto& [id, dialogue] : kPowerupDialogs) {
    if (dialogID == id) return static_cast<int>(dialogue);
  }
  return 0;
}

// For a dialogue without a row, result keeps the value the caller put in.
void DialogSystem::ShowPowerupTutorialDialog(PowerupTutorialDialogues dialogue, DialogShowResult& result) {
  for (const auto& [id, known] : kPowerupDialogs) {
    if (known == dialogue) {
      result = ShowDialog(id);
      return;
    }
  }
}

// ---- the game's moments

namespace {

using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

// Null when there is no player, no scene managers or no uid, so callers must test it.
ZizerizModuleData* RoomByUID(const std::string& uid) {
  PlayerData* player = PlayerData::Instance();
  GameSceneManagers* managers = player ? player->SceneManagers() : nullptr;
  return managers && !uid.empty() ? managers->GetZizerizModuleDataByUID(uid) : nullptr;
}

constexpr std::pair<PVPTutorialSteps, const char*> kPvpDialogs[] = {
    {PVPTutorialSteps::FIRST_DIALOG, "PVP_TUTORIAL_FIRST_DIALOG"},
    {PVPTutorialSteps::SECOND_DIALOG, "PVP_TUTORIAL_SECOND_DIALOG"},
    {PVPTutorialSteps::THIRD_DIALOG, "PVP_TUTORIAL_THIRD_DIALOG"},
    {PVPTutorialSteps::FOURTH_DIALOG, "PVP_TUTORIAL_FOURTH_DIALOG"},
    {PVPTutorialSteps::FIFTH_DIALOG, "PVP_TUTORIAL_FIFTH_DIALOG"},
};

constexpr std::pair<FTUEStep, const char*> kFTUEDialogs[] = {
    {FTUEStep::SELECT_DWELLER_INVENTORY, "FIRST_TIME_EQUIP_UNITS"},
    {FTUEStep::SELECT_SECOND_LOCAL_POINT, "BEFORE_GOING_SECOND_BATTLE"},
    {FTUEStep::SELECT_INTERNAL_VIEW_BACK_BUTTON, "FIRST_GO_BACK_TO_GLOBAL_VIEW"},
    {FTUEStep::HORIZONTAL_DRAG_ZIZERIZ_FIRST_TIME, "FIRST_TIME_ZIZERIZ_ROTATION"},
    {FTUEStep::SELECT_MARKET_FIRST_TIME, "FIRST_TIME_MARKET"},
    {FTUEStep::SELECT_EMPTY_MODULE_FOR_BUILDING_GYM, "FIRST_TIME_EMPTY_BUILDING_SLOT"},
    {FTUEStep::SELECT_SPEED_UP_FIRST_BUILDING, "SPEED_UP_REMEMBER"},
    {FTUEStep::SELECT_RECOLLECTION_BUTTON, "RECOLLECT_RESOURCES_FROM_BACKPACK"},
    {FTUEStep::FIRST_TIME_MODULE_PRODUCTION_RECOLLECTION, "FIRST_TIME_ZIZERIZ_MODULE_MONEY_PRODUCTION_RECOLLECTION"},
    {FTUEStep::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW_SECOND_TIME, "FIRST_CRATE"},
    {FTUEStep::SELECT_MARKET_SECOND_TIME, "START_BUILDING_TRAINING_MODULE"},
};

}  // namespace

// Never gives null, so callers can build a std::string from the result directly.
const char* DialogSystem::PvpTutorialDialogID(PVPTutorialSteps step) {
  for (const auto& [known, id] : kPvpDialogs) {
    if (known == step) return id;
  }
  return "";
}

const char* DialogSystem::FTUEStepDialogID(FTUEStep step) {
  for (const auto& [known, id] : kFTUEDialogs) {
    if (known == step) return id;
  }
  return "";
}

bool DialogSystem::InTutorial() const {
  const PlayerData* player = PlayerData::Instance();
  return player && player->FTUEInProgress();
}

// The flag is set whatever ShowDialog answers, so a request that meets an open box is used up as
// well. The flag lives in memory, while the count limited by maxUses is stored.
void DialogSystem::AskOnce(bool& flag, const char* dialogID) {
  if (flag) return;
  flag = true;
  ShowDialog(dialogID);
}

// Announces new rooms to build after a command center upgrade, in or out of the tutorial. The
// level list is asked one below the level number: CurrentLevel 3 reads GetLevelData(2). One BUILD
// unlock is enough, so the loop stops there and asks once.
void DialogSystem::CommandCenterRule(const ZizerizModuleData& room) {
  if (!room.SettingsData()) return;
  const ZizerizModuleData::Level& level = room.GetLevelData(room.CurrentLevel - 1);
  for (const auto& unlock : level.levelUpUnlocks) {
    if (unlock.action == ZizerizModuleSettingData::PlayerActions::BUILD) {
      ShowDialog("COMMAND_CENTER_UPGRADE_UNLOCKS");
      return;
    }
  }
}

void DialogSystem::OnStartGameMoment() { ShowDialog("START_GAME"); }
// While this is set Next refuses taps, and OnBattleWillStart shows its dialog.
void DialogSystem::OnShowOffStarts() { _showoffStarted = true; }
void DialogSystem::OnStartGameFromShowOff() { _showoffStarted = false; }
void DialogSystem::OnCloseDialogFromOutside() { CloseDialog(); }

void DialogSystem::OnRegularUpgrade(ZizerizModuleData&, int) {
  if (InTutorial()) AskOnce(_firstZizerizModuleUpgrade, "AFTER_FIRST_UPGRADE");
}

void DialogSystem::OnSpeedUpUpgrade(ZizerizModuleData& room, int) {
  if (room.Type() == Types::COMMAND_CENTER) {
    CommandCenterRule(room);
    return;
  }
  if (!InTutorial()) return;
  // The flag is tested here as well as in AskOnce so that a later training room falls through to
  // the general dialog. The first sped-up gym asks for "FIRST_TIME_BUILDING_GYM", the second for
  // "FIRST_UPGRADE_COMPLETED". The regular and instant upgrade handlers share this flag, so the
  // gym dialog is asked once whichever way the room was finished.
  if (room.Type() == Types::TRAINING && !_firstTimeGymBuilding) {
    AskOnce(_firstTimeGymBuilding, "FIRST_TIME_BUILDING_GYM");
    return;
  }
  AskOnce(_firstZizerizModuleUpgradeCompleted, "FIRST_UPGRADE_COMPLETED");
}

void DialogSystem::OnGlobalView() {
  if (InTutorial()) AskOnce(_firstTimeAtGlobalView, "FIRST_TIME_AT_GLOBAL_VIEW");
}

void DialogSystem::OnScoutGoalReached() {
  if (InTutorial()) AskOnce(_firstTimeGoalReached, "FIRST_GOAL_REACHED");
}

void DialogSystem::OnOpenPreBattleDetails(PointLocationData&) {
  if (InTutorial()) AskOnce(_firstTimePreBattle, "FIRST_PRE_BATTLE");
}

void DialogSystem::OnBattleWinPopupWasClosed() {
  if (InTutorial()) {
    AskOnce(_firstTimeCloseWinBattlePopup, "FIRST_CLOSE_WIN_BATTLE_POPUP");
    return;
  }
  const GlobalLocationsManager* locations = GlobalLocationsManager::Instance();
  const PointLocationData* point = locations ? locations->CurrentLocalPoint() : nullptr;
  // Outside the tutorial no flag limits this, so maxUses alone decides how often it appears.
  if (point && !point->CharactersUIDReward.empty()) ShowDialog("FIRST_WIN_BATTLE_REWARD_UNITS");
}

void DialogSystem::OnZizerizView() {
  if (InTutorial()) AskOnce(_firstTimeOpenZizerizView, "FIRST_TIME_OPEN_ZIZERIZ_AFTER_GOING_BACK");
}

void DialogSystem::OnRegularUpgradeCompleted(ZizerizModuleData& room) {
  if (room.Type() == Types::COMMAND_CENTER) {
    CommandCenterRule(room);
    return;
  }
  if (!InTutorial()) return;
  if (room.Type() == Types::TRAINING) {
    AskOnce(_firstTimeGymBuilding, "FIRST_TIME_BUILDING_GYM");
  } else if (room.Type() == Types::PRODUCTION && room.Resource() == Resources::FOOD) {
    AskOnce(_firstTimeDinnerHallBuilding, "FIRST_TIME_BUILDING_DINNER_HALL");
  }
}

void DialogSystem::OnInstantUpgrade(ZizerizModuleData& room, int) {
  if (room.Type() == Types::COMMAND_CENTER) {
    CommandCenterRule(room);
    return;
  }
  if (InTutorial() && room.Type() == Types::TRAINING) AskOnce(_firstTimeGymBuilding, "FIRST_TIME_BUILDING_GYM");
}

void DialogSystem::OnFirstScoutingEventHasStarted() {
  if (InTutorial()) AskOnce(_firstTimeEventOcurred, "FIRST_TIME_EVENT_OCURRED");
}

void DialogSystem::OnNotifyDeadDwellersOnBattle() {
  if (InTutorial()) AskOnce(_firstDeadUnitsOnWonBattle, "FIRST_TIME_WIN_BATTLE_BUT_UNITS_DIE");
}

// Just the last argument, the uid of the room moved into, matters here. Each kind of room has its
// own flag, so moving someone to the gym does not use up the dinner hall's dialog.
void DialogSystem::OnMoveDweller(std::string, std::string, std::string to) {
  if (!InTutorial()) return;
  const ZizerizModuleData* room = RoomByUID(to);
  if (!room) return;
  if (room->Type() == Types::TRAINING) {
    AskOnce(_firstTimeMoveUnitAtGym, "FIRST_TIME_MOVE_UNIT_AT_GYM");
  } else if (room->Type() == Types::PRODUCTION && room->Resource() == Resources::FOOD) {
    AskOnce(_firstTimeMoveUnitAtDinningHall, "FIRST_TIME_MOVE_UNIT_AT_DINNER_HALL");
  } else if (room->Type() == Types::PRODUCTION && room->Resource() == Resources::MONEY) {
    AskOnce(_firstTimeMoveUnitAtPrintShop, "FIRST_TIME_MOVE_UNIT_AT_PRINT_SHOP");
  }
}

void DialogSystem::OnFighterAttributeNotAllowed() {
  AskOnce(_firstTimeFighterAttributeNotAllowed, "FIRST_TIME_ITEM_FIGHTER_ATTRIBUTE_NOT_ALLOWED");
}

void DialogSystem::OnRecollectTrainingCompleted(UnitInfoData& dweller) {
  const ZizerizModuleData* room = RoomByUID(dweller.ModuleUID);
  // Reaching the room's top level has its own dialog, asked at every such collection and leaving
  // the first-time flag below untouched.
  if (room && dweller.TrainingLevel == room->GetCurrentLevelData().maxTrainingLevel) {
    ShowDialog("FIGHTER_LEVEL_UP_COLLECT_GYM_MAX_LEVEL");
    return;
  }
  if (_firstTimeFighterLevelUpCollect) return;
  // Set before the wait rather than after it, so a second collection within the 2 seconds does not
  // start a second request.
  _firstTimeFighterLevelUpCollect = true;
  // Real time: the collection's own animations play first, also with the game slowed.
  StartCoroutine(AskAfterRealtime(2.0f, "FIGHTER_LEVEL_UP_COLLECT"));
}

engine::Routine DialogSystem::AskAfterRealtime(float seconds, std::string dialogID) {
  co_await engine::WaitForSecondsRealtime{seconds};
  ShowDialog(dialogID);
}

void DialogSystem::OnFoodIsNotEnoughForBattle(float) {
  AskOnce(_foodIsNotEnoughForBattle, "FOOD_IS_NOT_ENOUGH_FOR_BATTLE");
}

void DialogSystem::OnPlayerProfileWasCleaned() {
  // Clears the stored count and the one in memory together: EnsureLoaded keeps the memory count
  // when no key is stored, so a count left there would survive the reset.
  for (DialogObjectData& dialog : _dialogs) {
    if (engine::PlayerPrefs::HasKey(dialog.id)) engine::PlayerPrefs::DeleteKey(dialog.id);
    dialog.CurrentUses = 0;
  }
}

void DialogSystem::OnEventHasFinishedWhilePlayerOff(std::string) {
  ShowDialog("CURRENT_EVENT_HAS_FINISHED_WHILE_PLAYER_OFF");
}

void DialogSystem::OnEventWherePlayerIsHasFinished(GlobalLocationData&) {
  ShowDialog("CURRENT_EVENT_WHERE_EXPLORER_TEAM_IS_HAS_FINISHED");
}

void DialogSystem::OnItemWasBrokenAfterBattle() { ShowDialog("ITEM_BROKEN_AFTER_BATTLE"); }
void DialogSystem::OnShowoffGoBackToZizeriz() { ShowDialog("SHOWOFF_BACK_TO_ZIZERIZ"); }
void DialogSystem::OnShowoffExplorersDied() { ShowDialog("SHOWOFF_EXPLORERS_DIED"); }

// Tests the flag again after 3 seconds: once the show-off has ended, taps work and an open dialog
// is left to the player.
void DialogSystem::OnBattleWillStart(int) {
  if (!_showoffStarted) return;
  ShowDialog("SHOWOFF_START_BATTLE");
  // The show-off takes no taps: its battle dialog goes by itself.
  Invoke("showoffBattle", [this] {
    if (_showoffStarted) CloseDialog();
  }, 3.0f);
}

// A won battle with dead units uses the same dialog id as OnNotifyDeadDwellersOnBattle, so both
// draw on one use count.
void DialogSystem::OnBackFromBattle(PointLocationData&, bool won) {
  if (!won) {
    ShowDialog("FIRST_TIME_LOSE_BATTLE");
    return;
  }
  const SquadTeamUnitsManager* squad = SquadTeamUnitsManager::Instance();
  if (squad && !squad->DeadUnits().empty()) ShowDialog("FIRST_TIME_WIN_BATTLE_BUT_UNITS_DIE");
}

void DialogSystem::OnPvpTutorialDialog(PVPTutorialSteps step) {
  const std::string id = PvpTutorialDialogID(step);
  // There is one waiting slot, shared with the tutorial steps in OnFTUEStepApplied. A newer busy
  // request replaces the older one, and HideBox shows what is left in it.
  if (!id.empty() && ShowDialog(id) == DialogShowResult::Busy) tutorialDialogWaiting_ = id;
}

void DialogSystem::OnFTUEStepApplied(FTUEStep step) {
  if (!InTutorial()) return;
  // A step's dialog may meet the one a game moment opened a frame before (an upgrade's news).
  const std::string id = FTUEStepDialogID(step);
  if (!id.empty() && ShowDialog(id) == DialogShowResult::Busy) tutorialDialogWaiting_ = id;
}

void DialogSystem::OnFTUECompleted() { ShowDialog("FTUE_FINALIZATION"); }
void DialogSystem::OnFirstTimeMissionsOpen() { ShowDialog("FIRST_TIME_MISSIONS_OPEN"); }
void DialogSystem::OnFirstMissionRewardWithItems() { ShowDialog("FIRST_TIME_CLAIM_MISSION_REWARD_WITH_ITEMS"); }

void DialogSystem::OnStartInvasionDialog(std::string dialogID) { AskInvasionDialog(dialogID, false); }

// Asks for the dialog now, or arranges another try if the story forbids it or the box is taken.
// fromStory tells whether the call comes from inside OnDialogCanBeShown, where a new request
// cannot be added directly.
void DialogSystem::AskInvasionDialog(const std::string& dialogID, bool fromStory) {
  const StoryManager* story = StoryManager::Instance();
  // Any answer but Busy settles the request: a Spent or Unknown dialog would gain nothing from
  // waiting. Without a story manager nothing holds the dialog back.
  if ((!story || story->CanDialogBeShown()) && ShowDialog(dialogID) != DialogShowResult::Busy) return;
  if (!fromStory) {
    WaitForStory(dialogID);
    return;
  }
  // The story forgets its requests right after this raise, also one added now: ask it
  // again from the next frame, or the dialog would be lost.
  waitingInvasions_.push_back(dialogID);
  // One coroutine serves all the requests that pile up in a frame, and the flag keeps a second
  // from starting.
  if (!waitScheduled_) {
    waitScheduled_ = true;
    StartCoroutine(WaitForStoryNextFrame());
  }
}

void DialogSystem::WaitForStory(const std::string& dialogID) {
  // The id is captured by value, because the lambda runs long after the caller's reference may
  // have ended.
  StoryManager::OnDialogCanBeShown.Add(this, [this, dialogID] { AskInvasionDialog(dialogID, true); });
}

engine::Routine DialogSystem::WaitForStoryNextFrame() {
  co_await engine::NextFrame{};
  waitScheduled_ = false;
  // The list is moved out first, so requests added during the loop go into a fresh one. With A and
  // B waiting and the story allowing dialogs, A opens, B gets Busy and registers with the story
  // again for its next raise.
  for (const std::string& id : std::exchange(waitingInvasions_, {})) AskInvasionDialog(id, false);
}

}  // namespace burrow
