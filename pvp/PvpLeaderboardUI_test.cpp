// The leaderboard panel: the cut around the player, where each row goes, the rank changes
// against the stored history, the names, the open button's visibility and the loading.

#include "pvp/PvpLeaderboardUI.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "backend/records/PointLocationData.h"
#include "core/GameEvents.h"
#include "engine/Animator.h"
#include "engine/Preferences.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "pvp/PvpLeaderboardEntryController.h"
#include "pvp/PvpTestBed.h"
#include "items/inventory/InventoryManager.h"
#include "workshops/repair/PopupRepairWorkshop.h"

namespace burrow {
namespace {

using Entry = pvp::PlayerLeaderboardEntry;
using Rows = std::vector<Entry>;
using engine::ui::Text;

// With the panel's default spacing of 4, each row starts 44 below the one before.
constexpr float kRow = 40;

// Anchors and pivot sit at the parent's top edge, so an anchored y of -44 means 44 below it and
// the height is just sizeDelta.y. The expected positions and scroll values below rest on this.
engine::GameObject& Under(engine::GameObject& parent, const std::string& name, float height = kRow) {
  engine::GameObject& o = parent.engine().CreateObject(name);
  o.SetParent(&parent);
  auto& rt = o.AddComponent<engine::ui::RectTransform>();
  rt.anchorMin = {0, 1};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 1};
  rt.sizeDelta = {0, height};
  return o;
}

Text& TextOn(engine::GameObject& parent, const std::string& name) {
  return Under(parent, name).AddComponent<Text>();
}

// Sets each reference of the row, so the tests can read any text or arrow without a null check.
PvpLeaderboardEntryController& Row(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& o = Under(parent, name);
  auto& row = o.AddComponent<PvpLeaderboardEntryController>();
  row.placeText = TextOn(o, "Place").refAs<Text>();
  row.placementDeltaText = TextOn(o, "Delta").refAs<Text>();
  row.upArrow = Under(o, "Up").ref();
  row.downArrow = Under(o, "Down").ref();
  row.playerNameText = TextOn(o, "Name").refAs<Text>();
  row.playerAllianceText = TextOn(o, "Alliance").refAs<Text>();
  row.pvpPointsText = TextOn(o, "Points").refAs<Text>();
  return row;
}

// A row of `id` at 0-based `position`, named after it with a country code.
Entry At(const std::string& id, int position) { return {id + "US", id, position, 10000 - position * 10}; }

// Builds a whole panel in code, with the list as a scroll view and the around section outside it.
// The player has the id "P", so a row with that id is expected in the object named "own".
class PvpLeaderboardUITest : public testing::PvpTestBed {
 protected:
  PvpLeaderboardUITest() {
    TitleData::pvpOpponentsData.leaderboardsEnabled = true;
    TitleData::pvpOpponentsData.leaderboardAroundPlayerCount = 2;
    TitleData::pvpOpponentsData.topPlayersLeaderboardCount = 3;
    PlayerProfile::id = "P";
    PlayerProfile::pvpPlayerData.pvpPoints = 1500;
    StartThePlayerData();
    player->SetFTUEWasCompleted(true);
    pvp->SetPvpUnlocked(true);

    // Kept inactive until the references are set: Awake reads the buttons, the animator and the
    // points text, and must find them in place.
    root.SetActive(false);
    root.AddComponent<engine::ui::RectTransform>().Stretch();
    panel = &root.AddComponent<PvpLeaderboardUI>();
    // A view of 100 is lower than three stacked rows, 3 * 44 - 4 = 128, so even the shortest list
    // of the placement test can scroll.
    engine::GameObject& view = Under(root, "List", 100);  // two rows and a bit
    auto& scroll = view.AddComponent<engine::ui::ScrollRect>();
    engine::GameObject& content = Under(view, "Content", 0);
    scroll.content = content.GetComponent<engine::ui::RectTransform>()->refAs<engine::ui::RectTransform>();
    panel->topPlayersScrollRect = scroll.refAs<engine::ui::ScrollRect>();
    for (size_t i = 0; i < 3; ++i) panel->top3Entries[i] = Row(content, "top" + std::to_string(i + 1)).refAs<PvpLeaderboardEntryController>();
    panel->playerEntry = Row(content, "own").refAs<PvpLeaderboardEntryController>();
    panel->aroundPlayerLayout = Under(root, "Around", 0).ref();
    // All pooled rows share one name; the expected strings tell them apart by rank and player.
    panel->normalEntryPrefab = [](engine::GameObject& parent) -> PvpLeaderboardEntryController& {
      return Row(parent, "pool");
    };
    panel->playerPvpPointsDisplay = TextOn(root, "Points").refAs<Text>();
    button = &Under(root, "Open").AddComponent<engine::ui::Button>();
    panel->openLeaderboardButton = button->refAs<engine::ui::Button>();
    back = &Under(root, "Back").AddComponent<engine::ui::Button>();
    panel->backButton = back->refAs<engine::ui::Button>();
    auto& animator = root.AddComponent<engine::Animator>();
    // Starts as open, so a closed panel after the setup is the work of Awake.
    animator.AddBool(PvpLeaderboardUI::kIsOpen, true);
    animator.AddBool(PvpLeaderboardUI::kIsLoading, false);
    panel->leaderboardAnimator = animator.refAs<engine::Animator>();
    root.SetActive(true);
  }

