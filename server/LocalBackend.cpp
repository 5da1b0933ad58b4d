#include "server/LocalBackend.h"
#include "server/SeedProfile.h"

#include "server/GameFunctions.h"
#include "server/ProfileFunctions.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <iterator>
#include <limits>
#include <mutex>
#include <random>
#include <shared_mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/FileUtil.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "server/AllianceFunctions.h"
#include "server/ClientText.h"
#include "server/ServerState.h"
#include "server/JsonMembers.h"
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
std::string Quote(std::string_view text) { return "'" + server::Shorten(text, 64) + "'"; }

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
  if (!server::IsUtf8(id)) Fail(BackendErrorCode::InvalidParams, std::string(field) + " is not UTF-8 text");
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

// A cloud-function call as the backend reads it (ExecuteCloudScriptRequest's fields): the
// parameter object is copied once, as the Value the function reads, rather than made the
// client's ordered record and a Value again.
struct CloudScriptCall {
  std::string functionName;
  bool generatePlayStreamEvent = false;
  std::optional<int> specificRevision;
  BURROW_JSON_RECORD(CloudScriptCall, functionName, generatePlayStreamEvent, specificRevision)
  json::Value functionParameter = json::Value::object();
};

template <>
CloudScriptCall Decode<CloudScriptCall>(std::string_view operation, const json::Value& request) {
  try {
    CloudScriptCall call = json::FromValue<CloudScriptCall>(request);
    // Checked after the other fields, as CloudScriptRequestFromValue checks it.
    const auto parameter = request.find("functionParameter");
    if (parameter != request.end() && !parameter->is_null()) {
      if (!parameter->is_object()) {
        throw json::JsonError(std::string("'functionParameter': expected an object, got ") + parameter->type_name());
      }
      call.functionParameter = *parameter;
    }
    return call;
  } catch (const json::JsonError& e) {
    Fail(BackendErrorCode::InvalidParams, "Invalid " + std::string(operation) + " request: " + e.what());
  }
}

template <class T>
json::Value Out(const T& record) {
  return json::ToPlainValue(record);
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

// The file's JSON without its white space, as the hosted backend keeps a title's text: as
// it was put there.
std::optional<std::string> ReadCompactJsonFile(const fs::path& file, json::Minifier& minifier) {
  return ReadJsonFileAs(file, [&](std::string_view text) { return minifier.Minified(text); });
}

std::optional<json::Value> ReadJsonFile(const fs::path& file) {
  return ReadJsonFileAs(file, [](std::string_view text) { return json::ParseValue(text); });
}

// A write attempted by a call that runs as a reader: it starts again as a writer. Not a
// std::exception, so that no cloud function's handler takes it for its own failure.
struct NeedsWriter {};

struct PendingEvent {
  std::string account;
  std::string name;
  std::string body;
  int64_t atMs = 0;
};

// The clock readings and draws of one request's cloud functions, so that a request run
// again (as a writer, after it ran as a reader) sees the same ones.
struct Tape {
  std::vector<int64_t> nows;
  std::vector<uint64_t> seeds;
  size_t nowAt = 0;
  size_t seedAt = 0;
  void Rewind() { nowAt = seedAt = 0; }
};

// Player-state values parsed, each kept with the text it was parsed from: a read that finds
// the same text stored takes the parsed value instead of parsing it again. An entry is only
// ever used against the text the reading connection sees, so none can be stale, whoever
// wrote the row (a rolled-back call, another connection, tooling).
class StateCache {
 public:
  using Shared = std::shared_ptr<json::Value>;

  // The value parsed from exactly `text`, or null.
  std::shared_ptr<const json::Value> Find(const std::string& id, std::string_view text) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(id);
    if (it == entries_.end() || it->second.text != text) return nullptr;
    return it->second.value;
  }
  // The value of exactly `text` to change, with that text: moved out when nobody else holds
  // the value (the entry goes), else copied; none when it is not kept.
  std::optional<std::pair<json::Value, std::string>> Take(const std::string& id, std::string_view text) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(id);
    if (it == entries_.end() || it->second.text != text) return std::nullopt;
    if (it->second.value.use_count() > 1) return std::pair{*it->second.value, it->second.text};
    std::pair taken{std::move(*it->second.value), std::move(it->second.text)};
    Drop(it);
    return taken;
  }
  std::shared_ptr<const json::Value> Keep(const std::string& id, std::string text, json::Value value) {
    auto shared = std::make_shared<json::Value>(std::move(value));
    std::lock_guard lock(mutex_);
    if (const auto it = entries_.find(id); it != entries_.end()) Drop(it);
    // Bounded: past the limit it starts again, and what is read next is parsed again.
    if (bytes_ + text.size() > kMaxBytes) {
      entries_.clear();
      bytes_ = 0;
    }
    bytes_ += text.size();
    const size_t size = text.size();
    entries_.emplace(id, Entry{std::move(text), shared, size});
    return shared;
  }
  void Forget(const std::string& id) {
    std::lock_guard lock(mutex_);
    if (const auto it = entries_.find(id); it != entries_.end()) Drop(it);
  }

 private:
  // Texts held, about a quarter of what their values take.
  static constexpr size_t kMaxBytes = size_t{8} << 20;
  struct Entry {
    std::string text;
    Shared value;
    size_t size = 0;  // of the text as kept (Take may move the text out before the entry goes)
  };
  void Drop(std::unordered_map<std::string, Entry>::iterator it) {
    bytes_ -= it->second.size;
    entries_.erase(it);
  }
  std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;  // account + '/' + key
  size_t bytes_ = 0;
};

}  // namespace

// ---------------------------------------------------------------- the backend's inside

struct LocalBackend::Impl {
  class Call;
  class Context;

  // Decodes the request record and calls the operation's member of the same name.
  using Handler = json::Value (*)(Call& call, const std::string& player, const json::Value& request);
  struct Operation {
    std::string_view name;
    bool signIn;
    bool reads;  // writes nothing but events
    Handler handler;
  };
  static const std::vector<Operation>& Operations();

  struct Registered {
    CloudFunction fn;
    FunctionAccess access;
  };

  // One request, or one piece of work of the backend's own, from its arrival to its answer.
  struct Job {
    enum class Kind { Request, FlushEvents, Task };
    Kind kind = Kind::Request;
    // A request.
    const Operation* op = nullptr;
    std::string operation;
    json::Value ownedRequest;
    const json::Value* request = &ownedRequest;
    std::string ticket;
    std::string player;  // whose calls this one waits behind; empty for none
    bool reads = false;  // tried on a reader first
    Tape tape;
    std::vector<PendingEvent> events;
    std::function<void(Reply)> done;
    std::function<void(std::function<void()>)> resume;  // where it goes on after waiting, when given
    Reply reply;
    // A task of the backend's own, run on the writer; what it throws is kept for its caller.
    std::function<void(Call&)> task;
    std::exception_ptr failure;
    bool sync = false;  // a flush that syncs
    std::function<void()> finished;  // for tasks and flushes
  };

  // Reader connections, opened as needed and kept.
  class Readers {
   public:
    explicit Readers(std::string path) : path_(std::move(path)) {}
    struct Lease {
      Readers* readers;
      std::unique_ptr<sqlite::Database> db;
      Lease(Readers* r, std::unique_ptr<sqlite::Database> d) : readers(r), db(std::move(d)) {}
      Lease(const Lease&) = delete;
      Lease& operator=(const Lease&) = delete;
      ~Lease() {
        std::lock_guard lock(readers->mutex_);
        readers->free_.push_back(std::move(db));
      }
    };
    Lease Take() {
      {
        std::lock_guard lock(mutex_);
        if (!free_.empty()) {
          auto db = std::move(free_.back());
          free_.pop_back();
          return Lease(this, std::move(db));
        }
      }
      auto db = std::make_unique<sqlite::Database>(path_);
      // Writes belong to the writer: one that slips through fails rather than takes a lock.
      db->Exec("PRAGMA query_only = ON");
      return Lease(this, std::move(db));
    }

   private:
    std::string path_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<sqlite::Database>> free_;
  };

  explicit Impl(Options opts)
      : options(std::move(opts)),
        separateReaders(options.databasePath != ":memory:" && !options.databasePath.empty() &&
                        !options.databasePath.starts_with("file:")),
        owner(options.databasePath),
        writer(options.databasePath),
        readers(options.databasePath) {
    OpenSchema();
    if (options.beforeCommit) writer.SetCommitCheck([this] { return options.beforeCommit(committing); });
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
    const uint64_t count = ++requestCount;
    if (options.randomSeed) return *options.randomSeed * 0x9E3779B97F4A7C15ULL + count;
    std::lock_guard lock(entropyMutex);
    return (static_cast<uint64_t>(entropy()) << 32) ^ entropy();
  }

  uint32_t Entropy() {
    std::lock_guard lock(entropyMutex);
    return entropy();
  }

  // ---- set-up

