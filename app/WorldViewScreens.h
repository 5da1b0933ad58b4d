#pragma once

#include <vector>

namespace engine {
class Engine;
}

namespace burrow {

class GlobalLocation;
class GlobalLocationsManager;

// The world view's landscape: a location object per location of the map's look-up list, with
// its model, lock, label and tap; the edge marker, the unlock pop-ups and the invasion banner.
// The map's content is the landscape. Returns the locations in the list's order.
std::vector<GlobalLocation*> BuildWorldView(engine::Engine& engine, GlobalLocationsManager& map);

// What the world view uses of the screens above it.
void ConnectWorldViewHooks();

}  // namespace burrow
