#pragma once

namespace platform {

class LocalBackend;

// The game's cloud functions, one family a file; the backend registers them all at start.
void RegisterSignInFunctions(LocalBackend& backend);    // account: name change, profile reset, player info, pause time
void RegisterSnapshotFunctions(LocalBackend& backend);  // the player snapshot and the starting state
void RegisterItemFunctions(LocalBackend& backend);      // items and repairs

inline void RegisterGameFunctions(LocalBackend& backend) {
  RegisterSignInFunctions(backend);
  RegisterSnapshotFunctions(backend);
  RegisterItemFunctions(backend);
}

}  // namespace platform
