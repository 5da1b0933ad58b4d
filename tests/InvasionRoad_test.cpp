#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backend/records/GlobalLocationData.h"
#include "battle/screens/PreBattlePopup.h"
#include "core/GameEvents.h"
#include "core/signin/TitleData.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "tests/OffscreenRoadTest.h"
#include "tests/RoadTest.h"
#include "tests/SeededBattleRoadTest.h"
#include "world/events/InvasionEventManager.h"
#include "world/events/PopupNewEvent.h"
#include "world/map/GlobalLocation.h"
#include "world/map/GlobalLocationHUD.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/map/LocationMap.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;

constexpr const char* kFirstEvent = "invasion_panzer_raid";
constexpr const char* kEventLocation = "global_location_2";
constexpr int64_t kFirstEventSeconds = 86400;

struct CallLog {
  std::mutex mutex;
  std::vector<json::Value> calls;
};

// What the invasion roads share, over a plain or a drawn road.
template <class Road>
class InvasionRoad : public Road {
 protected:
  // Logs the arguments of every call of `name` from now on.
  std::shared_ptr<CallLog> Record(const std::string& name) {
    auto log = std::make_shared<CallLog>();
    const platform::CloudFunction inner = this->backend_->RegisteredCloudFunction(name);
    EXPECT_TRUE(inner) << name;
    this->backend_->RegisterCloudFunction(name, [inner, log](platform::CloudContext& ctx) {
      {
        std::lock_guard<std::mutex> lock(log->mutex);
        log->calls.push_back(ctx.args());
      }
      return inner(ctx);
    });
    return log;
  }
  static std::vector<json::Value> Sent(CallLog& log) {
    std::lock_guard<std::mutex> lock(log.mutex);
    return log.calls;
  }
  PopupNewEvent* Popup() const {
    const auto found = this->client_->engine().template FindObjectsOfType<PopupNewEvent>();
    return found.empty() ? nullptr : found.front();
  }
  GlobalLocation* LocationView(const std::string& uid) const {
    for (GlobalLocation* l : this->client_->engine().template FindObjectsOfType<GlobalLocation>()) {
      if (l->Data() && l->Data()->UID == uid) return l;
    }
    return nullptr;
  }
  static GlobalLocationData* EventLocation() {
    return GlobalLocationsManager::Instance()->GetGlobalLocationDataByUID(kEventLocation);
  }
  // Steps through the start-up delay until the first event runs.
  void WaitForTheFirstEvent() {
    ASSERT_TRUE(this->StepUntil([] { return !InvasionEventManager::Instance()->CurrentInvokedEvents().empty(); }, 35));
    this->StepSeconds(1);
  }
  // Moves the server's running events' starts back by `seconds`.
  void AgeTheEvents(int64_t seconds) {
    this->EditState("playerInvasionProgress", [seconds](json::Value& progress) {
      for (json::Value& e : progress["currentInvokedEvents"]) {
        e["timestampStart"] = e["timestampStart"].template get<int64_t>() - seconds * 1000;
      }
    });
  }
};

class InvasionRoadTest : public InvasionRoad<RoadTest> {};

