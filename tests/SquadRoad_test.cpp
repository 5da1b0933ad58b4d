// The squad's roads through the whole client: a lost battle that kills the squad and sends it
// home to heal, a move into the barracks through the window, and the toast of a collection
// at capacity.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "dwellers/BarracksSquadHUD.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/Preferences.h"
#include "items/inventory/InventoryManager.h"
#include "player/PlayerData.h"
#include "tests/BattleRoads.h"
#include "tests/OffscreenRoadTest.h"
#include "ui/FloatingWarningMessage.h"
#include "world/map/GlobalLocationsManager.h"
#include "zizeriz/PopupMoveUnitTrainingCompletedWarning.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"
#include "zizeriz/ZizerizModuleUI.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using engine::render::DrawItem;

constexpr const char* kCity = "global_location_0";
constexpr const char* kPoint = "local_point_0_1";
constexpr const char* kBarracks = "zizeriz_module_0_1";

// Fixture for the squad tests. They push the client along by invoking game events or tapping drawn
// items, then check the result in the client's managers, in the last drawn frame and in the
// server's stored state.
class SquadRoadTest : public OffscreenRoadTest {
 protected:
  // The recovery plans are dropped only after the base teardown, so that a wounded member's plan
  // from one test does not reach the next.
  void TearDown() override {
    OffscreenRoadTest::TearDown();
    ForgetRecoveryPlans();
  }
  // Launches twice: the first run gives the player a server state that can be edited, and the
  // client quits before the edits so that the second launch starts from them.
  void LaunchPastTheTutorial(const std::function<void()>& more = {}) {
    ASSERT_TRUE(Launch());
    Quit();
    EditState("playerProgressData", [](json::Value& progress) {
      PastTheTutorial(progress);
      // Replaces the whole list, so kCity's entry is the only location progress left.
      progress["globalLocationsProgress"] = json::Value::array({LocationProgress(kCity, 1)});
    });
    // Runs after the common edits and before the second launch, so a test can override them and
    // the client still starts with the result.
    if (more) more();
    ASSERT_TRUE(Launch());
    InstallTouches();
    ASSERT_TRUE(ClickStart());
  }
  static SquadTeamUnitsManager& Squad() { return *SquadTeamUnitsManager::Instance(); }
  // Joins the uids in list order with single spaces, "a b" for two members and "" for none, so
  // comparing two results also catches a changed order or a repeated member.
  static std::string Uids(const SquadTeamUnitsManager::Units& units) {
    std::string out;
    for (const auto& u : units) out += (out.empty() ? "" : " ") + u->UID;
    return out;
  }
  // Fetches the state anew on each call, which lets StepUntil poll it. An unknown uid gives a null
  // value, and callers index the result at once, so pass a dweller the server already has.
  json::Value StoredDweller(const std::string& uid) {
    const json::Value all = ServerState("playerDwellersData");
    for (const json::Value& d : all["dwellers"]) {
      if (d["uid"].get<std::string>() == uid) return d;
    }
    return json::Value();
  }
  // The text drawn whose plain form is `text`; null when none is.
  const DrawItem* DrawnText(const std::string& text) const {
    // Searches the last drawn frame, so call Draw after a change. The pointer returned points into
    // frame_.items and should be used before the next Draw.
    for (const DrawItem& item : frame_.items) {
      if (item.kind == DrawItem::Kind::Text && PlainText(item) == text) return &item;
    }
    return nullptr;
  }
  BarracksSquadHUD* Widget() { return client_->engine().FindObjectOfType<BarracksSquadHUD>(); }
};

