// The report of the attacks while away, drawn over the late-game shelter: three attackers (two
// won, one repelled), each row's card, marker and points, the total with its arrow, and OK to
// the PvP screen where it is drawn.

#include <gtest/gtest.h>

#if BURROW_HAS_WINDOW

#include <stdexcept>
#include <string>
#include <vector>

#include "core/Utils.h"
#include "engine/ui/Graphic.h"
#include "pvp/PVPManager.h"
#include "pvp/PvpAttackerDisplay.h"
#include "pvp/PvpPillageReportUI.h"
#include "pvp/PvpPlayerDataDisplay.h"
#include "pvp/PvpPoints.h"
#include "pvp/PvpScreenUI.h"
#include "tests/OffscreenRoadTest.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;
using Attacker = PVPManager::PvpPillagerData;

// The report is opened by raising its event with made-up attackers, and everything after that is
// judged from the drawn frame. Start() brings the client to a shelter with the PvP manager
// initialised, Rows() gives the active rows, and Painted() and Box() look images up in frame_, so
// they describe the last Draw().
class PillageReportRoadTest : public OffscreenRoadTest {
 protected:
  void Start() {
    LaunchLateGame([this] {
      EditState("tutorialsStatesData", [](json::Value& flags) { flags["pvpTutorialState"] = "COMPLETED"; });
    });
    InstallTouches();
    ASSERT_TRUE(ClickStart());
    ASSERT_TRUE(StepUntil([] { return PVPManager::Instance() && PVPManager::Instance()->IsInitialised(); }, 10));
    StepSeconds(1);
  }
  PvpPillageReportUI& Report() { return *client_->engine().FindObjectOfType<PvpPillageReportUI>(); }
  // The pool may hold empty or inactive entries, which are skipped. Pool order is kept, because
  // the test pairs row i with attacker i.
  std::vector<const PvpAttackerDisplay*> Rows() {
    std::vector<const PvpAttackerDisplay*> rows;
    for (const auto& row : Report().attackerDisplayPool) {
      if (row && row->gameObject().activeInHierarchy()) rows.push_back(row.get());
    }
    return rows;
  }
  const engine::render::DrawItem* Painted(const engine::ui::Image& image) const { return frame_.Find(image); }
  // An image that wasn't painted gives an empty rectangle, which the caller can test for without
  // handling null.
  engine::render::PixelRect Box(const engine::ui::Image& image) const {
    const engine::render::DrawItem* item = Painted(image);
    return item ? item->VisibleRect() : engine::render::PixelRect{};
  }
};

TEST_F(PillageReportRoadTest, ThreeAttackersAreDrawnWithTheirOutcomesAndOkOpensThePvpScreen) {
  // A fatal failure inside Start() returns only from Start(), so it is checked here to stop the
  // test as well.
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_FALSE(Report().IsShown()) << "nothing happened while away in the profile";
  // The last number is the attacker's own change in points: two wins of 18 and 21 and a loss of
  // 14. The tags in the second name must be drawn as they are, not read as markup.
  const std::vector<Attacker> attackers = {
      {"bot_1", "Wolfgang Brightwater", 14, 1480, {{"d1", 12, "", ""}, {"d2", 11, "", ""}}, true, 900, 18},
      {"bot_2", "<b>Ash</b>", 9, 1210, {{"d3", 8, "", ""}}, false, 0, -14},
      {"bot_3", "Mira Holt", 12, 1395, {{"d4", 10, "", ""}}, true, 900, 21},
  };
  PVPManager::PvpResources resources{900, 3, attackers};
  PVPManager::OpenPillageReportUI.Invoke(resources);
  Step();
  ASSERT_TRUE(Report().IsShown());
  Draw();

  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  const engine::GameObject* frame = engine::ui::FindChild(Report().gameObject(), "Rows Frame");
  ASSERT_NE(frame, nullptr);
  const engine::render::PixelRect frameBox = Box(*frame->GetComponent<engine::ui::Image>());
  engine::render::PixelRect previous{};
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(attackers[i].id);
    const PvpAttackerDisplay& row = *rows[i];
    EXPECT_EQ(Drawn(*row.pvpPlayerDataDisplay->_txtName), attackers[i].name) << "names are plain words";
    EXPECT_EQ(Drawn(*row.pvpPlayerDataDisplay->_txtPoints), Utils::FormatN0(attackers[i].pvpPoints) + " pts");
    EXPECT_EQ(Drawn(*row.pvpPlayerDataDisplay->_txtLevel), "LV " + std::to_string(attackers[i].level));
    // didWin speaks for the attacker, so the player held the shelter when it is false, as with
    // bot_2.
    const bool held = !attackers[i].didWin;
    const PvpPoints& points = *row.pvpPoints;
    // The sign turns round for the player: an attacker's 18 is formatted from -18 in the losing
    // half, and bot_2's -14 from 14 in the winning half.
    EXPECT_EQ(Drawn(held ? *points._txtWin : *points._txtLose), Utils::FormatN0(-attackers[i].attackerDeltaPvpPoints));
    EXPECT_EQ(Drawn(held ? *points._txtLose : *points._txtWin), "") << "one half only";
    const engine::GameObject& shownMarker = held ? *row.victory : *row.defeat;
    const engine::GameObject& hiddenMarker = held ? *row.defeat : *row.victory;
    EXPECT_NE(Painted(*shownMarker.GetComponent<engine::ui::Image>()), nullptr);
    EXPECT_EQ(Painted(*hiddenMarker.GetComponent<engine::ui::Image>()), nullptr);
    // Whole, in order, and clear of the one above.
    const engine::render::PixelRect box = Box(*row.GetComponent<engine::ui::Image>());
    // An empty box overlaps nothing, so the overlap check below would pass without proving that
    // the row was drawn.
    ASSERT_FALSE(box.Empty());
    // The intersection equals the box only if no part of the box lies outside the frame.
    EXPECT_EQ(box.Intersect(frameBox), box) << "drawn whole inside the list's frame";
    if (i > 0) {
      EXPECT_TRUE(box.Intersect(previous).Empty());
      // y grows downwards, so the first attacker is the top row.
      EXPECT_GT(box.y, previous.y);
    }
    previous = box;
  }
  EXPECT_TRUE(Drawn("VICTORY"));
  EXPECT_TRUE(Drawn("DEFEAT"));
  // The attackers gained 18 - 14 + 21 = 25 together, so the player lost 25 and the down arrow is
  // the one painted.
  EXPECT_EQ(Drawn(*Report().pvpPointsDeltaText), "-25");
  // GoogleTest's ASSERT macros can't be used in a function that returns a value, so a missing
  // shaft is reported by throwing, which fails the test.
  const auto shaft = [](engine::GameObject& arrow) -> const engine::ui::Image& {
    const engine::GameObject* o = engine::ui::FindChild(arrow, "Shaft");
    const engine::ui::Image* image = o ? o->GetComponent<engine::ui::Image>() : nullptr;
    if (!image) throw std::runtime_error("an arrow without its shaft");
    return *image;
  };
  EXPECT_EQ(Painted(shaft(*Report().outcomeUpArrow)), nullptr);
  EXPECT_NE(Painted(shaft(*Report().outcomeDownArrow)), nullptr);
  Shot("pillage-report");

  ClickButton(*Report().okButton);
  StepSeconds(0.5);
  EXPECT_FALSE(Report().IsShown());
  PvpScreenUI* screen = client_->engine().FindObjectOfType<PvpScreenUI>();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->IsShown()) << Shown();
  EXPECT_TRUE(PVPManager::Instance()->IsOpen);
}

}  // namespace
}  // namespace burrow::tests

#endif
