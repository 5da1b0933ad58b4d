/*
 * Runs the supplies workshop screen and its power-up model on a test engine, with a fake cloud
 * that records requests and supplies the answers. A test edits the static profile and title data,
 * calls Start to build the model and then the screen, presses buttons or calls the screen's
 * methods, and lets Replies step the frames in which requests and answers travel. Checks then read
 * the shown texts and tiles, the raised events and the recorded calls. Because the profile, title
 * data and events are static, tests that build several screens call Stop between cases, and the
 * fixture's destructor resets what is left.
 */
#include "workshops/powerups/PowerupZizerizUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "core/ServerClock.h"
#include "core/TimerManager.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "player/PlayerData.h"
#include "ui/services/WarningEvents.h"
#include "workshops/powerups/PowerupDisplays.h"
#include "workshops/powerups/PowerupManager.h"

namespace burrow {
namespace {

using Type = Powerup::PowerupType;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;
using Slot = PowerupDisplay_Equipped::State;

// Server time in milliseconds, the unit of readyTimestamp. Timestamps are written as offsets from
// it, so a batch ending 50 s later has 1800000050000, which is the number the cancel test expects
// in its request.
constexpr int64_t kNow = 1'800'000'000'000;
constexpr int64_t kSecond = 1000;
// One sixty-fourth of a second is exact in binary floating point, so adding up frames brings no
// rounding error.
constexpr float kFrame = 1.0f / 64;

// Gives the server clock a component to run on. Tests move time by calling Set on this clock and
// then stepping a frame, so that the screen's update sees the new time.
struct ClockOwner : engine::Component {
  ServerClock clock;
};

// The build time is the same for each definition because no expected value here rests on it: the
// ends of production come from the readyTimestamp values that the tests put into the profile.
Powerup Def(const std::string& id, Type type, int level, int gunpowder) {
  Powerup p;
  p.id = id;
  p.type = type;
  p.level = level;
  p.gunpowderCost = gunpowder;
  p.buildTime = 60;
  p.config = "{}";
  return p;
}

// A tile as a template makes it: button, images and the variant's own parts set before it wakes.
template <class T>
T& MakeTile(engine::GameObject& parent) {
  // The object is switched off before the tile is added and switched on only after the last
  // reference is set. Adding the tile to an active object would wake it while its button and
  // images are still unset.
  engine::GameObject& o = layout::Child(parent, "Tile");
  o.SetActive(false);
  T& tile = o.AddComponent<T>();
  tile.button = o.AddComponent<Button>().template refAs<Button>();
  tile.hexagonImage = o.AddComponent<Image>().template refAs<Image>();
  tile.powerupImage = layout::Child(o, "Icon").AddComponent<Image>().template refAs<Image>();
  tile.contextMenuPivot = layout::Child(o, "Pivot").ref();
  // Only the parts that a variant has are compiled for it; the plain stored tile takes none of
  // these three branches, so naming their fields for it would not build.
  if constexpr (std::is_same_v<T, PowerupDisplay_Queued>) {
    tile.progressOverlayImage = layout::Child(o, "Overlay").AddComponent<Image>().template refAs<Image>();
    tile.progressTimeText = layout::Label(o, "Time").template refAs<Text>();
  }
  if constexpr (std::is_same_v<T, PowerupDisplay_Equipped>) tile.emptyText = layout::Label(o, "Empty").template refAs<Text>();
  if constexpr (std::is_same_v<T, PowerupDisplay_Produce>) tile.lockedDisplay = layout::Child(o, "Locked").ref();
  o.SetActive(true);
  return tile;
}

engine::Ref<Button> MakeButton(engine::GameObject& parent, const std::string& name) {
  return layout::Child(parent, name).AddComponent<Button>().refAs<Button>();
}

// Holds the engine, the static data and the event counters shared by the tests. The constructor
// does not build the screen: a test first changes the profile or title data it cares about and
// then calls Start.
struct SuppliesScreenTest : ::testing::Test {
  SuppliesScreenTest() {
    MyProfile::sessionTicket = "TICKET";
    TitleData::cloudscriptVersion = -1;
    player = &bed.engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    bed.engine.Step(kFrame);
    player->SetFTUEWasCompleted(true);
    player->Gunpowder = 1000;
    player->HardCurrency = 500;
    owner = &bed.engine.CreateObject("ServerClock").AddComponent<ClockOwner>();
    owner->clock.Set(kNow);
    owner->clock.Run(owner->ref());
    bed.engine.CreateObject("TimerManager").AddComponent<TimerManager>();
    bed.engine.Step(0);

    // With these settings a queue ending within 60 s is free, and beyond that each started 60 s
    // costs 2. An end 61 s away is two started units and costs 4; one 130 s away is three and
    // costs 6.
    TitleData::gameData.speedUpFreeTime = 60;
    TitleData::gameData.speedUpUnitTime = 60;
    TitleData::gameData.speedUpCostPerUnitTime = 2;
    // Sniper has two levels and the default profile unlocks the second, so its tile is expected to
    // offer sniper_2. Medic is left out of the profile's unlocks and serves as the locked kind.
    TitleData::powerupData.powerups = {Def("sniper_1", Type::SNIPER, 1, 100), Def("sniper_2", Type::SNIPER, 2, 150),
                                       Def("aid_1", Type::FIRST_AID, 1, 40), Def("medic_1", Type::MEDIC, 1, 30)};
    TitleData::powerupData.storageLimit = 9;
    // The loadout row is as long as the largest entry, here three tiles. With the default two
    // unlocked slots, the third tile shows as locked.
    TitleData::powerupData.equipSlotsPerLevel = {0, 1, 3};
    TitleData::powerupData.unlockTypesPerLevel = {{1, {Type::SNIPER, Type::FIRST_AID}}, {3, {Type::MEDIC}}};
    DefaultProfile();

    // The listeners only count or collect, so a test can check both that an event was raised and
    // how often. They are registered under this fixture's address, which the destructor uses to
    // take them off again.
    GameEvents::OnGunpowderNotEnough.Add(this, [this](float missing) { gunpowderShort.push_back(missing); });
    GameEvents::OnErrorHardCurrencyNotEnough.Add(this, [this] { ++hcShort; });
    WarningEvents::ShowGenericWarningMessage.Add(this, [this](std::string w) { warnings.push_back(w); });
    PowerupZizerizUI::OnCloseSupliesWorkshopPopup.Add(this, [this] { ++closed; });
  }
  ~SuppliesScreenTest() override {
    // The events are static and outlive the fixture. A listener left behind would write into a
    // destroyed object when a later test raises the same event.
    GameEvents::OnGunpowderNotEnough.RemoveAll(this);
    GameEvents::OnErrorHardCurrencyNotEnough.RemoveAll(this);
    WarningEvents::ShowGenericWarningMessage.RemoveAll(this);
    PowerupZizerizUI::OnCloseSupliesWorkshopPopup.RemoveAll(this);
    PlayerProfile::playerPowerupsData = {};
    PlayerProfile::tutorialsStatesData = {};
    TitleData::powerupData = {};
    TitleData::gameData = {};
  }

