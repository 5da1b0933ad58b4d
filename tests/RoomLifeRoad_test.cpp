// Characters living in their rooms, played in the off-screen window: they walk about their
// rooms between frames, and a dweller moved from the gym to the kitchen runs out by the
// gym's door, runs into the kitchen and takes a cooking place there, while the server's
// record names the kitchen. The frames are saved under the build's screens/ folder.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterZizerizAnimationController.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/ZizerizModuleWaypointsManager.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Controls.h"
#include "tests/OffscreenRoadTest.h"
#include "zizeriz/PopupMoveUnitTrainingCompletedWarning.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using engine::render::DrawItem;
using State = CharacterZizerizAnimationController::State;
using Action = ZizerizModuleWaypoint::ZizerizModuleUnitActionType;

constexpr const char* kCommandCenter = "zizeriz_module_0_0";
constexpr const char* kGym = "zizeriz_module_0_2";
constexpr const char* kKitchen = "zizeriz_module_0_3";
constexpr const char* kMover = "dweller_2";

class RoomLifeRoadTest : public OffscreenRoadTest {
 protected:
  // A player past the tutorial with a gym holding the mover beside an empty kitchen, in the
  // shelter view.
  void LaunchWithGymAndKitchen() {
    ASSERT_TRUE(Launch());
    Quit();
    EditState("playerProgressData", [](json::Value& progress) {
      PastTheTutorial(progress);
    });
    PastTheMissionsWalkthrough();
    EditState("zizerizProgressData", [](json::Value& rooms) {
      json::Value& center = Room(rooms, kCommandCenter);
      json::Value inside = json::Value::array();
      for (const auto& uid : center["dwellersInside"]) {
        if (uid.get<std::string>() != kMover) inside.push_back(uid);
      }
      center["dwellersInside"] = inside;
      json::Value& gym = Room(rooms, kGym);
      gym["settingsDataUID"] = "zizeriz_module_gym";
      gym["currentLevel"] = 1;
      gym["dwellersInside"] = json::Value::array({kMover});
      json::Value& kitchen = Room(rooms, kKitchen);
      kitchen["settingsDataUID"] = "zizeriz_module_kitchen";
      kitchen["currentLevel"] = 1;
      kitchen["dwellersInside"] = json::Value::array();
    });
    EditState("playerDwellersData", [](json::Value& dwellers) {
      for (json::Value& d : dwellers["dwellers"]) {
        if (d["uid"].get<std::string>() == kMover) d["moduleUID"] = kGym;
      }
    });
    ASSERT_TRUE(Launch());
    InstallTouches();
    ASSERT_TRUE(ClickStart());
  }

  static CharacterBase& Character(const std::string& uid) {
    CharacterBase* character = DwellersManager::Instance()->GetCharacterBasedOnUID(uid);
    if (!character) throw std::out_of_range(uid);
    return *character;
  }
  static CharacterZizerizAnimationController& Behaviour(const std::string& uid) {
    return *Character(uid).GetComponent<CharacterZizerizAnimationController>();
  }
  static ZizerizModule& RoomObject(const std::string& uid) {
    ZizerizModule* room = ZizerizManager::Instance()->GetZizerizModuleByUID(uid);
    if (!room) throw std::out_of_range(uid);
    return *room;
  }
  // A control of the room's canvas as drawn, by its object's name.
  const DrawItem* Control(const std::string& slot, const std::string& name) const {
    const ZizerizModule& room = RoomObject(slot);
    for (const DrawItem& item : frame_.items) {
      if (!item.source || item.source->gameObject().name() != name) continue;
      for (const engine::GameObject* o = &item.source->gameObject(); o; o = o->parent()) {
        if (o == &room.gameObject()) return &item;
      }
    }
    return nullptr;
  }
  bool StoredIn(const std::string& slot) {
    const json::Value room = StoredRoom(slot);
    bool listed = false;
    for (const auto& uid : room["dwellersInside"]) listed = listed || uid.get<std::string>() == kMover;
    const json::Value dwellers = ServerState("playerDwellersData");
    bool named = false;
    for (const json::Value& d : dwellers["dwellers"]) {
      named = named || (d["uid"].get<std::string>() == kMover && d["moduleUID"].get<std::string>() == slot);
    }
    return listed && named;
  }

};

TEST_F(RoomLifeRoadTest, CharactersMoveAboutTheirRoomsFromFrameToFrame) {
  LaunchWithGymAndKitchen();
  engine::SharedRandom().InitState(11);
  Draw();
  Shot("room-life-01-standing");
  // Each character of the face in view, where it is drawn now and where later.
  std::map<std::string, std::vector<engine::render::PixelRect>> seen;
  const auto look = [&] {
    Draw();
    for (CharacterBase* c : DwellersManager::Instance()->Characters) {
      if (const DrawItem* box = BoxOf(*c)) seen[c->_unitInfoData->UID].push_back(box->rect);
    }
  };
  look();
  for (int i = 0; i < 8; ++i) {
    StepSeconds(4);
    look();
  }
  Shot("room-life-02-walking");
  ASSERT_GE(seen.size(), 2u);
  for (const auto& [uid, rects] : seen) {
    SCOPED_TRACE(uid);
    int moved = 0;
    for (size_t i = 1; i < rects.size(); ++i) moved += rects[i].x != rects[0].x || rects[i].y != rects[0].y;
    EXPECT_GT(moved, 0) << "drawn at one place over 32 seconds";
  }
  // The room's markers guide them: every character in view has its room's manager.
  for (const char* slot : {kCommandCenter, kGym}) {
    const ZizerizModuleWaypointsManager* manager = RoomObject(slot).GetWaypointsManager();
    ASSERT_NE(manager, nullptr) << slot;
    for (const auto& uid : RoomObject(slot).Data()->DwellersInside) {
      EXPECT_EQ(manager->GetControllerBasedOnCharacterUID(uid), &Behaviour(uid)) << uid;
    }
  }
}

