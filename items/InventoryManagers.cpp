/*
 * Opens, closes and fills the inventory screen in answer to game events. A selected dweller or
 * exploring team first raises OnOpen if the screen is closed, then sets up the row of squad cards,
 * and last raises OnShowDweller. The open_ flag changes only through this class's own handlers for
 * OnOpen and OnClose, so it also follows when other code raises those events.
 */
#include "items/InventoryManagers.h"

#include "backend/records/ProfileRecordsState.h"
#include "core/GameEvents.h"
#include "dwellers/DwellersManager.h"
#include "items/ExplorerCards.h"
#include "player/GameSceneManagers.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

void InventoryManager::Init() { GameSceneManagers::Announce("InventoryManager"); }

void InventoryManager::Awake() {
  OnOpen.Add(this, &InventoryManager::Opened);
  OnClose.Add(this, &InventoryManager::Closed);
  GameEvents::OnSelectedCharacterForShowingInventory.Add(this, &InventoryManager::ShowCharacter);
  GameEvents::OnSelectedExploringTeamAtGlobalView.Add(this, &InventoryManager::ShowExploringTeam);
}

// Mirrors Awake entry by entry; a handler added there needs its Remove here, as the events are
// static and outlive this object.
void InventoryManager::OnDestroy() {
  OnOpen.Remove(this, &InventoryManager::Opened);
  OnClose.Remove(this, &InventoryManager::Closed);
  GameEvents::OnSelectedCharacterForShowingInventory.Remove(this, &InventoryManager::ShowCharacter);
  GameEvents::OnSelectedExploringTeamAtGlobalView.Remove(this, &InventoryManager::ShowExploringTeam);
}

void InventoryManager::OpenIfClosed() {
  if (!open_) OnOpen.Invoke();
}

void InventoryManager::ShowCharacter(const std::string& dwellerUID) {
  const DwellersManager* roster = DwellersManager::Instance();
  const std::shared_ptr<UnitInfoData> dweller = roster ? roster->GetDwellerDataByUID(dwellerUID) : nullptr;
  // An unknown dweller leaves a closed screen closed.
  if (!dweller) return;
  OpenIfClosed();
  if (ExploringTeamInformation* row = _exploringTeamInformation.get()) {
    // The squad's row belongs only to dwellers whose room is the BARRACKS.
    if (DwellersManager::RoomTypeOf(*dweller) == ZizerizModuleSettingData::ZizerizModuleTypes::BARRACKS) {
      row->Refresh();
      row->Show();
    } else {
      row->Hide();
    }
  }
  OnShowDweller.Invoke(*dweller);
}

void InventoryManager::ShowExploringTeam(UnitInfoData& dweller) {
  OpenIfClosed();
  ExploringTeamInformation* row = _exploringTeamInformation.get();
  if (!row) return;
  row->Refresh();
  row->Show();
  // The given dweller's card, or the first one.
  const int index = dweller.UID.empty() ? 0 : row->GetIndex(dweller);
  row->MarkAsSelected(index);
  // OnShowDweller fires only when the row has data at that index.
  if (const std::shared_ptr<UnitInfoData> shown = row->GetExplorerData(index)) OnShowDweller.Invoke(*shown);
}

void InventoryManager::Close(bool /*checkLootIncomplete*/) {
  // A second Close plays no sound and raises no event.
  if (!open_) return;
  PlaySceneSfx(Sfx::CLOSE_INVENTORY);
  if (ExploringTeamInformation* row = _exploringTeamInformation.get()) row->Hide();
  OnClose.Invoke();
}

std::vector<DwellerData> InventoryManager::GetDwellersDataFromCarousel() const {
  std::vector<DwellerData> records;
  for (const auto& dweller : CarouselDwellers) {
    if (dweller) records.push_back(dweller->GetDwellerData());
  }
  return records;
}

}  // namespace burrow
