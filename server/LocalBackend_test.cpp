/*
 * Tests a game backend from the outside: requests go in as an operation name, a JSON value and a
 * session ticket, and the replies, the log, the player state and the database file are checked.
 * The fixture writes a small data folder, opens a backend on it and gives it a clock that the
 * tests move by hand. Fixture tests mostly begin by signing in, since later calls need the ticket
 * this returns. Some reopen the backend on a database file to see what was really stored, and two
 * drive it through a client whose callbacks run inside engine frames. The statement cache and the
 * SHA-256 helper are tested without the fixture.
 */
#include "server/LocalBackend.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "server/LocalBackendClient.h"
#include "server/Sha256.h"
#include "server/Sqlite.h"

namespace platform {
namespace {
namespace fs = std::filesystem;
namespace json = engine::json;

constexpr int64_t kStart = 1'767'225'600'000;  // 2026-01-01
// In milliseconds, 86,400,000. It is also the ticket lifetime that the expiry cases below expect,
// so the two must change together.
constexpr int64_t kDay = 24LL * 60 * 60 * 1000;

// The temporary stream is closed at the end of its statement, so the text is on file before a
// backend opened afterwards reads it.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A file that can't be opened gives an empty string, not an error. The test that searches the
// database files relies on this, as the side files it asks for need not exist.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test gets a fresh object, and so its own folder, clock and backend.
class LocalBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number keeps test processes running at the same time out of each other's folders.
    dir_ = fs::temp_directory_path() / ("burrow-localbackend-" + std::to_string(std::random_device{}()));
    const fs::path data = dir_ / "data";
    // The line breaks and spaces are there on purpose: the title data test expects them gone from
    // the text that is served.
    WriteFile(data / "title-data" / "gameData.json", "{\n  \"pullFrequency\": 50,\n  \"ranges\": [1, 2]\n}\n");
    WriteFile(data / "title-data" / "forceUpdate.json", R"({"android": 17, "ios": 17})");
    // This file and the next two each fail in their own way: a text cut short, a number too large
    // for a double, and 100,000 nested arrays. The backend has to open in spite of them.
    WriteFile(data / "title-data" / "broken.json", "{\"pullFrequency\": ");
    WriteFile(data / "title-data" / "huge.json", "{\"speedUpUnitTime\": [1, 1e400]}");
    WriteFile(data / "title-data" / "deep.json", "{\"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
    // The purchase test counts on these numbers: the sword costs 30 HC and has no SC price, and
    // buying it also gives 5 SC and a sheath.
    WriteFile(data / "catalogs" / "Items.json",
              R"([{"itemId": "sword", "itemClass": "weapon", "virtualCurrencyPrices": {"HC": 30},
                   "bundle": {"bundledVirtualCurrencies": {"SC": 5}, "bundledItems": ["sheath"]}}])");
    // Well-formed JSON of the wrong shape, an object where a catalog is a list.
    WriteFile(data / "catalogs" / "Broken.json", R"({"itemId": "not a list"})");
    Open(":memory:");
  }
  void TearDown() override {
    // The backend goes first, so that its database is closed before the folder under it is
    // removed. Tests that moved or reset it leave a null pointer here, on which this does nothing.
    backend_.reset();
    std::error_code ec;
    // With the error code passed in, a folder that can't be removed doesn't throw out of the
    // teardown.
    fs::remove_all(dir_, ec);
  }

  void Open(const std::string& database) {
    // The old backend must be gone before the new one is built. Assigning alone would build the
    // new one first, and a file that is still served refuses a second backend.
    backend_.reset();
    // The clock function reads now_ at each call, so a test that changes now_ moves the time of a
    // backend already open.
    backend_ = std::make_unique<LocalBackend>(
        LocalBackendOptions{database, (dir_ / "data").string(), [this] { return now_; }});
  }

  // An empty ticket means none was sent; sign-ins go out this way, and other operations answer it
  // with 1074.
  Reply Call(std::string_view operation, const json::Value& request, std::string_view ticket = "") {
    return backend_->Handle(operation, request, ticket);
  }

  // Pass create as false to demand that the account already exists. On an error the test is marked
  // as failed and gets an empty result, so it runs on instead of reading a reply that isn't there.
  LoginResult SignIn(const std::string& device, bool create = true) {
    const Reply reply = Call("LoginWithAndroidDeviceID", {{"androidDeviceId", device},
                                                          {"createAccount", create},
                                                          {"infoRequestParameters", {{"getUserAccountInfo", true}}}});
    // The message after << is evaluated only when the check fails, so the empty error of a good
    // reply is not dereferenced.
    EXPECT_FALSE(reply.error) << reply.error->errorMessage;
    return reply.error ? LoginResult{} : json::FromValue<LoginResult>(reply.result);
  }

  // Returns the whole result, with "functionResult" and "error" side by side. A function that
  // fails reports it in that "error" and still passes the check here; only a refused request sets
  // reply.error. The parameters are taken by value, so the two members added below don't reach the
  // caller's object.
  json::Value CloudCall(const std::string& ticket, const std::string& function,
                        json::Value params = json::Value::object()) {
    params["version"] = "_16";
    params["sessionTicket"] = ticket;
    // The ticket travels twice, among the parameters and as the ticket of the call itself. The
    // rollback test checks that the function doesn't find it among its arguments.
    const Reply reply = Call("ExecuteCloudScript", {{"functionName", function}, {"functionParameter", params}}, ticket);
    EXPECT_FALSE(reply.error) << reply.error->errorMessage;
    return reply.result;
  }

  // Built before SetUp runs, so it also catches what the backend logs while it loads the data
  // folder.
  engine::LogCapture log_;
  fs::path dir_;
  int64_t now_ = kStart;
  std::unique_ptr<LocalBackend> backend_;
};

// Gives 0 for success, so that one comparison covers both outcomes and a table of cases can hold
// either.
int ErrorCode(const Reply& reply) { return reply.error ? reply.error->code : 0; }

