// The first-time tutorial played in the off-screen window by presses where the drawn hands
// point: the fixture of the clicked tutorial roads, shared by the road from START and the
// roads resumed further on.
#pragma once

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/render/DrawList.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/InventoryManager.h"
#include "market/MarketManager.h"
#include "player/PlayerData.h"
#include "tests/OffscreenRoadTest.h"
#include "ui/FTUEManager.h"
#include "ui/GameHUD.h"
#include "ui/ftue/FTUEElementListener.h"
#include "world/story/DialogSystem.h"

namespace burrow::tests {

namespace json = engine::json;
using engine::Vector2;
using engine::render::DrawItem;
using S = FTUEStep;

// The steps that no press plays: the location's map loading answers the travel's and the
// return from the event's battle, the battle counts its own, and the event's pop-up answers
// its showing.
constexpr S kPlayedByTheGame[] = {
    S::SELECT_RUN_FIRST_TIME,          S::SELECT_ENTER_FIRST_TIME,       S::FIRST_BATTLE_STARTED,
    S::FIRST_BATTLE_FIRST_THIRD,       S::FIRST_BATTLE_SECOND_THIRD,     S::FIRST_BATTLE_FINISHED,
    S::SECOND_BATTLE_FINISHED,         S::SELECT_RUN_SECOND_TIME,        S::SHOW_FIRST_EVENT,
    S::SELECT_RUN_THIRD_TIME,          S::SELECT_ENTER_EVENT_LOCATION,   S::BACK_TO_EVENT_INTERNAL_VIEW,
    S::SELECT_RUN_TO_CITY_SECOND_TIME, S::SELECT_ENTER_CITY_SECOND_TIME,
};
// The steps guided through two controls: the first opens what the second, which completes the
// step, stands in.
constexpr S kTwoPresses[] = {S::SELECT_DINNER_HALL_BUILDING, S::SELECT_MARKET_TRAINING_TAB,
                             S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP, S::SELECT_MARKET_PRODUCTION_TAB,
                             S::GO_TO_GLOBAL_VIEW_THIRD_TIME, S::SELECT_EVENT_LOOT};
inline bool PlayedByTheGame(S step) { return std::find(std::begin(kPlayedByTheGame), std::end(kPlayedByTheGame), step) != std::end(kPlayedByTheGame); }

class TutorialClickedRoadTest : public OffscreenRoadTest {
 protected:
  TutorialClickedRoadTest() { closeMomentDialogs_ = false; }
  void SetUp() override {
    OffscreenRoadTest::SetUp();
    DialogSystem::OnClose.Add(this, [this](std::string id) { dialogsClosed_.push_back(id); });
  }
  void TearDown() override {
    DialogSystem::OnClose.RemoveAll(this);
    OffscreenRoadTest::TearDown();
  }
  // The dialogs the box closed, in order: one may follow another at once, before a read sees it.
  std::vector<std::string> dialogsClosed_;
  // Each played step that has a dialog of its own showed it, once, counted as the box closes.
  void ExpectEachStepsDialogClosedOnce(const std::vector<S>& played) { ExpectEachStepsDialogOnceIn(played, dialogsClosed_); }

  FTUEManager& Tutorial() { return *FTUEManager::Instance(); }

  // Reads through every dialog the box shows now (a moment's, then whatever follows it),
  // noting each moment's id; false when one stalls.
  bool ReadDialogs() {
    for (int guard = 0; guard < 10; ++guard) {
      DialogSystem* box = DialogSystem::Instance();
      if (!box || !box->IsDialogVisible()) return true;
      if (!box->VisibleDialogID().empty()) dialogsRead_.push_back(box->VisibleDialogID());
      if (!ReadDialogThrough()) return false;
      Step();
    }
    return false;
  }
  std::vector<std::string> dialogsRead_;
  // Each played step that has a dialog of its own showed it, once.
  void ExpectEachStepsDialogOnce(const std::vector<S>& played) { ExpectEachStepsDialogOnceIn(played, dialogsRead_); }
  // The same, counted in `seen`.
  static void ExpectEachStepsDialogOnceIn(const std::vector<S>& played, const std::vector<std::string>& seen) {
    for (S step : played) {
      const std::string id = DialogSystem::FTUEStepDialogID(step);
      if (id.empty()) continue;
      EXPECT_EQ(std::count(seen.begin(), seen.end(), id), 1)
          << id << " of " << FTUEStepName(step) << "; seen: " << ::testing::PrintToString(seen);
    }
  }
  int IndexOf(S step) { return Tutorial().GetStepIndex(step); }
  S Current() { return Tutorial().CurrentStep(); }