// A late-game player without events: the first one is asked for once the start-up delay has
// run, placed on its location, announced by the pop-up, and finished once its time is over.
TEST_F(InvasionRoadTest, TheFirstEventComesAfterTheDelayAndIsFinishedAtItsEnd) {
  LaunchLateGame();
  const auto starts = Record("StartInvasionEvent");
  const auto finishes = Record("FinishInvasionEvent");
  StepSeconds(26);  // the launch stepped a little past the initialisation already
  EXPECT_TRUE(Sent(*starts).empty()) << "asked before the delay";
  ASSERT_TRUE(StepUntil([&] { return !Sent(*starts).empty(); }, 6));
  StepSeconds(2);
  const std::vector<json::Value> sent = Sent(*starts);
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
  AgeTheEvents(kFirstEventSeconds);
  ASSERT_TRUE(Launch());
  StepSeconds(2);
  const std::vector<json::Value> finished = Sent(*finishes);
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


// Refused because the server's next allowed time moved ahead after the start: the client
// waits for the time the refusal names (longer than its own fallback wait), then asks once.
TEST_F(InvasionRoadTest, ARefusalWaitsForTheTimeTheServerNames) {
  // An earlier event has come and gone, so the request is not the first event's.
  LaunchLateGame([this] {
    EditState("playerInvasionProgress",
              [](json::Value& progress) { progress["oldInvokedEvents"] = json::Value::array({"invasion_scrap_war"}); });
  });
  const auto starts = Record("StartInvasionEvent");
  constexpr int64_t kAheadSeconds = 150;  // past the start-up delay and the 60 s fallback both
  const int64_t allowedAt = clock_->UtcMilliseconds() + kAheadSeconds * 1000;
  EditState("playerInvasionProgress",
            [&](json::Value& progress) { progress["nextEventInvocationChecking"] = allowedAt; });
  InvasionEventManager& invasions = *InvasionEventManager::Instance();
  ASSERT_TRUE(StepUntil([&] { return !Sent(*starts).empty(); }, 35));
  StepSeconds(1);
  ASSERT_EQ(Sent(*starts).size(), 1u);
  EXPECT_EQ(Sent(*starts)[0]["eventId"], "");
  EXPECT_TRUE(invasions.CurrentInvokedEvents().empty()) << "the server refused it";
  // Nothing more until just before the named time...
  ASSERT_TRUE(StepUntil([&] { return clock_->UtcMilliseconds() >= allowedAt - 1000 || Sent(*starts).size() > 1; },
                        kAheadSeconds));
  EXPECT_EQ(Sent(*starts).size(), 1u) << "asked again before the server's time";
  // ...and one request right after it, accepted.
  StepSeconds(3);
  EXPECT_EQ(Sent(*starts).size(), 2u);
  ASSERT_EQ(invasions.CurrentInvokedEvents().size(), 1u);
  EXPECT_NE(invasions.CurrentInvokedEvents()[0].id, "invasion_scrap_war");
  EXPECT_TRUE(reports_.empty());
}

// Relaunched ten hours into the first event: its location counts on from what the server has
// left and nothing new is asked for (the server's cooldown runs); relaunched again a moment
// before its end, it is finished once while playing and its location hidden.
TEST_F(InvasionRoadTest, ARelaunchMidEventCountsOnFromTheServersTimeAndFinishesAtItsEnd) {
  LaunchLateGame();
  WaitForTheFirstEvent();
  Quit();
  constexpr int64_t kGone = 10 * 3600;
  AgeTheEvents(kGone);
  const auto starts = Record("StartInvasionEvent");
  const auto finishes = Record("FinishInvasionEvent");
  ASSERT_TRUE(Launch());
  InvasionEventManager& invasions = *InvasionEventManager::Instance();
  ASSERT_EQ(invasions.CurrentInvokedEvents().size(), 1u);
  EXPECT_EQ(invasions.CurrentInvokedEvents()[0].id, kFirstEvent);
  constexpr float kLeft = kFirstEventSeconds - kGone;
  EXPECT_NEAR(invasions.GetEventRemainingTime(kEventLocation), kLeft, 5);
  GlobalLocation* view = LocationView(kEventLocation);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->EventStarted());
  EXPECT_NEAR(view->CurrentEventTime(), kLeft, 5) << "a fresh full duration instead of the server's rest";
  // The label's countdown reads the same rest.
  ASSERT_TRUE(view->Hud() && view->Hud()->_txtEventTimer);
  EXPECT_EQ(view->Hud()->_txtEventTimer->text.substr(0, 3), "13:") << view->Hud()->_txtEventTimer->text;
  ASSERT_TRUE(view->_content);
  EXPECT_TRUE(view->_content->activeSelf());
  // Its won points kept, none new: the placed battles are the event's.
  GlobalLocationData* location = EventLocation();
  ASSERT_NE(location, nullptr);
  EXPECT_TRUE(location->WasStarted);
  EXPECT_EQ(location->PointLocations[0]->id_invasion, kFirstEvent);
  StepSeconds(31);
  EXPECT_TRUE(Sent(*starts).empty()) << "asked while the server's cooldown runs";
  EXPECT_TRUE(Sent(*finishes).empty());

  Quit();
  // Ten seconds left: the start's few seconds of steps, then its end while playing.
  EditState("playerInvasionProgress", [this](json::Value& progress) {
    for (json::Value& e : progress["currentInvokedEvents"]) {
      e["timestampStart"] = clock_->UtcMilliseconds() - (e["duration"].get<int64_t>() - 10) * 1000;
    }
  });
  ASSERT_TRUE(Launch());
  ASSERT_EQ(InvasionEventManager::Instance()->CurrentInvokedEvents().size(), 1u) << "resumed, not finished at start";
  EXPECT_TRUE(Sent(*finishes).empty());
  StepSeconds(12);
  const std::vector<json::Value> finished = Sent(*finishes);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0]["eventId"], kFirstEvent);
  EXPECT_TRUE(InvasionEventManager::Instance()->CurrentInvokedEvents().empty());
  location = EventLocation();
  ASSERT_NE(location, nullptr);
  EXPECT_FALSE(location->WasStarted);
  view = LocationView(kEventLocation);
  ASSERT_TRUE(view && view->_content);
  EXPECT_FALSE(view->_content->activeSelf()) << "the ended event's location still shows";
  const json::Value stored = ServerState("playerInvasionProgress");
  EXPECT_TRUE(stored["currentInvokedEvents"].empty());
  EXPECT_EQ(stored["oldInvokedEvents"], json::Value::array({kFirstEvent}));
  EXPECT_TRUE(reports_.empty());
}

