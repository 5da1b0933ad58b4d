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
#include "world/story/RepairTutorialDialogs.h"

namespace burrow {

namespace {

std::string Frame() { return std::to_string(engine::Time::frameCount()); }

engine::ui::RectTransform* RectOf(const engine::Ref<engine::ui::Image>& image) {
  return image ? image->GetComponent<engine::ui::RectTransform>() : nullptr;
}

template <class G>
void Enable(const engine::Ref<G>& graphic, bool on) {
  if (graphic) graphic->set_enabled(on);
}

// The repair workshop tutorial's moments and the dialog each shows.
const std::pair<engine::Event<DialogShowResult&>*, const char*> (&RepairTutorialMoments())[4] {
  static const std::pair<engine::Event<DialogShowResult&>*, const char*> moments[] = {
      {&RepairTutorialDialogEvents::OnBuildRepairWorkshopStart, "START_BUILDING_REPAIR_WORKSHOP"},
      {&RepairTutorialDialogEvents::OnBuildRepairWorkshopFinish, "FINISH_BUILDING_REPAIR_WORKSHOP"},
      {&RepairTutorialDialogEvents::OnResumeRepairWorkshopTutorial, "RESUME_REPAIR_WORKSHOP_TUTORIAL"},
      {&RepairTutorialDialogEvents::OnRequireSpeedUpRepairWorkshopTutorial, "SPEED_UP_REPAIR_TUTORIAL"},
  };
  return moments;
}

}  // namespace

DialogsData DialogSystem::LoadDialogs(const std::string& path) {
  bool missing = false;
  std::string error;
  const auto text = engine::ReadWholeFile(path, missing, error);
  if (!text) throw std::runtime_error(missing ? "no dialogs file at " + path : error);
  DialogsData data;
  try {
    data = engine::json::Parse<DialogsData>(*text);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("dialogs: ") + e.what());
  }
  std::unordered_set<std::string> ids;
  for (const DialogObjectData& dialog : data.dialogs) {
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

void DialogSystem::Use(const DialogsData& data) {
  _dialogs = data.dialogs;
  _characterNames.clear();
  _characterSprites.clear();
  _characterColors.clear();
  loaded_ = false;
  _dictionaryGameMomentDialogs.clear();
  _currentDialog = nullptr;
  for (const DialogCharacter& character : data.characters) {
    _characterNames.push_back(character.name);
    const auto& c = character.color;
    _characterColors.push_back(c.size() >= 3 ? engine::Color{c[0], c[1], c[2], 1} : engine::Color::white());
    _characterSprites.push_back(std::make_shared<engine::Sprite>(engine::Sprite{character.name}));
  }
}

void DialogSystem::Awake() {
  SetCanvas(false);
  _dialogIsActive = false;
  if (auto* rect = RectOf(_imgCharacterLeft)) {
    _destinationFromLeft = rect->anchoredPosition();
    _originFromLeft = _destinationFromLeft - engine::Vector2{_characterAnimationOffset, 0};
  }
  if (auto* rect = RectOf(_imgCharacter)) {
    _destinationFromRight = rect->anchoredPosition();
    _originFromRight = _destinationFromRight + engine::Vector2{_characterAnimationOffset, 0};
  }
  GameEvents::OnShowOffStarts.Add(this, [this] { _showoffStarted = true; });
  GameEvents::OnStartGameFromShowOff.Add(this, [this] { _showoffStarted = false; });
  GameEvents::OnCloseDialogFromOutside.Add(this, [this] { CloseDialog(); });
  PowerupTutorialDialogEvents::ShowTutorialDialog.Add(this, &DialogSystem::ShowPowerupTutorialDialog);
  for (const auto& [moment, id] : RepairTutorialMoments()) {
    moment->Add(this, [this, id = id](DialogShowResult& result) { result = ShowDialog(id); });
  }
  GameEvents::OnPlayerProfileWasCleaned.Add(this, [this] {
    for (DialogObjectData& dialog : _dialogs) {
      if (engine::PlayerPrefs::HasKey(dialog.id)) engine::PlayerPrefs::DeleteKey(dialog.id);
      dialog.CurrentUses = 0;
    }
  });
}

void DialogSystem::OnDestroy() {
  GameEvents::OnShowOffStarts.RemoveAll(this);
  GameEvents::OnStartGameFromShowOff.RemoveAll(this);
  GameEvents::OnCloseDialogFromOutside.RemoveAll(this);
  GameEvents::OnPlayerProfileWasCleaned.RemoveAll(this);
  PowerupTutorialDialogEvents::ShowTutorialDialog.Remove(this, &DialogSystem::ShowPowerupTutorialDialog);
  for (const auto& [moment, id] : RepairTutorialMoments()) moment->RemoveAll(this);
}

void DialogSystem::SetCanvas(bool shown) {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) canvas->set_enabled(shown);
}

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
    if (engine::PlayerPrefs::HasKey(dialog.id)) dialog.CurrentUses = engine::PlayerPrefs::GetInt(dialog.id, 0);
    _dictionaryGameMomentDialogs.emplace(dialog.id, &dialog);
  }
  loaded_ = true;
}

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
  if (dialog.maxUses == 0) return DialogShowResult::Spent;
  if (dialog.maxUses > 0 && dialog.CurrentUses >= dialog.maxUses) return DialogShowResult::Spent;
  ++dialog.CurrentUses;
  engine::PlayerPrefs::SetInt(dialog.id, dialog.CurrentUses);
  engine::PlayerPrefs::Save();

  shownID_ = dialog.id;
  _isStoryCheckpointDialog = false;
  _index = 0;
  _parts = static_cast<int>(dialog.parts.size());
  PlaceMomentSpeaker(0);
  OpenLine(dialog.parts.empty() ? std::string() : dialog.parts[0]);
  _dialogVisible = true;
  return DialogShowResult::Opened;
}

