#pragma once

#include <string>

#include "backend/records/PvpPlayerRecords.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Text;
}

namespace burrow {

class PvpPoints;

// A player's or an opponent's raid card: level, name, squad power, points, the coins a raid
// would take and, on an opponent's card, the points at stake. The HUD's profile plate is one.
class PvpPlayerDataDisplay : public engine::Component {
 public:
  // Set in the scene; any may be absent, and an absent one is skipped.
  engine::Ref<engine::ui::Text> _txtLevel;
  engine::Ref<engine::ui::Text> _txtName;
  engine::Ref<engine::ui::Text> _txtSquadPower;
  engine::Ref<engine::ui::Text> _txtPoints;
  engine::Ref<engine::ui::Text> _txtFoodReward;
  engine::Ref<engine::ui::Text> _txtCashReward;
  engine::Ref<engine::ui::Text> _txtGoldReward;
  engine::Ref<PvpPoints> vsPvpPoints;
  // The words around the level and the points (the plate reads "Level 7", "1,000 points").
  std::string levelPrefix;
  std::string pointsSuffix;

  // Fills the card from the record; the points at stake only with `showVsPvpPoints`.
  void Setup(const pvp::PvpPlayerData& data, bool showVsPvpPoints);
  // The name as typed: tags in it are shown, not read.
  void UpdatePlayerNameText(const std::string& name);
  // A name from outside with each tag broken, so the text reads as typed.
  static std::string AsTyped(const std::string& name);
  static constexpr const char* kZeroWidthSpace = "\u200B";

  // A plate of the level, the name and the points under `parent`.
  static PvpPlayerDataDisplay& Build(engine::GameObject& parent, const std::string& name);
};

}  // namespace burrow
