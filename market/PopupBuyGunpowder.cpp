/*
 * Turns a gunpowder shortage into an offer priced by the player's own conversion. A buy ends in a
 * trip to the market, a capacity warning or a purchase event, and the offer closes in each case.
 */
#include "market/PopupBuyGunpowder.h"

#include <cmath>

#include "core/GameEvents.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

void PopupBuyGunpowder::Awake() {
  PopupBuyResource::Awake();
  GameEvents::OnGunpowderNotEnough.Add(this, [this](float needed) { GunpowderNotEnough(needed); });
}

void PopupBuyGunpowder::OnDestroy() {
  PopupBuyResource::OnDestroy();
  GameEvents::OnGunpowderNotEnough.RemoveAll(this);
}

void PopupBuyGunpowder::GunpowderNotEnough(float amountNeeded) {
  const int amount = static_cast<int>(std::ceil(amountNeeded));
  const PlayerData* player = Player();
  Open(amount, player ? player->GetConversionHCtoGunpowder(amount) : 0);
}

void PopupBuyGunpowder::Buy() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  const PlayerData* player = Player();
  if (player && !SentToTheMarket(MarketFocusType::GUNPOWDER)) {
    // Checked only once the player can pay. Filling the store exactly is allowed: with room for
    // 500, 450 and 50 more are bought, while 451 and 50 more raise the warning.
    if (player->Gunpowder + static_cast<float>(_amount) > player->MaxGunpowderCapacity) {
      GameEvents::OnMaxCapacityWillBeSurpased.Invoke(ZizerizModuleSettingData::ZizerizModuleResources::GUNPOWDER);
    } else {
      GameEvents::OnBuyGunpowderWithHardCurrency.Invoke(_amount, _amountHC, nullptr);
    }
  }
  Hide();
}

}  // namespace burrow
