#include "app/PvpTutorialScreens.h"

#include "app/PvpScreens.h"

namespace burrow {

void BuildPvpTutorialScreens(engine::Engine&, const PvpScreenParts&) {}

}  // namespace burrow
