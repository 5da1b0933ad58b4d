// The PvP screen over stored targets: the least loading time, the cards and the selection, the
// map's moves, closing, the raid's point, and the new-opponents pop-up.

#include "pvp/PvpScreenUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/records/GlobalLocationData.h"
#include "battle/LoadingBattleScreen.h"
#include "core/AssetManager.h"
#include "core/GameEvents.h"
#include "engine/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "pvp/PVPMapController.h"
#include "pvp/PvpNewOpponentsNotificationUI.h"
#include "pvp/PvpOpponentSelectButton.h"
#include "pvp/PvpPlayerDataDisplay.h"
#include "pvp/PvpPoints.h"
#include "pvp/PvpTestBed.h"
#include "world/map/GlobalLocationsManager.h"

namespace burrow {
namespace {

using Player = PVPManager::PvpPlayerData;
using engine::Vector2;
using engine::ui::Text;

// Fields follow from the arguments so that expected values are easy to work out: id b at place 1
// gives "Name b", 901 points and map position 1. A victory count above 0 makes the opponent count
// as defeated, and sc is the cash reward.
Player Opponent(const std::string& id, int place, int victories = 0, int sc = 250) {
  Player p;
  p.playerId = id;
  p.playerName = "Name " + id;
  p.pvpPoints = 900 + place;
  p.playerLevel = 2;
  p.playerMapPositionIndex = place;
  p.resources.sc = sc;
  p.squad = {{"d-" + id, 2, "", ""}};
  p.victories = victories;
  return p;
}

// Takes the engine from the parent, so the new object belongs to the same world as the rest of the
// scene.
Text& TextOn(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& o = parent.engine().CreateObject(name);
  o.SetParent(&parent);
  return o.AddComponent<Text>();
}

// A card with every text, its reward lines on objects of their own.
PvpPlayerDataDisplay& Card(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& o = parent.engine().CreateObject(name);
  o.SetParent(&parent);
  auto& card = o.AddComponent<PvpPlayerDataDisplay>();
  card._txtLevel = TextOn(o, "Level").refAs<Text>();
  card._txtName = TextOn(o, "Name").refAs<Text>();
  card._txtSquadPower = TextOn(o, "Power").refAs<Text>();
  card._txtPoints = TextOn(o, "Points").refAs<Text>();
  for (auto [field, line] : {std::pair{&card._txtFoodReward, "Food"}, std::pair{&card._txtCashReward, "SC"},
                             std::pair{&card._txtGoldReward, "Gold"}}) {
    // A line object stands between the card and the value text. The tests read a reward line's
    // visibility from the parent of its text, so each value needs a parent of its own.
    engine::GameObject& l = o.engine().CreateObject(line);
    l.SetParent(&o);
    *field = TextOn(l, "Value").refAs<Text>();
  }
  return card;
}

// Builds the screen, the map and the raid's point around stored targets and records what they
// announce. Tests change the profile's targets before an opening and then let engine time pass
// with Run.
class PvpScreenUITest : public testing::PvpTestBed {
 protected:
  // All five differ, so PinIds can turn a pin's position back into an index. The map centres a
  // place by moving its content to the negated position: {-40, 60} is centred with the content at
  // {40, -60}.
  static constexpr Vector2 kPlaces[] = {{10, 20}, {-40, 60}, {100, -30}, {0, 80}, {-70, -70}};

