// One cloud function through the whole road: the gateway, a backend client and the local
// backend, in-process and over loopback HTTP to a burrow-backend process.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "backend/gateway/PlayfabUtils.h"
#include "backend/records/PulledInfo.h"
#include "core/signin/MyProfile.h"
#include "engine/Engine.h"
#include "platform/HttpBackendClient.h"
#include "platform/localbackend/LocalBackend.h"
#include "platform/localbackend/LocalBackendClient.h"
#include "tests/BackendProcess.h"

namespace burrow {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int64_t kServerNow = 1'798'000'000'000;

// Installs a backend client for the scope of a test.
struct ScopedClient {
  explicit ScopedClient(std::shared_ptr<platform::IBackendClient> c) : previous(platform::BackendClient::Set(std::move(c))) {}
  ~ScopedClient() {
    platform::BackendClient::Set(previous);
    MyProfile::sessionTicket.clear();
  }
  std::shared_ptr<platform::IBackendClient> previous;
};

// Signs in with a device id, keeps the ticket as the sign-in does, then pulls the server time.
template <class Pump>
PulledInfo SignInAndPull(Pump pump) {
  platform::LoginWithAndroidDeviceIDRequest login;
  login.androidDeviceId = "device-e2e";
  login.createAccount = true;
  auto signin = PlayfabUtils::LoginWithAndroidDeviceID(login);
  pump([&] { return signin.IsCompleted(); });
  MyProfile::sessionTicket = signin.GetResult().sessionTicket;
  EXPECT_FALSE(MyProfile::sessionTicket.empty());

  auto pulled = PlayfabUtils::ExecuteCloudscript<PulledInfo>("pullInfo");
  pump([&] { return pulled.IsCompleted(); });
  return pulled.GetResult();
}

TEST(CloudFunctionTest, PullInfoInProcess) {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  auto backend = std::make_shared<platform::LocalBackend>(
      platform::LocalBackendOptions{.databasePath = ":memory:", .dataFolder = BURROW_DATA_DIR, .nowMs = [] { return kServerNow; }});
  ScopedClient scoped(std::make_shared<platform::LocalBackendClient>(backend, engine.sharedQueue()));

  const PulledInfo info = SignInAndPull([&](auto done) {
    for (int i = 0; i < 10 && !done(); ++i) engine.Step(0.016);
    ASSERT_TRUE(done());
  });
  EXPECT_EQ(info.playfabTime, kServerNow);
}

TEST(CloudFunctionTest, PullInfoOverLoopbackHttpToTheBackendProcess) {
  std::string pattern = (fs::temp_directory_path() / "burrow-e2e-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  {
    e2e::BackendProcess process({"--listen", "127.0.0.1:0", "--data-dir", dir.string()});
    ASSERT_TRUE(process.started());
    const auto line = process.ReadLine(10s);
    ASSERT_TRUE(line);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(*line, m, std::regex(R"(burrow-backend listening on (http://\S+))"))) << *line;

    engine::Engine engine{std::make_shared<engine::ManualClock>()};
    ScopedClient scoped(std::make_shared<platform::HttpBackendClient>(
        platform::HttpBackendClientOptions{.baseUrl = m[1].str()}, engine.sharedQueue()));
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const PulledInfo info = SignInAndPull([&](auto done) { ASSERT_TRUE(e2e::PumpUntil(engine, done)); });
    EXPECT_GE(info.playfabTime, before - 1000);
    EXPECT_LE(info.playfabTime, before + 60'000);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace burrow