// A kept statement is that of its text: other text in the same place is prepared anew, and
// while the kept one is in use, other text there gets a statement of its own.
TEST(SqliteTest, KeptStatementsFollowTheirTextNotWhereItLies) {
  sqlite::Database db(":memory:");
  db.Exec("CREATE TABLE t (v INTEGER)");
  db.Exec("INSERT INTO t VALUES (1), (2)");
  // All texts go through this one buffer, so the address stays the same while the text changes. A
  // cache that looked only at the address would run the wrong statement.
  char sql[64];
  // The statement ends with the call and is free for reuse by the next one. A query without a row
  // gives -1, which none of the expected values is.
  const auto scalar = [&](const char* text) {
    std::snprintf(sql, sizeof sql, "%s", text);
    auto st = db.Prepare(sql);
    return st.Step() ? st.Int(0) : -1;
  };
  EXPECT_EQ(scalar("SELECT count(*) FROM t"), 2);
  EXPECT_EQ(scalar("SELECT sum(v) FROM t"), 3);
  // The first text comes back after another one took its place: 2 rows again, not the sum of 3.
  EXPECT_EQ(scalar("SELECT count(*) FROM t"), 2);
  std::snprintf(sql, sizeof sql, "%s", "SELECT sum(v) FROM t");
  // Stepped and still alive while scalar overwrites the buffer with another text. The last check
  // reads its column afterwards and must still find the sum 1 + 2 = 3.
  auto held = db.Prepare(sql);
  ASSERT_TRUE(held.Step());
  EXPECT_EQ(scalar("SELECT min(v) FROM t"), 1);
  EXPECT_EQ(held.Int(0), 3);
}

TEST_F(LocalBackendTest, SignInCreatesTheAccountOnceThenFindsIt) {
  // A refused sign-in must leave no account behind, which the newlyCreated check on the next
  // sign-in confirms.
  EXPECT_EQ(ErrorCode(Call("LoginWithAndroidDeviceID", {{"androidDeviceId", "dev-1"}, {"createAccount", false}})),
            1001);

  const LoginResult first = SignIn("dev-1");
  EXPECT_TRUE(first.newlyCreated);
  EXPECT_EQ(first.playFabId.size(), 16u);
  EXPECT_EQ(first.sessionTicket.size(), 64u);
  ASSERT_TRUE(first.infoResultPayload.accountInfo);
  EXPECT_EQ(first.infoResultPayload.accountInfo->playFabId, first.playFabId);
  EXPECT_EQ(first.infoResultPayload.accountInfo->androidDeviceId, "dev-1");
  EXPECT_EQ(first.infoResultPayload.accountInfo->created, kStart);

  // Moving the clock lets the later check tell a kept creation time from one written anew at each
  // sign-in.
  now_ += 1000;
  const LoginResult again = SignIn("dev-1", false);
  EXPECT_FALSE(again.newlyCreated);
  EXPECT_EQ(again.playFabId, first.playFabId);
  // Every sign-in here hands out a different ticket for the same player.
  EXPECT_NE(again.sessionTicket, first.sessionTicket);
  EXPECT_EQ(again.infoResultPayload.accountInfo->created, kStart);
  EXPECT_NE(SignIn("dev-2").playFabId, first.playFabId);
}

TEST_F(LocalBackendTest, EveryCallChecksTheTicketAndTheBan) {
  const LoginResult login = SignIn("dev-1");
  const json::Value ask = {{"infoRequestParameters", {{"getUserVirtualCurrency", true}}}};
  EXPECT_EQ(ErrorCode(Call("GetPlayerCombinedInfo", ask, login.sessionTicket)), 0);

  // The field later is in milliseconds after the sign-in at kStart. The ticket's life excludes its
  // end: at 86,399,999 it is still accepted, at 86,400,000 the code is 1153, which differs from
  // the 1074 for a ticket that is missing or unknown.
  struct Case {
    const char* what;
    std::string ticket;
    int64_t later;
    int code;
  } cases[] = {
      {"missing", "", 0, 1074},
      {"unknown", std::string(64, 'a'), 0, 1074},
      {"last valid moment", login.sessionTicket, kDay - 1, 0},
      {"expired", login.sessionTicket, kDay, 1153},
  };
  for (const Case& c : cases) {
    // Set from kStart, not added to, so that one case doesn't shift the time of the next.
    now_ = kStart + c.later;
    EXPECT_EQ(ErrorCode(Call("GetPlayerCombinedInfo", ask, c.ticket)), c.code) << c.what;
  }

  // Back to a time when the ticket is valid, so that only the ban can cause the refusals that
  // follow.
  now_ = kStart;
  ASSERT_TRUE(backend_->SetBanned(login.playFabId, true));
  EXPECT_EQ(ErrorCode(Call("GetPlayerCombinedInfo", ask, login.sessionTicket)), 1002);
  // Asking for account creation doesn't get round the ban: the device still belongs to the banned
  // player and no new account is made for it.
  EXPECT_EQ(ErrorCode(Call("LoginWithAndroidDeviceID", {{"androidDeviceId", "dev-1"}, {"createAccount", true}})), 1002);
  ASSERT_TRUE(backend_->SetBanned(login.playFabId, false));
  // The ban didn't use up the ticket; the same one works again once the ban is lifted.
  EXPECT_EQ(ErrorCode(Call("GetPlayerCombinedInfo", ask, login.sessionTicket)), 0);
  // An unknown player id is answered with false rather than an exception.
  EXPECT_FALSE(backend_->SetBanned("NOSUCHPLAYER", true));
}

