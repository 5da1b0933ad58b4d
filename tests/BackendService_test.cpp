// The backend service against the local backend in process: what it serves completes, what
// it does not serve yet fails as a clear, reported script error.

#include <gtest/gtest.h>

#include "backend/gateway/PlayfabUtils.h"
#include "backend/records/SimpleResponse.h"
#include "backend/records/WorkshopRecords.h"
#include "backend/service/BackendServicePlayfab.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "server/LocalBackend.h"
#include "server/LocalBackendClient.h"

namespace burrow {
namespace {

constexpr int64_t kServerNow = 1'798'000'000'000;

class BackendServiceLocalTest : public ::testing::Test {
 protected:
  BackendServiceLocalTest() {
    backend_ = std::make_shared<platform::LocalBackend>(platform::LocalBackendOptions{
        .databasePath = ":memory:", .dataFolder = BURROW_DATA_DIR, .nowMs = [] { return kServerNow; }});
    previous_ = platform::BackendClient::Set(std::make_shared<platform::LocalBackendClient>(backend_, engine_.sharedQueue()));
    platform::LoginWithAndroidDeviceIDRequest login;
    login.androidDeviceId = "device-service";
    login.createAccount = true;
    auto signin = PlayfabUtils::LoginWithAndroidDeviceID(login);
    Pump([&] { return signin.IsCompleted(); });
    MyProfile::sessionTicket = signin.GetResult().sessionTicket;
    GameEvents::OnThrowException.Add(this, [this](ErrorManager::GameException r) { reports_.push_back(r); });
  }
  ~BackendServiceLocalTest() override {
    GameEvents::OnThrowException.RemoveAll(this);
    platform::BackendClient::Set(previous_);
    MyProfile::sessionTicket.clear();
  }
  template <class Done>
  void Pump(Done done) {
    for (int i = 0; i < 50 && !done(); ++i) engine_.Step(0.016);
    ASSERT_TRUE(done());
  }

  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  std::shared_ptr<platform::LocalBackend> backend_;
  std::shared_ptr<platform::IBackendClient> previous_;
  std::vector<ErrorManager::GameException> reports_;
  engine::LogCapture log_;
  BackendServicePlayfab service_;
};

TEST_F(BackendServiceLocalTest, AFunctionNotServedYetIsOneReportedScriptErrorAndNoCrash) {
  // A server older than the client: one function it does not know.
  backend_->RegisterCloudFunction("PowerupSpeedupCraft", [](platform::CloudContext&) -> engine::json::Value {
    throw platform::CloudScriptError("CloudScriptNotFound", "No cloud function \"PowerupSpeedupCraft\"");
  });
  auto buy = service_.PowerupSpeedupCraft(5);
  auto finish = service_.PowerupUpgradeFinishedAsync();
  Pump([&] { return buy.IsCompleted() && finish.IsCompleted(); });
  ASSERT_TRUE(buy.IsFaulted());
  ASSERT_TRUE(finish.IsFaulted());
  // The speed-up is not served: one report. The research's end is served and refused (no
  // research runs): the refusal's report, then the failed call's.
  ASSERT_EQ(reports_.size(), 3u);
  EXPECT_EQ(reports_[0].origin, ErrorManager::GameExceptionOrigin::BACKEND_ERROR);
  EXPECT_EQ(reports_[0].type, ErrorManager::GameExceptionType::POWERUP_CRAFT_SPEEDUP);
  EXPECT_EQ(reports_[1].origin, ErrorManager::GameExceptionOrigin::BACKEND_RESPONSE);
  EXPECT_EQ(reports_[1].type, ErrorManager::GameExceptionType::POWERUP_UPGRADE_FINISHED);
  EXPECT_EQ(reports_[1].extraMessage, "REFUSED_NOT_FOUND");
  EXPECT_EQ(reports_[2].origin, ErrorManager::GameExceptionOrigin::BACKEND_ERROR);
  EXPECT_EQ(reports_[2].type, ErrorManager::GameExceptionType::POWERUP_UPGRADE_FINISHED);
  // The gateway keeps the script error's code, not its text.
  try {
    buy.GetResult();
    ADD_FAILURE() << "no fault";
  } catch (const PlayfabUtils::PlayFabException& e) {
    EXPECT_EQ(e.error->code, static_cast<int>(platform::BackendErrorCode::CloudScriptNotFound));
  }
}

TEST_F(BackendServiceLocalTest, ThePauseNoticeAndASwallowedRefusalBothCompleteQuietly) {
  auto pause = service_.SaveAppPauseData();
  auto cap = service_.MarkFragmentsAsCompleted();
  Pump([&] { return pause.IsCompleted() && cap.IsCompleted(); });
  EXPECT_TRUE(pause.IsCompletedSuccessfully());
  EXPECT_TRUE(cap.IsCompletedSuccessfully());
  EXPECT_TRUE(reports_.empty());
}

}  // namespace
}  // namespace burrow
