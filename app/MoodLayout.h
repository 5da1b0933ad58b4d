#pragma once

#include "engine/Object.h"

namespace burrow {

// The mood manager on the roster's object, with its settings from data/characters/moods.json
// (none shows with an unreadable file, logged) and the start element of its flights (the
// resource flights fly them).
void BuildDwellerMoods(engine::GameObject& dwellers);

}  // namespace burrow
