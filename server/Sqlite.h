#pragma once

// A thin layer over SQLite: one connection, prepared statements with bound parameters
// (SQL text is always a literal of ours; values from outside are only ever bound). Each
// statement is prepared once and kept for the connection's life. A connection is used by
// one thread at a time.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::sqlite {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Database;

class Statement {
 public:
  // A statement of its own, finalized with it.
  Statement(sqlite3* db, const char* sql);
  ~Statement();  // a kept statement is reset for its next use
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1, in the order of the SQL's "?".
  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, int64_t number);
  Statement& BindNull(int index);

  // Runs to the next row: true while there is one, false when done.
  bool Step();
  // Runs a statement that returns no rows.
  void Run();

  std::string Text(int column) const;
  // The same without a copy: valid until the statement steps again or is done with.
  std::string_view TextView(int column) const;
  int64_t Int(int column) const;
  bool IsNull(int column) const;

 private:
  friend class Database;
  Statement(sqlite3* db, sqlite3_stmt* kept, bool* inUse) : db_(db), stmt_(kept), inUse_(inUse) {}

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  bool* inUse_ = nullptr;  // the kept statement's flag; null for one of its own
};

// Held by the one process that serves a database file, while it serves it: a lock file beside
// it, so that a second server or client on the same data folder refuses to start rather than
// open the database. Made before the first connection, it also makes the file its owner's
// alone. Nothing for ":memory:" or a "file:" URI.
class DatabaseOwner {
 public:
  // Throws Error when another holds the file, or the lock can't be made.
  explicit DatabaseOwner(const std::string& path);
  ~DatabaseOwner();
  DatabaseOwner(const DatabaseOwner&) = delete;
  DatabaseOwner& operator=(const DatabaseOwner&) = delete;

 private:
  int fd_ = -1;
};

class Database {
 public:
  // Opens or creates the file (":memory:" for a private in-memory one). Nothing else of ours
  // opens the file: closing any descriptor of it would drop the locks SQLite holds, and an
  // outside connection would then take itself for the last one and delete the live WAL.
  explicit Database(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs fixed SQL of ours (schema, pragmas); never input.
  void Exec(const char* sql);
  // The kept statement for `sql` (prepared on first use); while it is in use, for instance by
  // a caller further up, one of its own.
  Statement Prepare(const char* sql);
  // Prepare(sql).Run(), for transaction control.
  void Run(const char* sql) { Prepare(sql).Run(); }
  // Rows changed by the last statement.
  int Changes() const;
  // Rows changed since the connection opened.
  int64_t TotalChanges() const;
  // Whether a transaction is open; false too after SQLite rolled one back by itself (a full
  // disk, an I/O error).
  bool InTransaction() const;
  // Asked before each commit; false turns the commit into a rollback, and COMMIT fails.
  void SetCommitCheck(std::function<bool()> check);

 private:
  struct Kept;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Kept> kept_;
  std::function<bool()> commitCheck_;
};

}  // namespace platform::sqlite
