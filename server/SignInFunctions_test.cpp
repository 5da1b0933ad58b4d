// The account functions of the local backend: name change, profile reset, the short player
// info and the pause time, against the repository's game data.

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "server/LocalBackend.h"

namespace platform {
namespace {
namespace json = engine::json;

constexpr int64_t kNow = 1'767'225'600'000;  // 2026-01-01

// Each test gets its own fixture, so accounts and names from one test do not reach the next.
// Requests go through the backend's Handle as a client's would; SetPlayerState and GetPlayerState
// reach past it to arrange and inspect the stored slices.
class SignInFunctionsTest : public ::testing::Test {
 protected:
  struct Player {
    std::string id;
    std::string ticket;
  };

  // The same device string leads back to the same account, so a second call signs in again instead
  // of making a new player.
  Player SignIn(const std::string& device) {
    const Reply reply = backend_.Handle("LoginWithAndroidDeviceID",
                                        {{"androidDeviceId", device}, {"createAccount", true}}, "");
    EXPECT_FALSE(reply.error);
    return {reply.result.value("playFabId", ""), reply.result.value("sessionTicket", "")};
  }

  // The whole reply of ExecuteCloudScript: {"functionResult": ..., "error": ...}.
  json::Value Cloud(const Player& p, const std::string& function, json::Value params = json::Value::object()) {
    // `params` is the call's own copy, so adding the version leaves the caller's value alone.
    params["version"] = "_16";
    const Reply reply =
        backend_.Handle("ExecuteCloudScript", {{"functionName", function}, {"functionParameter", params}}, p.ticket);
    // A function that throws CloudScriptError still passes here: its error sits inside the result,
    // where ScriptError looks. The message is evaluated only when the check fails, so
    // `reply.error` is not dereferenced while empty.
    EXPECT_FALSE(reply.error) << reply.error->errorMessage;
    return reply.result;
  }
  // Gives an empty string when the script raised no error. A refused name is no script error; it
  // shows as "errorCode" in the function's own result.
  static std::string ScriptError(const json::Value& reply) {
    const auto it = reply.find("error");
    return it != reply.end() && it->is_object() ? it->value("error", "") : "";
  }

  // A player with a wallet and progress, as the snapshot leaves them.
  Player Funded(const std::string& device, int hc, int nameChanges) {
    Player p = SignIn(device);
    // Both slices are replaced whole. SC and foodAmount have no part in a rename: they are there
    // so that a test can see the rest of a slice survive the charge.
    backend_.SetPlayerState(p.id, kStateVirtualCurrency, {{"HC", hc}, {"SC", 7}});
    backend_.SetPlayerState(p.id, kStatePlayerProgressData, {{"foodAmount", 3}, {"nameChangeCount", nameChanges}});
    return p;
  }

  // `hcCost` is what the client claims to have shown. The server compares it with its own price
  // for a log line and charges its own price regardless.
  json::Value ChangeName(const Player& p, const std::string& name, int hcCost = 0) {
    return Cloud(p, "changePlayerName", {{"name", name}, {"hcCost", hcCost}})["functionResult"];
  }
  // A missing key reads as null, so a test that must tell absence apart asks GetPlayerState
  // itself.
  json::Value State(const Player& p, std::string_view key) {
    return backend_.GetPlayerState(p.id, key).value_or(json::Value());
  }