  void OpenSchema() {
    sqlite::Database& db = writer;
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
      // The leaderboard's ranks, read from the index alone (the name is a filter too).
      db.Exec("CREATE INDEX IF NOT EXISTS pvp_ratings_ranked ON pvp_ratings(points DESC, account_id, display_name)");
      db.Exec(kRedeemedPurchasesSchema);
      db.Run("COMMIT");
    } catch (...) {
      Rollback(db);
      throw;
    }
  }

  void LoadTitleData(const fs::path& folder) {
    json::Minifier minifier;
    for (const fs::path& file : JsonFilesIn(folder)) {
      auto text = ReadCompactJsonFile(file, minifier);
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
      // Read straight into the records; a file they don't take is read again the long way,
      // which says what is wrong with it.
      bool missing = false;
      std::string error;
      if (const auto text = engine::ReadWholeFile(file, missing, error)) {
        try {
          auto items = json::Parse<std::vector<CatalogItem>>(*text);
          if (std::all_of(items.begin(), items.end(), [](const CatalogItem& i) { return !i.itemId.empty(); })) {
            catalogs[file.stem().string()] = std::move(items);
            continue;
          }
        } catch (const json::JsonError&) {
        }
      }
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

  const json::Value* TitleValue(std::string_view base) {
    const std::string name(base);
    std::lock_guard lock(titleMutex);
    if (const auto it = titleParsed.find(name); it != titleParsed.end()) return &it->second;
    const auto key = titleKeys.find(name);
    if (key == titleKeys.end()) return nullptr;
    // The text was read at load: it parses. Map nodes stay put, so the pointer holds.
    ++titleParses;
    return &titleParsed.emplace(name, json::ParseValue(titleText.at(key->second))).first->second;
  }

  // A title's text parsed, none when there is no such title (or the quick road refuses it).
  std::optional<json::LazyValue> TitleLazy(std::string_view base) const {
    const auto key = titleKeys.find(std::string(base));
    if (key == titleKeys.end()) return std::nullopt;
    return json::LazyValue::Parse(titleText.at(key->second));
  }

  // The members of a title not parsed yet, picked from its text; none when it is parsed
  // already, missing, or no object whose members can be picked.
  std::optional<json::Value> TitleMembers(std::string_view base, std::initializer_list<std::string_view> names) {
    const std::string name(base);
    {
      std::lock_guard lock(titleMutex);
      if (titleParsed.count(name)) return std::nullopt;
    }
    const auto key = titleKeys.find(name);
    if (key == titleKeys.end()) return std::nullopt;
    // Checked when it was read in.
    const std::string& text = titleText.at(key->second);
    const std::optional<std::vector<server::MemberText>> members = server::WellFormedObjectMembers(text);
    if (!members) return std::nullopt;
    return server::PickMembers(text, *members, names);
  }

  std::shared_ptr<const Registered> Function(std::string_view name) const {
    std::shared_lock lock(functionsMutex);
    const auto it = functions.find(name);
    return it == functions.end() ? nullptr : it->second;
  }

  static void Rollback(sqlite::Database& db) noexcept {
    try {
      db.Run("ROLLBACK");
    } catch (const std::exception& e) {
      // SQLite may already have rolled back by itself after a hard error.
      engine::Log::Warning(std::string("Local backend: rollback: ") + e.what());
    }
  }

  // ---- the way of a request

  void Submit(std::unique_ptr<Job> job);
  void Run(std::unique_ptr<Job> job);
  bool RunAsReader(Job& job, bool& flushDue);
  void Write(std::unique_ptr<Job> job);
  void RunGroup(std::vector<std::unique_ptr<Job>>& group);
  void RunOne(Job& job);
  void FailJobs(Job& job, const std::string& why);
  void FailJobs(std::vector<std::unique_ptr<Job>>& group, size_t from, size_t to, const std::string& why);
  std::unique_ptr<Job> Finish(std::unique_ptr<Job> job);
  std::unique_ptr<Job> Resumed(std::unique_ptr<Job> next);
  Reply Execute(Job& job, Call& call);
  bool Enter(std::unique_ptr<Job>& job);
  std::unique_ptr<Job> Leave(const std::string& player);
  // Runs `task` on the writer in a group of its own and waits for its commit.
  void OnWriter(Job::Kind kind, std::function<void(Call&)> task, bool sync = false);

  // ---- events

  // Events of answered calls, to be stored with a later commit.
  void EventsAnswered(std::vector<PendingEvent>& events) {
    if (events.empty()) return;
    std::lock_guard lock(eventsMutex);
    if (pendingEvents.empty()) pendingSince = std::chrono::steady_clock::now();
    std::move(events.begin(), events.end(), std::back_inserter(pendingEvents));
    events.clear();
  }

  // Whether the waiting events are many or old enough to be stored without a call that writes.
  bool FlushDue() {
    std::lock_guard lock(eventsMutex);
    return pendingEvents.size() >= kEventBatch ||
           (!pendingEvents.empty() && std::chrono::steady_clock::now() - pendingSince >= kEventDelay);
  }

  // On the writer, inside its transaction. Returns the accounts' event counts, for
  // EventsStored once the transaction is committed.
  std::vector<std::pair<std::string, int64_t>> StoreEvents(const std::vector<PendingEvent>& events) {
    sqlite::Database& db = writer;
    std::vector<std::pair<std::string, int64_t>> counts;
    for (const PendingEvent& e : events) {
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
    auto st = writer.Prepare("SELECT count(*) FROM events WHERE account_id = ?");
    st.Bind(1, account);
    return st.Step() ? st.Int(0) : 0;
  }

  void EventsStored(std::vector<std::pair<std::string, int64_t>> counts) {
    if (eventCounts.size() > kMaxCountedAccounts) eventCounts.clear();  // counted again when needed
    for (auto& [account, count] : counts) eventCounts[std::move(account)] = count;
  }

  // The events waiting, taken for storing; Untake puts them back when that fails.
  std::vector<PendingEvent> TakePending() {
    std::lock_guard lock(eventsMutex);
    return std::exchange(pendingEvents, {});
  }
  void Untake(std::vector<PendingEvent> events) {
    if (events.empty()) return;
    std::lock_guard lock(eventsMutex);
    if (pendingEvents.empty()) pendingSince = std::chrono::steady_clock::now();
    pendingEvents.insert(pendingEvents.begin(), std::make_move_iterator(events.begin()),
                         std::make_move_iterator(events.end()));
    // Bounded while the database fails: the oldest go.
    if (pendingEvents.size() > 4 * kEventBatch) {
      pendingEvents.erase(pendingEvents.begin(), pendingEvents.end() - static_cast<ptrdiff_t>(kEventBatch));
    }
  }

  // Fixed once open.
  Options options;
  const bool separateReaders;  // a file: reads have connections of their own
  std::optional<SeedProfile> seedProfile;
  json::Value serverSettings = json::Value::object();
  std::map<std::string, std::string> titleText;  // reply key -> minified JSON text
  std::map<std::string, std::string> titleKeys;  // file base name -> reply key
  std::map<std::string, std::vector<CatalogItem>> catalogs;

  // Connections, made once the file is ours. The writer belongs to the thread that writes
  // the group at hand; the readers close first.
  sqlite::DatabaseOwner owner;
  sqlite::Database writer;
  size_t committing = 0;  // calls in the commit under way, for options.beforeCommit
  Readers readers;

  // Each under its own lock.
  std::mutex titleMutex;
  // File base name -> value, parsed when a function first asks (most never do in a session).
  std::map<std::string, json::Value> titleParsed;
  StateCache states;
  std::atomic<int64_t> titleParses{0};
  std::mutex parsesMutex;
  std::map<std::string, int64_t, std::less<>> stateParses;
  mutable std::shared_mutex functionsMutex;
  std::map<std::string, std::shared_ptr<const Registered>, std::less<>> functions;
  std::mutex entropyMutex;
  std::random_device entropy;  // a CSPRNG source on our platforms
  std::atomic<uint64_t> requestCount{0};  // seeds the draws of seeded backends
  std::mutex provenMutex;
  std::map<std::string, std::string> provenGoogle;  // account -> game-services user of its last link request
  std::mutex eventsMutex;
  std::vector<PendingEvent> pendingEvents;  // of answered requests, not stored yet
  std::chrono::steady_clock::time_point pendingSince;
  // The writer's: stored events of accounts seen lately.
  std::map<std::string, int64_t, std::less<>> eventCounts;

  // Calls waiting for the writer, and whether a thread is writing them (that thread takes
  // every group until none waits).
  std::mutex queueMutex;
  std::vector<std::unique_ptr<Job>> queue;
  bool writing = false;
  // The accounts with a call running, each with the calls waiting behind it.
  std::mutex gateMutex;
  std::unordered_map<std::string, std::deque<std::unique_ptr<Job>>> busy;

  // Last, so that it goes first: its ticket check reads through the writer.
  std::unique_ptr<ChatService> chat;

  std::optional<std::string> TicketAccount(std::string_view ticket);
  void StartChat();
};

// One request's work on one connection: as a reader, any write stops it (NeedsWriter).
class LocalBackend::Impl::Call {
 public:
  Call(Impl& impl, sqlite::Database& db, bool writable, Tape& tape)
      : impl(impl), db(db), writable_(writable), tape_(tape) {}

  Impl& impl;
  sqlite::Database& db;
  std::vector<PendingEvent> events;  // of this request

  // The connection for a write.
  sqlite::Database& Writes() {
    if (!writable_) throw NeedsWriter{};
    return db;
  }

  int64_t Now() const { return impl.Now(); }
  int64_t TapedNow() {
    if (tape_.nowAt == tape_.nows.size()) tape_.nows.push_back(impl.Now());
    return tape_.nows[tape_.nowAt++];
  }
  uint64_t TapedSeed() {
    if (tape_.seedAt == tape_.seeds.size()) tape_.seeds.push_back(impl.RequestSeed());
    return tape_.seeds[tape_.seedAt++];
  }

  struct TicketRow {
    std::string account;
    int64_t expiresMs = 0;
    bool banned = false;
  };
  std::optional<TicketRow> FindTicket(std::string_view ticket) {
    auto st = db.Prepare(
        "SELECT t.account_id, t.expires_ms, a.banned FROM tickets t JOIN accounts a ON a.id = t.account_id "
        "WHERE t.hash = ?");
    st.Bind(1, Sha256Hex(ticket));
    if (!st.Step()) return std::nullopt;
    return TicketRow{st.Text(0), st.Int(1), st.Int(2) != 0};
  }

  std::string Authenticate(std::string_view ticket) {
    if (ticket.empty()) Fail(BackendErrorCode::NotAuthenticated, "This request needs a session ticket");
    const std::optional<TicketRow> row = FindTicket(ticket);
    if (!row) Fail(BackendErrorCode::NotAuthenticated, "The session ticket is not valid");
    if (row->expiresMs <= Now()) Fail(BackendErrorCode::AuthTokenExpired, "The session ticket has expired");
    if (row->banned) Fail(BackendErrorCode::AccountBanned, "The account is banned");
    return row->account;
  }

  // ---- accounts, links, tickets

  std::string RandomHex(size_t bytes, bool upper) {
    static constexpr char kLower[] = "0123456789abcdef";
    static constexpr char kUpper[] = "0123456789ABCDEF";
    const char* digits = upper ? kUpper : kLower;
    std::string out;
    out.reserve(bytes * 2);
    while (out.size() < bytes * 2) {
      uint32_t word = impl.Entropy();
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
    Writes()
        .Prepare("INSERT INTO links (kind, external_id, account_id) VALUES (?, ?, ?)")
        .Bind(1, KindKey(kind))
        .Bind(2, id)
        .Bind(3, player)
        .Run();
  }

  void RemoveLink(LinkKind kind, const std::string& id) {
    Writes().Prepare("DELETE FROM links WHERE kind = ? AND external_id = ?").Bind(1, KindKey(kind)).Bind(2, id).Run();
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
      Writes().Prepare("INSERT INTO accounts (id, created_ms) VALUES (?, ?)").Bind(1, id).Bind(2, Now()).Run();
      if (impl.seedProfile) {
        const json::Value state = SeededState(*impl.seedProfile, Now());
        for (auto it = state.begin(); it != state.end(); ++it) SetState(id, it.key(), it.value());
      }
      WriteStartingState(id);
      return id;
    }
    throw std::runtime_error("no free account id found");
  }

  std::string NewTicket(const std::string& player) {
    Writes().Prepare("DELETE FROM tickets WHERE expires_ms < ?").Bind(1, Now() - kExpiredTicketKeptMs).Run();
    std::string ticket = RandomHex(32, false);
    Writes()
        .Prepare("INSERT INTO tickets (hash, account_id, expires_ms) VALUES (?, ?, ?)")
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

  // `use` of the stored text (none when nothing is stored) as SQLite holds it, without a copy:
  // most reads find it parsed already. The view goes with the call of `use`.
  template <class Use>
  auto WithStateText(const std::string& player, std::string_view key, Use use) {
    auto st = db.Prepare("SELECT value FROM player_state WHERE account_id = ? AND key = ?");
    st.Bind(1, player).Bind(2, key);
    std::optional<std::string_view> text;
    if (st.Step()) text = st.TextView(0);
    return use(text);
  }

  std::optional<std::string> StateText(const std::string& player, std::string_view key) {
    auto st = db.Prepare("SELECT value FROM player_state WHERE account_id = ? AND key = ?");
    st.Bind(1, player).Bind(2, key);
    if (!st.Step()) return std::nullopt;
    return st.Text(0);
  }

  json::Value ParseState(const std::string& player, std::string_view key, std::string_view text) {
    {
      std::lock_guard lock(impl.parsesMutex);
      const auto it = impl.stateParses.find(key);
      if (it != impl.stateParses.end()) {
        ++it->second;
      } else {
        impl.stateParses.emplace(std::string(key), 1);
      }
    }
    try {
      return json::ParseValue(text);
    } catch (const json::JsonError& e) {
      throw std::runtime_error("stored state " + Quote(key) + " of " + player + " is broken: " + e.what());
    }
  }

  std::optional<json::Value> GetState(const std::string& player, std::string_view key) {
    const std::optional<std::string> text = StateText(player, key);
    if (!text) return std::nullopt;
    return ParseState(player, key, *text);
  }

  static std::string CacheId(const std::string& player, std::string_view key) {
    std::string id;
    id.reserve(player.size() + 1 + key.size());
    id.append(player).append(1, '/').append(key);
    return id;
  }

  std::shared_ptr<const json::Value> ViewState(const std::string& player, std::string_view key) {
    return WithStateText(player, key, [&](std::optional<std::string_view> text) -> std::shared_ptr<const json::Value> {
      if (!text) return nullptr;
      const std::string id = CacheId(player, key);
      if (auto kept = impl.states.Find(id, *text)) return kept;
      json::Value value = ParseState(player, key, *text);
      return impl.states.Keep(id, std::string(*text), std::move(value));
    });
  }

  std::optional<json::Value> TakeState(const std::string& player, std::string_view key) {
    return WithStateText(player, key, [&](std::optional<std::string_view> text) -> std::optional<json::Value> {
      if (!text) return std::nullopt;
      std::string id = CacheId(player, key);
      auto taken = impl.states.Take(id, *text);
      if (!taken) taken.emplace(ParseState(player, key, *text), std::string(*text));
      // Kept for PutEntries, which writes anew only what the caller says it changed.
      taken_.insert_or_assign(std::move(id), std::move(taken->second));
      return std::move(taken->first);
    });
  }

  void PutEntries(const std::string& player, std::string_view key, json::Value&& value, std::string_view list,
                  const std::vector<size_t>& changed) {
    // Only against the very text the value was taken from, which is still the stored one: a
    // write of the call forgets it, and no other connection writes while the call runs.
    std::string id = CacheId(player, key);
    const auto taken = taken_.find(id);
    if (taken != taken_.end()) {
      const std::string stored = std::move(taken->second);
      taken_.erase(taken);
      std::optional<std::string> text = server::WithEntries(stored, value, list, changed);
      if (text) {
        if (!changed.empty()) SetStateText(player, key, *text);
        impl.states.Keep(id, std::move(*text), std::move(value));
        return;
      }
      // Nothing named as changed, yet the value no longer fits its text: stored as it was.
      if (changed.empty()) return;
    }
    PutState(player, key, std::move(value));
  }

  void PutState(const std::string& player, std::string_view key, json::Value&& value) {
    // Against the value kept for the stored text, only what changed is written anew.
    const std::string id = CacheId(player, key);
    bool same = false;
    std::string text = WithStateText(player, key, [&](std::optional<std::string_view> stored) -> std::string {
      if (!stored) return {};
      const auto before = impl.states.Find(id, *stored);
      std::string written = before ? server::RewrittenText(*stored, *before, value) : server::Dumped(value);
      same = written == *stored;
      return written;
    });
    if (text.empty()) text = server::Dumped(value);
    if (same) {
      // The row already holds that text: nothing to write, on a connection that may write.
      Writes();
      scanned_.reset();
      taken_.erase(id);
    } else {
      SetStateText(player, key, text);
    }
    impl.states.Keep(id, std::move(text), std::move(value));
  }

  void SetStateText(const std::string& player, std::string_view key, std::string_view text) {
    if (key.empty()) throw std::invalid_argument("a player-state key may not be empty");
    scanned_.reset();
    const std::string id = CacheId(player, key);
    taken_.erase(id);
    impl.states.Forget(id);
    Writes()
        .Prepare(
            "INSERT INTO player_state (account_id, key, value) VALUES (?, ?, ?) "
            "ON CONFLICT (account_id, key) DO UPDATE SET value = excluded.value")
        .Bind(1, player)
        .Bind(2, key)
        .Bind(3, text)
        .Run();
  }

  void SetState(const std::string& player, std::string_view key, const json::Value& value) {
    SetStateText(player, key, server::Dumped(value));
  }

  std::optional<json::Value> GetMembers(const std::string& player, std::string_view key,
                                        std::initializer_list<std::string_view> names) {
    Scanned* scanned = Scan(player, key);
    if (!scanned) return std::nullopt;
    if (!scanned->members) return ParseState(player, key, scanned->text);
    try {
      return server::PickMembers(scanned->text, *scanned->members, names);
    } catch (const json::JsonError& e) {
      throw std::runtime_error("stored state " + Quote(key) + " of " + player + " is broken: " + e.what());
    }
  }

  void SetMembers(const std::string& player, std::string_view key, const json::Value& changes) {
    Scanned* scanned = Scan(player, key);
    if (scanned && scanned->members) {
      return SetStateText(player, key, server::WithMembers(scanned->text, *scanned->members, changes));
    }
    json::Value whole = scanned ? ParseState(player, key, scanned->text) : json::Value::object();
    if (!whole.is_object()) whole = json::Value::object();
    for (auto it = changes.begin(); it != changes.end(); ++it) whole[it.key()] = it.value();
    SetState(player, key, whole);
  }

  void ClearState(const std::string& player) {
    scanned_.reset();
    taken_.clear();
    Writes().Prepare("DELETE FROM player_state WHERE account_id = ?").Bind(1, player).Run();
  }

  bool OtherAccountHoldsText(const std::string& player, std::string_view key, std::string_view value) {
    auto st = db.Prepare(
        "SELECT 1 FROM player_state WHERE key = ? AND account_id <> ? AND lower(value) = lower(?) LIMIT 1");
    st.Bind(1, key).Bind(2, player).Bind(3, json::Value(std::string(value)).dump());
    return st.Step();
  }

  // ---- state players share

  void SetPvpRating(const std::string& player, std::string_view displayName, int64_t points, int64_t atMs) {
    Writes()
        .Prepare(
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
    Writes()
        .Prepare("UPDATE pvp_ratings SET display_name = ?, updated_ms = ? WHERE account_id = ?")
        .Bind(1, displayName)
        .Bind(2, atMs)
        .Bind(3, player)
        .Run();
  }

  void DeletePvpRating(const std::string& player) {
    Writes().Prepare("DELETE FROM pvp_ratings WHERE account_id = ?").Bind(1, player).Run();
  }

  void DeleteAllianceMembership(std::string_view player) {
    Writes().Prepare("DELETE FROM alliance_members WHERE account_id = ?").Bind(1, player).Run();
  }

  // ---- alliances

  using AllianceRow = CloudContext::AllianceRow;
  using AllianceMember = CloudContext::AllianceMember;
  using AllianceListing = CloudContext::AllianceListing;
  // Every read of an alliance row names its columns in this order: id, name, signature,
  // badge, join mode, creation time.
  static AllianceRow AllianceAt(sqlite::Statement& st) {
    return {st.Text(0), st.Text(1), st.Text(2), st.Int(3), static_cast<int>(st.Int(4)), st.Int(5)};
  }

  std::optional<AllianceRow> Alliance(std::string_view id) {
    auto st = db.Prepare("SELECT a.id, a.name, a.signature, a.badge, a.join_mode, a.created_ms FROM alliances a WHERE a.id = ?");
    st.Bind(1, id);
    if (!st.Step()) return std::nullopt;
    return AllianceAt(st);
  }

  std::optional<AllianceMember> AllianceMembershipOf(std::string_view player) {
    auto st = db.Prepare("SELECT alliance_id, role, joined_ms FROM alliance_members WHERE account_id = ?");
    st.Bind(1, player);
    if (!st.Step()) return std::nullopt;
    return AllianceMember{std::string(player), st.Text(0), static_cast<int>(st.Int(1)), st.Int(2)};
  }

  std::vector<AllianceMember> AllianceMembers(std::string_view alliance) {
    auto st = db.Prepare(
        "SELECT account_id, role, joined_ms FROM alliance_members WHERE alliance_id = ? "
        "ORDER BY role, joined_ms, account_id");
    st.Bind(1, alliance);
    std::vector<AllianceMember> members;
    while (st.Step()) members.push_back({st.Text(0), std::string(alliance), static_cast<int>(st.Int(1)), st.Int(2)});
    return members;
  }

  bool AllianceNameTaken(std::string_view nameKey, std::string_view exceptId) {
    auto st = db.Prepare("SELECT 1 FROM alliances WHERE name_key = ? AND id <> ?");
    st.Bind(1, nameKey).Bind(2, exceptId);
    return st.Step();
  }

  void PutAlliance(const AllianceRow& row, std::string_view nameKey) {
    Writes()
        .Prepare(
            "INSERT INTO alliances (id, name, name_key, signature, badge, join_mode, created_ms) "
            "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET name = excluded.name, "
            "name_key = excluded.name_key, signature = excluded.signature, badge = excluded.badge, "
            "join_mode = excluded.join_mode")
        .Bind(1, row.id)
        .Bind(2, row.name)
        .Bind(3, nameKey)
        .Bind(4, row.signature)
        .Bind(5, row.badge)
        .Bind(6, static_cast<int64_t>(row.joinMode))
        .Bind(7, row.createdMs)
        .Run();
  }

  void DeleteAlliance(std::string_view id) {
    Writes().Prepare("DELETE FROM chat_messages WHERE channel = ?").Bind(1, id).Run();
    Writes().Prepare("DELETE FROM alliance_requests WHERE alliance_id = ?").Bind(1, id).Run();
    Writes().Prepare("DELETE FROM alliance_members WHERE alliance_id = ?").Bind(1, id).Run();
    Writes().Prepare("DELETE FROM alliances WHERE id = ?").Bind(1, id).Run();
  }

  void PutAllianceMember(const AllianceMember& m) {
    Writes()
        .Prepare(
            "INSERT INTO alliance_members (account_id, alliance_id, role, joined_ms) VALUES (?, ?, ?, ?) "
            "ON CONFLICT (account_id) DO UPDATE SET alliance_id = excluded.alliance_id, role = excluded.role, "
            "joined_ms = excluded.joined_ms")
        .Bind(1, m.accountId)
        .Bind(2, m.allianceId)
        .Bind(3, static_cast<int64_t>(m.role))
        .Bind(4, m.joinedMs)
        .Run();
  }

  void PutAllianceRequest(std::string_view alliance, const std::string& player, int64_t atMs) {
    Writes()
        .Prepare(
            "INSERT INTO alliance_requests (alliance_id, account_id, at_ms) VALUES (?, ?, ?) "
            "ON CONFLICT (alliance_id, account_id) DO UPDATE SET at_ms = excluded.at_ms")
        .Bind(1, alliance)
        .Bind(2, player)
        .Bind(3, atMs)
        .Run();
  }

  bool HasAllianceRequest(std::string_view alliance, std::string_view player) {
    auto st = db.Prepare("SELECT 1 FROM alliance_requests WHERE alliance_id = ? AND account_id = ?");
    st.Bind(1, alliance).Bind(2, player);
    return st.Step();
  }

  void DeleteAllianceRequest(std::string_view alliance, std::string_view player) {
    Writes()
        .Prepare("DELETE FROM alliance_requests WHERE alliance_id = ? AND account_id = ?")
        .Bind(1, alliance)
        .Bind(2, player)
        .Run();
  }

  void DeleteAllianceRequestsOf(std::string_view player) {
    Writes().Prepare("DELETE FROM alliance_requests WHERE account_id = ?").Bind(1, player).Run();
  }

  std::vector<AllianceListing> Listings(sqlite::Statement& st) {
    std::vector<AllianceListing> rows;
    while (st.Step()) rows.push_back({AllianceAt(st), st.Int(6)});
    return rows;
  }

  // instr rather than LIKE: the player's text has no wildcards.
  std::vector<AllianceListing> SearchAlliances(std::string_view text, int64_t limit) {
    auto st = db.Prepare("SELECT a.id, a.name, a.signature, a.badge, a.join_mode, a.created_ms"
                         ", (SELECT count(*) FROM alliance_members m WHERE m.alliance_id = a.id) AS n "
                         "FROM alliances a WHERE instr(a.name_key, ?) > 0 ORDER BY n DESC, a.created_ms, a.id LIMIT ?");
    st.Bind(1, text).Bind(2, limit);
    return Listings(st);
  }

  std::vector<AllianceListing> AlliancesWithRoom(int64_t maxMembers) {
    auto st = db.Prepare("SELECT a.id, a.name, a.signature, a.badge, a.join_mode, a.created_ms"
                         ", (SELECT count(*) FROM alliance_members m WHERE m.alliance_id = a.id) AS n "
                         "FROM alliances a WHERE n < ? ORDER BY a.id");
    st.Bind(1, maxMembers);
    return Listings(st);
  }

  // A text published in an alliance's channel by one of its members joins the history,
  // which keeps the last kChatHistory.
  static constexpr int64_t kChatHistory = 100;
  void AppendChat(const std::string& channel, const std::string& sender, const std::string& body, int64_t atMs) {
    auto member = db.Prepare("SELECT 1 FROM alliance_members WHERE account_id = ? AND alliance_id = ?");
    member.Bind(1, sender).Bind(2, channel);
    if (!member.Step()) return;
    Writes()
        .Prepare("INSERT INTO chat_messages (channel, body, at_ms) VALUES (?, ?, ?)")
        .Bind(1, channel)
        .Bind(2, body)
        .Bind(3, atMs)
        .Run();
    Writes()
        .Prepare(
            "DELETE FROM chat_messages WHERE channel = ?1 AND id NOT IN "
            "(SELECT id FROM chat_messages WHERE channel = ?1 ORDER BY id DESC LIMIT ?2)")
        .Bind(1, channel)
        .Bind(2, kChatHistory)
        .Run();
  }

  std::vector<std::string> ChatHistory(std::string_view channel) {
    auto st = db.Prepare("SELECT body FROM chat_messages WHERE channel = ? ORDER BY id");
    st.Bind(1, channel);
    std::vector<std::string> bodies;
    while (st.Step()) bodies.push_back(st.Text(0));
    return bodies;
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
    // Two ranges of the index rather than one OR, which the planner scans whole.
    auto st = db.Prepare(
        "SELECT (SELECT count(*) FROM pvp_ratings WHERE points > ?1 AND display_name <> '') + "
        "(SELECT count(*) FROM pvp_ratings WHERE points = ?1 AND account_id < ?2 AND display_name <> '')");
    st.Bind(1, points).Bind(2, id);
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

  void AddEvent(const std::string& player, std::string_view name, const json::Value& body) {
    events.push_back({player, std::string(name), body.dump(), Now()});
  }

  std::map<std::string, int> Currencies(const std::string& player) {
    const json::Value stored = GetState(player, kStateVirtualCurrency).value_or(json::Value::object());
    return {{"HC", IntOrZero(Member(stored, "HC"))}, {"SC", IntOrZero(Member(stored, "SC"))}};
  }

  std::map<std::string, std::string> TitleData(const std::vector<std::string>& keys) const {
    if (keys.empty()) return impl.titleText;
    std::map<std::string, std::string> out;
    for (const auto& key : keys) {
      if (const auto it = impl.titleText.find(key); it != impl.titleText.end()) out.insert(*it);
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
      const auto it = impl.catalogs.find(version.substr(0, version.size() - kVersionSuffix.size()));
      if (it != impl.catalogs.end()) return it->second;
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
    {
      std::lock_guard lock(impl.provenMutex);
      impl.provenGoogle[player] = user;
    }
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
    // GetCatalogItemsResult as written, from the catalog where it lies rather than a copy.
    json::Value out = json::Value::object();
    out["catalog"] = Out(Catalog(req.catalogVersion));
    return out;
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

  json::Value ExecuteCloudScript(const std::string& player, CloudScriptCall req);
  json::Value RedeemLocalPurchase(const std::string& player, const RedeemLocalPurchaseRequest& req);

  json::Value WritePlayerEvent(const std::string& player, const WriteEventRequest& req) {
    if (!IsPlainName(req.eventName)) Fail(BackendErrorCode::InvalidParams, "eventName must be 1 to 64 letters, digits or '_'");
    if (!req.body.is_object()) Fail(BackendErrorCode::InvalidParams, "body must be a JSON object");
    if (req.body.dump().size() > kMaxEventBodyBytes) Fail(BackendErrorCode::InvalidParams, "body is too large");
    AddEvent(player, req.eventName, req.body);
    return json::Value::object();
  }

 private:
  // The stored text of one slice with its members, kept from the read of a few members to
  // their write.
  struct Scanned {
    std::string player;
    std::string key;
    std::string text;
    std::optional<std::vector<server::MemberText>> members;  // none: not an object to splice
  };
  // The texts the call's taken values were parsed from, by cache id.
  std::unordered_map<std::string, std::string> taken_;
  // Null when nothing is stored.
  Scanned* Scan(const std::string& player, std::string_view key) {
    if (scanned_ && scanned_->player == player && scanned_->key == key) return &*scanned_;
    std::optional<std::string> text = StateText(player, key);
    if (!text) return nullptr;
    scanned_.emplace();
    scanned_->player = player;
    scanned_->key = std::string(key);
    scanned_->text = std::move(*text);
    scanned_->members = server::ObjectMembers(scanned_->text);
    return &*scanned_;
  }

  const bool writable_;
  Tape& tape_;
  std::optional<Scanned> scanned_;
};

class LocalBackend::Impl::Context final : public CloudContext {
 public:
  Context(Call& call, const std::string& player, json::Value args)
      : call_(call), impl_(call.impl), player_(player), args_(std::move(args)), now_(call.TapedNow()),
        random_(call.TapedSeed()) {}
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
  const json::Value* titleData(std::string_view base) const override { return impl_.TitleValue(base); }
  std::optional<json::Value> titleMembers(std::string_view base,
                                          std::initializer_list<std::string_view> names) const override {
    if (std::optional<json::Value> picked = impl_.TitleMembers(base, names)) return picked;
    return CloudContext::titleMembers(base, names);
  }
  std::optional<json::LazyValue> titleLazy(std::string_view base) const override {
    if (std::optional<json::LazyValue> lazy = impl_.TitleLazy(base)) return lazy;
    return CloudContext::titleLazy(base);
  }
  std::optional<json::Value> Get(std::string_view key) override { return call_.GetState(player_, key); }
  void Set(std::string_view key, const json::Value& value) override { call_.SetState(player_, key, value); }
  std::shared_ptr<const json::Value> View(std::string_view key) override { return call_.ViewState(player_, key); }
  std::optional<json::Value> Take(std::string_view key) override { return call_.TakeState(player_, key); }
  void Put(std::string_view key, json::Value&& value) override { call_.PutState(player_, key, std::move(value)); }
  void PutEntries(std::string_view key, json::Value&& value, std::string_view list,
                  const std::vector<size_t>& changed) override {
    call_.PutEntries(player_, key, std::move(value), list, changed);
  }
  std::optional<json::Value> GetMembers(std::string_view key, std::initializer_list<std::string_view> names) override {
    return call_.GetMembers(player_, key, names);
  }
  void SetMembers(std::string_view key, const json::Value& members) override {
    call_.SetMembers(player_, key, members);
  }
  void ClearState() override { call_.ClearState(player_); }
  std::optional<AccountView> Account(std::string_view playerId) override { return call_.AccountOf(playerId); }
  std::optional<json::Value> GetOf(std::string_view playerId, std::string_view key) override {
    return call_.GetState(std::string(playerId), key);
  }
  bool OtherAccountHoldsText(std::string_view key, std::string_view value) override {
    return call_.OtherAccountHoldsText(player_, key, value);
  }
  void SetPvpRating(std::string_view displayName, int64_t points) override {
    call_.SetPvpRating(player_, displayName, points, now_);
  }
  void RenamePvpRating(std::string_view displayName) override { call_.RenamePvpRating(player_, displayName, now_); }
  void DeletePvpRating() override { call_.DeletePvpRating(player_); }
  void DeleteAllianceMembership() override { call_.DeleteAllianceMembership(player_); }
  std::optional<PvpRating> PvpRatingOf(std::string_view playerId) override { return call_.PvpRatingOf(playerId); }
  std::optional<AllianceRow> Alliance(std::string_view id) override { return call_.Alliance(id); }
  std::optional<AllianceMember> AllianceMembershipOf(std::string_view playerId) override {
    return call_.AllianceMembershipOf(playerId);
  }
  std::vector<AllianceMember> AllianceMembers(std::string_view allianceId) override {
    return call_.AllianceMembers(allianceId);
  }
  bool AllianceNameTaken(std::string_view nameKey, std::string_view exceptId) override {
    return call_.AllianceNameTaken(nameKey, exceptId);
  }
  void PutAlliance(const AllianceRow& row) override {
    std::string key = row.name;
    for (char& c : key) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    call_.PutAlliance(row, key);
  }
  void DeleteAlliance(std::string_view id) override { call_.DeleteAlliance(id); }
  void PutAllianceMember(const AllianceMember& member) override { call_.PutAllianceMember(member); }
  void DeleteAllianceMember(std::string_view playerId) override {
    call_.DeleteAllianceMembership(std::string(playerId));
  }
  void PutAllianceRequest(std::string_view allianceId) override {
    call_.PutAllianceRequest(allianceId, player_, now_);
  }
  bool HasAllianceRequest(std::string_view allianceId, std::string_view playerId) override {
    return call_.HasAllianceRequest(allianceId, playerId);
  }
  void DeleteAllianceRequest(std::string_view allianceId, std::string_view playerId) override {
    call_.DeleteAllianceRequest(allianceId, playerId);
  }
  void DeleteAllianceRequestsOf(std::string_view playerId) override { call_.DeleteAllianceRequestsOf(playerId); }
  std::vector<AllianceListing> SearchAlliances(std::string_view text, int64_t limit) override {
    return call_.SearchAlliances(text, limit);
  }
  std::vector<AllianceListing> AlliancesWithRoom(int64_t maxMembers) override {
    return call_.AlliancesWithRoom(maxMembers);
  }
  std::vector<std::string> ChatHistory(std::string_view channel) override { return call_.ChatHistory(channel); }
  void SetOf(std::string_view playerId, std::string_view key, const json::Value& value) override {
    call_.SetState(std::string(playerId), key, value);
  }

  std::vector<PvpRating> RankedPvpRatings(int64_t offset, int64_t limit) override {
    return call_.RankedPvpRatings(offset, limit);
  }
  int64_t PvpRatingsAhead(int64_t points, std::string_view id) override { return call_.PvpRatingsAhead(points, id); }
  std::string provenGameServicesUser() const override {
    std::lock_guard lock(impl_.provenMutex);
    const auto it = impl_.provenGoogle.find(player_);
    return it == impl_.provenGoogle.end() ? std::string() : it->second;
  }

 private:
  Call& call_;
  Impl& impl_;
  const std::string& player_;
  json::Value args_;
  int64_t now_;
  std::mt19937_64 random_;
};

void LocalBackend::Impl::Call::WriteStartingState(const std::string& player) {
  // Game data that can't make a starting state must not stop sign-in: the first call that
  // needs a slice then fails with the reason.
  Writes().Run("SAVEPOINT starting_state");
  try {
    Context context(*this, player, json::Value::object());
    server::StoreStartingState(context);
    db.Run("RELEASE starting_state");
  } catch (const sqlite::Error&) {
    throw;
  } catch (const std::exception& e) {
    db.Run("ROLLBACK TO starting_state");
    db.Run("RELEASE starting_state");
    engine::Log::Warning(std::string("Local backend: a new account gets no starting state yet: ") + e.what());
  }
}

json::Value LocalBackend::Impl::Call::ExecuteCloudScript(const std::string& player, CloudScriptCall req) {
  if (req.functionName.empty()) Fail(BackendErrorCode::InvalidParams, "functionName is required");
  // Refused before anything stores or echoes it.
  if (!IsPlainName(req.functionName)) {
    Fail(BackendErrorCode::InvalidParams, "functionName must be 1 to 64 letters, digits or '_'");
  }

  ExecuteCloudScriptResult result;
  result.functionName = req.functionName;
  result.revision = req.specificRevision.value_or(kLiveRevision);
  json::Value args = std::move(req.functionParameter);
  args.erase("sessionTicket");  // a secret: never handed on, logged or stored
  const auto scriptError = [&](std::string name, std::string message) {
    result.error = ScriptExecutionError{std::move(name), std::move(message)};
  };

  const std::shared_ptr<const Registered> fn = impl.Function(req.functionName);
  const json::Value* version = Member(args, "version");
  if (!fn) {
    scriptError("CloudScriptNotFound", "No cloud function " + Quote(req.functionName));
  } else if (!version || !version->is_string() || version->get<std::string>() != kVersionSuffix) {
    scriptError("InvalidParams", "The parameter \"version\" must be \"" + std::string(kVersionSuffix) + "\"");
  } else {
    // A failing function leaves none of its writes; the request itself still succeeds.
    db.Run("SAVEPOINT cloud_function");
    try {
      Context context(*this, player, std::move(args));
      result.functionResult = fn->fn(context);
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
  // The function's result is moved into the reply, not copied: it may be the whole snapshot.
  json::Value functionResult = std::exchange(result.functionResult, nullptr);
  json::Value reply = Out(result);
  reply["functionResult"] = std::move(functionResult);
  return reply;
}

// The game's own store redeems a purchase before it reports it, so the balance the game
// reads next holds the credit. The store belongs to this system; a hosted backend would
// check a store receipt here.
json::Value LocalBackend::Impl::Call::RedeemLocalPurchase(const std::string& player,
                                                         const RedeemLocalPurchaseRequest& req) {
  CheckId("ItemId", req.ItemId);
  CheckId("TransactionId", req.TransactionId);
  Context context(*this, player, json::Value::object());
  const auto claimOnce = [&] {
    Writes()
        .Prepare(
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
#define BURROW_OP(name, Request, signIn, reads)                                                    \
  Operation {                                                                                       \
    #name, signIn, reads, [](Call& call, const std::string& player, const json::Value& request) { \
      return call.name(player, Decode<Request>(#name, request));                                   \
    }                                                                                               \
  }
  static const std::vector<Operation> ops = {
      BURROW_OP(LoginWithAndroidDeviceID, LoginWithAndroidDeviceIDRequest, true, false),
      BURROW_OP(LoginWithIOSDeviceID, LoginWithIOSDeviceIDRequest, true, false),
      BURROW_OP(LoginWithGoogleAccount, LoginWithGoogleAccountRequest, true, false),
      BURROW_OP(LoginWithCustomID, LoginWithCustomIDRequest, true, false),
      BURROW_OP(LoginWithGameCenter, LoginWithGameCenterRequest, true, false),
      BURROW_OP(LinkAndroidDeviceID, LinkAndroidDeviceIDRequest, false, false),
      BURROW_OP(LinkIOSDeviceID, LinkIOSDeviceIDRequest, false, false),
      BURROW_OP(LinkGoogleAccount, LinkGoogleAccountRequest, false, false),
      BURROW_OP(LinkGameCenterAccount, LinkGameCenterAccountRequest, false, false),
      BURROW_OP(LinkCustomID, LinkCustomIDRequest, false, false),
      BURROW_OP(UnlinkCustomID, UnlinkCustomIDRequest, false, false),
      BURROW_OP(GetPlayFabIDsFromGoogleIDs, GetPlayFabIDsFromGoogleIDsRequest, false, true),
      BURROW_OP(GetPlayFabIDsFromGameCenterIDs, GetPlayFabIDsFromGameCenterIDsRequest, false, true),
      BURROW_OP(GetPlayerCombinedInfo, GetPlayerCombinedInfoRequest, false, true),
      BURROW_OP(GetTitleData, GetTitleDataRequest, false, true),
      BURROW_OP(GetCatalogItems, GetCatalogItemsRequest, false, true),
      BURROW_OP(PurchaseItem, PurchaseItemRequest, false, false),
      BURROW_OP(RedeemLocalPurchase, RedeemLocalPurchaseRequest, false, false),
      // Reads as its function does (see Submit).
      BURROW_OP(ExecuteCloudScript, CloudScriptCall, false, false),
      BURROW_OP(WritePlayerEvent, WriteEventRequest, false, true),
  };
#undef BURROW_OP
  return ops;
}

// ---------------------------------------------------------------- the way of a request

namespace {

// What a request answers when it fails: its error, or the backend's own failure (logged).
template <class Body>
Reply Answering(std::string_view operation, Body&& body) {
  Reply reply;
  try {
    reply.result = body();
  } catch (const NeedsWriter&) {
    throw;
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

Reply Failed(const std::string& why) {
  Reply reply;
  reply.error = MakeBackendError(BackendErrorCode::InternalServerError, "The local backend failed: " + why);
  reply.result = nullptr;
  return reply;
}

}  // namespace

void LocalBackend::Impl::Submit(std::unique_ptr<Job> job) {
  const auto answerNow = [&](Reply reply) {
    auto done = std::move(job->done);
    job.reset();
    done(std::move(reply));
  };
  const auto& ops = Operations();
  const auto op = std::find_if(ops.begin(), ops.end(), [&](const Operation& o) { return o.name == job->operation; });
  const Reply refused = Answering(job->operation, [&]() -> json::Value {
    if (op == ops.end()) Fail(BackendErrorCode::InvalidParams, "Unknown operation " + Quote(job->operation));
    if (!job->request->is_object()) {
      Fail(BackendErrorCode::InvalidParams, "The request of " + job->operation + " must be a JSON object");
    }
    return nullptr;
  });
  if (refused.error) return answerNow(refused);
  job->op = &*op;
  job->reads = op->reads;
  if (op->name == "ExecuteCloudScript") {
    const json::Value* name = Member(*job->request, "functionName");
    const auto fn = name && name->is_string() ? Function(name->get<std::string>()) : nullptr;
    job->reads = fn && fn->access == FunctionAccess::ReadsOnly;
  }
  // With one connection every call takes its turn on it; with readers, an account's calls
  // wait for each other, and only for each other.
  if (separateReaders && !op->signIn) {
    std::string player;
    const Reply rejected = Answering(job->operation, [&]() -> json::Value {
      const Readers::Lease lease = readers.Take();
      lease.db->Run("BEGIN");
      try {
        Call call(*this, *lease.db, false, job->tape);
        player = call.Authenticate(job->ticket);
      } catch (...) {
        Rollback(*lease.db);
        throw;
      }
      lease.db->Run("COMMIT");
      return nullptr;
    });
    if (rejected.error) return answerNow(rejected);
    job->player = std::move(player);
    if (!Enter(job)) return;
  }
  Run(std::move(job));
}

void LocalBackend::Impl::Run(std::unique_ptr<Job> job) {
  while (job) {
    bool flushDue = false;
    if (!job->reads || !separateReaders || !RunAsReader(*job, flushDue)) return Write(std::move(job));
    job = Resumed(Finish(std::move(job)));
    if (flushDue) {
      auto flush = std::make_unique<Job>();
      flush->kind = Job::Kind::FlushEvents;
      Write(std::move(flush));
    }
  }
}

// False when the request would write: it is to run again on the writer.
bool LocalBackend::Impl::RunAsReader(Job& job, bool& flushDue) {
  const Readers::Lease lease = readers.Take();
  sqlite::Database& db = *lease.db;
  Call call(*this, db, false, job.tape);
  try {
    db.Run("BEGIN");
    job.reply = Execute(job, call);
  } catch (const NeedsWriter&) {
    Rollback(db);
    job.tape.Rewind();
    return false;
  } catch (const std::exception& e) {
    engine::Log::Error("Local backend: " + job.operation + " failed: " + e.what());
    job.reply = Failed(e.what());
  }
  // A read ends the same whichever way.
  if (db.InTransaction()) Rollback(db);
  if (!job.reply.error) EventsAnswered(call.events);
  flushDue = FlushDue();
  return true;
}

Reply LocalBackend::Impl::Execute(Job& job, Call& call) {
  return Answering(job.operation, [&] {
    const std::string player = job.op->signIn ? std::string() : call.Authenticate(job.ticket);
    return job.op->handler(call, player, *job.request);
  });
}

// Queues the job for the writer; the thread that finds no one writing writes every group
// until none waits.
void LocalBackend::Impl::Write(std::unique_ptr<Job> job) {
  {
    std::lock_guard lock(queueMutex);
    queue.push_back(std::move(job));
    if (writing) return;
    writing = true;
  }
  for (;;) {
    std::vector<std::unique_ptr<Job>> group;
    {
      std::lock_guard lock(queueMutex);
      if (queue.empty()) {
        writing = false;
        return;
      }
      group.swap(queue);
    }
    RunGroup(group);
    const bool flushed = std::any_of(group.begin(), group.end(),
                                     [](const auto& j) { return j->kind == Job::Kind::FlushEvents; });
    for (auto& done : group) Run(Resumed(Finish(std::move(done))));
    // Not again after a flush: one that failed waits for the next call.
    if (!flushed && FlushDue()) {
      auto flush = std::make_unique<Job>();
      flush->kind = Job::Kind::FlushEvents;
      std::lock_guard lock(queueMutex);
      queue.push_back(std::move(flush));
    }
  }
}

// One transaction for the whole group, each job a savepoint in it: a job that fails undoes
// its own writes only, and a commit that fails fails every job.
void LocalBackend::Impl::RunGroup(std::vector<std::unique_ptr<Job>>& group) {
  sqlite::Database& db = writer;
  const bool flushesOnly = std::all_of(group.begin(), group.end(), [](const auto& j) {
    return j->kind == Job::Kind::FlushEvents && !j->sync;
  });
  if (flushesOnly) {
    std::lock_guard lock(eventsMutex);
    if (pendingEvents.empty()) return;
  }
  // Events alone need no sync of their own: they reach the disk with the next commit that
  // syncs (or the next checkpoint), surviving the process, not the machine, until then.
  struct Synchronous {
    sqlite::Database& db;
    bool relaxed;
    ~Synchronous() {
      if (!relaxed) return;
      try {
        db.Run("PRAGMA synchronous = FULL");
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("Local backend: could not turn full sync back on: ") + e.what());
      }
    }
  } synchronous{db, flushesOnly};
  const auto begin = [&](size_t from) {
    try {
      db.Run("BEGIN IMMEDIATE");
      return true;
    } catch (const std::exception& e) {
      FailJobs(group, from, group.size(), e.what());
      return false;
    }
  };
  try {
    if (flushesOnly) db.Run("PRAGMA synchronous = NORMAL");
  } catch (const std::exception& e) {
    return FailJobs(group, 0, group.size(), e.what());
  }
  if (!begin(0)) return;
  const int64_t changesBefore = db.TotalChanges();
  bool flush = false;
  size_t begun = 0;  // the first job of the transaction open now
  for (size_t i = 0; i < group.size(); ++i) {
    flush = flush || group[i]->kind == Job::Kind::FlushEvents;
    RunOne(*group[i]);
    if (!db.InTransaction()) {
      // SQLite gave the transaction up after a hard error: what the jobs in it wrote is gone.
      FailJobs(group, begun, i + 1, "the transaction was rolled back");
      begun = i + 1;
      if (!begin(begun)) return;
    }
  }
  // A group that writes commits with a sync anyway: the waiting events go with it.
  std::vector<PendingEvent> own;
  for (const auto& job : group) {
    std::move(job->events.begin(), job->events.end(), std::back_inserter(own));
    job->events.clear();
  }
  const bool store = flush || db.TotalChanges() != changesBefore;
  std::vector<PendingEvent> stored = store ? TakePending() : std::vector<PendingEvent>{};
  const size_t waited = stored.size();
  try {
    std::vector<std::pair<std::string, int64_t>> counts;
    if (store) {
      stored.insert(stored.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
      own.clear();
      counts = StoreEvents(stored);
    }
    committing = static_cast<size_t>(std::count_if(group.begin() + static_cast<ptrdiff_t>(begun), group.end(),
                                                   [](const auto& j) { return j->kind == Job::Kind::Request; }));
    db.Run("COMMIT");
    if (store) EventsStored(std::move(counts));
  } catch (const std::exception& e) {
    Rollback(db);
    // The events of calls answered before wait again; those of this group go with it.
    stored.resize(waited);
    Untake(std::move(stored));
    return FailJobs(group, begun, group.size(), e.what());
  }
  EventsAnswered(own);  // of a group that changed nothing: they wait for a commit that does
}

void LocalBackend::Impl::RunOne(Job& job) {
  if (job.kind == Job::Kind::FlushEvents) return;
  sqlite::Database& db = writer;
  try {
    db.Run("SAVEPOINT job");
  } catch (const std::exception& e) {
    return FailJobs(job, e.what());
  }
  Call call(*this, db, true, job.tape);
  bool ok = true;
  if (job.kind == Job::Kind::Task) {
    try {
      job.task(call);
    } catch (...) {
      job.failure = std::current_exception();
      ok = false;
    }
  } else {
    job.reply = Execute(job, call);
    ok = !job.reply.error;
  }
  try {
    if (!ok) db.Run("ROLLBACK TO job");
    db.Run("RELEASE job");
  } catch (const std::exception& e) {
    // Gone with the transaction, which the group sees.
    engine::Log::Warning(std::string("Local backend: rollback: ") + e.what());
  }
  if (ok) job.events = std::move(call.events);
}

// The job failed with the database: its writes and events are gone.
void LocalBackend::Impl::FailJobs(Job& job, const std::string& why) {
  job.events.clear();
  if (job.kind == Job::Kind::Request) {
    engine::Log::Error("Local backend: " + job.operation + " failed: " + why);
    job.reply = Failed(why);
  } else if (!job.failure) {
    job.failure = std::make_exception_ptr(sqlite::Error(why));
  }
}

void LocalBackend::Impl::FailJobs(std::vector<std::unique_ptr<Job>>& group, size_t from, size_t to,
                                  const std::string& why) {
  for (size_t i = from; i < to; ++i) FailJobs(*group[i], why);
}

std::unique_ptr<LocalBackend::Impl::Job> LocalBackend::Impl::Finish(std::unique_ptr<Job> job) {
  // The account is free again before its caller hears: a caller that calls again at once
  // finds it so.
  std::unique_ptr<Job> next = job->player.empty() ? nullptr : Leave(job->player);
  if (job->kind == Job::Kind::Request) {
    auto done = std::move(job->done);
    Reply reply = std::move(job->reply);
    job.reset();
    done(std::move(reply));
  } else if (job->finished) {
    job->finished();
  } else if (job->failure) {
    try {
      std::rethrow_exception(job->failure);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Local backend: player events could not be stored: ") + e.what());
    }
  }
  return next;
}

// A call that waited behind its account's earlier one goes on where its caller asked, so that
// the writer (or a thread of another kind of call) is not held by it; else here.
std::unique_ptr<LocalBackend::Impl::Job> LocalBackend::Impl::Resumed(std::unique_ptr<Job> next) {
  if (!next || !next->resume) return next;
  auto resume = next->resume;
  resume([this, job = std::make_shared<std::unique_ptr<Job>>(std::move(next))] { Run(std::move(*job)); });
  return nullptr;
}

bool LocalBackend::Impl::Enter(std::unique_ptr<Job>& job) {
  std::lock_guard lock(gateMutex);
  auto [it, free] = busy.try_emplace(job->player);
  if (free) return true;
  it->second.push_back(std::move(job));
  return false;
}

std::unique_ptr<LocalBackend::Impl::Job> LocalBackend::Impl::Leave(const std::string& player) {
  std::lock_guard lock(gateMutex);
  const auto it = busy.find(player);
  if (it == busy.end()) return nullptr;
  if (it->second.empty()) {
    busy.erase(it);
    return nullptr;
  }
  std::unique_ptr<Job> next = std::move(it->second.front());
  it->second.pop_front();
  return next;
}

void LocalBackend::Impl::OnWriter(Job::Kind kind, std::function<void(Call&)> task, bool sync) {
  std::mutex mutex;
  std::condition_variable cv;
  bool finished = false;
  std::exception_ptr failure;
  auto job = std::make_unique<Job>();
  job->kind = kind;
  job->task = std::move(task);
  job->sync = sync;
  Job* raw = job.get();
  job->finished = [&, raw] {
    std::lock_guard lock(mutex);
    failure = raw->failure;
    finished = true;
    cv.notify_one();
  };
  Write(std::move(job));
  std::unique_lock lock(mutex);
  cv.wait(lock, [&] { return finished; });
  if (failure) std::rethrow_exception(failure);
}

// The chat service's view of a ticket: the same checks as a call's, none instead of a failure.
std::optional<std::string> LocalBackend::Impl::TicketAccount(std::string_view ticket) {
  std::optional<std::string> account;
  if (ticket.empty()) return account;
  OnWriter(Job::Kind::Task, [&](Call& call) {
    const auto row = call.FindTicket(ticket);
    if (row && row->expiresMs > Now() && !row->banned) account = row->account;
  });
  return account;
}

void LocalBackend::Impl::StartChat() {
  ChatServiceSettings chatSettings;
  const json::Value& appId = server::Field(serverSettings, "chatAppId");
  if (appId.is_string()) {
    chatSettings.appId = appId.get<std::string>();
  } else if (!appId.is_null()) {
    engine::Log::Warning("Local backend: the server setting chatAppId is not a text; the chat refuses every connect");
  }
  const json::Value& words = server::Field(serverSettings, "chatBannedWords");
  if (words.is_array() && std::all_of(words.begin(), words.end(), [](const json::Value& w) { return w.is_string(); })) {
    for (const json::Value& w : words) chatSettings.bannedWords.push_back(w.get<std::string>());
  } else if (!words.is_null()) {
    engine::Log::Warning("Local backend: the server setting chatBannedWords is not a list of texts; none is used");
  }
  chat = std::make_unique<ChatService>(std::move(chatSettings),
                                       [this](std::string_view ticket) { return TicketAccount(ticket); });
  // Alliance channels (named by the alliance's id) take members, and applicants for their
  // join request only; the standing is read on the writer as the ticket check is.
  chat->SetChannelGuard([this](const std::string& channel, const std::string& user) {
    ChannelStanding standing;
    if (channel.rfind(server::kAllianceIdPrefix, 0) != 0) return standing;  // no alliance's: no read
    OnWriter(Job::Kind::Task, [&](Call& call) {
      if (!call.Alliance(channel)) return;
      standing.guarded = true;
      const auto m = call.AllianceMembershipOf(user);
      if (m && m->allianceId == channel) {
        standing.member = true;
        standing.mayAccept = server::MayAcceptJoinRequests(m->role);
        standing.mayKick = server::MayKickMembers(m->role);
      } else {
        standing.requested = call.HasAllianceRequest(channel, user);
      }
    });
    return standing;
  });
  // Called from the chat's threads: the write waits its turn on the writer like any call.
  chat->SetWebhook([this](const std::string& channel, const std::string& sender, const std::string& text) {
    try {
      OnWriter(Job::Kind::Task, [&](Call& call) { call.AppendChat(channel, sender, text, Now()); });
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("Local backend: a chat message was not kept: ") + e.what());
    }
  });
}

// ---------------------------------------------------------------- the public face

LocalBackend::LocalBackend(Options options) {
  try {
    impl_ = std::make_unique<Impl>(std::move(options));
  } catch (const sqlite::Error& e) {
    throw std::runtime_error(std::string("Local backend: ") + e.what());
  }
  RegisterCloudFunction(
      "pullInfo", [](CloudContext& ctx) { return json::Value{{"playfabTime", ctx.nowMs()}}; },
      FunctionAccess::ReadsOnly);
  RegisterGameFunctions(*this);
  impl_->StartChat();
}

ChatService& LocalBackend::Chat() { return *impl_->chat; }

LocalBackend::~LocalBackend() {
  try {
    impl_->OnWriter(Impl::Job::Kind::FlushEvents, nullptr, /*sync=*/true);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Local backend: player events could not be stored: ") + e.what());
  }
}

void LocalBackend::FlushEvents() { impl_->OnWriter(Impl::Job::Kind::FlushEvents, nullptr); }

std::vector<LocalBackend::StoredEvent> LocalBackend::PlayerEvents(std::string_view playFabId) {
  FlushEvents();
  std::vector<StoredEvent> out;
  impl_->OnWriter(Impl::Job::Kind::Task, [&](Impl::Call& call) {
    auto st = call.db.Prepare("SELECT name, body, at_ms FROM events WHERE account_id = ? ORDER BY id");
    st.Bind(1, playFabId);
    while (st.Step()) out.push_back({st.Text(0), json::ParseValue(st.Text(1)), st.Int(2)});
  });
  return out;
}

Reply LocalBackend::Handle(std::string_view operation, const json::Value& request, std::string_view sessionTicket) {
  std::mutex mutex;
  std::condition_variable cv;
  std::optional<Reply> answer;
  auto job = std::make_unique<Impl::Job>();
  job->operation = std::string(operation);
  job->request = &request;  // the caller waits below
  job->ticket = std::string(sessionTicket);
  job->done = [&](Reply reply) {
    std::lock_guard lock(mutex);
    answer = std::move(reply);
    cv.notify_one();
  };
  impl_->Submit(std::move(job));
  std::unique_lock lock(mutex);
  cv.wait(lock, [&] { return answer.has_value(); });
  return std::move(*answer);
}

void LocalBackend::Submit(std::string operation, json::Value request, std::string sessionTicket,
                          std::function<void(Reply)> done, std::function<void(std::function<void()>)> resume) {
  auto job = std::make_unique<Impl::Job>();
  job->operation = std::move(operation);
  job->ownedRequest = std::move(request);
  job->ticket = std::move(sessionTicket);
  job->done = std::move(done);
  job->resume = std::move(resume);
  impl_->Submit(std::move(job));
}

void LocalBackend::RegisterCloudFunction(std::string name, CloudFunction fn, FunctionAccess access) {
  auto registered = std::make_shared<const Impl::Registered>(Impl::Registered{std::move(fn), access});
  std::unique_lock lock(impl_->functionsMutex);
  impl_->functions[std::move(name)] = std::move(registered);
}

CloudFunction LocalBackend::RegisteredCloudFunction(std::string_view name) const {
  const auto registered = impl_->Function(name);
  return registered ? registered->fn : CloudFunction();
}

bool LocalBackend::SetBanned(std::string_view playFabId, bool banned) {
  bool changed = false;
  impl_->OnWriter(Impl::Job::Kind::Task, [&](Impl::Call& call) {
    call.Writes().Prepare("UPDATE accounts SET banned = ? WHERE id = ?").Bind(1, int64_t{banned ? 1 : 0}).Bind(2, playFabId).Run();
    changed = call.db.Changes() > 0;
  });
  return changed;
}

std::optional<json::Value> LocalBackend::GetPlayerState(std::string_view playFabId, std::string_view key) {
  std::optional<json::Value> out;
  impl_->OnWriter(Impl::Job::Kind::Task,
                  [&](Impl::Call& call) { out = call.GetState(std::string(playFabId), key); });
  return out;
}

bool LocalBackend::SetPlayerState(std::string_view playFabId, std::string_view key, const json::Value& value) {
  bool found = false;
  impl_->OnWriter(Impl::Job::Kind::Task, [&](Impl::Call& call) {
    found = call.AccountExists(playFabId);
    if (found) call.SetState(std::string(playFabId), key, value);
  });
  return found;
}

int64_t LocalBackend::Now() const { return impl_->Now(); }

LocalBackend::ParseCounts LocalBackend::Parses() const {
  ParseCounts counts;
  counts.titles = impl_->titleParses.load();
  std::lock_guard lock(impl_->parsesMutex);
  counts.states.insert(impl_->stateParses.begin(), impl_->stateParses.end());
  return counts;
}

std::shared_ptr<const json::Value> CloudContext::View(std::string_view key) {
  std::optional<json::Value> value = Get(key);
  return value ? std::make_shared<const json::Value>(std::move(*value)) : nullptr;
}

std::optional<json::LazyValue> CloudContext::titleLazy(std::string_view base) const {
  const json::Value* whole = titleData(base);
  if (!whole) return std::nullopt;
  return json::LazyValue(*whole);
}

// A context of another kind reads and writes the whole value.
std::optional<json::Value> CloudContext::titleMembers(std::string_view base,
                                                      std::initializer_list<std::string_view> names) const {
  const json::Value* whole = titleData(base);
  if (!whole) return std::nullopt;
  if (!whole->is_object()) return *whole;
  json::Value out = json::Value::object();
  for (const std::string_view name : names) {
    if (const auto it = whole->find(name); it != whole->end()) out[std::string(name)] = *it;
  }
  return out;
}

std::optional<json::Value> CloudContext::GetMembers(std::string_view key,
                                                    std::initializer_list<std::string_view> names) {
  std::optional<json::Value> whole = Get(key);
  if (!whole || !whole->is_object()) return whole;
  json::Value out = json::Value::object();
  for (const std::string_view name : names) {
    if (const auto it = whole->find(name); it != whole->end()) out[std::string(name)] = *it;
  }
  return out;
}

void CloudContext::SetMembers(std::string_view key, const json::Value& members) {
  json::Value whole = Get(key).value_or(json::Value::object());
  if (!whole.is_object()) whole = json::Value::object();
  for (auto it = members.begin(); it != members.end(); ++it) whole[it.key()] = it.value();
  Set(key, whole);
}

}  // namespace platform
