/*
 * Reacts to game events by refreshing the free-builder text, opening the purchase canvas, or
 * setting and clearing the bool flags that veto the HUD counter. Awake makes the subscriptions;
 * most of them end in Cover, which stores one flag and may then hide the counter or ask
 * TryShowButtonInfo to bring it back. The purchase path runs from OpenPopup through
 * UpdatePopupDisplay, which stores the current price in hcCost, to OnBuyButtonClicked, which
 * spends that stored price. The row of toggles is made on OnInitialized, so the display code also
 * has to work while the row is still empty.
 */
#include "zizeriz/PopupBuyConstructor.h"

#include <algorithm>
#include <string>

#include "core/CustomNumberFormat.h"
#include "core/GameEvents.h"
#include "core/signin/TitleData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "items/crates/FragmentsManager.h"
#include "items/inventory/InventoryManager.h"
#include "player/PlayerData.h"
#include "world/missions/MissionsManager.h"
#include "zizeriz/UpgradeModulesPanel.h"
#include "zizeriz/ZizerizManager.h"

namespace burrow {

// At least 1, with no player loaded as well as with a stored count of 0, so the texts and the
// price lookup never work with zero builders.
int PopupBuyConstructor::Builders() {
  const PlayerData* player = PlayerData::Instance();
  return player ? std::max(1, player->PlayerProgressData().constructorsUnlocked) : 1;
}

// The canvas and the counter start hidden. The counter first gets a chance to appear on
// OnInitialized, or earlier if an event clears one of the flags that follow.
void PopupBuyConstructor::Awake() {
  if (mainCanvas) mainCanvas->set_enabled(false);
  HideButtonInfo();
  const engine::Ref<PopupBuyConstructor> self = refAs<PopupBuyConstructor>();
  // Binds a button to a member function and skips buttons the scene left unset. The outer lambda
  // may hold self by reference because it runs only inside Awake; the listener outlives Awake, so
  // it takes its own copy and tests it on each click.
  const auto click = [&self](const engine::Ref<engine::ui::Button>& button, void (PopupBuyConstructor::*op)()) {
    if (!button) return;
    button->onClick.AddListener([self, op] {
      if (self) (self.get()->*op)();
    });
  };
  click(openConstructorPopupButton, &PopupBuyConstructor::OpenPopup);
  click(buyButton, &PopupBuyConstructor::OnBuyButtonClicked);
  click(closeButton, &PopupBuyConstructor::ClosePopup);
  click(showTooltipButton, &PopupBuyConstructor::OnTooltipButtonClicked);
  // Both refusals, to build and to upgrade while another module is under construction, lead to the
  // offer of one more builder.
  GameEvents::OnTryBuildingWhenOtherModuleIsUnderConstruction.Add(this, [this] { OpenPopup(); });
  GameEvents::OnTryUpgradingWhenOtherModuleIsUnderConstruction.Add(this, [this] { OpenPopup(); });
  // The row is sized from the price list in TitleData, so it is made here and not in Awake.
  // Showing the counter and filling its text are separate steps: the text is written even if a
  // flag keeps the counter hidden.
  GameEvents::OnInitialized.Add(this, [this] {
    InitConstructorDisplay();
    TryShowButtonInfo();
    UpdateCurrentConstructorsText();
  });
  // Takes and ignores any arguments, so one handler fits events with different signatures. These
  // events can change how many builders are busy, which the text reads afresh from ZizerizManager.
  const auto refresh = [this](auto&&...) { UpdateCurrentConstructorsText(); };
  GameEvents::OnZizerizModuleStartBuildingDone.Add(this, refresh);
  GameEvents::OnZizerizModuleStartUpgradingDone.Add(this, refresh);
  GameEvents::OnZizerizModuleRegularUpgradeCompleted.Add(this, refresh);
  GameEvents::OnZizerizModuleInstantUpgrade.Add(this, refresh);
  GameEvents::OnZizerizModuleSpeedUpUpgrade.Add(this, refresh);

  // What covers the counter; the flag-only ones just keep it from coming back.
  const auto cover = [this](engine::Event<>& event, bool PopupBuyConstructor::*flag, bool on, bool follow = true) {
    // The handler copies the member pointer and both bools, since it runs long after Awake has
    // returned. A flag is not a count: two opens followed by one close leave it cleared.
    event.Add(this, [this, flag, on, follow] { Cover(this->*flag, on, follow); });
  };
  using P = PopupBuyConstructor;
  // Not built with the helper above, because the event carries the new screen and one handler both
  // sets and clears the flag. Until the first screen change the flag is false, so the shelter is
  // taken to be in view.
  GameEvents::OnScreenHasChanged.Add(
      this, [this](ScreenType screen) { Cover(_notZizerizView, screen != ScreenType::ZIZERIZ); });
  cover(GameEvents::OnOpenPreBattlePopup, &P::_preBattlePopupOpen, true);
  cover(GameEvents::OnClosePreBattlePopup, &P::_preBattlePopupOpen, false);
  cover(GameEvents::OnPreBattleCancel, &P::_preBattlePopupOpen, false);
  cover(GameEvents::OnOpenUnlockNewLocationPopup, &P::_unlockNewLocationPopupIsOpen, true);
  // Clears the flag that OnOpenUnlockNewLocationPopup sets. The event has an argument, so it
  // cannot go through the helper, which takes only Event<>.
  GameEvents::OnShowNewEventLocation.Add(this, [this](auto&&) { Cover(_unlockNewLocationPopupIsOpen, false); });
  cover(GameEvents::OnOpenNewEventPopup, &P::_newEventPopupIsOpen, true);
  cover(GameEvents::OnCloseNewEventPopup, &P::_newEventPopupIsOpen, false);
  cover(GameEvents::OnOpenExplorersEquipmentWarningPopup, &P::_explorersEquipmentWarningPopupIsOpen, true);
  cover(GameEvents::OnCloseExplorersEquipmentWarningPopup, &P::_explorersEquipmentWarningPopupIsOpen, false);
  cover(GameEvents::OnOpenGlobalLocationSelectionPopup, &P::_globalLocationSelectionPopupIsOpen, true, false);
  cover(GameEvents::OnCloseGlobalLocationSelectionPopup, &P::_globalLocationSelectionPopupIsOpen, false, false);
  cover(GameEvents::OnOpenTrainingWarningMovementPopup, &P::_trainingWarningMovementPopupIsOpen, true, false);
  cover(GameEvents::OnCloseTrainingWarningMovementPopup, &P::_trainingWarningMovementPopupIsOpen, false, false);
  cover(GameEvents::OnOpenSettings, &P::_popupSettingsIsOpen, true, false);
  cover(GameEvents::OnCloseSettings, &P::_popupSettingsIsOpen, false, false);
  cover(GameEvents::OnShowErrorMessagePopup, &P::_errorMessagePopupIsOpen, true, false);
  cover(GameEvents::OnCloseErrorMessagePopup, &P::_errorMessagePopupIsOpen, false, false);
  // The market also closes the purchase pop-up, while the other covers leave its canvas as it is.
  GameEvents::OnOpenMarket.Add(this, [this](auto&&) {
    Cover(_marketPopupIsOpen, true);
    ClosePopup();
  });
  cover(GameEvents::OnCloseMarket, &P::_marketPopupIsOpen, false);
  cover(GameEvents::OnCloseMarketFromOutside, &P::_marketPopupIsOpen, false);
  // The market flag must be cleared first: Cover ends in TryShowButtonInfo, which would find it
  // still set and leave the counter hidden. Closing a crate therefore counts as leaving the market
  // too.
  GameEvents::OnCloseOpenCratePopup.Add(this, [this] {
    _marketPopupIsOpen = false;
    Cover(_openCratePopupIsOpen, false);
  });
  GameEvents::OnCrateWasOpenedByPlayer.Add(this, [this](auto&&...) { Cover(_openCratePopupIsOpen, true); });
  cover(InventoryManager::OnOpen, &P::_inventoryOpened, true);
  cover(InventoryManager::OnClose, &P::_inventoryOpened, false);
  cover(GameEvents::OnIncompleteLootFromWonBattle, &P::_claimLootPopupIsOpen, true, false);
  cover(GameEvents::OnOpenIncompleteLoot, &P::_claimLootPopupIsOpen, false, false);
  // The information and upgrade views share one flag, so closing either of them, or the module
  // selection, clears it for both.
  cover(GameEvents::OnZizerizInfoOptionSelected, &P::_zizerizPopupInformationUpgradeOpen, true);
  cover(GameEvents::OnZizerizUpgradeOptionSelected, &P::_zizerizPopupInformationUpgradeOpen, true);
  cover(GameEvents::OnZizerizInformationOptionClosed, &P::_zizerizPopupInformationUpgradeOpen, false);
  cover(GameEvents::OnZizerizUpgradeOptionClosed, &P::_zizerizPopupInformationUpgradeOpen, false);
  cover(GameEvents::OnCloseZizerizModuleSelection, &P::_zizerizPopupInformationUpgradeOpen, false);
  cover(MissionsManager::OnOpenPopup, &P::_missionsPopupIsOpen, true);
  cover(MissionsManager::OnClosePopup, &P::_missionsPopupIsOpen, false);
  cover(FragmentsManager::OnOpenPopup, &P::_fragmentsPopupOpen, true);
  cover(FragmentsManager::OnClosePopup, &P::_fragmentsPopupOpen, false);
  cover(GameEvents::OnAirDropShowPopup, &P::_airDropPopupOpen, true);
  cover(GameEvents::OnAirDropClosePopup, &P::_airDropPopupOpen, false);
  cover(GameEvents::OnCloseAirDropClaimRewardPopup, &P::_airDropPopupOpen, false);
}

// The subscriptions capture a raw this, so each one made in Awake has to be dropped here before
// the object goes away. An event added in Awake needs its counterpart in this method.
void PopupBuyConstructor::OnDestroy() {
  // The loop can hold only events without arguments, as its pointers share the type Event<>.
  for (engine::Event<>* event :
       {&GameEvents::OnTryBuildingWhenOtherModuleIsUnderConstruction,
        &GameEvents::OnTryUpgradingWhenOtherModuleIsUnderConstruction, &GameEvents::OnInitialized,
        &GameEvents::OnZizerizModuleStartUpgradingDone, &GameEvents::OnOpenPreBattlePopup,
        &GameEvents::OnClosePreBattlePopup, &GameEvents::OnPreBattleCancel, &GameEvents::OnOpenUnlockNewLocationPopup,
        &GameEvents::OnOpenNewEventPopup, &GameEvents::OnCloseNewEventPopup,
        &GameEvents::OnOpenExplorersEquipmentWarningPopup, &GameEvents::OnCloseExplorersEquipmentWarningPopup,
        &GameEvents::OnOpenGlobalLocationSelectionPopup, &GameEvents::OnCloseGlobalLocationSelectionPopup,
        &GameEvents::OnOpenTrainingWarningMovementPopup, &GameEvents::OnCloseTrainingWarningMovementPopup,
        &GameEvents::OnOpenSettings, &GameEvents::OnCloseSettings, &GameEvents::OnShowErrorMessagePopup,
        &GameEvents::OnCloseErrorMessagePopup, &GameEvents::OnCloseMarket, &GameEvents::OnCloseMarketFromOutside,
        &GameEvents::OnCloseOpenCratePopup, &InventoryManager::OnOpen, &InventoryManager::OnClose,
        &GameEvents::OnIncompleteLootFromWonBattle, &GameEvents::OnOpenIncompleteLoot,
        &GameEvents::OnZizerizInfoOptionSelected, &GameEvents::OnZizerizUpgradeOptionSelected,
        &GameEvents::OnZizerizInformationOptionClosed, &GameEvents::OnZizerizUpgradeOptionClosed,
        &GameEvents::OnCloseZizerizModuleSelection, &MissionsManager::OnOpenPopup, &MissionsManager::OnClosePopup,
        &FragmentsManager::OnOpenPopup, &FragmentsManager::OnClosePopup,
        &GameEvents::OnAirDropShowPopup,
        &GameEvents::OnAirDropClosePopup, &GameEvents::OnCloseAirDropClaimRewardPopup}) {
    event->RemoveAll(this);
  }
  // Events that carry arguments have types of their own and are removed one by one.
  GameEvents::OnZizerizModuleStartBuildingDone.RemoveAll(this);
  GameEvents::OnZizerizModuleRegularUpgradeCompleted.RemoveAll(this);
  GameEvents::OnZizerizModuleInstantUpgrade.RemoveAll(this);
  GameEvents::OnZizerizModuleSpeedUpUpgrade.RemoveAll(this);
  GameEvents::OnScreenHasChanged.RemoveAll(this);
  GameEvents::OnShowNewEventLocation.RemoveAll(this);
  GameEvents::OnOpenMarket.RemoveAll(this);
  GameEvents::OnCrateWasOpenedByPlayer.RemoveAll(this);
}

void PopupBuyConstructor::InitConstructorDisplay() {
  // A filled row is never rebuilt, so a repeated OnInitialized adds no toggles. Without the
  // scene's first toggle the row stays empty and UpdatePopupDisplay counts from the price list.
  if (!constructorDisplayToggles.empty() || !constructorToggle) return;
  constructorDisplayToggles.push_back(constructorToggle);
  engine::GameObject* parent = constructorToggle->gameObject().parent();
  // The first builder has no price, hence the extra one: four prices give five toggles, the
  // scene's own and four made from the prefab. With no prefab or parent the row stays at one.
  const size_t wanted = TitleData::gameData.constructorUnlockCost.size() + 1;
  while (constructorTogglePrefab && parent && constructorDisplayToggles.size() < wanted) {
    constructorDisplayToggles.push_back(constructorTogglePrefab(*parent).refAs<engine::ui::Toggle>());
  }
}

void PopupBuyConstructor::OnBuyButtonClicked() {
  PlayerData* player = PlayerData::Instance();
  if (!player) return;
  // Compares with the price last stored by UpdatePopupDisplay, not a fresh one. Too little
  // currency raises the error event and leaves the pop-up open; an equal balance is enough.
  if (player->HardCurrency < hcCost) {
    GameEvents::OnErrorHardCurrencyNotEnough.Invoke();
    return;
  }
  // The purchase finishes later through one of two callbacks, and the pop-up may be gone by then,
  // so both test self first. Success keeps the pop-up open with new figures, failure closes it.
  const engine::Ref<PopupBuyConstructor> self = refAs<PopupBuyConstructor>();
  player
      ->BuyConstructor(
          hcCost,
          [self] {
            if (self) self->OnSuccessfulPurchase();
          },
          [self] {
            if (self) self->ClosePopup();
          })
      .Forget();
}

// Reads the builder count again, so it relies on the player data being updated before the success
// callback. The pop-up then offers the next builder at its own price.
void PopupBuyConstructor::OnSuccessfulPurchase() {
  UpdatePopupDisplay();
  UpdateCurrentConstructorsText();
}

// Refreshing on every opening matters for more than the looks: it also sets the hcCost that the
// buy button will spend.
void PopupBuyConstructor::OpenPopup() {
  if (mainCanvas) mainCanvas->set_enabled(true);
  CloseList();
  UpdatePopupDisplay();
}

void PopupBuyConstructor::ClosePopup() {
  if (mainCanvas) mainCanvas->set_enabled(false);
  CloseList();
}

bool PopupBuyConstructor::PopupShown() const { return mainCanvas && mainCanvas->enabled(); }

void PopupBuyConstructor::OnTooltipButtonClicked() {
  if (!upgradeModulesPanel) return;
  // Tests whether the list is really visible, parents included. Setup runs before each opening so
  // that the list reflects the current state.
  if (upgradeModulesPanel->gameObject().activeInHierarchy()) {
    upgradeModulesPanel->CloseAvailableUpgradesPanel();
  } else {
    upgradeModulesPanel->Setup();
    upgradeModulesPanel->OpenAvailableUpgradesPanel();
  }
}

void PopupBuyConstructor::UpdatePopupDisplay() {
  const int count = Builders();
  // Toggles below the count are on: with 2 builders in a row of 5, toggles 0 and 1 are on, 2 to 4
  // are off, and the text reads "RECRUITED: 2/5".
  for (size_t i = 0; i < constructorDisplayToggles.size(); ++i) {
    if (constructorDisplayToggles[i]) constructorDisplayToggles[i]->set_isOn(static_cast<int>(i) < count);
  }
  // Before the row is made, the price list tells how many builders there can be.
  const size_t possible = constructorDisplayToggles.empty() ? TitleData::gameData.constructorUnlockCost.size() + 1
                                                            : constructorDisplayToggles.size();
  if (recruitedConstructorsText) {
    recruitedConstructorsText->text = "RECRUITED: " + std::to_string(count) + "/" + std::to_string(possible);
  }
  // The price is looked up by the number of builders already owned. A result of 0 or less hides
  // the buy button, so there is nothing to press when no further builder is on sale.
  hcCost = TitleData::gameData.GetNewConstructorCost(count);
  if (buyButton) buyButton->gameObject().SetActive(hcCost > 0);
  if (hcCostText) hcCostText->text = detail::FormatCustomNumber(hcCost, "#,0");
  UpdateCurrentConstructorsText();
}

void PopupBuyConstructor::UpdateCurrentConstructorsText() {
  if (!constructorsUsedText) return;
  const ZizerizManager* shelter = ZizerizManager::Instance();
  const int count = Builders();
  const int busy = shelter ? shelter->GetCurrentlyBuildingModuleCount() : 0;
  // With 3 builders and 1 module being built this gives "2/3". The clamp covers more work than
  // builders: 1 builder and 2 modules give "0/1", not "-1/1".
  constructorsUsedText->text = std::to_string(std::max(0, count - busy)) + "/" + std::to_string(count);
}

void PopupBuyConstructor::CloseList() {
  // Looks at the panel's own active flag and not at its visibility, so an open list is closed even
  // if a parent was switched off just before, which HideButtonInfo could do.
  if (upgradeModulesPanel && upgradeModulesPanel->gameObject().activeSelf()) {
    upgradeModulesPanel->CloseAvailableUpgradesPanel();
  }
}

bool PopupBuyConstructor::CounterShown() const { return mainHudDisplay && mainHudDisplay->activeSelf(); }

// The flag is stored before anything else because TryShowButtonInfo reads it back. Without follow
// the counter stays as it is, shown or hidden, until another event touches it.
void PopupBuyConstructor::Cover(bool& flag, bool on, bool follow) {
  flag = on;
  if (!follow) return;
  if (on) {
    HideButtonInfo();
  } else {
    TryShowButtonInfo();
  }
}

void PopupBuyConstructor::HideButtonInfo() {
  if (mainHudDisplay) mainHudDisplay->SetActive(false);
  CloseList();
}

// Only ever shows the counter; hiding is left to HideButtonInfo. While FTUEInProgress() holds it
// does nothing, and a missing player does not block it.
void PopupBuyConstructor::TryShowButtonInfo() {
  const PlayerData* player = PlayerData::Instance();
  if (player && player->FTUEInProgress()) return;
  // One set flag is enough to keep the counter hidden, so closing a pop-up over another one does
  // not reveal it early. A new covering flag must be added to this list to have any effect.
  for (bool covered : {_notZizerizView, _preBattlePopupOpen, _unlockNewLocationPopupIsOpen, _newEventPopupIsOpen,
                       _explorersEquipmentWarningPopupIsOpen, _globalLocationSelectionPopupIsOpen,
                       _trainingWarningMovementPopupIsOpen, _popupSettingsIsOpen, _errorMessagePopupIsOpen,
                       _marketPopupIsOpen, _openCratePopupIsOpen, _inventoryOpened, _claimLootPopupIsOpen,
                       _zizerizPopupInformationUpgradeOpen, _missionsPopupIsOpen, _fragmentsPopupOpen, _airDropPopupOpen}) {
    if (covered) return;
  }
  if (mainHudDisplay) mainHudDisplay->SetActive(true);
}

}  // namespace burrow
