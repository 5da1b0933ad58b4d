/*
 * Tests the web host at two levels: by calling Answer directly, and through a running HTTP server
 * with a real client. The direct tests check statuses, bodies and content types for each path and
 * mode. The fixture tests start a server on a local port, send requests from the client and run
 * engine frames until the callback arrives, since replies are delivered through the engine's
 * queue. A temporary folder with binary and text files serves the offers tests of both kinds.
 */
#include "server/WebHost.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "platform/WebTestSupport.h"
#include "server/HttpServer.h"

namespace platform {
namespace {

TEST(WebHostTest, ServesTheTwoFilesAsSet) {
  WebHost host;
  EXPECT_EQ(host.Answer("/status.html").body, "ok");
  const WebReply version = host.Answer("/version2.html");
  EXPECT_EQ(version.status, 200);
  EXPECT_EQ(version.contentType, "application/json");
  EXPECT_EQ(engine::json::Value::parse(version.body), engine::json::Value::parse(R"({"android":0,"ios":0})"));

  host.SetAndroidVersion(18);
  host.SetIosVersion(3);
  host.SetStatusText("um");
  EXPECT_EQ(host.Answer("/status.html").body, "um");
  EXPECT_EQ(engine::json::Value::parse(host.Answer("/version2.html").body),
            engine::json::Value::parse(R"({"android":18,"ios":3})"));

  host.SetFailing(true);
  EXPECT_EQ(host.Answer("/status.html").status, 503);
  EXPECT_EQ(host.Answer("/version2.html").status, 503);
  // An unknown path is refused before the failing mode is considered, so it does not become 503.
  EXPECT_EQ(host.Answer("/index.html").status, 404);
}

// A folder of its own with one picture's bytes (binary: a NUL, a high byte, CR LF) in it.
struct OffersFolder {
  // Process id and a random number keep test runs that share the temporary directory from using
  // the same folder.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("burrow-offers-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
  static constexpr char kBytes[] = "\x89PNG\r\n\x1a\n\0\xff body";
  // The explicit length keeps the NUL inside the data, where a plain C string conversion would
  // stop; minus 1 leaves out the literal's own terminator.
  std::string bytes = std::string(kBytes, sizeof kBytes - 1);
  OffersFolder() {
    std::filesystem::create_directories(dir / "sub");
    std::ofstream(dir / "a_b-1.png", std::ios::binary) << bytes;
    std::ofstream(dir / "notes.txt", std::ios::binary) << "text";
    // Real files are put in a subfolder and beside the folder, so a 404 for a path leading to them
    // shows that the name was refused, not that nothing was there.
    std::ofstream(dir / "sub" / "b.png", std::ios::binary) << bytes;
    std::ofstream(dir.parent_path() / "outside.png", std::ios::binary) << bytes;
  }
  ~OffersFolder() {
    // With an error code remove_all reports a failed deletion there instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

TEST(WebHostTest, ServesTheOffersFolderByPlainNamesOnly) {
  OffersFolder folder;
  WebHost host;
  EXPECT_EQ(host.Answer("/offers/a_b-1.png").status, 404) << "no folder given";
  host.SetOffersFolder(folder.dir.string());
  const WebReply png = host.Answer("/offers/a_b-1.png");
  EXPECT_EQ(png.status, 200);
  EXPECT_EQ(png.body, folder.bytes);
  EXPECT_EQ(png.contentType, "image/png");
  EXPECT_EQ(host.Answer("/offers/notes.txt").status, 200);
  EXPECT_NE(host.Answer("/offers/notes.txt").contentType, "image/png");
  // Answer does not decode percent signs, so "%2e%2e" and "%5f" fail on the "%" itself.
  // "a_b-1..png" stays inside the folder but is still refused for its two dots in a row, and
  // "/offersa_b-1.png" lacks the slash that ends the prefix.
  for (const char* path : {"/offers/../outside.png", "/offers/..", "/offers/sub/b.png", "/offers/sub", "/offers/",
                           "/offers/%2e%2e/outside.png", "/offers/a%5fb-1.png", "/offers/missing.png",
                           "/offers/a_b-1.png/", "/offers/sub\\b.png", "/offers/a_b-1..png", "/offersa_b-1.png"}) {
    EXPECT_EQ(host.Answer(path).status, 404) << path;
  }
  host.SetFailing(true);
  EXPECT_EQ(host.Answer("/offers/a_b-1.png").status, 503);
  // The name check comes before the failing check, so a refused name gives 404 in both modes.
  EXPECT_EQ(host.Answer("/offers/../outside.png").status, 404);
}

TEST(WebHostTest, StatusSettingsOfTheCommandLine) {
  struct Case {
    const char* text;
    bool accepted;
    const char* status;
    bool failing;
  };
  // In rows that are not accepted the status and failing columns are placeholders: the loop moves
  // on before reading them.
  const Case cases[] = {
      {"ok", true, "ok", false}, {"um", true, "um", false}, {"fail", true, "ok", true},
      {"OK", false, "", false},  {"", false, "", false},    {"down", false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto setting = WebHost::ParseStatusSetting(c.text);
    ASSERT_EQ(setting.has_value(), c.accepted);
    if (!setting) continue;
    WebHost host;
    host.Apply(*setting);
    EXPECT_EQ(host.statusText(), c.status);
    EXPECT_EQ(host.failing(), c.failing);
  }
}

// Member order matters here: the server is built from the backend and the web host, and the client
// from the engine's queue. Members are destroyed in reverse, so the client and the server go
// before what they use.
struct WebOverHttpTest : ::testing::Test {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  LocalBackend backend{LocalBackendOptions{":memory:", BURROW_DATA_DIR, [] { return int64_t{1'767'225'600'000}; }}};
  std::shared_ptr<WebHost> web = std::make_shared<WebHost>();
  HttpServer server{backend, web};
  int port = server.Start();
  HttpWebClient client{HttpWebClientOptions{}, engine.sharedQueue()};

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  // Sends one request and runs the engine until its callback has come. The count is checked before
  // and after pumping, so a callback made inside Get or delivered twice fails the test.
  WebFetch Get(const std::string& path) {
    WebFetch f;
    client.Get(Url(path), {}, f.callback());
    EXPECT_EQ(f.calls, 0);  // never inside the call
    EXPECT_TRUE(PumpUntil(engine, [&] { return f.calls > 0; }));
    EXPECT_EQ(f.calls, 1);
    return f;
  }
};

TEST_F(WebOverHttpTest, BurrowBackendServesTheWebFilesWithTheQueryIgnored) {
  web->SetAndroidVersion(17);
  // The host is given the path apart from its query, and the status and version paths do not read
  // the query, so a changing "r" value makes no difference to the reply.
  const WebFetch status = Get("/status.html?r=00000000420000000042");
  EXPECT_EQ(status.status, 200);
  EXPECT_EQ(status.body, "ok");
  EXPECT_EQ(status.error, "");

  const WebFetch version = Get("/version2.html?r=12345678901234567890");
  EXPECT_EQ(version.status, 200);
  EXPECT_EQ(engine::json::Value::parse(version.body)["android"], 17);

  web->SetStatusText("um");
  EXPECT_EQ(Get("/status.html").body, "um");
}

TEST_F(WebOverHttpTest, BurrowBackendServesTheOffersPicturesByteForByte) {
  OffersFolder folder;
  web->SetOffersFolder(folder.dir.string());
  const WebFetch png = Get("/offers/a_b-1.png");
  EXPECT_EQ(png.status, 200);
  EXPECT_EQ(png.error, "");
  EXPECT_EQ(png.body, folder.bytes);
  // This holds whether the dots reach the host encoded or decoded, since the name check refuses
  // both "%" and "..".
  EXPECT_EQ(Get("/offers/%2e%2e/outside.png").status, 404);
  EXPECT_EQ(Get("/offers/missing.png").status, 404);
  web->SetFailing(true);
  EXPECT_EQ(Get("/offers/a_b-1.png").status, 503);
}

TEST_F(WebOverHttpTest, BurrowBackendReadsTheLocalIdTokensWithTheirQuery) {
  // Unescaped, the "&" in the user's name would end the parameter early. Getting "a&b=c+d" back
  // whole shows that escaping and decoding match.
  const WebFetch good = Get("/oauth2/v3/tokeninfo?id_token=" + EscapeQueryValue("idtoken:a&b=c+d"));
  EXPECT_EQ(good.status, 200);
  EXPECT_EQ(engine::json::Value::parse(good.body).at("sub"), "a&b=c+d");
  const WebFetch bad = Get("/oauth2/v3/tokeninfo?id_token=someone-elses");
  EXPECT_EQ(bad.status, 400);
  EXPECT_EQ(engine::json::Value::parse(bad.body).at("error_description"), "Invalid Value");
}

TEST_F(WebOverHttpTest, FailuresArriveAsErrors) {
  web->SetFailing(true);
  const WebFetch failing = Get("/status.html?r=1");
  EXPECT_EQ(failing.status, 503);
  EXPECT_NE(failing.error.find("HTTP 503"), std::string::npos) << failing.error;

  const WebFetch missing = Get("/nothing.html");
  EXPECT_EQ(missing.status, 404);
  EXPECT_FALSE(missing.error.empty());

  // A refused address fails through the callback too, without a request.
  WebFetch remote;
  client.Get("http://example.com/status.html", {}, remote.callback());
  // Even a refusal known at once waits for the next frame, so callers can rely on the callback not
  // running inside Get. Status 0 stands for no HTTP reply at all.
  EXPECT_EQ(remote.calls, 0);
  engine.Frame();
  ASSERT_EQ(remote.calls, 1);
  EXPECT_EQ(remote.status, 0);
  EXPECT_NE(remote.error.find("only for loopback hosts"), std::string::npos) << remote.error;

  // Nothing listens once the server has stopped.
  server.Stop();
  const WebFetch gone = Get("/status.html");
  EXPECT_EQ(gone.status, 0);
  EXPECT_NE(gone.error.find("cannot connect"), std::string::npos) << gone.error;
}

TEST_F(WebOverHttpTest, RepliesOfAClosedClientAreDropped) {
  WebFetch f;
  {
    // No frame runs while this client lives, so a callback could come only from the frames after
    // the block.
    HttpWebClient shortLived{HttpWebClientOptions{}, engine.sharedQueue()};
    shortLived.Get(Url("/status.html"), {}, f.callback());
  }  // joins its worker; the reply, if it came, is not delivered
  for (int i = 0; i < 5; ++i) engine.Frame();
  EXPECT_EQ(f.calls, 0);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(WebHostTest, TokenInfoNamesTheUserOfALocalIdTokenAndRefusesAnyOther) {
  WebHost host;
  const WebReply good = host.Answer(WebHost::kTokenInfo, "id_token=" + EscapeQueryValue("idtoken:g&u+1"));
  EXPECT_EQ(good.status, 200);
  EXPECT_EQ(good.contentType, "application/json");
  const auto body = engine::json::Value::parse(good.body);
  EXPECT_EQ(body.at("sub"), "g&u+1");
  EXPECT_FALSE(body.contains("error_description"));
  // In order: the prefix with no user after it, a token without the prefix, a different parameter
  // name, no query, and a malformed escape. All end in the same 400 reply.
  for (const char* query : {"id_token=idtoken%3A", "id_token=other", "token=idtoken%3Ax", "", "id_token=%zz"}) {
    SCOPED_TRACE(query);
    const WebReply bad = host.Answer(WebHost::kTokenInfo, query);
    EXPECT_EQ(bad.status, 400);
    EXPECT_EQ(engine::json::Value::parse(bad.body).at("error_description"), "Invalid Value");
  }
  // The failing mode goes ahead of the token look-up, so even a good token gets 503.
  host.SetFailing(true);
  EXPECT_EQ(host.Answer(WebHost::kTokenInfo, "id_token=idtoken%3Ax").status, 503);
}

}  // namespace
}  // namespace platform
