#pragma once

// Our own stand-in for the hosted game backend: each player's state in SQLite, session
// tickets checked on every call, title data and catalogs read from a data folder, and
// cloud functions that recompute everything from the server's own data.
//
// Calls of one account run one at a time, in the order they came; calls of different
// accounts run side by side. A call that only reads runs on a connection of its own (the
// database in WAL mode), so it never waits behind another account's call; calls that write
// take turns on the one writing connection and commit together: those that arrive while a
// commit is syncing join the next one. Each call is a savepoint of its own there, so a failed
// call leaves nothing behind, and none is answered before its commit is durable (a failed
// commit fails every call of it). A database in memory has the one connection only.
// Player events (analytics) are the exception: those of a call that writes nothing else are
// stored with the next call that does, or within about a second without a sync of their own,
// so that a read-only call costs no sync to disk.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "platform/JsonBackendClient.h"
#include "server/ChatService.h"

namespace platform {

// Player-state keys the backend itself reads and writes; cloud functions share them.
inline constexpr std::string_view kStateVirtualCurrency = "virtualCurrency";      // {"HC": int, "SC": int}
inline constexpr std::string_view kStateInventory = "inventory";                  // [item id, ...]
inline constexpr std::string_view kStateDisplayName = "displayName";              // text
inline constexpr std::string_view kStateTotalSpentUsd = "totalValueToDateInUSD";  // number
inline constexpr std::string_view kStateAppPauseTimeData = "appPauseTimeData";     // {"pauseTime": ms}
// The slices of the player snapshot ("getAllUserData"), each stored as the record the reply
// carries under the same key; HC and SC are kStateVirtualCurrency's, the name is
// kStateDisplayName. A slice that is missing is created from the starting state.
inline constexpr std::string_view kStateCountry = "country";                                    // text
inline constexpr std::string_view kStateItems = "items";                                        // [PlayerItem]
inline constexpr std::string_view kStateAssistantData = "assistantData";                        // AssistantData
inline constexpr std::string_view kStateExplorerTeamData = "explorerTeamData";                  // ExplorerTeamData
inline constexpr std::string_view kStatePlayerProgressData = "playerProgressData";              // PlayerProgressData
inline constexpr std::string_view kStateZizerizProgressData = "zizerizProgressData";            // ZizerizProgressData
inline constexpr std::string_view kStatePlayerDwellersData = "playerDwellersData";              // PlayerDwellersData
inline constexpr std::string_view kStateMarketProgressData = "marketProgressData";              // MarketProgressData
inline constexpr std::string_view kStatePlayerCratesData = "playerCratesData";                  // PlayerCratesData
inline constexpr std::string_view kStateEventSystemProgressData = "playerEventSystemProgressData";
inline constexpr std::string_view kStateFTUEStepsData = "FTUEStepsData";                        // FTUEStepsData
inline constexpr std::string_view kStateTutorialsStatesData = "tutorialsStatesData";            // TutorialsStatesData
inline constexpr std::string_view kStatePlayerAirDropData = "playerAirDropData";                // PlayerAirDropData
inline constexpr std::string_view kStatePlayerMissionsData = "playerMissionsData";              // PlayerMissionsData
inline constexpr std::string_view kStateSmartPacksData = "smartPacksData";                      // SmartPackData
inline constexpr std::string_view kStateSegments = "segments";                                  // [text]
inline constexpr std::string_view kStateRepairWorkshopData = "repairWorkshopData";              // RepairWorkshopData
inline constexpr std::string_view kStateInvasionProgress = "playerInvasionProgress";            // PlayerInvasionProgressData
inline constexpr std::string_view kStatePvpPlayerData = "pvpPlayerData";                        // PvpPlayerData
inline constexpr std::string_view kStatePvpTargetsData = "pvpTargetsData";                      // PvpTargetsData
inline constexpr std::string_view kStatePlayerPowerupsData = "playerPowerupsData";              // PlayerPowerupsData
inline constexpr std::string_view kStatePlayerCraftingData = "playerCraftingData";              // PlayerCraftingData

struct LocalBackendOptions {
  std::string databasePath = ":memory:";  // SQLite file, or ":memory:"
  std::string dataFolder = "data";        // holds title-data/*.json and catalogs/*.json
  std::function<int64_t()> nowMs;         // server time in ms since 1970; empty: the system UTC clock
  std::string seedProfilePath{};          // a profile file every new account starts from; empty: none
  // Developer-only functions (currency credits from nothing, client-asserted purchases, …);
  // off, they refuse with "DEBUG_FUNCTIONS_DISABLED". Never on inside the client.
  bool debugFunctions = false;
  // Seeds every request's draws (with a request counter), so a test gets the same draws for
  // the same calls; none: the platform's entropy source.
  std::optional<uint64_t> randomSeed{};
  // Asked before each commit of calls with how many it carries; false makes the commit fail.
  // For tests of what a failed commit does.
  std::function<bool(size_t calls)> beforeCommit{};
};

// Thrown by a cloud function to answer a script error named `name`.
class CloudScriptError : public std::runtime_error {
 public:
  CloudScriptError(std::string name, std::string message)
      : std::runtime_error(message), name_(std::move(name)), message_(std::move(message)) {}
  const std::string& name() const { return name_; }
  const std::string& message() const { return message_; }

