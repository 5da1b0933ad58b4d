// The training HUDs over the shelter's dwellers, in the off-screen window with the late-game
// player and the in-process backend: a finished gym training shows its collect button, a
// click on the dweller collects it at the server's level and the next one starts after the
// pause; an account training that ended while the game was in the background shows its
// collect button after one finish and puts its room on the assistants' list. The frames are
// saved under the build's screens/ folder.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/Utils.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterHUDs.h"
#include "dwellers/DwellerManagers.h"
#include "dwellers/DwellersManager.h"
#include "engine/Json.h"
#include "engine/Renderer.h"
#include "engine/render/DrawList.h"
#include "tests/OffscreenRoadTest.h"
#include "zizeriz/CAssistantsManager.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using engine::render::DrawItem;

constexpr const char* kGymDweller = "dweller_2";   // in the gym "zizeriz_module_0_2"
constexpr const char* kGym = "zizeriz_module_0_2";
constexpr const char* kClerk = "dweller_15";       // an account training under way
constexpr const char* kOffice = "zizeriz_module_2_1";

// The calls the backend ran, as "function dweller", from whichever thread ran them.
struct CallLog {
  std::mutex mutex;
  std::vector<std::string> calls;
  size_t Count(const std::string& call) {
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
  }
};

// Takes the rooms the HUDs put on its list.
class RecordingAssistants : public CAssistantsManager {
 public:
  void SpawnAssistant() override {}
  void AddCollectTask(ZizerizModule* module) override {
    if (module && module->_data) rooms.push_back(module->_data->UID);
  }
  std::vector<std::string> rooms;
};

class TrainingHUDRoadTest : public OffscreenRoadTest {
 protected:
  // The late-game player past the start screen, the backend's training calls logged;
  // `edit` changes the server's state first.
  void LaunchInTheShelter(const std::function<void()>& edit = {}) {
    LaunchLateGame([this, edit] {
      if (edit) edit();
      for (const char* name : {"startTrainingDweller", "finishTrainingDweller", "recollectTrainingDweller",
                               "finishAccountTrainingDweller"}) {
        const platform::CloudFunction inner = backend_->RegisteredCloudFunction(name);
        ASSERT_TRUE(inner) << name;
        backend_->RegisterCloudFunction(name, [inner, log = log_, name = std::string(name)](platform::CloudContext& ctx) {
          const json::Value& args = ctx.args();
          std::string uid = args.value("dwellerUID", "");
          if (uid.empty() && args.contains("dwellerToUpdate")) uid = args["dwellerToUpdate"].value("uid", "");
          {
            std::lock_guard<std::mutex> lock(log->mutex);
            log->calls.push_back(name + " " + uid);
          }
          return inner(ctx);
        });
      }
    });
    InstallTouches();
    if (!ClickStart()) StepSeconds(0.5);
  }
  void ShowRoom(const std::string& uid) {
    ZizerizModule* room = ZizerizManager::Instance()->GetZizerizModuleByUID(uid);
    ASSERT_NE(room, nullptr);
    GameEvents::OnMoveCameraToZizerizModule.Invoke(*room->_data);
    StepSeconds(2);
  }
  json::Value Stored(const std::string& uid) {
    const json::Value data = ServerState("playerDwellersData");
    for (const json::Value& d : data["dwellers"]) {
      if (d["uid"] == uid) return d;
    }
    return json::Value();
  }
  void Pause(bool paused) {
    client_->engine().SetApplicationPaused(paused);
    Step();
  }
  // The drawn text under `object`; null when none is drawn.
  const DrawItem* TextUnder(const engine::GameObject& object, const std::string& text) const {
    for (const DrawItem& item : frame_.items) {
      if (item.kind != DrawItem::Kind::Text || !item.source || PlainText(item) != text) continue;
      for (const engine::GameObject* o = &item.source->gameObject(); o; o = o->parent()) {
        if (o == &object) return &item;
      }
    }
    return nullptr;
  }

  std::shared_ptr<CallLog> log_ = std::make_shared<CallLog>();
};