TEST_F(LocalBackendTest, LinkingMovesAClaimedIdOnlyWhenForced) {
  const LoginResult a = SignIn("dev-a");
  const LoginResult b = SignIn("dev-b");
  const auto linkGoogle = [&](const LoginResult& who, const char* code, bool force) {
    return ErrorCode(Call("LinkGoogleAccount", {{"serverAuthCode", code}, {"forceLink", force}}, who.sessionTicket));
  };
  // Asks with a's ticket whoever the owner is, so a lookup isn't limited to the caller's own ids.
  // An id nobody holds still gets an entry in the list, with an empty player id; without that
  // entry at(0) would throw.
  const auto ownerOf = [&](const char* googleId) {
    const Reply r = Call("GetPlayFabIDsFromGoogleIDs", {{"googleIDs", {googleId}}}, a.sessionTicket);
    return json::FromValue<GetPlayFabIDsFromGoogleIDsResult>(r.result).data.at(0).playFabId;
  };

  // A code counts only as "authcode:" with an id after it: "authcode:g1" stands for g1, while the
  // bare prefix is refused like any other text.
  EXPECT_EQ(linkGoogle(a, "not-a-code", false), 1026);
  EXPECT_EQ(linkGoogle(a, "authcode:", false), 1026);
  EXPECT_EQ(linkGoogle(a, "authcode:g1", false), 0);
  EXPECT_EQ(linkGoogle(a, "authcode:g1", false), 0);  // again: already ours
  EXPECT_EQ(linkGoogle(b, "authcode:g1", false), 1012);
  // The refused attempt just before must not have moved the id.
  EXPECT_EQ(ownerOf("g1"), a.playFabId);
  EXPECT_EQ(linkGoogle(b, "authcode:g1", true), 0);
  EXPECT_EQ(ownerOf("g1"), b.playFabId);
  EXPECT_EQ(ownerOf("g-unknown"), "");

  // Signing in by the id follows the link as it is now, so it leads to b after the forced move.
  const Reply google = Call("LoginWithGoogleAccount", {{"serverAuthCode", "authcode:g1"}});
  ASSERT_FALSE(google.error);
  EXPECT_EQ(google.result["playFabId"], b.playFabId);

  // The same rule for devices: b takes a's device only when forced.
  const json::Value takeDevice = {{"androidDeviceId", "dev-a"}, {"forceLink", false}};
  EXPECT_EQ(ErrorCode(Call("LinkAndroidDeviceID", takeDevice, b.sessionTicket)), 1012);
  // Checked between the refusal and the forced link, to show that the refusal changed nothing.
  EXPECT_EQ(SignIn("dev-a").playFabId, a.playFabId);
  json::Value forced = takeDevice;
  forced["forceLink"] = true;
  EXPECT_EQ(ErrorCode(Call("LinkAndroidDeviceID", forced, b.sessionTicket)), 0);
  EXPECT_EQ(SignIn("dev-a", false).playFabId, b.playFabId);
  // The forced link replaced b's own device, so dev-b now belongs to nobody. Leaving out
  // createAccount counts as not asking for one: the answer is 1001 and not a new account.
  EXPECT_EQ(ErrorCode(Call("LoginWithAndroidDeviceID", {{"androidDeviceId", "dev-b"}})), 1001);
}

TEST_F(LocalBackendTest, TitleDataComesAsCompactJsonTextsWithTheVersionSuffix) {
  // These lines were logged when SetUp opened the backend. Each one names its file, and for
  // huge.json also the place in it, 'speedUpUnitTime[1]', counted from 0.
  EXPECT_TRUE(log_.Contains("broken.json", engine::LogLevel::Error));
  EXPECT_TRUE(log_.Contains("huge.json' is left out: 'speedUpUnitTime[1]': number out of range", engine::LogLevel::Error));
  EXPECT_TRUE(log_.Contains("deep.json' is left out: 'x", engine::LogLevel::Error));
  EXPECT_TRUE(log_.Contains("Broken.json", engine::LogLevel::Error));

  const Reply reply = Call(
      "LoginWithAndroidDeviceID",
      {{"androidDeviceId", "dev-1"}, {"createAccount", true}, {"infoRequestParameters", {{"getTitleData", true}}}});
  ASSERT_FALSE(reply.error);
  const json::Value& data = reply.result["infoResultPayload"]["titleData"];
  ASSERT_TRUE(data.is_object());
  // Two of the five title files remain. Their keys differ in form: gameData gets the "_16" suffix,
  // forceUpdate keeps its bare name.
  EXPECT_EQ(data.size(), 2u) << data.dump();  // the broken files are left out
  ASSERT_TRUE(data["gameData_16"].is_string());
  EXPECT_EQ(data["gameData_16"], R"({"pullFrequency":50,"ranges":[1,2]})");
  // The value is a string holding JSON, not an object, so it has to be parsed once more before its
  // members can be read.
  EXPECT_EQ(json::ParseValue(data["forceUpdate"].get<std::string>())["android"], 17);

  const std::string ticket = reply.result["sessionTicket"];
  // A key that doesn't exist is simply absent from the answer and doesn't fail the request.
  const Reply some = Call("GetTitleData", {{"keys", {"forceUpdate", "missing_16"}}}, ticket);
  ASSERT_FALSE(some.error);
  EXPECT_EQ(some.result["data"], json::Value({{"forceUpdate", R"({"android":17,"ios":17})"}}));
}

TEST_F(LocalBackendTest, TitleMembersArePickedWithOrWithoutTheWholeTitleParsed) {
  const LoginResult login = SignIn("dev-1");
  backend_->RegisterCloudFunction("members", [](CloudContext& ctx) {
    // An unknown title gives an empty optional, shown here as "none" to keep it apart from a title
    // that has none of the members asked for. A member that is absent, like "missing", is dropped
    // from the result.
    const auto picked = [&](const char* base) {
      const std::optional<json::Value> v = ctx.titleMembers(base, {"ios", "missing"});
      return v ? *v : json::Value("none");
    };
    // The order matters: this pick runs before titleData is asked for the whole title and
    // "fromParsed" runs after it. Both have to give the same answer.
    const json::Value fromText = picked("forceUpdate");
    const json::Value* whole = ctx.titleData("forceUpdate");
    return json::Value{{"fromText", fromText},
                       {"fromParsed", picked("forceUpdate")},
                       {"whole", whole ? *whole : json::Value()},
                       {"unknown", picked("noSuchTitle")}};
  });
  const json::Value reply = CloudCall(login.sessionTicket, "members", json::Value::object());
  // A failure inside the function would show up here and not as a refused request.
  ASSERT_TRUE(reply["error"].is_null()) << reply.dump();
  EXPECT_EQ(reply["functionResult"], json::Value({{"fromText", {{"ios", 17}}},
                                                  {"fromParsed", {{"ios", 17}}},
                                                  {"whole", {{"android", 17}, {"ios", 17}}},
                                                  {"unknown", "none"}}));
}