  PvpScreenUITest() {
    // Indexed by level from 0: the level 2 opponents made by Opponent cost 1200, while a level of
    // 4 or more takes the last entry, 3000.
    TitleData::pvpOpponentsData.costOfBattlePerTargetLevel = {5, 10, 1200, 3000};
    TitleData::pvpOpponentsData.eloSmoothFactor = 400;
    TitleData::pvpOpponentsData.eloScoreFactor = 32;
    PlayerProfile::pvpPlayerData.pvpPoints = 1000;
    // Far enough ahead for the stored targets to count as unexpired, so openings are served
    // without a cloud call.
    PlayerProfile::pvpTargetsData.expirationTimestamp = 4'000'000'000'000;
    PlayerProfile::pvpTargetsData.opponents = {Opponent("a", 0), Opponent("b", 1), Opponent("c", 2)};

    auto& assets = engine.CreateObject("AssetManager").AddComponent<AssetManager>();
    assets.enemyData = std::make_shared<EnemyDatasData>();
    // One definition is enough for the squads to become enemies;
    // ARaidWithoutEnemyDefinitionsIsRefused empties this list to get the opposite case.
    auto pvpEnemy = std::make_shared<EnemyData>();
    pvpEnemy->UID = "enemy_pvp";
    assets.enemyData->enemyDatas.push_back(pvpEnemy);

    auto location = std::make_shared<GlobalLocationData>();
    location->UID = PVPManager::pvpGlobalLocationUID;
    point = std::make_shared<PointLocationData>();
    point->UID = PVPManager::pvpLocalPointUid;
    // The point starts locked and with rewards other than 0, so that each overwrite by the raid is
    // visible. The 3 rare blueprints are the exception: they have to survive.
    point->IsLocked = true;
    point->HardCurrencyReward = 7;
    point->FoodReward = 8;
    point->GunpowderReward = 9;
    point->rareBlueprintsReward = 3;
    // Two old loot entries, of which none may be left beside the raid's own.
    point->LootsData.resize(2);
    location->PointLocations = {point};
    world = &engine.CreateObject("GlobalLocationsManager").AddComponent<GlobalLocationsManager>();
    world->SetLocations({location});

    BuildMap();
    BuildScreen();
    StartThePlayerData();
    pvp->elo = EloRatingSystem(400, 32);
    // Events from different sources go into one list, so a comparison checks their order as well
    // as their number.
    GameEvents::OnOpenPVPMapScreenPopup.Add(this, [this] { events.push_back("open"); });
    GameEvents::OnClosePVPMapScreenPopup.Add(this, [this] { events.push_back("close"); });
    PvpScreenUI::OnTargetsSetupIsCompleted.Add(this, [this] { events.push_back("completed"); });
    LoadingBattleScreen::OnSetCurrentLocation.Add(this, [this](std::string uid) { events.push_back("location " + uid); });
    GameEvents::OnOpenPreBattleDetails.Add(this, [this](PointLocationData& p) { events.push_back("pre-battle " + p.UID); });
  }
  // The events are static and outlast the fixture. A handler left on them would call into a
  // destroyed object during a later test.
  ~PvpScreenUITest() override {
    GameEvents::OnOpenPVPMapScreenPopup.RemoveAll(this);
    GameEvents::OnClosePVPMapScreenPopup.RemoveAll(this);
    PvpScreenUI::OnTargetsSetupIsCompleted.RemoveAll(this);
    LoadingBattleScreen::OnSetCurrentLocation.RemoveAll(this);
    GameEvents::OnOpenPreBattleDetails.RemoveAll(this);
  }

  void BuildMap() {
    engine::GameObject& o = engine.CreateObject("Map");
    o.AddComponent<engine::ui::RectTransform>();
    engine::GameObject& content = engine.CreateObject("Content");
    content.SetParent(&o);
    content.AddComponent<engine::ui::RectTransform>();
    map = &o.AddComponent<PVPMapController>();
    // The content is what moves during a glide or a jump, while the pins keep their places under
    // it; MapAt therefore reads the content's position.
    map->_mapGO = content.ref();
    map->_spawnPoints.assign(std::begin(kPlaces), std::end(kPlaces));
    // A pin carries the two components the checks need: the RectTransform tells its place and the
    // PvpMapPin whether it is playing.
    map->_mapPinPrefab = [](engine::GameObject& parent) -> engine::GameObject& {
      engine::GameObject& pin = parent.engine().CreateObject("Pin");
      pin.SetParent(&parent);
      pin.AddComponent<engine::ui::RectTransform>();
      pin.AddComponent<PvpMapPin>();
      return pin;
    };
    // Recording the effects allows a test to assert silence as well as a sound.
    map->playSound = [this](Sfx sfx) { sounds.push_back(sfx); };
  }

