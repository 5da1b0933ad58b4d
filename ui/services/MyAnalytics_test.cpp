#include "ui/services/MyAnalytics.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Log.h"

namespace burrow {
namespace {

TEST(MyAnalyticsTest, EngineEventsGoOutInChunksOfTen) {
  struct Case {
    size_t params;
    std::vector<std::string> names;
    std::vector<size_t> sizes;
  };
  for (const Case& c : {Case{0, {}, {}}, Case{3, {"end_battle.0"}, {3}}, Case{10, {"end_battle.0"}, {10}},
                        Case{31, {"end_battle.0", "end_battle.1", "end_battle.2", "end_battle.3"}, {10, 10, 10, 1}}}) {
    auto analytics = std::make_shared<platform::RecordingAnalytics>();
    platform::ScopedAnalytics scoped(analytics);
    platform::IAnalytics::Params params;
    for (size_t i = 0; i < c.params; ++i) params.emplace_back("p" + std::to_string(i), std::to_string(i));

    MyAnalytics::TrackCustomEventEngine("end_battle", params);

    std::vector<std::string> names;
    std::vector<size_t> sizes;
    platform::IAnalytics::Params all;
    for (const auto& e : analytics->events) {
      names.push_back(e.name);
      sizes.push_back(e.params.size());
      all.insert(all.end(), e.params.begin(), e.params.end());
    }
    EXPECT_EQ(names, c.names) << c.params;
    EXPECT_EQ(sizes, c.sizes) << c.params;
    EXPECT_EQ(all, params) << c.params;  // every parameter once, in order
  }
}

TEST(MyAnalyticsTest, AFailingServiceNeverReachesTheCaller) {
  struct Broken : platform::IAnalytics {
    void CustomEvent(const std::string&, const Params&) override { throw std::runtime_error("offline"); }
    void SetUserId(const std::string&) override { throw std::runtime_error("offline"); }
  };
  platform::ScopedAnalytics scoped(std::make_shared<Broken>());
  engine::LogCapture log;
  EXPECT_NO_THROW(MyAnalytics::TrackError("CLIENT_LOGIC", "NONE", ""));
  EXPECT_NO_THROW(MyAnalytics::SetUserId("id"));
  EXPECT_TRUE(log.Contains("offline", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace burrow
