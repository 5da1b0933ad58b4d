// The rooms' markers in data/rooms/waypoints.json against the title data's room kinds: every
// kind's model has a loop, its door, its assistant place and spawn point, an entry place for
// each dweller it can hold and, where dwellers work or train, a place each for that work.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "app/RoomWaypoints.h"
#include "backend/records/TitleDataRecordsGame.h"
#include "dwellers/CharacterZizerizAnimationController.h"
#include "dwellers/ZizerizModuleWaypointsManager.h"
#include "engine/Engine.h"
#include "engine/FileUtil.h"
#include "engine/Json.h"

namespace burrow {
namespace {
namespace fs = std::filesystem;

using State = CharacterZizerizAnimationController::State;
using Type = ZizerizModuleWaypoint::ZizerizModuleWaypointType;
using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

// The work or training a dweller of the kind is sent to; NONE where it only walks and rests.
State WorkOf(const titledata::ZizerizModuleSettings& kind) {
  // The kind's number is cast to the enum, and PRODUCTION alone needs a second look, at the
  // resource. A production room that makes FOOD therefore gets COOKING, the same answer as a
  // KITCHEN.
  switch (static_cast<Types>(kind.type)) {
    case Types::TRAINING:
      return State::TRAINING;
    case Types::ACCOUNT_OFFICE:
      return State::ACCOUNTING;
    case Types::KITCHEN:
      return State::COOKING;
    case Types::ARMOURER_ACADEMY:
      return State::GUNPOWDER;
    case Types::REPAIR_WORKSHOP:
      return State::REPAIRING;
    case Types::PRODUCTION:
      switch (static_cast<Resources>(kind.resource)) {
        case Resources::FOOD:
          return State::COOKING;
        case Resources::MONEY:
          return State::ACCOUNTING;
        case Resources::GUNPOWDER:
          return State::GUNPOWDER;
        default:
          return State::NONE;
      }
    default:
      // NONE makes the caller skip its count of work places, so a room type added later goes
      // unchecked until it has a case here.
      return State::NONE;
  }
}

// Takes the room kinds from the title data, finds the waypoint entry for the model of each, builds
// its markers on a fresh object and counts them against the kind's capacity. The ASSERTs guard
// pointers and lists used further down, so a failed one ends the test and leaves the later kinds
// unchecked; an EXPECT lets the loop go on.
TEST(RoomWaypointsDataTest, EveryRoomKindsModelHasTheMarkersItsDwellersNeed) {
  const RoomWaypointsData data = RoomWaypointsData::LoadFile(fs::path(BURROW_DATA_DIR) / "rooms" / "waypoints.json");
  bool missing = false;
  std::string error;
  const auto text = engine::ReadWholeFile(fs::path(BURROW_DATA_DIR) / "title-data" / "gameData.json", missing, error);
  ASSERT_TRUE(text) << error;
  const auto game = engine::json::Parse<titledata::GameData>(*text);
  ASSERT_FALSE(game.zizerizModuleSettings.empty());

  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  for (const auto& kind : game.zizerizModuleSettings) {
    SCOPED_TRACE(kind.uid);
    ASSERT_FALSE(kind.levels.empty());
    int capacity = 0;
    // The largest capacity of all levels counts, since a single marker set is checked for the
    // kind: levels holding 2, 4 and 6 dwellers ask for 6 places.
    for (const auto& level : kind.levels) capacity = std::max(capacity, level.dwellers_capacity);
    const std::string modelUID = kind.levels.front().room_model_uid;
    // Cuts the uid at "_model_" to get the key used in waypoints.json: "gym_model_3" gives
    // "rooms/gym". Without that part find returns npos and the whole uid is kept.
    const std::string model = "rooms/" + modelUID.substr(0, modelUID.find("_model_"));
    const RoomWaypointsData::Room* room = data.Find(model);
    ASSERT_NE(room, nullptr) << model;

    engine::GameObject& object = engine.CreateObject(model);
    AddRoomWaypoints(object, *room);
    const auto* manager = object.GetComponent<ZizerizModuleWaypointsManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_GE(manager->_walkableWaypoints.size(), 2u);
    ASSERT_TRUE(manager->_waypointExit);
    ASSERT_TRUE(manager->_waypointAssistant);
    ASSERT_TRUE(manager->_spawnPoint);
    EXPECT_EQ(manager->_waypointExit->Type(), Type::DOOR_EXIT);
    size_t enter = 0;
    // The comparison adds 1 or 0, so a marker of another type in the enter list does not count
    // towards the total.
    for (const auto& w : manager->_waypointsEnter) enter += w->Type() == Type::DOOR_ENTER;
    // A kind that holds no dwellers still needs one entry place, hence the lower bound of 1.
    EXPECT_GE(enter, static_cast<size_t>(std::max(capacity, 1)));
    std::map<State, int> places;
    for (const auto& w : manager->_waypointsAction) {
      EXPECT_EQ(w->Type(), Type::ACTION);
      // Counted by the state that ServedState gives for the marker's action, so the totals can be
      // looked up with the State from WorkOf.
      ++places[CharacterZizerizAnimationController::ServedState(w->Action())];
    }
    const State work = WorkOf(kind);
    if (work != State::NONE) {
      // Indexing the map gives 0 for a state without markers, so a room with no such place fails
      // here with a readable count.
      EXPECT_GE(places[work], capacity);
    }
    if (capacity > 0) {
      EXPECT_GE(places[State::SITTING], 1);
    }
    // Inside the room's box (6 wide, 3 deep, centred on the room).
    for (const engine::GameObject* marker : manager->_waypointsContainer->children()) {
      // The limits are half the box's sides, and strict: x = 2.9 passes while 3.0, on the wall
      // itself, fails. The height is not checked.
      const engine::Vector3 at = marker->transform().localPosition;
      EXPECT_LT(std::abs(at.x), 3.0f) << marker->name();
      EXPECT_LT(std::abs(at.z), 1.5f) << marker->name();
    }
  }
}

// Each text is valid JSON that breaks one rule of the markers, and Parse has to answer with a
// std::runtime_error whose message contains the reason. An exception of another type escapes the
// catch and fails the test as well.
TEST(RoomWaypointsDataTest, AFileThatNamesNoKnownMarkerOrLacksADoorIsRefusedWithTheReason) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {R"({"rooms":[{"model":"rooms/a","markers":[{"type":"DOOR","action":"NONE","position":[0,0,0]}],
          "assistant":[0,0,0],"spawn":[0,0,0]}]})",
       "the room model 'rooms/a' has a marker of no type 'DOOR'"},
      {R"({"rooms":[{"model":"rooms/a","markers":[{"type":"ACTION","action":"DANCING","position":[0,0,0]}],
          "assistant":[0,0,0],"spawn":[0,0,0]}]})",
       "the room model 'rooms/a' has a marker of no action 'DANCING'"},
      {R"({"rooms":[{"model":"rooms/a","markers":[{"type":"REGULAR","action":"NONE","position":[0,0,0]}],
          "assistant":[0,0,0],"spawn":[0,0,0]}]})",
       "the room model 'rooms/a' has no DOOR_EXIT marker"},
      {R"({"rooms":[{"model":"rooms/a","markers":[{"type":"DOOR_EXIT","action":"NONE","position":[0,0]}],
          "assistant":[0,0,0],"spawn":[0,0,0]}]})",
       "the room model 'rooms/a' has a marker without three coordinates"},
      {R"({"rooms":[{"model":"rooms/a","markers":[{"type":"DOOR_EXIT","action":"NONE","position":[0,0,0]}],
          "assistant":[0,0,0],"spawn":[]}]})",
       "needs three coordinates for its assistant place and its spawn point"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    try {
      RoomWaypointsData::Parse(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      // A substring is enough, so the message may say more around the reason; the last case's
      // reason starts in mid-sentence for that purpose.
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace burrow