  // The first drawn item of `object`'s own components.
  const DrawItem* DrawnOf(const engine::GameObject& object) const {
    for (const DrawItem& item : frame_.items) {
      if (item.source && &item.source->gameObject() == &object && item.kind != DrawItem::Kind::Text) return &item;
    }
    return nullptr;
  }

  // A hand the frame shows: a listener's indicator that is drawn.
  struct Hand {
    const FTUEElementListener* listener;
    const DrawItem* drawn;
  };
  std::vector<Hand> DrawnHands() const {
    std::vector<Hand> hands;
    for (FTUEElementListener* listener : client_->engine().FindObjectsOfType<FTUEElementListener>()) {
      const engine::GameObject* hand = listener->_indicator.get();
      if (!hand || !hand->activeInHierarchy()) continue;
      if (const DrawItem* drawn = DrawnOf(*hand)) hands.push_back({listener, drawn});
    }
    return hands;
  }
  // Where a hand points: the middle of the drawn thing it was put on (its parent, or the
  // nearest drawn one above it: a dweller's body under its canvas).
  std::optional<Vector2> PointedAt(const Hand& hand) const {
    const DrawItem* target = TargetOf(hand);
    return target ? std::optional<Vector2>(Centre(target->VisibleRect())) : std::nullopt;
  }
  const DrawItem* TargetOf(const Hand& hand) const {
    for (const engine::GameObject* o = hand.listener->_indicator->parent(); o; o = o->parent()) {
      if (const DrawItem* target = DrawnOf(*o)) return target;
    }
    return nullptr;
  }

  // Whether a press where `hand` points reaches the thing it points at, or one of its parts.
  bool TakesThePress(const Hand& hand) const {
    const DrawItem* target = TargetOf(hand);
    const std::optional<Vector2> at = PointedAt(hand);
    const engine::Component* hit = at ? engine::render::HitTest(frame_, *at) : nullptr;
    if (!target || !hit) return false;
    for (const engine::GameObject* o = &hit->gameObject(); o; o = o->parent()) {
      if (o == &target->source->gameObject()) return true;
    }
    for (const engine::GameObject* o = &target->source->gameObject(); o; o = o->parent()) {
      if (o == &hit->gameObject()) return true;
    }
    return false;
  }

  // Each first dweller's weapon and outfit, by uid.
  using Worn = std::map<std::string, std::pair<std::string, std::string>>;
  // The two first dwellers wear a free weapon and outfit each, on the stored state, at
  // `durability` when given.
  Worn WearTheFirstItems(std::optional<int> durability = std::nullopt) {
    Worn worn;
    EditState("items", [&](json::Value& items) {
      for (const char* dweller : {"dweller_0", "dweller_1"}) {
        for (const char* type : {"weapon", "cloth"}) {
          for (json::Value& item : items) {
            if (item["type"] != type || item["character_equipped"] != "") continue;
            item["character_equipped"] = dweller;
            item["is_at_backpack"] = false;
            if (durability) item["durability"] = *durability;
            (type == std::string("weapon") ? worn[dweller].first : worn[dweller].second) =
                item["instanceId"].get<std::string>();
            break;
          }
        }
      }
    });
    EditState("playerDwellersData", [&](json::Value& stored) {
      for (json::Value& dweller : stored["dwellers"]) {
        const auto it = worn.find(dweller["uid"].get<std::string>());
        if (it == worn.end()) continue;
        dweller["weaponEquippedUID"] = it->second.first;
        dweller["clothEquippedUID"] = it->second.second;
      }
    });
    return worn;
  }

  // The city's first two points won, as the server holds them after the first battles.
  static void CityWonTwice(json::Value& progress) {
    json::Value& list = progress["globalLocationsProgress"];
    const auto city = std::find_if(list.begin(), list.end(), [](const json::Value& e) { return e["uid"] == "global_location_0"; });
    json::Value won = {{"uid", "global_location_0"}, {"mainProgressAmount", 2},   {"mainProgressCompleted", false},
                       {"isEvent", false},           {"eventStarted", false},     {"eventTimestampStart", 0},
                       {"eventDuration", 0},         {"eventFinished", false},    {"isLocked", false}};
    if (city == list.end()) {
      list.push_back(std::move(won));
    } else {
      (*city)["mainProgressAmount"] = 2;
    }
  }