  void BuildScreen() {
    engine::GameObject& o = engine.CreateObject("PvpScreen");
    // Kept inactive until all fields are wired and switched on at the end, because Awake looks for
    // the canvas just once.
    o.SetActive(false);
    o.AddComponent<engine::ui::Canvas>();
    screen = &o.AddComponent<PvpScreenUI>();
    screen->clientPvpDataDisplay = Card(o, "Own").refAs<PvpPlayerDataDisplay>();
    // Of all the cards built here, only the detail card gets the win and lose points.
    PvpPlayerDataDisplay& detail = Card(o, "Detail");
    engine::GameObject& vs = engine.CreateObject("VS");
    vs.SetParent(&detail.gameObject());
    auto& points = vs.AddComponent<PvpPoints>();
    points._txtWin = TextOn(vs, "Win").refAs<Text>();
    points._txtLose = TextOn(vs, "Lose").refAs<Text>();
    detail.vsPvpPoints = points.refAs<PvpPoints>();
    screen->opponentDetailPanel = detail.refAs<PvpPlayerDataDisplay>();
    engine::GameObject& list = engine.CreateObject("List");
    list.SetParent(&o);
    screen->opponentSelectButtonLayoutParent = list.ref();
    screen->opponentSelectButtonPrefab = [this](engine::GameObject& parent) -> PvpOpponentSelectButton& {
      // Counts cards made, not cards in use, which is how a test tells reuse from growth of the
      // pool.
      ++cardsMade;
      engine::GameObject& c = parent.engine().CreateObject("Card");
      c.SetActive(false);
      c.SetParent(&parent);
      auto& card = c.AddComponent<PvpOpponentSelectButton>();
      card.selectButton = c.AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
      engine::GameObject& border = parent.engine().CreateObject("Border");
      border.SetParent(&c);
      // Hidden at first, so a border that shows must come from a selection.
      border.SetActive(false);
      card._selectedBorder = border.ref();
      card.details = Card(c, "Details").refAs<PvpPlayerDataDisplay>();
      return card;
    };
    screen->battleCostText = TextOn(o, "Cost").refAs<Text>();
    // Plain objects, one for each visibility list of the screen; their active flag is all that the
    // tests read.
    const auto object = [&](const std::string& name) {
      engine::GameObject& x = engine.CreateObject(name);
      x.SetParent(&o);
      return x.ref();
    };
    noOpponents = object("No Opponents");
    battleRow = object("Battle Row");
    loadingHidden = object("Cards Area");
    screen->noOpponentsEnable = {noOpponents};
    screen->noOpponentsDisable = {battleRow};
    screen->loadingDisable = {loadingHidden};
    auto& animator = o.AddComponent<engine::Animator>();
    // Declared under the same constant that the screen writes, so GetBool in the tests reads that
    // very parameter.
    animator.AddBool(PvpScreenUI::kIsLoading);
    screen->loadingAnimator = animator.refAs<engine::Animator>();
    o.SetActive(true);
  }

  // Opens through the manager instead of calling Setup, so the subscription made in Awake is
  // covered as well.
  void OpenScreen() {
    pvp->OpenPvpScreen();
    ASSERT_TRUE(screen->isSettingUp);
  }
  // Opens, waits the loading out and the map's glide to the first choice.
  void OpenAndLoad() {
    // A failed ASSERT inside OpenScreen leaves only that helper; the lines after this call still
    // run.
    OpenScreen();
    // The default loadTime of 3 s plus a margin of several frames; the 0.6 s further down likewise
    // covers a glide of 0.5 s.
    Run(3.1);
    ASSERT_FALSE(screen->isSettingUp);
    Run(0.6);
  }
  // Goes by IsInUse and not by the size of the pool, because torn-down cards stay in it.
  std::vector<PvpOpponentSelectButton*> CardsInUse() const {
    std::vector<PvpOpponentSelectButton*> cards;
    for (const auto& c : screen->pvpOpponentSelectButtons) {
      if (c && c->IsInUse()) cards.push_back(c.get());
    }
    return cards;
  }
  Vector2 MapAt() const { return map->_mapGO->GetComponent<engine::ui::RectTransform>()->anchoredPosition(); }
  // Names each pin by the index of the place it stands on, in the order of the pins. A pin that
  // stands on none of the places adds nothing, so a misplaced one shows up as a shorter list.
  std::vector<std::string> PinIds() const {
    std::vector<std::string> ids;
    for (const auto& pin : map->_currentEnemiesPoints) {
      const Vector2 at = pin->GetComponent<engine::ui::RectTransform>()->anchoredPosition();
      for (int i = 0; i < 5; ++i) {
        if (at == kPlaces[i]) ids.push_back(std::to_string(i));
      }
    }
    return ids;
  }
  bool BorderShown(const PvpOpponentSelectButton& card) const { return card._selectedBorder->activeSelf(); }

