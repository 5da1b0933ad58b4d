/*
 * Tests the translation steps one at a time, then the entire call over real HTTP.
 * TranslationServer plays the endpoint on loopback: it answers with the status, body and type a
 * test has set and records the query and headers it received. The fixture points
 * Translate::endpoint at that server and installs an HttpWebClient tied to its engine. Run starts
 * a call, pumps the engine until the task completes and turns a failure into text.
 */
#include "ui/services/Translate.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <thread>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "platform/WebClient.h"
#include "platform/WebTestSupport.h"

namespace burrow {
namespace {

// The counterpart of Translate::Inflate: 16 + MAX_WBITS writes a gzip wrapper. deflateBound
// reserves enough room for a single deflate call to finish the stream, and the string is then cut
// to the bytes really written.
std::string Gzip(const std::string& text) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

TEST(TranslateTest, TheCleanUpKeepsSentenceBreaksAndListCommasOnly) {
  struct Case {
    const char* text;
    const char* cleaned;
  };
  const Case cases[] = {
      {"Hello, world", "Hello, world"},          // a comma before a space stays
      {"Stop. Go", "Stop. Go"},                  // a period before a space and a capital stays
      {"Stop.  Go", "Stop.  Go"},                // any run of whitespace
      {"Arr\xc3\xaat. \xc3\x89lan", "Arr\xc3\xaat. \xc3\x89lan"},  // a capital beyond ASCII
      {"pi is 3.14", "pi is 3 14"},              // between digits
      {"1,000 coins", "1 000 coins"},
      {"Wait. then go", "Wait  then go"},        // before a lowercase word
      {"so... Then", "so . Then"},               // before a capital only the run's last period stays
      {"so...then", "so then"},                  // a run becomes one space
      {"a,,b", "a b"},
      {"x.,y", "x  y"},
      {"The end.", "The end."},                  // at the end
      {"Trailing,", "Trailing,"},
      {"", ""},
  };
  // Periods and commas are separate runs, which is why "x.,y" ends up with two spaces. "Wait. then
  // go" has two as well: one replaces the period and the other was there before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Translate::CleanText(c.text), c.cleaned);
  }
}

TEST(TranslateTest, EveryQueryValueIsEscaped) {
  // The base here ends in a slash and the one below does not, yet both give a single slash before
  // the path.
  EXPECT_EQ(Translate::RequestUrl("https://tr.example/", "es", "a b&c", "en"),
            "https://tr.example/translate_a/single?client=gtx&sl=en&tl=es&dt=t&q=a%20b%26c");
  // A language code can't add query keys.
  EXPECT_EQ(Translate::RequestUrl("https://tr.example", "es&q=x", "t", "en&dt=bd"),
            "https://tr.example/translate_a/single?client=gtx&sl=en%26dt%3Dbd&tl=es%26q%3Dx&dt=t&q=t");
}

TEST(TranslateTest, OnlyAWellFormedReplyGivesItsFirstSegment) {
  // Only the first segment comes back, with its trailing space. "Mundo" is left out.
  EXPECT_EQ(Translate::FirstSegment(R"([[["Hola. ","Hello. ",null],["Mundo","World",null]],null,"en"])"), "Hola. ");
  // Between them these fail at each check: an empty array at each of the three levels, an object
  // instead of an array, a number or a missing level where the text should be, and input that is
  // not JSON.
  for (const char* bad : {"[]", "[[]]", "[[[]]]", "{}", R"({"a":[[["x"]]]})", "[[[5]]]", "[[\"x\"]]", "not json", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Translate::FirstSegment(bad), std::runtime_error);
  }
}

TEST(TranslateTest, InflatingStopsAtTheBound) {
  const std::string text = std::string(5000, 'a');
  // A result of exactly the limit is accepted; one byte less, below, is refused.
  EXPECT_EQ(Translate::Inflate(Gzip(text), 5000), text);
  EXPECT_EQ(Translate::Inflate("[[[\"x\"]]]", 1), "[[[\"x\"]]]");  // not compressed: as it came
  try {
    Translate::Inflate(Gzip(text), 4999);
    // Reached only if nothing was thrown. Without it, a missing exception would let the test pass
    // unnoticed.
    ADD_FAILURE() << "inflated past the bound";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("inflates past 4999 bytes"), std::string::npos) << e.what();
  }
  std::string truncated = Gzip(text);
  // The first half still starts with the gzip mark, so it goes into zlib and runs out before the
  // end of the stream.
  truncated.resize(truncated.size() / 2);
  EXPECT_THROW(Translate::Inflate(truncated, 10000), std::runtime_error);
  // The mark is right but the header after it is not. The \x8b escape ends at the "n", which is no
  // hex digit.
  EXPECT_THROW(Translate::Inflate(std::string("\x1f\x8bnot really gzip"), 10000), std::runtime_error);
}

// The translation endpoint on loopback.
struct TranslationServer {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  // Filled by the handler on the server's thread and read by the tests once Run has returned.
  httplib::Params query;
  httplib::Headers headers;
  int status = 200;
  std::string body;
  std::string type = "application/json";
  TranslationServer() {
    // The handler reads status, body and type when a request arrives, so a test can change them
    // between calls to one server.
    server.Get("/translate_a/single", [this](const httplib::Request& req, httplib::Response& res) {
      query = req.params;
      headers = req.headers;
      res.status = status;
      res.set_content(body, type);
    });
    // Bound before the thread starts, so the port is known as soon as the constructor returns.
    // SetUp checks that it is above 0.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
  }
  ~TranslationServer() {
    // A stop before the loop runs would be lost, and the join would wait for ever.
    while (!server.is_running()) std::this_thread::yield();
    server.stop();
    thread.join();
  }
  std::string Param(const std::string& key) const {
    const auto it = query.find(key);
    // Tells a parameter that was not sent from one sent with an empty value.
    return it == query.end() ? "<none>" : it->second;
  }
};

class TranslateOverHttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(server.port, 0);
    // The client works with the engine's shared queue, so Run has to pump the engine for an
    // answer. The client that was set before is kept for TearDown.
    previous_ = platform::WebClient::Set(
        std::make_shared<platform::HttpWebClient>(platform::HttpWebClientOptions{}, engine.sharedQueue()));
    Translate::endpoint = "http://127.0.0.1:" + std::to_string(server.port) + "/";
  }
  // Runs while the engine member is still alive, so the global client tied to its queue is
  // replaced before that queue goes. Clearing the endpoint keeps the dead server's address from
  // later tests.
  void TearDown() override {
    platform::WebClient::Set(std::move(previous_));
    Translate::endpoint.clear();
  }
  // The translation, or the failure's message after "error: ".
  std::string Run(const std::string& text = "Hello, world.") {
    // The language code carries a query key of its own on purpose: it has to arrive as one value
    // of "tl" and not as a parameter "x".
    engine::Task<std::string> task = Translate::TranslateGoogle("es&x=1", text, "en");
    if (!platform::PumpUntil(engine, [&] { return task.IsCompleted(); })) return "<no answer>";
    try {
      // GetResult throws the exception the coroutine ended with, which the handler below turns
      // into text.
      return task.GetResult();
    } catch (const std::exception& e) {
      return std::string("error: ") + e.what();
    }
  }

  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  TranslationServer server;
  std::shared_ptr<platform::IWebClient> previous_;
};

TEST_F(TranslateOverHttpTest, PlainAndCompressedRepliesGiveTheFirstSegment) {
  const std::string reply = R"([[["Hola, mundo.","Hello, world.",null],["Adi\u00f3s","Bye",null]],null,"en"])";
  // The same JSON goes out plain and gzipped. Inflate tells them apart by their first two bytes,
  // not by the content type.
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed);
    server.body = compressed ? Gzip(reply) : reply;
    server.type = compressed ? "application/octet-stream" : "application/json";
    EXPECT_EQ(Run("3.5, Hello"), "Hola, mundo.");
  }
  // The request as the endpoint reads it: the cleaned text and the codes, each intact.
  EXPECT_EQ(server.Param("client"), "gtx");
  EXPECT_EQ(server.Param("sl"), "en");
  EXPECT_EQ(server.Param("tl"), "es&x=1");
  EXPECT_EQ(server.Param("dt"), "t");
  EXPECT_EQ(server.Param("q"), "3 5, Hello");
  EXPECT_EQ(server.query.count("x"), 0u);
  EXPECT_EQ(server.headers.find("user-agent")->second,
            "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_6_8) AppleWebKit/537.13+ (KHTML, like Gecko) Version/5.1.7 "
            "Safari/534.57.2");
  EXPECT_EQ(server.headers.find("accept-language")->second, "en-US,en;q=0.8");
  EXPECT_EQ(server.headers.find("accept-charset")->second, "ISO-8859-1,utf-8;q=0.7,*;q=0.3");
}

TEST_F(TranslateOverHttpTest, ErrorsEmptyArraysAndBombsFailClearly) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::string error;
  };
  // The bomb unpacks to the limit plus 8 bytes, four of brackets and quote on each side. Its
  // compressed form is small enough for the web client to accept, so the refusal comes from
  // Inflate.
  const Case cases[] = {
      {"error status", 500, "[[[\"x\"]]]", "error: translation: the web host answered HTTP 500"},
      {"malformed", 200, "<html>", "error: translation: the reply is not JSON"},
      {"empty", 200, "[]", "error: translation: the reply is not a non-empty array"},
      {"no segments", 200, "[[]]", "error: translation: the segment list is not a non-empty array"},
      {"empty segment", 200, "[[[]]]", "error: translation: the segment is not a non-empty array"},
      {"bomb", 200, Gzip("[[[\"" + std::string(Translate::kMaxInflatedBytes, 'a') + "\"]]]"),
       "error: translation: the compressed reply inflates past " + std::to_string(Translate::kMaxInflatedBytes)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.status = c.status;
    server.body = c.body;
    server.type = "application/octet-stream";
    const std::string got = Run();
    // Only the start is compared, because the messages may go on with details such as the JSON
    // parser's own words.
    EXPECT_EQ(got.substr(0, c.error.size()), c.error) << got;
  }
}

TEST_F(TranslateOverHttpTest, WithoutAnEndpointTheCallFailsAndSendsNothing) {
  // SetUp has filled the endpoint, so it is emptied here. TranslateGoogle tests it before doing
  // anything else, and the empty query below shows that no request arrived.
  Translate::endpoint.clear();
  server.body = "[[[\"x\"]]]";
  EXPECT_EQ(Run(), "error: translation: no endpoint address is set");
  EXPECT_TRUE(server.query.empty());
}

}  // namespace
}  // namespace burrow