  // A tutorial quit at `step` after the two first battles and the way home: the barracks
  // upgraded, the server told of `told`, the last important step before it, and the rooms
  // edited by `rooms` when given; relaunched and started. The coins the server holds.
  // `more` edits the rest of the stored state before the relaunch.
  int64_t ResumeAfterTheBattlesAt(S step, S told, const std::function<void(json::Value&)>& rooms = {},
                                  const std::function<void()>& more = {}) {
    StartANewPlayerByClicks();
    engine::PlayerPrefs::SetInt(PlayerData::FtueStepKey, IndexOf(step));
    engine::PlayerPrefs::Save();
    const int toldIndex = IndexOf(told);
    Quit();
    EditState("FTUEStepsData", [&](json::Value& ftue) { ftue["currentStep"] = toldIndex; });
    EditState("zizerizProgressData", [&](json::Value& stored) {
      for (json::Value& room : stored["modules"]) {
        if (room["settingsDataUID"] == "zizeriz_module_barracks") room["currentLevel"] = 2;
      }
      if (rooms) rooms(stored);
    });
    EditState("playerProgressData", CityWonTwice);
    if (more) more();
    const int64_t coins = ServerState("virtualCurrency")["SC"].get<int64_t>();
    EXPECT_TRUE(Launch());
    InstallTouches();
    EXPECT_TRUE(ClickStart());
    EXPECT_EQ(Current(), step) << FTUEStepName(Current());
    return coins;
  }


  // A new device: a new account, its intro and START played by clicks.
  void StartANewPlayerByClicks() {
    ASSERT_TRUE(Launch(false));
    InstallTouches();
    ClickThroughTheIntroAndStart();
  }
  // Plays the intro's two dialogs by a click on their drawn button, then START.
  void ClickThroughTheIntroAndStart() {
    for (int dialog = 0; dialog < 2; ++dialog) {
      ASSERT_TRUE(StepUntil([this] { return IntroDialogShown(); }, 20)) << "dialog " << dialog;
      StepSeconds(0.5);
      Draw();
      const auto* button = Intro()->_dialogCanvas->gameObject().GetComponentInChildren<engine::ui::Button>();
      ASSERT_TRUE(button);
      const DrawItem* drawn = frame_.Find(*button);
      ASSERT_TRUE(drawn) << "the dialog's button is drawn";
      Tap(Centre(drawn->VisibleRect()));
    }
    ASSERT_TRUE(StepUntil([this] { return Intro() == nullptr; }, 5));
    ASSERT_TRUE(ClickStart()) << "no START in " << Shown();
  }

  // A swipe step shows its way ("SWIPE TO RIGHT") over the shelter: a finger drawn across the
  // window that way, at that height. Whether the frame showed one.
  bool SwipeAsShown(const std::string& name) {
    std::optional<DrawItem> sign;
    for (int wait = 0; wait < 4 && !sign; ++wait) {
      StepSeconds(0.5);
      EXPECT_TRUE(ReadDialogs()) << "a dialog stalls";
      Draw();
      for (const DrawItem& item : frame_.items) {
        if (item.kind == DrawItem::Kind::Text && PlainText(item).starts_with("SWIPE TO ")) sign = item;
      }
    }
    if (!sign) return false;
    Shot(name);
    const bool right = PlainText(*sign) == "SWIPE TO RIGHT";
    const float y = Centre(sign->VisibleRect()).y + 60;
    const Vector2 from{kWidth * (right ? 0.2f : 0.8f), y}, to{kWidth * (right ? 0.8f : 0.2f), y};
    input_.PointerDown(from, frame_);
    Step();
    for (int i = 1; i <= 12; ++i) {
      const float t = static_cast<float>(i) / 12;
      input_.PointerMove({from.x + (to.x - from.x) * t, y});
      Step();
    }
    input_.PointerUp(to, frame_);
    Step();
    return true;
  }