TEST_F(SquadRoadTest, ALostBattleKillsTheSquadWhichComesHomeAndHealsAndTheServerKeepsItsHealth) {
  LaunchPastTheTutorial();
  const std::string squadBefore = Uids(Squad().AllUnits());
  ASSERT_FALSE(squadBefore.empty());
  int runsHome = 0;
  // The handler refers to the local counter, so it is taken off again once the count is checked.
  GameEvents::OnReviveUnitsAfterLosingBattle.Add(this, [&] { ++runsHome; });

  GameEvents::OnChangeGameView.Invoke();
  GlobalLocationsManager& map = *GlobalLocationsManager::Instance();
  // The point lookup below takes only the point's uid, so its city is made the selected location
  // first.
  for (const auto& location : map.GlobalLocations()) {
    if (location->UID == kCity) map.GlobalLocationSelected = location;
  }
  PointLocationData* point = map.GetLocalPointDataBasedOnUID(kPoint);
  ASSERT_NE(point, nullptr);
  GameEvents::GoToBattle.Invoke(*point);
  StepSeconds(0.5);
  // No fight is played: the event alone, with false for a loss, has to kill the squad.
  GameEvents::BattleEnd.Invoke(false);
  EXPECT_EQ(Uids(Squad().DeadUnits()), squadBefore) << "every member dead, each once";
  ASSERT_TRUE(StepUntil([&] { return engine::PlayerPrefs::HasKey(PlayerData::BattleFinishedKey); }));
  StepSeconds(0.5);
  EXPECT_EQ(runsHome, 1) << "the squad runs into the barracks";
  GameEvents::OnReviveUnitsAfterLosingBattle.RemoveAll(this);

  // The fight's wounds, as the battle leaves them.
  const std::shared_ptr<UnitInfoData> wounded = Squad().AllUnits().front();
  // With more than 20 hit points at most, taking 20 away below still leaves the member alive.
  ASSERT_GT(wounded->MaxHealth, 20);
  wounded->Health = wounded->MaxHealth - 20;
  GameEvents::BackFromBattle.Invoke(*point, false);
  const int rate = 2;  // the game data's hit points a second
  // 20 missing points at 2 a second take 10 seconds. Taking those 10,000 ms off the expiration
  // gives the moment the plan began.
  ASSERT_EQ(wounded->TotalAmountRecoveringSeconds, 10);
  const int64_t stamped = wounded->TimestampExpirationRecoveryHP - 10'000;
  // Two and a half seconds hold two full ticks, so 4 points return and 16 are still missing. The
  // extra half second keeps the check away from a tick's edge.
  StepSeconds(2.5);
  EXPECT_EQ(wounded->Health, wounded->MaxHealth - 20 + 2 * rate) << "two ticks of game time";

  // Resuming at 6.5 seconds into the plan counts 6 whole seconds, 12 points in all, leaving 8
  // missing. The total is reckoned from the plan's start; adding it to the 4 points already healed
  // would give 16.
  GameEvents::OnResumeFromBackground.Invoke(stamped + 6'500);
  EXPECT_EQ(wounded->Health, wounded->MaxHealth - 20 + 6 * rate) << "six whole seconds since the plan";

  // The next dweller records sent carry it; the server keeps it within its maximum.
  InventoryManager& inventory = *InventoryManager::Instance();
  GameEvents::OnSelectedCharacterForShowingInventory.Invoke(wounded->UID);
  ASSERT_TRUE(inventory.IsOpen());
  // A move of the weapon it wears makes the inventory send on closing.
  InventoryManager::OnEquipItemFromStorage.Invoke(wounded->WeaponEquippedUID, wounded->UID);
  inventory.Close(false);
  // Healing may go on during the wait, so both sides are read again at each poll instead of being
  // compared with an earlier number.
  ASSERT_TRUE(StepUntil([&] { return StoredDweller(wounded->UID)["health"].get<int>() == wounded->Health; }, 5));
  const json::Value stored = StoredDweller(wounded->UID);
  EXPECT_LE(stored["health"].get<int>(), stored["maxHealth"].get<int>());
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(SquadRoadTest, AMoveIntoTheBarracksThroughTheWindowGrowsTheSquadAndItsCounter) {
  std::string mover;
  LaunchPastTheTutorial([&] {
    // Room in the barracks for one more: a higher level.
    EditState("zizerizProgressData", [](json::Value& rooms) { Room(rooms, kBarracks)["currentLevel"] = 3; });
  });
  // Takes the first dweller who lives outside the barracks; the mover.empty() test keeps later
  // ones from replacing it.
  for (const std::string& uid : DwellersManager::Instance()->AllDwellersUID) {
    const auto d = DwellersManager::Instance()->GetDwellerDataByUID(uid);
    if (d && d->ModuleUID != kBarracks && mover.empty()) mover = uid;
  }
  ASSERT_FALSE(mover.empty());
  // Read before the move, because the event needs the room the dweller is leaving.
  const std::string from = DwellersManager::Instance()->GetDwellerDataByUID(mover)->ModuleUID;
  const size_t before = Squad().AllUnits().size();
  ZizerizModuleData* barracks = ZizerizManager::Instance()->GetZizerizModuleDataByUID(kBarracks);
  ASSERT_NE(barracks, nullptr);
  const int capacity = barracks->GetCurrentLevelData().dwellersCapacity;
  ASSERT_GT(capacity, static_cast<int>(before));
  ASSERT_NE(Widget(), nullptr) << "the barracks carries its squad widget";
  // With 3 members and 4 places this reads "[3/4]", and after the move "[4/4]".
  const std::string counterBefore = "[" + std::to_string(before) + "/" + std::to_string(capacity) + "]";
  EXPECT_EQ(Widget()->_txtAmount->text, counterBefore);

  GameEvents::OnSelectedCharacterForMovement.Invoke(mover, from);
  Draw();
  const auto* warning = client_->engine().FindObjectOfType<PopupMoveUnitTrainingCompletedWarning>();
  // The warning may or may not appear for this dweller. When it does, it is answered with yes and
  // the frame drawn again, since the confirmation is looked up in that frame.
  if (warning && warning->Shown()) {
    const DrawItem* yes = frame_.Find(*warning->_btnYes);
    ASSERT_NE(yes, nullptr);
    Tap(Centre(yes->VisibleRect()));
    Draw();
  }
  const ZizerizModule* room = ZizerizManager::Instance()->GetZizerizModuleByUID(kBarracks);
  ASSERT_NE(room, nullptr);
  const DrawItem* confirm = nullptr;
  // The object's name alone does not tell which room it belongs to, so the parents are climbed
  // until the barracks' own object is met.
  for (const DrawItem& item : frame_.items) {
    if (!item.source || item.source->gameObject().name() != "Dweller Movement Confirmation") continue;
    for (const engine::GameObject* o = &item.source->gameObject(); o; o = o->parent()) {
      if (o == &room->gameObject()) confirm = &item;
    }
  }
  ASSERT_NE(confirm, nullptr);
  Tap(Centre(confirm->VisibleRect()));
  StepSeconds(1.0);

  EXPECT_EQ(Squad().AllUnits().size(), before + 1);
  EXPECT_TRUE(Squad().ExistOnSquadTeam(mover));
  const std::string counterAfter = "[" + std::to_string(before + 1) + "/" + std::to_string(capacity) + "]";
  Draw();
  const DrawItem* drawn = DrawnText(counterAfter);
  ASSERT_NE(drawn, nullptr) << counterAfter << " drawn over the barracks";
  const DrawItem* barracksBox = nullptr;
  // Of the boxes drawn under the barracks' object, the one with the largest area stands for the
  // room; smaller ones may be parts inside it.
  for (const DrawItem& item : frame_.items) {
    if (item.kind != DrawItem::Kind::Box || !item.source) continue;
    for (const engine::GameObject* o = &item.source->gameObject(); o; o = o->parent()) {
      if (o == &room->gameObject() && (!barracksBox || item.rect.w * item.rect.h > barracksBox->rect.w * barracksBox->rect.h)) {
        barracksBox = &item;
      }
    }
  }
  ASSERT_NE(barracksBox, nullptr);
  EXPECT_TRUE(barracksBox->rect.Contains(Centre(drawn->rect))) << "on the barracks, not another room";
  Shot("squad-01-moved-into-barracks");
  // The client's squad has already changed by now; this waits for the move to reach the server's
  // record as well.
  ASSERT_TRUE(StepUntil([&] { return StoredDweller(mover)["moduleUID"].get<std::string>() == kBarracks; }, 5));
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(SquadRoadTest, ACollectionAtCapacityFloatsTheToastWithItsStorageWord) {
  LaunchPastTheTutorial([&] {
    // Turns the module into a level 1 dining hall before the client starts. The toast's words
    // depend on the room's resource, which is checked to be FOOD before the event is sent.
    EditState("zizerizProgressData", [](json::Value& rooms) {
      json::Value& hall = Room(rooms, "zizeriz_module_0_2");
      hall["settingsDataUID"] = "zizeriz_module_dinning_hall";
      hall["currentLevel"] = 1;
    });
  });
  ZizerizModuleData* room = ZizerizManager::Instance()->GetZizerizModuleDataByUID("zizeriz_module_0_2");
  ASSERT_NE(room, nullptr);
  ASSERT_EQ(room->Resource(), ZizerizModuleSettingData::ZizerizModuleResources::FOOD);
  GameEvents::OnTryingZizerizResourceRecollectionButCapacityIsAtMaximum.Invoke(*room);
  // Long enough for the toast to appear and short enough to catch it before it fades, as the alpha
  // check requires.
  StepSeconds(0.3);
  Draw();
  const std::string text = "Food is at max capacity. Upgrade your Refrigerator room to have more space";
  const DrawItem* toast = DrawnText(text);
  ASSERT_NE(toast, nullptr);
  EXPECT_GT(toast->color.a, 0.5f) << "shown, not yet faded";
  Shot("squad-02-capacity-toast");
}

TEST_F(SquadRoadTest, TheSquadOpenedFromTheWorldViewShowsItsCardsAndPlaces) {
  LaunchPastTheTutorial();
  ASSERT_FALSE(Squad().AllUnits().empty());
  // A default-made unit singles out no member, and the cards of the whole squad are still
  // expected.
  UnitInfoData none;
  GameEvents::OnSelectedExploringTeamAtGlobalView.Invoke(none);
  StepSeconds(0.2);
  Draw();
  EXPECT_TRUE(InventoryManager::Instance()->IsOpen());
  for (const auto& member : Squad().AllUnits()) {
    EXPECT_NE(DrawnText(member->BaseData.Name), nullptr) << member->BaseData.Name;
  }
  ZizerizModuleData* barracks = ZizerizManager::Instance()->GetZizerizModuleDataByUID(kBarracks);
  ASSERT_NE(barracks, nullptr);
  const int capacity = barracks->GetCurrentLevelData().dwellersCapacity;
  // A locked card exists only while the barracks hold fewer than five; a change in the starting
  // level or its capacity would stop the test here.
  ASSERT_LT(capacity, 5) << "a locked card among the five";
  const std::string locked =
      "Unlock at BARRACKS level " + std::to_string(PlayerData::GetBarrackLevelToUnlockExplorerSlot(capacity));
  bool lockedDrawn = false;
  for (const DrawItem& item : frame_.items) {
    // The card's text may be wrapped when drawn, so line breaks become spaces and trailing spaces
    // go: "Unlock at\nBARRACKS level 3 " would compare as "Unlock at BARRACKS level 3".
    std::string text = item.kind == DrawItem::Kind::Text ? PlainText(item) : std::string();
    for (char& c : text) c = c == '\n' ? ' ' : c;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    lockedDrawn = lockedDrawn || text == locked;
  }
  EXPECT_TRUE(lockedDrawn) << locked;
  Shot("squad-04-explorer-cards");
  InventoryManager::Instance()->Close(false);
  StepSeconds(0.2);
  // The frame still holds the open screen until it is drawn again, so without this the name would
  // still be found.
  Draw();
  EXPECT_EQ(DrawnText(Squad().AllUnits().front()->BaseData.Name), nullptr) << "the row goes with the screen";
}

TEST_F(SquadRoadTest, ThePopulationCounterShowsTheOwnedDwellers) {
  LaunchPastTheTutorial();
  Draw();
  // The capacity is what the shelter's rooms hold at their levels, not a fixed number.
  int capacity = 0;
  // Adds up all the rooms, the barracks included: rooms for 4 and 6 with 5 dwellers owned give the
  // counter "5/10".
  for (const auto& room : ZizerizManager::Instance()->ZizerizModulesData()) capacity += room->GetCurrentLevelData().dwellersCapacity;
  ASSERT_GT(capacity, 0);
  const std::string counter =
      std::to_string(DwellersManager::Instance()->AllDwellersUID.size()) + "/" + std::to_string(capacity);
  EXPECT_NE(DrawnText(counter), nullptr) << counter;
  Shot("squad-03-population");
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
