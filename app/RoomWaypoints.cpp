/*
 * Turns the JSON list of room markers into waypoint objects on the room models. Parsing checks
 * names, coordinate counts and the exit door before returning the data, which lets the building
 * step dereference name lookups and index positions without testing them. Registration reads the
 * file once per process and wraps the model template already registered under a kind's name, so
 * building that model also adds its markers. The model templates must therefore be registered
 * first.
 */
#include "app/RoomWaypoints.h"

#include <optional>
#include <stdexcept>

#include "dwellers/CharacterZizerizAnimationController.h"
#include "dwellers/ZizerizModuleWaypoint.h"
#include "dwellers/ZizerizModuleWaypointsManager.h"
#include "engine/FileUtil.h"
#include "engine/Log.h"

namespace burrow {
namespace {

using Type = ZizerizModuleWaypoint::ZizerizModuleWaypointType;
using Action = ZizerizModuleWaypoint::ZizerizModuleUnitActionType;

// The match is exact and case-sensitive: "door_exit" gives nullopt, which Check turns into an
// error. A new enum value needs a row here before the data file can use it.
std::optional<Type> TypeNamed(const std::string& name) {
  static const std::pair<const char*, Type> kTypes[] = {{"NONE", Type::NONE},
                                                        {"REGULAR", Type::REGULAR},
                                                        {"ACTION", Type::ACTION},
                                                        {"DOOR_EXIT", Type::DOOR_EXIT},
                                                        {"DOOR_ENTER", Type::DOOR_ENTER}};
  for (const auto& [text, type] : kTypes) {
    if (name == text) return type;
  }
  return std::nullopt;
}

std::optional<Action> ActionNamed(const std::string& name) {
  static const std::pair<const char*, Action> kActions[] = {
      {"NONE", Action::NONE},           {"TRAINING_0", Action::TRAINING_0},     {"TRAINING_1", Action::TRAINING_1},
      {"TRAINING_2", Action::TRAINING_2}, {"COOKING_0", Action::COOKING_0},     {"COOKING_1", Action::COOKING_1},
      {"ACCOUNTING_0", Action::ACCOUNTING_0}, {"ACCOUNTING_1", Action::ACCOUNTING_1}, {"SITTING_0", Action::SITTING_0},
      {"REPAIRING_0", Action::REPAIRING_0}, {"GUNPOWDER_0", Action::GUNPOWDER_0}, {"GUNPOWDER_1", Action::GUNPOWDER_1}};
  for (const auto& [text, action] : kActions) {
    if (name == text) return action;
  }
  return std::nullopt;
}

// Reads three elements unconditionally, so the vector must have passed Check's size test.
engine::Vector3 Position(const std::vector<float>& p) { return {p[0], p[1], p[2]}; }

// Stops at the first problem and names the room model in the message. AddRoomWaypoints relies on
// what is enforced here; loosening a test means adding a guard there.
void Check(const RoomWaypointsData& data) {
  for (const auto& room : data.rooms) {
    const std::string where = "the room model '" + room.model + "'";
    bool door = false;
    for (const auto& marker : room.markers) {
      if (!TypeNamed(marker.type)) throw std::runtime_error(where + " has a marker of no type '" + marker.type + "'");
      if (!ActionNamed(marker.action)) {
        throw std::runtime_error(where + " has a marker of no action '" + marker.action + "'");
      }
      if (marker.position.size() != 3) throw std::runtime_error(where + " has a marker without three coordinates");
      // Remembers whether any marker so far was an exit. The door test has to wait until the whole
      // list is read, so a room with no markers fails it too.
      door = door || marker.type == "DOOR_EXIT";
    }
    if (!door) throw std::runtime_error(where + " has no DOOR_EXIT marker");
    if (room.assistant.size() != 3 || room.spawn.size() != 3) {
      throw std::runtime_error(where + " needs three coordinates for its assistant place and its spawn point");
    }
  }
}

}  // namespace

RoomWaypointsData RoomWaypointsData::Parse(std::string_view text) {
  RoomWaypointsData data;
  try {
    data = engine::json::Parse<RoomWaypointsData>(text);
    Check(data);
  } catch (const engine::json::JsonError& e) {
    throw std::runtime_error(std::string("room waypoints: ") + e.what());
  } catch (const std::runtime_error& e) {
    // Gives Check's messages the same prefix as the JSON errors, so both kinds reach the caller as
    // a runtime_error.
    throw std::runtime_error(std::string("room waypoints: ") + e.what());
  }
  return data;
}

RoomWaypointsData RoomWaypointsData::LoadFile(const std::filesystem::path& path) {
  bool missing = false;
  std::string error;
  const auto text = engine::ReadWholeFile(path, missing, error);
  // A missing file gets its own message with the path; any other read failure passes on the
  // reader's text.
  if (!text) throw std::runtime_error(missing ? "no room waypoints file at " + path.string() : error);
  return Parse(*text);
}

// The first room with that model name wins. The pointer leads into rooms, so it lasts only as long
// as this object and its unchanged vector.
const RoomWaypointsData::Room* RoomWaypointsData::Find(const std::string& model) const {
  for (const Room& room : rooms) {
    if (room.model == model) return &room;
  }
  return nullptr;
}

void AddRoomWaypoints(engine::GameObject& model, const RoomWaypointsData::Room& room) {
  engine::Engine& engine = model.engine();
  auto& manager = model.AddComponent<ZizerizModuleWaypointsManager>();
  engine::GameObject& container = engine.CreateObject("Waypoints");
  container.SetParent(&model);
  manager._waypointsContainer = container.ref();
  manager._zizerizCharacterAnimator = CharacterZizerizAnimationController::ZizerizAnimator();
  const auto place = [&](const std::string& name, const std::vector<float>& at) -> engine::GameObject& {
    engine::GameObject& o = engine.CreateObject(name);
    o.SetParent(&container);
    o.transform().localPosition = Position(at);
    return o;
  };
  int index = 0;
  for (const auto& marker : room.markers) {
    // The index runs over all types together, so a REGULAR marker followed by an ACTION one become
    // "REGULAR 0" and "ACTION 1".
    auto& waypoint = place(marker.type + " " + std::to_string(index++), marker.position).AddComponent<ZizerizModuleWaypoint>();
    waypoint._type = *TypeNamed(marker.type);
    waypoint._action = *ActionNamed(marker.action);
    const auto ref = waypoint.refAs<ZizerizModuleWaypoint>();
    switch (waypoint._type) {
      case Type::REGULAR:
        manager._walkableWaypoints.push_back(ref);
        break;
      case Type::ACTION:
        manager._waypointsAction.push_back(ref);
        break;
      case Type::DOOR_ENTER:
        manager._waypointsEnter.push_back(ref);
        break;
      case Type::DOOR_EXIT:
        // A single reference, not a list: with several DOOR_EXIT markers the last one stays.
        manager._waypointExit = ref;
        break;
      // The object still exists under the container, but the manager gets no reference to it.
      case Type::NONE:
        break;
    }
  }
  // Its type and action stay at the component's defaults, whereas the spawn point below is a bare
  // object without a waypoint component.
  manager._waypointAssistant = place("Assistant", room.assistant).AddComponent<ZizerizModuleWaypoint>().refAs<ZizerizModuleWaypoint>();
  manager._spawnPoint = place("Spawn Point", room.spawn).ref();
}

void RegisterRoomWaypoints(engine::Engine& engine, const std::vector<std::shared_ptr<ZizerizModuleSettingData>>& kinds) {
  // A failed read is kept as well: later calls return early without trying the file again.
  static const std::optional<RoomWaypointsData> data = []() -> std::optional<RoomWaypointsData> {
    try {
      return RoomWaypointsData::LoadFile(std::string(BURROW_DATA_DIR) + "/rooms/waypoints.json");
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Cannot read the rooms' waypoints: ") + e.what());
      return std::nullopt;
    }
  }();
  if (!data) return;
  for (const auto& kind : kinds) {
    if (!kind || kind->Model.empty()) continue;
    const RoomWaypointsData::Room* room = data->Find(kind->Model);
    const engine::TemplateBuilder* model = engine.FindTemplate(kind->Model);
    if (!room || !model) {
      engine::Log::Warning("The room model '" + kind->Model + "' has no waypoints: its characters stand still");
      continue;
    }
    // Captures copies, because the template is registered again under the name that the model
    // pointer was looked up by. The base builder runs first, then the markers go onto the finished
    // model.
    engine.RegisterTemplate(kind->Model, [base = *model, room = *room](engine::GameObject& object) {
      base(object);
      AddRoomWaypoints(object, room);
    });
  }
}

}  // namespace burrow
