/*
 * Tests the address check, the in-process client, the client registry and the query helpers,
 * without opening a socket. The client tests use an engine with a manual clock: a request posts
 * its callback to the engine's queue, and Step runs it, so the moment of delivery is under the
 * test's control. Table cases carry a SCOPED_TRACE, so a failure names the input that caused it.
 */
#include "platform/WebClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/WebTestSupport.h"

namespace platform {
namespace {

TEST(CheckWebUrlTest, PlainHttpOnlyToLoopback) {
  struct Case {
    const char* url;
    const char* refusal;  // null: accepted
  };
  const Case cases[] = {
      {"http://127.0.0.1:8421/status.html?r=00000000010000000002", nullptr},
      {"http://localhost/version2.html", nullptr},
      {"http://[::1]:9000/web/status.html", nullptr},
      {"https://example.com/status.html", nullptr},
      {"http://example.com/status.html", "only for loopback hosts"},
      {"http://10.0.0.1/status.html", "only for loopback hosts"},
      {"ftp://127.0.0.1/status.html", "only http:// and https://"},
      {"127.0.0.1/status.html", "needs http:// or https://"},
      {"http://127.0.0.1/status.html#top", "fragment"},
      {"http://127.0.0.1/status.html?r=1 2", "query contains a space"},
      {"http://user@127.0.0.1/status.html", "user information"},
      {"http://127.0.0.1:99999/status.html", "port"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    if (!c.refusal) {
      EXPECT_NO_THROW(CheckWebUrl(c.url));
      continue;
    }
    try {
      CheckWebUrl(c.url);
      // Reached when no exception came; without it, a wrongly accepted address would pass
      // unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("bad web address"), std::string::npos) << e.what();
    }
  }
  // The same address is refused in the table above, so this shows that the flag alone makes the
  // difference.
  EXPECT_NO_THROW(CheckWebUrl("http://example.com/status.html", /*allowInsecureRemote=*/true));
}

class FixedContent final : public IWebContent {
 public:
  std::vector<std::string> paths;
  bool fail = false;
  WebReply Answer(std::string_view path, std::string_view = {}) override {
    // Throws before the path is recorded, so a failed request leaves no trace in paths.
    if (fail) throw std::runtime_error("disk gone");
    paths.emplace_back(path);
    if (path == "/status.html") return {200, "ok", "text/plain"};
    return {404, "not found", "text/plain"};
  }
};

TEST(LocalWebClientTest, AnswersThroughTheQueueFromTheContent) {
  engine::Engine engine(std::make_shared<engine::ManualClock>());
  auto content = std::make_shared<FixedContent>();
  LocalWebClient client(content, engine.sharedQueue());

  struct Case {
    std::string url;
    int status;
    std::string body;
    std::string error;  // a part of it; empty: none
  };
  const Case cases[] = {
      {std::string(kLocalWebHostBase) + "status.html?r=12345678901234567890", 200, "ok", ""},
      {std::string(kLocalWebHostBase) + "missing.html", 404, "not found", "HTTP 404"},
      {"local://otherhost/status.html", 0, "", "unknown web host"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // The callback writes into d through a plain pointer, so d must live until Step has run it.
    WebFetch d;
    client.Get(c.url, {}, d.callback());
    EXPECT_EQ(d.calls, 0);  // never inside the call
    engine.Step(0.016);
    ASSERT_EQ(d.calls, 1);
    EXPECT_EQ(d.status, c.status);
    EXPECT_EQ(d.body, c.body);
    if (c.error.empty()) {
      EXPECT_EQ(d.error, "");
    } else {
      EXPECT_NE(d.error.find(c.error), std::string::npos) << d.error;
    }
  }
  // The content sees the path without the query.
  EXPECT_EQ(content->paths, (std::vector<std::string>{"/status.html", "/missing.html"}));

  // Switched on after the paths are compared. The exception must come out as status 0 with its
  // text in the error, not escape from Get.
  content->fail = true;
  WebFetch d;
  client.Get(std::string(kLocalWebHostBase) + "status.html", {}, d.callback());
  engine.Step(0.016);
  EXPECT_EQ(d.status, 0);
  EXPECT_NE(d.error.find("disk gone"), std::string::npos) << d.error;
}

TEST(WebClientTest, CurrentIsSettableAndGivesThePreviousBack) {
  engine::Engine engine(std::make_shared<engine::ManualClock>());
  auto mine = std::make_shared<LocalWebClient>(std::make_shared<FixedContent>(), engine.sharedQueue());
  auto previous = WebClient::Set(mine);
  EXPECT_EQ(WebClient::Current(), mine.get());
  // Checks the returned client and, in the same call, restores the earlier one for the tests that
  // follow.
  EXPECT_EQ(WebClient::Set(previous), mine);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The values cover the separators, a "%" of their own, bytes above 0x7f and the empty string,
// which must come back as empty and not as none.
TEST(QueryValueTest, EscapedValuesComeBackAsTheyWere) {
  for (const std::string& value : {std::string("a&b=c+d e"), std::string("idtoken:g-user"), std::string("100%"),
                                  std::string("\xc3\xa9t\xc3\xa9?#/"), std::string("plain-._~"), std::string()}) {
    SCOPED_TRACE(value);
    const std::string escaped = EscapeQueryValue(value);
    EXPECT_EQ(escaped.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%"),
              std::string::npos);
    // Pairs on both sides show that an escaped "&" or "=" does not end the value early or start
    // another key.
    EXPECT_EQ(QueryValue("x=1&v=" + escaped + "&y=2", "v"), value);
  }
  // Pins the exact form: a space becomes "%20" rather than "+", and the hex digits are upper case.
  EXPECT_EQ(EscapeQueryValue("a b&c+"), "a%20b%26c%2B");
}

// "id_tokens" guards against matching a key by its beginning, and "id_token" without "=" reads as
// empty.
TEST(QueryValueTest, ReadsOneKeyAndRefusesBrokenEscapes) {
  struct Case {
    const char* query;
    std::optional<std::string> value;
  };
  for (const Case& c : {Case{"id_token=a+b", "a b"}, Case{"x=1&id_token=%41", "A"}, Case{"id_tokens=1", std::nullopt},
                        Case{"id_token=%4", std::nullopt}, Case{"id_token=%zz", std::nullopt},
                        Case{"id_token", ""}, Case{"", std::nullopt}}) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(QueryValue(c.query, "id_token"), c.value);
  }
}

}  // namespace
}  // namespace platform
