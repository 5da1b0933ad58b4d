#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "backend/records/FTUEStep.h"
#include "core/GameEvents.h"
#include "core/Singleton.h"
#include "engine/Ease.h"
#include "engine/Event.h"
#include "engine/Json.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "player/PvpEvents.h"
#include "world/story/PowerupTutorialDialogs.h"
#include "world/story/StoryData.h"

namespace burrow {

// One game-moment dialog: its id (also the preference key of its use count), its lines with
// per line the speaker's index and side, and how often it may ever be shown on this device
// (0 never, below 0 without limit).
struct DialogObjectData {
  std::string id;
  std::vector<std::string> parts;
  std::vector<int> characterSpriteIndexes;
  int maxUses = 1;
  // A line past the end of this list is spoken from the right.
  std::vector<bool> showAtLeft;
  int CurrentUses = 0;  // not in the data: loaded from the preferences
  BURROW_JSON_RECORD(DialogObjectData, id, parts, characterSpriteIndexes, maxUses, showAtLeft)
};

// A speaker of the game-moment dialogs: the name shown and the colour of its placeholder portrait.
struct DialogCharacter {
  std::string name;
  std::vector<float> color;
  BURROW_JSON_RECORD(DialogCharacter, name, color)
};

// The dialogs file: the speakers, by index, and the dialogs.
struct DialogsData {
  std::vector<DialogCharacter> characters;
  std::vector<DialogObjectData> dialogs;
  BURROW_JSON_RECORD(DialogsData, characters, dialogs)
};

// Why ShowDialog did or did not open a dialog.
enum class DialogShowResult { Opened, Busy, Unknown, Spent };

// The scene's dialog box: one dialog at a time, its lines revealed word by word on game time and
// read through by taps; game-moment dialogs by id with their use limits, story checkpoints
// from the story.
class DialogSystem : public Singleton<DialogSystem> {
 public:
  // A line was shown through the opening path: a game-moment dialog's first, every story line.
  static inline engine::Event<>& OnOpen = GameEvents::OnStoryDialogOpen;
  // The box closed, with the id of the game-moment dialog it showed; "" after a story dialog.
  static inline engine::Event<std::string>& OnClose = GameEvents::OnStoryDialogClose;

  // Reads the dialogs file; a clear error when it is missing, malformed or inconsistent.
  static DialogsData LoadDialogs(const std::string& path);

  // Editor data.
  std::vector<DialogObjectData> _dialogs;
  std::vector<engine::ui::SpriteRef> _characterSprites;
  std::vector<std::string> _characterNames;
  // The placeholder portraits' tints, same index; a portrait keeps its colour without one.
  std::vector<engine::Color> _characterColors;
  engine::Ref<engine::ui::Image> _imgCharacter, _imgCharacterLeft;
  engine::Ref<engine::ui::Text> _txtDialog, _txtCharacterName, _txtCharacterNameRight;
  engine::Ref<engine::ui::Image> _imgNextDialog;
  engine::Ref<engine::GameObject> _indicator;
  bool _showDialogAnimated = true;
  float _timePerWord = 0.25f;
  float _delayToClose = 0.5f;
  bool _characterHorizontalAnimation = true;
  float _animationDuration = 0.25f;
  engine::Ease _animationEase = engine::Ease::InFlash;
  float _characterAnimationOffset = 500;
  // Where story lines' texts come from and where a read checkpoint is reported.
  StoryDialogSource* story = nullptr;

  // Fills the editor data from a dialogs file's contents.
  void Use(const DialogsData& data);

  void LoadDialogsState();
  // Opens the game-moment dialog with that id unless the box is busy, no dialog has the id or
  // its uses are spent; an opened dialog counts one use at once.
  DialogShowResult ShowDialog(const std::string& dialogID);
  // Plays a story checkpoint's lines.
  void ShowStoryDialog(const StoryCheckpointData& checkpoint);
  // The tap on the box: the next line, or the close after the last one, once the line is out.
  void Next();
  // Closes whatever the box shows, a story checkpoint without reporting it read.
  void CloseDialog();

  bool DialogIsActive() const { return _dialogIsActive; }
  bool IsDialogVisible() const { return _dialogVisible; }
  bool CanClose() const { return _canClose; }
  // The game-moment dialog on screen; "" for none or a story dialog.
  const std::string& VisibleDialogID() const { return shownID_; }
  // The story checkpoint on screen; null for none or a game-moment dialog.
  const StoryCheckpointData* VisibleStoryCheckpoint() const {
    return _isStoryCheckpointDialog && _dialogVisible ? &_currentCheckpoint : nullptr;
  }

