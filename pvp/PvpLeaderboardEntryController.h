#pragma once

#include <string>

#include "backend/records/PvpPlayerRecords.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Text;
}

namespace burrow {

// One row of the leaderboard: rank, its change since the last look, name and points.
class PvpLeaderboardEntryController : public engine::Component {
 public:
  // Set in the scene; an absent one is skipped.
  engine::Ref<engine::ui::Text> placeText;
  engine::Ref<engine::ui::Text> placementDeltaText;
  engine::Ref<engine::GameObject> upArrow;
  engine::Ref<engine::GameObject> downArrow;
  engine::Ref<engine::ui::Text> playerNameText;
  engine::Ref<engine::ui::Text> playerAllianceText;
  engine::Ref<engine::ui::Text> pvpPointsText;

  // `place` is 0-based; a positive delta is a climb. An empty name gets a fresh bot name.
  void Setup(int place, int placeDelta, const std::string& playerName, int pvpPoints,
             const std::string& allianceName);
  void Setup(const pvp::PlayerLeaderboardEntry& entry, int placeDelta);

  // A stored name without its two-letter country at the end; a shorter one whole.
  static std::string ShownName(const std::string& storedName);
};

}  // namespace burrow
