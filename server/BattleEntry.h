#pragma once

// The battle under way, as its entry opened it. A battle is paid once, for what was played:
// its entry (the food charge on the way in) opens one record, and the battle's end settles
// that record and closes it. A raid's soft currency also waits for the opponent's defeat,
// which the client settles in a separate request, before or after the battle's end.
//
// Stored under "_battle": {"open", "startedPoint" ("" matches any point), "foodPaid",
// "startedMs", "raidSet" (the expiry of the day's targets the raid fields are about),
// "raidDefeated" [target index] (beaten during the open entry, not yet paid), "raidClaim"
// (owed by a won raid whose opponent was not beaten yet, on the closed entry), "raidPaid"
// [target index] (of raidSet, paid once each), "powerupsUsed" [power-up id] (spent during
// the open entry)}.

#include <cstdint>
#include <string_view>

#include "engine/Json.h"
#include "server/LocalBackend.h"

namespace platform::server {
namespace json = engine::json;

inline constexpr std::string_view kStateBattle = "_battle";

// The stored record with every field of its type; a closed, empty one when there is none.
json::Value LoadBattle(CloudContext& ctx);

// An entry at `point` ("" when the charge names none) that paid `paid` food at `now`. An
// entry while one is open restarts its time, and the food paid adds up; a claim left by an
// earlier raid lapses.
void OpenBattleEntry(json::Value& battle, std::string_view point, double paid, int64_t now);
// The record is open, and for `point`.
bool EntryOpenFor(const json::Value& battle, std::string_view point);
void CloseBattleEntry(json::Value& battle);

// Points the raid fields at the day's targets `set`; those of another set are dropped.
void AlignRaidSet(json::Value& battle, int64_t set);
bool RaidPaid(const json::Value& battle, int64_t index);

// A target newly beaten by a settled raid, of `sc` soft currency: noted while an entry is
// open; after the entry's won end it pays what that end claimed, once. The amount owed now.
int64_t NoteRaidDefeat(json::Value& battle, int64_t set, int64_t index, int64_t sc);

// A power-up spent while the entry is open: a win may come that much sooner.
void NotePowerupUsed(json::Value& battle, std::string_view powerupId);

}  // namespace platform::server
