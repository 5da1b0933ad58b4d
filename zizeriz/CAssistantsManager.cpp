/*
 * Keeps at most one assistant character in the shelter while the player's bought time lasts, and
 * tracks which room it is in. Init stores the two parallel lists and tries to spawn; Update
 * compares the clock with the expiration and removes the character once it is reached. Spawning
 * and wandering both draw from QualifyingIndices, whose results index both lists. _activeAssistant
 * gates the rest: while it is empty, tasks are dropped and moves refuse.
 */
#include "zizeriz/CAssistantsManager.h"

#include <algorithm>

#include "backend/records/ZizerizModuleData.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "zizeriz/CAssistantController.h"
#include "zizeriz/ZizerizModule.h"

namespace burrow {

void CAssistantsManager::Awake() {
  // When another manager already holds the singleton, this one gives up its own object.
  CAssistantsManager* first = Instance();
  if (first && first != this) engine().Destroy(gameObject());
}

int64_t CAssistantsManager::ServerNow() const { return _serverClock ? _serverClock() : MyProfile::ServerNow(); }

// Strict: with an expiration of 1000 there is time left at 999 and none at 1000.
bool CAssistantsManager::TimeLeft(int64_t now) { return now < PlayerProfile::assistantData.expiration; }

void CAssistantsManager::Init(const std::vector<ZizerizModule*>& tZizerizModulesCache,
                              const std::vector<std::shared_ptr<ZizerizModuleData>>& tZizerizModulesDataCache) {
  _zizerizModulesCache = tZizerizModulesCache;
  _zizerizModulesDataCache = tZizerizModulesDataCache;
  SpawnAssistant();
}

std::vector<int> CAssistantsManager::QualifyingIndices(int except) const {
  std::vector<int> indices;
  // The shorter list sets the limit, so an entry without its counterpart is never read.
  const size_t count = std::min(_zizerizModulesCache.size(), _zizerizModulesDataCache.size());
  for (size_t i = 0; i < count; ++i) {
    const auto& data = _zizerizModulesDataCache[i];
    // An `except` of -1 matches no index and so leaves nothing out.
    if (static_cast<int>(i) == except || !_zizerizModulesCache[i] || !data) continue;
    if (!data->IsBuilding && data->CurrentLevel > 0) indices.push_back(static_cast<int>(i));
  }
  return indices;
}

void CAssistantsManager::SpawnAssistant() {
  // Init can run again while the assistant works: the lists are replaced, but no second character
  // appears.
  if (_activeAssistant || !TimeLeft(ServerNow())) return;
  // Drawn among the rooms that can take it: with none (all building) there is nowhere to go.
  const std::vector<int> rooms = QualifyingIndices(-1);
  if (rooms.empty()) {
    engine::Log::Warning("No built room can take the assistant: none is spawned");
    return;
  }
  engine::GameObject* object = engine().Instantiate(_assistantTemplate);
  if (!object) {
    engine::Log::Error("There is no assistant template '" + _assistantTemplate + "'");
    return;
  }
  CAssistantController* assistant = object->GetComponent<CAssistantController>();
  if (!assistant) {
    engine::Log::Error("The assistant template '" + _assistantTemplate + "' has no assistant controller");
    // Takes the useless instance out again, so a failed spawn leaves nothing behind.
    engine().DestroyImmediate(*object);
    return;
  }
  _activeAssistant = assistant->refAs<CAssistantController>();
  // The draw is a position in `rooms`, not a room index: with rooms {2, 5}, position 1 means room
  // 5.
  _currentModuleIndex = rooms[static_cast<size_t>(engine::SharedRandom().Range(0, static_cast<int>(rooms.size())))];
  _zizerizModulesCache[static_cast<size_t>(_currentModuleIndex)]->SpawnAssistantInside(*assistant, true);
  assistant->Init();
}

void CAssistantsManager::AddCollectTask(ZizerizModule* tModule) {
  if (CAssistantController* assistant = _activeAssistant.get()) assistant->AddCollectingTask(tModule);
}

ZizerizModule* CAssistantsManager::GetCurrentModule() const {
  // The index starts at 0, so an empty list needs this check as well.
  if (_currentModuleIndex < 0 || static_cast<size_t>(_currentModuleIndex) >= _zizerizModulesCache.size()) return nullptr;
  return _zizerizModulesCache[static_cast<size_t>(_currentModuleIndex)];
}

void CAssistantsManager::SetCurrentModuleIndex(const ZizerizModule* tCurrentModule) {
  for (size_t i = 0; i < _zizerizModulesCache.size(); ++i) {
    if (_zizerizModulesCache[i] == tCurrentModule) {
      _currentModuleIndex = static_cast<int>(i);
      return;
    }
  }
}

bool CAssistantsManager::CanWander() const { return !QualifyingIndices(_currentModuleIndex).empty(); }

bool CAssistantsManager::MoveToRandomModule() {
  CAssistantController* assistant = _activeAssistant.get();
  const std::vector<int> rooms = QualifyingIndices(_currentModuleIndex);
  // Tested before anything changes, so a false result leaves the assistant and the index as they
  // were.
  if (!assistant || rooms.empty()) return false;
  const int index = rooms[static_cast<size_t>(engine::SharedRandom().Range(0, static_cast<int>(rooms.size())))];
  _zizerizModulesCache[static_cast<size_t>(index)]->SpawnAssistantInside(*assistant, false);
  _currentModuleIndex = index;
  return true;
}

void CAssistantsManager::Update() {
  if (!_activeAssistant || TimeLeft(ServerNow())) return;
  RemoveAssistant();
}

void CAssistantsManager::RemoveAssistant() {
  engine::Log::Info("The assistant's time is over");
  if (CAssistantController* assistant = _activeAssistant.get()) engine().Destroy(assistant->gameObject());
  // Cleared at once, so SpawnAssistant can place a new character without waiting for the old
  // object to go.
  _activeAssistant.reset();
}

}  // namespace burrow