  // Presses where the current step's hand points, once it has faded in, and saves the frame
  // as `name`; false when no hand leads anywhere.
  bool PressTheHand(S step, const std::string& name) {
    std::vector<Hand> hands;
    // The hand fades in after its step is announced (some a second later).
    for (int wait = 0; wait < 8 && hands.empty(); ++wait) {
      StepSeconds(0.5);
      EXPECT_TRUE(ReadDialogs()) << "a dialog stalls";
      Draw();
      hands = DrawnHands();
    }
    if (hands.empty()) {
      std::string listeners;
      for (FTUEElementListener* l : client_->engine().FindObjectsOfType<FTUEElementListener>()) {
        if (!l->Row(step)) continue;
        const engine::GameObject* hand = l->_indicator.get();
        listeners += l->gameObject().name() +
                     (!hand ? " (no hand); " : hand->activeInHierarchy() ? " (hand shown); " : " (hand hidden); ");
      }
      Shot("tutorial-missing-hand-" + std::string(FTUEStepName(step)));
      ADD_FAILURE() << "no hand is drawn for the step; its listeners: " << listeners << "; the frame shows " << Shown();
      return false;
    }
    // The picture once the hand has faded in whole.
    StepSeconds(1.6);
    EXPECT_TRUE(ReadDialogs()) << "a dialog stalls";
    Draw();
    hands = DrawnHands();
    for (const Hand& hand : hands) {
      EXPECT_EQ(hand.listener->GetCurrentStep(), step) << "a hand left by another step on "
                                                       << hand.listener->gameObject().name();
    }
    if (hands.empty()) {
      ADD_FAILURE() << "the hand went before it was pressed";
      return false;
    }
    // Two elements may guide one step, one covered by the other's screen: the hand that counts
    // is the one whose target takes the press.
    const Hand* pressed = &hands.front();
    for (const Hand& hand : hands) {
      if (TakesThePress(hand)) {
        pressed = &hand;
        break;
      }
    }
    const std::optional<Vector2> at = PointedAt(*pressed);
    if (!at) {
      Shot("tutorial-pointless-hand-" + std::string(FTUEStepName(step)));
      ADD_FAILURE() << "the hand on " << pressed->listener->gameObject().name() << " points at nothing drawn";
      return false;
    }
    Shot(name);
    const DrawItem& target = *TargetOf(*pressed);
    EXPECT_EQ(BesideItsTarget(pressed->drawn->VisibleRect(), *pressed->listener->_indicator,
                              target.source->gameObject(), target.VisibleRect()),
              "");
    Tap(*at);
    return true;
  }

