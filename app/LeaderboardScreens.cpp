#include "app/LeaderboardScreens.h"

#include "engine/Engine.h"

namespace burrow {

void BuildLeaderboardScreens(engine::Engine&) {}

}  // namespace burrow
