// Where a launch may resume the first-time tutorial past the step it was quit at.
#pragma once

#include <set>

#include "backend/records/FTUEStep.h"

namespace burrow::tests {

// A restart never lands past a step not played yet, but for those a launch has done for the
// player: a screen or pop-up that is gone, a view the launch restores, or a result the server
// holds. Any other would skip what the player never did.
inline const std::set<FTUEStep> kDoneByTheLaunch = {
    FTUEStep::FTUE_SHOWOFF_FIRST_DIALOG, FTUEStep::FTUE_SHOWOFF_SECOND_DIALOG,  // the intro is not played again
    FTUEStep::SPEED_UP_REPAIR,                                                  // the repair is the server's
    // A victory's screen, an event's and a crate's pop-up are gone.
    FTUEStep::FIRST_TIME_LOOT, FTUEStep::SECOND_BATTLE_FINISHED, FTUEStep::SECOND_TIME_LOOT,
    FTUEStep::SELECT_EVENT_LOOT, FTUEStep::SELECT_SHOW_ME, FTUEStep::CLOSE_CRATE_REWARDS_POPUP,
    // The view restored is the one the step leads to.
    FTUEStep::SELECT_INTERNAL_VIEW_BACK_BUTTON, FTUEStep::CLOSE_EVENT_LOOT_INVENTORY,
    FTUEStep::BACK_TO_EVENT_INTERNAL_VIEW, FTUEStep::SELECT_BACK_TO_GLOBAL_VIEW_FROM_EVENT,
    FTUEStep::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW_SECOND_TIME,
    // The rest of a recollection begun, or one with nothing left to send.
    FTUEStep::SELECT_UNIT_FOR_BACKPACK_RECOLLECTION, FTUEStep::SELECT_UNIT_INVENTORY_BUTTON,
    FTUEStep::SELECT_ITEM_FOR_STORAGE, FTUEStep::SELECT_SEND_TO_STORAGE, FTUEStep::CLOSE_INVENTORY_AFTER_RECOLLECTION};

}  // namespace burrow::tests