  // Shared with the location in the world, so the raid's writes can be read here directly.
  std::shared_ptr<PointLocationData> point;
  GlobalLocationsManager* world = nullptr;
  PVPMapController* map = nullptr;
  PvpScreenUI* screen = nullptr;
  engine::Ref<engine::GameObject> noOpponents, battleRow, loadingHidden;
  std::vector<std::string> events;
  std::vector<Sfx> sounds;
  int cardsMade = 0;
};

TEST_F(PvpScreenUITest, StoredTargetsStillLoadForTheLoadTime) {
  EXPECT_EQ(screen->GetTutorialOpponentSelectButton(), nullptr) << "no card yet: none for the tutorial's hand";
  OpenScreen();
  EXPECT_EQ(events, std::vector<std::string>{"open"});
  EXPECT_TRUE(screen->IsShown());
  EXPECT_TRUE(screen->loadingAnimator->GetBool(PvpScreenUI::kIsLoading));
  EXPECT_FALSE(loadingHidden->activeSelf());
  ASSERT_TRUE(screen->targets.has_value()) << "stored targets come at once";
  Run(2.9);
  EXPECT_TRUE(CardsInUse().empty()) << "not before loadTime";
  EXPECT_TRUE(screen->isSettingUp);
  // The routine compares the timer before it adds the frame's time, so reaching 3 s takes effect
  // only a frame later. The extra frame allows for that.
  Run(0.1 + kFrame);
  EXPECT_EQ(CardsInUse().size(), 3u);
  EXPECT_FALSE(screen->isSettingUp);
  EXPECT_FALSE(screen->loadingAnimator->GetBool(PvpScreenUI::kIsLoading));
  EXPECT_EQ(events, (std::vector<std::string>{"open", "completed"}));
  EXPECT_TRUE(cloud->calls.empty()) << "unexpired targets need no call";
  EXPECT_EQ(screen->GetTutorialOpponentSelectButton(), &CardsInUse()[0]->gameObject());
}

TEST_F(PvpScreenUITest, TheFirstUndefeatedIsChosenAndTheMapGlidesToIt) {
  // Each has a part to play: a is already defeated, b must become the first choice, and c has no
  // cash, so its reward line must be hidden.
  PlayerProfile::pvpTargetsData.opponents = {Opponent("a", 0, 1), Opponent("b", 1), Opponent("c", 2, 0, 0)};
  OpenAndLoad();
  EXPECT_TRUE(log.Contains("Pvp Target Name a has already been defeated!", engine::LogLevel::Info));
  const auto cards = CardsInUse();
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0]->PlayerData().playerId, "b");
  EXPECT_EQ(cards[1]->PlayerData().playerId, "c");
  EXPECT_TRUE(BorderShown(*cards[0]));
  EXPECT_FALSE(BorderShown(*cards[1]));
  ASSERT_TRUE(screen->selectedOpponentData);
  EXPECT_EQ(screen->selectedOpponentData->playerId, "b");
  EXPECT_EQ(screen->battleCostText->text, "1,200") << "by the level, grouped";
  EXPECT_EQ(PinIds(), (std::vector<std::string>{"1", "2"})) << "no pin for the defeated";
  // The automatic choice glides with a sound just as a click does, so one entry is there before
  // anything is clicked.
  EXPECT_EQ(sounds, std::vector<Sfx>{Sfx::GO_BATTLE});
  // The detail card: the points at stake against the own 1,000; the card's SC line only above 0.
  const PvpPlayerDataDisplay& detail = *screen->opponentDetailPanel;
  EXPECT_EQ(detail._txtName->text, "Name b");
  // Own 1000 points against the 901 of b. The expected text comes from the same rating object, so
  // the test checks what is passed and shown, not the formula.
  EXPECT_EQ(detail.vsPvpPoints->_txtWin->text, std::to_string(pvp->Elo().WinningScore(1000, 901)));
  EXPECT_EQ(detail.vsPvpPoints->_txtLose->text, std::to_string(pvp->Elo().LosingScore(1000, 901)));
  EXPECT_TRUE(detail.vsPvpPoints->gameObject().activeSelf());
  EXPECT_TRUE(cards[0]->details->_txtCashReward->transform().parent()->gameObject().activeSelf());
  EXPECT_FALSE(cards[1]->details->_txtCashReward->transform().parent()->gameObject().activeSelf()) << "SC 0";
  // Opponent sets neither food nor gold, so both lines stay hidden even on the card that shows
  // cash.
  EXPECT_FALSE(cards[0]->details->_txtFoodReward->transform().parent()->gameObject().activeSelf());
  EXPECT_FALSE(cards[0]->details->_txtGoldReward->transform().parent()->gameObject().activeSelf());