  // Takes copies because Setup wants non-const references, to which the braced lists of the tests
  // could not bind.
  void Fill(Rows top, Rows around) { panel->Setup(top, around); }

  // The shown rows of a container in order: "object:rank name points delta" with ^ or v for
  // the arrows.
  static std::string Shown(const engine::GameObject& container) {
    std::string out;
    for (engine::GameObject* child : container.children()) {
      auto* row = child->GetComponent<PvpLeaderboardEntryController>();
      if (!row || !child->activeSelf()) continue;
      if (!out.empty()) out += " ";
      out += child->name() + ":" + row->placeText->text + "." + row->playerNameText->text + "." +
             row->placementDeltaText->text + (row->upArrow->activeSelf() ? "^" : "") +
             (row->downArrow->activeSelf() ? "v" : "");
    }
    return out;
  }
  engine::GameObject& TopContent() { return panel->topPlayersScrollRect->content->gameObject(); }
  std::string TopList() { return Shown(TopContent()); }
  // The marker keeps a hidden section apart from one that is shown but has no rows.
  std::string AroundList() {
    return panel->aroundPlayerLayout->activeSelf() ? Shown(*panel->aroundPlayerLayout) : "(hidden)";
  }
  float ScrollY() { return panel->topPlayersScrollRect->normalizedPosition().y; }
  bool ButtonShown() { return button->gameObject().activeSelf(); }

