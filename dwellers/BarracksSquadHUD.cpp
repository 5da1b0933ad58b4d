/*
 * Draws three barracks and population widgets from game data when events report a change. The two
 * counters keep no totals of their own: each update reads the managers again, so a repeated event
 * does no harm. The revive panel instead remembers the dweller it was given and matches later
 * events against it. Each widget subscribes in Awake with itself as the owner and unsubscribes in
 * OnDestroy, and the two lists must stay in step.
 */
#include "dwellers/BarracksSquadHUD.h"

#include <string>

#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/Engine.h"
#include "player/PlayerData.h"

namespace burrow {

// ---- a place

void BarrackSquadSlot::ShowFull(const engine::ui::SpriteRef& icon, bool isDead) {
  // Sets the unit icon and the lock together, as the other two Show methods do, so a place can
  // change from one look to another without a reset in between. Both icons are optional.
  if (_unitIcon) {
    _unitIcon->sprite = icon;
    _unitIcon->gameObject().SetActive(true);
    _unitIcon->set_enabled(true);
    _unitIcon->color = isDead ? _colorDisable : _colorEnable;
  }
  if (_lockIcon) _lockIcon->gameObject().SetActive(false);
}

void BarrackSquadSlot::ShowEmpty(const engine::ui::SpriteRef& icon) {
  if (_unitIcon) {
    _unitIcon->sprite = icon;
    _unitIcon->gameObject().SetActive(true);
    _unitIcon->set_enabled(true);
    // An empty place differs from a living unit by this colour alone when the same sprite is
    // passed, and it has the same tint as a dead one.
    _unitIcon->color = _colorDisable;
  }
  if (_lockIcon) _lockIcon->gameObject().SetActive(false);
}

void BarrackSquadSlot::ShowLock() {
  if (_unitIcon) _unitIcon->gameObject().SetActive(false);
  if (_lockIcon) _lockIcon->gameObject().SetActive(true);
}

// ---- the barracks widget

void BarracksSquadHUD::Awake() {
  // These events may arrive before Init has supplied the room data; UpdateInfo returns early in
  // that case.
  GameEvents::OnBarracksDwellersHasChanged.Add(this, &BarracksSquadHUD::UpdateInfo);
  SquadTeamUnitsManager::OnInit.Add(this, &BarracksSquadHUD::UpdateInfo);
  SquadTeamUnitsManager::OnDwellerRemovedFromBarracks.Add(this, &BarracksSquadHUD::UpdateInfo);
  SquadTeamUnitsManager::OnNewDwellerMovedToBarracks.Add(this, &BarracksSquadHUD::UpdateInfo);
  GameEvents::OnScreenHasChanged.Add(this, &BarracksSquadHUD::ScreenChanged);
}

// A handler left behind here would still be called on a widget that is gone.
void BarracksSquadHUD::OnDestroy() {
  GameEvents::OnBarracksDwellersHasChanged.Remove(this, &BarracksSquadHUD::UpdateInfo);
  SquadTeamUnitsManager::OnInit.Remove(this, &BarracksSquadHUD::UpdateInfo);
  SquadTeamUnitsManager::OnDwellerRemovedFromBarracks.Remove(this, &BarracksSquadHUD::UpdateInfo);
  SquadTeamUnitsManager::OnNewDwellerMovedToBarracks.Remove(this, &BarracksSquadHUD::UpdateInfo);
  GameEvents::OnScreenHasChanged.Remove(this, &BarracksSquadHUD::ScreenChanged);
}

void BarracksSquadHUD::ScreenChanged(ScreenType screen) {
  // Redraws on entering this screen, which picks up changes that none of the other subscribed
  // events announced.
  if (screen == ScreenType::ZIZERIZ) UpdateInfo();
}

void BarracksSquadHUD::Init(std::shared_ptr<ZizerizModuleData> barracksData) {
  _barracksData = std::move(barracksData);
  // The layout is built only while there are no places, so a later Init with another room reuses
  // them and just redraws.
  if (_slots.empty() && buildLayout) buildLayout(*this);
  UpdateInfo();
}

void BarracksSquadHUD::UpdateInfo() {
  if (!_barracksData) return;
  const SquadTeamUnitsManager* squad = SquadTeamUnitsManager::Instance();
  // Without a manager the squad counts as empty, and the places up to the capacity are still
  // drawn.
  const int members = squad ? static_cast<int>(squad->AllUnits().size()) : 0;
  const int capacity = _barracksData->GetCurrentLevelData().dwellersCapacity;
  if (_txtAmount) _txtAmount->text = "[" + std::to_string(members) + "/" + std::to_string(capacity) + "]";
  for (size_t i = 0; i < _slots.size(); ++i) {
    BarrackSquadSlot* place = _slots[i].get();
    if (!place) continue;
    const int index = static_cast<int>(i);
    // With 2 members, a capacity of 4 and 6 places, indexes 0 and 1 are full, 2 and 3 empty, 4 and
    // 5 locked. Membership is tested before capacity, so with 5 members and the same capacity
    // index 4 shows a unit and not a lock.
    if (index < members) {
      place->ShowFull(_unitAliveIcon, false);
    } else if (index >= capacity) {
      place->ShowLock();
    } else {
      place->ShowEmpty(_unitAliveIcon);
    }
  }
}

// ---- the population counter

void SoldiersHUD::Awake() {
  GameEvents::OnDwellersAmountHasChanged.Add(this, &SoldiersHUD::UpdateInfo);
  // The capacity follows the rooms: loaded, built and upgraded.
  GameEvents::OnInitialized.Add(this, &SoldiersHUD::UpdateInfo);
  // Adapts events that pass a module to UpdateInfo, which takes no argument and reads the total
  // capacity afresh.
  const auto roomChanged = [this](ZizerizModuleData&) { UpdateInfo(); };
  GameEvents::OnZizerizModuleBuildingCompleted.Add(this, roomChanged);
  GameEvents::OnCompleteZizerizModuleBuildingAfterLoading.Add(this, roomChanged);
  GameEvents::OnZizerizModuleRegularUpgradeCompleted.Add(this, roomChanged);
  // Only the content is hidden for the show-off; the subscriptions stay, so the figures keep
  // following events and are current when it returns.
  GameEvents::OnShowOffStarts.Add(this, [this] { layout::SetActive(_content, false); });
  GameEvents::OnStartGameFromShowOff.Add(this, [this] { layout::SetActive(_content, true); });
}

void SoldiersHUD::OnDestroy() {
  GameEvents::OnDwellersAmountHasChanged.Remove(this, &SoldiersHUD::UpdateInfo);
  GameEvents::OnInitialized.Remove(this, &SoldiersHUD::UpdateInfo);
  // Lambdas cannot be named again for a matching Remove, so these handlers are dropped by their
  // owner.
  GameEvents::OnZizerizModuleBuildingCompleted.RemoveAll(this);
  GameEvents::OnCompleteZizerizModuleBuildingAfterLoading.RemoveAll(this);
  GameEvents::OnZizerizModuleRegularUpgradeCompleted.RemoveAll(this);
  GameEvents::OnShowOffStarts.RemoveAll(this);
  GameEvents::OnStartGameFromShowOff.RemoveAll(this);
}

void SoldiersHUD::UpdateInfo() {
  const DwellersManager* roster = DwellersManager::Instance();
  const int count = roster ? static_cast<int>(roster->AllDwellersUID.size()) : 0;
  const PlayerData* player = PlayerData::Instance();
  const int capacity = player ? player->ZizerizDwellersCapacity() : 0;
  if (_txtTeamUnitsAmount) _txtTeamUnitsAmount->text = std::to_string(count) + "/" + std::to_string(capacity);
  // A capacity of 0 would divide by zero: the bar stays empty.
  if (_imgProgressBarFill) {
    // The casts come before the division because whole numbers would lose the fraction: 30 of 40
    // gives 0.75, not 0.
    _imgProgressBarFill->set_fillAmount(capacity > 0 ? static_cast<float>(count) / static_cast<float>(capacity) : 0.0f);
  }
}

// ---- the revive panel

void ReviveDeadUnitPanel::Awake() {
  GameEvents::OnInitialized.Add(this, &ReviveDeadUnitPanel::Initialized);
  GameEvents::OnDwellerWasRevived.Add(this, &ReviveDeadUnitPanel::DwellerWasRevived);
}

void ReviveDeadUnitPanel::OnDestroy() {
  GameEvents::OnInitialized.Remove(this, &ReviveDeadUnitPanel::Initialized);
  GameEvents::OnDwellerWasRevived.Remove(this, &ReviveDeadUnitPanel::DwellerWasRevived);
}

// The cost is written when the game data is ready and not on each ShowDweller, so a later change
// to it would need another update.
void ReviveDeadUnitPanel::Initialized() {
  const PlayerData* player = PlayerData::Instance();
  if (_txtCost && player) _txtCost->text = std::to_string(player->GameData.costToReviveUnits);
}

void ReviveDeadUnitPanel::ShowButton(bool shown) {
  if (!_btnRevive) return;
  _btnRevive->interactable = shown;
  _btnRevive->gameObject().SetActive(shown);
}

// Clearing the reference after the destroy lets this be called again, or with no effect playing,
// without any action.
void ReviveDeadUnitPanel::DestroyEffect() {
  if (_currentVFX) engine().Destroy(*_currentVFX);
  _currentVFX = {};
}

// Passing null is allowed: it hides the button and makes Revive do nothing. The old effect is
// removed so that it does not carry over to the next dweller shown.
void ReviveDeadUnitPanel::ShowDweller(std::shared_ptr<UnitInfoData> dwellerData) {
  _data = std::move(dwellerData);
  ShowButton(_data && _data->IsSquadTeamMemberDead);
  DestroyEffect();
}

// Only sends the request. The button and effect change when OnDwellerWasRevived comes back with
// the same UID, so a request that is not fulfilled leaves the panel as it was.
void ReviveDeadUnitPanel::Revive() {
  if (_data) GameEvents::OnReviveDweller.Invoke(_data->UID);
}

void ReviveDeadUnitPanel::DwellerWasRevived(const std::string& dwellerUID) {
  // The panel may have moved on to another dweller by the time of the event, so a revival with a
  // different UID is ignored.
  if (!_data || _data->UID != dwellerUID) return;
  ShowButton(false);
  if (_vfxRevive.empty()) return;
  if (engine::GameObject* effect = engine().Instantiate(_vfxRevive)) {
    if (_vfxContainer) effect->SetParent(_vfxContainer.get());
    // Kept so that ShowDweller can end the effect early; otherwise the delayed Destroy below
    // removes it.
    _currentVFX = effect->ref();
    engine().Destroy(*effect, 3.0f);
  }
}

}  // namespace burrow
