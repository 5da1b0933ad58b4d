// Calls running side by side: different accounts' calls at once, one account's calls one at
// a time, and the commits that calls which write share. Each case holds a call inside its
// cloud function until the test opens a gate, so what runs when is the test's doing, not
// the clock's; the waits for an answer are bounded only so that a broken build fails
// rather than hangs.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "server/LocalBackend.h"
#include "server/ServerTestSupport.h"
#include "server/Sqlite.h"

namespace platform {
namespace {
namespace fs = std::filesystem;
namespace json = engine::json;
using namespace std::chrono_literals;

constexpr auto kBound = 20s;

// Opened once; every waiter goes on from then.
class Gate {
 public:
  void Open() { promise_.set_value(); }
  void Wait() const { future_.wait(); }

 private:
  std::promise<void> promise_;
  std::shared_future<void> future_ = promise_.get_future().share();
};

struct Player {
  std::string id;
  std::string ticket;
};

class LocalBackendCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "burrow-calls-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    Open();
  }
  void TearDown() override {
    backend_.reset();
    fs::remove_all(dir_);
  }

  // A new database, and nothing held or noted.
  void Restart() {
    backend_.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(Path() + suffix);
    gate_ = Gate();
    entered_ = std::promise<void>();
    notes_.clear();
    commits_.clear();
    Open();
  }

  void Open() {
    LocalBackendOptions o;
    o.databasePath = Path();
    o.dataFolder = BURROW_DATA_DIR;
    o.nowMs = [] { return testing::kTestNow; };
    o.randomSeed = 7;
    o.beforeCommit = [this](size_t calls) {
      std::lock_guard lock(mutex_);
      if (calls > 0) commits_.push_back(calls);
      return refuseCommitOf_ == 0 || calls != refuseCommitOf_;
    };
    backend_ = std::make_unique<LocalBackend>(std::move(o));

    // Writes or only reads, as registered; each notes when it runs and may wait for a gate.
    const auto held = [this](CloudContext& ctx) {
      Note(ctx.args().value("name", "") + " in");
      if (ctx.args().value("write", false)) ctx.Set("held", ctx.args().value("name", ""));
      entered_.set_value();
      gate_.Wait();
      Note(ctx.args().value("name", "") + " out");
      return json::Value(true);
    };
    backend_->RegisterCloudFunction("holdWriting", held);
    backend_->RegisterCloudFunction("holdReading", held, FunctionAccess::ReadsOnly);
    const auto note = [this](CloudContext& ctx) {
      Note(ctx.args().value("name", ""));
      if (ctx.args().value("write", false)) ctx.Set("noted", ctx.args().value("name", ""));
      return json::Value(true);
    };
    backend_->RegisterCloudFunction("noteWriting", note);
    backend_->RegisterCloudFunction("noteReading", note, FunctionAccess::ReadsOnly);
  }

  std::string Path() const { return (dir_ / "backend.sqlite").string(); }

  Player SignIn(const std::string& name) {
    const Reply reply = backend_->Handle("LoginWithCustomID", {{"customId", name}, {"createAccount", true}}, "");
    EXPECT_FALSE(reply.error);
    return {reply.result.value("playFabId", ""), reply.result.value("sessionTicket", "")};
  }

  static json::Value Request(const std::string& function, json::Value params) {
    params["version"] = "_16";
    return {{"functionName", function}, {"functionParameter", params}};
  }

  std::future<Reply> Submit(const Player& p, const std::string& function, json::Value params = json::Value::object()) {
    auto promise = std::make_shared<std::promise<Reply>>();
    auto future = promise->get_future();
    backend_->Submit("ExecuteCloudScript", Request(function, std::move(params)), p.ticket,
                     [promise](Reply reply) { promise->set_value(std::move(reply)); });
    return future;
  }

  // The held call on a thread of its own, returned once it is inside its function.
  std::future<Reply> Hold(const Player& p, bool writes, const std::string& name) {
    auto reply = std::async(std::launch::async, [this, p, writes, name] {
      return backend_->Handle("ExecuteCloudScript",
                              Request(writes ? "holdWriting" : "holdReading", {{"name", name}, {"write", writes}}),
                              p.ticket);
    });
    EXPECT_EQ(entered_.get_future().wait_for(kBound), std::future_status::ready);
    return reply;
  }

  void Note(const std::string& what) {
    std::lock_guard lock(mutex_);
    notes_.push_back(what);
  }
  std::vector<std::string> Notes() {
    std::lock_guard lock(mutex_);
    return notes_;
  }
  std::vector<size_t> Commits() {
    std::lock_guard lock(mutex_);
    return commits_;
  }