  // Member initialisers run before the constructor's body, so the root object exists by the time
  // the body builds on it.
  engine::GameObject& root = engine.CreateObject("Leaderboard");
  PvpLeaderboardUI* panel = nullptr;
  engine::ui::Button* button = nullptr;
  engine::ui::Button* back = nullptr;
};

// Runs different lists through one panel in turn, so it also covers the moves of the own row
// between list and section and the reuse of pooled rows.
TEST_F(PvpLeaderboardUITest, EachRowGoesWhereItsRankSaysAndTheListScrollsToItsTarget) {
  struct Case {
    const char* name;
    int n;
    Rows top, around;
    std::string topList, aroundList;
    bool scrolledToTop;
  };
  const Rows top = {At("A", 0), At("B", 1), At("C", 2)};
  // The player is at index 3 of 7. N = 2 keeps X to R and drops W and S at the ends; N = 0 keeps
  // the player alone.
  const Rows far = {At("W", 20), At("X", 21), At("Y", 22), At("P", 23), At("Q", 24), At("R", 25), At("S", 26)};
  const std::vector<Case> cases = {
      {"own row at rank 2 takes the second top row's place", 2, {At("A", 0), At("P", 1), At("C", 2)},
       {At("A", 0), At("P", 1), At("C", 2), At("D", 3)},
       "top1:1.A.= own:2.P.= top3:3.C.= pool:4.D.=", "(hidden)", false},
      {"just below the top: one list, no repeats", 2, top, {At("B", 1), At("C", 2), At("P", 3), At("D", 4), At("E", 5)},
       "top1:1.A.= top2:2.B.= top3:3.C.= own:4.P.= pool:5.D.= pool:6.E.=", "(hidden)", false},
      {"far below: N above and N below in their own section", 2, top, far, "top1:1.A.= top2:2.B.= top3:3.C.=",
       "pool:22.X.= pool:23.Y.= own:24.P.= pool:25.Q.= pool:26.R.=", true},
      {"N = 0: only the player's row", 0, top, far, "top1:1.A.= top2:2.B.= top3:3.C.=", "own:24.P.=", true},
      {"the player missing from the around rows: no around section", 2, top, {At("X", 21), At("Y", 22)},
       "top1:1.A.= top2:2.B.= top3:3.C.=", "(hidden)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without a stored history. Otherwise the player, at position 1 in the first
    // case and 3 in the second, would show a drop of 2 instead of "=".
    engine::PlayerPrefs::DeleteKey(PvpLeaderboardUI::historicalLeaderboardKey);
    TitleData::pvpOpponentsData.leaderboardAroundPlayerCount = c.n;
    // Starts halfway, so that a result of 1 has to come from the fill and not from the case
    // before.
    panel->topPlayersScrollRect->set_normalizedPosition({0, 0.5f});
    Fill(c.top, c.around);
    EXPECT_EQ(TopList(), c.topList);
    EXPECT_EQ(AroundList(), c.aroundList);
    if (c.scrolledToTop) {
      // The target is the first row at offset 0, which gives exactly 1.
      EXPECT_EQ(ScrollY(), 1.0f);
    } else {
      // The player's row at the list's top: 4 rows (or 1) of 44 above it in 6 rows of 44 - 4.
      const auto& own = *panel->playerEntry->GetComponent<engine::ui::RectTransform>();
      // 100 is the height of the view. In the first case 4 rows make 172, the range is 72 and the
      // own row lies 44 down: 1 - 44 / 72, about 0.39. In the second, 6 rows make 260 and the own
      // row lies 132 down: 1 - 132 / 160 = 0.175.
      const float range = TopContent().GetComponent<engine::ui::RectTransform>()->sizeDelta.y - 100;
      EXPECT_FLOAT_EQ(ScrollY(), 1 - std::min(1.0f, -own.anchoredPosition().y / range));
      EXPECT_LT(ScrollY(), 1.0f);
    }
  }
  // The rows are stacked in their order, each below the one before.
  const auto& first = *panel->top3Entries[0]->GetComponent<engine::ui::RectTransform>();
  const auto& third = *panel->top3Entries[2]->GetComponent<engine::ui::RectTransform>();
  EXPECT_EQ(first.anchoredPosition().y, 0);
  // Two rows of 40 and two gaps of 4 lie above the third row: -88.
  EXPECT_EQ(third.anchoredPosition().y, -2 * (kRow + panel->rowSpacing));
}

// The first fill has nothing to compare with and only lays down the history; the second is
// measured against it.
TEST_F(PvpLeaderboardUITest, RankChangesCompareWithTheLastFillWhichThePreferenceHolds) {
  Fill({At("A", 0), At("B", 1), At("C", 2)}, {At("D", 7), At("P", 8), At("E", 9)});
  EXPECT_EQ(AroundList(), "pool:8.D.= own:9.P.= pool:10.E.=");
  // D and E swap their order and P climbs, while F was in neither list before.
  Fill({At("A", 0), At("C", 1), At("B", 2)}, {At("E", 3), At("D", 4), At("P", 5), At("F", 6)});
  // C went from position 2 to 1 and B from 1 to 2. The text shows the size of the change without a
  // sign, and the arrow gives its direction.
  EXPECT_EQ(TopList(), "top1:1.A.= top2:2.C.1^ top3:3.B.1v");
  // E went from 9 to 3, D from 7 to 4 and P from 8 to 5. F has no earlier rank and gets "=".
  EXPECT_EQ(AroundList(), "pool:4.E.6^ pool:5.D.3^ own:6.P.3^ pool:7.F.=");

  const auto stored = engine::json::ParseValue(engine::PlayerPrefs::GetString("historicalLeaderboard"));
  // The entries stand in the order they were added, top list first. Names are stored whole, with
  // their last two letters, and positions count from 0.
  const auto expected = engine::json::ParseValue(R"({"keys":["A","C","B","E","D","P","F"],"values":[
    {"DisplayName":"AUS","PlayFabId":"A","Position":0,"pvpPoints":10000},
    {"DisplayName":"CUS","PlayFabId":"C","Position":1,"pvpPoints":9990},
    {"DisplayName":"BUS","PlayFabId":"B","Position":2,"pvpPoints":9980},
    {"DisplayName":"EUS","PlayFabId":"E","Position":3,"pvpPoints":9970},
    {"DisplayName":"DUS","PlayFabId":"D","Position":4,"pvpPoints":9960},
    {"DisplayName":"PUS","PlayFabId":"P","Position":5,"pvpPoints":9950},
    {"DisplayName":"FUS","PlayFabId":"F","Position":6,"pvpPoints":9940}]})");
  // Compared as parsed values, so the layout of the written text does not matter.
  EXPECT_EQ(stored, expected);
}

