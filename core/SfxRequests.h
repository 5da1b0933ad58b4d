#pragma once

#include <functional>
#include <string_view>

namespace burrow {

// Sound effects asked for below the effects manager (ui/services/SoundFxManager), which
// connects itself here while it is awake. An effect is named as its member of `Sfx`
// ("PICK_UP_HC"), the names the sound assets carry too. Without a manager nothing plays.
struct SfxRequests {
  static inline std::function<void(std::string_view sfxName)> play;

  static void Play(std::string_view sfxName) {
    if (play) play(sfxName);
  }
};

}  // namespace burrow
