/*
 * Drives the client through a fake transport that queues requests until the test answers or fails
 * them, so both directions can be checked step by step without a network. The ticket's life is
 * followed from sign-in to being forgotten, then come replies that do not decode, callbacks that
 * throw, the cloud-script converters and a reply that arrives after the client is gone. Callbacks
 * run inside Answer and Fail, so their effects can be checked on the next line.
 */
#include "platform/JsonBackendClient.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace platform {
namespace {
namespace json = engine::json;

// Holds every request until the test answers it.
class ScriptedClient final : public JsonBackendClient {
 public:
  struct Sent {
    std::string operation;
    json::OrderedValue request;
    std::string ticket;
    std::function<void(Reply)> done;
  };
  std::deque<Sent> sent;

  // Answers the oldest held request. It fills `result` and leaves `parsed` at its default, so the
  // client decodes the in-process form of a reply.
  void Answer(json::Value result) { Pop().done(Reply{std::nullopt, std::move(result)}); }
  void Fail(BackendError error) { Pop().done(Reply{std::move(error), nullptr}); }

 protected:
  void Send(std::string operation, json::OrderedValue request, std::string sessionTicket,
            std::function<void(Reply)> done) override {
    sent.push_back({std::move(operation), std::move(request), std::move(sessionTicket), std::move(done)});
  }

