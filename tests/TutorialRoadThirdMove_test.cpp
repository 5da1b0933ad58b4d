// The tutorial home from the tank event's first battle, played in the off-screen window by
// presses at the drawn hands: the print shop's worker moved to cook in the dining hall, the
// swipe back to the command centre's face, and the crates button that opens the supplies.
// The squad in the barracks is left as it was, to fight the city's third battle later.

#if BURROW_HAS_WINDOW

#include <string>
#include <vector>

#include "dwellers/CharacterBase.h"
#include "tests/TutorialClickedRoad.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"
#include "zizeriz/ZizerizModuleUI.h"

namespace burrow::tests {
namespace {

constexpr S kRoad[] = {
    S::SELECT_DWELLER_TO_MOVE_THIRD_TIME,
    S::SELECT_DWELLER_MOVEMENT_THIRD_TIME,
    S::SELECT_MODULE_MOVEMENT_THIRD_TIME,
    S::HORIZONTAL_DRAG_ZIZERIZ_FOURTH_TIME,
    S::SELECT_CRATES_BUTTON_FIRST_TIME,
};

constexpr const char* kPrintShop = "zizeriz_module_1_0";
constexpr const char* kDiningHall = "zizeriz_module_1_2";
constexpr const char* kBarracks = "zizeriz_module_0_1";
constexpr const char* kCommandCentre = "zizeriz_module_0_0";

bool Holds(const json::Value& room, std::string_view dweller) {
  for (const json::Value& uid : room["dwellersInside"]) {
    if (uid == dweller) return true;
  }
  return false;
}

class TutorialRoadThirdMoveTest : public TutorialClickedRoadTest {
 protected:
  // A tutorial quit home from the event's first battle: the hall and the gym built, the
  // city's two first points and the event's first won, the first dweller in the barracks
  // beside the second, the third in the print shop since its move.
  // `thirdIn`: the room the third dweller was left in.
  void ResumeHomeFromTheEventAt(S step, const char* thirdIn = kPrintShop) {
    ResumeAfterTheBattlesAt(
        step, S::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW_SECOND_TIME,
        [thirdIn](json::Value& rooms) {
          for (json::Value& room : rooms["modules"]) {
            if (room["uid"] == kDiningHall) room["settingsDataUID"] = "zizeriz_module_dinning_hall";
            if (room["uid"] == "zizeriz_module_0_2") room["settingsDataUID"] = "zizeriz_module_gym";
            if (room["uid"] == kDiningHall || room["uid"] == "zizeriz_module_0_2") room["currentLevel"] = 1;
          }
          Room(rooms, kCommandCentre)["dwellersInside"] = json::Value::array();
          Room(rooms, kBarracks)["dwellersInside"] = json::Value::array({"dweller_1", "dweller_0"});
          Room(rooms, thirdIn)["dwellersInside"] = json::Value::array({"dweller_2"});
        },
        [this, thirdIn] {
          EditState("playerDwellersData", [thirdIn](json::Value& stored) {
            for (json::Value& dweller : stored["dwellers"]) {
              if (dweller["uid"] == "dweller_0") dweller["moduleUID"] = kBarracks;
              if (dweller["uid"] == "dweller_2") dweller["moduleUID"] = thirdIn;
            }
          });
          EditState("playerProgressData", [now = clock_->UtcMilliseconds()](json::Value& progress) {
            json::Value& list = progress["globalLocationsProgress"];
            list.push_back({{"uid", "global_location_2"}, {"mainProgressAmount", 1}, {"mainProgressCompleted", false},
                            {"isEvent", true},            {"eventStarted", true},    {"eventTimestampStart", now},
                            {"eventDuration", 86400},     {"eventFinished", false},  {"isLocked", false}});
          });
          WearTheFirstItems();
        });
  }

