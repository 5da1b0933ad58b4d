#include "server/Sqlite.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <unordered_map>

#include "engine/FileUtil.h"

namespace platform::sqlite {
namespace {

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
  throw Error(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

bool IsFile(const std::string& path) { return !path.empty() && path != ":memory:" && !path.starts_with("file:"); }

}  // namespace

DatabaseOwner::DatabaseOwner(const std::string& path) {
  if (!IsFile(path)) return;
  const std::string lockPath = path + ".lock";
  // flock, not fcntl: it belongs to the descriptor, so a second owner in this process is
  // refused too, and closing other descriptors of the lock file never lets it go.
  fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    throw Error("database '" + path + "' could not be locked: cannot open '" + lockPath + "': " + std::strerror(errno));
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd_);
    fd_ = -1;
    if (err == EWOULDBLOCK) {
      throw Error("database '" + path +
                  "' is in use by another process (a burrow-backend or burrow on the same data folder); stop it "
                  "or choose another data folder");
    }
    throw Error("database '" + path + "' could not be locked: " + std::strerror(err));
  }
  // The file maps device ids to accounts, so it is the owner's alone; SQLite gives its
  // journal, WAL and shared-memory files the mode of the database.
  std::string error;
  if (!engine::MakePrivateFile(path, {"-journal", "-wal", "-shm"}, error)) {
    ::close(fd_);
    fd_ = -1;
    throw Error("database '" + path + "' could not be opened: " + error);
  }
}

DatabaseOwner::~DatabaseOwner() {
  if (fd_ >= 0) ::close(fd_);  // the lock goes with it; the file stays, so no one locks a file being removed
}

Statement::Statement(sqlite3* db, const char* sql) : db_(db) {
  if (sqlite3_prepare_v2(db_, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail(db_, "SQL statement could not be prepared");
}

Statement::~Statement() {
  if (inUse_) {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    *inUse_ = false;
  } else {
    sqlite3_finalize(stmt_);
  }
}

struct Database::Kept {
  struct Entry {
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
    std::string sql;
  };
  // By the text's address, its literal's: found without building and hashing a string. The
  // text is compared still, so that other text at the same address is never taken for it.
  std::unordered_map<const char*, Entry> bySql;
};

Statement Database::Prepare(const char* sql) {
  auto [it, added] = kept_->bySql.try_emplace(sql);
  Kept::Entry& entry = it->second;
  if (!added && entry.sql != sql) {
    if (entry.inUse) return Statement(db_, sql);
    sqlite3_finalize(entry.stmt);
    entry.stmt = nullptr;
    added = true;
  }
  if (added) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &entry.stmt, nullptr) != SQLITE_OK) {
      kept_->bySql.erase(it);
      Fail(db_, "SQL statement could not be prepared");
    }
    entry.sql = sql;
  }
  if (entry.inUse) return Statement(db_, sql);
  entry.inUse = true;
  return Statement(db_, entry.stmt, &entry.inUse);
}

Statement& Statement::Bind(int index, std::string_view text) {
  if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
    Fail(db_, "SQL parameter could not be bound");
  }
  return *this;
}

Statement& Statement::Bind(int index, int64_t number) {
  if (sqlite3_bind_int64(stmt_, index, number) != SQLITE_OK) Fail(db_, "SQL parameter could not be bound");
  return *this;
}

Statement& Statement::BindNull(int index) {
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) Fail(db_, "SQL parameter could not be bound");
  return *this;
}

bool Statement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Fail(db_, "SQL statement failed");
}

void Statement::Run() {
  while (Step()) {
  }
}

std::string Statement::Text(int column) const { return std::string(TextView(column)); }

std::string_view Statement::TextView(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string_view();
}

int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

Database::Database(const std::string& path) : kept_(std::make_unique<Kept>()) {
  const int rc =
      sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw Error("database '" + path + "' could not be opened: " + reason);
  }
  sqlite3_extended_result_codes(db_, 1);
  // Another process (a tool) may hold the write lock for a moment.
  sqlite3_busy_timeout(db_, 5000);
}

Database::~Database() {
  for (auto& [sql, entry] : kept_->bySql) sqlite3_finalize(entry.stmt);
  sqlite3_close(db_);
}

void Database::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string reason = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    throw Error("SQL failed: " + reason);
  }
}

int Database::Changes() const { return sqlite3_changes(db_); }

int64_t Database::TotalChanges() const { return sqlite3_total_changes64(db_); }

bool Database::InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

void Database::SetCommitCheck(std::function<bool()> check) {
  commitCheck_ = std::move(check);
  sqlite3_commit_hook(
      db_, commitCheck_ ? +[](void* self) { return static_cast<Database*>(self)->commitCheck_() ? 0 : 1; } : nullptr,
      this);
}

}  // namespace platform::sqlite
