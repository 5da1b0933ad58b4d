#include "server/LocalBackend.h"
#include "server/SeedProfile.h"

#include "server/GameFunctions.h"
#include "server/ProfileFunctions.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "engine/FileUtil.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "server/ServerState.h"
#include "server/Sha256.h"
#include "server/Sqlite.h"
#include "server/StartingState.h"

namespace platform {
namespace fs = std::filesystem;
namespace json = engine::json;

namespace {

constexpr std::string_view kVersionSuffix = "_16";
constexpr std::string_view kForceUpdateKey = "forceUpdate";
constexpr int64_t kTicketLifetimeMs = 24LL * 60 * 60 * 1000;
// Expired tickets are kept a while so that their holders hear "expired", not "unknown".
constexpr int64_t kExpiredTicketKeptMs = 7LL * 24 * 60 * 60 * 1000;
constexpr int kLiveRevision = 1;
constexpr size_t kMaxIdLength = 128;
constexpr size_t kMaxLookupIds = 100;
constexpr size_t kMaxEventBodyBytes = 256 * 1024;
// Player events are analytics: the newest this many are kept per account.
constexpr int64_t kMaxEventsPerAccount = 1000;
// Events of calls that write nothing else wait for a call that does, or for this many, or
// this long, so that a read-only call costs no sync to disk.
constexpr size_t kEventBatch = 256;
constexpr auto kEventDelay = std::chrono::seconds(1);
constexpr size_t kMaxNameLength = 64;
constexpr size_t kMaxCountedAccounts = 100000;
constexpr std::string_view kGoogleAuthCodePrefix = "authcode:";
constexpr const char* kScriptExceptionName = "JavascriptException";

constexpr int kSchemaVersion = 2;
// Version 1: accounts, their links and tickets, the players' own state and events.
constexpr const char* kSchema = R"sql(
CREATE TABLE accounts (
  id TEXT PRIMARY KEY,
  created_ms INTEGER NOT NULL,
  banned INTEGER NOT NULL DEFAULT 0
) WITHOUT ROWID;
-- An outside id (device, game services, custom) names one account; an account holds at
-- most one id of each kind.
CREATE TABLE links (
  kind TEXT NOT NULL,
  external_id TEXT NOT NULL,
  account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  PRIMARY KEY (kind, external_id)
) WITHOUT ROWID;
CREATE UNIQUE INDEX links_by_account ON links(account_id, kind);
-- Tickets are secrets: only their SHA-256 is kept.
CREATE TABLE tickets (
  hash TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  expires_ms INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX tickets_by_expiry ON tickets(expires_ms);
CREATE TABLE player_state (
  account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY (account_id, key)
) WITHOUT ROWID;
CREATE TABLE events (
  id INTEGER PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  body TEXT NOT NULL,
  at_ms INTEGER NOT NULL
);
)sql";

// Version 2 adds what players share: the raid ratings the leaderboards read, the
// alliances with their members and join requests, and the alliances' chat history.
constexpr const char* kSchemaUpgradeTo2 = R"sql(
-- PvP points of every account that has a PvP record, kept in step with its pvpPlayerData slice.
CREATE TABLE pvp_ratings (
  account_id TEXT PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
  display_name TEXT NOT NULL,      -- name + 2-letter country, as leaderboards show it
  points INTEGER NOT NULL,
  updated_ms INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX pvp_ratings_by_points ON pvp_ratings(points DESC, account_id);
CREATE TABLE alliances (
  id TEXT PRIMARY KEY,             -- also the chat channel id
  name TEXT NOT NULL,
  name_key TEXT NOT NULL UNIQUE,   -- lower-case name, for uniqueness and search
  signature TEXT NOT NULL,
  badge INTEGER NOT NULL,
  join_mode INTEGER NOT NULL,      -- 0 open, 1 closed, 2 permission
  created_ms INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE alliance_members (
  account_id TEXT PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
  alliance_id TEXT NOT NULL REFERENCES alliances(id) ON DELETE CASCADE,
  role INTEGER NOT NULL,           -- 0 leader, 1 coleader, 2 recruiter, 3 member
  joined_ms INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX alliance_members_by_alliance ON alliance_members(alliance_id, role, joined_ms);
CREATE TABLE alliance_requests (
  alliance_id TEXT NOT NULL REFERENCES alliances(id) ON DELETE CASCADE,
  account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  at_ms INTEGER NOT NULL,
  PRIMARY KEY (alliance_id, account_id)
) WITHOUT ROWID;
-- Messages published with the web-hook flag in alliance channels.
CREATE TABLE chat_messages (
  id INTEGER PRIMARY KEY,
  channel TEXT NOT NULL,
  body TEXT NOT NULL,              -- the chat record's JSON text as published
  at_ms INTEGER NOT NULL
);
CREATE INDEX chat_messages_by_channel ON chat_messages(channel, id);
)sql";

// Every store transaction ever redeemed, so that none is credited twice: the player's own
// ledger keeps only its last entries and goes with a profile reset. Databases made before
// it get it when opened.
constexpr const char* kRedeemedPurchasesSchema = R"sql(
CREATE TABLE IF NOT EXISTS redeemed_purchases (
  transaction_id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  item_id TEXT NOT NULL,
  at_ms INTEGER NOT NULL
) WITHOUT ROWID;
)sql";

enum class LinkKind { Android, IOS, Custom, Google, GameCenter };

const char* KindKey(LinkKind kind) {
  switch (kind) {
    case LinkKind::Android:
      return "android";
    case LinkKind::IOS:
      return "ios";
    case LinkKind::Custom:
      return "custom";
    case LinkKind::Google:
      return "google";
    case LinkKind::GameCenter:
      return "gamecenter";
  }
  return "?";
}

const char* KindLabel(LinkKind kind) {
  switch (kind) {
    case LinkKind::Android:
      return "Android device id";
    case LinkKind::IOS:
      return "iOS device id";
    case LinkKind::Custom:
      return "custom id";
    case LinkKind::Google:
      return "game-services account";
    case LinkKind::GameCenter:
      return "Game Center account";
  }
  return "id";
}

// A request answered with a backend error; everything it wrote is rolled back.
struct Failure {
  BackendError error;
};

[[noreturn]] void Fail(BackendErrorCode code, std::string message) {
  throw Failure{MakeBackendError(code, std::move(message))};
}

// Outside text echoed in a message, cut to a sane length.
std::string Quote(std::string_view text) {
  constexpr size_t kMax = 64;
  std::string out = "'";
  out += text.substr(0, kMax);
  if (text.size() > kMax) out += "...";
  return out + "'";
}

// A cloud-function or event name: 1 to 64 letters, digits or '_'.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxNameLength &&
         std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

void CheckId(std::string_view field, const std::string& id) {
  if (id.empty()) Fail(BackendErrorCode::InvalidParams, std::string(field) + " is required");
  if (id.size() > kMaxIdLength) Fail(BackendErrorCode::InvalidParams, std::string(field) + " is too long");
  for (unsigned char c : id) {
    if (c < ' ' || c == 0x7f) Fail(BackendErrorCode::InvalidParams, std::string(field) + " holds control characters");
  }
}

// Stand-in for the identity provider: "authcode:<googleUserId>".
std::string GoogleUserFromAuthCode(const std::string& code) {
  const auto bad = [] {
    Fail(BackendErrorCode::InvalidGoogleToken, "The game-services authorization code is not valid");
  };
  if (!code.starts_with(kGoogleAuthCodePrefix)) bad();
  std::string user = code.substr(kGoogleAuthCodePrefix.size());
  if (user.empty() || user.size() > kMaxIdLength) bad();
  for (unsigned char c : user) {
    if (c <= ' ' || c > '~') bad();
  }
  return user;
}

template <class T>
T Decode(std::string_view operation, const json::Value& request) {
  try {
    return json::FromValue<T>(request);
  } catch (const json::JsonError& e) {
    Fail(BackendErrorCode::InvalidParams, "Invalid " + std::string(operation) + " request: " + e.what());
  }
}

// The parameter object of a cloud-function call keeps its key order.
template <>
ExecuteCloudScriptRequest Decode<ExecuteCloudScriptRequest>(std::string_view operation, const json::Value& request) {
  try {
    return CloudScriptRequestFromValue(request);
  } catch (const json::JsonError& e) {
    Fail(BackendErrorCode::InvalidParams, "Invalid " + std::string(operation) + " request: " + e.what());
  }
}

template <class T>
json::Value Out(const T& record) {
  return json::Value(json::ToValue(record));
}

int IntOrZero(const json::Value* v) {
  if (!v || !v->is_number_integer()) return 0;
  const auto n = v->get<int64_t>();
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(n);
}

const json::Value* Member(const json::Value& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

int64_t SystemNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::vector<fs::path> JsonFilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    engine::Log::Warning("Local backend: no folder '" + folder.string() + "'");
    return files;
  }
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
  }
  if (ec) engine::Log::Error("Local backend: folder '" + folder.string() + "' could not be read: " + ec.message());
  std::sort(files.begin(), files.end());
  return files;
}

// The file's text as `convert` turns it; none (logged) when it can't be read or isn't JSON.
template <class Convert>
auto ReadJsonFileAs(const fs::path& file, Convert convert) -> std::optional<decltype(convert(std::string_view{}))> {
  bool missing = false;
  std::string error;
  const auto text = engine::ReadWholeFile(file, missing, error);
  if (!text) {
    engine::Log::Error("Local backend: '" + file.string() + "' could not be read: " + (missing ? "missing" : error));
    return std::nullopt;
  }
  try {
    return convert(*text);
  } catch (const json::JsonError& e) {
    engine::Log::Error("Local backend: '" + file.string() + "' is left out: " + e.what());
    return std::nullopt;
  }
}

// The file's JSON as the compact text a parsed value writes.
std::optional<std::string> ReadCompactJsonFile(const fs::path& file) {
  return ReadJsonFileAs(file, [](std::string_view text) { return json::CompactText(text); });
}

std::optional<json::Value> ReadJsonFile(const fs::path& file) {
  return ReadJsonFileAs(file, [](std::string_view text) { return json::ParseValue(text); });
}

}  // namespace

