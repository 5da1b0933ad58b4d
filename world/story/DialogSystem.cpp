#include "world/story/DialogSystem.h"

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "player/GameSceneManagers.h"
#include "world/story/StoryManager.h"

namespace burrow {

void DialogSystem::LoadDialogsState() {
  for (auto& dialog : Dialogs) dialog.Uses = engine::PlayerPrefs::GetInt(dialog.ID, 0);
  loaded_ = true;
  GameSceneManagers::Announce("DialogSystem");
}

GameMomentDialog* DialogSystem::Find(const std::string& dialogID) {
  for (auto& dialog : Dialogs) {
    if (dialog.ID == dialogID) return &dialog;
  }
  return nullptr;
}

void DialogSystem::ShowDialog(const std::string& dialogID) {
  if (visible_) return;
  // A show before the counts were loaded would count from 0 and overwrite the stored count.
  if (!loaded_) {
    for (auto& dialog : Dialogs) dialog.Uses = engine::PlayerPrefs::GetInt(dialog.ID, 0);
    loaded_ = true;
  }
  GameMomentDialog* dialog = Find(dialogID);
  if (!dialog) {
    engine::Log::Warning("<b>DialogSystem</b> - no dialog with id: " + dialogID);
    return;
  }
  if (dialog->MaxUses <= 0 || dialog->Uses >= dialog->MaxUses) return;
  ++dialog->Uses;
  engine::PlayerPrefs::SetInt(dialog->ID, dialog->Uses);
  engine::PlayerPrefs::Save();
  visible_ = true;
  visibleID_ = dialog->ID;
  OnOpen.Invoke();
}

void DialogSystem::ShowStoryDialog(const StoryCheckpointData& checkpoint) {
  if (visible_) return;
  visible_ = true;
  visibleID_.clear();
  story_ = checkpoint;
  OnOpen.Invoke();
}

void DialogSystem::CloseDialog() {
  if (!visible_) return;
  if (story_) {
    const StoryCheckpointData read = std::move(*story_);
    story_.reset();
    if (StoryManager* story = StoryManager::Instance()) story->DialogHasFinished(read);
  }
  visible_ = false;
  const std::string id = std::move(visibleID_);
  visibleID_.clear();
  OnClose.Invoke(id);
}

}  // namespace burrow
