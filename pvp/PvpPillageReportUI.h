#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "backend/records/PvpPlayerRecords.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Canvas;
class Text;
}  // namespace engine::ui

namespace burrow {

class PvpAttackerDisplay;

// The report of the attacks on the shelter while the player was away: a row per attacker and
// the total change of the player's points; OK goes to the PvP screen.
class PvpPillageReportUI : public engine::Component {
 public:
  // Set in the scene. A new row under the rows' container.
  std::function<PvpAttackerDisplay&(engine::GameObject& parent)> attackerDisplayPrefab;
  engine::Ref<engine::GameObject> attackerDisplayContent;
  engine::Ref<engine::ui::Button> okButton, historyButton, closeButton;
  engine::Ref<engine::ui::Text> pvpPointsDeltaText;
  engine::Ref<engine::GameObject> outcomeUpArrow, outcomeDownArrow;
  // Taken from the own object when unset as it wakes.
  engine::Ref<engine::ui::Canvas> canvas;
  std::vector<engine::Ref<PvpAttackerDisplay>> attackerDisplayPool;

  // True when it opens, false when it closes.
  static inline engine::Event<bool> OnTogglePillageReport;

  void Setup(pvp::PvpResources& resources);
  void Open();
  void Close();
  bool IsShown() const;
  // The total as planned by the last fill, or as the server settled it once it has.
  int TotalShown() const { return _total; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Ok();
  void History();
  void CloseClicked();
  void OnOfflineBattlesSettled(int playersChange);
  void ShowTotal(int total);

  int _total = 0;
  // The last fill waits for the server's word on it; the server's word comes once.
  bool _awaitingSettlement = false;
  std::vector<std::pair<engine::Ref<engine::ui::Button>, uint64_t>> _listeners;
};

}  // namespace burrow