// ---------------------------------------------------------------- the backend's inside

struct LocalBackend::Impl {
  // Decodes the request record and calls the operation's member of the same name.
  using Handler = json::Value (*)(Impl& impl, const std::string& player, const json::Value& request);
  struct Operation {
    std::string_view name;
    bool signIn;
    Handler handler;
  };
  static const std::vector<Operation>& Operations();

  class Context;

  explicit Impl(Options opts) : options(std::move(opts)), db(options.databasePath) {
    OpenSchema();
    LoadTitleData(fs::path(options.dataFolder) / "title-data");
    if (!options.seedProfilePath.empty()) seedProfile = LoadSeedProfile(options.seedProfilePath);
    LoadCatalogs(fs::path(options.dataFolder) / "catalogs");
    LoadServerSettings(fs::path(options.dataFolder) / "server" / "backend.json");
  }

  // Optional: every setting has a default where it is used.
  void LoadServerSettings(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return;
    auto value = ReadJsonFile(file);
    if (value && value->is_object()) {
      serverSettings = std::move(*value);
    } else if (value) {
      engine::Log::Warning("Local backend: '" + file.string() + "' is not a JSON object; the defaults apply");
    }
  }

  int64_t Now() const { return options.nowMs ? options.nowMs() : SystemNowMs(); }

  uint64_t RequestSeed() {
    ++requestCount;
    if (options.randomSeed) return *options.randomSeed * 0x9E3779B97F4A7C15ULL + requestCount;
    return (static_cast<uint64_t>(entropy()) << 32) ^ entropy();
  }

  // ---- set-up