  engine::LogCapture log_;
  // The backend's clock reads this member through the captured `this`, so assigning it moves the
  // server's time. It stands before `backend_` so that it is initialised before the backend can
  // ask for the time.
  int64_t now_ = kNow;
  LocalBackend backend_{LocalBackendOptions{":memory:", BURROW_DATA_DIR, [this] { return now_; }}};
};

TEST_F(SignInFunctionsTest, TheServerChargesItsOwnPriceByTheChangesMade) {
  // nameChangeCosts [0, 100, 250]: the second change costs 100, whatever the client says.
  const Player p = Funded("dev-1", 150, 1);
  const json::Value changed = ChangeName(p, "RoverUS", 0);
  EXPECT_EQ(changed, json::Value({{"success", true}, {"errorCode", ""}, {"name", "RoverUS"}, {"hc", 50}, {"nameChangeCount", 2}}));
  // The whole slice is compared, so losing SC while storing the wallet would fail here.
  EXPECT_EQ(State(p, kStateVirtualCurrency), json::Value({{"HC", 50}, {"SC", 7}}));
  EXPECT_EQ(State(p, kStatePlayerProgressData), json::Value({{"foodAmount", 3}, {"nameChangeCount", 2}}));
  EXPECT_EQ(State(p, kStateDisplayName), "Rover");
  EXPECT_EQ(State(p, kStateCountry), "US");

  // The third costs 250: refused with nothing taken, also when the client claims 0.
  const json::Value refused = ChangeName(p, "Rover2US", 0);
  EXPECT_EQ(refused, json::Value({{"success", false}, {"errorCode", "NOT_ENOUGH_HC"}, {"name", "Rover2US"}, {"hc", 50}, {"nameChangeCount", 2}}));
  EXPECT_EQ(State(p, kStateVirtualCurrency)["HC"], 50);
  EXPECT_EQ(State(p, kStateDisplayName), "Rover");
  EXPECT_EQ(State(p, kStatePlayerProgressData)["nameChangeCount"], 2);

  // Past the list's end the last price stays.
  const Player rich = Funded("dev-2", 1000, 9);
  // Nine changes made picks index min(9, 2) = 2, the last price: 1000 - 250 = 750.
  EXPECT_EQ(ChangeName(rich, "RichieUS")["hc"], 750);
}

TEST_F(SignInFunctionsTest, RenamesBeforeTheFirstSnapshotArePricedAndCountedOnTheStartingGift) {
  // A new account holds its starting state (100 HC, 500 SC) before it ever asks for it: the
  // first change is free, the second costs 100, and the gift is not lost.
  const Player fresh = SignIn("dev-3");
  // Each reply tells the changes made so far, so the client can price the next one.
  const json::Value first = ChangeName(fresh, "FreshUS");
  EXPECT_EQ(first["hc"], 100);
  EXPECT_EQ(first["nameChangeCount"], 1);
  const json::Value second = ChangeName(fresh, "FresherUS");
  // Having exactly the price is enough: 100 HC against a cost of 100 leaves 0.
  EXPECT_EQ(second["hc"], 0);
  EXPECT_EQ(second["nameChangeCount"], 2);
  const json::Value broke = ChangeName(fresh, "FreshestUS");
  EXPECT_EQ(broke["errorCode"], "NOT_ENOUGH_HC");
  EXPECT_EQ(broke["nameChangeCount"], 2);
  EXPECT_EQ(State(fresh, kStatePlayerProgressData)["nameChangeCount"], 2);
  const json::Value snapshot = Cloud(fresh, "getAllUserData")["functionResult"];
  EXPECT_EQ(snapshot["HC"], 0);
  EXPECT_EQ(snapshot["SC"], 500);
  // The country code is stored under its own key, so the name comes back without it.
  EXPECT_EQ(snapshot["name"], "Fresher");
  EXPECT_EQ(snapshot["playerProgressData"]["nameChangeCount"], 2);
  // Renaming first must not leave a partial state that the snapshot then takes for a complete one;
  // the starting dwellers are still there.
  EXPECT_GT(snapshot["playerDwellersData"]["dwellers"].size(), 0u);

  // After a reset the account starts afresh, also for a rename made before its next snapshot.
  Cloud(fresh, "resetProfile");
  // Before the reset the wallet was at 0 with two changes made. Now the count is 0 again, so this
  // change is free and the new gift stays whole.
  EXPECT_EQ(ChangeName(fresh, "AgainUS")["hc"], 100);
  EXPECT_EQ(State(fresh, kStateVirtualCurrency), json::Value({{"HC", 100}, {"SC", 500}}));
  EXPECT_EQ(State(fresh, kStatePlayerProgressData)["nameChangeCount"], 1);
}

TEST_F(SignInFunctionsTest, NamesAreCheckedForLengthAndCharacters) {
  // The three accepted names below cost 0, 100 and 250, so 100'000 HC keeps the price from
  // deciding any case.
  const Player p = Funded("dev-1", 100'000, 0);
  struct Case {
    json::Value name;
    const char* errorCode;
  } cases[] = {
      {"BobUS", "NEED_MORE_CHARACTERS"},
      {"US", "NEED_MORE_CHARACTERS"},
      {"", "NEED_MORE_CHARACTERS"},
      {"AbcdUS", ""},
      {"Abcdefghijklmnop" "US", ""},  // 16
      {"Abcdefghijklmnopq" "US", "TOO_MUCH_CHARACTERS"},
      {std::string(300, 'a') + "US", "TOO_MUCH_CHARACTERS"},
      {"J\u00fcrgen_1DE", ""},  // letters of any script, counted as characters
      {"Bad!nameUS", "VALIDATION"},
      {" LeadUS", "VALIDATION"},
      {"Two  spaceUS", "VALIDATION"},
      {"Trail_US", "VALIDATION"},
      {"lowercaseus", "VALIDATION"},
      {"Broken\xff\xfeUS", "VALIDATION"},
      {"Ctrl\nnameUS", "VALIDATION"},
      {42, "VALIDATION"},
      {json::Value(), "VALIDATION"},
  };
  for (const Case& c : cases) {
    // The replace handler is needed for the name with broken bytes: a strict dump throws on text
    // that is not UTF-8.
    SCOPED_TRACE(c.name.dump(-1, ' ', false, json::Value::error_handler_t::replace));
    const json::Value reply =
        Cloud(p, "changePlayerName", c.name.is_null() ? json::Value::object() : json::Value{{"name", c.name}});
    EXPECT_EQ(ScriptError(reply), "");
    EXPECT_EQ(reply["functionResult"]["success"], std::string(c.errorCode).empty());
    EXPECT_EQ(reply["functionResult"]["errorCode"], c.errorCode);
  }
  // The last accepted case is what remains stored; the refused ones after it changed nothing.
  EXPECT_EQ(State(p, kStateDisplayName), "J\u00fcrgen_1");
  EXPECT_EQ(State(p, kStateCountry), "DE");
}

TEST_F(SignInFunctionsTest, ARefusalForLengthNamesTheLimitNotTheName) {
  const Player p = Funded("dev-1", 100'000, 0);
  // The first name is 19 bytes and is refused by the count of characters, 17 over a limit of 16.
  // The other two exceed 256 bytes and are refused before their characters are read.
  for (const std::string& name : {std::string("Abcdefghijklmnopq") + "US", std::string(300, 'a') + "US",
                                  std::string(7 << 20, 'a') + "US"}) {
    // Traces the size, since the last name is about 7 MB.
    SCOPED_TRACE(name.size());
    const json::Value reply = ChangeName(p, name);
    EXPECT_EQ(reply["errorCode"], "TOO_MUCH_CHARACTERS");
    EXPECT_EQ(reply["name"], "a name has at most 16 characters before the country code");
    EXPECT_LT(reply.dump().size(), 200u);
  }
  // Other refusals still answer the name sent.
  EXPECT_EQ(ChangeName(p, "Bad!nameUS")["name"], "Bad!nameUS");
}

TEST_F(SignInFunctionsTest, ANameIsTakenWhateverItsCaseUntilItsHolderLetsItGo) {
  const Player holder = Funded("dev-1", 1000, 0);
  const Player other = Funded("dev-2", 500, 1);
  ASSERT_EQ(ChangeName(holder, "RoverUS")["success"], true);

  // Only the part before the country code is compared, so another country does not free the name.
  // The check comes before the price, so nothing is charged.
  const json::Value taken = ChangeName(other, "rOVERDE");
  EXPECT_EQ(taken["errorCode"], "NAME_TAKEN");
  EXPECT_EQ(taken["hc"], 500);
  EXPECT_EQ(State(other, kStateVirtualCurrency)["HC"], 500);
  EXPECT_EQ(ChangeName(holder, "RoverDE")["success"], true);  // one's own name is no one else's

  EXPECT_EQ(Cloud(holder, "resetProfile")["functionResult"],
            json::Value({{"success", true}, {"error", ""}, {"result", ""}}));
  // The refused attempt was not counted, so this is still the second change and costs 100 of the
  // 500 HC.
  EXPECT_EQ(ChangeName(other, "RoverUS")["success"], true);
}

TEST_F(SignInFunctionsTest, ResetDeletesTheStateButKeepsTheAccount) {
  const Player p = Funded("dev-1", 120, 2);
  // Two changes made puts the price at 250, above the 120 HC held.
  ASSERT_EQ(ChangeName(p, "KeeperUS", 250)["errorCode"], "NOT_ENOUGH_HC");
  Cloud(p, "saveAppPauseTimeData");
  // Makes sure the key exists first, otherwise its absence after the reset would prove nothing.
  ASSERT_TRUE(backend_.GetPlayerState(p.id, kStateAppPauseTimeData));

  EXPECT_EQ(Cloud(p, "resetProfile")["functionResult"]["success"], true);
  for (std::string_view key : {kStateVirtualCurrency, kStatePlayerProgressData, kStateAppPauseTimeData}) {
    EXPECT_FALSE(backend_.GetPlayerState(p.id, key)) << key;
  }
  // Signing in again finds the same account and does not bring a state back: the info read below
  // still reports none.
  EXPECT_EQ(SignIn("dev-1").id, p.id);
  const json::Value info = Cloud(p, "getPlayerInfoSmall", {{"userId", p.id}})["functionResult"];
  EXPECT_EQ(info["error"], true);
  EXPECT_EQ(info["accountDontExist"], true);
}

TEST_F(SignInFunctionsTest, PlayerInfoOnlyForOneselfOrTheAccountOfAProvenGameServicesUser) {
  const Player owner = Funded("dev-owner", 0, 0);
  // The first change costs 0, so a wallet of 0 HC can pay for it.
  ASSERT_EQ(ChangeName(owner, "OwnerGB")["success"], true);
  ASSERT_FALSE(backend_.Handle("LinkGoogleAccount", {{"serverAuthCode", "authcode:g-1"}}, owner.ticket).error);
  // Sets the two accounts' creation times apart, so the replies below show whose account was read.
  now_ += 60'000;
  const Player caller = SignIn("dev-caller");
  const Player stranger = Funded("dev-stranger", 0, 0);

  // Returns the whole reply, since the refusals are read from its "error" and not from
  // "functionResult".
  const auto info = [&](const std::string& userId) { return Cloud(caller, "getPlayerInfoSmall", {{"userId", userId}}); };
  EXPECT_EQ(ScriptError(info(owner.id)), "AccessDenied");
  EXPECT_EQ(ScriptError(info(stranger.id)), "AccessDenied");
  EXPECT_EQ(ScriptError(info("NOSUCHACCOUNT")), "AccessDenied");
  EXPECT_EQ(ScriptError(Cloud(caller, "getPlayerInfoSmall")), "InvalidParams");
  EXPECT_EQ(ScriptError(Cloud(caller, "getPlayerInfoSmall", {{"userId", 7}})), "InvalidParams");

  // The caller shows it holds g-1: its link is refused (another account has it), but
  // the account holding g-1 may now be read.
  const Reply link = backend_.Handle("LinkGoogleAccount", {{"serverAuthCode", "authcode:g-1"}}, caller.ticket);
  ASSERT_TRUE(link.error);
  EXPECT_EQ(link.error->code, static_cast<int>(BackendErrorCode::LinkedAccountAlreadyClaimed));
  EXPECT_EQ(info(owner.id)["functionResult"], json::Value({{"name", "Owner"},
                                                           {"country", "GB"},
                                                           {"error", false},
                                                           {"accountDontExist", false},
                                                           {"creationTime", kNow}}));
  // The stranger's account has no game-services user linked, so the caller's proof of g-1 opens
  // nothing there.
  EXPECT_EQ(ScriptError(info(stranger.id)), "AccessDenied");
  // A code no provider issued proves nothing.
  backend_.Handle("LinkGoogleAccount", {{"serverAuthCode", "forged"}}, caller.ticket);
  // The failed attempt does not take away the earlier proof either: the owner's account can still
  // be read.
  EXPECT_EQ(ScriptError(info(owner.id)), "");

  const json::Value own = info(caller.id)["functionResult"];
  EXPECT_EQ(own["creationTime"], kNow + 60'000);
  EXPECT_EQ(own["accountDontExist"], false);  // it holds its starting state from creation
}

TEST_F(SignInFunctionsTest, ThePauseTimeIsTheServersOwn) {
  const Player p = SignIn("dev-1");
  // Moved after the sign-in, so a time kept from then would not match.
  now_ = kNow + 12'345;
  // The "pauseTime" of 1 is a decoy: the function does not read its arguments.
  EXPECT_EQ(Cloud(p, "saveAppPauseTimeData", {{"pauseTime", 1}})["functionResult"],
            json::Value({{"success", true}, {"errorCode", ""}, {"error", ""}}));
  EXPECT_EQ(State(p, kStateAppPauseTimeData), json::Value({{"pauseTime", kNow + 12'345}}));
  // Just this field is checked, because the time is added to the assistant's existing record,
  // whereas the pause slice above is written whole.
  EXPECT_EQ(State(p, kStateAssistantData)["last_pause_timestamp"], kNow + 12'345);
}

}  // namespace
}  // namespace platform
