#include "platform/BackendHttpProtocol.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/JsonBackendClient.h"

namespace platform {
namespace {

namespace json = engine::json;

// Hands each request's body, as read from the wire, to the client's own decoding.
class WireClient final : public JsonBackendClient {
 public:
  void Answer(int status, const std::string& body) {
    std::function<void(Reply)> done = std::move(pending_);
    done(http::ReadReply(status, body, "'test'"));
  }

 protected:
  void Send(std::string, json::OrderedValue, std::string, std::function<void(Reply)> done) override {
    pending_ = std::move(done);
  }

 private:
  std::function<void(Reply)> pending_;
};

// What the client delivers for a body: the record in its wire form, or the error.
template <class T>
struct Delivered {
  std::string record;
  std::optional<BackendError> error;
  ResultCallback<T> onResult() {
    return [this](const T& r) { record = json::Dump(r); };
  }
  ErrorCallback onError() {
    return [this](const BackendError& e) { error = e; };
  }
};

// The road replies took before they went straight into records: the body made a Value, its
// "data" read from that.
template <class T>
std::string ThroughAValue(const std::string& body, const std::string& operation) {
  try {
    const json::Value data = json::ParseValue(body).at("data");
    return json::Dump(data.is_null() ? json::FromValue<T>(json::Value::object()) : json::FromValue<T>(data));
  } catch (const json::JsonError& e) {
    return "The reply of " + operation + " could not be read: " + e.what();
  }
}

template <class T>
std::string Outcome(const Delivered<T>& delivered) {
  return delivered.error ? delivered.error->errorMessage : delivered.record;
}

// Bodies that are JSON with "data" read as they did through a Value, in the record or in the
// error naming the field; the rest keep the reply's own error.
// A reply's body is the result under "data", written as the whole record would be, bytes
// that are no UTF-8 replaced alike.
TEST(DataBodyTest, IsTheResultUnderDataAsTheRecordDumps) {
  const json::Value results[] = {
      json::Value::object(),
      nullptr,
      {{"b", {1, 2.5, "x"}}, {"a", {{"z", true}}}},
      std::string("bad \xff byte"),
  };
  for (const json::Value& result : results) {
    const json::Value record = {{"data", result}};
    EXPECT_EQ(http::DataBody(result), record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
}

TEST(ReadReplyTest, BodiesReadStraightIntoRecordsAsThroughAValue) {
  struct Case {
    std::string body;
    std::string expected;  // part of what is delivered
  };
  const Case logins[] = {
      {R"({"data":{"playFabId":"P","sessionTicket":"T","newlyCreated":true}})", R"("sessionTicket":"T")"},
      {R"({"data":{"sessionTicket":12}})", "could not be read: 'sessionTicket': expected a text, got number"},
      {R"({"data":[]})", "could not be read: expected a JSON object, got array"},
      {R"({"data":"text"})", "could not be read: expected a JSON object, got string"},
      {R"({"data":{"sessionTicket":"T","infoResultPayload":{"titleData":{"a":"x","b":1}}}})",
       "'infoResultPayload.titleData.b': expected a text, got number"},
      {R"({"data":{"sessionTicket":"T","newlyCreated":1}})", "'newlyCreated': expected true or false, got number"},
      {R"({"data":{"playFabId":"P"}})", "the sign-in brought no session ticket"},
      {R"({"data":null})", "the sign-in brought no session ticket"},
      {R"({"data":{"sessionTicket":1},"data":{"sessionTicket":"last"}})", R"("sessionTicket":"last")"},
      // A byte-order mark and a number past a double's range: the plain road's to read or refuse.
      {"\xEF\xBB\xBF{\"data\":{\"sessionTicket\":\"T\"}}", R"("sessionTicket":"T")"},
  };
  for (const Case& c : logins) {
    SCOPED_TRACE(c.body);
    WireClient client;
    Delivered<LoginResult> delivered;
    client.LoginWithCustomID({"c", true, {}}, delivered.onResult(), delivered.onError());
    client.Answer(200, c.body);
    const std::string got = Outcome(delivered);
    EXPECT_NE(got.find(c.expected), std::string::npos) << got;
    // Beside its decoding, a sign-in without a ticket is refused.
    if (got.find("no session ticket") == std::string::npos) {
      EXPECT_EQ(got, ThroughAValue<LoginResult>(c.body, "LoginWithCustomID"));
    }
  }

  const Case catalogs[] = {
      {R"({"data":{"catalog":[{"itemId":"a","virtualCurrencyPrices":{"HC":5}},{"itemId":"b","bundle":null}]}})",
       R"("itemId":"b")"},
      {R"({"data":{"catalog":[{"itemId":"a"},{"itemId":5}]}})", "'catalog[1].itemId': expected a text, got number"},
      {R"({"data":{"catalog":[{"virtualCurrencyPrices":{"HC":5000000000}}]}})",
       "'catalog[0].virtualCurrencyPrices.HC': number out of range"},
      {R"({"data":{"catalog":[{"virtualCurrencyPrices":{"HC":1.5}}]}})",
       "'catalog[0].virtualCurrencyPrices.HC': expected a whole number, got 1.5"},
      {R"({"data":{"catalog":{}}})", "'catalog': expected a list, got object"},
  };
  for (const Case& c : catalogs) {
    SCOPED_TRACE(c.body);
    WireClient client;
    Delivered<GetCatalogItemsResult> delivered;
    client.GetCatalogItems({"Items_16"}, delivered.onResult(), delivered.onError());
    client.Answer(200, c.body);
    const std::string got = Outcome(delivered);
    EXPECT_NE(got.find(c.expected), std::string::npos) << got;
    EXPECT_EQ(got, ThroughAValue<GetCatalogItemsResult>(c.body, "GetCatalogItems"));
  }

  // Too deep for a reply (64 levels), beyond a double, malformed, or without "data".
  const std::string unreadable[] = {
      R"({"dat":{}})", "not json", R"({"data":{"x":1e400}})", "{\"data\":" + std::string(65, '[') + std::string(65, ']') + "}",
      "", R"([{"data":{}}])",
  };
  for (const std::string& body : unreadable) {
    SCOPED_TRACE(body);
    WireClient client;
    Delivered<LoginResult> delivered;
    client.LoginWithCustomID({"c", true, {}}, delivered.onResult(), delivered.onError());
    client.Answer(200, body);
    ASSERT_TRUE(delivered.error);
    EXPECT_EQ(delivered.error->code, static_cast<int>(BackendErrorCode::JsonParseError));
    EXPECT_EQ(delivered.error->httpCode, 200);
    EXPECT_EQ(delivered.error->errorMessage, "the reply to 'test' is not a JSON object with \"data\"");
  }
}

// A cloud function's result stays as read until its caller names the record, and then reads
// as the Value did; the plain call still hands out that Value.
TEST(ReadReplyTest, CloudFunctionResultsReadLaterAsTheirValue) {
  const std::string results[] = {
      R"({"catalog":[{"itemId":"a","virtualCurrencyPrices":{"HC":-0}}]})",
      R"({"catalog":[{"itemId":7}]})",
      R"([{"catalog":[]}])",
      R"({"unknown":[1,-0,2.5,"x",null,{"a":-0}]})",
  };
  for (const std::string& result : results) {
    SCOPED_TRACE(result);
    const std::string body = R"({"data":{"functionName":"f","revision":3,"functionResult":)" + result + "}}";
    const json::Value plain = json::ParseValue(body)["data"]["functionResult"];
    std::string plainRead;
    try {
      plainRead = json::Dump(json::FromValue<GetCatalogItemsResult>(plain));
    } catch (const json::JsonError& e) {
      plainRead = e.what();
    }

    ExecuteCloudScriptRequest request;
    request.functionName = "f";
    WireClient client;
    Delivered<ExecuteCloudScriptLazyResult> lazy;
    std::optional<json::LazyValue> kept;
    client.ExecuteCloudScriptLazy(
        request, [&](const ExecuteCloudScriptLazyResult& r) { kept = r.functionResult; }, lazy.onError());
    client.Answer(200, body);
    ASSERT_TRUE(kept) << Outcome(lazy);
    std::string lazyRead;
    try {
      lazyRead = json::Dump(kept->Read<GetCatalogItemsResult>());
    } catch (const json::JsonError& e) {
      lazyRead = e.what();
    }
    EXPECT_EQ(lazyRead, plainRead);
    EXPECT_EQ(kept->ToValue(), plain);

    Delivered<ExecuteCloudScriptResult> whole;
    client.ExecuteCloudScript(request, whole.onResult(), whole.onError());
    client.Answer(200, body);
    EXPECT_EQ(whole.record, json::Dump(json::FromValue<ExecuteCloudScriptResult>(json::ParseValue(body)["data"])));
  }
}

}  // namespace
}  // namespace platform