  // The first drawn picture of `object` or of one of its parts.
  const DrawItem* DrawnUnder(const engine::GameObject& object) const {
    for (const DrawItem& item : frame_.items) {
      if (!item.source || item.kind == DrawItem::Kind::Text) continue;
      for (const engine::GameObject* o = &item.source->gameObject(); o; o = o->parent()) {
        if (o == &object) return &item;
      }
    }
    return nullptr;
  }
  // Whether the frame shows `object` whole inside the window, once the camera has had time
  // to get there.
  std::string Framed(const engine::GameObject* object, const std::string& what) {
    if (!object) return what + " does not exist";
    StepSeconds(2);
    EXPECT_TRUE(ReadDialogs()) << "a dialog stalls";
    Draw();
    const DrawItem* drawn = DrawnUnder(*object);
    if (!drawn) return what + " is not drawn";
    const engine::render::PixelRect rect = drawn->VisibleRect();
    if (rect.Empty() || rect.x < 0 || rect.y < 0 || rect.x + rect.w > kWidth || rect.y + rect.h > kHeight) {
      Shot("tutorial-unframed-" + what);
      return what + " is not framed whole: " + std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
             std::to_string(rect.w) + "x" + std::to_string(rect.h);
    }
    return {};
  }
  const engine::GameObject* Character(std::string_view uid) {
    for (CharacterBase* character : client_->engine().FindObjectsOfType<CharacterBase>()) {
      if (character->UnitInfo() && character->UnitInfo()->UID == uid) return &character->gameObject();
    }
    return nullptr;
  }
  const engine::GameObject* MoveControlOf(const char* slot) {
    const ZizerizModule* room = ZizerizManager::Instance()->GetZizerizModuleByUID(slot);
    const ZizerizModuleUI* ui = room ? room->UI() : nullptr;
    return ui && ui->_btnMovement ? &ui->_btnMovement->gameObject() : nullptr;
  }
  std::string StoredRoomOf(std::string_view dweller) {
    const json::Value dwellers = ServerState("playerDwellersData");
    for (const json::Value& stored : dwellers["dwellers"]) {
      if (stored["uid"] == dweller) return stored["moduleUID"].get<std::string>();
    }
    return "";
  }
};

TEST_F(TutorialRoadThirdMoveTest, ThePrintShopsWorkerGoesToTheDiningHallAndTheShelterTurnsForTheSupplies) {
  ResumeHomeFromTheEventAt(S::SELECT_DWELLER_TO_MOVE_THIRD_TIME);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::ZIZERIZ);

  std::vector<S> played;
  int shot = 300;
  for (const S expected : kRoad) {
    if (HasFailure()) break;
    ASSERT_EQ(Current(), expected) << "expected " << FTUEStepName(expected) << ", the tutorial is at "
                                   << FTUEStepName(Current());
    SCOPED_TRACE(FTUEStepName(expected));
    switch (expected) {
      case S::SELECT_DWELLER_TO_MOVE_THIRD_TIME:
        // The move is on the print shop's face, whichever face the shelter came home to.
        EXPECT_TRUE(StepUntil([this] { return Player().CurrentZizerizColumn == 1; }, 3)) << Player().CurrentZizerizColumn;
        EXPECT_EQ(Framed(Character("dweller_2"), "the print shop's worker"), "");
        break;
      case S::SELECT_MODULE_MOVEMENT_THIRD_TIME:
        EXPECT_EQ(Framed(MoveControlOf(kDiningHall), "the dining hall's move control"), "");
        break;
      default:
        break;
    }
    played.push_back(Play(shot++));
    switch (expected) {
      case S::SELECT_MODULE_MOVEMENT_THIRD_TIME:
        EXPECT_TRUE(StepUntil([&] { return Holds(StoredRoom(kDiningHall), "dweller_2"); }, 5))
            << json::Dump(StoredRoom(kDiningHall));
        EXPECT_FALSE(Holds(StoredRoom(kPrintShop), "dweller_2")) << json::Dump(StoredRoom(kPrintShop));
        EXPECT_EQ(StoredRoomOf("dweller_2"), kDiningHall);
        break;
      case S::HORIZONTAL_DRAG_ZIZERIZ_FOURTH_TIME:
        EXPECT_TRUE(StepUntil([this] { return Player().CurrentZizerizColumn == 0; }, 3))
            << "the swipe left the shelter on face " << Player().CurrentZizerizColumn;
        break;
      default:
        break;
    }
  }
  EXPECT_EQ(played, std::vector<S>(std::begin(kRoad), std::end(kRoad)));
  EXPECT_EQ(Current(), S::SELECT_FTUE_CRATE_VIEW) << FTUEStepName(Current());
  // The squad is untouched: both fighters still in the barracks for the battles ahead.
  const json::Value barracks = StoredRoom(kBarracks);
  EXPECT_TRUE(Holds(barracks, "dweller_0") && Holds(barracks, "dweller_1")) << json::Dump(barracks);
  EXPECT_EQ(StoredRoomOf("dweller_0"), kBarracks);
  EXPECT_EQ(StoredRoomOf("dweller_1"), kBarracks);
  ExpectEachStepsDialogOnce(played);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// Quit after the move, before the swipe: the worker is not moved again into its own room, the
// tutorial resumes at the swipe itself.
TEST_F(TutorialRoadThirdMoveTest, AResumeAfterTheMoveGoesOnAtTheSwipe) {
  ResumeHomeFromTheEventAt(S::HORIZONTAL_DRAG_ZIZERIZ_FOURTH_TIME, kDiningHall);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(Player().CurrentZizerizColumn, 1) << "the swipe starts on the dining hall's face";
  std::vector<S> played;
  int shot = 320;
  played.push_back(Play(shot++));
  EXPECT_TRUE(StepUntil([this] { return Player().CurrentZizerizColumn == 0; }, 3)) << Player().CurrentZizerizColumn;
  if (!HasFailure()) played.push_back(Play(shot++));
  EXPECT_EQ(played, (std::vector<S>{S::HORIZONTAL_DRAG_ZIZERIZ_FOURTH_TIME, S::SELECT_CRATES_BUTTON_FIRST_TIME}));
  EXPECT_EQ(StoredRoomOf("dweller_2"), kDiningHall);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
