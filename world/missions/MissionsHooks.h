#pragma once

#include <functional>

namespace burrow {

// What the missions reach of the market above them; the game scene connects it. Unset: no
// offers to check.
struct MissionsHooks {
  // The smart packs read the saved active missions and activate the offers tied to them.
  static inline std::function<void()> checkPacksTriggers;

  static void CheckPacksTriggers() {
    if (checkPacksTriggers) checkPacksTriggers();
  }
};

}  // namespace burrow
