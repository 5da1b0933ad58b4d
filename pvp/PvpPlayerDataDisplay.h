#pragma once

#include <string>

#include "backend/records/PvpPlayerRecords.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Text;
}

namespace burrow {

// A player's raid card: level, name and points; the HUD's profile plate is one.
class PvpPlayerDataDisplay : public engine::Component {
 public:
  // Set in the scene; any may be absent.
  engine::Ref<engine::ui::Text> _txtLevel;
  engine::Ref<engine::ui::Text> _txtName;
  engine::Ref<engine::ui::Text> _txtPoints;

  // Fills the card from the record; `showVsPvpPoints` is for the win and loss preview of an
  // opponent's card, which the plate does not show.
  void Setup(const pvp::PvpPlayerData& data, bool showVsPvpPoints);
  void UpdatePlayerNameText(const std::string& name);

  // A plate of the three texts under `parent`.
  static PvpPlayerDataDisplay& Build(engine::GameObject& parent, const std::string& name);
};

}  // namespace burrow
