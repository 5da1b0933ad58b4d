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
  const EloRatingSystem elo(400, 32);
  struct Case {
    int mine, theirs, win, lose;
  };
  for (const Case& c : std::vector<Case>{{1000, 1000, 16, -16},   // even: half each way
                                         {1000, 1400, 29, -3},    // the stronger opponent pays more
                                         {1400, 1000, 3, -29},
                                         {1200, 1100, 12, -20}}) {
    EXPECT_EQ(elo.PointsToWin(c.mine, c.theirs), c.win) << c.mine << " vs " << c.theirs;
    EXPECT_EQ(elo.PointsToLose(c.mine, c.theirs), c.lose) << c.mine << " vs " << c.theirs;
  }
  // Without a smooth factor the chance is even rather than a division by zero.
  EXPECT_EQ(EloRatingSystem(0, 32).PointsToWin(1000, 2000), 16);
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