  // A click on the second: border, record, cost, a 0.5 s glide with the sound.
  const Vector2 from = MapAt();
  EXPECT_EQ(from, (Vector2{40, -60}));
  cards[1]->selectButton->onClick.Invoke();
  EXPECT_FALSE(BorderShown(*cards[0]));
  EXPECT_TRUE(BorderShown(*cards[1]));
  EXPECT_EQ(screen->selectedOpponentData->playerId, "c");
  EXPECT_EQ(sounds.size(), 2u);
  // Halfway through the glide from {40, -60} to {-100, 30}. Both coordinates must lie strictly
  // between the ends; exact values would tie the test to one easing curve.
  Run(0.25);
  const Vector2 mid = MapAt();
  EXPECT_LT(mid.x, from.x);
  EXPECT_GT(mid.x, -100);
  EXPECT_GT(mid.y, from.y);
  EXPECT_LT(mid.y, 30);
  // With the 0.25 s before, this makes 0.55 s, just past the end of the glide. c stands at {100,
  // -30}, so the content has to stop at {-100, 30}.
  Run(0.3);
  EXPECT_EQ(MapAt(), (Vector2{-100, 30}));
  // The chosen pin pulses; the other stands at its start.
  for (const auto& pin : map->_currentEnemiesPoints) {
    const bool chosen = pin->GetComponent<engine::ui::RectTransform>()->anchoredPosition() == kPlaces[2];
    EXPECT_EQ(pin->GetComponent<PvpMapPin>()->Playing(), chosen);
  }
}

TEST_F(PvpScreenUITest, AllDefeatedShowsTheNoOpponentsViewAndNoPins) {
  // The first opening is there to leave a selection and three pooled cards behind for the later
  // ones.
  OpenAndLoad();
  ASSERT_EQ(screen->selectedOpponentData->playerId, "a");
  screen->ClosePvpScreen();
  // Both have victories, so no card is dealt and SelectOpponent isn't called in this load. That is
  // why a stays selected.
  PlayerProfile::pvpTargetsData.opponents = {Opponent("a", 0, 1), Opponent("b", 1, 2)};
  OpenAndLoad();
  EXPECT_TRUE(CardsInUse().empty());
  EXPECT_TRUE(noOpponents->activeSelf());
  EXPECT_FALSE(battleRow->activeSelf());
  EXPECT_TRUE(map->_currentEnemiesPoints.empty());
  EXPECT_EQ(screen->selectedOpponentData->playerId, "a") << "the previous selection is held";
  // Torn down by the second opening and not dealt again, so it has no data to hand out. Asking
  // such a card throws instead of returning an empty record.
  const PvpOpponentSelectButton& idle = *screen->pvpOpponentSelectButtons[0];
  EXPECT_THROW(static_cast<void>(idle.PlayerData()), std::logic_error);
  EXPECT_TRUE(log.Contains("Player Data is null!", engine::LogLevel::Error));
  // And back: the view turns round when someone is left.
  screen->ClosePvpScreen();
  PlayerProfile::pvpTargetsData.opponents = {Opponent("c", 3)};
  OpenAndLoad();
  EXPECT_FALSE(noOpponents->activeSelf());
  EXPECT_TRUE(battleRow->activeSelf());
  // All three were made for a, b and c in the first opening; the second needed none and the third
  // took one from the pool.
  EXPECT_EQ(cardsMade, 3) << "torn-down cards are used again";
}

