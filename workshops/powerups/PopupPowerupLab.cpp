/*
 * Drives the research lab popup from the player's power-up data. Each data update refreshes the
 * upgrade buttons, picks the footer and stores the running research, which the per-frame update
 * then counts down until it asks the manager to finish it. Clicks check the lab level, gunpowder
 * or hard currency before a request goes to PowerupManager. Opening and closing only toggle the
 * canvas, so the countdown goes on while the popup is hidden.
 */
#include "workshops/powerups/PopupPowerupLab.h"

#include <algorithm>
#include <array>
#include <string>

#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "core/SpeedUpPrice.h"
#include "core/Utils.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "player/PlayerData.h"
#include "workshops/powerups/PowerupDefinitions.h"
#include "workshops/powerups/PowerupManager.h"
#include "workshops/powerups/PowerupScreenHooks.h"

namespace burrow {

namespace {

using Modules = ZizerizModuleSettingData::ZizerizModuleTypes;

// Has to agree with the size of the array from PowerupTypes(), since UpdateUpgradeButtons uses it
// as the limit when indexing that array.
constexpr size_t kKinds = 9;

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void PopupPowerupLab::Awake() {
  if (auto* own = GetComponent<engine::ui::Canvas>()) {
    canvas = own->refAs<engine::ui::Canvas>();
    // Hides the popup through its canvas and leaves the object active, so Update still runs and a
    // research can finish while the lab is closed.
    own->set_enabled(false);
  }
  if (closeButton) closeListener_ = closeButton->onClick.AddListener([this] { OnCloseButtonClicked(); });
  if (speedupUpgradeButton) {
    speedupListener_ = speedupUpgradeButton->onClick.AddListener([this] { OnSpeedUpButtonClicked(); });
  }
  PowerupManager::OnPowerupManagerInitialized.Add(this, [this] { Init(); });
  PowerupManager::OnPlayerPowerupsUpdated.Add(this, [this](PlayerPowerupsData d) { OnPlayerPowerupsUpdated(d); });
  OnOpenSuppliesLabPopup.Add(this, [this] { OpenPopup(); });
  OnCloseSupliesLabPopup.Add(this, [this] { ClosePopup(); });
  // Goes through the close event instead of calling ClosePopup, so every other subscriber to that
  // event is told too. The lambda needs no capture; this is passed only as the key for RemoveAll.
  GameEvents::OnOpenMarket.Add(this, [](MarketFocusType) { OnCloseSupliesLabPopup.Invoke(); });
  GameEvents::OnBuyResourceMaxCapacity.Add(this, [] { OnCloseSupliesLabPopup.Invoke(); });
}

// Every subscription made in Awake is undone here. The events are static and their handlers hold
// this, so one left behind would be called on a destroyed component.
void PopupPowerupLab::OnDestroy() {
  if (closeButton) closeButton->onClick.RemoveListener(closeListener_);
  if (speedupUpgradeButton) speedupUpgradeButton->onClick.RemoveListener(speedupListener_);
  PowerupManager::OnPowerupManagerInitialized.RemoveAll(this);
  PowerupManager::OnPlayerPowerupsUpdated.RemoveAll(this);
  OnOpenSuppliesLabPopup.RemoveAll(this);
  OnCloseSupliesLabPopup.RemoveAll(this);
  GameEvents::OnOpenMarket.RemoveAll(this);
  GameEvents::OnBuyResourceMaxCapacity.RemoveAll(this);
}

bool PopupPowerupLab::IsOpen() const { return canvas && canvas->enabled(); }

void PopupPowerupLab::OpenPopup() {
  if (canvas) canvas->set_enabled(true);
  // The lab's level may have changed since the last power-up update, and the buttons depend on it.
  UpdateUpgradeButtons();
}

void PopupPowerupLab::ClosePopup() {
  if (canvas) canvas->set_enabled(false);
}

void PopupPowerupLab::OnCloseButtonClicked() { OnCloseSupliesLabPopup.Invoke(); }

// Updates that arrive before the manager is initialised are dropped by the check in
// OnPlayerPowerupsUpdated, so the profile's current data is applied once it is ready.
void PopupPowerupLab::Init() { OnPlayerPowerupsUpdated(PlayerProfile::playerPowerupsData); }

void PopupPowerupLab::OnPlayerPowerupsUpdated(const PlayerPowerupsData& data) {
  const PowerupManager* manager = PowerupManager::Instance();
  if (!manager || !manager->IsInit()) return;
  UpdateUpgradeButtons();
  const bool running = !data.powerupLabLevelup.empty();
  Show(emptyFooter, !running);
  Show(upgradingFooter, running);
  if (!running) {
    currentUpgradeData.reset();
    return;
  }
  // Only the first entry of the list is used. It is stored before the lookup below, so the
  // countdown does not depend on finding the definition.
  currentUpgradeData = PowerupCrafting(data.powerupLabLevelup.front());
  const PowerupDefinition* powerup = manager->GetPowerup(currentUpgradeData->ID);
  if (!powerup) {
    // Still finished on time: the server knows the row even if this client does not.
    engine::Log::Error("The research's power-up " + currentUpgradeData->ID + " isn't known!");
    return;
  }
  upgradingDisplay.Setup(*powerup);
  if (inProgressDisplay) inProgressDisplay->Setup(*powerup, *currentUpgradeData);
}

void PopupPowerupLab::UpdateUpgradeButtons() {
  const PowerupManager* manager = PowerupManager::Instance();
  if (!manager || !manager->IsInit()) return;
  const std::array<Powerup::PowerupType, 9> kinds = PowerupManager::PowerupTypes();
  const ZizerizModuleData* lab = PowerupScreenHooks::Room(Modules::SUPPLIES_LAB);
  // Buttons and kinds are paired by index. A shorter button list leaves the remaining kinds
  // without a tile, and buttons past the ninth are not touched.
  for (size_t i = 0; i < std::min(kKinds, upgradePowerupButtons.size()); ++i) {
    PowerupDisplay_Upgrade* tile = upgradePowerupButtons[i].get();
    bool unlocked = false;
    const PowerupDefinition* powerup = manager->GetPlayerPowerup_IncluedLocked(kinds[i], unlocked);
    if (!tile || !powerup) continue;
    const PowerupDefinition* next = unlocked ? powerup->TryGetNextLevelPowerup() : nullptr;
    // False only when an unlocked power-up has a next level that the lab is too low for: lab level
    // 2 against a required 3 gives false, 3 against 3 gives true. Locked and fully upgraded
    // power-ups, or a lab that is not found, count as cleared.
    const bool cleared = !unlocked || !next || !lab || lab->CurrentLevel >= next->labUpgradeModuleLevel;
    tile->Setup(*powerup, [this](PowerupDisplay& t) { OnUpgradePowerupButtonClicked(t); }, unlocked, cleared);
  }
}

void PopupPowerupLab::OnUpgradePowerupButtonClicked(PowerupDisplay& tile) {
  const PowerupManager* manager = PowerupManager::Instance();
  // Looks the definition up again by id, and stops below if it is unknown or already at its last
  // level.
  const PowerupDefinition* powerup = manager ? manager->GetPowerup(tile.GetPowerup().id) : nullptr;
  const PowerupDefinition* next = powerup ? powerup->TryGetNextLevelPowerup() : nullptr;
  if (!next || !powerupUpgradePopup) return;
  if (currentUpgradeData) {
    // While a research is running the popup still gets both levels to show, but the empty callback
    // means no second research can be started from it. A lab below the required level is handled
    // the same way further down.
    powerupUpgradePopup->Setup(*powerup, next, {});
    return;
  }
  const ZizerizModuleData* lab = PowerupScreenHooks::Room(Modules::SUPPLIES_LAB);
  if (!lab) {
    engine::Log::Error("Cannot find Lab Module!");
    return;
  }
  if (lab->CurrentLevel >= next->labUpgradeModuleLevel) {
    powerupUpgradePopup->Setup(*powerup, next, [this](const PowerupDefinition& p) { OnStartUpgradeButtonClicked(p); });
  } else {
    powerupUpgradePopup->Setup(*powerup, next, {});
  }
}

void PopupPowerupLab::OnStartUpgradeButtonClicked(const PowerupDefinition& powerup) {
  engine::Log::Info("Start upgrading powerup: " + powerup.id);
  const PowerupDefinition* next = powerup.TryGetNextLevelPowerup();
  if (!next) {
    engine::Log::Error("Powerup doesn't have next level, but it's trying to upgrade!");
    return;
  }
  PowerupManager* manager = PowerupManager::Instance();
  const PlayerData* player = PlayerData::Instance();
  if (!manager || !player) return;
  const float cost = static_cast<float>(next->labUpgradeCost);
  // The price and the requested id both belong to the next level, not the current one. With a cost
  // of 100 and 60 gunpowder, no request is sent and the event reports the missing 40.
  if (player->Gunpowder >= cost) {
    manager->UpgradePowerup(next->id);
    if (powerupUpgradePopup) powerupUpgradePopup->ClosePopup();
  } else {
    GameEvents::OnGunpowderNotEnough.Invoke(cost - player->Gunpowder);
  }
}

int PopupPowerupLab::GetSpeedUpHCCost() const {
  if (!currentUpgradeData) return 0;
  // Timestamps are in milliseconds of server time, while SpeedUpPrice takes seconds: 90500 ms left
  // is passed as 90.5. With less than 1 ms left the price is 0.
  const int64_t remainingMs = currentUpgradeData->EndTimestamp - MyProfile::ServerNow();
  if (remainingMs < 1) return 0;
  const auto& game = TitleData::gameData;
  return SpeedUpPrice(static_cast<float>(remainingMs) / 1000.0f, game.speedUpFreeTime, game.speedUpUnitTime,
                      game.speedUpCostPerUnitTime);
}

void PopupPowerupLab::OnSpeedUpButtonClicked() {
  engine::Log::Info("Speed up clicked");
  if (!currentUpgradeData) return;
  PowerupManager* manager = PowerupManager::Instance();
  const PlayerData* player = PlayerData::Instance();
  if (!manager || !player) return;
  // Worked out anew at the click, because the price label is refreshed only in OnUpdateUpgrade.
  // The same figure is used for the balance check and for the request.
  const int price = GetSpeedUpHCCost();
  if (player->HardCurrency >= price) {
    manager->SpeedupUpgrade(currentUpgradeData->ID, price);
  } else {
    GameEvents::OnErrorHardCurrencyNotEnough.Invoke();
  }
}

void PopupPowerupLab::OnUpdateUpgrade() {
  if (!currentUpgradeData) return;
  // Checked before IsOpen, so the finish request also goes out while the popup is closed. After
  // the reset, only another OnPlayerPowerupsUpdated can set a research again.
  if (currentUpgradeData->RemainingSeconds() <= 0) {
    // Dropped before the request goes, so that later frames do not ask again.
    currentUpgradeData.reset();
    if (PowerupManager* manager = PowerupManager::Instance()) manager->UpgradePowerupFinished();
    return;
  }
  if (!IsOpen()) return;
  if (inProgressDisplay) inProgressDisplay->OnUpgradeUpdated(*currentUpgradeData);
  if (speedupUpgradeCostText) {
    const int price = GetSpeedUpHCCost();
    speedupUpgradeCostText->text = price <= 0 ? freeText : Utils::FormatN0(price);
  }
}

}  // namespace burrow
