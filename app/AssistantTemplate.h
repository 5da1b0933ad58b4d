#pragma once

#include "engine/Engine.h"

namespace burrow {

// The shelter's assistant: its manager and its character's template, a figure of its own
// colour whose first child carries the animator and turns towards where it goes.
void BuildAssistant(engine::Engine& engine);

}  // namespace burrow
