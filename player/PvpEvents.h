#pragma once

#include <cstdint>

#include "engine/Event.h"

namespace burrow {

// The PvP tutorial's steps; the profile's `pvpTutorialState` holds a member's name.
enum class PVPTutorialSteps : int32_t {
  INACTIVE = 0,
  FIRST_DIALOG = 10,
  GO_TO_GLOBAL_VIEW = 20,
  SECOND_DIALOG = 30,
  GO_TO_PVP_ANTENNA = 40,
  THIRD_DIALOG = 50,
  ENTER_NAME = 60,
  FOURTH_DIALOG = 70,
  SELECT_ENEMY = 80,
  OPEN_PREBATTLE = 90,
  START_BATTLE = 100,
  WAITING_BATTLE_RESULT = 110,
  FIFTH_DIALOG = 120,
  OPEN_LEADERBOARD = 130,
  COMPLETED = 9999,
};

// The PvP tutorial (PVPTutorialManager) sits above the mission guide that stops on its start
// and the dialog box that shows its dialogs; its events are held here and the manager names them.
struct PvpEvents {
  // The PvP tutorial started.
  static inline engine::Event<> PVPTutorialStarted;
  // The tutorial reached one of its dialog steps; it goes on at the box's close.
  static inline engine::Event<PVPTutorialSteps> ShowTutorialDialog;
};

}  // namespace burrow