  void OpenSchema() {
    db.Exec("PRAGMA foreign_keys = ON");
    if (options.databasePath != ":memory:" && !options.databasePath.empty()) db.Exec("PRAGMA journal_mode = WAL");
    // An answered request must survive a crash of the machine, not only of the process.
    db.Exec("PRAGMA synchronous = FULL");
    db.Run("BEGIN IMMEDIATE");
    try {
      auto version = db.Prepare("PRAGMA user_version");
      const int64_t found = version.Step() ? version.Int(0) : 0;
      if (found < 0 || found > kSchemaVersion) {
        throw sqlite::Error("database '" + options.databasePath + "' has schema version " + std::to_string(found) +
                            ", this backend knows " + std::to_string(kSchemaVersion));
      }
      // A new database runs every step; an older one the steps it lacks, its data kept.
      if (found < 1) db.Exec(kSchema);
      if (found < 2) db.Exec(kSchemaUpgradeTo2);
      if (found != kSchemaVersion) db.Exec(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
      // For keeping each account's newest events; databases made before it get it here.
      db.Exec("CREATE INDEX IF NOT EXISTS events_by_account ON events(account_id, id)");
      db.Exec(kRedeemedPurchasesSchema);
      db.Run("COMMIT");
    } catch (...) {
      Rollback();
      throw;
    }
  }

  void LoadTitleData(const fs::path& folder) {
    for (const fs::path& file : JsonFilesIn(folder)) {
      auto text = ReadCompactJsonFile(file);
      if (!text) continue;
      const std::string base = file.stem().string();
      const std::string key = base == kForceUpdateKey ? base : base + std::string(kVersionSuffix);
      // The hosted backend hands title data out as texts, so the client gets JSON in JSON.
      titleText[key] = std::move(*text);
      titleKeys[base] = key;
    }
  }

  void LoadCatalogs(const fs::path& folder) {
    for (const fs::path& file : JsonFilesIn(folder)) {
      auto value = ReadJsonFile(file);
      if (!value) continue;
      try {
        if (!value->is_array()) throw json::JsonError(std::string("expected a list, got ") + value->type_name());
        auto items = json::FromValue<std::vector<CatalogItem>>(*value);
        for (size_t i = 0; i < items.size(); ++i) {
          if (items[i].itemId.empty()) throw json::JsonError("item " + std::to_string(i) + " has no itemId");
        }
        catalogs[file.stem().string()] = std::move(items);
      } catch (const json::JsonError& e) {
        engine::Log::Error("Local backend: catalog '" + file.string() + "' is left out: " + e.what());
      }
    }
  }

  // ---- requests

  Reply Handle(std::string_view operation, const json::Value& request, std::string_view sessionTicket) {
    Reply reply;
    try {
      const auto& ops = Operations();
      const auto op = std::find_if(ops.begin(), ops.end(), [&](const Operation& o) { return o.name == operation; });
      if (op == ops.end()) Fail(BackendErrorCode::InvalidParams, "Unknown operation " + Quote(operation));
      if (!request.is_object()) {
        Fail(BackendErrorCode::InvalidParams, "The request of " + std::string(operation) + " must be a JSON object");
      }
      db.Run("BEGIN IMMEDIATE");
      requestEvents.clear();
      const int64_t changesBefore = db.TotalChanges();
      const size_t pendingBefore = pendingEvents.size();
      try {
        const std::string player = op->signIn ? std::string() : Authenticate(sessionTicket);
        reply.result = op->handler(*this, player, request);
        if (pendingEvents.empty()) pendingSince = std::chrono::steady_clock::now();
        std::move(requestEvents.begin(), requestEvents.end(), std::back_inserter(pendingEvents));
        requestEvents.clear();
        // A call that writes commits with a sync anyway: the waiting events go with it.
        const bool withThisCall = !pendingEvents.empty() && db.TotalChanges() != changesBefore;
        auto counts = withThisCall ? StoreEvents() : decltype(StoreEvents()){};
        db.Run("COMMIT");
        if (withThisCall) EventsStored(std::move(counts));
      } catch (...) {
        pendingEvents.resize(std::min(pendingEvents.size(), pendingBefore));
        requestEvents.clear();
        Rollback();
        throw;
      }
      if (pendingEvents.size() >= kEventBatch ||
          (!pendingEvents.empty() && std::chrono::steady_clock::now() - pendingSince >= kEventDelay)) {
        FlushEventsQuietly();
      }
    } catch (const Failure& f) {
      reply.error = f.error;
      reply.result = nullptr;
    } catch (const std::exception& e) {
      engine::Log::Error("Local backend: " + std::string(operation) + " failed: " + e.what());
      reply.error =
          MakeBackendError(BackendErrorCode::InternalServerError, "The local backend failed: " + std::string(e.what()));
      reply.result = nullptr;
    } catch (...) {
      engine::Log::Error("Local backend: " + std::string(operation) + " failed");
      reply.error = MakeBackendError(BackendErrorCode::InternalServerError, "The local backend failed");
      reply.result = nullptr;
    }
    return reply;
  }

  void Rollback() noexcept {
    try {
      db.Run("ROLLBACK");
    } catch (const std::exception& e) {
      // SQLite may already have rolled back by itself after a hard error.
      engine::Log::Warning(std::string("Local backend: rollback: ") + e.what());
    }
  }

  std::string Authenticate(std::string_view ticket) {
    if (ticket.empty()) Fail(BackendErrorCode::NotAuthenticated, "This request needs a session ticket");
    auto st = db.Prepare(
        "SELECT t.account_id, t.expires_ms, a.banned FROM tickets t JOIN accounts a ON a.id = t.account_id "
        "WHERE t.hash = ?");
    st.Bind(1, Sha256Hex(ticket));
    if (!st.Step()) Fail(BackendErrorCode::NotAuthenticated, "The session ticket is not valid");
    if (st.Int(1) <= Now()) Fail(BackendErrorCode::AuthTokenExpired, "The session ticket has expired");
    if (st.Int(2) != 0) Fail(BackendErrorCode::AccountBanned, "The account is banned");
    return st.Text(0);
  }

  // ---- accounts, links, tickets

  std::string RandomHex(size_t bytes, bool upper) {
    static constexpr char kLower[] = "0123456789abcdef";
    static constexpr char kUpper[] = "0123456789ABCDEF";
    const char* digits = upper ? kUpper : kLower;
    std::string out;
    out.reserve(bytes * 2);
    while (out.size() < bytes * 2) {
      uint32_t word = entropy();
      for (int i = 0; i < 4 && out.size() < bytes * 2; ++i, word >>= 8) {
        out.push_back(digits[(word >> 4) & 15]);
        out.push_back(digits[word & 15]);
      }
    }
    return out;
  }

  std::optional<std::string> FindLink(LinkKind kind, const std::string& id) {
    auto st = db.Prepare("SELECT account_id FROM links WHERE kind = ? AND external_id = ?");
    st.Bind(1, KindKey(kind)).Bind(2, id);
    if (!st.Step()) return std::nullopt;
    return st.Text(0);
  }

  std::optional<std::string> LinkOf(const std::string& player, LinkKind kind) {
    auto st = db.Prepare("SELECT external_id FROM links WHERE account_id = ? AND kind = ?");
    st.Bind(1, player).Bind(2, KindKey(kind));
    if (!st.Step()) return std::nullopt;
    return st.Text(0);
  }

  void AddLink(const std::string& player, LinkKind kind, const std::string& id) {
    db.Prepare("INSERT INTO links (kind, external_id, account_id) VALUES (?, ?, ?)")
        .Bind(1, KindKey(kind))
        .Bind(2, id)
        .Bind(3, player)
        .Run();
  }

  void RemoveLink(LinkKind kind, const std::string& id) {
    db.Prepare("DELETE FROM links WHERE kind = ? AND external_id = ?").Bind(1, KindKey(kind)).Bind(2, id).Run();
  }

  bool AccountExists(std::string_view player) {
    auto st = db.Prepare("SELECT 1 FROM accounts WHERE id = ?");
    st.Bind(1, player);
    return st.Step();
  }

  // Every slice the account does not hold yet, from the starting state: a call made before
  // the first snapshot (a rename, a battle) sees the player as the snapshot would.
  void WriteStartingState(const std::string& player);

  std::string CreateAccount() {
    for (int attempt = 0; attempt < 8; ++attempt) {
      std::string id = RandomHex(8, true);
      if (AccountExists(id)) continue;
      db.Prepare("INSERT INTO accounts (id, created_ms) VALUES (?, ?)").Bind(1, id).Bind(2, Now()).Run();
      if (seedProfile) {
        const json::Value state = SeededState(*seedProfile, Now());
        for (auto it = state.begin(); it != state.end(); ++it) SetState(id, it.key(), it.value());
      }
      WriteStartingState(id);
      return id;
    }
    throw std::runtime_error("no free account id found");
  }

  std::string NewTicket(const std::string& player) {
    db.Prepare("DELETE FROM tickets WHERE expires_ms < ?").Bind(1, Now() - kExpiredTicketKeptMs).Run();
    std::string ticket = RandomHex(32, false);
    db.Prepare("INSERT INTO tickets (hash, account_id, expires_ms) VALUES (?, ?, ?)")
        .Bind(1, Sha256Hex(ticket))
        .Bind(2, player)
        .Bind(3, Now() + kTicketLifetimeMs)
        .Run();
    return ticket;
  }

  json::Value SignIn(LinkKind kind, const std::string& id, bool createAccount, const CombinedInfoRequest& info) {
    std::optional<std::string> player = FindLink(kind, id);
    bool created = false;
    if (!player) {
      if (!createAccount) {
        Fail(BackendErrorCode::AccountNotFound, std::string("No account has this ") + KindLabel(kind));
      }
      player = CreateAccount();
      AddLink(*player, kind, id);
      created = true;
    }
    auto banned = db.Prepare("SELECT banned FROM accounts WHERE id = ?");
    banned.Bind(1, *player);
    if (banned.Step() && banned.Int(0) != 0) Fail(BackendErrorCode::AccountBanned, "The account is banned");

    LoginResult result;
    result.playFabId = *player;
    result.sessionTicket = NewTicket(*player);
    result.newlyCreated = created;
    result.infoResultPayload = Combined(*player, info);
    return Out(result);
  }

  void Link(const std::string& player, LinkKind kind, const std::string& id, bool forceLink) {
    const std::optional<std::string> owner = FindLink(kind, id);
    if (owner == player) return;
    if (owner) {
      if (!forceLink) {
        Fail(BackendErrorCode::LinkedAccountAlreadyClaimed,
             std::string("This ") + KindLabel(kind) + " is already linked to another account");
      }
      RemoveLink(kind, id);
    }
    if (const auto current = LinkOf(player, kind)) {
      if (!forceLink) {
        Fail(BackendErrorCode::AccountAlreadyLinked,
             std::string("The account is already linked to another ") + KindLabel(kind));
      }
      RemoveLink(kind, *current);
    }
    AddLink(player, kind, id);
  }

  // ---- player state

  std::optional<json::Value> GetState(const std::string& player, std::string_view key) {
    auto st = db.Prepare("SELECT value FROM player_state WHERE account_id = ? AND key = ?");
    st.Bind(1, player).Bind(2, key);
    if (!st.Step()) return std::nullopt;
    try {
      return json::ParseValue(st.Text(0));
    } catch (const json::JsonError& e) {
      throw std::runtime_error("stored state " + Quote(key) + " of " + player + " is broken: " + e.what());
    }
  }

  void SetState(const std::string& player, std::string_view key, const json::Value& value) {
    if (key.empty()) throw std::invalid_argument("a player-state key may not be empty");
    db.Prepare(
          "INSERT INTO player_state (account_id, key, value) VALUES (?, ?, ?) "
          "ON CONFLICT (account_id, key) DO UPDATE SET value = excluded.value")
        .Bind(1, player)
        .Bind(2, key)
        .Bind(3, value.dump())
        .Run();
  }

  void ClearState(const std::string& player) {
    db.Prepare("DELETE FROM player_state WHERE account_id = ?").Bind(1, player).Run();
  }

  bool OtherAccountHoldsText(const std::string& player, std::string_view key, std::string_view value) {
    auto st = db.Prepare(
        "SELECT 1 FROM player_state WHERE key = ? AND account_id <> ? AND lower(value) = lower(?) LIMIT 1");
    st.Bind(1, key).Bind(2, player).Bind(3, json::Value(std::string(value)).dump());
    return st.Step();
  }

  // ---- state players share

  void SetPvpRating(const std::string& player, std::string_view displayName, int64_t points, int64_t atMs) {
    db.Prepare(
          "INSERT INTO pvp_ratings (account_id, display_name, points, updated_ms) VALUES (?, ?, ?, ?) "
          "ON CONFLICT (account_id) DO UPDATE SET display_name = excluded.display_name, points = excluded.points, "
          "updated_ms = excluded.updated_ms")
        .Bind(1, player)
        .Bind(2, displayName)
        .Bind(3, points)
        .Bind(4, atMs)
        .Run();
  }

  void RenamePvpRating(const std::string& player, std::string_view displayName, int64_t atMs) {
    db.Prepare("UPDATE pvp_ratings SET display_name = ?, updated_ms = ? WHERE account_id = ?")
        .Bind(1, displayName)
        .Bind(2, atMs)
        .Bind(3, player)
        .Run();
  }

  void DeletePvpRating(const std::string& player) {
    db.Prepare("DELETE FROM pvp_ratings WHERE account_id = ?").Bind(1, player).Run();
  }

  void DeleteAllianceMembership(const std::string& player) {
    db.Prepare("DELETE FROM alliance_members WHERE account_id = ?").Bind(1, player).Run();
  }

  std::optional<CloudContext::PvpRating> PvpRatingOf(std::string_view player) {
    auto st = db.Prepare("SELECT display_name, points FROM pvp_ratings WHERE account_id = ?");
    st.Bind(1, player);
    if (!st.Step()) return std::nullopt;
    return CloudContext::PvpRating{std::string(player), st.Text(0), st.Int(1)};
  }

  std::vector<CloudContext::PvpRating> RankedPvpRatings(int64_t offset, int64_t limit) {
    std::vector<CloudContext::PvpRating> rows;
    if (limit <= 0) return rows;
    auto st = db.Prepare(
        "SELECT account_id, display_name, points FROM pvp_ratings WHERE display_name <> '' "
        "ORDER BY points DESC, account_id LIMIT ? OFFSET ?");
    st.Bind(1, limit).Bind(2, std::max<int64_t>(offset, 0));
    while (st.Step()) rows.push_back({st.Text(0), st.Text(1), st.Int(2)});
    return rows;
  }

  int64_t PvpRatingsAhead(int64_t points, std::string_view id) {
    auto st = db.Prepare(
        "SELECT count(*) FROM pvp_ratings WHERE display_name <> '' AND (points > ? OR (points = ? AND account_id < ?))");
    st.Bind(1, points).Bind(2, points).Bind(3, id);
    return st.Step() ? st.Int(0) : 0;
  }

  std::optional<CloudContext::AccountView> AccountOf(std::string_view id) {
    auto st = db.Prepare("SELECT created_ms FROM accounts WHERE id = ?");
    st.Bind(1, id);
    if (!st.Step()) return std::nullopt;
    CloudContext::AccountView view;
    view.id = std::string(id);
    view.createdMs = st.Int(0);
    view.googleId = LinkOf(view.id, LinkKind::Google).value_or("");
    view.androidDeviceId = LinkOf(view.id, LinkKind::Android).value_or("");
    auto state = db.Prepare("SELECT 1 FROM player_state WHERE account_id = ? LIMIT 1");
    state.Bind(1, view.id);
    view.hasState = state.Step();
    return view;
  }

  // Kept with the request; stored when it succeeds (see Handle).
  void AddEvent(const std::string& player, std::string_view name, const json::Value& body) {
    requestEvents.push_back({player, std::string(name), body.dump(), Now()});
  }

  // Inside the running transaction. Returns the accounts' event counts, for EventsStored once
  // the transaction is committed.
  std::vector<std::pair<std::string, int64_t>> StoreEvents() {
    std::vector<std::pair<std::string, int64_t>> counts;
    for (const PendingEvent& e : pendingEvents) {
      auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == e.account; });
      if (it == counts.end()) it = counts.insert(counts.end(), {e.account, StoredEventCount(e.account)});
      db.Prepare("INSERT INTO events (account_id, name, body, at_ms) VALUES (?, ?, ?, ?)")
          .Bind(1, e.account)
          .Bind(2, e.name)
          .Bind(3, e.body)
          .Bind(4, e.atMs)
          .Run();
      ++it->second;
    }
    // Only the oldest beyond the cap are visited, not all that stay.
    for (auto& [account, count] : counts) {
      if (count <= kMaxEventsPerAccount) continue;
      db.Prepare(
            "DELETE FROM events WHERE id IN "
            "(SELECT id FROM events WHERE account_id = ? ORDER BY id LIMIT ?)")
          .Bind(1, account)
          .Bind(2, count - kMaxEventsPerAccount)
          .Run();
      count = kMaxEventsPerAccount;
    }
    return counts;
  }

  int64_t StoredEventCount(const std::string& account) {
    if (const auto it = eventCounts.find(account); it != eventCounts.end()) return it->second;
    auto st = db.Prepare("SELECT count(*) FROM events WHERE account_id = ?");
    st.Bind(1, account);
    return st.Step() ? st.Int(0) : 0;
  }

  void EventsStored(std::vector<std::pair<std::string, int64_t>> counts) {
    if (eventCounts.size() > kMaxCountedAccounts) eventCounts.clear();  // counted again when needed
    for (auto& [account, count] : counts) eventCounts[std::move(account)] = count;
    pendingEvents.clear();
  }

  // A transaction of their own. Unless `sync`, it reaches the disk with the next commit that
  // syncs (or the next checkpoint): it survives the process, not the machine, until then.
  void FlushEvents(bool sync) {
    if (pendingEvents.empty()) return;
    if (!sync) db.Run("PRAGMA synchronous = NORMAL");
    struct FullAgain {
      Impl& impl;
      bool active;
      ~FullAgain() {
        if (!active) return;
        try {
          impl.db.Run("PRAGMA synchronous = FULL");
        } catch (const std::exception& e) {
          engine::Log::Error(std::string("Local backend: could not turn full sync back on: ") + e.what());
        }
      }
    } fullAgain{*this, !sync};
    db.Run("BEGIN IMMEDIATE");
    try {
      auto counts = StoreEvents();
      db.Run("COMMIT");
      EventsStored(std::move(counts));
    } catch (...) {
      Rollback();
      throw;
    }
  }

  // After an answered call: a failure here is the events', not the call's.
  void FlushEventsQuietly() noexcept {
    try {
      FlushEvents(false);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Local backend: player events could not be stored: ") + e.what());
      // Bounded while the database fails: the oldest go.
      if (pendingEvents.size() > 4 * kEventBatch) {
        pendingEvents.erase(pendingEvents.begin(), pendingEvents.end() - static_cast<ptrdiff_t>(kEventBatch));
      }
    }
  }

  std::map<std::string, int> Currencies(const std::string& player) {
    const json::Value stored = GetState(player, kStateVirtualCurrency).value_or(json::Value::object());
    return {{"HC", IntOrZero(Member(stored, "HC"))}, {"SC", IntOrZero(Member(stored, "SC"))}};
  }

  std::map<std::string, std::string> TitleData(const std::vector<std::string>& keys) const {
    if (keys.empty()) return titleText;
    std::map<std::string, std::string> out;
    for (const auto& key : keys) {
      if (const auto it = titleText.find(key); it != titleText.end()) out.insert(*it);
    }
    return out;
  }

  CombinedInfo Combined(const std::string& player, const CombinedInfoRequest& ask) {
    CombinedInfo info;
    if (ask.getUserAccountInfo) {
      UserAccountInfo account;
      account.playFabId = player;
      auto created = db.Prepare("SELECT created_ms FROM accounts WHERE id = ?");
      created.Bind(1, player);
      if (created.Step()) account.created = created.Int(0);
      account.googleId = LinkOf(player, LinkKind::Google).value_or("");
      account.androidDeviceId = LinkOf(player, LinkKind::Android).value_or("");
      account.customId = LinkOf(player, LinkKind::Custom).value_or("");
      info.accountInfo = std::move(account);
    }
    if (ask.getTitleData) info.titleData = TitleData(ask.titleDataKeys);
    if (ask.getUserVirtualCurrency) info.userVirtualCurrency = Currencies(player);
    if (ask.getPlayerProfile) {
      PlayerProfileInfo profile;
      if (auto name = GetState(player, kStateDisplayName); name && name->is_string()) {
        profile.displayName = name->get<std::string>();
      }
      if (auto spent = GetState(player, kStateTotalSpentUsd); spent && spent->is_number()) {
        profile.totalValueToDateInUSD = spent->get<double>();
      }
      info.playerProfile = std::move(profile);
    }
    return info;
  }

  const std::vector<CatalogItem>& Catalog(const std::string& version) const {
    if (version.size() > kVersionSuffix.size() && version.ends_with(kVersionSuffix)) {
      const auto it = catalogs.find(version.substr(0, version.size() - kVersionSuffix.size()));
      if (it != catalogs.end()) return it->second;
    }
    Fail(BackendErrorCode::ItemNotFound, "Catalog version " + Quote(version) + " is not known");
  }

  // ---- operations

  json::Value LoginWithAndroidDeviceID(const std::string&, const LoginWithAndroidDeviceIDRequest& req) {
    CheckId("androidDeviceId", req.androidDeviceId);
    return SignIn(LinkKind::Android, req.androidDeviceId, req.createAccount, req.infoRequestParameters);
  }
  json::Value LoginWithIOSDeviceID(const std::string&, const LoginWithIOSDeviceIDRequest& req) {
    CheckId("deviceId", req.deviceId);
    return SignIn(LinkKind::IOS, req.deviceId, req.createAccount, req.infoRequestParameters);
  }
  json::Value LoginWithGoogleAccount(const std::string&, const LoginWithGoogleAccountRequest& req) {
    return SignIn(LinkKind::Google, GoogleUserFromAuthCode(req.serverAuthCode), req.createAccount,
                  req.infoRequestParameters);
  }
  json::Value LoginWithCustomID(const std::string&, const LoginWithCustomIDRequest& req) {
    CheckId("customId", req.customId);
    return SignIn(LinkKind::Custom, req.customId, req.createAccount, req.infoRequestParameters);
  }
  json::Value LoginWithGameCenter(const std::string&, const LoginWithGameCenterRequest& req) {
    CheckId("playerId", req.playerId);
    return SignIn(LinkKind::GameCenter, req.playerId, req.createAccount, req.infoRequestParameters);
  }

  json::Value LinkAndroidDeviceID(const std::string& player, const LinkAndroidDeviceIDRequest& req) {
    CheckId("androidDeviceId", req.androidDeviceId);
    Link(player, LinkKind::Android, req.androidDeviceId, req.forceLink);
    return json::Value::object();
  }
  json::Value LinkIOSDeviceID(const std::string& player, const LinkIOSDeviceIDRequest& req) {
    CheckId("deviceId", req.deviceId);
    Link(player, LinkKind::IOS, req.deviceId, req.forceLink);
    return json::Value::object();
  }
  json::Value LinkGoogleAccount(const std::string& player, const LinkGoogleAccountRequest& req) {
    const std::string user = GoogleUserFromAuthCode(req.serverAuthCode);
    // Kept outside the transaction: a refused link (claimed by another account) still
    // proves that the caller holds this user.
    provenGoogle[player] = user;
    Link(player, LinkKind::Google, user, req.forceLink);
    return json::Value::object();
  }
  json::Value LinkGameCenterAccount(const std::string& player, const LinkGameCenterAccountRequest& req) {
    CheckId("gameCenterId", req.gameCenterId);
    Link(player, LinkKind::GameCenter, req.gameCenterId, req.forceLink);
    return json::Value::object();
  }
  json::Value LinkCustomID(const std::string& player, const LinkCustomIDRequest& req) {
    CheckId("customId", req.customId);
    Link(player, LinkKind::Custom, req.customId, req.forceLink);
    return json::Value::object();
  }
  json::Value UnlinkCustomID(const std::string& player, const UnlinkCustomIDRequest& req) {
    const auto current = LinkOf(player, LinkKind::Custom);
    // No id given: whatever custom id the account has.
    if (!current || (!req.customId.empty() && req.customId != *current)) {
      Fail(BackendErrorCode::InvalidParams, "The account has no such custom id linked");
    }
    RemoveLink(LinkKind::Custom, *current);
    return json::Value::object();
  }

  template <class Pair>
  std::vector<Pair> LookUp(LinkKind kind, const std::vector<std::string>& ids, std::string Pair::*idField) {
    if (ids.size() > kMaxLookupIds) {
      Fail(BackendErrorCode::InvalidParams, "At most " + std::to_string(kMaxLookupIds) + " ids per request");
    }
    std::vector<Pair> pairs;
    for (const auto& id : ids) {
      Pair pair;
      pair.*idField = id;
      pair.playFabId = FindLink(kind, id).value_or("");
      pairs.push_back(std::move(pair));
    }
    return pairs;
  }
  json::Value GetPlayFabIDsFromGoogleIDs(const std::string&, const GetPlayFabIDsFromGoogleIDsRequest& req) {
    return Out(
        GetPlayFabIDsFromGoogleIDsResult{LookUp(LinkKind::Google, req.googleIDs, &GooglePlayFabIdPair::googleId)});
  }
  json::Value GetPlayFabIDsFromGameCenterIDs(const std::string&, const GetPlayFabIDsFromGameCenterIDsRequest& req) {
    return Out(GetPlayFabIDsFromGameCenterIDsResult{
        LookUp(LinkKind::GameCenter, req.gameCenterIDs, &GameCenterPlayFabIdPair::gameCenterId)});
  }

  json::Value GetPlayerCombinedInfo(const std::string& player, const GetPlayerCombinedInfoRequest& req) {
    return Out(GetPlayerCombinedInfoResult{player, Combined(player, req.infoRequestParameters)});
  }

  json::Value GetTitleData(const std::string&, const GetTitleDataRequest& req) {
    return Out(GetTitleDataResult{TitleData(req.keys)});
  }

  json::Value GetCatalogItems(const std::string&, const GetCatalogItemsRequest& req) {
    return Out(GetCatalogItemsResult{Catalog(req.catalogVersion)});
  }

  // The price and currency come from our catalog; the client's are only compared.
  json::Value PurchaseItem(const std::string& player, const PurchaseItemRequest& req) {
    const auto& catalog = Catalog(req.catalogVersion);
    const auto item =
        std::find_if(catalog.begin(), catalog.end(), [&](const CatalogItem& i) { return i.itemId == req.itemId; });
    if (item == catalog.end()) Fail(BackendErrorCode::ItemNotFound, "No item " + Quote(req.itemId) + " in the catalog");
    const auto price = item->virtualCurrencyPrices.find(req.virtualCurrency);
    if (req.virtualCurrency == "RM" || price == item->virtualCurrencyPrices.end()) {
      Fail(BackendErrorCode::InvalidParams, "The item is not sold for " + Quote(req.virtualCurrency));
    }
    if (req.price != price->second) {
      Fail(BackendErrorCode::InvalidParams, "The price sent (" + std::to_string(req.price) +
                                                ") is not the item's price (" + std::to_string(price->second) + ")");
    }
    json::Value wallet = GetState(player, kStateVirtualCurrency).value_or(json::Value::object());
    if (!wallet.is_object()) wallet = json::Value::object();
    const int64_t balance = IntOrZero(Member(wallet, req.virtualCurrency));
    if (balance < price->second) Fail(BackendErrorCode::InvalidParams, "Not enough " + req.virtualCurrency);
    wallet[req.virtualCurrency] = balance - price->second;

    PurchaseItemResult result;
    result.items.push_back(item->itemId);
    if (item->bundle) {
      for (const auto& [currency, amount] : item->bundle->bundledVirtualCurrencies) {
        wallet[currency] = static_cast<int64_t>(IntOrZero(Member(wallet, currency))) + amount;
      }
      result.items.insert(result.items.end(), item->bundle->bundledItems.begin(), item->bundle->bundledItems.end());
    }
    SetState(player, kStateVirtualCurrency, wallet);
    json::Value inventory = GetState(player, kStateInventory).value_or(json::Value::array());
    if (!inventory.is_array()) inventory = json::Value::array();
    for (const auto& id : result.items) inventory.push_back(id);
    SetState(player, kStateInventory, inventory);
    return Out(result);
  }

  json::Value ExecuteCloudScript(const std::string& player, const ExecuteCloudScriptRequest& req);
  json::Value RedeemLocalPurchase(const std::string& player, const RedeemLocalPurchaseRequest& req);

  json::Value WritePlayerEvent(const std::string& player, const WriteEventRequest& req) {
    if (!IsPlainName(req.eventName)) Fail(BackendErrorCode::InvalidParams, "eventName must be 1 to 64 letters, digits or '_'");
    if (!req.body.is_object()) Fail(BackendErrorCode::InvalidParams, "body must be a JSON object");
    if (req.body.dump().size() > kMaxEventBodyBytes) Fail(BackendErrorCode::InvalidParams, "body is too large");
    AddEvent(player, req.eventName, req.body);
    return json::Value::object();
  }

  struct PendingEvent {
    std::string account;
    std::string name;
    std::string body;
    int64_t atMs = 0;
  };

  Options options;
  std::optional<SeedProfile> seedProfile;
  sqlite::Database db;
  std::vector<PendingEvent> requestEvents;  // of the request running
  std::vector<PendingEvent> pendingEvents;  // of answered requests, not stored yet
  std::chrono::steady_clock::time_point pendingSince;
  std::map<std::string, int64_t, std::less<>> eventCounts;  // stored events of accounts seen lately
  std::random_device entropy;                      // a CSPRNG source on our platforms
  uint64_t requestCount = 0;                       // seeds the draws of seeded backends
  json::Value serverSettings = json::Value::object();
  std::map<std::string, std::string> titleText;    // reply key -> compact JSON text
  std::map<std::string, std::string> titleKeys;    // file base name -> reply key
  // File base name -> value, parsed when a function first asks (most never do in a session).
  std::map<std::string, json::Value> titleParsed;
  std::map<std::string, std::vector<CatalogItem>> catalogs;
  std::map<std::string, CloudFunction, std::less<>> functions;
  std::map<std::string, std::string> provenGoogle;  // account -> game-services user of its last link request
};

