// The rewarded advert: the scene's manager starts the service with its settings; each answer of
// the service reaches the callback after the call returns; with nothing ready a line is logged
// and the callback never runs.

#include "market/RewardedAdsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace burrow {
namespace {

using platform::ShowResult;

class RewardedAdsManagerTest : public ::testing::Test {
 protected:
  RewardedAdsManagerTest() { previous = platform::RewardedVideo::Set(ads); }
  ~RewardedAdsManagerTest() override { platform::RewardedVideo::Set(previous); }
  RewardedAdsManager& Manager(const std::string& gameId, bool testMode = true) {
    engine::GameObject& object = engine.CreateObject("RewardedAdsManager");
    // The object stays off while the settings are written, because waking passes them straight to
    // the service.
    object.SetActive(false);
    auto& manager = object.AddComponent<RewardedAdsManager>();
    manager.gameIdAndroid = gameId;
    manager.gameIdiOS = "ios-" + gameId;
    // Written only when false, so a test that asks for nothing special also checks the component's
    // own default.
    if (!testMode) manager.testMode = false;
    object.SetActive(true);
    return manager;
  }

  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  std::shared_ptr<platform::LocalRewardedVideo> ads = std::make_shared<platform::LocalRewardedVideo>();
  std::shared_ptr<platform::IRewardedVideo> previous;
};

TEST_F(RewardedAdsManagerTest, TheLastManagerToWakeStartsTheServiceWithItsSettings) {
  // Nothing has woken yet, so there is neither a current manager nor an initialized service.
  EXPECT_EQ(RewardedAdsManager::Instance(), nullptr);
  EXPECT_FALSE(ads->initialized());
  RewardedAdsManager& first = Manager("1234");
  EXPECT_EQ(RewardedAdsManager::Instance(), &first);
  EXPECT_TRUE(first.testMode) << "test adverts unless the scene says otherwise";
  EXPECT_EQ(ads->gameId(), "1234");
  EXPECT_TRUE(ads->testMode());
  RewardedAdsManager& second = Manager("5678", false);
  EXPECT_EQ(RewardedAdsManager::Instance(), &second);
  EXPECT_EQ(ads->gameId(), "5678");
  EXPECT_FALSE(ads->testMode());
  // Each waking initializes the service once: the first with "1234", the second with "5678".
  EXPECT_EQ(ads->initializations(), 2);
  // The first one gone leaves the second in place; the second gone leaves none.
  engine.Destroy(first.gameObject());
  engine.Step(0.02);
  EXPECT_EQ(RewardedAdsManager::Instance(), &second);
  engine.Destroy(second.gameObject());
  engine.Step(0.02);
  EXPECT_EQ(RewardedAdsManager::Instance(), nullptr);
  engine::LogCapture log;
  int calls = 0;
  // With no manager left, the static call has to end in the log line without reaching the service.
  RewardedAdsManager::Show([&](ShowResult) { ++calls; });
  engine.Step(0.02);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(ads->shown(), 0);
  EXPECT_TRUE(log.Contains(RewardedAdsManager::kNotReadyLine));
}

TEST_F(RewardedAdsManagerTest, TheServicesAnswerReachesTheCallbackLater) {
  Manager("1234");
  for (ShowResult answer : {ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed}) {
    SCOPED_TRACE(platform::ShowResultName(answer));
    ads->SetAnswer(answer);
    std::vector<ShowResult> heard;
    RewardedAdsManager::Show([&](ShowResult r) { heard.push_back(r); });
    // Still empty straight after the call: the answer may arrive only with a later engine step,
    // never from inside Show.
    EXPECT_TRUE(heard.empty());
    engine.Step(0.02);
    EXPECT_EQ(heard, std::vector<ShowResult>{answer});
  }
  // One advert for each of the three answers, so a skipped or failed one counts as shown too.
  EXPECT_EQ(ads->shown(), 3);
}

TEST_F(RewardedAdsManagerTest, NothingReadyLogsAndNeverCallsBack) {
  Manager("1234");
  ads->SetAnswer(std::nullopt);
  engine::LogCapture log;
  int calls = 0;
  RewardedAdsManager::Show([&](ShowResult) { ++calls; });
  engine.Step(0.02);
  // A second step gives a late callback another chance to turn up before the count is checked.
  engine.Step(0.02);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(ads->shown(), 0);
  // The wording is spelled out here instead of using the constant, so a change to the text fails
  // this test.
  EXPECT_TRUE(log.Contains("Ad not ready, consider waiting a bit more... or going online"));
  // Nothing left pending: once one is ready, the next press shows it.
  ads->SetAnswer(ShowResult::Finished);
  RewardedAdsManager::Show([&](ShowResult) { ++calls; });
  engine.Step(0.02);
  // One call, not two: the refused request was dropped and does not ride along with the new one.
  EXPECT_EQ(calls, 1);
}

// The result is an optional inside an optional. An empty outer one means the word was not
// understood, as with "Finished" in the wrong case; a filled outer one holding an empty inner one
// is the valid setting "none", under which no advert is ready.
TEST(LocalRewardedVideoTest, TheAnswerSettingReadsItsFourWordsAndNothingElse) {
  EXPECT_EQ(platform::LocalRewardedVideo::ParseAnswer("finished"), std::optional<ShowResult>(ShowResult::Finished));
  EXPECT_EQ(platform::LocalRewardedVideo::ParseAnswer("skipped"), std::optional<ShowResult>(ShowResult::Skipped));
  EXPECT_EQ(platform::LocalRewardedVideo::ParseAnswer("failed"), std::optional<ShowResult>(ShowResult::Failed));
  const auto none = platform::LocalRewardedVideo::ParseAnswer("none");
  ASSERT_TRUE(none.has_value());
  EXPECT_FALSE(none->has_value());
  EXPECT_FALSE(platform::LocalRewardedVideo::ParseAnswer("Finished").has_value());
}

}  // namespace
}  // namespace burrow