TEST_F(LocalBackendTest, CatalogsByVersionAndPricesFromTheCatalogOnly) {
  const LoginResult login = SignIn("dev-1");
  const auto catalog = [&](const char* version) {
    return Call("GetCatalogItems", {{"catalogVersion", version}}, login.sessionTicket);
  };
  const Reply items = catalog("Items_16");
  ASSERT_FALSE(items.error);
  const auto read = json::FromValue<GetCatalogItemsResult>(items.result);
  ASSERT_EQ(read.catalog.size(), 1u);
  EXPECT_EQ(read.catalog[0].virtualCurrencyPrices.at("HC"), 30);
  // Reading the reply into the record and writing it out again must give the same JSON, which
  // would fail if the reply held a member that the record doesn't have.
  EXPECT_EQ(items.result, json::ToPlainValue(read));  // the record as written, nothing more
  // In turn: no suffix, another version, a file that was left out on loading, a suffix without a
  // name, and a path. All of them get the same code, so a name is never followed as a path.
  for (const char* unknown : {"Items", "Items_15", "Broken_16", "_16", "../catalogs/Items_16"}) {
    EXPECT_EQ(ErrorCode(catalog(unknown)), 1047) << unknown;
  }

  // Starting balances for the sums below. One sword leaves 40 - 30 = 10 HC and 1 + 5 = 6 SC.
  ASSERT_TRUE(backend_->SetPlayerState(login.playFabId, kStateVirtualCurrency, {{"HC", 40}, {"SC", 1}}));
  const auto buy = [&](const char* currency, int price) {
    return Call("PurchaseItem",
                {{"catalogVersion", "Items_16"}, {"itemId", "sword"}, {"virtualCurrency", currency}, {"price", price}},
                login.sessionTicket);
  };
  EXPECT_EQ(ErrorCode(buy("HC", 1)), 1000);   // the client's price is compared, not used
  EXPECT_EQ(ErrorCode(buy("SC", 30)), 1000);  // not sold for that currency
  const Reply bought = buy("HC", 30);
  ASSERT_FALSE(bought.error) << bought.error->errorMessage;
  // The item bought comes first and the contents of its bundle after it.
  EXPECT_EQ(bought.result["items"], json::Value({"sword", "sheath"}));
  EXPECT_EQ(ErrorCode(buy("HC", 30)), 1000);  // 10 HC left

  const Reply info = Call("GetPlayerCombinedInfo", {{"infoRequestParameters", {{"getUserVirtualCurrency", true}}}},
                          login.sessionTicket);
  // These totals also show that the three refused purchases took nothing and gave nothing.
  EXPECT_EQ(info.result["infoResultPayload"]["userVirtualCurrency"], json::Value({{"HC", 10}, {"SC", 6}}));
  EXPECT_EQ(backend_->GetPlayerState(login.playFabId, kStateInventory), json::Value({"sword", "sheath"}));
}

TEST_F(LocalBackendTest, CloudFunctionErrorsRollBackTheirWrites) {
  const LoginResult login = SignIn("dev-1");
  json::Value seenArgs;
  // Captures locals by reference, which holds because the backend is called on this thread and
  // only within this test.
  backend_->RegisterCloudFunction("setCoins", [&](CloudContext& ctx) {
    seenArgs = ctx.args();
    // A text such as "many" makes this conversion throw, which the caller sees as a
    // JavascriptException.
    const int coins = ctx.args().at("coins");
    // Written before the two throws below, so that there is something to roll back. Moving it
    // under them would let the test pass without any rollback.
    ctx.Set("coins", coins);
    if (coins < 0) throw CloudScriptError("NegativeCoins", "coins must not be negative");
    if (coins == 13) throw std::runtime_error("unlucky");
    // Get returns the value set a moment ago in the same call, before the call has ended.
    return json::Value{{"coins", ctx.Get("coins").value()}, {"pull", ctx.titleData("gameData")->at("pullFrequency")}};
  });

  const json::Value ok = CloudCall(login.sessionTicket, "setCoins", {{"coins", 7}});
  EXPECT_TRUE(ok["error"].is_null());
  EXPECT_EQ(ok["functionResult"], json::Value({{"coins", 7}, {"pull", 50}}));
  EXPECT_FALSE(seenArgs.contains("sessionTicket"));
  EXPECT_EQ(seenArgs["version"], "_16");

  // A CloudScriptError passes its own name on to the caller; other exceptions are reported under
  // one common name.
  struct Case {
    const char* function;
    json::Value params;
    const char* errorName;
  } cases[] = {
      {"setCoins", {{"coins", -1}}, "NegativeCoins"},
      {"setCoins", {{"coins", 13}}, "JavascriptException"},
      {"setCoins", {{"coins", "many"}}, "JavascriptException"},
      {"noSuchFunction", json::Value::object(), "CloudScriptNotFound"},
  };
  for (const Case& c : cases) {
    const json::Value reply = CloudCall(login.sessionTicket, c.function, c.params);
    ASSERT_TRUE(reply["error"].is_object()) << c.errorName;
    EXPECT_EQ(reply["error"]["error"], c.errorName);
    EXPECT_TRUE(reply["functionResult"].is_null());
    // The 7 comes from the successful call above. With -1 and 13 the function had already written
    // the new value when it threw, so finding 7 means the write was undone.
    EXPECT_EQ(backend_->GetPlayerState(login.playFabId, "coins"), json::Value(7)) << c.errorName;
  }
  // The text of an unexpected exception goes to the log, where a maintainer can find it.
  EXPECT_TRUE(log_.Contains("unlucky", engine::LogLevel::Error));

  // The standard "version" parameter must name this backend's configuration.
  const Reply wrongVersion = Call(
      "ExecuteCloudScript", {{"functionName", "setCoins"}, {"functionParameter", {{"coins", 1}, {"version", "_15"}}}},
      login.sessionTicket);
  // The request itself is accepted; the wrong version is reported inside the result, and the coin
  // count of 1 is not written.
  ASSERT_FALSE(wrongVersion.error);
  EXPECT_EQ(wrongVersion.result["error"]["error"], "InvalidParams");
  EXPECT_EQ(backend_->GetPlayerState(login.playFabId, "coins"), json::Value(7));
}

