/*
 * Runs one slot of the building market: it draws the room, its price, build time and built count,
 * and turns a tap into building mode, an offer to cover missing money, or an event saying why
 * building cannot start. Initialized hands over the player and market; LoadInformation then
 * redraws everything from _data when the slot is enabled or the market opens, while narrower
 * handlers update single parts in between. OpenBuildingMode is a coroutine with waits, so
 * _openingBuildingMode keeps both its callers from starting it twice. In the tutorial, button
 * locks and _ftueState limit what can be tapped.
 */
#include "market/SlotMarketBuilding.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <type_traits>

#include "backend/records/GameUiTypes.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "market/MarketManager.h"
#include "market/MarketSlotHooks.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {

constexpr int kPaidDelayMs = 100;
constexpr int kFadeMs = 100;
constexpr int kFaceTurnMs = 500;

// Game objects are switched through SetActive and components through set_enabled, chosen at
// compile time. An unassigned reference is skipped, so a slot may lack some of its parts.
template <class T>
void Show(const engine::Ref<T>& ref, bool shown) {
  if (!ref) return;
  if constexpr (std::is_same_v<T, engine::GameObject>) {
    ref->SetActive(shown);
  } else {
    ref->set_enabled(shown);
  }
}

void Write(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

template <class G>
void Colour(const engine::Ref<G>& graphic, const engine::Color& color) {
  if (graphic) graphic->color = color;
}

void Lock(const engine::Ref<engine::ui::Button>& button, bool locked) {
  if (button) button->interactable = !locked;
}

// Works byte by byte. The unsigned char parameter matters, as std::toupper is undefined for the
// negative values a plain char can hold.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

// The events are static and the handlers capture this, so each one must be taken off before the
// slot goes. Lambdas are removed by owner, so an event added here also needs its RemoveAll(this)
// in OnDestroy.
void SlotMarketBuilding::Awake() {
  GameEvents::OnZizerizModuleRegularUpgradeCompleted.Add(this, [this](ZizerizModuleData& room) { CommandCenterCheck(room); });
  GameEvents::OnZizerizModuleInstantUpgrade.Add(this, [this](ZizerizModuleData& room, int) { CommandCenterCheck(room); });
  GameEvents::OnZizerizModuleSpeedUpUpgrade.Add(this, [this](ZizerizModuleData& room, int) { CommandCenterCheck(room); });
  // Only the cost background depends on the player's money, so a full redraw is not needed.
  GameEvents::GenerateGold.Add(this, [this](int) { RecolourCost(); });
  GameEvents::OnOpenMarket.Add(this, [this](MarketFocusType) {
    if (Ready()) LoadInformation();
  });
  GameEvents::OnCloseMarket.Add(this, [this] {
    Show(_infoPanel, false);
    // Clears the mark in the data only; the badge on screen follows at the next LoadInformation.
    if (_data) _data->HasUpdates = false;
  });
  GameEvents::OnZizerizModuleStartBuildingDone.Add(this, [this](ZizerizModuleData& room) { StartBuilding(room); });
  GameEvents::OnFTUEStepWasCompleted.Add(this, [this] { FTUEResetState(); });
  TutorialState::OnCompleted.Add(this, [this] { FTUEResetState(); });
  GameEvents::OnSlotMarketUpdated.Add(this, [this](SlotMarketData& data) { UpdateSlotMarketData(data); });
}

void SlotMarketBuilding::OnDestroy() {
  GameEvents::OnZizerizModuleRegularUpgradeCompleted.RemoveAll(this);
  GameEvents::OnZizerizModuleInstantUpgrade.RemoveAll(this);
  GameEvents::OnZizerizModuleSpeedUpUpgrade.RemoveAll(this);
  GameEvents::GenerateGold.RemoveAll(this);
  GameEvents::OnOpenMarket.RemoveAll(this);
  GameEvents::OnCloseMarket.RemoveAll(this);
  GameEvents::OnZizerizModuleStartBuildingDone.RemoveAll(this);
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
  TutorialState::OnCompleted.RemoveAll(this);
  GameEvents::OnSlotMarketUpdated.RemoveAll(this);
  if (MarketManager* market = _marketManager.get()) market->OnTabChanged.RemoveAll(this);
}

void SlotMarketBuilding::OnEnable() {
  if (Ready()) LoadInformation();
}

// _data must be assigned before this call, as without it or its settings the slot logs an error
// and draws nothing. Calling it again is allowed: the old market's tab handler is removed first,
// so handlers do not pile up.
void SlotMarketBuilding::Initialized(PlayerData* playerData, MarketManager* marketManager) {
  _playerData = playerData;
  if (MarketManager* market = _marketManager.get()) market->OnTabChanged.RemoveAll(this);
  _marketManager = marketManager ? marketManager->refAs<MarketManager>() : engine::Ref<MarketManager>();
  // A tab switch hides the information panel.
  if (marketManager) marketManager->OnTabChanged.Add(this, [this] { Show(_infoPanel, false); });
  if (!_data) {
    engine::Log::Error("<color=red>Slot market building doesn't have data assigned</color>");
    return;
  }
  if (!_data->SettingsData) {
    engine::Log::Error("<color=red>Slot market building '" + _data->UID + "' doesn't have settings data assigned</color>");
    return;
  }
  if (_playerData) LoadInformation();
}

// ---- display

std::string SlotMarketBuilding::BuildTimeText(int seconds) {
  // Minutes are not carried into hours: 125 seconds reads "2m 5s" and 3725 reads "62m 5s".
  const int minutes = seconds / 60;
  return std::to_string(minutes) + "m " + std::to_string(seconds - 60 * minutes) + "s";
}

// A slot without data counts as not locked, yet Available is false for it too. With a required
// level of 3, a Command Center at 2 locks the slot and one at 3 opens it.
bool SlotMarketBuilding::Locked() const {
  return _data && MarketSlotHooks::CommandCenterLevel() < _data->CommandCenterLevelRequired;
}

bool SlotMarketBuilding::Available() const { return _data && !Locked() && _data->AmountBuilt < _data->AmountCap; }

// Redraws the whole slot and closes its information panel.
void SlotMarketBuilding::LoadInformation() {
  if (!_data || !_data->SettingsData) return;
  const ZizerizModuleSettingData& room = *_data->SettingsData;
  const bool locked = Locked();
  // Not simply the opposite of locked: an unlocked slot with 3 of 3 built is neither, so it shows
  // its footer but no lock panel and no available panel.
  const bool available = Available();
  Write(_txtTitle, Upper(room.DisplayName));
  Write(_txtDescription, room.ShortInfo);
  Colour(_txtTitle, available ? _colorEnable : _colorDisable);
  Colour(_txtDescription, available ? _colorEnable : _colorDisable);
  if (_imgPreview) _imgPreview->sprite = engine::ui::SpriteRef(_data->SettingsData, &room.PicPreview);
  Show(_imgPreviewMask, available);
  Show(_infoPanel, false);
  Write(_txtInfo, room.Description);
  Write(_txtRequiredLevel, "Level " + std::to_string(_data->CommandCenterLevelRequired));
  Write(_txtRequiredModule, "Command Center required");
  Show(_lockPanel, locked);
  Write(_txtTimer, BuildTimeText(_data->BuildingTime));
  Write(_txtCost, std::to_string(_data->Cost));
  Write(_txtBuiltCap, std::to_string(_data->AmountBuilt) + "/" + std::to_string(_data->AmountCap));
  const engine::Color& counting = available ? _colorAvailableEnable : _colorAvailableDisable;
  Colour(_txtTimer, counting);
  Colour(_txtBuiltCap, counting);
  Colour(_imgTimerIcon, counting);
  Show(_footerCanvas, !locked);
  RecolourCost();
  Show(_availablePanel, available);
  Show(_hasUpdates, _data->HasUpdates);
}

void SlotMarketBuilding::RecolourCost() {
  if (!_data || !_playerData) return;
  // Money equal to the cost is enough, matching the test in Select.
  Colour(_imgCostBackground, _playerData->Money < _data->Cost ? _colorCostDisable : _colorCostEnable);
}

void SlotMarketBuilding::CommandCenterCheck(ZizerizModuleData& room) {
  if (!_data || !_data->SettingsData) return;
  if (room.Type() != ZizerizModuleSettingData::ZizerizModuleTypes::COMMAND_CENTER) return;
  const bool locked = Locked();
  Show(_lockPanel, locked);
  RecolourCost();
  // The cap is not looked at here: the next opening's refresh shows it.
  Show(_availablePanel, !locked);
  GameEvents::OnSlotMarketAvailable.Invoke(*_data);
  GameEvents::OnNewAlert.Invoke(AlertType::SLOT_MARKET_AVAILABLE);
}

void SlotMarketBuilding::StartBuilding(ZizerizModuleData& room) {
  // The event is raised for whichever room was started, so slots selling another module ignore it.
  if (!_data || _data->ModuleUID != room.SettingsDataUID) return;
  Write(_txtBuiltCap, std::to_string(_data->AmountBuilt) + "/" + std::to_string(_data->AmountCap));
}

// Copies the new values into the existing object, so others sharing _data see them as well.
// Nothing is redrawn here, and data for another slot, or this very object, is passed over.
void SlotMarketBuilding::UpdateSlotMarketData(SlotMarketData& data) {
  if (!_data || _data->UID != data.UID || _data.get() == &data) return;
  *_data = data;
}

// ---- selection

void SlotMarketBuilding::Select() {
  if (!_data || !_data->SettingsData) return;
  // Building mode is on its way: a second tap would start it twice.
  if (_openingBuildingMode) return;
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  if (_data->AmountBuilt == _data->AmountCap) {
    GameEvents::OnSlotReachedMaxCap.Invoke(*_data);
    return;
  }
  engine::Log::Info("Select Slot '" + _data->SettingsData->DisplayName + "'");
  if (!MarketSlotHooks::ThereIsSpaceForBuilding()) {
    GameEvents::OnTryingBuildingNewModuleButNotSpaceAvailable.Invoke();
    return;
  }
  // A tap that got past the cap and space checks counts as having seen the news, even if the level
  // or the money then stops it.
  _data->HasUpdates = false;
  Show(_hasUpdates, false);
  if (Locked()) {
    GameEvents::OnZizerizModuleLevelRequired.Invoke("Command Center", _data->CommandCenterLevelRequired);
  } else if (_playerData && _playerData->Money < _data->Cost) {
    OfferMissingSoftCurrency();
  } else {
    OpenBuildingMode(0).Forget();
  }
  TutorialCheck();
}

void SlotMarketBuilding::OfferMissingSoftCurrency() {
  // Above zero, because Select comes here only when Money is below Cost: a cost of 500 with 320 in
  // hand gives 180. The conversion below fills in the hard currency price for that amount.
  const int missing = _data->Cost - _playerData->Money;
  int totalSC = 0;
  int priceHC = 0;
  _playerData->GetConversionBetweenHCAndSC(missing, totalSC, priceHC);
  // The callback may run long after this call, so it holds a Ref and checks it rather than
  // capturing this.
  GameEvents::OnSoftCurrencyIsNotEnoughToBuyAtMarket.Invoke(
      missing, priceHC, [self = refAs<SlotMarketBuilding>()] {
        if (self) self->BuildingPaidCompleted();
      });
}

void SlotMarketBuilding::BuildingPaidCompleted() {
  // Payment arrives outside Select, so the guard is repeated here.
  if (_openingBuildingMode) return;
  engine::Log::Info("<color=green>Payment was completed</color> Start <b>building mode!</b>");
  OpenBuildingMode(kPaidDelayMs).Forget();
}

engine::Task<void> SlotMarketBuilding::OpenBuildingMode(int delayMs) {
  // The market hides the slot as building mode starts: the waits outlive its activity, and
  // a slot destroyed meanwhile ends them.
  const engine::Ref<SlotMarketBuilding> self = refAs<SlotMarketBuilding>();
  // Holds its own share of the data, which keeps it alive through the waits even if the slot lets
  // go of it.
  const std::shared_ptr<SlotMarketData> data = _data;
  _openingBuildingMode = true;
  if (delayMs > 0) {
    co_await engine::Delay(delayMs);
    if (!self) co_return;
  }
  // Building happens on the ZIZERIZ screen, so from another one the view is changed first and the
  // fade given time before going on.
  if (_playerData && _playerData->CurrentScreen() != ScreenType::ZIZERIZ) {
    GameEvents::OnSelectZizerizViewButton.Invoke();
    GameEvents::OnChangeGameView.Invoke();
    MarketSlotHooks::FadeIn();
    co_await engine::Delay(kFadeMs);
    if (!self) co_return;
  }
  // Cleared before the event goes out, so the slot takes taps again once building mode has
  // started.
  _openingBuildingMode = false;
  GameEvents::OnStartBuildingMode.Invoke(*data);
  // A listener may have destroyed the slot during the event, and the lines below use its members.
  if (!self) co_return;
  TutorialCheck();
  // During the tutorial the camera is left where it is.
  if (!_playerData || _playerData->FTUEInProgress()) co_return;
  // The face in view is tried first, so the building turns only when that face has no empty
  // module.
  int face = _playerData->CurrentZizerizColumn;
  ZizerizModuleData* target = MarketSlotHooks::EmptyModuleByFace(face);
  if (!target) {
    face = MarketSlotHooks::FaceWithEmptySlot();
    // A result of -1 means no face has room; the turn and its wait are then skipped and target
    // stays null.
    if (face != -1) {
      target = MarketSlotHooks::EmptyModuleByFace(face);
      GameEvents::OnRotateZizerizToColumn.Invoke(face);
      co_await engine::Delay(kFaceTurnMs);
      if (!self) co_return;
    }
  }
  // The event takes a reference, so with no target it gets this blank module instead of a null.
  ZizerizModuleData none;
  GameEvents::OnMoveCameraToZizerizModule.Invoke(target ? *target : none);
  engine::Log::Info("<color=magenta>OpenBuildingMode</color> - current face: " + std::to_string(face) +
                    ", emptyModule: <b>" + (target ? target->UID : std::string("NO EMPTY SPACE")) + "</b>");
}

void SlotMarketBuilding::TutorialCheck() {
  // Outside a tutorial step that restricted this slot, a tap is not reported to the tutorial
  // listener.
  if (!_playerData || !_playerData->FTUEInProgress() || !_ftueState) return;
  if (auto* listener = GetComponent<FTUEElementListener>()) listener->ActionApplied();
}

// True when a refrigerator must be built before this module. The gym and the refrigerator itself
// are exempt; without the latter exemption the first refrigerator could never pass.
bool SlotMarketBuilding::CheckRefrigeratorNeed(const std::string& moduleUID) const {
  if (moduleUID == _zizerizModuleGymUID || moduleUID == _zizerizModuleRefrigeratorUID) return false;
  return !MarketSlotHooks::ModuleExists(_zizerizModuleRefrigeratorUID);
}

void SlotMarketBuilding::ShowPopupForRefrigeratorNeed() { GameEvents::OnRefrigeratorIsNeededBeforeNewRooms.Invoke(); }

// ---- information panel

void SlotMarketBuilding::ShowInfo() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  Show(_infoPanel, true);
  Show(_imgPreviewMask, true);
}