TEST_F(PvpScreenUITest, ASecondOpeningWhileLoadingIsIgnoredAndOnceShownRunsAgain) {
  OpenScreen();
  Run(1);
  // Swapped while the first load is running. The screen already holds its own copy of the set, so
  // z may appear only after the next opening that is accepted.
  PlayerProfile::pvpTargetsData.opponents = {Opponent("z", 4)};
  pvp->OpenPvpScreen();
  // That makes 3.1 s since the first opening. Had the second one restarted the timer, it would
  // stand at 2.1 s and no card would be out.
  Run(2.1);
  ASSERT_EQ(CardsInUse().size(), 3u) << "the first opening's targets, after its own 3 s";
  EXPECT_EQ(events, (std::vector<std::string>{"open", "completed"}));
  // No close is needed in between: once the load has finished, isSettingUp no longer stands in the
  // way.
  pvp->OpenPvpScreen();
  EXPECT_TRUE(screen->isSettingUp);
  EXPECT_TRUE(CardsInUse().empty()) << "the cards are torn down";
  Run(3.1);
  ASSERT_EQ(CardsInUse().size(), 1u);
  EXPECT_EQ(CardsInUse()[0]->PlayerData().playerId, "z");
}

TEST_F(PvpScreenUITest, ClosingWhileLoadingStopsTheRoutine) {
  OpenScreen();
  Run(1);
  screen->ClosePvpScreen();
  EXPECT_FALSE(screen->isSettingUp);
  EXPECT_FALSE(screen->IsShown());
  EXPECT_FALSE(pvp->IsOpen);
  // Four seconds after the opening, a routine still running would have dealt its cards and added
  // "completed" to the events.
  Run(3);
  EXPECT_TRUE(CardsInUse().empty());
  EXPECT_EQ(events, (std::vector<std::string>{"open", "close"}));
  // Every close is announced, even from the battle's loading screen with the screen shut.
  GameEvents::OnShowLoadingBattle.Invoke();
  GameEvents::ExitGlobalLocation.Invoke();
  EXPECT_EQ(events, (std::vector<std::string>{"open", "close", "close", "close"}));
  // Works only because closing lowered isSettingUp; with the flag still up, Setup would return at
  // once.
  OpenAndLoad();
  EXPECT_EQ(CardsInUse().size(), 3u) << "the next opening asks again";
}

TEST_F(PvpScreenUITest, OpeningJumpsToThePreviousPlacementsFirstOpponent) {
  // Open resets the map before new targets are placed, so the jump can only go by the placement of
  // the last opening. This first one has none.
  OpenScreen();
  EXPECT_EQ(MapAt(), (Vector2{0, 0})) << "nothing placed yet: the origin";
  Run(3.1);
  // The placed set's first is defeated meanwhile; the jump goes to it all the same.
  map->_mapGO->GetComponent<engine::ui::RectTransform>()->set_anchoredPosition({5, 5});
  // The new set begins with a defeated opponent at place 3, so the later glide must pass it by and
  // go to y at {-70, -70}, which is centred at {70, 70}.
  PlayerProfile::pvpTargetsData.opponents = {Opponent("x", 3, 1), Opponent("y", 4)};
  map->_currentEnemiesData.opponents[0].victories = 1;
  sounds.clear();
  pvp->OpenPvpScreen();
  // a stands at {10, 20}. The position is read before any time has passed, so a glide would still
  // be near its starting point.
  EXPECT_EQ(MapAt(), (Vector2{-10, -20})) << "the first of a, b, c without a glide";
  EXPECT_TRUE(sounds.empty()) << "the jump is silent";
  Run(3.1);
  Run(0.6);
  EXPECT_EQ(MapAt(), (Vector2{70, 70})) << "then the glide to y";
}