#if BURROW_HAS_WINDOW

class InvasionDrawnRoadTest : public InvasionRoad<SeededBattleRoadTest> {
 protected:
  // The late-game profile's shelter entered by START, then the world view, until the first
  // event runs.
  void ToTheFirstEventOnTheWorldView() {
    // The late-game profile has the event location's points won: a new event starts from its
    // first battle all the same.
    LaunchLateGame();
    InstallTouches();
    ASSERT_TRUE(ClickStart());
    GameEvents::OnChangeGameView.Invoke();
    StepSeconds(0.5);
    WaitForTheFirstEvent();
  }
  void Click(const std::string& text) {
    Draw();
    const auto at = Control(text);
    ASSERT_TRUE(at.has_value()) << "\"" << text << "\" is not drawn where it can be clicked; shown: " << Shown();
    Tap(*at);
  }
  static bool Under(const engine::GameObject* o, const engine::GameObject& above) {
    for (; o; o = o->parent()) {
      if (o == &above) return true;
    }
    return false;
  }
};

// The pop-up announces the event on the world view, its words legible in its panel; Show me
// closes it and takes the camera over the event's location.
TEST_F(InvasionDrawnRoadTest, ThePopUpReadsItsEventAndShowMeTakesTheCameraToTheLocation) {
  ASSERT_NO_FATAL_FAILURE(ToTheFirstEventOnTheWorldView());
  ASSERT_TRUE(StepUntil([&] { return Popup() && Popup()->Shown(); }, 3));
  StepSeconds(1);  // its opening, and the delay before its buttons answer
  Draw();
  Shot("invasion-new-event-popup");
  const GlobalLocationData& location = *EventLocation();

  // Each line painted whole, inside the panel, over no other line, at a readable size.
  const engine::GameObject& content = *Popup()->_content;
  const auto* panelImage = content.GetComponent<engine::ui::Image>();
  ASSERT_NE(panelImage, nullptr);
  const engine::render::DrawItem* panel = frame_.Find(*panelImage);
  ASSERT_NE(panel, nullptr) << "the panel is not drawn";
  const engine::render::PixelRect box = panel->VisibleRect();
  std::vector<engine::render::PixelRect> lines;
  std::string painted, timer;
  for (const auto& line : window_->paintedTexts()) {
    if (line.item >= frame_.items.size()) continue;
    const engine::Component* source = frame_.items[line.item].source.get();
    if (!source || !Under(&source->gameObject(), content)) continue;
    SCOPED_TRACE(line.text);
    EXPECT_FALSE(line.cut) << "clipped";
    EXPECT_EQ(line.rect.Intersect(box), line.rect) << "outside the panel";
    EXPECT_GE(line.rect.h, 14) << "too small to read";
    for (const auto& other : lines) EXPECT_TRUE(line.rect.Intersect(other).Empty()) << "over another line";
    lines.push_back(line.rect);
    painted += line.text + " ";
    if (source == Popup()->_txtTimer.get()) timer = line.text;
  }
  for (const char* fixed : {"Show me", "Later"}) EXPECT_NE(painted.find(fixed), std::string::npos) << fixed;
  EXPECT_EQ(timer.substr(0, 6), "23:59:") << "the server's day, counting down";
  // The description's words in order, however its lines break.
  const auto words = [](const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c != ' ') out += c;
    }
    return out;
  };
  ASSERT_FALSE(location.EventDescription.empty());
  EXPECT_NE(words(painted).find(words(location.EventDescription)), std::string::npos) << painted;

  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const engine::Vector3 pivot = location.GlobalViewCameraPivot;
  const auto away = [&] {
    const engine::Vector3 at = camera->transform().position();
    return std::hypot(at.x - pivot.x, at.z - pivot.z);
  };
  ASSERT_GT(away(), 1.0f) << "the camera is over the location already: its move would show nothing";
  ASSERT_NO_FATAL_FAILURE(Click("Show me"));
  EXPECT_FALSE(Popup()->Shown());
  EXPECT_TRUE(StepUntil([&] { return away() < 0.5f; }, 3)) << "the camera stays " << away() << " away";
  EXPECT_TRUE(reports_.empty());
}