 private:
  std::string name_;
  std::string message_;
};

// Thrown by a cloud function to refuse: the reply record it carries (success false and the
// refusal text) is answered as the function's result, and every write of the function is
// undone. Not a script error: the client reads the record.
class Refusal : public std::runtime_error {
 public:
  explicit Refusal(engine::json::Value reply) : std::runtime_error("refused"), reply_(std::move(reply)) {}
  const engine::json::Value& reply() const { return reply_; }

 private:
  engine::json::Value reply_;
};

// What a cloud function sees: the caller, its arguments, the time, the title data and the
// caller's state. State writes join the request's transaction and are undone when the
// function throws. Valid only during the call, on the thread that made it; the caller's
// account is held for it, so a function must not call back into the backend.
class CloudContext {
 public:
  virtual ~CloudContext() = default;
  virtual const std::string& playerId() const = 0;
  // The request's functionParameter (an object; the client's standard keys included,
  // except "sessionTicket").
  virtual const engine::json::Value& args() const = 0;
  // The server clock, read once per call: a call uses one time throughout.
  virtual int64_t nowMs() const = 0;
  // The call's own draws (seeded per request).
  virtual std::mt19937_64& random() = 0;
  virtual bool debugFunctions() const = 0;
  // The catalog of that version ("Items", "Inapp", "Characters"), or null.
  virtual const std::vector<CatalogItem>* catalog(std::string_view version) const = 0;
  // The server-only settings (server/backend.json in the data folder); an empty object when
  // there are none.
  virtual const engine::json::Value& serverSettings() const = 0;
  // The parsed title-data file `<base>.json`, or null when there is none (or it is broken).
  virtual const engine::json::Value* titleData(std::string_view base) const = 0;
  // A few top-level members of that title data (those it has, as an object), without
  // reading the rest; all of it when it is no object; none when titleData gives none.
  virtual std::optional<engine::json::Value> titleMembers(std::string_view base,
                                                          std::initializer_list<std::string_view> names) const;
  // That title data parsed but not made a Value, for reading a few parts of a large one; none
  // when titleData gives none.
  virtual std::optional<engine::json::LazyValue> titleLazy(std::string_view base) const;
  virtual std::optional<engine::json::Value> Get(std::string_view key) = 0;
  virtual void Set(std::string_view key, const engine::json::Value& value) = 0;
  // The stored value, read only: parsed once and kept for as long as the stored text stays
  // the same, across calls, so that a large slice a call only reads costs no parse and no
  // copy. Null when nothing is stored.
  virtual std::shared_ptr<const engine::json::Value> View(std::string_view key);
  // Get for a value the caller changes: one View parsed is handed over rather than parsed
  // again.
  virtual std::optional<engine::json::Value> Take(std::string_view key) { return Get(key); }
  // Set for a value the caller is done with: it stays parsed for the next View or Take.
  virtual void Put(std::string_view key, engine::json::Value&& value) { Set(key, value); }
  // Put for a value from Take whose only changes are the entries `changed` of its list member
  // `list`: the rest of the stored text is kept rather than compared or written again.
  virtual void PutEntries(std::string_view key, engine::json::Value&& value, std::string_view /*list*/,
                          const std::vector<size_t>& /*changed*/) {
    Put(key, std::move(value));
  }
  // A few members of a large object value, read and written without the rest, so that a
  // small change costs what it changes. GetMembers gives the members of `names` the stored
  // object has (none when nothing is stored; all of a value that is not an object, for the
  // caller to refuse); SetMembers replaces or adds the members of `members` and keeps the rest.
  virtual std::optional<engine::json::Value> GetMembers(std::string_view key,
                                                        std::initializer_list<std::string_view> names);
  virtual void SetMembers(std::string_view key, const engine::json::Value& members);

