/*
 * Drives the power-up lab screen, its popup and the PowerupManager together against a fake cloud,
 * with UI trees built by hand in place of scene data. The fixture fills the static title data and
 * profile, builds the widgets, creates the manager and then raises OnInitialized. Tests act
 * through the public events, tile taps and button clicks, and read back widget texts, log lines
 * and the calls the fake cloud recorded. Holding the cloud's replies lets a test look at the state
 * between a request and its answer. The clock is set by hand, so the end of a research falls where
 * a test puts it.
 */
#include "workshops/powerups/PopupPowerupLab.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "backend/service/FakeCloud.h"
#include "core/AssetManager.h"
#include "core/GameEvents.h"
#include "core/ServerClock.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "player/PlayerData.h"
#include "workshops/powerups/PowerupDefinitions.h"
#include "workshops/powerups/PowerupManager.h"
#include "workshops/powerups/PowerupScreenHooks.h"

namespace burrow {
namespace {

using Type = Powerup::PowerupType;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;
// A power of two is exact in a float, so repeated steps add up without rounding error.
constexpr float kFrame = 1.0f / 64;
// Server times and research ends are in milliseconds, while the title data's speed-up times are in
// seconds: 60'000 here matches 60 there.
constexpr int64_t kNow = 1'800'000'000'000;
constexpr const char* kDefaultFooter = "Use supplies while attacking to gain advantage.";

// Gives the server clock a component to run on, since Run is handed a component's reference.
struct ClockOwner : engine::Component {
  ServerClock clock;
};

// The lab cost, time and level sit on the row they lead to: the 100 gunpowder on sniper_2 is paid
// by a player who holds sniper_1. The empty config object parses without an error line and leaves
// the kind's values at 0.
Powerup Row(const std::string& id, Type type, int level, int labCost = 0, int labTime = 0, int labLevel = 0) {
  Powerup p;
  p.id = id;
  p.type = type;
  p.level = level;
  p.labUpgradeCost = labCost;
  p.labUpgradeTime = labTime;
  p.labUpgradeModuleLevel = labLevel;
  p.config = "{}";
  return p;
}

// Tile order is the kinds' list order: sniper first; the test's kinds are found by that order.
int TileOf(Type type) {
  // By the list order SNIPER is tile 0, FIRST_AID 3, AIRSTRIKE 6 and MEDIC 7. A kind outside the
  // list gives -1, which is no valid index for Tile.
  const auto kinds = PowerupManager::PowerupTypes();
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i] == type) return static_cast<int>(i);
  }
  return -1;
}

