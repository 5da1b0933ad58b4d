#include "items/InventoryManagers.h"

#include "backend/records/ProfileRecordsState.h"
#include "player/GameSceneManagers.h"

namespace burrow {

void InventoryManager::Init() { GameSceneManagers::Announce("InventoryManager"); }

std::vector<DwellerData> InventoryManager::GetDwellersDataFromCarousel() const {
  std::vector<DwellerData> records;
  for (const auto& dweller : CarouselDwellers) {
    if (dweller) records.push_back(dweller->GetDwellerData());
  }
  return records;
}
void FragmentsManager::Init() { GameSceneManagers::Announce("FragmentsManager"); }

void FragmentsManager::ProcessUpdate(int fragmentsAmount) {
  FragmentsAmount = fragmentsAmount;
  OnFragmentsUpdated.Invoke(fragmentsAmount);
}

}  // namespace burrow