class LocalBackend::Impl::Context final : public CloudContext {
 public:
  Context(Impl& impl, const std::string& player, json::Value args)
      : impl_(impl), player_(player), args_(std::move(args)), now_(impl.Now()), random_(impl.RequestSeed()) {}
  const std::string& playerId() const override { return player_; }
  const json::Value& args() const override { return args_; }
  int64_t nowMs() const override { return now_; }
  std::mt19937_64& random() override { return random_; }
  bool debugFunctions() const override { return impl_.options.debugFunctions; }
  const std::vector<CatalogItem>* catalog(std::string_view version) const override {
    const auto it = impl_.catalogs.find(std::string(version));
    return it == impl_.catalogs.end() ? nullptr : &it->second;
  }
  const json::Value& serverSettings() const override { return impl_.serverSettings; }
  const json::Value* titleData(std::string_view base) const override {
    const std::string name(base);
    if (const auto it = impl_.titleParsed.find(name); it != impl_.titleParsed.end()) return &it->second;
    const auto key = impl_.titleKeys.find(name);
    if (key == impl_.titleKeys.end()) return nullptr;
    // The text was read at load: it parses.
    return &impl_.titleParsed.emplace(name, json::ParseValue(impl_.titleText.at(key->second))).first->second;
  }
  std::optional<json::Value> Get(std::string_view key) override { return impl_.GetState(player_, key); }
  void Set(std::string_view key, const json::Value& value) override { impl_.SetState(player_, key, value); }
  void ClearState() override { impl_.ClearState(player_); }
  std::optional<AccountView> Account(std::string_view playerId) override { return impl_.AccountOf(playerId); }
  std::optional<json::Value> GetOf(std::string_view playerId, std::string_view key) override {
    return impl_.GetState(std::string(playerId), key);
  }
  bool OtherAccountHoldsText(std::string_view key, std::string_view value) override {
    return impl_.OtherAccountHoldsText(player_, key, value);
  }
  void SetPvpRating(std::string_view displayName, int64_t points) override {
    impl_.SetPvpRating(player_, displayName, points, now_);
  }
  void RenamePvpRating(std::string_view displayName) override { impl_.RenamePvpRating(player_, displayName, now_); }
  void DeletePvpRating() override { impl_.DeletePvpRating(player_); }
  void DeleteAllianceMembership() override { impl_.DeleteAllianceMembership(player_); }
  std::optional<PvpRating> PvpRatingOf(std::string_view playerId) override { return impl_.PvpRatingOf(playerId); }
  std::vector<PvpRating> RankedPvpRatings(int64_t offset, int64_t limit) override {
    return impl_.RankedPvpRatings(offset, limit);
  }
  int64_t PvpRatingsAhead(int64_t points, std::string_view id) override { return impl_.PvpRatingsAhead(points, id); }
  std::string provenGameServicesUser() const override {
    const auto it = impl_.provenGoogle.find(player_);
    return it == impl_.provenGoogle.end() ? std::string() : it->second;
  }