TEST_F(PvpLeaderboardUITest, AnUnreadableHistoryShowsNoChangesAndIsReplaced) {
  // Three kinds of damage: text that is not JSON, the right keys with wrong types, and valid JSON
  // of another shape.
  for (const char* damaged : {"{not json", R"({"keys":"A","values":7})", "[]"}) {
    SCOPED_TRACE(damaged);
    Fill({At("A", 0)}, {At("A", 0), At("P", 1)});  // a history with both
    engine::PlayerPrefs::SetString("historicalLeaderboard", damaged);
    // The two players swap places, so a history that was still read would show 1^ for P and 1v for
    // A.
    Fill({At("P", 0)}, {At("P", 0), At("A", 1)});
    // P takes the first place with its own row, which leaves top1 hidden.
    EXPECT_EQ(TopList(), "own:1.P.= top2:2.A.=");
    const auto stored = engine::json::ParseValue(engine::PlayerPrefs::GetString("historicalLeaderboard"));
    // The fill overwrites the damaged text with its own rows, so the next one can compare again.
    EXPECT_EQ(stored["keys"], engine::json::ParseValue(R"(["P","A"])"));
  }
}

TEST_F(PvpLeaderboardUITest, NamesLoseTheirCountryAsCharactersAndStayPlainText) {
  struct Case {
    std::string stored, shown;
  };
  // The names mix one-, two- and three-byte characters. "Zoë中文" has 10 bytes and is cut at 7, then
  // 4, which leaves "Zoë". One character alone is too short to cut and stays; "ÅΩ" has exactly two
  // and becomes empty.
  for (const Case& c : std::vector<Case>{{"AnnUS", "Ann"},
                                         {"<b>Ann</b>US", "<b>Ann</b>"},
                                         {"JoséES", "José"},
                                         {"Zoë中文", "Zoë"},
                                         {"中", "中"},
                                         {"A", "A"},
                                         {"ÅΩ", ""}}) {
    SCOPED_TRACE(c.stored);
    // Position 0 with an id other than the player's always lands in the first fixed row, which is
    // where the name is read.
    Fill({{c.stored, "A", 0, 5}}, {});
    const Text& name = *panel->top3Entries[0]->playerNameText;
    EXPECT_EQ(name.text, c.shown);
    // With rich text off, the tags in the second name appear as typed.
    EXPECT_FALSE(name.richText);
  }
}