void DialogSystem::ShowStoryDialog(const StoryCheckpointData& checkpoint) {
  _currentCheckpoint = checkpoint;
  _isStoryCheckpointDialog = true;
  shownID_.clear();
  _index = 0;
  _parts = static_cast<int>(checkpoint.Dialogs.size());
  _dialogVisible = true;
  if (_parts == 0) {
    // Nothing to read: the checkpoint is done at once rather than leaving an empty box.
    if (story) story->DialogHasFinished(_currentCheckpoint);
    _currentCheckpoint = {};
    _isStoryCheckpointDialog = false;
    HideBox();
    return;
  }
  ShowCheckpointLine(0);
}

void DialogSystem::ShowCheckpointLine(int line) {
  const size_t i = static_cast<size_t>(line);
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
  PlaceSpeaker(nullptr, tint, speaker.DisplayName, speaker.DialogAtLeft, false);
  const std::string uid = _currentCheckpoint.Dialogs[i];
  OpenLine(story ? story->GetDialogTextBasedOnUID(uid) : std::string());
}

void DialogSystem::PlaceMomentSpeaker(int line) {
  const DialogObjectData& dialog = *_currentDialog;
  const size_t i = static_cast<size_t>(line);
  const bool left = i < dialog.showAtLeft.size() && dialog.showAtLeft[i];
  const int index = i < dialog.characterSpriteIndexes.size() ? dialog.characterSpriteIndexes[i] : -1;
  const bool slide = line == 0 && _characterHorizontalAnimation;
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
    if (tint) shown->color = *tint;
  }
  const engine::Ref<engine::ui::Text>& label = left ? _txtCharacterNameRight : _txtCharacterName;
  Enable(_txtCharacterNameRight, left);
  Enable(_txtCharacterName, !left);
  if (label) label->text = name;
  if (!slide) return;
  if (auto* rect = RectOf(shown)) {
    rect->set_anchoredPosition(left ? _originFromLeft : _originFromRight);
    engine::ui::Tween::AnchoredPosition(*rect, left ? _destinationFromLeft : _destinationFromRight,
                                        _animationDuration, _animationEase);
  }
}

void DialogSystem::StopLine() {
  if (reveal_) StopCoroutine(reveal_);
  reveal_ = {};
  CancelInvoke("accept");
}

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

void DialogSystem::OpenLine(const std::string& text) {
  ShowLine(text);
  PlayerData* player = PlayerData::Instance();
  const bool hint = player && player->FTUEInProgress() && shownID_ != "SHOWOFF_START_BATTLE";
  if (_indicator) _indicator->SetActive(hint);
  SetCanvas(true);
  _dialogIsActive = true;
  OnOpen.Invoke();
}

engine::Routine DialogSystem::Reveal(std::string line) {
  if (_txtDialog) _txtDialog->text.clear();
  // Split at every single space: two in a row make an empty word, as the data wrote them.
  std::vector<std::string> words;
  size_t start = 0;
  for (size_t space = line.find(' '); space != std::string::npos; space = line.find(' ', start)) {
    words.push_back(line.substr(start, space - start));
    start = space + 1;
  }
  words.push_back(line.substr(start));
  for (size_t i = 0; i < words.size(); ++i) {
    if (_txtDialog) {
      _txtDialog->text += words[i];
      if (i + 1 < words.size()) _txtDialog->text += ' ';
    }
    co_await engine::WaitForSeconds{_timePerWord};
  }
  reveal_ = {};
  _canClose = true;
  Enable(_imgNextDialog, true);
}

void DialogSystem::Next() {
  if (_showoffStarted) {
    engine::Log::Info("<b>DialogSystem</b> - Show of is started and not finish yet");
    return;
  }
  if (!_canClose || !_dialogVisible) return;
  ++_index;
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
  if (_isStoryCheckpointDialog && story) story->DialogHasFinished(_currentCheckpoint);
  _currentCheckpoint = {};
  _isStoryCheckpointDialog = false;
  HideBox();
}

void DialogSystem::CloseDialog() {
  if (!_dialogVisible) return;
  _index = 0;
  _parts = 0;
  _currentCheckpoint = {};
  _isStoryCheckpointDialog = false;
  HideBox();
}

void DialogSystem::HideBox() {
  StopLine();
  _canClose = false;
  SetCanvas(false);
  _dialogIsActive = false;
  _dialogVisible = false;
  if (_indicator) _indicator->SetActive(false);
  const std::string id = std::exchange(shownID_, {});
  OnClose.Invoke(id);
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

int DialogSystem::GetPowerupDialogStep(const std::string& dialogID) {
  for (const auto& [id, dialogue] : kPowerupDialogs) {
    if (dialogID == id) return static_cast<int>(dialogue);
  }
  return 0;
}

void DialogSystem::ShowPowerupTutorialDialog(PowerupTutorialDialogues dialogue, DialogShowResult& result) {
  for (const auto& [id, known] : kPowerupDialogs) {
    if (known == dialogue) {
      result = ShowDialog(id);
      return;
    }
  }
}

}  // namespace burrow