TEST_F(LocalBackendTest, MalformedRequestsGetAClearInvalidParams) {
  const LoginResult login = SignIn("dev-1");
  // The field mentions is a part of the error message, usually the path of the offending field. It
  // tells apart cases that otherwise share one code and one error name.
  struct Case {
    const char* operation;
    json::Value request;
    const char* mentions;
  } cases[] = {
      {"LoginWithAndroidDeviceID", {{"androidDeviceId", 5}}, "androidDeviceId"},
      {"LoginWithAndroidDeviceID", {{"createAccount", true}}, "androidDeviceId is required"},
      {"LoginWithAndroidDeviceID",
       {{"androidDeviceId", "x"}, {"infoRequestParameters", {{"getTitleData", "yes"}}}},
       "infoRequestParameters.getTitleData"},
      {"LoginWithCustomID", json::Value::array(), "must be a JSON object"},
      {"ExecuteCloudScript", {{"functionName", "pullInfo"}, {"functionParameter", "x"}}, "functionParameter"},
      {"ExecuteCloudScript", {{"functionParameter", json::Value::object()}}, "functionName"},
      // The fields in their order, the parameter object's kind last.
      {"ExecuteCloudScript", {{"functionName", 5}, {"functionParameter", "x"}}, "'functionName'"},
      {"ExecuteCloudScript",
       {{"functionName", "pullInfo"}, {"functionParameter", "x"}, {"specificRevision", "x"}},
       "'specificRevision'"},
      {"ExecuteCloudScript",
       {{"functionName", "pullInfo"}, {"functionParameter", 1}, {"generatePlayStreamEvent", "x"}},
       "'generatePlayStreamEvent'"},
      {"WritePlayerEvent", {{"eventName", "bad name!"}}, "eventName"},
      {"DropAllTables", json::Value::object(), "Unknown operation"},
  };
  for (const Case& c : cases) {
    // A valid ticket goes along with every case, so that the request's form is the only thing to
    // refuse.
    const Reply reply = Call(c.operation, c.request, login.sessionTicket);
    ASSERT_TRUE(reply.error) << c.operation << " " << c.request.dump();
    EXPECT_EQ(reply.error->code, 1000);
    EXPECT_EQ(reply.error->errorName, "InvalidParams");
    EXPECT_NE(reply.error->errorMessage.find(c.mentions), std::string::npos) << reply.error->errorMessage;
  }
}

TEST_F(LocalBackendTest, StateAndTicketsSurviveReopeningTheFileAndNoTicketIsStoredInTheClear) {
  const std::string file = (dir_ / "backend.sqlite").string();
  Open(file);
  const LoginResult login = SignIn("dev-1");
  backend_->RegisterCloudFunction("save", [](CloudContext& ctx) {
    ctx.Set("progress", ctx.args().at("progress"));
    return json::Value();
  });
  // The stored value is an object, so the check after reopening also covers nested JSON.
  CloudCall(login.sessionTicket, "save", {{"progress", {{"level", 3}}}});
  ASSERT_EQ(ErrorCode(Call("WritePlayerEvent", {{"eventName", "AppStart"}, {"body", {{"a", 1}}}}, login.sessionTicket)),
            0);

  Open(file);
  const LoginResult again = SignIn("dev-1", false);
  EXPECT_EQ(again.playFabId, login.playFabId);
  EXPECT_EQ(backend_->GetPlayerState(login.playFabId, "progress"), json::Value({{"level", 3}}));
  // The ticket issued before the reopening is still accepted, so tickets live in the file and not
  // only in memory.
  EXPECT_EQ(ErrorCode(Call("GetTitleData", json::Value::object(), login.sessionTicket)), 0);

  // Closed before the files are read. The side files are searched as well, since SQLite may hold
  // recent pages there and not yet in the main file.
  backend_.reset();
  std::string stored;
  for (const char* suffix : {"", "-wal", "-journal"}) stored += ReadFile(file + suffix);
  // Without this check the two below would also pass on an empty text, for example if the file had
  // another name.
  ASSERT_NE(stored.find(login.playFabId), std::string::npos);  // the search itself works
  EXPECT_EQ(stored.find(login.sessionTicket), std::string::npos);
  EXPECT_EQ(stored.find(again.sessionTicket), std::string::npos);
}

TEST_F(LocalBackendTest, FunctionNamesAreCheckedBeforeAnythingIsStoredOrEchoed) {
  const LoginResult login = SignIn("dev-1");
  const auto callWithEvent = [&](const std::string& function) {
    return Call("ExecuteCloudScript",
                {{"functionName", function},
                 {"functionParameter", {{"version", "_16"}}},
                 {"generatePlayStreamEvent", true}},
                login.sessionTicket);
  };
  // One name of 1 MiB, one of 65 characters, just over the limit, and then a space, a slash, a
  // line break, a non-ASCII letter and a zero byte. The last needs its length given, 4 + 1 + 4 =
  // 9, or the string would end at the zero and become the valid name "pull".
  const std::string bad[] = {std::string(1 << 20, 'a'), std::string(65, 'a'), "pull info", "pull/Info",
                             "pullInfo\n", "p\xc3\xbcll", std::string("pull\0Info", 9)};
  for (const std::string& name : bad) {
    // Cut to 20 characters so that a failure doesn't print the whole 1 MiB name.
    SCOPED_TRACE(name.substr(0, 20));
    const Reply reply = callWithEvent(name);
    ASSERT_TRUE(reply.error);
    EXPECT_EQ(reply.error->code, static_cast<int>(BackendErrorCode::InvalidParams));
    EXPECT_NE(reply.error->errorMessage.find("functionName must be 1 to 64"), std::string::npos);
    // An upper bound on the message: with the 1 MiB name echoed in it, it would be far longer.
    EXPECT_LT(reply.error->errorMessage.size(), 200u);
    EXPECT_TRUE(reply.result.is_null());
  }
  // The calls asked for an event to be stored, yet a refused name leaves none.
  EXPECT_TRUE(backend_->PlayerEvents(login.playFabId).empty());

  // A well-formed name that names nothing is a script error, and is kept as such.
  const std::string longest(64, 'z');
  const Reply unknown = callWithEvent(longest);
  ASSERT_FALSE(unknown.error);
  EXPECT_EQ(unknown.result["error"]["error"], "CloudScriptNotFound");
  ASSERT_FALSE(callWithEvent("pullInfo").error);
  const auto events = backend_->PlayerEvents(login.playFabId);
  // Both calls left an event, the failed one included, and the list runs from oldest to newest.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "player_executed_cloudscript");
  EXPECT_EQ(events[0].body["functionName"], longest);
  EXPECT_EQ(events[0].body["error"], "CloudScriptNotFound");
  EXPECT_EQ(events[1].body["functionName"], "pullInfo");
  EXPECT_TRUE(events[1].body["error"].is_null());
}

TEST_F(LocalBackendTest, EachAccountKeepsItsNewestEventsOnly) {
  const LoginResult busy = SignIn("dev-busy");
  const LoginResult quiet = SignIn("dev-quiet");
  // Has to match the number of events the backend keeps for one account.
  constexpr int kKept = 1000;
  // Writes n from 0 to 1024, which is 1025 events. Keeping the newest 1000 drops 0 to 24, so the
  // list starts at 25 and ends at 1024.
  for (int i = 0; i < kKept + 25; ++i) {
    ASSERT_EQ(ErrorCode(Call("WritePlayerEvent", {{"eventName", "Tap"}, {"body", {{"n", i}}}}, busy.sessionTicket)), 0);
  }
  // Written after the other account's flood; a limit shared by all accounts would show up in the
  // counts below.
  ASSERT_EQ(ErrorCode(Call("WritePlayerEvent", {{"eventName", "Tap"}, {"body", {{"n", -1}}}}, quiet.sessionTicket)), 0);

  const auto events = backend_->PlayerEvents(busy.playFabId);
  ASSERT_EQ(events.size(), static_cast<size_t>(kKept));
  EXPECT_EQ(events.front().body["n"], 25);  // the oldest went
  EXPECT_EQ(events.back().body["n"], kKept + 24);
  ASSERT_EQ(backend_->PlayerEvents(quiet.playFabId).size(), 1u);  // others keep theirs
}

