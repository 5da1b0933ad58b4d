#include "app/PvpScreens.h"

namespace burrow {

PvpScreenParts BuildPvpScreens(engine::Engine&) { return {}; }

}  // namespace burrow