void SlotMarketBuilding::CloseInfo() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  Show(_infoPanel, false);
  Show(_imgPreviewMask, Locked() || (_data && _data->AmountCap == _data->AmountBuilt));
}

// ---- tutorial

void SlotMarketBuilding::FTUEDisableAll() {
  Lock(_btnInfo, true);
  Lock(_btnSelect, true);
  _ftueState = true;
}

// Leaves the select button usable only on the slot whose UID matches; the info button is locked on
// the matching slot as well. A slot without data counts as not matching.
void SlotMarketBuilding::RestrictTo(const char* uid) {
  Lock(_btnInfo, true);
  const bool guided = _data && _data->UID == uid;
  Lock(_btnSelect, !guided);
  if (!guided) Show(_ftueIndicator, false);
  _ftueState = true;
}

void SlotMarketBuilding::FTUEEnableFirstTrainingSlot() { RestrictTo("production_0"); }
void SlotMarketBuilding::FTUEEnableBuildGymSlot() { RestrictTo("training_0"); }

// Unlocks both buttons without looking at why they were locked, so a step that needs a restriction
// has to apply it again after this runs.
void SlotMarketBuilding::FTUEResetState() {
  Lock(_btnInfo, false);
  Lock(_btnSelect, false);
  _ftueState = false;
}

}  // namespace burrow
