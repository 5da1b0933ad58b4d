/*
 * Arrow indicators tell the player that a neighbouring face has enough produced resources to
 * collect. Awake subscribes to game events that switch the whole canvas on or off and record the
 * face a turn ended on. Update then polls the production slots of the face next to the recorded
 * one and sets the arrows on the side that points to it.
 */
#include "zizeriz/ZizerizResourceRecollectionIndicators.h"

#include <string>

#include "core/GameEvents.h"
#include "engine/ui/Canvas.h"
#include "player/InventoryEvents.h"
#include "player/PlayerData.h"
#include "zizeriz/ZizerizManager.h"

namespace burrow {

namespace {
using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
// An unassigned indicator is skipped, so callers need not check for one.
void SetShown(const engine::Ref<engine::GameObject>& indicator, bool shown) {
  if (indicator) indicator->SetActive(shown);
}
}  // namespace

void ZizerizResourceRecollectionIndicators::Awake() {
  if (auto* canvas = gameObject().GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
  GameEvents::OnEndZizerizRotation.Add(this, [this] {
    // Without a player the previous column is kept.
    if (const PlayerData* player = PlayerData::Instance()) _currentColumn = player->CurrentZizerizColumn;
    // Update writes to one side only, so arrows lit for the face just left would stay on without
    // this.
    HideAll();
  });
  GameEvents::OnScreenHasChanged.Add(this, [this](ScreenType screen) { ShowCanvas(screen == ScreenType::ZIZERIZ); });
  GameEvents::OnOpenMarket.Add(this, [this](auto&&...) { ShowCanvas(false); });
  // Closing the market restores the canvas only if the shelter screen is the current one.
  GameEvents::OnCloseMarket.Add(this, [this] { ShowCanvas(OnShelterScreen()); });
  InventoryEvents::OnOpen.Add(this, [this] { ShowCanvas(false); });
  InventoryEvents::OnClose.Add(this, [this] { ShowCanvas(OnShelterScreen()); });
}

void ZizerizResourceRecollectionIndicators::Start() { HideAll(); }

void ZizerizResourceRecollectionIndicators::OnDestroy() {
  // The handlers capture this, so every Add in Awake needs its RemoveAll here, or an event could
  // call into a destroyed object.
  GameEvents::OnEndZizerizRotation.RemoveAll(this);
  GameEvents::OnScreenHasChanged.RemoveAll(this);
  GameEvents::OnOpenMarket.RemoveAll(this);
  GameEvents::OnCloseMarket.RemoveAll(this);
  InventoryEvents::OnOpen.RemoveAll(this);
  InventoryEvents::OnClose.RemoveAll(this);
}

bool ZizerizResourceRecollectionIndicators::OnShelterScreen() const {
  // An assigned _playerData takes precedence over the global instance.
  const PlayerData* player = _playerData ? _playerData.get() : PlayerData::Instance();
  return player && player->CurrentScreen() == ScreenType::ZIZERIZ;
}

void ZizerizResourceRecollectionIndicators::RotateZizeriz(bool toLeft) {
  GameEvents::OnRotateZizerizFromIndicators.Invoke(toLeft);
  HideAll();
}

void ZizerizResourceRecollectionIndicators::HideAll() {
  // Pointers are listed because an initializer list of the refs themselves would copy each one.
  for (const auto* indicator : {&_foodIndicatorR, &_moneyIndicatorR, &_trainingIndicatorR, &_gunpowderIndicatorR,
                                &_foodIndicatorL, &_moneyIndicatorL, &_trainingIndicatorL, &_gunpowderIndicatorL}) {
    SetShown(*indicator, false);
  }
}

// A missing canvas counts as hidden, which makes Update return early.
bool ZizerizResourceRecollectionIndicators::CanvasShown() const { return _canvas && _canvas->enabled(); }

void ZizerizResourceRecollectionIndicators::ShowCanvas(bool shown) {
  if (_canvas) _canvas->set_enabled(shown);
}

void ZizerizResourceRecollectionIndicators::Update() {
  const PlayerData* player = _playerData ? _playerData.get() : PlayerData::Instance();
  const ZizerizManager* shelter = ZizerizManager::Instance();
  if (!CanvasShown() || !player || player->FTUEInProgress() || !shelter) return;
  // Face 0 looks right to face 1, face 1 left to face 0; the others look at nothing. The
  // face is the one a turn last ended on: during a turn the arrows wait.
  const int face = _currentColumn;
  if (face != 0 && face != 1) return;
  const bool right = face == 0;
  // On face 0, row 2 looks up "zizeriz_module_1_2"; on face 1 it looks up "zizeriz_module_0_2".
  const std::string prefix = right ? "zizeriz_module_1_" : "zizeriz_module_0_";
  for (int row = 0; row < 4; ++row) {
    const ZizerizModuleData* slot = shelter->GetZizerizModuleDataByUID(prefix + std::to_string(row));
    if (!slot || slot->Type() != Types::PRODUCTION) continue;
    // The threshold is inclusive: with a minimum of 10, an amount of 10 shows the arrow and 9.9
    // hides it.
    const bool shown = slot->CurrentProductionAmount >= static_cast<float>(_minProductionAmountToNotify);
    switch (slot->Resource()) {
      case Resources::FOOD: SetShown(right ? _foodIndicatorR : _foodIndicatorL, shown); break;
      case Resources::MONEY: SetShown(right ? _moneyIndicatorR : _moneyIndicatorL, shown); break;
      case Resources::GUNPOWDER: SetShown(right ? _gunpowderIndicatorR : _gunpowderIndicatorL, shown); break;
      default: break;
    }
  }
}

}  // namespace burrow