  // Account-level reads and writes for the sign-in functions. Contexts that don't back them
  // throw std::logic_error.
  struct AccountView {
    std::string id;
    int64_t createdMs = 0;
    std::string googleId;         // linked game-services user, or empty
    std::string androidDeviceId;  // linked Android device, or empty
    bool hasState = false;        // any state is stored for it
  };
  // Deletes every state value of the caller.
  virtual void ClearState() { throw std::logic_error("CloudContext: ClearState is not supported"); }
  // The account with this id, or none.
  virtual std::optional<AccountView> Account(std::string_view /*playerId*/) {
    throw std::logic_error("CloudContext: Account is not supported");
  }
  // A state value of any account (read only).
  virtual std::optional<engine::json::Value> GetOf(std::string_view /*playerId*/, std::string_view /*key*/) {
    throw std::logic_error("CloudContext: GetOf is not supported");
  }
  // Whether an account other than the caller's holds the text `value` under `key`, compared
  // without regard to ASCII case.
  virtual bool OtherAccountHoldsText(std::string_view /*key*/, std::string_view /*value*/) {
    throw std::logic_error("CloudContext: OtherAccountHoldsText is not supported");
  }
  // The raid ratings the leaderboards read: one row per account with a raid record, written
  // in the caller's transaction. Contexts that don't back them throw std::logic_error.
  struct PvpRating {
    std::string accountId;
    std::string displayName;  // name + 2-letter country; "" keeps the row off the leaderboards
    int64_t points = 0;
  };
  // Creates or replaces the caller's row.
  virtual void SetPvpRating(std::string_view /*displayName*/, int64_t /*points*/) { NotSupported("SetPvpRating"); }
  // Renames the caller's row, when it has one.
  virtual void RenamePvpRating(std::string_view /*displayName*/) { NotSupported("RenamePvpRating"); }
  virtual void DeletePvpRating() { NotSupported("DeletePvpRating"); }
  // Takes the caller out of its alliance's member list.
  virtual void DeleteAllianceMembership() { NotSupported("DeleteAllianceMembership"); }
  virtual std::optional<PvpRating> PvpRatingOf(std::string_view /*playerId*/) { NotSupported("PvpRatingOf"); }
  // Rows with a display name, ranked by points (highest first) then account id: `limit` rows
  // from rank `offset`.
  virtual std::vector<PvpRating> RankedPvpRatings(int64_t /*offset*/, int64_t /*limit*/) {
    NotSupported("RankedPvpRatings");
  }
  // How many rows with a display name rank ahead of `points` held by `id`.
  virtual int64_t PvpRatingsAhead(int64_t /*points*/, std::string_view /*id*/) { NotSupported("PvpRatingsAhead"); }

  // Alliances, their members and join requests, written in the caller's transaction.
  // Contexts that don't back them throw std::logic_error.
  struct AllianceRow {
    std::string id;
    std::string name;
    std::string signature;
    int64_t badge = 0;
    int joinMode = 0;  // 0 open, 1 closed, 2 permission
    int64_t createdMs = 0;
  };
  struct AllianceMember {
    std::string accountId;
    std::string allianceId;
    int role = 3;  // 0 leader .. 3 member
    int64_t joinedMs = 0;
  };
  struct AllianceListing {
    AllianceRow alliance;
    int64_t members = 0;
  };
  virtual std::optional<AllianceRow> Alliance(std::string_view /*id*/) { NotSupported("Alliance"); }
  virtual std::optional<AllianceMember> AllianceMembershipOf(std::string_view /*playerId*/) {
    NotSupported("AllianceMembershipOf");
  }
  // By role, then join time.
  virtual std::vector<AllianceMember> AllianceMembers(std::string_view /*allianceId*/) {
    NotSupported("AllianceMembers");
  }
  // Whether an alliance other than `exceptId` has this lower-case name.
  virtual bool AllianceNameTaken(std::string_view /*nameKey*/, std::string_view /*exceptId*/) {
    NotSupported("AllianceNameTaken");
  }
  // Creates or replaces the row (its lower-case name kept with it).
  virtual void PutAlliance(const AllianceRow& /*row*/) { NotSupported("PutAlliance"); }
  // With its members, requests and chat history.
  virtual void DeleteAlliance(std::string_view /*id*/) { NotSupported("DeleteAlliance"); }
  virtual void PutAllianceMember(const AllianceMember& /*member*/) { NotSupported("PutAllianceMember"); }
  virtual void DeleteAllianceMember(std::string_view /*playerId*/) { NotSupported("DeleteAllianceMember"); }
  // Records or renews the caller's request.
  virtual void PutAllianceRequest(std::string_view /*allianceId*/) { NotSupported("PutAllianceRequest"); }
  virtual bool HasAllianceRequest(std::string_view /*allianceId*/, std::string_view /*playerId*/) {
    NotSupported("HasAllianceRequest");
  }
  virtual void DeleteAllianceRequest(std::string_view /*allianceId*/, std::string_view /*playerId*/) {
    NotSupported("DeleteAllianceRequest");
  }
  virtual void DeleteAllianceRequestsOf(std::string_view /*playerId*/) { NotSupported("DeleteAllianceRequestsOf"); }
  // Alliances whose lower-case name contains `text`, most members first, at most `limit`.
  virtual std::vector<AllianceListing> SearchAlliances(std::string_view /*text*/, int64_t /*limit*/) {
    NotSupported("SearchAlliances");
  }
  // Every alliance with fewer than `maxMembers` members.
  virtual std::vector<AllianceListing> AlliancesWithRoom(int64_t /*maxMembers*/) { NotSupported("AlliancesWithRoom"); }
  // The stored message bodies of a channel, oldest first.
  virtual std::vector<std::string> ChatHistory(std::string_view /*channel*/) { NotSupported("ChatHistory"); }
  // A state value of another account, for the few writes one player makes on another's
  // private keys (an alliance kick).
  virtual void SetOf(std::string_view /*playerId*/, std::string_view /*key*/, const engine::json::Value& /*value*/) {
    NotSupported("SetOf");
  }

