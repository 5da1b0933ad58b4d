// The report of the attacks while away: each row's card, marker and points half, the total
// with its arrow, the pooled rows, the buttons, and the server's settlement of the total.

#include "pvp/PvpPillageReportUI.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/Utils.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "pvp/PvpAttackerDisplay.h"
#include "pvp/PvpPlayerDataDisplay.h"
#include "pvp/PvpPoints.h"
#include "pvp/PvpTestBed.h"

namespace burrow {
namespace {

using Attacker = PVPManager::PvpPillagerData;
using engine::GameObject;
using engine::ui::Button;
using engine::ui::Text;

// The delta is counted from the attacker's side, so the report shows it with the sign turned: 9
// reads as -9 for the player, and -12 as 12.
Attacker Raider(const std::string& id, bool didWin, int attackerDelta) {
  return {id, "Name " + id, 4, 1200, {{"d-" + id, 3, "", ""}}, didWin, didWin ? 50 : 0, attackerDelta};
}

GameObject& ChildOf(GameObject& parent, const std::string& name) {
  GameObject& o = parent.engine().CreateObject(name);
  o.SetParent(&parent);
  return o;
}
engine::Ref<Text> TextOn(GameObject& parent, const std::string& name) {
  return ChildOf(parent, name).AddComponent<Text>().refAs<Text>();
}

// A row with every part: the card's texts (its coin line on an object of its own), both
// markers and both halves of the points.
PvpAttackerDisplay& Row(GameObject& parent) {
  GameObject& o = ChildOf(parent, "Row");
  auto& row = o.AddComponent<PvpAttackerDisplay>();
  GameObject& cardObject = ChildOf(o, "Card");
  auto& card = cardObject.AddComponent<PvpPlayerDataDisplay>();
  card._txtLevel = TextOn(cardObject, "Level");
  card._txtName = TextOn(cardObject, "Name");
  card._txtSquadPower = TextOn(cardObject, "Power");
  card._txtPoints = TextOn(cardObject, "Points");
  // ShowLine hides the parent of a reward text when that parent is not the card, so the coin text
  // needs an object in between for its line to be hidden without the card.
  card._txtCashReward = TextOn(ChildOf(cardObject, "SC"), "Value");
  row.pvpPlayerDataDisplay = card.refAs<PvpPlayerDataDisplay>();
  row.victory = ChildOf(o, "Victory").ref();
  row.defeat = ChildOf(o, "Defeat").ref();
  GameObject& pointsObject = ChildOf(o, "Points");
  auto& points = pointsObject.AddComponent<PvpPoints>();
  points._winObject = ChildOf(pointsObject, "Win").ref();
  points._loseObject = ChildOf(pointsObject, "Lose").ref();
  points._txtWin = TextOn(*points._winObject, "Value");
  points._txtLose = TextOn(*points._loseObject, "Value");
  row.pvpPoints = points.refAs<PvpPoints>();
  return row;
}

// Builds one complete report per test and records what it announces. The strings in `events` keep
// the order of opening, closing and the PvP screen, so a test can compare the whole sequence at
// once.
class PvpPillageReportUITest : public testing::PvpTestBed {
 protected:
  PvpPillageReportUITest() {
    TitleData::pvpOpponentsData.eloSmoothFactor = 400;
    PlayerProfile::id = "P1";
    StartThePlayerData();
    GameObject& o = engine.CreateObject("PillageReport");
    // Awake wires only the buttons it finds set, so the object stays inactive until its fields are
    // filled and is activated as the last step.
    o.SetActive(false);
    o.AddComponent<engine::ui::Canvas>();
    report = &o.AddComponent<PvpPillageReportUI>();
    report->attackerDisplayContent = ChildOf(o, "Rows").ref();
    report->attackerDisplayPrefab = [](GameObject& parent) -> PvpAttackerDisplay& { return Row(parent); };
    report->pvpPointsDeltaText = TextOn(o, "Total");
    report->outcomeUpArrow = ChildOf(o, "Up").ref();
    report->outcomeDownArrow = ChildOf(o, "Down").ref();
    for (auto [field, name] : {std::pair{&report->okButton, "Ok"}, std::pair{&report->historyButton, "History"},
                               std::pair{&report->closeButton, "Close"}}) {
      *field = ChildOf(o, name).AddComponent<Button>().refAs<Button>();
    }
    PvpPillageReportUI::OnTogglePillageReport.Add(
        this, [this](bool open) { events.push_back(open ? "open" : "close"); });
    // The text depends on whether the report is still shown at that moment, so opening the screen
    // before closing the report would fail the comparison of events.
    PVPManager::OpenPvpScreenUI.Add(this, [this](PVPManager::PvpPlayerData&) {
      events.push_back(report->IsShown() ? "pvp screen over the report" : "pvp screen");
    });
    o.SetActive(true);
  }
  ~PvpPillageReportUITest() override {
    // Both events are static and outlive the fixture, while their handlers capture it, so they
    // have to be removed here.
    PvpPillageReportUI::OnTogglePillageReport.RemoveAll(this);
    PVPManager::OpenPvpScreenUI.RemoveAll(this);
  }

