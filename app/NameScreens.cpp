#include "app/NameScreens.h"

namespace burrow {

void BuildNameScreens(engine::Engine&) {}

}  // namespace burrow