  // What another connection to the file (or the file after a crash) holds.
  std::string Stored(const Player& p, const std::string& key) {
    sqlite::Database reader(Path());
    auto st = reader.Prepare("SELECT value FROM player_state WHERE account_id = ? AND key = ?");
    st.Bind(1, p.id).Bind(2, key);
    return st.Step() ? st.Text(0) : std::string();
  }

  static bool Ready(std::future<Reply>& f, std::chrono::seconds within = 0s) {
    return f.wait_for(within) == std::future_status::ready;
  }

  fs::path dir_;
  std::unique_ptr<LocalBackend> backend_;
  Gate gate_;
  std::promise<void> entered_;
  std::mutex mutex_;
  std::vector<std::string> notes_;
  std::vector<size_t> commits_;
  size_t refuseCommitOf_ = 0;  // calls in a commit to be refused; 0: none
};

TEST_F(LocalBackendCallsTest, AnotherAccountsReadIsAnsweredWhileACallIsHeld) {
  for (const bool heldWrites : {false, true}) {
    SCOPED_TRACE(heldWrites ? "the held call writes" : "the held call reads");
    const Player a = SignIn("a");
    const Player b = SignIn("b");
    auto held = Hold(a, heldWrites, "a");
    auto read = Submit(b, "pullInfo");
    EXPECT_TRUE(Ready(read, kBound));
    EXPECT_FALSE(Ready(held));
    gate_.Open();
    ASSERT_TRUE(Ready(held, kBound));
    EXPECT_FALSE(held.get().error);
    ASSERT_TRUE(Ready(read));
    const Reply pulled = read.get();
    ASSERT_FALSE(pulled.error);
    EXPECT_EQ(pulled.result["functionResult"]["playfabTime"], testing::kTestNow);
    Restart();
  }
}

TEST_F(LocalBackendCallsTest, OneAccountsCallsRunOneAtATimeInTheOrderTheyCame) {
  struct Case {
    bool heldWrites;
    bool nextWrites;
  } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.heldWrites ? "writes" : "reads") + " then " + (c.nextWrites ? "writes" : "reads"));
    const Player a = SignIn("a");
    auto held = Hold(a, c.heldWrites, "first");
    auto next = Submit(a, c.nextWrites ? "noteWriting" : "noteReading", {{"name", "second"}, {"write", c.nextWrites}});
    EXPECT_EQ(Notes(), (std::vector<std::string>{"first in"}));  // waiting, not running
    EXPECT_FALSE(Ready(next));
    gate_.Open();
    ASSERT_TRUE(Ready(held, kBound));
    ASSERT_TRUE(Ready(next, kBound));
    EXPECT_FALSE(held.get().error);
    EXPECT_FALSE(next.get().error);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"first in", "first out", "second"}));
    if (c.nextWrites) {
      EXPECT_EQ(Stored(a, "noted"), "\"second\"");
    }
    Restart();
  }
}

TEST_F(LocalBackendCallsTest, WritersArrivingDuringACommitShareTheNextAndHearOnlyOnceItIsStored) {
  const Player holder = SignIn("holder");
  const std::vector<Player> writers = {SignIn("w1"), SignIn("w2"), SignIn("w3")};
  auto held = Hold(holder, true, "holder");
  // Each answer checks, as it comes, what another connection sees of all three.
  std::vector<std::future<std::vector<std::string>>> seen;
  for (size_t i = 0; i < writers.size(); ++i) {
    auto promise = std::make_shared<std::promise<std::vector<std::string>>>();
    seen.push_back(promise->get_future());
    backend_->Submit("ExecuteCloudScript",
                     Request("noteWriting", {{"name", "w" + std::to_string(i + 1)}, {"write", true}}),
                     writers[i].ticket, [this, promise, &writers](Reply reply) {
                       std::vector<std::string> stored;
                       stored.push_back(reply.error ? "error" : "ok");
                       for (const Player& w : writers) stored.push_back(Stored(w, "noted"));
                       promise->set_value(stored);
                     });
  }
  for (auto& s : seen) EXPECT_EQ(s.wait_for(0s), std::future_status::timeout);  // queued behind the holder
  gate_.Open();
  ASSERT_TRUE(Ready(held, kBound));
  for (auto& s : seen) {
    ASSERT_EQ(s.wait_for(kBound), std::future_status::ready);
    EXPECT_EQ(s.get(), (std::vector<std::string>{"ok", "\"w1\"", "\"w2\"", "\"w3\""}));
  }
  EXPECT_EQ(Commits().back(), 3u);  // one commit for the three
}

