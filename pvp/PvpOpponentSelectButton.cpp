/*
 * Ties one opponent record and one click callback to a card. Setup stores both, fills the details
 * and activates the object; a press of the button then hands the card to the callback, and
 * TearDown drops both and hides it. Holding a record is what marks the card as in use, so
 * PlayerData throws outside the span between Setup and TearDown.
 */
#include "pvp/PvpOpponentSelectButton.h"

#include <stdexcept>
#include <utility>

#include "engine/Log.h"
#include "engine/ui/Controls.h"
#include "pvp/PvpPlayerDataDisplay.h"

namespace burrow {

void PvpOpponentSelectButton::Awake() {
  if (engine::ui::Button* button = selectButton.get()) {
    const engine::Ref<PvpOpponentSelectButton> self = refAs<PvpOpponentSelectButton>();
    _listener = button->onClick.AddListener([self] {
      if (self) self->Click();
    });
  }
}

void PvpOpponentSelectButton::OnDestroy() {
  // Zero stands for no listener, so an id is handed back only if Awake obtained one.
  if (engine::ui::Button* button = selectButton.get(); button && _listener) button->onClick.RemoveListener(_listener);
  _listener = 0;
}

void PvpOpponentSelectButton::Click() {
  // The callback may tear the card down: it runs on its own copy.
  if (Clicked callback = OnButtonClicked) callback(*this);
}

void PvpOpponentSelectButton::Setup(const pvp::PvpPlayerData& data, Clicked callback) {
  playerData = data;
  OnButtonClicked = std::move(callback);
  if (PvpPlayerDataDisplay* card = details.get()) card->Setup(data, false);
  gameObject().SetActive(true);
}

void PvpOpponentSelectButton::TearDown() {
  playerData.reset();
  OnButtonClicked = nullptr;
  gameObject().SetActive(false);
}

const pvp::PvpPlayerData& PvpOpponentSelectButton::PlayerData() const {
  if (!playerData) {
    engine::Log::Error("Player Data is null!");
    throw std::logic_error("Player Data is null!");
  }
  return *playerData;
}

void PvpOpponentSelectButton::ToggleInteractable(bool interactable) {
  if (engine::ui::Button* button = selectButton.get()) button->interactable = interactable;
}

void PvpOpponentSelectButton::ChangeBorderState(bool shown) {
  if (engine::GameObject* border = _selectedBorder.get()) border->SetActive(shown);
}

}  // namespace burrow