  // Two stored, one equipped, two of three slots unlocked.
  static void DefaultProfile() {
    PlayerPowerupsData& data = PlayerProfile::playerPowerupsData;
    data = {};
    data.powerupUnlocks = {{Type::SNIPER, 2}, {Type::FIRST_AID, 1}};
    data.unlockedEquipSlots = 2;
    data.powerupEquipped = {{"aid_1", kNow - 9 * kSecond}};
    // Both end times lie in the past, which makes these records stored power-ups. A record in the
    // same list with an end time in the future counts as in production and shows in the queue
    // instead.
    data.powerupStorage = {{"sniper_2", kNow - 5 * kSecond}, {"aid_1", kNow - 4 * kSecond}};
  }
  // The screen and the model gone, for the next case.
  void Stop() {
    // Both objects are destroyed at once, not at the end of a frame, because the next Start raises
    // the static open event and a screen still alive would answer it too. The profile is then put
    // back, so a case that changes one field does not pass it on.
    bed.engine.DestroyImmediate(ui->gameObject());
    bed.engine.DestroyImmediate(manager->gameObject());
    DefaultProfile();
  }

  // The model from the profile as it is now, then the screen, opened.
  void Start() {
    // The order matters: the model has to exist before OnInitialized is raised to load it, and the
    // screen is built on a loaded model. Profile changes therefore belong before this call.
    // Gunpowder is reset as well, since a server answer in an earlier case may have changed it.
    player->Gunpowder = 1000;
    manager = &bed.engine.CreateObject("Powerups").AddComponent<PowerupManager>();
    GameEvents::OnInitialized.Invoke();
    Build();
    PowerupZizerizUI::OnOpenSuppliesWorkshopPopup.Invoke();
    bed.engine.Step(kFrame);
  }

