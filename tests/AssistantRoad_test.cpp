// The shelter's assistant with the late-game player and the in-process backend, in the
// off-screen window: while its bought time runs it collects rooms' output and completed
// trainings through the same server calls as the player's taps, the server crediting them;
// once the server clock reaches the bought time it is gone. It is drawn walking in its room;
// the frames are saved under the build's screens/ folder.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/GameEvents.h"
#include "engine/Json.h"
#include "engine/Renderer.h"
#include "engine/render/DrawList.h"
#include "player/RecollectionSource.h"
#include "tests/OffscreenRoadTest.h"
#include "zizeriz/CAssistantController.h"
#include "zizeriz/CAssistantsManager.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using State = CAssistantController::AssistantState;

constexpr const char* kClerk = "dweller_15";  // in the account office "zizeriz_module_2_1"
constexpr const char* kGym = "zizeriz_module_0_2";
constexpr const char* kPrintShops[] = {"zizeriz_module_1_2", "zizeriz_module_1_3", "zizeriz_module_1_4",
                                       "zizeriz_module_1_5", "zizeriz_module_1_6"};
constexpr int64_t kBoughtMs = 30 * 60 * 1000;

// The calls the backend ran, as "function argument", from whichever thread ran them.
struct CallLog {
  std::mutex mutex;
  std::vector<std::string> calls;
  std::vector<std::string> Copy() {
    std::lock_guard<std::mutex> lock(mutex);
    return calls;
  }
  bool Has(const std::string& call) {
    const std::vector<std::string> all = Copy();
    return std::find(all.begin(), all.end(), call) != all.end();
  }
};

class AssistantRoadTest : public OffscreenRoadTest {
 protected:
  // The late-game player with half an hour of assistant time, little soft currency (so the
  // print shops' output fits) and an account training of the clerk that ended long ago.
  void LaunchWithTheAssistant() {
    LaunchLateGame([this] {
      const int64_t now = clock_->UtcMilliseconds();
      expiration_ = now + kBoughtMs;
      EditState("assistantData", [this](json::Value& assistant) { assistant["expiration"] = expiration_; });
      EditState("virtualCurrency", [](json::Value& wallet) { wallet["SC"] = 100; });
      EditState("playerDwellersData", [now](json::Value& data) {
        for (json::Value& d : data["dwellers"]) {
          if (d["uid"] != kClerk) continue;
          d["isAccountTraining"] = true;
          d["accountTrainingWasCompleted"] = false;
          d["timestampStartAccountTraining"] = now - 1'000'000;
          d["accountTrainingDuration"] = 400;
          d["timestampExpirationAccountTraining"] = now - 600'000;
        }
      });
      for (const auto& [name, key] : {std::pair{"recollectProductionFromZizerizModule", "module_uid"},
                                      std::pair{"collectAccountTrainingDweller", "dwellerUID"}}) {
        const platform::CloudFunction inner = backend_->RegisteredCloudFunction(name);
        ASSERT_TRUE(inner) << name;
        backend_->RegisterCloudFunction(
            name, [inner, log = log_, call = std::string(name), key = std::string(key)](platform::CloudContext& ctx) {
              {
                std::lock_guard<std::mutex> lock(log->mutex);
                log->calls.push_back(call + " " + ctx.args().value(key, ""));
              }
              return inner(ctx);
            });
      }
    });
    InstallTouches();
    if (!ClickStart()) StepSeconds(0.5);
  }
  // Steps in tenths of a second until `done` holds, for at most `seconds` of game time.
  bool StepCoarse(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += 0.1) {
      if (done()) return true;
      Step(0.1);
    }
    return done();
  }
  static CAssistantController* Assistant() {
    const CAssistantsManager* manager = CAssistantsManager::Instance();
    return manager ? manager->ActiveAssistant() : nullptr;
  }
  json::Value StoredDweller(const std::string& uid) {
    const json::Value data = ServerState("playerDwellersData");
    for (const json::Value& d : data["dwellers"]) {
      if (d["uid"] == uid) return d;
    }
    return json::Value();
  }
  size_t AssistantsInScene() const { return client_->engine().FindObjectsOfType<CAssistantController>().size(); }

  std::shared_ptr<CallLog> log_ = std::make_shared<CallLog>();
  int64_t expiration_ = 0;
};

