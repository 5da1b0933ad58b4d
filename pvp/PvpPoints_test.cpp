// The raid's points beside the squads: the Elo arithmetic the server settles with, and which
// of the two values the widget shows.

#include "pvp/PvpPoints.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Graphic.h"

namespace burrow {
namespace {

TEST(EloRatingSystemTest, WinsAndLossesFollowTheChanceOfWinning) {
  struct Case {
    float score;
    int mine, theirs, win, lose;
  };
  for (const Case& c : std::vector<Case>{{25, 1000, 1000, 12, -12},  // 12.5 both ways: halves go to even
                                         {27, 1000, 1000, 14, -14},  // 13.5: to even, upwards
                                         {32, 1000, 1200, 24, -8},   // the stronger opponent pays more
                                         {32, 1200, 1000, 8, -24},
                                         {32, 1000, 1000, 16, -16},
                                         {32, 1200, 1100, 12, -20}}) {
    const EloRatingSystem elo(400, c.score);
    EXPECT_EQ(elo.WinningScore(c.mine, c.theirs), c.win) << c.score << ": " << c.mine << " vs " << c.theirs;
    EXPECT_EQ(elo.LosingScore(c.mine, c.theirs), c.lose) << c.score << ": " << c.mine << " vs " << c.theirs;
  }
  EXPECT_NEAR(EloRatingSystem(400, 32).MyWinningChance(1000, 1200), 0.2403f, 1e-4f);
  EXPECT_FLOAT_EQ(EloRatingSystem(400, 32).MyWinningChance(1000, 1000), 0.5f);
  // The record of a raid carries the factors unchanged and the ratings in order.
  const EloRatingSystem::EloInfo info = EloRatingSystem(400, 32).GetEloInfo(1000, 1200);
  EXPECT_EQ(info.smoothFactor, 400);
  EXPECT_EQ(info.scoreFactor, 32);
  EXPECT_EQ(info.attackerRating, 1000);
  EXPECT_EQ(info.targetRating, 1200);
  // Without a smooth factor the chance is even rather than a division by zero.
  EXPECT_EQ(EloRatingSystem(0, 32).WinningScore(1000, 2000), 16);
}

TEST(PvpPointsTest, ShowsBothValuesOrOnlyTheOneAskedFor) {
  engine::Engine engine;
  engine::GameObject& o = engine.CreateObject("Points");
  auto& points = o.AddComponent<PvpPoints>();
  auto part = [&](const char* name) {
    engine::GameObject& p = engine.CreateObject(name);
    p.SetParent(&o);
    return p.ref();
  };
  points._winObject = part("Win");
  points._loseObject = part("Lose");
  points._txtWin = points._winObject->AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
  points._txtLose = points._loseObject->AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
  const EloRatingSystem elo(400, 2000);
  struct Case {
    std::optional<bool> showWin;
    bool win, lose;
  };
  for (const Case& c : std::vector<Case>{{std::nullopt, true, true}, {true, true, false}, {false, false, true}}) {
    points.Setup(1000, 1400, elo, c.showWin);
    EXPECT_EQ(points._winObject->activeSelf(), c.win);
    EXPECT_EQ(points._loseObject->activeSelf(), c.lose);
  }
  EXPECT_EQ(points._txtWin->text, "1,818");
  EXPECT_EQ(points._txtLose->text, "-182");
}

}  // namespace
}  // namespace burrow