  void Build() {
    engine::GameObject& root = bed.engine.CreateObject("Supplies");
    root.AddComponent<engine::ui::RectTransform>();
    // The root stays inactive while its references are filled in, and the popup and the menu below
    // are made in the same way. Switching the root on at the very end wakes the screen with its
    // parts in place.
    root.SetActive(false);
    ui = &root.AddComponent<PowerupZizerizUI>();
    ui->canvas = root.AddComponent<engine::ui::Canvas>().refAs<engine::ui::Canvas>();
    ui->closeButton = MakeButton(root, "Close");
    ui->speedUpQueueButton = MakeButton(root, "SpeedUp");
    ui->speedUpCostText = layout::Label(root, "Price").refAs<Text>();
    ui->currentStorageUsedText = layout::Label(root, "Used").refAs<Text>();
    ui->maxStorageText = layout::Label(root, "Max").refAs<Text>();
    ui->openProductionPanelButton = MakeButton(root, "Produce");
    engine::GameObject& panel = layout::Child(root, "Panel");
    ui->productionPanel = panel.AddComponent<engine::ui::CanvasGroup>().refAs<engine::ui::CanvasGroup>();
    // Nine tiles are more than the three kinds in the title data, so the test of the production
    // panel also meets surplus tiles, which it expects to be inactive.
    for (int i = 0; i < 9; ++i) {
      ui->producePowerupButtons.push_back(MakeTile<PowerupDisplay_Produce>(panel).refAs<PowerupDisplay_Produce>());
    }
    ui->closeProductionPanelButton = MakeButton(panel, "ClosePanel");
    ui->storedPowerupPrefab = [](engine::GameObject& c) -> PowerupDisplay& { return MakeTile<PowerupDisplay>(c); };
    ui->queuedPowerupPrefab = [](engine::GameObject& c) -> PowerupDisplay_Queued& {
      return MakeTile<PowerupDisplay_Queued>(c);
    };
    ui->equippedPowerupPrefab = [](engine::GameObject& c) -> PowerupDisplay_Equipped& {
      return MakeTile<PowerupDisplay_Equipped>(c);
    };

    engine::GameObject& popupObject = layout::Child(root, "Popup");
    popupObject.SetActive(false);
    popup = &popupObject.AddComponent<PowerupZizerizUIPopup>();
    popup->canvasGroup = popupObject.AddComponent<engine::ui::CanvasGroup>().refAs<engine::ui::CanvasGroup>();
    popup->buyButton = MakeButton(popupObject, "Buy");
    popup->fullScreenCancelButton = MakeButton(popupObject, "Shade");
    popup->footerText = layout::Label(popupObject, "Footer").refAs<Text>();
    popup->powerupDisplay.gunpowerderCostText = layout::Label(popupObject, "Cost").refAs<Text>();
    popupObject.SetActive(true);
    ui->powerupZizerizUIPopup = popup->refAs<PowerupZizerizUIPopup>();

    // The menu gets a root of its own, outside the screen. When it opens it is moved under the
    // pivot of the tapped tile, which the menu test checks through its parent.
    engine::GameObject& menuObject = layout::Child(bed.engine.CreateObject("MenuRoot"), "Menu");
    menuObject.SetActive(false);
    menu = &menuObject.AddComponent<PowerupDisplayContextMenu>();
    menu->canvas = menuObject.AddComponent<engine::ui::Canvas>().refAs<engine::ui::Canvas>();
    menu->contextMenuRect = layout::Rect(menuObject).refAs<engine::ui::RectTransform>();
    menu->cancelButton = MakeButton(menuObject, "Cancel");
    menu->infoButton = MakeButton(menuObject, "Info");
    menu->addButton = MakeButton(menuObject, "Add");
    menu->removeButton = MakeButton(menuObject, "Remove");
    menu->speedUpButton = MakeButton(menuObject, "SpeedUp");
    menuObject.SetActive(true);
    ui->powerupDisplayContextMenu = menu->refAs<PowerupDisplayContextMenu>();
    root.SetActive(true);
  }

