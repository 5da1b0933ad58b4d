/*
 * Works out what a raid would win and lose from the two ratings, keeps both numbers for later
 * queries, writes them to their texts and shows one half or both.
 */
#include "pvp/PvpPoints.h"

#include "core/Utils.h"
#include "engine/ui/Graphic.h"

namespace burrow {

void PvpPoints::Setup(int playerPoints, int opponentPoints, const EloRatingSystem& elo, std::optional<bool> showWin) {
  _win = elo.WinningScore(playerPoints, opponentPoints);
  _lose = elo.LosingScore(playerPoints, opponentPoints);
  // Both texts are written even if one half is then hidden, so ToggleWinLoseDisplay can switch
  // halves later without a new calculation.
  SetTexts(_win, _lose);
  ToggleWinLoseDisplay(showWin);
}

void PvpPoints::SetTexts(int winPoints, int losePoints) {
  if (engine::ui::Text* t = _txtWin.get()) t->text = Utils::FormatN0(winPoints);
  if (engine::ui::Text* t = _txtLose.get()) t->text = Utils::FormatN0(losePoints);
}

void PvpPoints::ToggleWinLoseDisplay(std::optional<bool> showWin) {
  if (engine::GameObject* o = _winObject.get()) o->SetActive(!showWin || *showWin);
  if (engine::GameObject* o = _loseObject.get()) o->SetActive(!showWin || !*showWin);
}

}  // namespace burrow