TEST_F(RoomLifeRoadTest, AMoveFromTheGymToTheKitchenLeavesByTheDoorEntersAndCooks) {
  LaunchWithGymAndKitchen();
  CharacterBase& mover = Character(kMover);
  CharacterZizerizAnimationController& behaviour = Behaviour(kMover);
  ZizerizModule& gym = RoomObject(kGym);
  ZizerizModule& kitchen = RoomObject(kKitchen);
  ASSERT_EQ(mover.gameObject().parent(), gym._dwellersContainer.get());
  const engine::Vector3 gymDoor = gym.GetWaypointsManager()->GetExitWaypoint()->transform().position();

  std::vector<std::string> steps;
  GameEvents::OnCharacterAnimationExitModule.Add(this, [&](UnitInfoData& d, std::string from, std::string to) {
    if (d.UID == kMover) steps.push_back("exit " + from + ">" + to);
  });
  GameEvents::OnCharacterAnimationEnterModule.Add(this, [&](UnitInfoData& d) {
    if (d.UID == kMover) steps.push_back("enter " + d.ModuleUID);
  });

  // The dweller picked for a move (as its panel's move option does), the warning about its
  // training answered "Yes", then the kitchen's confirmation clicked in the window.
  GameEvents::OnSelectedCharacterForMovement.Invoke(kMover, kGym);
  // The kitchen's row brought into the band the HUD leaves, as the player scrolls to it.
  GameEvents::OnMoveCameraToZizerizModule.Invoke(*kitchen.Data());
  StepSeconds(1.5);
  Draw();
  const auto* warning = client_->engine().FindObjectOfType<PopupMoveUnitTrainingCompletedWarning>();
  ASSERT_NE(warning, nullptr);
  if (warning->Shown()) {
    const DrawItem* yes = frame_.Find(*warning->_btnYes);
    ASSERT_NE(yes, nullptr);
    Tap(Centre(yes->VisibleRect()));
    ASSERT_FALSE(warning->Shown());
    Draw();
  }
  const DrawItem* confirm = Control(kKitchen, "Dweller Movement Confirmation");
  ASSERT_NE(confirm, nullptr);
  Shot("room-life-03-move-offered");
  Tap(Centre(confirm->VisibleRect()));
  ASSERT_EQ(mover._unitInfoData->ModuleUID, kKitchen);
  // It runs for the gym's door first, still in the gym.
  EXPECT_EQ(behaviour.CurrentState(), State::RUNNING);
  EXPECT_EQ(mover.gameObject().parent(), gym._dwellersContainer.get());
  EXPECT_EQ(gym.GetWaypointsManager()->GetControllerBasedOnCharacterUID(kMover), nullptr);
  EXPECT_TRUE(steps.empty());

  // Where it was last seen in the gym, a frame before the kitchen took it.
  engine::Vector3 lastInGym = mover.transform().position();
  const engine::Vector3 start = lastInGym;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (mover.gameObject().parent() == gym._dwellersContainer.get()) lastInGym = mover.transform().position();
        return !steps.empty();
      },
      10));
  EXPECT_EQ(steps.front(), std::string("exit ") + kGym + ">" + kKitchen);
  // Within a frame's run (24 units a second) of the gym's door, from well away.
  EXPECT_GT(engine::Vector3::Distance(start, gymDoor), 1.0f);
  EXPECT_LE(engine::Vector3::Distance(lastInGym, gymDoor), 0.5f) << "left by the gym's door";
  EXPECT_EQ(mover.gameObject().parent(), kitchen._dwellersContainer.get());
  Draw();
  Shot("room-life-04-running-in");

  ASSERT_TRUE(StepUntil([&] { return steps.size() > 1; }, 10));
  EXPECT_EQ(steps.back(), std::string("enter ") + kKitchen);
  ASSERT_TRUE(StepUntil([&] { return behaviour.CurrentState() == State::COOKING; }, 20));
  const ZizerizModuleWaypoint* place = behaviour.CurrentWaypoint();
  ASSERT_NE(place, nullptr);
  EXPECT_TRUE(place->Action() == Action::COOKING_0 || place->Action() == Action::COOKING_1);
  EXPECT_TRUE(place->InUse());
  EXPECT_LE(engine::Vector3::Distance(mover.transform().position(), place->transform().position()), 0.2f);
  Draw();
  Shot("room-life-05-cooking");

  EXPECT_TRUE(StepUntil([&] { return StoredIn(kKitchen); }, 10)) << "the server's record names the kitchen";
  EXPECT_TRUE(reports_.empty());
  GameEvents::OnCharacterAnimationExitModule.RemoveAll(this);
  GameEvents::OnCharacterAnimationEnterModule.RemoveAll(this);
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
