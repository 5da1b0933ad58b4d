/*
 * Shows the store's offers of assistant time as rows of buttons, with a countdown of the time
 * left. UpdatePanelUI matches the rows to the offers, gives each button its offer's index and
 * price and picks the wording by whether the assistant is active; Update refreshes only the
 * countdown. A press checks the player's hard currency and sends the index to the backend. Button,
 * time text and price text sit in three parallel lists, so one index must mean the same row in all
 * of them.
 */
#include "market/UIStoreAssistantPanel.h"

#include <cstdio>

#include "backend/records/ZizerizRecords.h"
#include "backend/service/IBackendService.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "player/PlayerData.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

// ---- one offer's button

void UIStoreAssistantButton::SetButton(int aID, int aPrice) {
  // The id is the offer's position in the store data and is what the purchase call sends, so it
  // must be set again whenever the offers change.
  _buttonID = aID;
  _price = aPrice;
}

void UIStoreAssistantButton::Start() {
  auto* button = GetComponent<engine::ui::Button>();
  if (!button) return;
  // The listener holds a Ref instead of a bare this, so a click that arrives after the component
  // is gone does nothing.
  button->onClick.AddListener([self = refAs<UIStoreAssistantButton>()] {
    if (self) self->ButtonPressed();
  });
}

void UIStoreAssistantButton::ButtonPressed() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  PlayerData* player = PlayerData::Instance();
  if (!player) return;
  // A balance equal to the price passes: 50 buys an offer at 50, while 49 raises the error event
  // and sends nothing.
  if (player->HardCurrency < _price) {
    GameEvents::OnErrorHardCurrencyNotEnough.Invoke();
    return;
  }
  const std::shared_ptr<IBackendService> service = player->BackendService();
  if (!service) return;
  // The service applies an accepted reply itself, the panel's new layout included.
  service->BuyAssistantTime(_buttonID).Forget();
}

// ---- the panel

UIStoreAssistantPanel* UIStoreAssistantPanel::Instance() { return _instance.get(); }

void UIStoreAssistantPanel::Awake() {
  if (_instance && _instance.get() != this) {
    engine().DestroyImmediate(gameObject());
    return;
  }
  _instance = refAs<UIStoreAssistantPanel>();
}

void UIStoreAssistantPanel::OnDestroy() {
  // A duplicate removed in Awake also ends up here and must leave the first panel registered.
  if (_instance.get() == this) _instance = {};
}

void UIStoreAssistantPanel::Init() { UpdatePanelUI(); }

void UIStoreAssistantPanel::DropRow(size_t index) {
  // Each list is checked on its own because their lengths may differ. Erasing moves later rows
  // down by one, so the three lists have to drop the same index together.
  if (index < _buyButtons.size()) {
    if (UIStoreAssistantButton* button = _buyButtons[index].get()) engine().Destroy(button->gameObject());
    _buyButtons.erase(_buyButtons.begin() + static_cast<std::ptrdiff_t>(index));
  }
  if (index < _timeTexts.size()) _timeTexts.erase(_timeTexts.begin() + static_cast<std::ptrdiff_t>(index));
  if (index < _priceTexts.size()) _priceTexts.erase(_priceTexts.begin() + static_cast<std::ptrdiff_t>(index));
}

void UIStoreAssistantPanel::MatchRows(size_t offers) {
  while (_buyButtons.size() > offers) DropRow(_buyButtons.size() - 1);
  while (_buyButtons.size() < offers) {
    // Without a usable template no row is made, and the error branch below handles it.
    engine::GameObject* row = !_rowTemplate.empty() && engine().HasTemplate(_rowTemplate)
                                  ? engine().Instantiate(_rowTemplate)
                                  : nullptr;
    UIStoreAssistantButton* button = row ? row->GetComponent<UIStoreAssistantButton>() : nullptr;
    if (!button) {
      if (row) engine().DestroyImmediate(*row);
      engine::Log::Error("The assistant panel has " + std::to_string(_buyButtons.size()) + " rows for " +
                         std::to_string(offers) + " offers: the others are not shown");
      // Retrying would fail the same way and the list wouldn't grow, so the loop has to end here.
      break;
    }
    engine::GameObject* under = _rowsParent ? _rowsParent.get() : gameObject().parent();
    row->SetParent(under ? under : &gameObject());
    row->set_name("Offer " + std::to_string(_buyButtons.size()));
    _buyButtons.push_back(button->refAs<UIStoreAssistantButton>());
    _timeTexts.push_back(button->_timeText);
    _priceTexts.push_back(button->_priceText);
  }
}

void UIStoreAssistantPanel::UpdatePanelUI() {
  const auto& offers = TitleData::storeData.assistantStoreData;
  MatchRows(offers.size());
  const int64_t now = _serverClock ? _serverClock() : MyProfile::ServerNow();
  // At the exact expiration time the assistant counts as inactive, which agrees with the test in
  // Update.
  const bool active = now < PlayerProfile::assistantData.expiration;
  // Rows can be fewer than offers when one couldn't be created, so both sizes bound the loop.
  for (size_t i = 0; i < _buyButtons.size() && i < offers.size(); ++i) {
    const titledata::AssistantStoreData& offer = offers[i];
    if (UIStoreAssistantButton* button = _buyButtons[i].get()) button->SetButton(static_cast<int>(i), offer.price);
    if (i < _priceTexts.size() && _priceTexts[i]) _priceTexts[i]->text = std::to_string(offer.price);
    if (i < _timeTexts.size() && _timeTexts[i]) {
      _timeTexts[i]->text =
          std::string(active ? "Expand for <b>" : "Buy for <b>") + std::to_string(offer.duration) + " DAYS</b>";
    }
  }
  if (engine::GameObject* container = _timeLeftContainer.get()) {
    if (container->activeSelf() != active) container->SetActive(active);
  }
}

// Gives days, hours, minutes and seconds; days aren't wrapped and part seconds are dropped. For
// 93,784,000 ms, seconds is 93,784 and the result "01:02:03:04".
std::string UIStoreAssistantPanel::FormatTimeLeft(int64_t ms) {
  const int64_t seconds = ms / 1000;
  char text[48];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld:%02lld", static_cast<long long>(seconds / 86'400),
                static_cast<long long>(seconds / 3600 % 24), static_cast<long long>(seconds / 60 % 60),
                static_cast<long long>(seconds % 60));
  return text;
}

// Past the end the text keeps its last value: the state changes only with a new layout.
void UIStoreAssistantPanel::Update() {
  // The profile is needed only as a source of time, so a clock that has been set works without
  // one.
  if (!_serverClock && !MyProfile::Instance()) return;
  const int64_t now = _serverClock ? _serverClock() : MyProfile::Instance()->playfabTimestamp();
  const int64_t expiration = PlayerProfile::assistantData.expiration;
  if (now >= expiration || !_timeLeftText) return;
  _timeLeftText->text = FormatTimeLeft(expiration - now);
}

}  // namespace burrow