// Each test gets a player at lab level 2 who owns sniper, first aid and medic at level 1. The
// static events, hook and data are set in the constructor and undone in the destructor, so the
// tests don't see one another's changes to them.
class PopupPowerupLabTest : public ::testing::Test {
 protected:
  PopupPowerupLabTest() {
    MyProfile::sessionTicket = "TICKET";
    TitleData::cloudscriptVersion = -1;
    clock = &bed.engine.CreateObject("Clock").AddComponent<ClockOwner>();
    clock->clock.Set(kNow);
    clock->clock.Run(clock->ref());
    player = &bed.engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    // Without art, a kind's colours are clear: told apart from the white of an unmet requirement.
    bed.engine.CreateObject("Assets").AddComponent<AssetManager>();
    bed.engine.Step(kFrame);
    player->SetFTUEWasCompleted(true);
    // Sniper: its second level needs lab 2, its third lab 4. First aid: one step at lab 1.
    // Medic: one level only. Airstrike: locked.
    TitleData::powerupData.powerups = {
        Row("sniper_1", Type::SNIPER, 1),          Row("sniper_2", Type::SNIPER, 2, 100, 600, 2),
        Row("sniper_3", Type::SNIPER, 3, 400, 900, 4), Row("aid_1", Type::FIRST_AID, 1),
        Row("aid_2", Type::FIRST_AID, 2, 50, 300, 1),  Row("medic_1", Type::MEDIC, 1),
        Row("air_1", Type::AIRSTRIKE, 1),          Row("air_2", Type::AIRSTRIKE, 2, 10, 60, 1)};
    TitleData::powerupData.storageLimit = 9;
    TitleData::powerupData.equipSlotsPerLevel = {0, 1, 2, 3};
    // Up to 60 seconds left is free; beyond that, 5 gold is charged for every started 60 seconds.
    TitleData::gameData.speedUpFreeTime = 60;
    TitleData::gameData.speedUpUnitTime = 60;
    TitleData::gameData.speedUpCostPerUnitTime = 5;
    PlayerProfile::playerPowerupsData = {};
    PlayerProfile::playerPowerupsData.powerupUnlocks = {{Type::SNIPER, 1}, {Type::FIRST_AID, 1}, {Type::MEDIC, 1}};
    room.CurrentLevel = 2;
    // The hook reads room and hasLab at each call, so a test can change the lab level or remove
    // the room after the screen is built.
    PowerupScreenHooks::roomOfType = [this](ZizerizModuleSettingData::ZizerizModuleTypes type) -> ZizerizModuleData* {
      return type == ZizerizModuleSettingData::ZizerizModuleTypes::SUPPLIES_LAB && hasLab ? &room : nullptr;
    };
    // The handlers are registered under this fixture's address, which is what the destructor uses
    // to take them off again.
    GameEvents::OnGunpowderNotEnough.Add(this, [this](float missing) { short_.push_back(missing); });
    GameEvents::OnErrorHardCurrencyNotEnough.Add(this, [this] { ++noHC; });
    PopupPowerupLab::OnCloseSupliesLabPopup.Add(this, [this] { ++closes; });
    BuildLab();
    manager = &bed.engine.CreateObject("Powerups").AddComponent<PowerupManager>();
    // Raised last, when the title data, the profile, the room hook, the screen and the manager are
    // all in place.
    GameEvents::OnInitialized.Invoke();
  }
  ~PopupPowerupLabTest() override {
    // The events and the hook are static and their lambdas hold this fixture, so leaving them
    // registered would have the next test call into a destroyed object.
    GameEvents::OnGunpowderNotEnough.RemoveAll(this);
    GameEvents::OnErrorHardCurrencyNotEnough.RemoveAll(this);
    PopupPowerupLab::OnCloseSupliesLabPopup.RemoveAll(this);
    PowerupScreenHooks::roomOfType = nullptr;
    PlayerProfile::playerPowerupsData = {};
    TitleData::powerupData = {};
    TitleData::gameData = {};
  }

  engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& o = bed.engine.CreateObject(name);
    o.SetParent(&parent);
    return o;
  }
  template <class T>
  engine::Ref<T> Add(engine::GameObject& parent, const std::string& name) {
    return Child(parent, name).AddComponent<T>().template refAs<T>();
  }
  // Builds both trees while their roots are inactive and activates them at the end, so no
  // component goes live with its references half set. The popup is activated before the lab that
  // refers to it.
  void BuildLab() {
    engine::GameObject& root = bed.engine.CreateObject("Lab");
    root.SetActive(false);
    root.AddComponent<engine::ui::Canvas>();
    lab = &root.AddComponent<PopupPowerupLab>();
    lab->closeButton = Add<Button>(root, "Close");
    lab->speedupUpgradeButton = Add<Button>(root, "SpeedUp");
    lab->speedupUpgradeCostText = Add<Text>(root, "Price");
    lab->emptyFooter = Child(root, "EmptyFooter").ref();
    lab->upgradingFooter = Child(root, "UpgradingFooter").ref();
    lab->upgradingDisplay.nameText = Add<Text>(root, "Name");
    lab->upgradingDisplay.levelText = Add<Text>(root, "Level");
    // One tile for each of the nine kinds, pushed in order, because Tile finds a kind by its place
    // in the list.
    for (int i = 0; i < 9; ++i) {
      engine::GameObject& o = Child(root, "Tile " + std::to_string(i));
      auto& tile = o.AddComponent<PowerupDisplay_Upgrade>();
      // The button and the hexagon sit on the tile object itself; the icon, the level text and the
      // locked mark are children of it.
      tile.button = o.AddComponent<Button>().refAs<Button>();
      tile.hexagonImage = o.AddComponent<Image>().refAs<Image>();
      tile.powerupImage = Add<Image>(o, "Icon");
      tile.levelText = Add<Text>(o, "LevelText");
      tile.levelDisplayParent = tile.levelText->gameObject().ref();
      tile.lockedDisplay = Child(o, "Locked").ref();
      lab->upgradePowerupButtons.push_back(tile.refAs<PowerupDisplay_Upgrade>());
    }
    engine::GameObject& queued = Child(root, "Queued");
    auto& q = queued.AddComponent<PowerupDisplay_Queued>();
    q.progressTimeText = Add<Text>(queued, "Time");
    q.progressOverlayImage = Add<Image>(queued, "Overlay");
    lab->inProgressDisplay = q.refAs<PowerupDisplay_Queued>();

    engine::GameObject& pop = bed.engine.CreateObject("LabPopup");
    pop.SetActive(false);
    pop.AddComponent<engine::ui::Canvas>();
    pop.AddComponent<engine::ui::CanvasGroup>();
    popup = &pop.AddComponent<PowerupZizerizUIPopup>();
    popup->canvasGroup = pop.GetComponent<engine::ui::CanvasGroup>()->refAs<engine::ui::CanvasGroup>();
    popup->footerText = Add<Text>(pop, "Footer");
    popup->buyButton = Add<Button>(pop, "Start");
    popup->fullScreenCancelButton = Add<Button>(pop, "Cancel");
    lab->powerupUpgradePopup = popup->refAs<PowerupZizerizUIPopup>();
    pop.SetActive(true);
    root.SetActive(true);
  }

  // The kind must be one of the listed ones, as the index isn't checked.
  PowerupDisplay_Upgrade& Tile(Type type) { return *lab->upgradePowerupButtons[TileOf(type)]; }
  // The player's power-up data as a reply would bring it, with a research running or not.
  void Research(const std::optional<PlayerPowerupData>& running) {
    // The old record is dropped first, so there is at most one research, and the event is raised
    // after the profile holds the new state.
    PlayerProfile::playerPowerupsData.powerupLabLevelup.clear();
    if (running) PlayerProfile::playerPowerupsData.powerupLabLevelup.push_back(*running);
    PowerupManager::OnPlayerPowerupsUpdated.Invoke(PlayerProfile::playerPowerupsData);
  }
  // Both images must be white. That is how a tile looks when the lab level is too low, and also
  // when the kind is locked.
  bool White(const PowerupDisplay_Upgrade& tile) const {
    return tile.hexagonImage->color == engine::Color::white() && tile.powerupImage->color == engine::Color::white();
  }
  // Returns the parameters in the order of the calls. A request shows up here even while its reply
  // is held back.
  std::vector<std::string> Sent(const std::string& function) const {
    std::vector<std::string> out;
    for (const auto& call : bed.cloud->calls) {
      if (call.function == function) out.push_back(call.parameters);
    }
    return out;
  }

  testing::CloudTestBed bed;
  ClockOwner* clock = nullptr;
  PlayerData* player = nullptr;
  PowerupManager* manager = nullptr;
  PopupPowerupLab* lab = nullptr;
  PowerupZizerizUIPopup* popup = nullptr;
  ZizerizModuleData room;
  bool hasLab = true;
  std::vector<float> short_;
  int noHC = 0;
  int closes = 0;
};