TEST_F(PvpLeaderboardUITest, AnEmptyNameGetsAFreshBotNameEachFill) {
  std::set<std::string> names;
  for (int i = 0; i < 6; ++i) {
    Fill({{"", "A", 0, 5}}, {});
    const std::string shown = panel->top3Entries[0]->playerNameText->text;
    EXPECT_FALSE(shown.empty());
    names.insert(shown);
  }
  // The names are drawn at random, so the test asks only that six fills do not all give the same
  // one.
  EXPECT_GT(names.size(), 1u) << "the same name at every fill";
  // The history keeps the empty name, so the next fill draws again.
  const auto stored = engine::json::ParseValue(engine::PlayerPrefs::GetString("historicalLeaderboard"));
  // The drawn name goes to the text alone. Were it stored as the player's name, it would look like
  // a real one to whoever reads the history.
  EXPECT_EQ(stored["values"][0]["DisplayName"], "");
}

TEST_F(PvpLeaderboardUITest, TheOpenButtonFollowsThePopUpsScreensAndTheTutorial) {
  EXPECT_FALSE(ButtonShown()) << "hidden until something shows it";
  // This event merely asks for the button. It works here because the fixture has unlocked PvP,
  // finished the tutorial and turned the leaderboards on.
  PVPManager::OnPvpUnlockedVariableChanged.Invoke();
  ASSERT_TRUE(ButtonShown());

  // The repair workshop hides it until it closes, whatever else asks to show it.
  PopupRepairWorkshop::OnOpenRepairWorkshopPopup.Invoke();
  EXPECT_FALSE(ButtonShown());
  // Both events lead to ShowLeaderboardButton, which still finds the workshop's flag set.
  PVPManager::OnPvpUnlockedVariableChanged.Invoke();
  GameEvents::OnScreenHasChanged.Invoke(ScreenType::GLOBAL_VIEW);
  EXPECT_FALSE(ButtonShown());
  PopupRepairWorkshop::OnCloseRepairWorkshopPopup.Invoke();
  EXPECT_TRUE(ButtonShown());

  // The PvP screen hides it; a tracked pop-up closing while it stays open shows it again.
  GameEvents::OnOpenPVPMapScreenPopup.Invoke();
  EXPECT_FALSE(ButtonShown());
  GameEvents::OnOpenMarket.Invoke(MarketFocusType::GOLD);
  EXPECT_FALSE(ButtonShown());
  GameEvents::OnCloseMarket.Invoke();
  EXPECT_TRUE(ButtonShown());
  GameEvents::OnClosePVPMapScreenPopup.Invoke();
  EXPECT_TRUE(ButtonShown());

  // Two pop-ups: closing one leaves the other's flag.
  GameEvents::OnOpenNewEventPopup.Invoke();
  InventoryManager::OnOpen.Invoke();
  // Clears its own flag and asks for the button, but the inventory's flag still refuses.
  GameEvents::OnCloseNewEventPopup.Invoke();
  EXPECT_FALSE(ButtonShown());
  InventoryManager::OnClose.Invoke();
  EXPECT_TRUE(ButtonShown());

  // The shelter's inside view hides it.
  GameEvents::OnScreenHasChanged.Invoke(ScreenType::INTERNAL_VIEW);
  EXPECT_FALSE(ButtonShown());
  GameEvents::OnScreenHasChanged.Invoke(ScreenType::ZIZERIZ);
  EXPECT_TRUE(ButtonShown());

  // A battle hides it, and nothing shows it while the battle lasts.
  PointLocationData point;
  player->GoToBattle(point);
  EXPECT_FALSE(ButtonShown());
  // No market is open here. The event serves as another way into ShowLeaderboardButton, which has
  // to refuse on the current screen alone.
  GameEvents::OnCloseMarket.Invoke();
  PVPManager::OnPvpUnlockedVariableChanged.Invoke();
  EXPECT_FALSE(ButtonShown());
}