TEST_F(LocalBackendTest, ReadOnlyCallsStoreTheirEventsWithTheNextWriteAndWritesAreDurableAtOnce) {
  const std::string file = (dir_ / "backend.sqlite").string();
  Open(file);
  const LoginResult login = SignIn("dev-1");
  backend_->RegisterCloudFunction("save", [](CloudContext& ctx) {
    ctx.Set("progress", ctx.args().at("progress"));
    return json::Value();
  });
  // What another reader of the file (or the file after a crash) holds right now.
  sqlite::Database reader(file);
  const auto storedEvents = [&] {
    auto st = reader.Prepare("SELECT count(*) FROM events");
    return st.Step() ? st.Int(0) : -1;
  };
  const auto storedProgress = [&] {
    auto st = reader.Prepare("SELECT value FROM player_state WHERE account_id = ? AND key = 'progress'");
    st.Bind(1, login.playFabId);
    return st.Step() ? st.Text(0) : std::string();
  };
  // Returns nothing, as it must: the ASSERT checks leave the function with a plain return.
  const auto call = [&](const std::string& function, json::Value params) {
    params["version"] = "_16";
    const Reply reply = Call(
        "ExecuteCloudScript",
        {{"functionName", function}, {"functionParameter", params}, {"generatePlayStreamEvent", true}},
        login.sessionTicket);
    ASSERT_FALSE(reply.error) << reply.error->errorMessage;
    ASSERT_TRUE(reply.result["error"].is_null());
  };

  for (int i = 0; i < 3; ++i) call("pullInfo", json::Value::object());
  EXPECT_EQ(storedEvents(), 0);  // read-only: nothing written, nothing synced

  // Three events were waiting and this call adds its own, so one write brings the count from 0 to
  // 4.
  call("save", {{"progress", 4}});
  EXPECT_EQ(storedProgress(), "4");  // answered means stored
  EXPECT_EQ(storedEvents(), 4);     // the waiting events went with it

  call("pullInfo", json::Value::object());
  EXPECT_EQ(storedEvents(), 4);
  // Stores the waiting event without a write by a player, 4 + 1 = 5.
  backend_->FlushEvents();
  EXPECT_EQ(storedEvents(), 5);

  // A failed request leaves no event behind; the ones waiting stay.
  call("pullInfo", json::Value::object());
  // The ticket is refused, so this call must add no event although it asks for one. The final
  // count proves it: 5 plus the one pullInfo waiting makes 6, not 7.
  EXPECT_TRUE(Call("ExecuteCloudScript", {{"functionName", "save"}, {"functionParameter", {{"version", "_16"}}},
                                          {"generatePlayStreamEvent", true}}, "no-such-ticket")
                  .error);
  backend_.reset();  // closing stores what waits
  EXPECT_EQ(storedEvents(), 6);
}

TEST_F(LocalBackendTest, TheDatabaseAndTheFilesBesideItAreTheOwnersAlone) {
  // With this mask new files would by default be readable by everyone, so the 0600 found below has
  // to come from the backend. The mask belongs to the whole process, hence the old one is put back
  // at the end.
  const mode_t oldMask = ::umask(022);
  const std::string file = (dir_ / "backend.sqlite").string();
  // A missing file gives 0, which never equals 0600, so the checks also prove that the files
  // exist.
  auto modeOf = [](const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 0777) : 0u;
  };
  Open(file);
  const LoginResult login = SignIn("dev-1");
  EXPECT_EQ(modeOf(file), 0600u);
  // Has to be looked at while the backend is open, because SQLite normally removes the two side
  // files when the last connection closes.
  EXPECT_EQ(modeOf(file + "-wal"), 0600u);
  EXPECT_EQ(modeOf(file + "-shm"), 0600u);

  // Left readable by an older build: tightened when opened.
  backend_.reset();
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  Open(file);
  EXPECT_EQ(modeOf(file), 0600u);
  // Opening changed only the access rights: the account is still there.
  EXPECT_EQ(SignIn("dev-1", false).playFabId, login.playFabId);
  ::umask(oldMask);
}

