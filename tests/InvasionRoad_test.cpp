#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/signin/TitleData.h"
#include "engine/Json.h"
#include "engine/ui/Graphic.h"
#include "tests/RoadTest.h"
#include "world/events/InvasionEventManager.h"
#include "world/events/PopupNewEvent.h"
#include "world/map/GlobalLocationsManager.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;

constexpr const char* kFirstEvent = "invasion_panzer_raid";
constexpr const char* kEventLocation = "global_location_2";

struct CallLog {
  std::mutex mutex;
  std::vector<json::Value> calls;
};

class InvasionRoadTest : public RoadTest {
 protected:
  // Logs the arguments of every call of `name` from now on.
  std::shared_ptr<CallLog> Record(const std::string& name) {
    auto log = std::make_shared<CallLog>();
    const platform::CloudFunction inner = backend_->RegisteredCloudFunction(name);
    EXPECT_TRUE(inner) << name;
    backend_->RegisterCloudFunction(name, [inner, log](platform::CloudContext& ctx) {
      {
        std::lock_guard<std::mutex> lock(log->mutex);
        log->calls.push_back(ctx.args());
      }
      return inner(ctx);
    });
    return log;
  }
  static std::vector<json::Value> Calls(CallLog& log) {
    std::lock_guard<std::mutex> lock(log.mutex);
    return log.calls;
  }
  PopupNewEvent* Popup() const {
    const auto found = client_->engine().FindObjectsOfType<PopupNewEvent>();
    return found.empty() ? nullptr : found.front();
  }
};

// A late-game player without events: the first one is asked for once the start-up delay has
// run, placed on its location, announced by the pop-up, and finished once its time is over.
TEST_F(InvasionRoadTest, TheFirstEventComesAfterTheDelayAndIsFinishedAtItsEnd) {
  LaunchLateGame();
  const auto starts = Record("StartInvasionEvent");
  const auto finishes = Record("FinishInvasionEvent");
  StepSeconds(26);  // the launch stepped a little past the initialisation already
  EXPECT_TRUE(Calls(*starts).empty()) << "asked before the delay";
  ASSERT_TRUE(StepUntil([&] { return !Calls(*starts).empty(); }, 6));
  StepSeconds(2);
  const std::vector<json::Value> sent = Calls(*starts);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["eventId"], kFirstEvent);
  EXPECT_EQ(sent[0]["ignoreCooldown"], false);
  InvasionEventManager& invasions = *InvasionEventManager::Instance();
  ASSERT_EQ(invasions.CurrentInvokedEvents().size(), 1u);
  EXPECT_EQ(invasions.CurrentInvokedEvents()[0].id, kFirstEvent);
  EXPECT_TRUE(reports_.empty());

  // Its battles on the location's points, in order.
  GlobalLocationData* location = GlobalLocationsManager::Instance()->GetGlobalLocationDataByUID(kEventLocation);
  ASSERT_NE(location, nullptr);
  EXPECT_TRUE(location->WasStarted);
  const std::vector<std::string> battles =
      TitleData::invasionEventData.GetInvasionEventConfig(kFirstEvent).battles;
  ASSERT_FALSE(battles.empty());
  for (size_t i = 0; i < battles.size() && i < location->PointLocations.size(); ++i) {
    SCOPED_TRACE(i);
    const PointLocationData& point = *location->PointLocations[i];
    EXPECT_EQ(point.id_invasion, kFirstEvent);
    EXPECT_EQ(point.id_battle_invasion, battles[i]);
    EXPECT_EQ(point.IsLocked, i > 0);
  }

  // Announced on the world view, counting down from the server's duration.
  GameEvents::OnChangeGameView.Invoke();
  ASSERT_TRUE(StepUntil([&] { return Popup() && Popup()->Shown(); }, 3));
  const float left = invasions.GetEventRemainingTime(kEventLocation);
  EXPECT_GT(left, 86400 - 10);
  EXPECT_LE(left, 86400);
  const engine::ui::Text* timer = Popup()->_txtTimer.get();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->text.substr(0, 6), "23:59:");
  EXPECT_EQ(timer->text.size(), 8u);
  Popup()->Close();
  EXPECT_FALSE(Popup()->Shown());

  // Past the end while the game was closed (a day of stepping would outlive the session):
  // finished once at the next start, kept among the server's old events.
  Quit();
  EditState("playerInvasionProgress", [](json::Value& progress) {
    for (json::Value& e : progress["currentInvokedEvents"]) {
      e["timestampStart"] = e["timestampStart"].get<int64_t>() - int64_t(86400) * 1000;
    }
  });
  ASSERT_TRUE(Launch());
  StepSeconds(2);
  const std::vector<json::Value> finished = Calls(*finishes);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0]["eventId"], kFirstEvent);
  InvasionEventManager& relaunched = *InvasionEventManager::Instance();
  EXPECT_TRUE(relaunched.CurrentInvokedEvents().empty());
  const json::Value stored = ServerState("playerInvasionProgress");
  EXPECT_TRUE(stored["currentInvokedEvents"].empty());
  EXPECT_EQ(stored["oldInvokedEvents"], json::Value::array({kFirstEvent}));
  location = GlobalLocationsManager::Instance()->GetGlobalLocationDataByUID(kEventLocation);
  ASSERT_NE(location, nullptr);
  EXPECT_FALSE(location->WasStarted);
  EXPECT_TRUE(reports_.empty());
}

}  // namespace
}  // namespace burrow::tests
