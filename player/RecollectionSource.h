#pragma once

namespace burrow {

// Set while an assistant's collection raises GameEvents::ZizerizModuleRecollection: listeners
// that follow the player's own taps leave it alone.
struct RecollectionSource {
  static inline bool assistant = false;
};

}  // namespace burrow