  // Goes through the manager's event rather than calling Setup, so the subscription made in Awake
  // is exercised as well.
  void Report(std::vector<Attacker> attackers) {
    PVPManager::PvpResources resources{40, static_cast<int>(attackers.size()), std::move(attackers)};
    PVPManager::OpenPillageReportUI.Invoke(resources);
  }
  // Returns the active rows in pool order, which is the order the attackers filled them in. It
  // looks at each row's own active flag, so rows still count while the canvas is disabled.
  std::vector<const PvpAttackerDisplay*> Shown() const {
    std::vector<const PvpAttackerDisplay*> rows;
    for (const auto& row : report->attackerDisplayPool) {
      if (row && row->gameObject().activeSelf()) rows.push_back(row.get());
    }
    return rows;
  }
  // Two lit arrows get a word of their own, so a failure tells that state apart from a single
  // wrong arrow.
  std::string Arrow() const {
    const bool up = report->outcomeUpArrow->activeSelf(), down = report->outcomeDownArrow->activeSelf();
    return up && down ? "both" : up ? "up" : down ? "down" : "none";
  }

  PvpPillageReportUI* report = nullptr;
  std::vector<std::string> events;
};

// The cases share one report, so each fill must also clear what the previous one left: the third
// shows three rows and the fourth only one.
TEST_F(PvpPillageReportUITest, EachRowShowsTheOutcomeAndThePlayersChangeAndTheTotalItsArrow) {
  constexpr int kLowest = std::numeric_limits<int>::min();
  struct Case {
    const char* name;
    std::vector<Attacker> attackers;
    std::vector<std::string> markers;  // per row
    std::vector<std::string> halves;   // per row: the visible half and its text
    std::string total, arrow;
  };
  // In the cancelling case -1,250 + 1,000 + 250 gives 0, so neither arrow is lit. The lowest int
  // has no positive counterpart in an int, so its row is expected to stop at 2,147,483,647, and
  // two such attackers must not push the total past that bound.
  const std::vector<Case> cases = {
      {"repelled", {Raider("a", false, -12)}, {"victory"}, {"win 12"}, "12", "up"},
      {"won", {Raider("a", true, 9)}, {"defeat"}, {"lose -9"}, "-9", "down"},
      {"cancelling",
       {Raider("a", true, 1250), Raider("b", false, -1000), Raider("c", false, -250)},
       {"defeat", "victory", "victory"},
       {"lose -1,250", "win 1,000", "win 250"},
       "0",
       "none"},
      {"a lost raid worth nothing", {Raider("a", false, 0)}, {"victory"}, {"win 0"}, "0", "none"},
      {"the server's lowest number", {Raider("a", false, kLowest), Raider("b", false, kLowest)}, {"victory", "victory"},
       {"win 2,147,483,647", "win 2,147,483,647"}, "2,147,483,647", "up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Report(c.attackers);
    EXPECT_TRUE(report->IsShown());
    const auto rows = Shown();
    ASSERT_EQ(rows.size(), c.attackers.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      const PvpAttackerDisplay& row = *rows[i];
      const bool victory = row.victory->activeSelf(), defeat = row.defeat->activeSelf();
      // Two lit or two dark markers produce a text that no case expects, so this one comparison
      // checks both the choice of marker and that it is the only one.
      EXPECT_EQ(victory != defeat ? (victory ? "victory" : "defeat") : "both or none", c.markers[i]);
      const PvpPoints& points = *row.pvpPoints;
      const bool win = points._winObject->activeSelf(), lose = points._loseObject->activeSelf();
      ASSERT_NE(win, lose) << "one half only";
      EXPECT_EQ(win ? "win " + points._txtWin->text : "lose " + points._txtLose->text, c.halves[i]);
      EXPECT_EQ(points._txtWin->text, points._txtLose->text) << "both texts carry the change";
    }
    EXPECT_EQ(report->pvpPointsDeltaText->text, c.total);
    EXPECT_EQ(Arrow(), c.arrow);
  }
}

TEST_F(PvpPillageReportUITest, TheCardIsTheAttackersWithoutCoinsAndItsNameIsPlainText) {
  Attacker a = Raider("a", true, 9);
  a.name = "<color=red>Boss</color>";
  a.level = 12;
  a.pvpPoints = 1234;
  Report({a});
  const PvpPlayerDataDisplay& card = *Shown().at(0)->pvpPlayerDataDisplay;
  EXPECT_EQ(card._txtLevel->text, "12");
  EXPECT_FALSE(card._txtName->richText);
  EXPECT_EQ(card._txtName->plainText(), "<color=red>Boss</color>") << "the tags are words here";
  EXPECT_EQ(card._txtPoints->text, "1,234");
  EXPECT_EQ(card._txtSquadPower->text, "(" + Utils::FormatN0(PVPManager::GetSquadPower(a.squad)) + ")");
  EXPECT_FALSE(log.Contains("No squad assigned!")) << "the attacker's squad reaches the card";
  // The parent is checked and not the text itself, because the coin line is switched on and off as
  // a whole object.
  EXPECT_FALSE(card._txtCashReward->transform().parent()->gameObject().activeSelf())
      << "what the attacker took is no raid prize";
}

// Three fills of 3, 1 and 4 attackers take the pool through sizes 3, 3 and 4: it grows when no
// inactive row is left and never shrinks.
TEST_F(PvpPillageReportUITest, RowsAreReusedInOrderSurplusOnesHiddenAndMoreAdded) {
  Report({Raider("a", true, 5), Raider("b", false, -6), Raider("c", true, 7)});
  ASSERT_EQ(report->attackerDisplayPool.size(), 3u);
  const std::vector<const PvpAttackerDisplay*> first = Shown();
  const auto names = [this] {
    std::vector<std::string> out;
    for (const PvpAttackerDisplay* row : Shown()) out.push_back(row->pvpPlayerDataDisplay->_txtName->text);
    return out;
  };

  Report({Raider("d", false, -2)});
  EXPECT_EQ(report->attackerDisplayPool.size(), 3u) << "nothing new made";
  ASSERT_EQ(Shown().size(), 1u);
  // Addresses are compared, so this shows that the very same row object was refilled, not that an
  // equal one was made.
  EXPECT_EQ(Shown()[0], first[0]);
  EXPECT_EQ(names(), std::vector<std::string>{"Name d"});
  EXPECT_EQ(report->pvpPointsDeltaText->text, "2");

  Report({Raider("e", true, 1), Raider("f", true, 1), Raider("g", true, 1), Raider("h", false, -1)});
  ASSERT_EQ(report->attackerDisplayPool.size(), 4u);
  const auto rows = Shown();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(std::vector(rows.begin(), rows.begin() + 3), first) << "the pooled rows first";
  EXPECT_EQ(names(), (std::vector<std::string>{"Name e", "Name f", "Name g", "Name h"}));
  // Three raids cost the player 1 each and the fourth brings 1 back: -3 + 1 = -2.
  EXPECT_EQ(report->pvpPointsDeltaText->text, "-2");
}

// The same steps run for each button: fill the report, press, then compare the recorded sequence
// and the state of both screens.
TEST_F(PvpPillageReportUITest, OkClosesThenOpensThePvpScreenAndTheOthersOnlyClose) {
  EXPECT_FALSE(report->IsShown()) << "shut until the manager reports";
  EXPECT_TRUE(events.empty());
  struct Case {
    engine::Ref<Button> PvpPillageReportUI::*button;
    std::vector<std::string> events;
    bool pvpOpen;
  };
  const std::vector<Case> cases = {
      {&PvpPillageReportUI::okButton, {"open", "close", "pvp screen"}, true},
      {&PvpPillageReportUI::historyButton, {"open", "close"}, false},
      {&PvpPillageReportUI::closeButton, {"open", "close"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events.size());
    events.clear();
    // The Ok case leaves the screen marked as open, so the mark is reset before each case;
    // otherwise the two buttons that must not open it would fail.
    pvp->IsOpen = false;
    Report({Raider("a", true, 9)});
    (report->*c.button)->onClick.Invoke();
    EXPECT_EQ(events, c.events);
    EXPECT_FALSE(report->IsShown());
    EXPECT_EQ(pvp->IsOpen, c.pvpOpen);
    // Close only disables the canvas and leaves the rows active; the next Setup is what frees
    // them.
    EXPECT_EQ(Shown().size(), 1u) << "rows stay filled while shut";
  }
}

// Follows a settlement through the manager: Init opens the report on the stored attackers with the
// planned total, and the answer to ProcessOfflinePvpBattles later replaces it.
TEST_F(PvpPillageReportUITest, TheServersChangeReplacesThePlannedTotalOnceAndTheRowsStay) {
  // A settlement with no report waiting belongs to none.
  PVPManager::OnOfflineBattlesSettled.Invoke(5);
  EXPECT_EQ(report->pvpPointsDeltaText->text, "");

  // The plan: lost to a (-17), held against b (+9): -8. The server drew both as held: +3.
  PlayerProfile::pvpPlayerData.pvpPoints = 500;
  PlayerProfile::pvpPlayerData.resources.pillagedCount = 2;
  PlayerProfile::pvpPlayerData.resources.pillagedBy = {Raider("a", true, 17), Raider("b", false, -9)};
  // Holding the answer back keeps the report in its planned state long enough to check it; Release
  // then lets the settlement through.
  cloud->hold = true;
  // The 503 points in the answer, against the 500 set above, make the change of 3 expected after
  // the release.
  cloud->Answer("ProcessOfflinePvpBattles",
                R"({"success":true,"errorCode":"","sc":960,"playerPvpData":{"playerId":"P1","pvpPoints":503}})");
  pvp->Init();
  Run();
  ASSERT_TRUE(report->IsShown());
  EXPECT_EQ(report->pvpPointsDeltaText->text, "-8");
  EXPECT_EQ(Arrow(), "down");
  cloud->hold = false;
  cloud->Release();
  Run();
  EXPECT_EQ(report->pvpPointsDeltaText->text, "3");
  EXPECT_EQ(Arrow(), "up");
  EXPECT_EQ(report->TotalShown(), 3);
  const auto rows = Shown();
  ASSERT_EQ(rows.size(), 2u);
  // The settlement handler reaches only ShowTotal, so the first row keeps its defeat marker and
  // its -17 even though the total has turned to a gain.
  EXPECT_TRUE(rows[0]->defeat->activeSelf()) << "the rows stay the plan";
  EXPECT_EQ(rows[0]->pvpPoints->_txtLose->text, "-17");

  // The first settlement cleared the waiting flag, so -40 is ignored. The next fill sets the flag
  // again with a planned total of 4, and -1 may then replace it.
  PVPManager::OnOfflineBattlesSettled.Invoke(-40);
  EXPECT_EQ(report->pvpPointsDeltaText->text, "3") << "one settlement per fill";
  Report({Raider("c", false, -4)});
  PVPManager::OnOfflineBattlesSettled.Invoke(-1);
  EXPECT_EQ(report->pvpPointsDeltaText->text, "-1");
  EXPECT_EQ(Arrow(), "down");
}

// Handlers are required to exist before the destruction, so the later checks cannot pass merely
// because nothing ever subscribed.
TEST_F(PvpPillageReportUITest, DestroyedItLeavesNoHandlers) {
  ASSERT_TRUE(PVPManager::OpenPillageReportUI.HasHandlers());
  ASSERT_TRUE(PVPManager::OnOfflineBattlesSettled.HasHandlers());
  engine.Destroy(report->gameObject());
  // Gives the engine a frame to finish the destruction before the handlers are checked.
  Run(kFrame);
  EXPECT_FALSE(PVPManager::OpenPillageReportUI.HasHandlers());
  EXPECT_FALSE(PVPManager::OnOfflineBattlesSettled.HasHandlers());
  // Report touches only the manager's event, which matters because the `report` pointer must not
  // be used after the destruction. With no handler left, no opening is recorded.
  Report({Raider("a", true, 9)});
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace burrow