  // Four frames are enough for a request to be answered and for a follow-up to go out, as when a
  // saved loadout is followed by the production that waited for it.
  void Replies() { bed.engine.StepFrames(4, kFrame); }
  std::string Price() const { return ui->speedUpCostText->text; }
  // Writes each record as its id and its end in whole seconds from kNow, so an aid_1 that ended
  // nine seconds ago reads aid_1@-9. This keeps the expected lists short and still tells two
  // records of the same id apart.
  std::vector<std::string> Ids(const std::vector<PlayerPowerupData>& list) const {
    std::vector<std::string> ids;
    for (const auto& e : list) ids.push_back(e.id + "@" + std::to_string((e.readyTimestamp - kNow) / kSecond));
    return ids;
  }
  std::vector<std::string> StoredTiles() const {
    std::vector<std::string> ids;
    for (PowerupDisplay* tile : ui->ShownStored()) ids.push_back(tile->GetPowerup().id);
    return ids;
  }
  std::vector<std::string> MenuButtons() const {
    std::vector<std::string> shown;
    for (const auto* b : {&menu->cancelButton, &menu->infoButton, &menu->addButton, &menu->removeButton,
                          &menu->speedUpButton}) {
      // Reads each button's own active flag, so the result shows which entries the menu chose for
      // the tapped tile, in the fixed order of this list and not in the order the screen added
      // them.
      if ((*b)->gameObject().activeSelf()) shown.push_back((*b)->gameObject().name());
    }
    return shown;
  }
  // The record the server sends back, with the profile's unlocks and slots.
  static std::string Record(const std::vector<PlayerPowerupData>& storage,
                            const std::vector<PlayerPowerupData>& equipped) {
    // The text starts as one bracket, so a length above one means that a record has already been
    // written and a comma is due. An empty list comes out as a plain pair of brackets.
    const auto list = [](const std::vector<PlayerPowerupData>& records) {
      std::string out = "[";
      for (const auto& r : records) {
        if (out.size() > 1) out += ",";
        out += R"({"id":")" + r.id + R"(","readyTimestamp":)" + std::to_string(r.readyTimestamp) + "}";
      }
      return out + "]";
    };
    std::string unlocks = "[";
    // Unlocks and slots are copied from the current profile because the answer carries a whole
    // record. A test that changes only the storage or the loadout would otherwise have the server
    // take the player's unlocks away.
    for (const auto& u : PlayerProfile::playerPowerupsData.powerupUnlocks) {
      if (unlocks.size() > 1) unlocks += ",";
      unlocks += R"({"type":)" + std::to_string(static_cast<int>(u.type)) + R"(,"level":)" + std::to_string(u.level) + "}";
    }
    return R"({"powerupStorage":)" + list(storage) + R"(,"powerupEquipped":)" + list(equipped) +
           R"(,"powerupUnlocks":)" + unlocks + "]" + R"(,"unlockedEquipSlots":)" +
           std::to_string(PlayerProfile::playerPowerupsData.unlockedEquipSlots) + "}";
  }

