/*
 * Turns a battle's food shortage into an offer and, on a buy, into either a trip to the market or
 * a purchase event. The offer closes on every path, and without a player the buy raises nothing.
 */
#include "market/PopupBuyFood.h"

#include <cmath>

#include "core/GameEvents.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

void PopupBuyFood::Awake() {
  PopupBuyResource::Awake();
  GameEvents::OnFoodIsNotEnoughForBattle.Add(this, [this](float needed) { FoodNotEnoughForBattle(needed); });
}

void PopupBuyFood::OnDestroy() {
  PopupBuyResource::OnDestroy();
  GameEvents::OnFoodIsNotEnoughForBattle.RemoveAll(this);
}

void PopupBuyFood::FoodNotEnoughForBattle(float amountNeeded) {
  // Rounded up so the purchase covers the need: 12.1 asks for 13.
  const int amount = static_cast<int>(std::ceil(amountNeeded));
  const PlayerData* player = Player();
  Open(amount, player ? player->GetConversionHCtoFood(amount) : 0);
}

void PopupBuyFood::Buy() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  if (Player() && !SentToTheMarket(MarketFocusType::GOLD)) {
    GameEvents::OnBuyFoodWithHardCurrency.Invoke(_amount, _amountHC, nullptr);
  }
  Hide();
}

}  // namespace burrow
