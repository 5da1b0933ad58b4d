#pragma once

namespace engine {
class GameObject;
}

namespace burrow {

// The canvases that float over a dweller's character in the shelter, with the six HUDs that
// drive them: the four training bars with their collect buttons, the name with its Move and
// Inventory buttons, the new-dweller badge and the mood bubble. Part of the character's
// template; the HUDs wake once the template is built.
void BuildCharacterHUDs(engine::GameObject& character);

}  // namespace burrow