  // The power-up tutorial's dialogue (its enumeration's value) for a dialog id; 0 for others.
  static int GetPowerupDialogStep(const std::string& dialogID);
  // The power-up tutorial's request: the dialog of that dialogue; other values ask for nothing.
  void ShowPowerupTutorialDialog(PowerupTutorialDialogues dialogue, DialogShowResult& result);
  // The dialog of a PvP tutorial step, of a first-time tutorial step; "" for the other steps.
  static const char* PvpTutorialDialogID(PVPTutorialSteps step);
  static const char* FTUEStepDialogID(FTUEStep step);
  // Invasion dialogs waiting for a moment when the story lets a dialog show.
  const std::vector<std::string>& WaitingInvasionDialogs() const { return waitingInvasions_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void EnsureLoaded();
  void PlaceSpeaker(engine::ui::SpriteRef sprite, const engine::Color* tint, const std::string& name, bool left,
                    bool slide);
  void PlaceMomentSpeaker(int line);
  void ShowLine(const std::string& text);
  void OpenLine(const std::string& text);
  void ShowCheckpointLine(int line);
  void HideBox();
  void StopLine();
  engine::Routine Reveal(std::string line);
  void SetCanvas(bool shown);

  // ---- the game's moments, in the order the box follows them
  bool InTutorial() const;
  // A moment shown once per scene: sets its flag (even when the box then refuses) and asks.
  void AskOnce(bool& flag, const char* dialogID);
  void CommandCenterRule(const ZizerizModuleData& room);
  void OnStartGameMoment();
  void OnShowOffStarts();
  void OnStartGameFromShowOff();
  void OnCloseDialogFromOutside();
  void OnRegularUpgrade(ZizerizModuleData& room, int cost);
  void OnSpeedUpUpgrade(ZizerizModuleData& room, int cost);
  void OnGlobalView();
  void OnScoutGoalReached();
  void OnOpenPreBattleDetails(PointLocationData& point);
  void OnBattleWinPopupWasClosed();
  void OnZizerizView();
  void OnRegularUpgradeCompleted(ZizerizModuleData& room);
  void OnInstantUpgrade(ZizerizModuleData& room, int cost);
  void OnFirstScoutingEventHasStarted();
  void OnNotifyDeadDwellersOnBattle();
  void OnMoveDweller(std::string dweller, std::string from, std::string to);
  void OnFighterAttributeNotAllowed();
  void OnRecollectTrainingCompleted(UnitInfoData& dweller);
  engine::Routine AskAfterRealtime(float seconds, std::string dialogID);
  void OnFoodIsNotEnoughForBattle(float foodNeeded);
  void OnPlayerProfileWasCleaned();
  void OnEventHasFinishedWhilePlayerOff(std::string eventUID);
  void OnEventWherePlayerIsHasFinished(GlobalLocationData& location);
  void OnItemWasBrokenAfterBattle();
  void OnShowoffGoBackToZizeriz();
  void OnShowoffExplorersDied();
  void OnBattleWillStart(int battleSeconds);
  void OnBackFromBattle(PointLocationData& point, bool won);
  void OnPvpTutorialDialog(PVPTutorialSteps step);
  void OnFTUEStepApplied(FTUEStep step);
  void OnFTUECompleted();
  void OnFirstTimeMissionsOpen();
  void OnFirstMissionRewardWithItems();
  void OnStartInvasionDialog(std::string dialogID);
  // Asks for an invasion dialog when the story allows one; otherwise it waits for the story.
  void AskInvasionDialog(const std::string& dialogID, bool fromStory);
  void WaitForStory(const std::string& dialogID);
  engine::Routine WaitForStoryNextFrame();

  bool _dialogVisible = false;
  bool _dialogIsActive = false;
  bool _canClose = false;
  DialogObjectData* _currentDialog = nullptr;
  int _index = 0;
  int _parts = 0;
  bool _isStoryCheckpointDialog = false;
  StoryCheckpointData _currentCheckpoint;
  bool _showoffStarted = false;
  std::unordered_map<std::string, DialogObjectData*> _dictionaryGameMomentDialogs;
  engine::Vector2 _originFromLeft, _destinationFromLeft, _originFromRight, _destinationFromRight;

  // Scene flags: each moment of the game that shows once per scene.
  bool _firstZizerizModuleUpgrade = false;
  bool _firstZizerizModuleUpgradeCompleted = false;
  bool _firstTimeAtGlobalView = false;
  bool _firstTimeGoalReached = false;
  bool _firstTimePreBattle = false;
  bool _firstTimeCloseWinBattlePopup = false;
  bool _firstTimeOpenZizerizView = false;
  bool _firstTimeGymBuilding = false;
  bool _firstTimeDinnerHallBuilding = false;
  bool _firstTimeEventOcurred = false;
  bool _firstDeadUnitsOnWonBattle = false;
  bool _firstTimeMoveUnitAtGym = false;
  bool _firstTimeMoveUnitAtDinningHall = false;
  bool _firstTimeMoveUnitAtPrintShop = false;
  bool _firstTimeFighterAttributeNotAllowed = false;
  bool _firstTimeFighterLevelUpCollect = false;
  bool _foodIsNotEnoughForBattle = false;

  bool loaded_ = false;
  // Invasion dialogs that found the box taken when the story let them show: they ask the
  // story again from the next frame (it forgets its requests right after raising them).
  std::vector<std::string> waitingInvasions_;
  bool waitScheduled_ = false;
  std::string shownID_;
  // A tutorial's dialog (PvP or first-time) refused while another showed: the tutorial waits
  // for it, so it comes next.
  std::string tutorialDialogWaiting_;
  engine::RoutineHandle reveal_;
};

}  // namespace burrow
