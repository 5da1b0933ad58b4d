#pragma once

namespace platform {

class LocalBackend;

// The game's cloud functions, one family a file; the backend registers them all at start.
void RegisterSignInFunctions(LocalBackend& backend);    // account: name change, profile reset, player info, pause time
void RegisterSnapshotFunctions(LocalBackend& backend);  // the player snapshot and the starting state
void RegisterProfileFunctions(LocalBackend& backend);   // resets, currencies, resources bought with HC, tutorial steps
void RegisterMarketFunctions(LocalBackend& backend);    // market slots, crates, lootboxes, offer packs, builders, assistant
void RegisterItemFunctions(LocalBackend& backend);      // items and repairs
void RegisterDwellerFunctions(LocalBackend& backend);   // dwellers and trainings
void RegisterTravelFunctions(LocalBackend& backend);    // backpacks, locations, journeys, travel energy
void RegisterShelterFunctions(LocalBackend& backend);   // rooms: builds, upgrades, speed-ups, production
void RegisterBattleFunctions(LocalBackend& backend);    // battle ends, battle starts, reward-item grants
void RegisterPowerupFunctions(LocalBackend& backend);   // power-up production, loadout, research, tutorial
void RegisterCraftingFunctions(LocalBackend& backend);  // weapon and outfit crafting, its speed-ups
void RegisterMissionFunctions(LocalBackend& backend);   // missions, chapters, story checkpoints, fragments
void RegisterEventFunctions(LocalBackend& backend);     // invasions, generic location events, air drop
void RegisterPvpFunctions(LocalBackend& backend);       // raids: own record, daily bots, settlements, leaderboards
void RegisterAllianceFunctions(LocalBackend& backend);  // alliances: membership, search, edits, join requests, history

inline void RegisterGameFunctions(LocalBackend& backend) {
  RegisterSignInFunctions(backend);
  RegisterSnapshotFunctions(backend);
  RegisterProfileFunctions(backend);
  RegisterMarketFunctions(backend);
  RegisterItemFunctions(backend);
  RegisterDwellerFunctions(backend);
  RegisterTravelFunctions(backend);
  RegisterShelterFunctions(backend);
  RegisterBattleFunctions(backend);
  RegisterPowerupFunctions(backend);
  RegisterCraftingFunctions(backend);
  RegisterMissionFunctions(backend);
  RegisterEventFunctions(backend);
  RegisterPvpFunctions(backend);
  RegisterAllianceFunctions(backend);
}

}  // namespace platform