TEST_F(PvpScreenUITest, BattleFillsTheRaidPointThenOpensThePreBattle) {
  // b differs from a in each value the raid copies: 480 cash instead of the default 250, a level
  // beyond the four entries of the cost table and a squad of two.
  PlayerProfile::pvpTargetsData.opponents = {Opponent("a", 0), Opponent("b", 1, 0, 480)};
  PlayerProfile::pvpTargetsData.opponents[1].playerLevel = 9;  // past the cost table
  PlayerProfile::pvpTargetsData.opponents[1].squad = {{"d1", 2, "", ""}, {"d2", 3, "", ""}};
  // Called before any opening, when selectedOpponentData is still empty: the handler has to return
  // before it touches the map.
  screen->HandleBattleButtonClicked();
  EXPECT_TRUE(events.empty()) << "nothing without a selection";
  OpenAndLoad();
  // Clicking the second card shows that the raid follows the click and not the automatic first
  // choice.
  CardsInUse()[1]->selectButton->onClick.Invoke();
  // Drops the events of the opening, so the final comparison holds the raid's events alone.
  events.clear();
  screen->HandleBattleButtonClicked();

  EXPECT_FALSE(point->IsLocked);
  EXPECT_EQ(point->BattleCost, 3000) << "past the table: its last";
  EXPECT_EQ(point->SoftCurrencyReward, 480);
  EXPECT_EQ(point->HardCurrencyReward, 0);
  EXPECT_EQ(point->FoodReward, 0);
  EXPECT_EQ(point->GunpowderReward, 0);
  ASSERT_EQ(point->LootsData.size(), 1u);
  EXPECT_EQ(point->LootsData[0].UID, "");
  EXPECT_EQ(point->LootsData[0].displayName, "PVP");
  EXPECT_EQ(point->LootsData[0].softCurrency, 480);
  EXPECT_EQ(point->LootsData[0].food + point->LootsData[0].hardCurrency + point->LootsData[0].gunpowder, 0);
  EXPECT_TRUE(point->LootsData[0].items.empty());
  // The 3 comes from rareBlueprintsReward on the point, handed through GetBlueprintReward into the
  // new loot entry.
  EXPECT_EQ(point->LootsData[0].blueprints.GetBlueprintAmountByRarity(ItemData::ItemRarity::RARE), 3)
      << "the point's blueprints stay";
  EXPECT_EQ(point->rareBlueprintsReward, 3);
  EXPECT_EQ(point->pvpOpponentPlayerId, "b");
  EXPECT_EQ(point->pvpOpponentPlayerName, "Name b");
  EXPECT_EQ(point->pvpPreBattlePlayerPoints, 1000);
  EXPECT_EQ(point->pvpPreBattleOpponentPoints, 901);
  // One entry for each of d1 and d2; both lists must match the squad in length.
  ASSERT_EQ(point->Enemies.size(), 2u);
  EXPECT_EQ(point->EnemiesData.size(), 2u);
  ASSERT_TRUE(world->GlobalLocationSelected);
  EXPECT_EQ(world->GlobalLocationSelected->UID, "global_location_6");
  // The location goes first, so the loading screen already has it when the pre-battle opens.
  EXPECT_EQ(events, (std::vector<std::string>{"location global_location_6", "pre-battle local_point_pvp"}));
}

TEST_F(PvpScreenUITest, ARaidWithoutEnemyDefinitionsIsRefused) {
  AssetManager::Instance()->enemyData->enemyDatas.clear();
  // Run again after the list is emptied, so that the manager sets up its enemies from no
  // definitions at all.
  pvp->SetupPvpEnemies();
  OpenAndLoad();
  events.clear();
  screen->HandleBattleButtonClicked();
  EXPECT_TRUE(events.empty()) << "no pre-battle";
  EXPECT_TRUE(log.Contains("PvpScreenUI: Pvp Target Name a has no enemies to fight (no enemy definitions): the raid "
                           "can't start",
                           engine::LogLevel::Error));
  EXPECT_EQ(point->pvpOpponentPlayerId, "") << "the point is left as it was";
  // The location is selected only after the enemy check, so a refusal leaves the world's selection
  // unset.
  EXPECT_FALSE(world->GlobalLocationSelected);
}