  // The game-services user whose valid auth code the caller presented last in a link
  // request, or empty: proof that the caller holds that user.
  virtual std::string provenGameServicesUser() const { return {}; }

 private:
  [[noreturn]] static void NotSupported(const char* what) {
    throw std::logic_error(std::string("CloudContext: ") + what + " is not supported");
  }
};

using CloudFunction = std::function<engine::json::Value(CloudContext&)>;

// What a cloud function does with the state. One that reads only is answered beside the
// calls that write, on a connection of its own; should it write after all, it is run again
// from the start as one that writes (its draws and clock the same, what it logged before the
// write logged again).
enum class FunctionAccess { Writes, ReadsOnly };

class LocalBackend {
 public:
  using Options = LocalBackendOptions;

  // Opens (or creates) the database; throws std::runtime_error when it can't.
  explicit LocalBackend(Options options);
  ~LocalBackend();
  LocalBackend(const LocalBackend&) = delete;
  LocalBackend& operator=(const LocalBackend&) = delete;

  // Answers one request: `operation` is an IBackendClient method name, `request` its
  // request record, `sessionTicket` the ticket of a sign-in (ignored for sign-ins).
  // Never throws. Waits while the account's earlier calls run, and for the commit.
  Reply Handle(std::string_view operation, const engine::json::Value& request, std::string_view sessionTicket);

  // How many stored texts (title data, player state) were parsed so far, for tests and
  // benchmarks of what a call reads.
  struct ParseCounts {
    int64_t titles = 0;
    std::map<std::string, int64_t> states;  // by player-state key, over all accounts
  };
  ParseCounts Parses() const;
  // The same without waiting: `done` gets the reply once, on this thread or on the one that
  // ran or committed the call. It must not throw or call back into the backend. A call that
  // waits behind the account's earlier ones goes on through `resume` when given (on a thread
  // of the caller's choosing), else on the thread that finished the one before it.
  void Submit(std::string operation, engine::json::Value request, std::string sessionTicket,
              std::function<void(Reply)> done, std::function<void(std::function<void()>)> resume = {});

  // Adds (or replaces) a cloud function callable through ExecuteCloudScript.
  void RegisterCloudFunction(std::string name, CloudFunction fn, FunctionAccess access = FunctionAccess::Writes);
  // The cloud function registered under `name`, for tools that wrap one; empty when none.
  CloudFunction RegisteredCloudFunction(std::string_view name) const;

  // Bans or unbans an account; false when there is no such account.
  bool SetBanned(std::string_view playFabId, bool banned);

  // A player's state outside any request, for tooling and tests. Set is false when there
  // is no such account.
  std::optional<engine::json::Value> GetPlayerState(std::string_view playFabId, std::string_view key);
  bool SetPlayerState(std::string_view playFabId, std::string_view key, const engine::json::Value& value);

  // Stores the player events still waiting (see above), without a sync of their own. The
  // server calls it when idle; the destructor does too, with a sync. Throws
  // std::runtime_error when the database fails.
  void FlushEvents();

  // A player's stored events, oldest first (the waiting ones are stored first). For tooling
  // and tests.
  struct StoredEvent {
    std::string name;
    engine::json::Value body;
    int64_t atMs = 0;
  };
  std::vector<StoredEvent> PlayerEvents(std::string_view playFabId);

  int64_t Now() const;

  // The chat service of this backend's players; its app id and banned words come from the
  // server settings ("chatAppId", "chatBannedWords").
  ChatService& Chat();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