TEST_F(PvpLeaderboardUITest, TheButtonStaysHiddenWhileTheFirstTutorialRunsOrLeaderboardsAreOff) {
  // Each round breaks one condition and leaves the other two met: the tutorial in round 0, the
  // leaderboards in round 1, the unlocking in round 2.
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    player->SetFTUEWasCompleted(row != 0);
    TitleData::pvpOpponentsData.leaderboardsEnabled = row != 1;
    pvp->SetPvpUnlocked(row != 2);
    // Hidden by hand, since the show method never hides: a button left on by an earlier step would
    // fail the check for the wrong reason.
    panel->HideLeaderboardButton();
    PVPManager::OnPvpUnlockedVariableChanged.Invoke();
    GameEvents::OnCloseMarket.Invoke();
    EXPECT_FALSE(ButtonShown());
  }
  // All three back: the same events show it.
  pvp->SetPvpUnlocked(true);
  TitleData::pvpOpponentsData.leaderboardsEnabled = true;
  player->SetFTUEWasCompleted(true);
  GameEvents::OnCloseMarket.Invoke();
  EXPECT_TRUE(ButtonShown());
}

TEST_F(PvpLeaderboardUITest, ARefusedReplyLeavesThePanelLoadingAndAGoodOneFillsIt) {
  std::vector<bool> toggles;
  // Filed under the root object, so that one call at the end can take it away.
  PvpLeaderboardUI::OnToggleLeaderboard.Add(&root, [&](bool open) { toggles.push_back(open); });
  cloud->Answer("GetPvpLeaderboard", R"({"success":false,"errorCode":"NOPE"})");
  // D is fourth and needs a pooled row, which gives the opening something to hide.
  Fill({At("A", 0), At("B", 1), At("C", 2), At("D", 3)}, {});
  panel->ClosePanel();
  panel->OpenLeaderboard();
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_TRUE(panel->IsLoading());
  EXPECT_EQ(TopList(), "top1:1.A.= top2:2.B.= top3:3.C.=") << "pooled rows hide at the opening";
  // The reply is handled here and not inside OpenLeaderboard, so the checks above see the panel
  // while it waits.
  Run();
  EXPECT_EQ(Sent("GetPvpLeaderboard").size(), 1u);
  EXPECT_TRUE(panel->IsLoading()) << "a refusal leaves the loading on";

  // Goes through the listener that Awake put on the button, not straight to ClosePanel.
  back->onClick.Invoke();
  EXPECT_FALSE(panel->IsOpen());
  cloud->replies.clear();
  cloud->Answer("GetPvpLeaderboard", R"({"success":true,"errorCode":"",
    "topLeaderboard":[{"DisplayName":"AnnUS","PlayFabId":"A","Position":0,"StatValue":500}],
    "leaderboardAroundPlayer":[{"DisplayName":"AnnUS","PlayFabId":"A","Position":0,"StatValue":500},
                               {"DisplayName":"PatUS","PlayFabId":"P","Position":1,"StatValue":400}]})");
  panel->OpenLeaderboard();
  Run();
  EXPECT_FALSE(panel->IsLoading());
  // Ann is in both lists, so they join into one and Pat follows in the own row. The refused
  // request stored nothing, and Pat was not in the fill before it, hence "=".
  EXPECT_EQ(TopList(), "top1:1.Ann.= own:2.Pat.=");
  // One entry for each step: ClosePanel, the first opening, the back button, the second opening.
  // The fill itself sends none.
  EXPECT_EQ(toggles, (std::vector<bool>{false, true, false, true}));
  // The event is static and outlives the test, while the handler refers to the local vector; left
  // in place, it would write to a vector that is gone.
  PvpLeaderboardUI::OnToggleLeaderboard.RemoveAll(&root);
}

TEST_F(PvpLeaderboardUITest, ThePointsFollowThePlayersRecord) {
  // Awake took this from the profile, which the fixture fills before it activates the panel.
  EXPECT_EQ(panel->playerPvpPointsDisplay->text, "1,500");
  pvp::PvpPlayerData data;
  data.pvpPoints = 12345;
  // Changes only the record passed along, so the new text shows that the handler reads its
  // argument and not the profile.
  PVPManager::OnClientPvpDataUpdated.Invoke(data);
  EXPECT_EQ(panel->playerPvpPointsDisplay->text, "12,345");
}

}  // namespace
}  // namespace burrow
