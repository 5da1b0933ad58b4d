#pragma once

namespace engine {
class GameObject;
}

namespace burrow {

inline constexpr const char* kTutorialHandCanvas = "FTUE Hand Canvas";

// The canvases that float over a dweller's character in the shelter, with the six HUDs that
// drive them: the four training bars with their collect buttons, the name with its Move and
// Inventory buttons, the new-dweller badge and the mood bubble. Part of the character's
// template; the HUDs wake once the template is built. One more canvas holds the tutorial's
// hand over the dweller (kTutorialHandCanvas), for the tutorial's table to take.
void BuildCharacterHUDs(engine::GameObject& character);

}  // namespace burrow
