// The rewarded advert: each answer of the platform's service reaches the callback after the
// call returns; with nothing ready a line is logged and the callback never runs.

#include "market/RewardedAdsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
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

  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  std::shared_ptr<platform::LocalRewardedVideo> ads = std::make_shared<platform::LocalRewardedVideo>();
  std::shared_ptr<platform::IRewardedVideo> previous;
};

TEST_F(RewardedAdsManagerTest, TheServicesAnswerReachesTheCallbackLater) {
  for (ShowResult answer : {ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed}) {
    SCOPED_TRACE(platform::ShowResultName(answer));
    ads->SetAnswer(answer);
    std::vector<ShowResult> heard;
    RewardedAdsManager::ShowRewardedAd([&](ShowResult r) { heard.push_back(r); });
    EXPECT_TRUE(heard.empty());
    engine.Step(0.02);
    EXPECT_EQ(heard, std::vector<ShowResult>{answer});
  }
  EXPECT_EQ(ads->shown(), 3);
}

TEST_F(RewardedAdsManagerTest, NothingReadyLogsAndNeverCallsBack) {
  ads->SetAnswer(std::nullopt);
  engine::LogCapture log;
  int calls = 0;
  RewardedAdsManager::ShowRewardedAd([&](ShowResult) { ++calls; });
  engine.Step(0.02);
  engine.Step(0.02);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(ads->shown(), 0);
  EXPECT_TRUE(log.Contains("Ad not ready, consider waiting a bit more... or going online"));
}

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
