#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace burrow {

// A story speaker as the dialog box shows it.
struct StoryCharacterData {
  std::string UID;
  std::string DisplayName;
  engine::ui::SpriteRef SpritePreview;
  bool DialogAtLeft = false;
};

// A story checkpoint's lines: per line the uid of its text and its speaker (absent when the
// story data have none for it).
struct StoryCheckpointData {
  std::string UID;
  std::vector<std::string> Dialogs;
  std::vector<std::optional<StoryCharacterData>> Characters;
};

// What the dialog box needs of the story: a line's text in the player's language (empty when
// there is none) and word that a checkpoint was read to its end.
class StoryDialogSource {
 public:
  virtual ~StoryDialogSource() = default;
  virtual std::string GetDialogTextBasedOnUID(const std::string& uid) const = 0;
  virtual void DialogHasFinished(const StoryCheckpointData& checkpoint) = 0;
};

}  // namespace burrow