 private:
  Impl& impl_;
  const std::string& player_;
  json::Value args_;
  int64_t now_;
  std::mt19937_64 random_;
};

void LocalBackend::Impl::WriteStartingState(const std::string& player) {
  // Game data that can't make a starting state must not stop sign-in: the first call that
  // needs a slice then fails with the reason.
  db.Run("SAVEPOINT starting_state");
  try {
    Context context(*this, player, json::Value::object());
    server::LoadWallet(context);
    for (const std::string_view key : server::SnapshotSliceKeys()) server::LoadSlice(context, key);
    db.Run("RELEASE starting_state");
  } catch (const sqlite::Error&) {
    throw;
  } catch (const std::exception& e) {
    db.Run("ROLLBACK TO starting_state");
    db.Run("RELEASE starting_state");
    engine::Log::Warning(std::string("Local backend: a new account gets no starting state yet: ") + e.what());
  }
}

json::Value LocalBackend::Impl::ExecuteCloudScript(const std::string& player, const ExecuteCloudScriptRequest& req) {
  if (req.functionName.empty()) Fail(BackendErrorCode::InvalidParams, "functionName is required");
  // Refused before anything stores or echoes it.
  if (!IsPlainName(req.functionName)) {
    Fail(BackendErrorCode::InvalidParams, "functionName must be 1 to 64 letters, digits or '_'");
  }

  ExecuteCloudScriptResult result;
  result.functionName = req.functionName;
  result.revision = req.specificRevision.value_or(kLiveRevision);
  json::Value args(req.functionParameter);
  args.erase("sessionTicket");  // a secret: never handed on, logged or stored
  const auto scriptError = [&](std::string name, std::string message) {
    result.error = ScriptExecutionError{std::move(name), std::move(message)};
  };

  const auto fn = functions.find(req.functionName);
  const json::Value* version = Member(args, "version");
  if (fn == functions.end()) {
    scriptError("CloudScriptNotFound", "No cloud function " + Quote(req.functionName));
  } else if (!version || !version->is_string() || version->get<std::string>() != kVersionSuffix) {
    scriptError("InvalidParams", "The parameter \"version\" must be \"" + std::string(kVersionSuffix) + "\"");
  } else {
    // A failing function leaves none of its writes; the request itself still succeeds.
    db.Run("SAVEPOINT cloud_function");
    try {
      Context context(*this, player, std::move(args));
      result.functionResult = fn->second(context);
      db.Run("RELEASE cloud_function");
    } catch (const sqlite::Error&) {
      throw;  // the database failed, not the function: the whole request fails
    } catch (const Refusal& refusal) {
      db.Run("ROLLBACK TO cloud_function");
      db.Run("RELEASE cloud_function");
      result.functionResult = refusal.reply();
    } catch (const CloudScriptError& e) {
      db.Run("ROLLBACK TO cloud_function");
      db.Run("RELEASE cloud_function");
      scriptError(e.name(), e.message());
    } catch (const std::exception& e) {
      db.Run("ROLLBACK TO cloud_function");
      db.Run("RELEASE cloud_function");
      engine::Log::Error("Local backend: cloud function " + Quote(req.functionName) + " failed: " + e.what());
      scriptError(kScriptExceptionName, e.what());
    }
  }
  if (req.generatePlayStreamEvent) {
    AddEvent(player, "player_executed_cloudscript",
             {{"functionName", req.functionName},
              {"error", result.error ? json::Value(result.error->error) : json::Value()}});
  }
  return Out(result);
}