TEST_F(AssistantRoadTest, CollectsOutputAndTrainingsThroughTheServerUntilItsTimeIsUp) {
  LaunchWithTheAssistant();
  ASSERT_NE(Assistant(), nullptr);
  EXPECT_EQ(AssistantsInScene(), 1u);
  const int accountLevel = StoredDweller(kClerk)["accountLevel"].get<int>();
  // Nobody taps here: every collection is the assistant's, and says so while it is raised.
  auto counts = std::make_shared<std::pair<int, int>>();  // collections, those marked the assistant's
  GameEvents::ZizerizModuleRecollection.Add(this, [counts](auto&&...) {
    ++counts->first;
    counts->second += RecollectionSource::assistant ? 1 : 0;
  });

  // A print shop's output: the server credits it and the client's balance is the server's.
  const auto printShopCollected = [&] {
    for (const char* shop : kPrintShops) {
      if (log_->Has(std::string("recollectProductionFromZizerizModule ") + shop)) return true;
    }
    return false;
  };
  ASSERT_TRUE(StepCoarse(printShopCollected, 400)) << "collections: " << log_->Copy().size();
  GameEvents::ZizerizModuleRecollection.RemoveAll(this);
  EXPECT_GT(counts->first, 0);
  EXPECT_EQ(counts->second, counts->first);
  EXPECT_FALSE(RecollectionSource::assistant);
  ASSERT_TRUE(StepCoarse([&] { return ServerState("virtualCurrency")["SC"].get<int>() > 100; }, 5));
  StepSeconds(0.5);
  EXPECT_EQ(Player().Money, ServerState("virtualCurrency")["SC"].get<int>());

  // The clerk's account training: collected at the server's level.
  ASSERT_TRUE(StepCoarse([&] { return log_->Has(std::string("collectAccountTrainingDweller ") + kClerk); }, 600));
  ASSERT_TRUE(StepCoarse([&] { return StoredDweller(kClerk)["accountLevel"].get<int>() > accountLevel; }, 5));
  EXPECT_FALSE(StoredDweller(kClerk)["accountTrainingWasCompleted"].get<bool>());
  ASSERT_NE(Assistant(), nullptr);

  // Past the bought time on both clocks it goes, and nothing more is collected.
  client_->engine().SetApplicationPaused(true);
  Step();
  clock_->Advance(static_cast<double>(expiration_ - clock_->UtcMilliseconds()) / 1000 + 1);
  client_->engine().SetApplicationPaused(false);
  StepSeconds(1);
  EXPECT_EQ(Assistant(), nullptr);
  EXPECT_EQ(AssistantsInScene(), 0u);
  const size_t calls = log_->Copy().size();
  StepCoarse([] { return false; }, 30);
  EXPECT_EQ(log_->Copy().size(), calls);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(AssistantRoadTest, IsDrawnWalkingInItsRoom) {
  LaunchWithTheAssistant();
  ZizerizModule* gym = ZizerizManager::Instance()->GetZizerizModuleByUID(kGym);
  ASSERT_NE(gym, nullptr);
  GameEvents::OnMoveCameraToZizerizModule.Invoke(*gym->Data());
  StepSeconds(2);
  // Brought into the room in view, idle at its place; it leaves by the door for the next room
  // to collect or to wander.
  CAssistantController* assistant = Assistant();
  ASSERT_NE(assistant, nullptr);
  assistant->Init();  // idle first: one on its way out would take the new room's door as its next room's
  gym->SpawnAssistantInside(*assistant, true);
  CAssistantsManager::Instance()->SetCurrentModuleIndex(gym);
  ASSERT_TRUE(StepUntil(
      [&] { return assistant->GetState() == State::COLLECTING_EXIT || assistant->GetState() == State::WAITING_EXIT; }, 20));
  const State walking = assistant->GetState();
  const auto* figure = assistant->gameObject().GetComponentInChildren<engine::Renderer>();
  ASSERT_NE(figure, nullptr);

  Draw();
  Shot("assistant_in_room_0");
  const engine::render::DrawItem* first = frame_.Find(*figure, engine::render::DrawItem::Kind::Box);
  ASSERT_NE(first, nullptr);
  const engine::render::PixelRect before = first->VisibleRect();
  StepSeconds(0.5);
  ASSERT_EQ(assistant->GetState(), walking) << "still on its way to the door";
  ASSERT_EQ(assistant->gameObject().parent(), gym->_assistantsContainer.get());
  Draw();
  Shot("assistant_in_room_1");
  const engine::render::DrawItem* second = frame_.Find(*figure, engine::render::DrawItem::Kind::Box);
  ASSERT_NE(second, nullptr);
  const engine::render::PixelRect after = second->VisibleRect();
  EXPECT_GT(std::abs(after.x - before.x) + std::abs(after.y - before.y), 10.0f)
      << before.x << "," << before.y << " -> " << after.x << "," << after.y;
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
