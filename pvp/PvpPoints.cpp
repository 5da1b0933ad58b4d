#include "pvp/PvpPoints.h"

#include "core/Utils.h"
#include "engine/ui/Graphic.h"

namespace burrow {

void PvpPoints::Setup(int playerPoints, int opponentPoints, const EloRatingSystem& elo, std::optional<bool> showWin) {
  _win = elo.WinningScore(playerPoints, opponentPoints);
  _lose = elo.LosingScore(playerPoints, opponentPoints);
  if (engine::ui::Text* t = _txtWin.get()) t->text = Utils::FormatN0(_win);
  if (engine::ui::Text* t = _txtLose.get()) t->text = Utils::FormatN0(_lose);
  if (engine::GameObject* o = _winObject.get()) o->SetActive(!showWin || *showWin);
  if (engine::GameObject* o = _loseObject.get()) o->SetActive(!showWin || !*showWin);
}

}  // namespace burrow
