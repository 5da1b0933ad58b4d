#pragma once

#include <string>

namespace engine {

// A picture from the game's assets. Only its name for now; the headless client draws nothing.
struct Sprite {
  std::string name;
};

}  // namespace engine
