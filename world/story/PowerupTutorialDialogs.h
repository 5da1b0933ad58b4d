#pragma once

#include <cstdint>

#include "engine/Event.h"

namespace burrow {

enum class DialogShowResult;

// The power-up tutorial's dialogues; the dialog box shows one dialog id for each.
enum class PowerupTutorialDialogues : int32_t {
  UNDEFINED = 0,
  SUPPLIES_START_BUILD = 1,
  SUPPLIES_READY = 2,
  SUPPLIES_OPEN = 3,
  POWERUP_INFO = 4,
  POWERUP_SPEED_UP = 5,
  POWERUP_EQUIP = 6,
};

// The power-up tutorial (above the dialog box) asks the box for its dialogues through this
// event; the box writes back whether it opened one, so a refused dialog does not leave the
// tutorial waiting for a close that never comes. Unanswered, the result stays Unknown.
struct PowerupTutorialDialogEvents {
  static inline engine::Event<PowerupTutorialDialogues, DialogShowResult&> ShowTutorialDialog;
};

}  // namespace burrow