// The game's own store redeems a purchase before it reports it, so the balance the game
// reads next holds the credit. The store belongs to this system; a hosted backend would
// check a store receipt here.
json::Value LocalBackend::Impl::RedeemLocalPurchase(const std::string& player, const RedeemLocalPurchaseRequest& req) {
  CheckId("ItemId", req.ItemId);
  CheckId("TransactionId", req.TransactionId);
  Context context(*this, player, json::Value::object());
  const auto claimOnce = [&] {
    db.Prepare(
          "INSERT INTO redeemed_purchases (transaction_id, account_id, item_id, at_ms) VALUES (?, ?, ?, ?) "
          "ON CONFLICT (transaction_id) DO NOTHING")
        .Bind(1, req.TransactionId)
        .Bind(2, player)
        .Bind(3, req.ItemId)
        .Bind(4, context.nowMs())
        .Run();
    return db.Changes() > 0;
  };
  const server::Redemption done = server::RedeemPurchase(context, req.ItemId, req.TransactionId, claimOnce);
  if (done == server::Redemption::NotRedeemable) {
    Fail(BackendErrorCode::InvalidParams, "The store sells no " + Quote(req.ItemId));
  }
  return Out(RedeemLocalPurchaseResult{done == server::Redemption::Granted});
}

const std::vector<LocalBackend::Impl::Operation>& LocalBackend::Impl::Operations() {
#define BURROW_OP(name, Request, signIn)                                                 \
  Operation {                                                                             \
    #name, signIn, [](Impl& impl, const std::string& player, const json::Value& request) { \
      return impl.name(player, Decode<Request>(#name, request));                          \
    }                                                                                     \
  }
  static const std::vector<Operation> ops = {
      BURROW_OP(LoginWithAndroidDeviceID, LoginWithAndroidDeviceIDRequest, true),
      BURROW_OP(LoginWithIOSDeviceID, LoginWithIOSDeviceIDRequest, true),
      BURROW_OP(LoginWithGoogleAccount, LoginWithGoogleAccountRequest, true),
      BURROW_OP(LoginWithCustomID, LoginWithCustomIDRequest, true),
      BURROW_OP(LoginWithGameCenter, LoginWithGameCenterRequest, true),
      BURROW_OP(LinkAndroidDeviceID, LinkAndroidDeviceIDRequest, false),
      BURROW_OP(LinkIOSDeviceID, LinkIOSDeviceIDRequest, false),
      BURROW_OP(LinkGoogleAccount, LinkGoogleAccountRequest, false),
      BURROW_OP(LinkGameCenterAccount, LinkGameCenterAccountRequest, false),
      BURROW_OP(LinkCustomID, LinkCustomIDRequest, false),
      BURROW_OP(UnlinkCustomID, UnlinkCustomIDRequest, false),
      BURROW_OP(GetPlayFabIDsFromGoogleIDs, GetPlayFabIDsFromGoogleIDsRequest, false),
      BURROW_OP(GetPlayFabIDsFromGameCenterIDs, GetPlayFabIDsFromGameCenterIDsRequest, false),
      BURROW_OP(GetPlayerCombinedInfo, GetPlayerCombinedInfoRequest, false),
      BURROW_OP(GetTitleData, GetTitleDataRequest, false),
      BURROW_OP(GetCatalogItems, GetCatalogItemsRequest, false),
      BURROW_OP(PurchaseItem, PurchaseItemRequest, false),
      BURROW_OP(RedeemLocalPurchase, RedeemLocalPurchaseRequest, false),
      BURROW_OP(ExecuteCloudScript, ExecuteCloudScriptRequest, false),
      BURROW_OP(WritePlayerEvent, WriteEventRequest, false),
  };
#undef BURROW_OP
  return ops;
}

// ---------------------------------------------------------------- the public face

LocalBackend::LocalBackend(Options options) {
  try {
    impl_ = std::make_unique<Impl>(std::move(options));
  } catch (const sqlite::Error& e) {
    throw std::runtime_error(std::string("Local backend: ") + e.what());
  }
  RegisterCloudFunction("pullInfo", [](CloudContext& ctx) { return json::Value{{"playfabTime", ctx.nowMs()}}; });
  RegisterGameFunctions(*this);
}

LocalBackend::~LocalBackend() {
  try {
    std::lock_guard lock(mutex_);
    impl_->FlushEvents(/*sync=*/true);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Local backend: player events could not be stored: ") + e.what());
  }
}

void LocalBackend::FlushEvents() {
  std::lock_guard lock(mutex_);
  impl_->FlushEvents(/*sync=*/false);
}

std::vector<LocalBackend::StoredEvent> LocalBackend::PlayerEvents(std::string_view playFabId) {
  std::lock_guard lock(mutex_);
  impl_->FlushEvents(/*sync=*/false);
  std::vector<StoredEvent> out;
  auto st = impl_->db.Prepare("SELECT name, body, at_ms FROM events WHERE account_id = ? ORDER BY id");
  st.Bind(1, playFabId);
  while (st.Step()) out.push_back({st.Text(0), json::ParseValue(st.Text(1)), st.Int(2)});
  return out;
}

Reply LocalBackend::Handle(std::string_view operation, const json::Value& request, std::string_view sessionTicket) {
  std::lock_guard lock(mutex_);
  return impl_->Handle(operation, request, sessionTicket);
}

void LocalBackend::RegisterCloudFunction(std::string name, CloudFunction fn) {
  std::lock_guard lock(mutex_);
  impl_->functions[std::move(name)] = std::move(fn);
}

CloudFunction LocalBackend::RegisteredCloudFunction(std::string_view name) const {
  std::lock_guard lock(mutex_);
  const auto fn = impl_->functions.find(name);
  return fn == impl_->functions.end() ? CloudFunction() : fn->second;
}

bool LocalBackend::SetBanned(std::string_view playFabId, bool banned) {
  std::lock_guard lock(mutex_);
  impl_->db.Prepare("UPDATE accounts SET banned = ? WHERE id = ?")
      .Bind(1, int64_t{banned ? 1 : 0})
      .Bind(2, playFabId)
      .Run();
  return impl_->db.Changes() > 0;
}

std::optional<json::Value> LocalBackend::GetPlayerState(std::string_view playFabId, std::string_view key) {
  std::lock_guard lock(mutex_);
  return impl_->GetState(std::string(playFabId), key);
}

bool LocalBackend::SetPlayerState(std::string_view playFabId, std::string_view key, const json::Value& value) {
  std::lock_guard lock(mutex_);
  if (!impl_->AccountExists(playFabId)) return false;
  impl_->SetState(std::string(playFabId), key, value);
  return true;
}

int64_t LocalBackend::Now() const { return impl_->Now(); }

}  // namespace platform
