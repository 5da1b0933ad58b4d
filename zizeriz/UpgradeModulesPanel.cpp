/*
 * Lists the rooms that can be upgraded and leads the player to the one tapped. Setup empties and
 * hides the pooled rows, then fills one for each slot that passes its checks, taking it from
 * TakeRow. A tap comes back through OnUpgradeButtonClicked and starts the Focus coroutine, which
 * asks for a turn to the slot's face, then moves the camera, then selects the slot.
 */
#include "zizeriz/UpgradeModulesPanel.h"

#include <memory>
#include <utility>

#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerData.h"
#include "zizeriz/UpgradeModulePanelButton.h"
#include "zizeriz/WorldRotator.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModuleSelectionUI.h"

namespace burrow {

void UpgradeModulesPanel::Setup() {
  // TakeRow knows a free row by its being inactive, so the rows must be hidden before the refill
  // or the pool would grow with each rebuild.
  for (const auto& row : upgradeButtonPool) {
    if (!row) continue;
    row->Teardown();
    row->gameObject().SetActive(false);
  }
  const ZizerizManager* shelter = ZizerizManager::Instance();
  if (!shelter) {
    engine::Log::Error("[UpgradeModulesPanel]: no shelter to list");
    return;
  }
  for (const auto& slot : shelter->ZizerizModulesData()) {
    if (!slot || slot->SettingsDataUID.empty() || slot->IsBuilding) continue;
    const bool atMax = slot->AtMaxLevel();
    engine::Log::Info("Module slot " + slot->UID + " has module " + slot->SettingsDataUID + ". It " +
                      (atMax ? "is" : "isn't") + " at max level");
    const auto level = slot->GetCurrentLevelData();
    const bool canLevelUp = ZizerizModuleSelectionUI::CheckLevelUpRequirements(level);
    engine::Log::Info(std::string("It ") + (canLevelUp ? "can" : "can't") + " level up");
    // A room at its last level has no upgrade to offer.
    if (!canLevelUp || atMax) continue;
    const auto kind = shelter->GetZizerizModuleSettingsDataByUID(slot->SettingsDataUID);
    // This check comes before TakeRow, which activates the row it returns; the other way round a
    // slot without a kind would leave a blank row on show.
    if (!kind) continue;
    UpgradeModulePanelButton* row = TakeRow();
    // No row means that none is free and there is no template, so the remaining slots would fail
    // in the same way.
    if (!row) break;
    row->Setup(*slot, *kind, [self = refAs<UpgradeModulesPanel>()](const std::string& uid) {
      if (self) self->OnUpgradeButtonClicked(uid);
    });
  }
  if (upgradeButtonScrollRect) upgradeButtonScrollRect->set_normalizedPosition({1, 1});
}

UpgradeModulePanelButton* UpgradeModulesPanel::TakeRow() {
  for (const auto& row : upgradeButtonPool) {
    // This reads the row's own flag, so rows already filled count as taken even while the panel
    // itself is hidden.
    if (row && !row->gameObject().activeSelf()) {
      row->gameObject().SetActive(true);
      return row.get();
    }
  }
  if (!upgradeButtonPrefab) {
    engine::Log::Error("[UpgradeModulesPanel]: no row template");
    return nullptr;
  }
  engine::GameObject* content = upgradeButtonScrollRect && upgradeButtonScrollRect->content
                                    ? &upgradeButtonScrollRect->content->gameObject()
                                    : &gameObject();
  UpgradeModulePanelButton& row = upgradeButtonPrefab(*content);
  // The template may hand back an inactive row, which the next TakeRow would give out a second
  // time.
  row.gameObject().SetActive(true);
  upgradeButtonPool.push_back(row.refAs<UpgradeModulePanelButton>());
  return &row;
}

void UpgradeModulesPanel::OpenAvailableUpgradesPanel() {
  // Showing the panel does not rebuild it: the rows are those of the last Setup.
  gameObject().SetActive(true);
  OnUpgradeModulesPanelToggled.Invoke(true);
}

void UpgradeModulesPanel::CloseAvailableUpgradesPanel() {
  gameObject().SetActive(false);
  OnUpgradeModulesPanelToggled.Invoke(false);
}

void UpgradeModulesPanel::OnUpgradeButtonClicked(const std::string& slotUID) {
  engine::Log::Info("Module ID " + slotUID + " has been clicked!");
  StartCoroutine(Focus(slotUID));
}

// The uid is taken by value because the coroutine outlives the call, and the row's own string may
// be gone or changed by a rebuild before it resumes.
engine::Routine UpgradeModulesPanel::Focus(std::string slotUID) {
  // The slot is looked up again after each wait, since a pointer kept across frames could outlast
  // the slot.
  const auto find = [&slotUID]() -> ZizerizModuleData* {
    const ZizerizManager* shelter = ZizerizManager::Instance();
    return shelter ? shelter->GetZizerizModuleDataByUID(slotUID) : nullptr;
  };
  ZizerizModuleData* slot = find();
  if (!slot) {
    engine::Log::Warning("[UpgradeModulesPanel]: no slot " + slotUID + " to focus");
    co_return;
  }
  const PlayerData* player = PlayerData::Instance();
  if (player && slot->Column != player->CurrentZizerizColumn) {
    // The flag is shared with the callback, which may still be held after this coroutine has
    // returned.
    auto waiting = std::make_shared<bool>(true);
    GameEvents::OnRotateZizerizToColumnWithCallback.Invoke(slot->Column, [waiting] { *waiting = false; });
    while (*waiting) {
      // The rotator gave up on the face (a refused turn): so does the focus.
      const WorldRotator* rotator = WorldRotator::Instance();
      if (rotator && !rotator->WaitingForColumn()) {
        engine::Log::Warning("[UpgradeModulesPanel]: the shelter did not turn to " + slotUID + "; no focus");
        co_return;
      }
      co_await engine::NextFrame{};
    }
  }
  if (!(slot = find())) co_return;
  GameEvents::OnMoveCameraToZizerizModule.Invoke(*slot);
  // The camera gets 0.1 s of a head start before the slot is selected.
  co_await engine::WaitForSeconds{0.1f};
  if ((slot = find())) GameEvents::OnSelectZizerizModule.Invoke(*slot);
}

}  // namespace burrow