// One process serves a file at a time: the second backend on it is refused before it opens
// the database, and the file is free again once the first goes.
TEST_F(LocalBackendTest, ASecondBackendOnTheSameFileIsRefusedUntilTheFirstGoes) {
  const std::string file = (dir_ / "backend.sqlite").string();
  Open(file);
  const LoginResult login = SignIn("dev-1");
  try {
    // The constructor is expected to throw, so the failure on the next line is reached only if the
    // file was opened twice.
    LocalBackend second(LocalBackendOptions{file, (dir_ / "data").string(), [this] { return now_; }});
    ADD_FAILURE() << "a second backend opened a file already served";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("is in use by another process"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
  }
  // The refused attempt must not have disturbed the first backend or its hold on the file.
  EXPECT_EQ(SignIn("dev-1", false).playFabId, login.playFabId);  // the first serves on

  Open(file);  // the first closed: free again
  EXPECT_EQ(SignIn("dev-1", false).playFabId, login.playFabId);
  // In memory, each is its own.
  LocalBackend a(LocalBackendOptions{":memory:", (dir_ / "data").string(), [this] { return now_; }});
  // Passes simply by not throwing: two backends with the same ":memory:" name don't block each
  // other.
  LocalBackend b(LocalBackendOptions{":memory:", (dir_ / "data").string(), [this] { return now_; }});
}

// Another process opens and closes the live file (a tool reading it) after the backend has
// made its reader connections and while it writes; then the backend is killed. Every write it
// answered is in the file after a restart, and no call failed.
TEST_F(LocalBackendTest, AnsweredWritesSurviveAnOutsideOpenOfTheLiveFileAndAKill) {
  const std::string file = (dir_ / "backend.sqlite").string();
  // SQLite connections must not be carried across a fork, so the fixture's backend is closed first
  // and the child opens one of its own.
  backend_.reset();
  // The pipe called up carries the child's report lines to the test; down carries single bytes
  // back that let the child go on.
  int up[2];
  int down[2];
  ASSERT_EQ(::pipe(up), 0);
  ASSERT_EQ(::pipe(down), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The server: reports "A <n>" for each answered write, "R" once its readers are open, "F"
    // for a failed call, "D" when done; then waits to be killed.
    ::close(up[0]);
    ::close(down[1]);
    // Writes straight to the pipe, with no buffer in the process, so a line once sent isn't lost
    // when the child is killed.
    const auto say = [&](const std::string& line) {
      const std::string text = line + "\n";
      (void)!::write(up[1], text.data(), text.size());
    };
    char go = 0;
    try {
      Open(file);
      const Reply login = Call("LoginWithAndroidDeviceID", {{"androidDeviceId", "dev-1"}, {"createAccount", true}});
      if (login.error) throw std::runtime_error("sign-in failed");
      const std::string ticket = login.result.value("sessionTicket", "");
      // A further kind of line, "P <id>", tells the parent which player to look up after the
      // restart.
      say("P " + login.result.value("playFabId", ""));
      backend_->RegisterCloudFunction("save", [](CloudContext& ctx) {
        // Each number gets a key of its own, "n0" to "n29", so that a lost write isn't hidden by a
        // later one.
        ctx.Set("n" + std::to_string(ctx.args().at("n").get<int>()), ctx.args().at("n"));
        return json::Value();
      });
      const auto call = [&](const std::string& function, json::Value params) {
        params["version"] = "_16";
        const Reply reply = Call("ExecuteCloudScript", {{"functionName", function}, {"functionParameter", params}}, ticket);
        return !reply.error && reply.result["error"].is_null();
      };
      for (int n = 0; n < 30; ++n) {
        // By now the writes 0 to 4 are done. Three read-only calls follow, then the child waits
        // for the parent to open and close the file. The writes 5 to 29 therefore come after that
        // outside visit.
        if (n == 5) {
          for (int i = 0; i < 3; ++i) say(call("pullInfo", json::Value::object()) ? "r" : "F");
          say("R");
          // Anything but one byte means the parent is gone or has closed its end, so the loop
          // stops instead of waiting forever.
          if (::read(down[0], &go, 1) != 1) break;
        }
        // The "A" line goes out only after the reply came back without an error, so each number
        // reported is a write the backend has confirmed.
        say(call("save", {{"n", n}}) ? "A " + std::to_string(n) : "F");
      }
      say("D");
      (void)!::read(down[0], &go, 1);
    } catch (const std::exception& e) {
      say(std::string("F ") + e.what());
    }
    ::_exit(0);
  }
  ::close(up[1]);
  ::close(down[0]);
  // Kills the child and waits for it in the destructor, so that a failed ASSERT, which leaves the
  // test early, leaves no process behind either.
  struct Killed {
    explicit Killed(pid_t p) : pid(p) {}
    pid_t pid;
    ~Killed() {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  };
  // Kept in an optional so that the kill can be set off at a chosen point further down.
  std::optional<Killed> server;
  server.emplace(child);
  FILE* lines = ::fdopen(up[0], "r");
  ASSERT_NE(lines, nullptr);
  std::string player;
  std::vector<int> answered;
  std::vector<std::string> failures;
  char line[256];
  bool done = false;
  // Also ends when the child exits early: this process closed its own copy of the writing end, so
  // the read then reports the end of the stream.
  while (!done && std::fgets(line, sizeof line, lines)) {
    const std::string text(line, std::strlen(line) - 1);
    if (text.starts_with("P ")) player = text.substr(2);
    if (text.starts_with("A ")) answered.push_back(std::stoi(text.substr(2)));
    // Matches the bare "F" as well as the "F <reason>" of an exception.
    if (text.starts_with("F")) failures.push_back(text);
    if (text == "R") {
      {
        // The inner block closes the statement and this connection before the byte below lets the
        // child write again. That close, with the backend still running, is what the test is
        // about.
        sqlite::Database tool(file);
        auto rows = tool.Prepare("SELECT count(*) FROM player_state");
        EXPECT_TRUE(rows.Step());
      }
      ASSERT_EQ(::write(down[1], "g", 1), 1);
    }
    done = text == "D";
  }
  std::fclose(lines);
  ASSERT_TRUE(done) << "the server stopped early: " << (failures.empty() ? "" : failures.front());
  // The child is still waiting in its last read here, so it dies with its database open and has no
  // chance to close it in an orderly way.
  server.reset();  // kill -9
  ::close(down[1]);
  EXPECT_TRUE(failures.empty()) << failures.front();
  ASSERT_EQ(answered.size(), 30u);

  Open(file);
  std::vector<int> lost;
  for (int n : answered) {
    // Any other value than n itself counts as lost, whether it is missing or wrong.
    if (backend_->GetPlayerState(player, "n" + std::to_string(n)) != json::Value(n)) lost.push_back(n);
  }
  EXPECT_TRUE(lost.empty()) << lost.size() << " of " << answered.size() << " answered writes lost, from "
                            << lost.front();
}

TEST_F(LocalBackendTest, PullInfoThroughTheInProcessClientArrivesWithAFrame) {
  auto clock = std::make_shared<engine::ManualClock>(kStart);
  engine::Engine engine(clock);
  // The client shares ownership of the backend, so the fixture's pointer is null from here on and
  // the helpers built on it can't be used.
  auto shared = std::shared_ptr<LocalBackend>(std::move(backend_));
  LocalBackendClient client(shared, engine.sharedQueue());

  std::optional<LoginResult> login;
  client.LoginWithAndroidDeviceID(
      {"dev-1", "Linux", "desktop", true, {}}, [&](const LoginResult& r) { login = r; },
      [](const BackendError& e) { ADD_FAILURE() << e.errorMessage; });
  // The callback must not run inside the call that asks. Neither the login nor the client's
  // signed-in state shows before a frame has run.
  EXPECT_FALSE(login);
  EXPECT_FALSE(client.IsClientLoggedIn());
  engine.Step(0.016);
  ASSERT_TRUE(login);
  EXPECT_TRUE(client.IsClientLoggedIn());

  // Only the backend's clock moves, not the engine's. The time in the answer, 1,767,225,612,345,
  // thus has to come from the backend.
  now_ = kStart + 12345;
  ExecuteCloudScriptRequest req;
  req.functionName = "pullInfo";
  req.functionParameter = {
      {"sessionTicket", login->sessionTicket}, {"version", "_16"}, {"analytics", nullptr}, {"app_version", "0.1.0"}};
  std::optional<ExecuteCloudScriptResult> pulled;
  client.ExecuteCloudScript(
      req, [&](const ExecuteCloudScriptResult& r) { pulled = r; },
      [](const BackendError& e) { ADD_FAILURE() << e.errorMessage; });
  EXPECT_FALSE(pulled);
  engine.Step(0.016);
  ASSERT_TRUE(pulled);
  EXPECT_FALSE(pulled->error);
  EXPECT_EQ(pulled->functionResult, json::Value({{"playfabTime", kStart + 12345}}));

  // Without the ticket the backend refuses, and that too comes with a frame.
  client.ForgetAllCredentials();
  std::optional<BackendError> refused;
  client.ExecuteCloudScript(
      req, [](const ExecuteCloudScriptResult&) { ADD_FAILURE(); }, [&](const BackendError& e) { refused = e; });
  EXPECT_FALSE(refused);
  engine.Step(0.016);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->code, 1074);
}

// The in-process backend answers on a thread of its own, as a remote one would: a frame goes
// on while a call runs, and the reply comes with a frame after it ended, in the order asked.
TEST_F(LocalBackendTest, CallsRunOffTheMainThreadAndNoFrameWaitsForThem) {
  auto clock = std::make_shared<engine::ManualClock>(kStart);
  engine::Engine engine(clock);
  const std::thread::id mainThread = std::this_thread::get_id();
  // Lets the test hold "slow" for as long as it likes and end it at a moment of its choosing.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // The functions may run on another thread than the test, so the list they append to is locked.
  std::mutex seenMutex;
  std::vector<std::string> ranOn;  // "main" or "other", per call, in the order run
  const auto record = [&] {
    std::lock_guard lock(seenMutex);
    ranOn.push_back(std::this_thread::get_id() == mainThread ? "main" : "other");
  };
  // Registered while the fixture still holds the backend, before the client takes it over.
  backend_->RegisterCloudFunction("slow", [&](CloudContext&) {
    record();
    // Guards the test from hanging should the call be run inside the frame.
    released.wait_for(std::chrono::seconds(5));
    return json::Value("slow");
  });
  backend_->RegisterCloudFunction("quick", [&](CloudContext&) {
    record();
    return json::Value("quick");
  });
  auto shared = std::shared_ptr<LocalBackend>(std::move(backend_));
  LocalBackendClient client(shared, engine.sharedQueue());

  std::optional<LoginResult> login;
  client.LoginWithAndroidDeviceID(
      {"dev-1", "Linux", "desktop", true, {}}, [&](const LoginResult& r) { login = r; },
      [](const BackendError& e) { ADD_FAILURE() << e.errorMessage; });
  engine.Step(0.016);
  ASSERT_TRUE(login);

  std::vector<std::string> replies;
  std::vector<std::thread::id> repliedOn;
  // "slow" is asked first and is held, so "quick" would overtake it if the calls ran side by side
  // or the replies came as they finished.
  for (const char* name : {"slow", "quick"}) {
    ExecuteCloudScriptRequest req;
    req.functionName = name;
    req.functionParameter = {
        {"sessionTicket", login->sessionTicket}, {"version", "_16"}, {"analytics", nullptr}, {"app_version", "0.1.0"}};
    client.ExecuteCloudScript(
        req,
        [&](const ExecuteCloudScriptResult& r) {
          ASSERT_FALSE(r.error) << r.error->message;
          replies.push_back(r.functionResult.get<std::string>());
          repliedOn.push_back(std::this_thread::get_id());
        },
        [](const BackendError& e) { ADD_FAILURE() << e.errorMessage; });
  }
  // Frames run (not stepped: those wait for the answers) while "slow" is held.
  for (int frame = 0; frame < 5; ++frame) {
    // Five frames must go by without a reply. If a frame waited for the held call, it would stall
    // here until the five-second limit.
    clock->Advance(0.016);
    engine.Frame();
  }
  EXPECT_TRUE(replies.empty());
  release.set_value();
  // Waits for the calls to finish without delivering anything. The check after it tells an ended
  // call from a delivered reply.
  engine.queue().Settle();
  EXPECT_TRUE(replies.empty()) << "a reply ran outside a frame";
  clock->Advance(0.016);
  engine.Frame();
  EXPECT_EQ(replies, (std::vector<std::string>{"slow", "quick"}));
  // The callbacks ran on the thread that runs the frames, although the functions themselves ran on
  // another.
  for (std::thread::id id : repliedOn) EXPECT_EQ(id, mainThread);
  EXPECT_EQ(ranOn, (std::vector<std::string>{"other", "other"}));
}

TEST(Sha256Test, KnownDigests) {
  // Repeats the alphabet up to n characters: 28 gives "abc...zab". Unlike a run of one letter, a
  // mixed text also shows bytes that end up in the wrong place.
  const auto Alphabet = [](size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('a' + i % 26));
    return s;
  };
  // SHA-256 works on 64-byte blocks and adds at least 9 bytes of padding. 55 + 9 = 64 just fits
  // one block and 119 + 9 = 128 just fits two, while 120 needs a third; 63, 64 and 65 lie around
  // the end of the first block.
  struct Case {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the padding needs a second block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      // Around the block and padding edges: "abc...zabc..." of these lengths.
      {Alphabet(55), "595615dbe4f0f407ae397d08b4c2cb870cb9b0e11937416f950c5160acf9c005"},
      {Alphabet(63), "5ca3e1ef5207490eac01a795e5cc94d59582a5118bf9534665c8668d87aa647c"},
      {Alphabet(64), "2fcd5a0d60e4c941381fcc4e00a4bf8be422c3ddfafb93c809e8d1e2bfffae8e"},
      {Alphabet(65), "1b3cd1877ab2f2f19f7be001722554f336cb799df0329de0bb4c118dc6abc06d"},
      {Alphabet(119), "faef67da856d6fd9c8d12f9ed0a4fefd3cf0ce085ab43e2907418d457e3c354b"},
      {Alphabet(120), "c9512b08619c19fbb503c7da6b46ef20301e5f7a7a5f43989182398536f5c5c8"},
  };
  for (const Case& c : cases) EXPECT_EQ(Sha256Hex(c.input), c.digest) << c.input.substr(0, 8);
}

}  // namespace
}  // namespace platform
