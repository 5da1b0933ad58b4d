/*
 * Builds a panel of buttons and turns each click into one request to the backend service. Build
 * creates the component and binds the buttons to its methods, then Awake takes the service from
 * the player data. The click methods share that one service pointer and test it first, so a panel
 * that woke without player data stays clickable but sends nothing. They read the panel's values at
 * the moment of the click, so a value changed after waking still counts.
 */
#include "player/BackendServiceTester.h"

#include "backend/records/CurrencyRecords.h"
#include "backend/records/SharedResponses.h"
#include "backend/records/TravelRecords.h"
#include "backend/service/IBackendService.h"
#include "core/PopupLayout.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "player/PlayerData.h"

namespace burrow {

void BackendServiceTester::Build(engine::GameObject& root) {
  using namespace layout;
  // A root that already has a RectTransform keeps it with its own layout; only a newly added one
  // is stretched.
  if (!root.GetComponent<engine::ui::RectTransform>()) root.AddComponent<engine::ui::RectTransform>().Stretch();
  root.AddComponent<engine::ui::Canvas>();
  BackendServiceTester& tester = root.AddComponent<BackendServiceTester>();
  Label(root, "Title", "Backend service tester");
  const engine::Ref<BackendServiceTester> self = tester.refAs<BackendServiceTester>();
  // A new operation needs a row here and a method taking no arguments, since one member pointer
  // type covers the whole table.
  const struct {
    const char* label;
    void (BackendServiceTester::*op)();
  } buttons[] = {
      {"Add player currencies", &BackendServiceTester::AddPlayerCurrencies},
      {"Add backpack currencies", &BackendServiceTester::AddBackpackCurrencies},
      {"Send backpack to dead backpack", &BackendServiceTester::SendFromBackpackToDeadBackpack},
      {"Send dead backpack to backpack", &BackendServiceTester::SendFromDeadBackpackToBackpack},
      {"Send backpack to player", &BackendServiceTester::SendFromBackpackToPlayer},
      {"Add food", &BackendServiceTester::AddFood},
      {"Remove food", &BackendServiceTester::RemoveFood},
      {"Add gunpowder", &BackendServiceTester::AddGunpowder},
      {"Update dead global location", &BackendServiceTester::UpdateDeadGlobalLocation},
      {"Get travel information", &BackendServiceTester::GetTravelInformation},
      {"Start travelling", &BackendServiceTester::StartTravelling},
  };
  // The label is passed twice, so the same text identifies a button and shows on it; the tests
  // click by that text, and renaming one breaks them.
  for (const auto& b : buttons) OnClick(LabelledButton(root, b.label, b.label), self, b.op);
}

// Copies the service pointer a single time, so a service given to the player data later doesn't
// reach this panel. On the early return the pointer stays null, which is what the click methods
// check.
void BackendServiceTester::Awake() {
  if (!_playerData) {
    engine::Log::Error("Player data wasn't assigned");
    return;
  }
  _backendService = _playerData->BackendService();
}

// Forget lets the click return without waiting for the task, so a second click can start another
// request while the first is still running.
void BackendServiceTester::AddPlayerCurrencies() {
  if (_backendService) _backendService->AddPlayerCurrenciesAsync(_playerSC, _playerHC).Forget();
}

void BackendServiceTester::AddBackpackCurrencies() {
  if (_backendService) _backendService->AddBackpackResourcesAsync(_backpackSC, _backpackHC, _backpackFood).Forget();
}

void BackendServiceTester::SendFromBackpackToDeadBackpack() {
  if (_backendService) _backendService->SendResourcesFromBackpackToDeadBackpackAsync().Forget();
}

void BackendServiceTester::SendFromDeadBackpackToBackpack() {
  if (_backendService) _backendService->SendResourcesFromDeadBackpackToBackpack().Forget();
}

void BackendServiceTester::SendFromBackpackToPlayer() {
  // Fixed amounts: a quick check that the transfer works.
  if (_backendService) _backendService->SendCurrenciesFromBackpackToPlayerAsync(1, 2, 3).Forget();
}

void BackendServiceTester::AddFood() {
  if (_backendService) _backendService->AddFoodAsync(static_cast<float>(_foodToAdd)).Forget();
}

// The amount goes out with its sign unchanged: 6 is sent as 6, and the operation itself makes it a
// removal.
void BackendServiceTester::RemoveFood() {
  if (_backendService) _backendService->RemoveFoodAsync(static_cast<float>(_foodToRemove)).Forget();
}

void BackendServiceTester::AddGunpowder() {
  if (_backendService) _backendService->AddGunpowderAsync(static_cast<float>(_gunpowderToAdd)).Forget();
}

void BackendServiceTester::UpdateDeadGlobalLocation() {
  if (_backendService) _backendService->UpdateDeadCurrentGlobalLocationAsync(_deadGlobalLocation, _deadLocalPoint).Forget();
}

void BackendServiceTester::GetTravelInformation() {
  if (_backendService) _backendService->GetTravelInformationAsync(_travelDistance).Forget();
}

// Boost time and cost are passed along even when `_isBoosted` is false.
void BackendServiceTester::StartTravelling() {
  if (_backendService) {
    _backendService->StartTravellingAsync(_globalLocation, _travelDistance, _isBoosted, _boostTime, _boostCost).Forget();
  }
}

}  // namespace burrow