// The event's first battle won: the server pays it from the battle's lootbox, the location's
// progress is 1 on both sides, and its second point opens while the third stays locked.
TEST_F(InvasionDrawnRoadTest, AWonEventBattleIsPaidFromItsLootboxAndOpensTheNextPoint) {
  ASSERT_NO_FATAL_FAILURE(ToTheFirstEventOnTheWorldView());
  GlobalLocationData& location = *EventLocation();
  ASSERT_GE(location.PointLocations.size(), 3u);
  PointLocationData& first = *location.PointLocations[0];
  ASSERT_FALSE(first.IsLocked);
  const titledata::LootboxReward reward =
      TitleData::invasionEventData.GetInvasionBattleConfig(first.id_battle_invasion).GetReward();
  ASSERT_EQ(reward.sc.size(), 2u);
  ASSERT_EQ(reward.gunpowder.size(), 2u);
  const int64_t scBefore = ServerState("virtualCurrency")["SC"].get<int64_t>();
  const int64_t gunpowderBefore = ServerState("playerProgressData")["gunpowderAmount"].get<int64_t>();
  if (Popup() && Popup()->Shown()) Popup()->Close();

  engine::LogCapture log;
  // Into the battle as the player goes: the location clicked, its open point, the pop-up's start.
  StepSeconds(1);
  Draw();
  const GlobalLocation* view = LocationView(kEventLocation);
  ASSERT_TRUE(view && view->_btnSelection);
  const engine::render::DrawItem* pad = BoxOf(*view->_btnSelection->GetComponent<engine::Renderer>());
  ASSERT_NE(pad, nullptr) << "the event location's tap pad is not drawn";
  Tap(Centre(pad->VisibleRect()));
  ASSERT_TRUE(StepUntil([this] { return client_->engine().FindObjectOfType<MapGlobalLocation>() != nullptr; }, 5));
  const MapGlobalLocation& locationMap = *client_->engine().FindObjectOfType<MapGlobalLocation>();
  const engine::ui::Button* open = nullptr;
  for (const auto& point : locationMap._locations) {
    if (point->pointLocationData() == &first) open = point->_btnSelection.get();
  }
  ASSERT_NE(open, nullptr) << "the map does not show the event's first battle";
  const engine::render::DrawItem* drawn = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    Draw();
    drawn = frame_.Find(*open);
    return drawn && engine::render::HitTest(frame_, Centre(drawn->VisibleRect())) == open;
  }, 3)) << "the first battle is not drawn where it can be clicked; shown: " << Shown();
  Tap(Centre(drawn->VisibleRect()));
  StepSeconds(0.5);
  PreBattlePopup* preBattle = client_->engine().FindObjectOfType<PreBattlePopup>();
  ASSERT_TRUE(preBattle && preBattle->Shown());
  ASSERT_EQ(preBattle->Point(), &first);
  preBattle->StartBattle();
  ASSERT_NO_FATAL_FAILURE(WinTheStartedBattle(log));
  GameEvents::OnBattleWinPopupWasClosed.Invoke();
  ASSERT_TRUE(StepUntil([this] { return !SceneUp(); }, 3));
  StepSeconds(0.5);

  // Paid within the lootbox's ranges, not the map point's own rewards.
  const int64_t sc = ServerState("virtualCurrency")["SC"].get<int64_t>() - scBefore;
  const int64_t gunpowder = ServerState("playerProgressData")["gunpowderAmount"].get<int64_t>() - gunpowderBefore;
  EXPECT_GE(sc, reward.sc[0]);
  EXPECT_LE(sc, reward.sc[1]);
  EXPECT_GE(gunpowder, reward.gunpowder[0]);
  EXPECT_LE(gunpowder, reward.gunpowder[1]);
  int serverProgress = -1;
  const json::Value progress = ServerState("playerProgressData");
  for (const json::Value& entry : progress["globalLocationsProgress"]) {
    if (entry["uid"] == kEventLocation) serverProgress = entry["mainProgressAmount"].get<int>();
  }
  EXPECT_EQ(serverProgress, 1);
  GlobalLocationData& after = *EventLocation();
  EXPECT_EQ(after.MainLocationsCompleted(), 1);
  EXPECT_TRUE(after.PointLocations[0]->WasCompleted);
  EXPECT_FALSE(after.PointLocations[1]->IsLocked) << "the next point stays locked";
  EXPECT_FALSE(after.PointLocations[1]->WasCompleted);
  EXPECT_TRUE(after.PointLocations[2]->IsLocked);
  EXPECT_EQ(ends_, std::vector<bool>{true});
  // Its items come from the lootbox's grant, asked for once.
  EXPECT_EQ(Calls(log, "processEndBattle"), 1);
  EXPECT_EQ(Calls(log, "GrantLootboxRewardItems"), 1);
  EXPECT_EQ(Calls(log, "getBattleRewardItems"), 0);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

#endif  // BURROW_HAS_WINDOW

}  // namespace
}  // namespace burrow::tests
