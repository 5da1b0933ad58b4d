#pragma once

#include "engine/Event.h"

namespace burrow {

enum class DialogShowResult;

// The repair workshop tutorial (above the dialog box) asks for its four moments through
// these events; the box writes back whether it opened the dialog, so a refused one does not
// leave the tutorial waiting for a close that never comes. Unanswered, the result stays Unknown.
struct RepairTutorialDialogEvents {
  static inline engine::Event<DialogShowResult&> OnBuildRepairWorkshopStart;
  static inline engine::Event<DialogShowResult&> OnBuildRepairWorkshopFinish;
  static inline engine::Event<DialogShowResult&> OnResumeRepairWorkshopTutorial;
  static inline engine::Event<DialogShowResult&> OnRequireSpeedUpRepairWorkshopTutorial;
};

}  // namespace burrow