  testing::CloudTestBed bed;
  // These pointers are borrowed: the objects belong to the test bed's engine. Start sets the
  // manager, screen, popup and menu anew, and Stop destroys the manager and the screen, so neither
  // they nor their tiles may be kept across cases.
  PlayerData* player = nullptr;
  ClockOwner* owner = nullptr;
  PowerupManager* manager = nullptr;
  PowerupZizerizUI* ui = nullptr;
  PowerupZizerizUIPopup* popup = nullptr;
  PowerupDisplayContextMenu* menu = nullptr;
  std::vector<float> gunpowderShort;
  std::vector<std::string> warnings;
  int hcShort = 0;
  int closed = 0;
};

TEST_F(SuppliesScreenTest, TheSpeedUpButtonShowsZeroFreeOrThePriceAndAPressSendsWhatItShows) {
  struct Case {
    const char* name;
    std::vector<int64_t> endsIn;  // seconds from now, in production
    int hc;
    std::string shown;
    bool interactable;
    std::string sent;  // "" when nothing is sent
    int hcShort;
  };
  const std::vector<Case> cases = {
      {"empty queue", {}, 500, "0", false, "", 0},
      {"within the free time", {30, 10}, 0, "FREE", true, R"({"hcCost":0})", 0},
      // The furthest end prices the whole queue: 61 s is two started units.
      {"past the free time", {20, 61}, 4, "4", true, R"({"hcCost":4})", 0},
      {"thousands", {60 * 700}, 5000, "1,400", true, R"({"hcCost":1400})", 0},
      {"short of hard currency", {61}, 3, "4", true, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerProfile::playerPowerupsData.powerupStorage.clear();
    // Every end lies in the future, so the whole list is production. Only the furthest end sets
    // the price: with ends at 20 s and 61 s the player pays 4 once, not a sum over both entries.
    for (int64_t s : c.endsIn) PlayerProfile::playerPowerupsData.powerupStorage.push_back({"aid_1", kNow + s * kSecond});
    Start();
    player->HardCurrency = c.hc;
    EXPECT_EQ(Price(), c.shown);
    EXPECT_EQ(ui->speedUpQueueButton->interactable, c.interactable);
    // Drops whatever was sent while the screen started, so the checks below see only what the
    // press causes.
    bed.cloud->calls.clear();
    hcShort = 0;
    // The button stays pressable when the player is short of hard currency. That press must raise
    // the event once and send nothing, as with a price of 4 and a balance of 3.
    if (c.interactable) {
      ASSERT_TRUE(ui->speedUpQueueButton->Click());
    }
    Replies();
    if (c.sent.empty()) {
      EXPECT_TRUE(bed.cloud->calls.empty());
    } else {
      ASSERT_EQ(bed.cloud->functions(), std::vector<std::string>{"PowerupSpeedupCraft"});
      EXPECT_EQ(bed.cloud->calls[0].parameters, testing::WithGatewayKeys(c.sent));
    }
    EXPECT_EQ(hcShort, c.hcShort);
    Stop();
  }
}

TEST_F(SuppliesScreenTest, ThePriceFollowsTheClockOnlyWhileOpenWithTheSettingsCopiedAtStart) {
  // At 130 s the price is three started units, so 6. After the clock moves 15 s, 115 s remain,
  // which is two units and 4.
  PlayerProfile::playerPowerupsData.powerupStorage = {{"aid_1", kNow + 130 * kSecond}};
  Start();
  EXPECT_EQ(Price(), "6");
  // Had the screen read the setting again, the two units left at the next check would cost 200
  // instead of 4.
  TitleData::gameData.speedUpCostPerUnitTime = 100;  // read once, when the screen starts
  owner->clock.Set(kNow + 15 * kSecond);
  bed.engine.Step(kFrame);
  EXPECT_EQ(Price(), "4");
  ui->ClosePanel();
  // The clock is set back so that 125 s remain, which would be priced at 6. A text that still
  // reads 4 shows that the closed screen did not recompute it.
  owner->clock.Set(kNow + 5 * kSecond);
  bed.engine.Step(kFrame);
  EXPECT_EQ(Price(), "4") << "not rewritten while closed";
  // Set while the screen is closed: the free text must survive both the opening and the price
  // update of the next frame, although the queue still has a price.
  ui->FTUESpeedUpFreeCost();
  PowerupZizerizUI::OnOpenSuppliesWorkshopPopup.Invoke();
  bed.engine.Step(kFrame);
  EXPECT_EQ(Price(), "FREE") << "the tutorial's text holds";
}

TEST_F(SuppliesScreenTest, AFullStorageCountsProductionAndRefusesToProduce) {
  auto& storage = PlayerProfile::playerPowerupsData.powerupStorage;
  storage.clear();
  // Seven finished records and the two in production below make nine, exactly the storage limit.
  // The one ending later is added first, so the queue's order has to come from sorting by end
  // time.
  for (int i = 0; i < 7; ++i) storage.push_back({i % 2 ? "aid_1" : "sniper_2", kNow - (i + 1) * kSecond});
  storage.push_back({"aid_1", kNow + 30 * kSecond});
  storage.push_back({"sniper_2", kNow + 20 * kSecond});
  Start();
  EXPECT_EQ(ui->currentStorageUsedText->text, "9");
  EXPECT_EQ(ui->maxStorageText->text, "/9");
  EXPECT_EQ(StoredTiles().size(), 7u);
  ASSERT_EQ(ui->ShownQueued().size(), 2u);
  EXPECT_EQ(ui->ShownQueued()[0]->GetPowerup().id, "sniper_2") << "the first to end leads";
  EXPECT_EQ(ui->FurthestTimestamp(), kNow + 30 * kSecond);
  bed.cloud->calls.clear();
  // aid_1 costs 40 and the player has 1000, so gunpowder cannot be the reason for the refusal;
  // only the full storage is left.
  ui->TryEnqueuePowerup(*manager->GetPowerup("aid_1"));
  Replies();
  EXPECT_EQ(warnings, std::vector<std::string>{"No storage space available"});
  EXPECT_TRUE(bed.cloud->calls.empty());
  EXPECT_TRUE(gunpowderShort.empty());
}

TEST_F(SuppliesScreenTest, ShortOfGunpowderRaisesTheMissingAmountBeforeAnyOtherCheck) {
  struct Case {
    float gunpowder;
    std::vector<float> missing;
    std::vector<std::string> sent;
  };
  // sniper_2 costs 150. With 30 in hand the event reports 120, with 149.5 it reports the fraction
  // 0.5 unrounded, and an exact 150 is enough.
  const std::vector<Case> cases = {
      {30, {120}, {}},
      {149.5f, {0.5f}, {}},
      {150, {}, {"PowerupEnqueue"}},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gunpowder);
    player->Gunpowder = c.gunpowder;
    gunpowderShort.clear();
    bed.cloud->calls.clear();
    ui->TryEnqueuePowerup(*manager->GetPowerup("sniper_2"));
    Replies();
    EXPECT_EQ(gunpowderShort, c.missing);
    EXPECT_EQ(bed.cloud->functions(), c.sent);
    EXPECT_TRUE(warnings.empty());
  }
  const engine::json::Value sent = engine::json::Value::parse(bed.cloud->calls.back().parameters);
  EXPECT_EQ(sent["powerupId"], "sniper_2");
}

// Checks the chain from an edit to a production: the save goes out first, the production waits for
// its answer, and a refused save stops the production and leaves the loadout marked as edited, so
// that closing sends the save again.
TEST_F(SuppliesScreenTest, AnEditedLoadoutIsSavedBeforeTheProductionWhichFollowsOnlyASuccessfulSave) {
  struct Case {
    const char* name;
    std::string saveReply;
    std::vector<std::string> sent;
    bool stillEdited;
  };
  const std::vector<Case> cases = {
      {"saved", "", {"PowerupUpdateLoadout", "PowerupEnqueue"}, false},
      {"refused", R"({"success":false,"errorCode":"nope"})", {"PowerupUpdateLoadout"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    ASSERT_EQ(ui->ShownEquipped().size(), 3u);
    ui->TryStorePowerup(*ui->ShownEquipped()[0]);
    EXPECT_EQ(StoredTiles(), (std::vector<std::string>{"sniper_2", "aid_1", "aid_1"}));
    EXPECT_TRUE(ui->DidAdjustLoadout());
    bed.cloud->calls.clear();
    // Answers set by the previous case are dropped first. The answer is built after the tile was
    // stored, so it repeats the model's three stored records and an empty loadout.
    bed.cloud->replies.clear();
    bed.cloud->Answer("PowerupUpdateLoadout",
                      c.saveReply.empty() ? R"({"success":true,"playerPowerupsData":)" +
                                                Record(manager->GetStoredPowerupsData(), {}) + "}"
                                          : c.saveReply);
    // Must be set before the request is made. With the answer held back, a production sent without
    // waiting would show up in the recorded calls during the next three frames.
    bed.cloud->hold = true;
    ui->TryEnqueuePowerup(*manager->GetPowerup("aid_1"));
    bed.engine.StepFrames(3, kFrame);
    EXPECT_EQ(bed.cloud->functions(), std::vector<std::string>{"PowerupUpdateLoadout"}) << "the production waits";
    const engine::json::Value saved = engine::json::Value::parse(bed.cloud->calls[0].parameters);
    EXPECT_EQ(saved["equippedPowerups"].size(), 0u);
    EXPECT_EQ(saved["storedPowerups"].size(), 3u);
    bed.cloud->hold = false;
    bed.cloud->Release();
    Replies();
    EXPECT_EQ(bed.cloud->functions(), c.sent);
    EXPECT_EQ(ui->DidAdjustLoadout(), c.stillEdited);
    // Cleared so that the last check sees only what closing sends: another save after a refusal,
    // nothing after a success.
    bed.cloud->calls.clear();
    ui->ClosePanel();
    Replies();
    EXPECT_EQ(bed.cloud->functions(), c.stillEdited ? std::vector<std::string>{"PowerupUpdateLoadout"}
                                                    : std::vector<std::string>{});
    Stop();
  }
}

TEST_F(SuppliesScreenTest, TheLoadoutRowShowsFilledEmptyAndLockedSlots) {
  struct Case {
    const char* name;
    std::vector<int> slotsPerLevel;
    int unlocked;
    std::vector<PlayerPowerupData> equipped;
    std::vector<Slot> slots;
  };
  // The second case lists its largest slot count first, so a row sized by the last entry would
  // show one tile instead of three. Locked tiles are the row's length less the unlocked slots, as
  // in 3 - 2 = 1 for the first case.
  const std::vector<Case> cases = {
      {"one of two unlocked", {0, 1, 3}, 2, {{"aid_1", kNow - 1}}, {Slot::POWERUP, Slot::EMPTY, Slot::LOCKED}},
      {"all taken", {3, 1}, 3, {{"aid_1", 1}, {"sniper_1", 2}, {"aid_1", 3}}, {Slot::POWERUP, Slot::POWERUP, Slot::POWERUP}},
      {"none locked", {2}, 2, {}, {Slot::EMPTY, Slot::EMPTY}},
      {"no slots", {0}, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TitleData::powerupData.equipSlotsPerLevel = c.slotsPerLevel;
    PlayerProfile::playerPowerupsData.unlockedEquipSlots = c.unlocked;
    PlayerProfile::playerPowerupsData.powerupEquipped = c.equipped;
    Start();
    std::vector<Slot> shown;
    for (PowerupDisplay_Equipped* tile : ui->ShownEquipped()) {
      shown.push_back(tile->Shows());
      // Only a filled slot can be pressed here.
      EXPECT_EQ(tile->button->interactable, tile->Shows() == Slot::POWERUP);
    }
    EXPECT_EQ(shown, c.slots);
    Stop();
  }
}

TEST_F(SuppliesScreenTest, EachTileKindOpensTheMenuWithItsOwnEntries) {
  // The default profile has nothing in production, so this record supplies the queued tile.
  PlayerProfile::playerPowerupsData.powerupStorage.push_back({"sniper_2", kNow + 40 * kSecond});
  Start();
  struct Case {
    const char* name;
    PowerupDisplay* tile;
    std::function<void(PowerupDisplay&)> tap;
    std::vector<std::string> entries;
  };
  const std::vector<Case> cases = {
      {"stored", ui->ShownStored()[0], [this](PowerupDisplay& t) { ui->OnStoredPowerupClicked(t); }, {"Info", "Add"}},
      {"queued", ui->ShownQueued()[0], [this](PowerupDisplay& t) { ui->OnQueuedPowerupClicked(t); }, {"Cancel", "Info"}},
      {"equipped", ui->ShownEquipped()[0], [this](PowerupDisplay& t) { ui->OnEquippedPowerupClicked(t); }, {"Info", "Remove"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.tile->button->Click());  // the tile's own click reaches the screen
    ASSERT_TRUE(menu->IsShown());
    std::vector<std::string> entries = MenuButtons();
    // Both lists are sorted because the test is about which entries appear, not about their order.
    std::sort(entries.begin(), entries.end());
    std::vector<std::string> expected = c.entries;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(menu->gameObject().parent(), c.tile->ContextMenuPivot());
    menu->Close();
    // The handler is called directly this time, and must give the same number of entries as the
    // tile's own click did.
    c.tap(*c.tile);
    EXPECT_EQ(MenuButtons().size(), c.entries.size());
    menu->infoButton->Click();
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_FALSE(popup->HasBuyAction()) << "information only";
    EXPECT_EQ(popup->Shown()->id, c.tile->GetPowerup().id);
    popup->ClosePopup();
  }
}

TEST_F(SuppliesScreenTest, ASuccessfulCancelRemovesTheTileAndLowersTheCount) {
  const PlayerPowerupData first{"aid_1", kNow + 20 * kSecond};
  const PlayerPowerupData second{"sniper_2", kNow + 50 * kSecond};
  PlayerProfile::playerPowerupsData.powerupStorage.push_back(second);
  // The record ending first is added last. The queue sorts by end time, so its second tile is
  // sniper_2, while in the profile's list that record sits at index 2, behind the two stored ones.
  PlayerProfile::playerPowerupsData.powerupStorage.push_back(first);
  Start();
  EXPECT_EQ(ui->currentStorageUsedText->text, "4");
  ASSERT_EQ(ui->ShownQueued().size(), 2u);
  ui->OnQueuedPowerupClicked(*ui->ShownQueued()[1]);
  std::vector<PlayerPowerupData> after = PlayerProfile::playerPowerupsData.powerupStorage;
  after.erase(after.begin() + 2);
  // The answer carries the balance after the refund, the starting 1000 plus the 150 that sniper_2
  // costs. It is prepared before the press so that it is ready when the request arrives.
  bed.cloud->Answer("PowerupCancel", R"({"success":true,"gunpowder":1150,"playerPowerupsData":)" +
                                         Record(after, PlayerProfile::playerPowerupsData.powerupEquipped) + "}");
  bed.cloud->calls.clear();
  ASSERT_TRUE(menu->cancelButton->Click());
  EXPECT_FALSE(menu->IsShown());
  Replies();
  ASSERT_EQ(bed.cloud->functions(), std::vector<std::string>{"PowerupCancel"});
  EXPECT_EQ(bed.cloud->calls[0].parameters,
            testing::WithGatewayKeys(R"({"powerup":{"id":"sniper_2","readyTimestamp":1800000050000}})"));
  EXPECT_EQ(ui->currentStorageUsedText->text, "3");
  ASSERT_EQ(ui->ShownQueued().size(), 1u);
  // Both the tile and the furthest end must now be those of the record ending at 20 s; keeping the
  // cancelled 50 s end would price the speed-up too high.
  EXPECT_EQ(ui->ShownQueued()[0]->Crafting().EndTimestamp, first.readyTimestamp);
  EXPECT_EQ(ui->FurthestTimestamp(), first.readyTimestamp);
}

TEST_F(SuppliesScreenTest, EquippingIntoAFullLoadoutMovesNothingButStillCountsAsAnEdit) {
  struct Case {
    const char* name;
    int unlocked;
    std::vector<std::string> loadout;
  };
  const std::vector<Case> cases = {
      {"a free slot", 2, {"aid_1@-9", "sniper_2@-5"}},
      {"every slot taken", 1, {"aid_1@-9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerProfile::playerPowerupsData.unlockedEquipSlots = c.unlocked;
    Start();
    ui->OnStoredPowerupClicked(*ui->ShownStored()[0]);
    ASSERT_TRUE(menu->addButton->Click());
    EXPECT_EQ(Ids(manager->GetEquippedPowerupsData()), c.loadout);
    // The profile holds three records in all, so what is not in the loadout must be in storage:
    // one tile after a move, two when every slot was taken.
    EXPECT_EQ(StoredTiles().size(), 3u - c.loadout.size());
    EXPECT_TRUE(ui->DidAdjustLoadout());
    bed.cloud->calls.clear();
    ui->ClosePanel();
    Replies();
    // The save is sent in both cases, even where the loadout did not change, because the edited
    // mark follows the attempt to equip and not its result.
    EXPECT_EQ(bed.cloud->functions(), std::vector<std::string>{"PowerupUpdateLoadout"});
    Stop();
  }
}

TEST_F(SuppliesScreenTest, ClosingSendsNothingUnlessEditedAndFollowsTheMarketAndCapacityOffers) {
  Start();
  bed.cloud->calls.clear();
  ui->OpenProductionPanel();
  EXPECT_TRUE(ui->IsProductionPanelShown());
  struct Case {
    const char* name;
    void (*raise)();
  };
  const std::vector<Case> cases = {
      {"market", [] { GameEvents::OnOpenMarket.Invoke(MarketFocusType{}); }},
      {"capacity", [] { GameEvents::OnBuyResourceMaxCapacity.Invoke(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case closed the screen, so each case opens it and its production panel again
    // before raising its event.
    PowerupZizerizUI::OnOpenSuppliesWorkshopPopup.Invoke();
    ui->OpenProductionPanel();
    closed = 0;
    c.raise();
    EXPECT_FALSE(ui->IsOpen());
    EXPECT_FALSE(ui->IsProductionPanelShown());
    EXPECT_EQ(closed, 1);
    // The same event is raised again on the closed screen. The close event is expected once in
    // total, so its listeners do not run twice for one closing.
    c.raise();
    EXPECT_EQ(closed, 1) << "a closed screen does not close again";
  }
  Replies();
  EXPECT_TRUE(bed.cloud->calls.empty());
}

TEST_F(SuppliesScreenTest, ALockedKindOpensThePopupWithoutProduceButton) {
  Start();
  // Sniper, first aid and medic, in the kinds' order; only the first two are unlocked.
  std::vector<std::pair<std::string, bool>> tiles;
  // The tiles exist and are filled before the panel is opened, so the panel's hidden state is what
  // must stop this press.
  ASSERT_FALSE(ui->producePowerupButtons[0]->button->Click()) << "the hidden panel lets taps through";
  ui->OpenProductionPanel();
  for (const auto& tile : ui->producePowerupButtons) {
    if (!tile->gameObject().activeSelf()) continue;
    ASSERT_TRUE(tile->button->Click());
    ASSERT_TRUE(popup->IsOpen());
    tiles.emplace_back(popup->Shown()->id, popup->HasBuyAction());
    popup->ClosePopup();
  }
  std::sort(tiles.begin(), tiles.end());
  EXPECT_EQ(tiles, (std::vector<std::pair<std::string, bool>>{{"aid_1", true}, {"medic_1", false}, {"sniper_2", true}}));
}

TEST_F(SuppliesScreenTest, ATutorialHookWhoseStepIsDoneLogsAndTakesTheErrorPath) {
  struct Case {
    const char* name;
    bool productionDone, speedUpDone;
    bool speedUp;  // the hook: the free speed-up, else the free production
    std::vector<std::string> sent;
    int errors;
  };
  // Each case gives the two steps opposite states, so a hook that looked at the other step's flag
  // would take the wrong path and fail.
  const std::vector<Case> cases = {
      {"production done", true, false, false, {}, 1},
      {"speed-up done", false, true, true, {}, 1},
      {"production open", false, true, false, {"PowerupTutorialEnqueue"}, 0},
      {"speed-up open", true, false, true, {"PowerupTutorialSpeedupCraft"}, 0},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerProfile::tutorialsStatesData.powerupFirstProduction = c.productionDone;
    PlayerProfile::tutorialsStatesData.powerupFirstSpeedUp = c.speedUpDone;
    bed.cloud->calls.clear();
    // Answers are held back so that the checks see the state right after the request. In the open
    // speed-up case the free text must still be showing then.
    bed.cloud->hold = true;
    // Turns the free text on before each case, so that the error path of the speed-up hook has
    // something to switch off.
    ui->FTUESpeedUpFreeCost();
    engine::LogCapture log;
    int errors = 0;
    if (c.speedUp) {
      ui->FTUESpeedUp([] {}, [&errors] { ++errors; });
    } else {
      ui->FTUEEnqueueFreePowerup([] {}, [&errors] { ++errors; });
    }
    bed.engine.StepFrames(2, kFrame);
    EXPECT_EQ(bed.cloud->functions(), c.sent);
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(log.Contains("Powerups Tutorial Error: step already done", engine::LogLevel::Error), c.errors == 1);
    if (c.speedUp) {
      EXPECT_EQ(ui->ShowingFTUEFreeText(), c.errors == 0);
    }
    bed.cloud->hold = false;
    bed.cloud->calls.clear();
  }
}

}  // namespace
}  // namespace burrow
