#pragma once

namespace burrow {

class ErrorManagerPopup;
class ErrorMessagePopup;

// The error screens live in the core, below the sign-in, the player data and the dwellers;
// the game scene hands them what they need of those (the signed-in player, the roster).
void ConnectErrorScreens(ErrorManagerPopup& errorScreen, ErrorMessagePopup& messagePopup);

}  // namespace burrow
