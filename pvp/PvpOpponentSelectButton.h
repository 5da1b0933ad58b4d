#pragma once

#include <functional>
#include <optional>

#include "backend/records/PvpPlayerRecords.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
}

namespace burrow {

class PvpPlayerDataDisplay;

// One opponent's card on the PvP screen; a card holding a record is in use.
class PvpOpponentSelectButton : public engine::Component {
 public:
  using Clicked = std::function<void(PvpOpponentSelectButton&)>;

  // Set in the scene.
  engine::Ref<PvpPlayerDataDisplay> details;
  engine::Ref<engine::ui::Button> selectButton;
  engine::Ref<engine::GameObject> _selectedBorder;

  std::optional<pvp::PvpPlayerData> playerData;
  Clicked OnButtonClicked;

  // Keeps the record and the callback, fills the card without the points at stake, shows it.
  void Setup(const pvp::PvpPlayerData& data, Clicked callback);
  void TearDown();
  // The record; "Player Data is null!" as an error and a throw when the card holds none.
  const pvp::PvpPlayerData& PlayerData() const;
  bool IsInUse() const { return playerData.has_value(); }
  void ToggleInteractable(bool interactable);
  void ChangeBorderState(bool shown);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Click();
  uint64_t _listener = 0;
};

}  // namespace burrow