  // Plays the current step by a press where its hand points (two for a step guided through
  // two controls), checks what it leaves behind and saves its frames. Returns the step played.
  S PlayStepByItsHand(int shot) {
    const S step = Current();
    SCOPED_TRACE(FTUEStepName(step));
    const int index = Tutorial().GetCurrentStepIndex();
    const json::Value serverBefore = ServerState("FTUEStepsData")["currentStep"];
    const std::string name = "tutorial-" + std::string(shot < 10 ? "0" : "") + std::to_string(shot) + "-" + FTUEStepName(step);
    // The city's second visit starts from the event's second victory when the road comes from
    // it: its close leads out to the world map first.
    const bool fromAVictory = step == S::SELECT_CITY_SECOND_TIME && Player().CurrentScreen() == PlayerData::ScreenType::BATTLE;
    // The map tab after the market's last visit is pressed once the market is closed: a launch
    // resumed there starts with it closed.
    const bool marketClosed = step == S::GO_TO_GLOBAL_VIEW_THIRD_TIME && !MarketManager::Instance()->IsOpen();
    const bool twoPresses =
        !marketClosed && std::find(std::begin(kTwoPresses), std::end(kTwoPresses), step) != std::end(kTwoPresses);
    // A launch resumed at the first loot's inventory close opens that inventory again first.
    const InventoryManager* inventory = InventoryManager::Instance();
    const bool reopen = step == S::CLOSE_INVENTORY_FIRST_LOOT && inventory && !inventory->IsOpen();
    if (fromAVictory || twoPresses || reopen) {
      if (!PressTheHand(step, name + "-a")) return step;
      StepSeconds(1.0);
      EXPECT_EQ(Tutorial().GetCurrentStepIndex(), index) << "the first control completed the step";
    }
    const bool swipe = std::string_view(FTUEStepName(step)).starts_with("HORIZONTAL_DRAG");
    if (swipe ? !SwipeAsShown(name) : !PressTheHand(step, name)) {
      if (swipe) ADD_FAILURE() << "no way to swipe is shown; the frame shows " << Shown();
      return step;
    }
    // The game may play the next step at once (the map's taking the squad back after the
    // inventory's close): then the step after it is where the press leads.
    const bool gameFollows = PlayedByTheGame(Tutorial().GetStepByIndex(index + 1));
    const auto led = [&] {
      const int now = Tutorial().GetCurrentStepIndex();
      return now == index + 1 || (gameFollows && now == index + 2);
    };
    // A dialog the game opens as the finger comes down (a room finished meanwhile) takes the
    // press: the player reads it and presses the hand again.
    if (!swipe && !StepUntil(led, 2)) {
      DialogSystem* box = DialogSystem::Instance();
      if (box && box->IsDialogVisible() && ReadDialogs()) PressTheHand(step, name + "-again");
    }
    EXPECT_TRUE(StepUntil(led, 10)) << "the press did not play the step: still at " << FTUEStepName(Current());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerData::FtueStepKey, -1), Tutorial().GetCurrentStepIndex());
    bool reported = false;
    for (const json::Value& line : AnalyticsLines()) {
      const json::Value& params = line["params"];
      reported = reported || (line["event"].get<std::string>().starts_with("ftue") &&
                              params["FTUEStep"] == std::to_string(index) &&
                              params["FTUEStepDescription"] == FTUEStepName(step));
    }
    EXPECT_TRUE(reported) << "no \"ftue\" line for the step in " << ReadFile("analytics.jsonl");
    if (Tutorial().CheckStepImportance(index)) {
      EXPECT_TRUE(StepUntil([&] { return ServerState("FTUEStepsData")["currentStep"] == index; }, 5))
          << "the server was not told";
    } else {
      StepSeconds(0.2);
      // Unless the game has played the next steps meanwhile, the server still has the last it was told.
      const json::Value now = ServerState("FTUEStepsData")["currentStep"];
      if (Tutorial().GetCurrentStepIndex() == index + 1) {
        EXPECT_EQ(now, serverBefore) << "the server was told of a minor step";
      } else {
        EXPECT_NE(now, index) << "the server was told of a minor step";
      }
    }
    return step;
  }

  // Waits for the current step to be played by the game itself. A launch resumed at an
  // entering step shows the way in by a hand instead: the player presses it.
  S WaitForTheGameToPlayIt() {
    const S step = Current();
    SCOPED_TRACE(FTUEStepName(step));
    const int index = Tutorial().GetCurrentStepIndex();
    const auto played = [&] { return Tutorial().GetCurrentStepIndex() == index + 1; };
    if (!StepUntil(played, 3)) {
      Draw();
      const std::vector<Hand> hands = DrawnHands();
      const bool own = std::any_of(hands.begin(), hands.end(), [&](const Hand& h) { return h.listener->GetCurrentStep() == step; });
      if (own) PressTheHand(step, "tutorial-enter-" + std::string(FTUEStepName(step)));
    }
    EXPECT_TRUE(StepUntil(played, 120))
        << "still at " << FTUEStepName(Current()) << "; the frame shows " << Shown();
    return step;
  }
  S Play(int shot) { return PlayedByTheGame(Current()) ? WaitForTheGameToPlayIt() : PlayStepByItsHand(shot); }

  // The city's first loot worn by a dweller, and every item where the client shows it, on the
  // server.
  void ExpectTheCitysLootWornAndStored() {
    std::map<std::string, json::Value> items;
    for (const json::Value& item : ServerState("items")) items[item["instanceId"].get<std::string>()] = item;
    std::string firstLoot;
    for (const auto& [id, item] : items) {
      if (item["id"] == "weapon_US_gun01_A") firstLoot = id;
    }
    ASSERT_FALSE(firstLoot.empty()) << "the first battle's weapon was never granted";
    const std::string wearer = items[firstLoot]["character_equipped"].get<std::string>();
    EXPECT_TRUE(wearer.starts_with("dweller_")) << "no dweller wears the first loot: " << json::Dump(items[firstLoot]);
    const PlayerItemsManager& model = *PlayerItemsManager::Instance();
    for (const auto& [id, item] : items) {
      const std::vector<std::string>& backpack = model.BackpackItems();
      const bool carried = std::find(backpack.begin(), backpack.end(), id) != backpack.end();
      EXPECT_EQ(item["is_at_backpack"].get<bool>(), carried) << json::Dump(item);
    }
  }

  // Plays the steps of the shelter's road from the current one until `last` is played.
  void PlayThrough(S last, int& shot) {
    for (int guard = 0; guard < 30 && !HasFailure(); ++guard) {
      if (Play(shot++) == last) return;
    }
  }

  // The server's locations as a player back from the tank event's first battle has them: the
  // city's two first points and the forest's first won, the event running since `eventStart`
  // (milliseconds) with its first point won (or `eventWon` of them).
  void StoreBackFromTheEvent(int64_t eventStart, int eventWon = 1) {
    EditState("playerProgressData", [eventStart, eventWon](json::Value& progress) {
      json::Value& list = progress["globalLocationsProgress"];
      list = json::Value::array();
      const auto location = [](const char* uid, int won, bool event, int64_t begun) {
        return json::Value{{"uid", uid},           {"mainProgressAmount", won}, {"mainProgressCompleted", false},
                           {"isEvent", event},      {"eventStarted", event},    {"eventTimestampStart", begun},
                           {"eventDuration", event ? 86400 : 0}, {"eventFinished", false}, {"isLocked", false}};
      };
      list.push_back(location("global_location_0", 2, false, 0));
      list.push_back(location("global_location_1", 1, false, 0));
      list.push_back(location("global_location_2", eventWon, true, eventStart));
    });
  }
  // The points of location `uid` the server counts won; -1 when it holds no progress there.
  int PointsWon(const std::string& uid) {
    const json::Value progress = ServerState("playerProgressData");
    for (const json::Value& entry : progress["globalLocationsProgress"]) {
      if (entry["uid"] == uid) return entry["mainProgressAmount"].get<int>();
    }
    return -1;
  }
  // Waits for the battle's victory to be shown with its rewards in.
  bool WaitForTheVictory() {
    for (int wait = 0; wait < 240 && !HasFailure(); ++wait) {
      StepSeconds(0.5);
      Draw();
      if (Shown().find("VICTORY") != std::string::npos) {
        StepSeconds(3);  // its rewards slide in
        return true;
      }
    }
    return false;
  }

  // The analytics' "ftue" lines of the step at `index`: the last one is how analytics hears the end.
  int FtueLinesOf(int index) {
    int count = 0;
    for (const json::Value& line : AnalyticsLines()) {
      count += line["event"].get<std::string>().starts_with("ftue") && line["params"]["FTUEStep"] == std::to_string(index);
    }
    return count;
  }
  // Waits for a hand to be drawn, reading the dialogs that come meanwhile: a battle or a
  // reward's sequence may stand before it.
  void WaitForAHand(double seconds) {
    for (double waited = 0; waited < seconds && !HasFailure(); waited += 0.5) {
      EXPECT_TRUE(ReadDialogs()) << "a dialog stalls";
      Draw();
      if (!DrawnHands().empty()) return;
      StepSeconds(0.5);
    }
  }
  // Plays the last step at its hand: its completion ends the tutorial at once, the manager's
  // index goes and the saved one stands past the list. False when it could not be pressed.
  bool PlayTheLastStep(int shot) {
    const S step = Current();
    SCOPED_TRACE(FTUEStepName(step));
    const int index = Tutorial().GetCurrentStepIndex();
    if (!PressTheHand(step, "tutorial-" + std::to_string(shot) + "-" + FTUEStepName(step))) return false;
    EXPECT_TRUE(StepUntil([&] { return !Player().FTUEInProgress(); }, 10)) << "the last press ended nothing";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerData::FtueStepKey, -1), index + 1);
    return true;
  }
  // Plays the main list from the current step to its end, each step at its hand (a step the game plays waited for, or found played already); `after`
  // runs after each step played. Gives the steps played, in order.
  std::vector<S> PlayToTheEnd(int& shot, const std::function<void(S)>& after = {}) {
    std::vector<S> played;
    const std::vector<S> steps = Tutorial().MainSteps();
    const S last = Tutorial().LastStep();
    for (int i = std::max(0, Tutorial().GetCurrentStepIndex()); i < static_cast<int>(steps.size()); ++i) {
      if (HasFailure()) break;
      const S expected = steps[static_cast<size_t>(i)];
      if (Tutorial().GetCurrentStepIndex() > i) {
        EXPECT_TRUE(PlayedByTheGame(expected)) << FTUEStepName(expected) << " went unplayed";
        played.push_back(expected);
        continue;
      }
      EXPECT_EQ(Current(), expected) << FTUEStepName(Current());
      if (Current() != expected) break;
      if (!PlayedByTheGame(expected) && !std::string_view(FTUEStepName(expected)).starts_with("HORIZONTAL_DRAG")) {
        WaitForAHand(240);
      }
      if (expected == last) {
        if (PlayTheLastStep(shot++)) played.push_back(expected);
      } else {
        played.push_back(Play(shot++));
      }
      if (after) after(expected);
    }
    return played;
  }
  // Plays the current step at its hand, as a player goes on from where the game stands (a
  // battle or a reward's sequence before a hand waited for); true once it was the last.
  bool PlayOn(int& shot) {
    const S step = Current();
    SCOPED_TRACE(FTUEStepName(step));
    if (!PlayedByTheGame(step) && !std::string_view(FTUEStepName(step)).starts_with("HORIZONTAL_DRAG")) {
      WaitForAHand(240);
    }
    if (step == Tutorial().LastStep()) {
      PlayTheLastStep(shot++);
      return true;
    }
    Play(shot++);
    return false;
  }
  // Quits where the step stands, once its hand or its game has started it, and starts again.
  bool QuitAndStartAgain() {
    StepSeconds(0.5);
    Quit();
    if (!Launch()) return false;
    InstallTouches();
    if (!ClickStart()) return false;
    StepSeconds(1);
    return true;
  }
  // The end of a road from START, quit on the way or not: told once, and the rooms and
  // battles it leaves on the server.
  void ExpectTheRoadsEnd(const int& completed) {
    EXPECT_TRUE(StepUntil([&] { return completed > 0; }, 10)) << "the tutorial never completed";
    StepSeconds(2);
    ExpectTheEndToldOnce(completed);
    EXPECT_EQ(PointsWon("global_location_0"), 2) << "the city's third battle is on, not won";
    EXPECT_EQ(PointsWon("global_location_2"), 2) << "the event's second battle";
    EXPECT_EQ(StoredRoom("zizeriz_module_0_2")["settingsDataUID"], "zizeriz_module_gym");
    EXPECT_EQ(StoredRoom("zizeriz_module_0_3")["settingsDataUID"], "zizeriz_module_dinning_hall");
    EXPECT_EQ(StoredRoom("zizeriz_module_0_0")["currentLevel"], 2) << "the command centre's upgrade";
  }

  // The end as the game reports it: once to every listener (`completed` counts them), once to
  // the attribution and to analytics, and the server at the last important step.
  void ExpectTheEndToldOnce(int completed) {
    EXPECT_FALSE(Player().FTUEInProgress());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(AttributedCompletions(), 1) << ReadFile("attribution.jsonl");
    const int last = IndexOf(Tutorial().LastStep());
    EXPECT_EQ(last, static_cast<int>(Tutorial().MainSteps().size()) - 1);
    EXPECT_EQ(FtueLinesOf(last), 1) << ReadFile("analytics.jsonl");
    EXPECT_EQ(FtueLinesOf(last + 1), 0) << "a step past the end was reported";
    EXPECT_EQ(ServerState("FTUEStepsData")["currentStep"], IndexOf(S::SELECT_THIRD_CITY_BATTLE));
  }
  // The next launch starts without the tutorial: no hand, the HUD's tabs open, nothing of the
  // end told again.
  void ExpectANextLaunchWithoutTheTutorial(const std::string& shotName) {
    const int last = IndexOf(Tutorial().LastStep());
    Quit();
    ASSERT_TRUE(Launch());
    InstallTouches();
    ASSERT_TRUE(ClickStart());
    StepSeconds(3);
    Draw();
    EXPECT_FALSE(Player().FTUEInProgress());
    EXPECT_EQ(Tutorial().GetCurrentStepIndex(), -1);
    EXPECT_TRUE(DrawnHands().empty()) << "a hand is drawn after the tutorial";
    const GameHUD* hud = GameHUD::Instance();
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->canClickMarket && hud->canClickBuild && hud->canClickZizeriz && hud->canClickMap &&
                hud->canClickEquipment)
        << "a tab stays shut";
    EXPECT_EQ(AttributedCompletions(), 1) << "told again on the relaunch";
    EXPECT_EQ(FtueLinesOf(last), 1) << "reported again on the relaunch";
    Shot(shotName);
  }
};

}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
