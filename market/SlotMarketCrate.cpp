#include "market/SlotMarketCrate.h"

#include <algorithm>
#include <cmath>

#include "backend/records/SlotData.h"
#include "core/AssetManager.h"
#include "core/GameEvents.h"
#include "core/ResourceWords.h"
#include "core/Utils.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {
// The nearest tutorial listener above a slot: the crates list carries the crate step's.
FTUEElementListener* FindTutorialListener(engine::GameObject& from) {
  for (engine::GameObject* o = &from; o; o = o->parent()) {
    if (auto* listener = o->GetComponent<FTUEElementListener>()) return listener;
  }
  return nullptr;
}
}  // namespace

std::string SlotMarketCrate::CrateTitle(const std::string& type) {
  if (type == "regular") return "Daily Crate";
  if (type == "ftue") return "First Supplies Crate";
  if (type == "ads") return "Watch Ad Crate";
  return "No name";
}

std::string SlotMarketCrate::Status(const SlotCrateData& data, float remaining) {
  if (remaining > 0) return Utils::FormatTimeTwoPoints(remaining, true, true);
  if (data.Type == "ads" && data.WatchedAds < data.AdsToBeOpened) {
    return std::to_string(data.AdsToBeOpened - data.WatchedAds) + " Ads remaining";
  }
  return "OPEN";
}

void SlotMarketCrate::Awake() {
  GameEvents::OnOpenMarket.Add(this, [this](MarketFocusType) { Refresh(); });
  GameEvents::OnWatchedCrateAd.Add(this, [this](SlotCrateData& data) { WatchedAd(data); });
  GameEvents::OnFTUEStepWasCompleted.Add(this, [this] { FTUEResetState(); });
  TutorialState::OnCompleted.Add(this, [this] { FTUEResetState(); });
}

void SlotMarketCrate::OnDestroy() {
  GameEvents::OnOpenMarket.RemoveAll(this);
  GameEvents::OnWatchedCrateAd.RemoveAll(this);
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
  TutorialState::OnCompleted.RemoveAll(this);
}

SlotCrateData* SlotMarketCrate::Data() const { return _data.lock().get(); }

void SlotMarketCrate::SetData(PlayerData& player, SlotCrateData& data, float remainingTime) {
  _data.reset();
  for (const auto& slot : player.SlotsCrateData) {
    if (slot.get() == &data) _data = slot;
  }
  data.HasUpdates = false;
  _remainingTimeToBeAvailable = remainingTime;
  FinalTimer = engine().time() + remainingTime;
  Refresh();
}

void SlotMarketCrate::Refresh() {
  const SlotCrateData* data = Data();
  if (!data) return;
  if (auto* title = _txtTitle.get()) title->text = CrateTitle(data->Type);
  if (auto* status = _txtStatus.get()) status->text = Status(*data, _remainingTimeToBeAvailable);
  _shownSecond = -1;
  if (auto* icon = _imgIcon.get(); icon && data->SettingsData) {
    if (AssetManager* assets = AssetManager::Instance()) icon->sprite = assets->GetLootboxSprite(data->SettingsData->image);
  }
  if (engine::GameObject* badge = _hasUpdates.get()) badge->SetActive(data->RealRemainingTime <= 0);
}

void SlotMarketCrate::Update() {
  SlotCrateData* data = Data();
  if (!data || _remainingTimeToBeAvailable <= 0) return;
  const float duration = data->SettingsData ? static_cast<float>(data->SettingsData->duration) : 0.0f;
  _remainingTimeToBeAvailable = std::clamp(_remainingTimeToBeAvailable - engine().deltaTime(), 0.0f, duration);
  if (_remainingTimeToBeAvailable > 0) {
    // The countdown shows whole seconds: its text is written again only when one has passed.
    const int second = static_cast<int>(std::floor(_remainingTimeToBeAvailable));
    if (second == _shownSecond) return;
    _shownSecond = second;
    if (auto* status = _txtStatus.get()) status->text = Status(*data, _remainingTimeToBeAvailable);
    return;
  }
  // Openable as far as its time goes.
  const bool advertsDone = data->WatchedAds >= data->AdsToBeOpened;
  if (data->Type == "regular" || data->Type == "ftue" || advertsDone) {
    engine::Log::Info("Enable to be opened crate <b>" + data->Type + "</b> '" + gameObject().name() + "'");
    data->HasUpdates = true;
    if (engine::GameObject* badge = _hasUpdates.get()) badge->SetActive(true);
    GameEvents::OnEnabledCrateToBeOpened.Invoke(*data);
  }
  if (auto* status = _txtStatus.get()) status->text = Status(*data, 0);
}

void SlotMarketCrate::WatchedAd(const SlotCrateData& shown) {
  SlotCrateData* data = Data();
  // The pop-up shows a copy of the record: this slot's own record takes the count.
  if (!data || data->Type != shown.Type) return;
  data->WatchedAds = shown.WatchedAds;
  Refresh();
}

void SlotMarketCrate::View() {
  SlotCrateData* data = Data();
  if (!data) return;
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  data->HasUpdates = false;
  GameEvents::OnViewCrateInfo.Invoke(*data);
  if (!_ftueState) return;
  if (auto* listener = FindTutorialListener(gameObject())) listener->ActionApplied();
}

void SlotMarketCrate::FTUEEnableFirstCrate() {
  _ftueState = true;
  if (auto* button = _btnView.get()) button->interactable = true;
}

void SlotMarketCrate::FTUEDisableButtons() {
  if (auto* button = _btnView.get()) button->interactable = false;
}

void SlotMarketCrate::FTUEResetState() {
  _ftueState = false;
  if (auto* button = _btnView.get()) button->interactable = true;
}

// ---- the crate step

void MarketCratesTutorial::FTUESelectFtueCrate() {
  _ftueState = true;
  engine::GameObject* guided = nullptr;
  for (engine::GameObject* child : gameObject().children()) {
    auto* slot = child->GetComponent<SlotMarketCrate>();
    if (!slot) continue;
    const SlotCrateData* data = slot->Data();
    if (data && data->Type == "ftue") {
      slot->FTUEEnableFirstCrate();
      guided = child;
    } else {
      slot->FTUEDisableButtons();
    }
  }
  if (auto* close = _btnClose.get()) close->interactable = false;
  auto* listener = GetComponent<FTUEElementListener>();
  if (listener && guided) listener->ShowIndicatorWithPivot(*guided);
}

void MarketCratesTutorial::FTUEResetState() {
  if (!_ftueState) return;
  _ftueState = false;
  for (engine::GameObject* child : gameObject().children()) {
    if (auto* slot = child->GetComponent<SlotMarketCrate>()) slot->FTUEResetState();
  }
  if (auto* close = _btnClose.get()) close->interactable = true;
  if (auto* listener = GetComponent<FTUEElementListener>()) listener->HideIndicator();
}

// ---- lootboxes

void SlotMarketLootbox::Setup(const titledata::LootboxData& entry) {
  _data = entry;
  if (auto* title = _txtTitle.get()) title->text = entry.name;
  if (auto* price = _txtPrice.get()) {
    const titledata::MultiCurrencyCost::Price cost = entry.cost.GetCost();
    price->text = cost.success ? std::to_string(cost.cost) + " " + ResourceWords::ForCurrencyCode(cost.currency) : "FREE";
  }
}

void SlotMarketLootbox::View() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  GameEvents::OnViewLootboxInfo.Invoke(_data);
}

}  // namespace burrow
