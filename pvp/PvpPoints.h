#pragma once

#include <optional>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "pvp/EloRatingSystem.h"

namespace engine::ui {
class Text;
}

namespace burrow {

// The points a raid wins and loses, beside the squads of the pre-battle pop-up.
class PvpPoints : public engine::Component {
 public:
  // Set in the scene: each value's text and the object that shows and hides it.
  engine::Ref<engine::GameObject> _winObject, _loseObject;
  engine::Ref<engine::ui::Text> _txtWin, _txtLose;

  // showWin none: both values; true: only the win; false: only the loss.
  void Setup(int playerPoints, int opponentPoints, const EloRatingSystem& elo, std::optional<bool> showWin = std::nullopt);
  // The two values as grouped integers; the loss keeps its sign.
  void SetTexts(int winPoints, int losePoints);
  void ToggleWinLoseDisplay(std::optional<bool> showWin = std::nullopt);

  int PointsToWin() const { return _win; }
  int PointsToLose() const { return _lose; }

 private:
  int _win = 0, _lose = 0;
};

}  // namespace burrow