 private:
  // The request leaves the queue before its `done` runs, so a callback may send another one
  // without disturbing it. The queue must not be empty, since front() would then be undefined.
  Sent Pop() {
    Sent s = std::move(sent.front());
    sent.pop_front();
    return s;
  }
};

// Counts the callbacks of one request.
template <class T>
struct Outcome {
  std::vector<T> results;
  std::vector<BackendError> errors;
  // The callbacks hold a pointer to this Outcome, so it must stay in place until its requests are
  // answered.
  ResultCallback<T> onResult() {
    return [this](const T& r) { results.push_back(r); };
  }
  ErrorCallback onError() {
    return [this](const BackendError& e) { errors.push_back(e); };
  }
};

TEST(JsonBackendClientTest, TheTicketOfTheLastSignInGoesWithEveryOtherRequest) {
  ScriptedClient client;
  Outcome<LoginResult> login;
  client.LoginWithAndroidDeviceID({"dev-1", "", "", true, {}}, login.onResult(), login.onError());
  ASSERT_EQ(client.sent.size(), 1u);
  EXPECT_EQ(client.sent[0].operation, "LoginWithAndroidDeviceID");
  EXPECT_EQ(client.sent[0].request["androidDeviceId"], "dev-1");
  EXPECT_EQ(client.sent[0].ticket, "");
  // Sending a sign-in is not enough: the ticket comes with the reply.
  EXPECT_FALSE(client.IsClientLoggedIn());
  client.Answer({{"playFabId", "P1"}, {"sessionTicket", "T1"}, {"newlyCreated", true}});
  ASSERT_EQ(login.results.size(), 1u);
  EXPECT_TRUE(login.results[0].newlyCreated);
  EXPECT_TRUE(client.IsClientLoggedIn());

  Outcome<EmptyResult> event;
  client.WritePlayerEvent({"AppStart", {{"a", 1}}}, event.onResult(), event.onError());
  // Answering removed the sign-in from the queue, so index 0 is the new request.
  EXPECT_EQ(client.sent[0].operation, "WritePlayerEvent");
  EXPECT_EQ(client.sent[0].ticket, "T1");
  // A null result is read as an empty record, so onResult still runs.
  client.Answer(nullptr);  // nothing beyond success
  EXPECT_EQ(event.results.size(), 1u);

  // A failed sign-in keeps the ticket held; a sign-in sends none, even when one is held.
  client.LoginWithGoogleAccount({"authcode:1", false, {}}, login.onResult(), login.onError());
  EXPECT_EQ(client.sent[0].ticket, "");
  client.Fail({1002, "AccountBanned", "banned", 0});
  ASSERT_EQ(login.errors.size(), 1u);
  EXPECT_EQ(login.errors[0].code, 1002);
  EXPECT_TRUE(client.IsClientLoggedIn());

  client.ForgetAllCredentials();
  EXPECT_FALSE(client.IsClientLoggedIn());
  // This request stays unanswered; it is made to show which ticket goes out after the credentials
  // are forgotten.
  client.GetTitleData({}, nullptr, nullptr);
  EXPECT_EQ(client.sent[0].ticket, "");
}

TEST(JsonBackendClientTest, RepliesThatDoNotDecodeBecomeJsonParseErrors) {
  struct Case {
    const char* what;
    json::Value reply;
    const char* mentions;
  } cases[] = {
      {"wrong field type", {{"playFabId", "P"}, {"sessionTicket", 5}}, "sessionTicket"},
      {"no ticket", {{"playFabId", "P"}}, "no session ticket"},
      {"not an object", json::Value::array(), "object"},
      {"nested field",
       {{"sessionTicket", "T"}, {"infoResultPayload", {{"titleData", {{"k", 1}}}}}},
       "infoResultPayload.titleData.k"},
  };
  // A fresh client for each case, so no ticket or callback carries over from the one before.
  for (const Case& c : cases) {
    ScriptedClient client;
    Outcome<LoginResult> login;
    client.LoginWithCustomID({"c", true, {}}, login.onResult(), login.onError());
    client.Answer(c.reply);
    EXPECT_TRUE(login.results.empty()) << c.what;
    ASSERT_EQ(login.errors.size(), 1u) << c.what;
    // The transport reported no error here; the client makes this one itself. Its message must
    // name the operation and also the field or reason that the case lists.
    EXPECT_EQ(login.errors[0].code, 3);
    EXPECT_EQ(login.errors[0].errorName, "JsonParseError");
    EXPECT_NE(login.errors[0].errorMessage.find("LoginWithCustomID"), std::string::npos);
    EXPECT_NE(login.errors[0].errorMessage.find(c.mentions), std::string::npos) << login.errors[0].errorMessage;
    // The "nested field" reply does contain a ticket, but a record that fails to decode is dropped
    // as a whole, so the ticket is not stored.
    EXPECT_FALSE(client.IsClientLoggedIn()) << c.what;
  }
}

TEST(JsonBackendClientTest, ACallbackThatThrowsIsNotAlsoReportedAsAnError) {
  ScriptedClient client;
  int errors = 0;
  client.GetTitleData(
      {}, [](const GetTitleDataResult&) { throw json::JsonError("the caller's own failure"); },
      [&](const BackendError&) { ++errors; });
  // The exception passes through `done` to whoever delivered the reply, here Answer. The callback
  // throws a JsonError because that is the hardest case to tell from a decoding failure: inside
  // the client's try it would be caught and reported as one.
  EXPECT_THROW(client.Answer({{"data", {{"k", "v"}}}}), json::JsonError);
  EXPECT_EQ(errors, 0);
}

TEST(JsonBackendClientTest, CloudScriptRequestsAreWrittenAndReadByHand) {
  ExecuteCloudScriptRequest req;
  req.functionName = "pullInfo";
  // "zeta" goes in before "alpha" on purpose: sorted keys would swap them, and the dump below
  // would differ.
  req.functionParameter["zeta"] = 1;
  req.functionParameter["alpha"] = "two";
  req.generatePlayStreamEvent = true;
  EXPECT_EQ(CloudScriptRequestToValue(req).dump(),
            R"({"functionName":"pullInfo","functionParameter":{"zeta":1,"alpha":"two"},)"
            R"("generatePlayStreamEvent":true,"specificRevision":null})");
  req.specificRevision = 0;  // revision 0 is a revision, not "live"
  EXPECT_EQ(CloudScriptRequestToValue(req)["specificRevision"], 0);

  const ExecuteCloudScriptRequest back = CloudScriptRequestFromValue(json::Value(CloudScriptRequestToValue(req)));
  EXPECT_EQ(back.functionName, "pullInfo");
  EXPECT_EQ(back.functionParameter["alpha"], "two");
  EXPECT_TRUE(back.generatePlayStreamEvent);
  // Zero comes back as a set value, while the missing field in the next check comes back unset.
  EXPECT_EQ(back.specificRevision, 0);
  EXPECT_FALSE(CloudScriptRequestFromValue({{"functionName", "f"}}).specificRevision);

  // One wrong type for each of the four fields, then an array in place of the whole request. The
  // 1.5 shows that a fraction is refused and not cut to an int.
  for (const json::Value& bad : {json::Value{{"functionName", 1}}, json::Value{{"functionParameter", {1, 2}}},
                                 json::Value{{"generatePlayStreamEvent", "yes"}},
                                 json::Value{{"specificRevision", 1.5}}, json::Value::array()}) {
    EXPECT_THROW(CloudScriptRequestFromValue(bad), json::JsonError) << bad.dump();
  }

  ScriptedClient client;
  Outcome<ExecuteCloudScriptResult> call;
  client.ExecuteCloudScript(req, call.onResult(), call.onError());
  EXPECT_EQ(client.sent[0].operation, "ExecuteCloudScript");
  EXPECT_EQ(client.sent[0].request.dump(), CloudScriptRequestToValue(req).dump());
  // An error inside the result record belongs to the script, not to the call, so it arrives
  // through onResult with `error` set.
  client.Answer({{"functionName", "pullInfo"},
                 {"error", {{"error", "AccountBanned"}, {"message", ""}}},
                 {"functionResult", {{"playfabTime", 5}}}});
  ASSERT_EQ(call.results.size(), 1u);
  ASSERT_TRUE(call.results[0].error);
  EXPECT_EQ(call.results[0].error->error, "AccountBanned");
  EXPECT_EQ(call.results[0].functionResult["playfabTime"], 5);
}

TEST(JsonBackendClientTest, AReplyAfterTheClientIsGoneIsHarmless) {
  auto client = std::make_unique<ScriptedClient>();
  Outcome<LoginResult> login;
  client->LoginWithCustomID({"c", true, {}}, login.onResult(), login.onError());
  // Takes the closure out before destroying the client, as a transport with a late reply would
  // hold it. The closure has its own share of the ticket state, so storing "T" still has a valid
  // target.
  std::function<void(Reply)> done = std::move(client->sent[0].done);
  client.reset();
  done(Reply{std::nullopt, {{"playFabId", "P"}, {"sessionTicket", "T"}}});
  EXPECT_EQ(login.results.size(), 1u);
}

}  // namespace
}  // namespace platform
