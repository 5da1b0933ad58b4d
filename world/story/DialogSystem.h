#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/Singleton.h"
#include "engine/Event.h"
#include "world/story/StoryData.h"

namespace burrow {

// One game-moment dialog: its id (also the preference key of its use count) and how many
// times it may be shown; 0 never shows it.
struct GameMomentDialog {
  std::string ID;
  int MaxUses = 1;
  int Uses = 0;  // loaded from the preferences by LoadDialogsState
};

// The scene's dialog service: shows one game-moment dialog at a time by id and counts its uses.
class DialogSystem : public Singleton<DialogSystem> {
 public:
  // A dialog opened; raised after it became visible.
  static inline engine::Event<>& OnOpen = GameEvents::OnStoryDialogOpen;
  // A shown dialog closed, with its id; raised after it was hidden, so a handler may show the next one.
  static inline engine::Event<std::string>& OnClose = GameEvents::OnStoryDialogClose;

  // The dialogs of the game's moments, set in the scene.
  std::vector<GameMomentDialog> Dialogs;

  // Loads the dialogs' use counts.
  void LoadDialogsState();
  // Shows the dialog with that id, unless another one is visible, none has that id (a
  // warning line), its maximum uses is 0 or its uses are exhausted; a shown dialog counts
  // one use, stored at once.
  void ShowDialog(const std::string& dialogID);
  // Shows a story checkpoint's lines, unless a dialog is visible.
  void ShowStoryDialog(const StoryCheckpointData& checkpoint);
  // The player read the dialog to its end: hides it and raises OnClose (with "" after a story
  // checkpoint, whose end the story hears first). Nothing while none is visible.
  void CloseDialog();

  bool IsDialogVisible() const { return visible_; }
  // The story checkpoint shown, or null.
  const StoryCheckpointData* VisibleStoryCheckpoint() const { return story_ ? &*story_ : nullptr; }
  const std::string& VisibleDialogID() const { return visibleID_; }

 private:
  GameMomentDialog* Find(const std::string& dialogID);

  bool loaded_ = false;
  bool visible_ = false;
  std::string visibleID_;
  std::optional<StoryCheckpointData> story_;
};

}  // namespace burrow
