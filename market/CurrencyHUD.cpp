/*
 * Draws the player's resource counters from PlayerData when the matching GameEvents fire. The
 * capped counters share one path: a change event reaches the base class, which pulls fresh values
 * through the virtual getters and redraws the amount, the capacity and the bar. Their subclasses
 * differ only in the events they hook and the fields they read. The hard currency counter holds
 * its own reference to the player data, while the gold reading keeps its own number and listens to
 * no event.
 */
#include "market/CurrencyHUD.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameEvents.h"
#include "core/Utils.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "market/TextNumericUpdateAnimated.h"
#include "player/PlayerData.h"

namespace burrow {

namespace {
// Rounds down, so a part of a unit never shows as a whole one: 99.9 reads 99.
int Floor(float value) { return static_cast<int>(std::floor(static_cast<double>(value))); }
}  // namespace

// Looks the component up on first use and keeps it. While none is found the search repeats at the
// next call, and the caller gets null.
TextNumericUpdateAnimated* CurrencyHUD::AnimatedText() {
  if (!_animatedText && currentCurrencyText) {
    if (auto* animated = currentCurrencyText->GetComponent<TextNumericUpdateAnimated>()) {
      _animatedText = animated->refAs<TextNumericUpdateAnimated>();
    }
  }
  return _animatedText.get();
}

// The getters dereference PlayerData::Instance() unchecked, so this guard has to come before both
// updates. Start comes through here too.
void CurrencyHUD::OnCurrencyHasChanged() {
  if (!PlayerData::Instance()) return;
  UpdateText();
  UpdateProgressBar();
}

// The amount is unchanged, so its count is left alone and only the capacity and the bar are
// redrawn.
void CurrencyHUD::OnMaxCapacityHasChanged(int /*maxAmount*/) {
  if (!PlayerData::Instance()) return;
  UpdateProgressBar();
}

void CurrencyHUD::UpdateText() {
  if (TextNumericUpdateAnimated* animated = AnimatedText()) animated->SetNumber(GetCurrency());
}

void CurrencyHUD::UpdateProgressBar() {
  const int amount = GetCurrency();
  const int capacity = GetMaxCapacity();
  if (maxCapacityText) maxCapacityText->text = "/" + Utils::GetKiloFormatNumber(capacity);
  if (_imgProgressBarFill) {
    // Zero capacity gives an empty bar instead of a division by zero. The ratio is not capped
    // here: 1500 over 1000 passes on 1.5.
    _imgProgressBarFill->set_fillAmount(capacity == 0 ? 0.0f : static_cast<float>(amount) / static_cast<float>(capacity));
  }
}

// Each Add needs its Remove below with the same object and handler, or the event keeps calling a
// destroyed counter.
void CurrencyHUD_SC::SubscribeToCurrency() {
  GameEvents::OnSoftCurrencyHasChanged.Add(this, &CurrencyHUD::OnCurrencyHasChanged);
  GameEvents::OnMaxSoftCurrencyCapacityChanged.Add(this, &CurrencyHUD::OnMaxCapacityHasChanged);
}
void CurrencyHUD_SC::UnsubscribeToCurrency() {
  GameEvents::OnSoftCurrencyHasChanged.Remove(this, &CurrencyHUD::OnCurrencyHasChanged);
  GameEvents::OnMaxSoftCurrencyCapacityChanged.Remove(this, &CurrencyHUD::OnMaxCapacityHasChanged);
}
int CurrencyHUD_SC::GetCurrency() const { return PlayerData::Instance()->Money; }
int CurrencyHUD_SC::GetMaxCapacity() const { return Floor(PlayerData::Instance()->MaxMoneyCapacity); }

void CurrencyHUD_Food::SubscribeToCurrency() {
  GameEvents::OnFoodHasChanged.Add(this, &CurrencyHUD::OnCurrencyHasChanged);
  GameEvents::OnMaxFoodCapacityChanged.Add(this, &CurrencyHUD::OnMaxCapacityHasChanged);
}
void CurrencyHUD_Food::UnsubscribeToCurrency() {
  GameEvents::OnFoodHasChanged.Remove(this, &CurrencyHUD::OnCurrencyHasChanged);
  GameEvents::OnMaxFoodCapacityChanged.Remove(this, &CurrencyHUD::OnMaxCapacityHasChanged);
}
// Amount and capacity are both floored before the ratio is taken, so the bar agrees with the
// numbers beside it.
int CurrencyHUD_Food::GetCurrency() const { return Floor(PlayerData::Instance()->Food); }
int CurrencyHUD_Food::GetMaxCapacity() const { return Floor(PlayerData::Instance()->MaxFoodCapacity); }

void CurrencyHUD_Gunpowder::SubscribeToCurrency() {
  GameEvents::OnGunpowderHasChanged.Add(this, &CurrencyHUD::OnCurrencyHasChanged);
  GameEvents::OnMaxGunpowderCapacityChanged.Add(this, &CurrencyHUD::OnMaxCapacityHasChanged);
}
void CurrencyHUD_Gunpowder::UnsubscribeToCurrency() {
  GameEvents::OnGunpowderHasChanged.Remove(this, &CurrencyHUD::OnCurrencyHasChanged);
  GameEvents::OnMaxGunpowderCapacityChanged.Remove(this, &CurrencyHUD::OnMaxCapacityHasChanged);
}
int CurrencyHUD_Gunpowder::GetCurrency() const { return Floor(PlayerData::Instance()->Gunpowder); }
int CurrencyHUD_Gunpowder::GetMaxCapacity() const { return Floor(PlayerData::Instance()->MaxGunpowderCapacity); }

void MainHardCurrencyHUD::Awake() {
  GameEvents::StartGame.Add(this, &MainHardCurrencyHUD::StartGame);
  GameEvents::OnHardCurrencyHasChanged.Add(this, &MainHardCurrencyHUD::HardCurrencyHasChanged);
}

void MainHardCurrencyHUD::OnDestroy() {
  GameEvents::StartGame.Remove(this, &MainHardCurrencyHUD::StartGame);
  GameEvents::OnHardCurrencyHasChanged.Remove(this, &MainHardCurrencyHUD::HardCurrencyHasChanged);
}

// Replaces whatever player HardCurrencyHasChanged picked up earlier, so the counter follows the
// game just started.
void MainHardCurrencyHUD::StartGame(PlayerData& data) {
  _playerData = data.refAs<PlayerData>();
  Write();
}

// Falls back on the global player when StartGame has not been heard yet, as when OnEnable calls
// this first. Once held, the reference is reused.
void MainHardCurrencyHUD::HardCurrencyHasChanged() {
  if (!_playerData) {
    PlayerData* player = PlayerData::Instance();
    if (!player) return;
    _playerData = player->refAs<PlayerData>();
  }
  Write();
}

void MainHardCurrencyHUD::Write() {
  if (_playerData && _txtAmount) _txtAmount->text = std::to_string(_playerData->HardCurrency);
}

void GoldContainer::AddGold(int amount) {
  _gold += amount;
  Write();
}

void GoldContainer::RemoveGold(int amount) {
  // The upper bound stops a negative amount from adding gold: 12000 less -50 would be 12050 and
  // stays 12000. Taking at least 0 for it keeps the bounds in the order std::clamp requires.
  _gold = std::clamp(_gold - amount, 0, std::max(_gold, 0));
  Write();
}

void GoldContainer::Write() {
  if (_txtGold) _txtGold->text = std::to_string(_gold);
}

}  // namespace burrow