TEST_F(TrainingHUDRoadTest, AClickOnAGymDwellerCollectsItsTrainingAndTheNextStartsFiveSecondsLater) {
  LaunchInTheShelter([this] {
    EditState("playerDwellersData", [](json::Value& data) {
      for (json::Value& d : data["dwellers"]) {
        if (d["uid"] != kGymDweller) continue;
        d["trainingLevel"] = 1;
        d["isTraining"] = false;
        d["trainingWasCompleted"] = false;
        d["timestampStartTraining"] = 0;
        d["trainingDuration"] = 0;
      }
    });
  });
  ShowRoom(kGym);
  CharacterBase* character = DwellersManager::Instance()->GetCharacterBasedOnUID(kGymDweller);
  ASSERT_NE(character, nullptr);
  const UnitInfoData& state = *character->_unitInfoData;
  auto* hud = character->gameObject().GetComponentInChildren<CharacterZizerizTrainingHUD>();
  ASSERT_NE(hud, nullptr);

  ASSERT_TRUE(StepUntil([&] { return state.IsTraining && state.TimestampStartTraining != 0; }, 5));
  EXPECT_EQ(log_->Count(std::string("startTrainingDweller ") + kGymDweller), 1u);
  StepSeconds(0.5);
  EXPECT_TRUE(hud->ProgressShown());
  EXPECT_FALSE(hud->RecollectShown());
  Draw();
  ASSERT_NE(BoxOf(*character), nullptr) << "the gym is in view";
  EXPECT_NE(TextUnder(*hud->_trainingProgress, Utils::FormatTime(state.TrainingRemainingTime)), nullptr);

  for (int i = 0; i < 300 && !state.TrainingWasCompleted; ++i) Step(0.5);
  ASSERT_TRUE(state.TrainingWasCompleted);
  ASSERT_TRUE(StepUntil([&] { return Stored(kGymDweller)["trainingWasCompleted"].get<bool>(); }, 2));
  StepSeconds(0.5);
  EXPECT_TRUE(hud->RecollectShown());
  EXPECT_FALSE(hud->ProgressShown());
  Draw();
  Shot("training-hud-01-collect");
  // Drawn over the dweller, above its head.
  const DrawItem* collect = TextUnder(*hud->_btnRecollect, "COLLECT");
  ASSERT_NE(collect, nullptr);
  const DrawItem* box = BoxOf(*character);
  ASSERT_NE(box, nullptr);
  EXPECT_LT(collect->rect.y + collect->rect.h, box->rect.y + box->rect.h / 2);
  EXPECT_LT(std::abs(Centre(collect->rect).x - Centre(box->rect).x), box->rect.w);
  EXPECT_NE(TextUnder(*hud->_btnRecollect, "TAP THE DWELLER"), nullptr) << "the first-collect hint";
  EXPECT_EQ(log_->Count(std::string("recollectTrainingDweller ") + kGymDweller), 0u);

  // The click collects: the level is the server's.
  const size_t starts = log_->Count(std::string("startTrainingDweller ") + kGymDweller);
  Tap(Centre(box->rect));
  ASSERT_TRUE(StepUntil([&] { return Stored(kGymDweller)["trainingLevel"].get<int>() == 2; }, 2));
  StepSeconds(0.2);
  EXPECT_EQ(log_->Count(std::string("recollectTrainingDweller ") + kGymDweller), 1u);
  EXPECT_EQ(state.TrainingLevel, Stored(kGymDweller)["trainingLevel"].get<int>());
  EXPECT_FALSE(hud->RecollectShown());
  EXPECT_FALSE(hud->_firstTimeIndicator);
  Draw();
  EXPECT_EQ(TextUnder(*hud->_btnRecollect, "COLLECT"), nullptr);

  // The next training waits out the pause.
  StepSeconds(4.3);
  EXPECT_EQ(log_->Count(std::string("startTrainingDweller ") + kGymDweller), starts);
  EXPECT_FALSE(state.IsTraining);
  ASSERT_TRUE(StepUntil([&] { return state.IsTraining && state.TimestampStartTraining != 0; }, 1.5));
  EXPECT_EQ(log_->Count(std::string("startTrainingDweller ") + kGymDweller), starts + 1);
  StepSeconds(0.2);
  EXPECT_TRUE(hud->ProgressShown());
  EXPECT_EQ(log_->Count(std::string("recollectTrainingDweller ") + kGymDweller), 1u);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(TrainingHUDRoadTest, AnAccountTrainingThatEndedInTheBackgroundShowsItsCollectButtonAfterOneFinish) {
  // Its training has 300 s left on the test's clock.
  LaunchInTheShelter([this] {
    const int64_t start = clock_->UtcMilliseconds() - 100'000;
    EditState("playerDwellersData", [start](json::Value& data) {
      for (json::Value& d : data["dwellers"]) {
        if (d["uid"] != kClerk) continue;
        d["isAccountTraining"] = true;
        d["accountTrainingWasCompleted"] = false;
        d["timestampStartAccountTraining"] = start;
        d["accountTrainingDuration"] = 400;
        d["timestampExpirationAccountTraining"] = start + 400'000;
      }
    });
  });
  // The scene's own manager makes way for one that keeps the offers (a second one would go).
  if (CAssistantsManager* scene = CAssistantsManager::Instance()) client_->engine().DestroyImmediate(scene->gameObject());
  auto& assistants = client_->engine().CreateObject("Assistants").AddComponent<RecordingAssistants>();
  CharacterBase* character = DwellersManager::Instance()->GetCharacterBasedOnUID(kClerk);
  ASSERT_NE(character, nullptr);
  const UnitInfoData& state = *character->_unitInfoData;
  auto* hud = character->gameObject().GetComponentInChildren<CharacterZizerizAccountTrainingHUD>();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(state.IsAccountTraining);
  ASSERT_GT(state.AccountTrainingRemainingTime, 250.0f);
  ASSERT_LE(state.AccountTrainingRemainingTime, 300.0f);
  EXPECT_TRUE(hud->ProgressShown());
  EXPECT_FALSE(hud->RecollectShown());
  const std::string finish = std::string("finishAccountTrainingDweller ") + kClerk;
  EXPECT_EQ(log_->Count(finish), 0u);

  Pause(true);
  clock_->Advance(state.AccountTrainingRemainingTime + 60);
  Pause(false);
  ASSERT_TRUE(StepUntil([&] { return hud->RecollectShown(); }, 5));
  StepSeconds(3);
  EXPECT_TRUE(hud->RecollectShown());
  EXPECT_FALSE(hud->ProgressShown());
  EXPECT_EQ(log_->Count(finish), 1u);
  EXPECT_TRUE(Stored(kClerk)["accountTrainingWasCompleted"].get<bool>());
  EXPECT_NE(std::find(assistants.rooms.begin(), assistants.rooms.end(), kOffice), assistants.rooms.end());
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
