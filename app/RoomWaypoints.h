#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/ZizerizModuleSettingData.h"
#include "engine/Engine.h"
#include "engine/Json.h"

namespace burrow {

// Where characters walk, rest, work, enter and leave in each room kind's model, as the data
// file lays the markers out; positions are local to the room.
struct RoomWaypointsData {
  struct Marker {
    std::string type;    // a ZizerizModuleWaypointType name
    std::string action;  // a ZizerizModuleUnitActionType name
    std::vector<float> position;
    BURROW_JSON_RECORD(Marker, type, action, position)
  };
  struct Room {
    std::string model;  // the kind's model template
    std::vector<Marker> markers;
    std::vector<float> assistant;
    std::vector<float> spawn;
    BURROW_JSON_RECORD(Room, model, markers, assistant, spawn)
  };
  std::vector<Room> rooms;
  BURROW_JSON_RECORD(RoomWaypointsData, rooms)

  // Throws std::runtime_error saying what is wrong: an unknown type or action, a position
  // that is not three numbers, a room without its door.
  static RoomWaypointsData Parse(std::string_view text);
  static RoomWaypointsData LoadFile(const std::filesystem::path& path);
  const Room* Find(const std::string& model) const;
};

// Puts a waypoints manager and its markers on a room model.
void AddRoomWaypoints(engine::GameObject& model, const RoomWaypointsData::Room& room);

// Each kind's model template also gets its markers from data/rooms/waypoints.json; a kind
// the file does not list keeps a model without them (logged), as does an unreadable file.
void RegisterRoomWaypoints(engine::Engine& engine, const std::vector<std::shared_ptr<ZizerizModuleSettingData>>& kinds);

}  // namespace burrow