TEST_F(PvpScreenUITest, NamesAreShownAsTypedAndTheOwnCardFollowsARename) {
  PlayerProfile::pvpTargetsData.opponents = {Opponent("a", 0)};
  PlayerProfile::pvpTargetsData.opponents[0].playerName = "<b>Bold</b> <x>";
  OpenAndLoad();
  const Text& name = *CardsInUse()[0]->details->_txtName;
  // A zero-width space after the opening bracket stops the markup from being read as a tag. It
  // goes into the b tags, while x isn't taken for a tag and keeps its brackets unchanged.
  EXPECT_EQ(name.plainText(), "<\u200Bb>Bold<\u200B/b> <x>") << "tags break, other brackets stay";
  PlayerProfile::name = "<color=red>Me";
  // The event carries no name. The handler reads PlayerProfile::name, which therefore has to be
  // set before the call.
  MyProfile::OnNameChanged.Invoke();
  EXPECT_EQ(screen->clientPvpDataDisplay->_txtName->plainText(), "<\u200Bcolor=red>Me");
}

TEST_F(PvpScreenUITest, NewOpponentsFillTheRowsShowOnlyWithTheScreenShutAndOkOpensIt) {
  engine::GameObject& o = engine.CreateObject("Notification");
  // Wired while inactive, like the screen, and switched on once its fields are set.
  o.SetActive(false);
  o.AddComponent<engine::ui::Canvas>();
  auto& popup = o.AddComponent<PvpNewOpponentsNotificationUI>();
  engine::GameObject& rows = engine.CreateObject("Rows");
  rows.SetParent(&o);
  popup._opponentsDisplayContent = rows.ref();
  popup._opponentInformationPrefab = [](engine::GameObject& parent) -> PvpPlayerDataDisplay& {
    return Card(parent, "Row");
  };
  popup._okButton = engine.CreateObject("Ok").AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
  o.SetActive(true);
  EXPECT_FALSE(popup.IsShown());

  std::vector<Player> set = {Opponent("a", 0), Opponent("b", 1)};
  PVPManager::OnReportNewOpponents.Invoke(set);
  EXPECT_TRUE(popup.IsShown());
  ASSERT_EQ(popup._opponentsDisplayPool.size(), 2u);
  EXPECT_EQ(popup._opponentsDisplayPool[1]->_txtName->text, "Name b");
  EXPECT_EQ(popup._opponentsDisplayPool[1]->_txtPoints->text, "901");
  popup.Close();

  OpenScreen();
  // One opponent for a pool of two rows: the first is filled anew and the second hidden, not
  // removed.
  set = {Opponent("c", 2)};
  PVPManager::OnReportNewOpponents.Invoke(set);
  EXPECT_FALSE(popup.IsShown()) << "not over the PvP screen";
  EXPECT_TRUE(popup._opponentsDisplayPool[0]->gameObject().activeSelf());
  EXPECT_EQ(popup._opponentsDisplayPool[0]->_txtName->text, "Name c") << "the rows are filled all the same";
  EXPECT_FALSE(popup._opponentsDisplayPool[1]->gameObject().activeSelf());
  // The pop-up holds back while the PvP screen is shown, so the screen must be closed before the
  // next report.
  screen->ClosePvpScreen();

  PVPManager::OnReportNewOpponents.Invoke(set);
  ASSERT_TRUE(popup.IsShown());
  events.clear();
  popup._okButton->onClick.Invoke();
  EXPECT_FALSE(popup.IsShown());
  EXPECT_TRUE(pvp->IsOpen);
  // A single "open" shows that the button went through the regular opening, once and without a
  // close in between.
  EXPECT_EQ(events, std::vector<std::string>{"open"});
}

}  // namespace
}  // namespace burrow
