#pragma once

// The shelter's rules that several families run before they read a room: production
// checkpoints, constructions that are due and their completion, what a level change
// recomputes (market updates, repair level slots, the repair tutorial, power-up unlocks),
// and the repair jobs' remaining time and latch. Helpers take and return values; only the
// loaders at the end see the call's context.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "server/LocalBackend.h"

namespace platform::server {
namespace json = engine::json;

// Server-private: {slotId: {"itemInstanceId", "totalSec", "adSpeedups", "readyAtMs"}}, one
// entry per running repair.
inline constexpr std::string_view kStateRepairJobs = "_repairJobs";

// Room types the shelter rules look for.
inline constexpr int kRoomTypeProduction = 1;
inline constexpr int kRoomTypeRepairWorkshop = 9;
inline constexpr int kRoomTypeSuppliesWorkshop = 11;

// The repair tutorial's states that the server sets; it only ever goes up.
enum RepairTutorialState {
  kRepairTutorialRoomStarted = 10,
  kRepairTutorialRoomBuilt = 20,
  kRepairTutorialItemGranted = 40,
  kRepairTutorialRepairStarted = 70,
  kRepairTutorialDone = 80,
};

// The title data the rules read; a missing file reads as empty.
struct ShelterData {
  const json::Value* gameData = nullptr;
  const json::Value* dwellers = nullptr;  // "dwellers": the resource training rows
  const json::Value* powerups = nullptr;  // "powerupData"
  const json::Value& game() const;
};

// The player's slices the rules read and change, with what changed, so that a call writes
// each changed slice once.
struct Shelter {
  json::Value rooms;     // zizerizProgressData
  json::Value dwellers;  // playerDwellersData (read here, never changed); empty when shared
  // playerDwellersData shared read only, for a call that never changes it.
  std::shared_ptr<const json::Value> sharedDwellers;
  const json::Value& Dwellers() const { return sharedDwellers ? *sharedDwellers : dwellers; }
  // The dwellers to change: the call's own copy from then on.
  json::Value& OwnDwellers() {
    if (sharedDwellers) {
      dwellers = *sharedDwellers;
      sharedDwellers.reset();
    }
    return dwellers;
  }
  json::Value market;    // marketProgressData
  json::Value repair;    // repairWorkshopData
  json::Value powerups;  // playerPowerupsData
  bool roomsChanged = false;
  // Rooms taken from the store rather than copied (LoadShelter's takeRooms): storing puts them
  // back, whether changed or not. `roomEdits` are the entries of "modules" changed in place
  // without roomsChanged; those alone are written anew.
  bool roomsTaken = false;
  std::vector<size_t> roomEdits;
  bool marketChanged = false;
  bool repairChanged = false;
  bool powerupsChanged = false;
  // The rooms' level rises of this call; storing the shelter reports them to the story.
  struct LevelRise {
    std::string kindUid;
    int fromLevel = 0;
    int toLevel = 0;
  };
  std::vector<LevelRise> rises;
};

// ---- production

// The resource a PRODUCTION room makes (Food, Money or Gunpowder as numbered); 0 for any
// other room.
int ProductionResource(const json::Value& gameData, const json::Value& room);
// Per hour: the row's own rate plus the dwellers that fit in the room; 0 for rooms that
// produce nothing.
double ProductionRate(const ShelterData& data, const json::Value& room, const json::Value& dwellers);
// The room's stock at `nowMs`: frozen while it builds, capped at the row's maximum.
double Stock(const ShelterData& data, const json::Value& room, const json::Value& dwellers, int64_t nowMs);
// Books the stock so far; run before anything changes the room's rate or building state.
void Checkpoint(const ShelterData& data, json::Value& room, const json::Value& dwellers, int64_t nowMs);

// Server-private: {roomUid: {"kind", "advance"}}, what collections of a room took ahead of
// its production. The client's clock may run a little ahead of ours, so a collection may
// take up to one window of production early; the room's later production repays it first,
// so the window is lent once, not once per call.
inline constexpr std::string_view kStateCollections = "_collections";

struct Collection {
  int64_t credited = 0;
  double roomStock = 0;  // what stays in the room
  double advance = 0;    // credited ahead of production, still owed
};
// A collection of `asked` from a room holding `stock` and owing `advance`, with `window`
// units of early production allowed and `free` room in the store.
Collection Collect(double stock, double advance, double window, double free, int64_t asked);

// ---- constructions

int64_t ConstructionEndMs(const json::Value& room);
// Building, and over within the tolerance.
bool ConstructionDue(const json::Value& room, int64_t nowMs);
// Each entry {"zizeriz_module", "level_required"} has a room of that kind at that level.
bool RequirementsMet(const json::Value& requirements, const json::Value& rooms);
// Builders not held by a construction that is still running.
int64_t FreeBuilders(const json::Value& rooms, int64_t constructorsUnlocked, int64_t nowMs);

// Completes `rooms.modules[index]` (one level up, production booked) and recomputes what
// depends on the level.
void CompleteConstruction(const ShelterData& data, Shelter& shelter, size_t index, int64_t nowMs);
// What a level change of a room of kind `kindUid` recomputes; `roomsBefore` is the layout
// before the change. The rise is noted for the story (StoreShelter reports it); the
// missions count rooms from the stored slices.
void AfterLevelChange(const ShelterData& data, Shelter& shelter, const json::Value& roomsBefore,
                      std::string_view kindUid);
// Completes every room that is due, in slot order; the uids of the rooms completed.
std::vector<std::string> SettleConstructions(const ShelterData& data, Shelter& shelter, int64_t nowMs);

// ---- repairs

// The first room of the repair workshop's type, or null.
const json::Value* RepairRoom(const json::Value& gameData, const json::Value& rooms);
// The share of a job's duration the dwellers in the repair room take off.
double RepairReduction(const json::Value& gameData, const json::Value& rooms);
// The repair slice in its record's shape (missing fields at their empty values).
json::Value NormalizedRepair(const json::Value& repair);
// Adds the level slots the repair room's level has reached, keeping the records in
// game-data order; true when the slice changed.
bool RecomputeRepairSlots(const json::Value& gameData, const json::Value& rooms, json::Value& repair);
// The price and time of bringing an item back to full durability (its catalog rarity's row).
struct RepairTerms {
  int64_t cost = 0;
  int64_t seconds = 0;
};
RepairTerms RepairTermsOf(const json::Value& gameData, const std::vector<CatalogItem>* catalog, const json::Value& item);
// The seconds a running slot still needs, the dwellers' reduction applied; 0 once latched.
double RepairSecondsLeft(const json::Value& gameData, const json::Value& rooms, const json::Value& slot,
                         const json::Value& jobs, int64_t nowMs);
// Run before the number of dwellers in the repair room changes: every running job that is
// ready under the present count stays ready. True when a job was latched.
bool LatchRepairJobs(const json::Value& gameData, const json::Value& rooms, const json::Value& repair,
                     json::Value& jobs, int64_t nowMs);

// ---- power-ups

// Equip slots and unlocked types from the supplies workshop's highest level; unlock levels
// already reached are kept. True when the slice changed.
bool RecomputePowerupUnlocks(const json::Value& powerupData, const json::Value& gameData, const json::Value& rooms,
                             json::Value& powerups);

// ---- the call's side

ShelterData ShelterDataOf(const CloudContext& ctx);
// The shelter's slices (the starting state for missing ones); with `shareDwellers` the
// dwellers are only read (Shelter::Dwellers), never copied. With `takeRooms` the market and
// the power-ups are loaded only when a construction is due at the call's time: such a call
// changes them through SettleConstructions alone, and never reads them otherwise.
Shelter LoadShelter(CloudContext& ctx, bool shareDwellers = false, bool takeRooms = false);
// Writes the slices that changed and reports the level rises to the story.
void StoreShelter(CloudContext& ctx, const Shelter& shelter);
// StoreShelter for a call done changing the rooms: they are handed to the store rather than
// copied, and what the store keeps is returned for the call's last reads.
std::shared_ptr<const json::Value> StoreShelterHandingRooms(CloudContext& ctx, Shelter& shelter);
// Notes `room` (an entry of shelter.rooms) as changed in place alone.
void RoomEdited(Shelter& shelter, const json::Value* room);
// The repair jobs; a stored value of another kind reads as none. A running slot whose job
// lacks its whole time (a state written before jobs were kept, a seeded one) gets it from
// the item, so the dwellers' share counts for it as the client counts it.
json::Value LoadRepairJobs(CloudContext& ctx);

// ---- the room replies' records, every field at its empty value

json::Value EmptyMarket();
json::Value EmptyPowerups();
json::Value EmptyRooms();
// The record most room and dweller-move functions answer; `now` is the call's time.
json::Value ZizerizProgressShape(int64_t nowMs);

}  // namespace platform::server