TEST_F(LocalBackendCallsTest, AFailedCommitFailsEveryCallOfItAndStoresNone) {
  const Player holder = SignIn("holder");
  const std::vector<Player> writers = {SignIn("w1"), SignIn("w2"), SignIn("w3")};
  refuseCommitOf_ = 3;
  auto held = Hold(holder, true, "holder");
  std::vector<std::future<Reply>> replies;
  for (size_t i = 0; i < writers.size(); ++i) {
    replies.push_back(Submit(writers[i], "noteWriting", {{"name", "w" + std::to_string(i + 1)}, {"write", true}}));
  }
  gate_.Open();
  ASSERT_TRUE(Ready(held, kBound));
  EXPECT_FALSE(held.get().error);  // its own commit went through
  EXPECT_EQ(Stored(holder, "held"), "\"holder\"");
  for (size_t i = 0; i < writers.size(); ++i) {
    ASSERT_TRUE(Ready(replies[i], kBound));
    const Reply reply = replies[i].get();
    ASSERT_TRUE(reply.error) << i;
    EXPECT_EQ(reply.error->code, static_cast<int>(BackendErrorCode::InternalServerError));
    EXPECT_EQ(Stored(writers[i], "noted"), "");
  }
  // The next commit is a commit like any other.
  refuseCommitOf_ = 0;
  EXPECT_FALSE(Submit(writers[0], "noteWriting", {{"name", "again"}, {"write", true}}).get().error);
  EXPECT_EQ(Stored(writers[0], "noted"), "\"again\"");
}

TEST_F(LocalBackendCallsTest, SignInsOfOneNewDeviceInOneCommitMakeOneAccount) {
  const Player holder = SignIn("holder");
  auto held = Hold(holder, true, "holder");
  std::vector<std::future<Reply>> logins;
  for (int i = 0; i < 2; ++i) {
    auto promise = std::make_shared<std::promise<Reply>>();
    logins.push_back(promise->get_future());
    backend_->Submit("LoginWithCustomID", {{"customId", "fresh"}, {"createAccount", true}}, "",
                     [promise](Reply reply) { promise->set_value(std::move(reply)); });
  }
  gate_.Open();
  std::vector<Reply> replies;
  for (auto& l : logins) {
    ASSERT_TRUE(Ready(l, kBound));
    replies.push_back(l.get());
    ASSERT_FALSE(replies.back().error);
  }
  EXPECT_EQ(replies[0].result["playFabId"], replies[1].result["playFabId"]);
  EXPECT_TRUE(replies[0].result["newlyCreated"].get<bool>());
  EXPECT_FALSE(replies[1].result["newlyCreated"].get<bool>());
  ASSERT_TRUE(Ready(held, kBound));
}

// A function that reads only, as registered, may still write: it runs again as a writer and
// answers as if it had written from the start, its clock and draws the same.
TEST_F(LocalBackendCallsTest, AReadingFunctionThatWritesRunsAgainAsAWriterWithTheSameDraws) {
  const auto fn = [](CloudContext& ctx) {
    const uint64_t draw = ctx.random()();
    if (ctx.args().value("write", false)) ctx.Set("drawn", std::to_string(draw));
    return json::Value{{"draw", std::to_string(draw)}, {"now", ctx.nowMs()}};
  };
  backend_->RegisterCloudFunction("drawReading", fn, FunctionAccess::ReadsOnly);
  backend_->RegisterCloudFunction("drawWriting", fn);
  const Player a = SignIn("a");

  // The same calls on a backend of the same seed where the function is a writer throughout.
  LocalBackendOptions o;
  o.dataFolder = BURROW_DATA_DIR;
  o.nowMs = [] { return testing::kTestNow; };
  o.randomSeed = 7;
  LocalBackend plain(o);
  plain.RegisterCloudFunction("drawWriting", fn);
  const Reply login = plain.Handle("LoginWithCustomID", {{"customId", "a"}, {"createAccount", true}}, "");
  const std::string plainTicket = login.result.value("sessionTicket", "");

  for (const bool write : {false, true, false}) {
    SCOPED_TRACE(write ? "writes" : "reads");
    const Reply reading = backend_->Handle("ExecuteCloudScript", Request("drawReading", {{"write", write}}), a.ticket);
    const Reply writing = plain.Handle("ExecuteCloudScript", Request("drawWriting", {{"write", write}}), plainTicket);
    ASSERT_FALSE(reading.error);
    ASSERT_FALSE(writing.error);
    EXPECT_EQ(reading.result["functionResult"], writing.result["functionResult"]);
    if (write) {
      EXPECT_EQ(Stored(a, "drawn"), json::Value(reading.result["functionResult"]["draw"]).dump());
    }
  }
}

}  // namespace
}  // namespace platform
