#include "app/PillageReportScreens.h"

#include "engine/Engine.h"

namespace burrow {

void BuildPillageReportScreens(engine::Engine&) {}

}  // namespace burrow
