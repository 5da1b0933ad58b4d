#include "pvp/COfflineAttacksManager.h"

namespace burrow {

void COfflineAttacksManager::Awake() {
  if (!_instance) _instance = refAs<COfflineAttacksManager>();
}

void COfflineAttacksManager::OnDestroy() {
  if (_instance.get() == this) _instance = {};
}

void COfflineAttacksManager::CreateAttacksQueue() {}

std::optional<std::queue<bool>> COfflineAttacksManager::ProcessAttacksQueue() { return std::nullopt; }

}  // namespace burrow