// The lab level decides the white tile and the footer, while another research only takes the start
// button away. With both against the player, the footer names the lab level.
TEST_F(PopupPowerupLabTest, ATapOpensTheResearchWithAStartOnlyAtTheLabLevelAndWithoutAnotherResearch) {
  struct Case {
    const char* name;
    Type kind;
    int labLevel;  // 0: no lab room
    bool running;  // another kind's research
    bool white;
    bool opens;
    bool start;
    const char* footer;
  };
  const std::vector<Case> cases = {
      {"below the level", Type::SNIPER, 1, false, true, true, false, "Upgrade at Research Lab level 2"},
      {"exactly at it", Type::SNIPER, 2, false, false, true, true, kDefaultFooter},
      {"above it", Type::SNIPER, 3, false, false, true, true, kDefaultFooter},
      {"another research runs", Type::SNIPER, 5, true, false, true, false, kDefaultFooter},
      {"another research runs, lab too low", Type::SNIPER, 1, true, true, true, false,
       "Upgrade at Research Lab level 2"},
      {"the top level", Type::MEDIC, 5, false, false, false, false, ""},
      {"no lab room", Type::SNIPER, 0, false, false, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A popup left open by the previous case would make IsOpen true without the tap.
    popup->ClosePopup();
    hasLab = c.labLevel > 0;
    room.CurrentLevel = c.labLevel;
    // The other research is first aid's and ends five minutes after kNow; no frame is stepped in
    // this loop, so it can't finish in between.
    Research(c.running ? std::optional<PlayerPowerupData>({"aid_2", kNow + 300'000}) : std::nullopt);
    PopupPowerupLab::OnOpenSuppliesLabPopup.Invoke();
    PowerupDisplay_Upgrade& tile = Tile(c.kind);
    EXPECT_EQ(White(tile), c.white);
    EXPECT_TRUE(tile.button->interactable) << "an unlocked kind is tappable, white or not";
    // Captured from just before the tap, so the missing-lab error has to come from the tap and not
    // from opening the screen.
    engine::LogCapture log;
    tile.Click();
    EXPECT_EQ(popup->IsOpen(), c.opens);
    EXPECT_EQ(log.Contains("Cannot find Lab Module!", engine::LogLevel::Error), c.labLevel == 0);
    if (!c.opens) continue;
    EXPECT_EQ(popup->HasBuyAction(), c.start);
    EXPECT_EQ(popup->Footer(), c.footer);
    ASSERT_NE(popup->Shown(), nullptr);
    // The popup is given the level the player holds, not the one being researched.
    EXPECT_EQ(popup->Shown()->id, "sniper_1");
  }
  EXPECT_TRUE(bed.cloud->calls.empty()) << "a tap starts nothing";
}

// The medic has a single row, so its level reads MAX and no lab level can be lacking. The
// airstrike has rows but no unlock record, which makes it white like an unmet requirement and,
// unlike one, not tappable.
TEST_F(PopupPowerupLabTest, TilesShowLevelMaxAndLockedKinds) {
  PopupPowerupLab::OnOpenSuppliesLabPopup.Invoke();
  EXPECT_TRUE(lab->IsOpen());
  EXPECT_EQ(Tile(Type::SNIPER).levelText->text, "1");
  EXPECT_EQ(Tile(Type::MEDIC).levelText->text, "MAX");
  EXPECT_FALSE(White(Tile(Type::MEDIC))) << "nothing left to require";
  PowerupDisplay_Upgrade& locked = Tile(Type::AIRSTRIKE);
  EXPECT_TRUE(White(locked));
  EXPECT_FALSE(locked.button->interactable);
  EXPECT_TRUE(locked.lockedDisplay->activeSelf());
  // Opening again follows a lab raised meanwhile.
  room.CurrentLevel = 1;
  // The level was changed without any event, so the colours follow it because opening reads the
  // room again.
  PopupPowerupLab::OnOpenSuppliesLabPopup.Invoke();
  EXPECT_TRUE(White(Tile(Type::SNIPER)));
  room.CurrentLevel = 2;
  PopupPowerupLab::OnOpenSuppliesLabPopup.Invoke();
  EXPECT_FALSE(White(Tile(Type::SNIPER)));
}

// The price is the 100 on sniper_2's row. With 99.5 gunpowder the event reports 0.5 missing, with
// 30 it reports 70, and exactly 100 is enough. These values are exact in a float, so they can be
// compared for equality.
TEST_F(PopupPowerupLabTest, StartSendsTheNextLevelWhenTheGunpowderReachesItsCost) {
  struct Case {
    const char* name;
    float gunpowder;
    std::vector<float> missing;
    bool sent;
  };
  const std::vector<Case> cases = {
      {"short by a fraction", 99.5f, {0.5f}, false},
      {"short by many", 30, {70}, false},
      {"exactly the cost", 100, {}, true},
      {"more", 500, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bed.cloud->calls.clear();
    short_.clear();
    bed.cloud->hold = true;  // the reply is not what is tested
    player->SetGunpowder(c.gunpowder);
    PopupPowerupLab::OnOpenSuppliesLabPopup.Invoke();
    Tile(Type::SNIPER).Click();
    ASSERT_TRUE(popup->HasBuyAction());
    engine::LogCapture log;
    popup->Buy();
    EXPECT_TRUE(log.Contains("Start upgrading powerup: sniper_1", engine::LogLevel::Info));
    EXPECT_EQ(short_, c.missing);
    EXPECT_EQ(popup->IsOpen(), !c.sent) << "closed at once after a start, open when short";
    // The frames give a request time to go out, and in the short cases show that none follows
    // late.
    bed.engine.StepFrames(2, kFrame);
    const std::vector<std::string> sent = Sent("PowerupStartLevelUp");
    ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
    if (c.sent) {
      // The tap was on sniper_1, but the request names the row to be reached.
      EXPECT_EQ(engine::json::Value::parse(sent[0])["powerupId"], "sniper_2");
    }
    // The held reply is let through here, so that it doesn't arrive during the next case.
    bed.cloud->hold = false;
    bed.cloud->Release();
    bed.engine.StepFrames(2, kFrame);
    // A case that was short of gunpowder leaves the popup open.
    popup->ClosePopup();
  }
}

// Calls the handler directly, because tapping a kind at its top level opens no popup. The 1000
// gunpowder covers every cost in the rows, so the refusal is down to the missing next level.
TEST_F(PopupPowerupLabTest, AStartAtTheTopLevelIsRefusedAndSendsNothing) {
  player->SetGunpowder(1000);
  engine::LogCapture log;
  lab->OnStartUpgradeButtonClicked(*manager->GetPowerup("medic_1"));
  bed.engine.StepFrames(2, kFrame);
  EXPECT_TRUE(log.Contains("Powerup doesn't have next level, but it's trying to upgrade!", engine::LogLevel::Error));
  EXPECT_TRUE(bed.cloud->calls.empty());
  EXPECT_TRUE(short_.empty());
}

// The screen is never opened here: the footer, the finish request and the tile's new level must
// work while it is closed.
TEST_F(PopupPowerupLabTest, ARunningResearchShowsInTheFooterAndEndsWithOneFinishRequestWhileClosed) {
  bed.cloud->hold = true;
  bed.cloud->Answer("PowerupFinishedLevelUp", R"({"success":true,"id":"sniper_2"})");
  Research(PlayerPowerupData{"sniper_2", kNow + 2'000});
  EXPECT_FALSE(lab->IsOpen());
  EXPECT_TRUE(lab->upgradingFooter->activeSelf());
  EXPECT_FALSE(lab->emptyFooter->activeSelf());
  // The footer shows the level being reached, not the one held.
  EXPECT_EQ(lab->upgradingDisplay.levelText->text, "Level 2");
  // Ten frames are about 0.16 seconds, well short of the 2 seconds the research takes.
  bed.engine.StepFrames(10, kFrame);
  EXPECT_TRUE(Sent("PowerupFinishedLevelUp").empty()) << "not before its end";
  // Set to the exact end time, which already counts as finished.
  clock->clock.Set(kNow + 2'000);
  bed.engine.StepFrames(10, kFrame);
  EXPECT_EQ(Sent("PowerupFinishedLevelUp").size(), 1u);
  // The research no longer counts as current once its finish is requested, though the reply is
  // still held.
  EXPECT_FALSE(lab->CurrentUpgradeData());
  clock->clock.Set(kNow + 60'000);
  bed.engine.StepFrames(10, kFrame);
  EXPECT_EQ(Sent("PowerupFinishedLevelUp").size(), 1u) << "asked once while the reply is awaited";
  // The reply clears the record: the footer goes back to empty, sniper reads its new level.
  bed.cloud->hold = false;
  bed.cloud->Release();
  bed.engine.StepFrames(5, kFrame);
  EXPECT_TRUE(PlayerProfile::playerPowerupsData.powerupLabLevelup.empty());
  EXPECT_FALSE(lab->upgradingFooter->activeSelf());
  EXPECT_TRUE(lab->emptyFooter->activeSelf());
  EXPECT_EQ(Tile(Type::SNIPER).levelText->text, "2");
  EXPECT_EQ(Sent("PowerupFinishedLevelUp").size(), 1u);
}

// The price counts started units: 60.1 seconds is two units and costs 10, 600 seconds is ten and
// costs 50, and 36,000 seconds is 600 and costs 3,000. A free speed-up is still a request, sent
// with a cost of 0.
TEST_F(PopupPowerupLabTest, SpeedUpIsPricedFromTheServerClockAndSentWhenTheGoldReachesIt) {
  struct Case {
    const char* name;
    int64_t remainingMs;
    int hc;
    const char* priceText;
    std::optional<int> sent;  // hcCost sent; none: not enough
  };
  const std::vector<Case> cases = {
      {"within the free time", 30'000, 0, "FREE", 0},
      {"exactly the free time", 60'000, 0, "FREE", 0},
      {"just past it", 60'100, 5, "10", std::nullopt},
      {"ten units, short by one", 600'000, 49, "50", std::nullopt},
      {"ten units, exactly", 600'000, 50, "50", 50},
      {"grouped thousands", 36'000'000, 5000, "3,000", 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bed.cloud->calls.clear();
    bed.cloud->hold = true;
    noHC = 0;
    clock->clock.Set(kNow);
    Research(PlayerPowerupData{"sniper_2", kNow + c.remainingMs});
    player->HardCurrency = c.hc;
    PopupPowerupLab::OnOpenSuppliesLabPopup.Invoke();
    // One frame lets the price text refresh. Even if it takes 1/64 second off the time left, no
    // case crosses into another unit.
    bed.engine.StepFrames(1, kFrame);
    EXPECT_EQ(lab->speedupUpgradeCostText->text, c.priceText);
    clock->clock.Set(kNow);  // the click prices the very time the case names
    engine::LogCapture log;
    lab->speedupUpgradeButton->onClick.Invoke();
    EXPECT_TRUE(log.Contains("Speed up clicked", engine::LogLevel::Info));
    bed.engine.StepFrames(1, kFrame);
    const std::vector<std::string> sent = Sent("PowerupSpeedupUpgrade");
    // The event for missing gold and the request exclude each other: exactly one of them follows a
    // click.
    EXPECT_EQ(noHC, c.sent ? 0 : 1);
    ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
    if (c.sent) {
      const engine::json::Value args = engine::json::Value::parse(sent[0]);
      EXPECT_EQ(args["powerupId"], "sniper_2");
      EXPECT_EQ(args["hcCost"], *c.sent);
    }
    bed.cloud->hold = false;
    bed.cloud->Release();
    bed.engine.StepFrames(2, kFrame);
  }
}

// Opening another screen must close the lab in the same way as its own button. No frame is
// stepped, so the closing has to be immediate, and the event must come once, not once per handler.
TEST_F(PopupPowerupLabTest, EveryWayOfClosingGoesThroughTheCloseEvent) {
  struct Case {
    const char* name;
    std::function<void(PopupPowerupLab&)> close;
  };
  const std::vector<Case> cases = {
      {"close button", [](PopupPowerupLab& l) { l.closeButton->onClick.Invoke(); }},
      {"market", [](PopupPowerupLab&) { GameEvents::OnOpenMarket.Invoke(MarketFocusType::GOLD); }},
      {"capacity purchase", [](PopupPowerupLab&) { GameEvents::OnBuyResourceMaxCapacity.Invoke(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PopupPowerupLab::OnOpenSuppliesLabPopup.Invoke();
    ASSERT_TRUE(lab->IsOpen());
    // Reset after opening, so that only the closing under test is counted.
    closes = 0;
    c.close(*lab);
    EXPECT_FALSE(lab->IsOpen());
    EXPECT_EQ(closes, 1);
  }
}

// No row has this id, so there is no level or name to show, yet the record must still be finished
// or it would occupy the lab for good.
TEST_F(PopupPowerupLabTest, AResearchOfAnUnknownRowIsStillFinished) {
  bed.cloud->hold = true;
  // Capturing starts before the record arrives, so the error counts whether it is logged on
  // arrival or at the end.
  engine::LogCapture log;
  Research(PlayerPowerupData{"retired_9", kNow + 1'000});
  EXPECT_TRUE(lab->upgradingFooter->activeSelf());
  clock->clock.Set(kNow + 1'000);
  bed.engine.StepFrames(3, kFrame);
  EXPECT_EQ(Sent("PowerupFinishedLevelUp").size(), 1u);
  EXPECT_TRUE(log.Contains("retired_9", engine::LogLevel::Error));
}

}  // namespace
}  // namespace burrow
