/*
 * Drives the pack manager through an in-memory engine and a fake cloud, and checks which server
 * functions it calls and what it does with the replies. A test typically sets the static state the
 * manager reads (pack data, pack configuration, save keys), scripts the cloud's replies, calls the
 * manager, and then steps frames so that its tasks can finish. The manager's clock is fixed, and
 * waits pass only as frames are stepped, so times and delays can be checked exactly. The profile,
 * the configuration, the backend client and the game events are static and outlive a test, so the
 * fixture resets them on the way in and again on the way out.
 */
#include "market/SmartPacksManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/PointLocationData.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "core/signin/Catalog.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/SaveFile.h"
#include "engine/ui/RectTransform.h"
#include "market/SmartPackViews.h"
#include "platform/Analytics.h"
#include "player/PlayerData.h"
#include "player/SceneManagersStub.h"

namespace burrow {
namespace {

using Report = ErrorManager::GameException;
using Type = ErrorManager::GameExceptionType;

// The length of one engine step in seconds; Run turns durations into a number of these.
constexpr double kFrame = 1.0 / 60;
constexpr const char* kStarter = "com.burrow.pack.starter";
// The server time in milliseconds that the manager sees in these tests. Expirations are written
// relative to it, so kNow + 60'000 is an offer with one minute left.
constexpr int64_t kNow = 1'700'000'000'000;

// Local points by UID, completed or not.
class Points : public testing::SceneManagersStub {
 public:
  // Returns null for a point that was not added. Otherwise the pointer leads into the map and
  // holds until the entry is erased, as points.clear() does between the starter pack cases.
  PointLocationData* GetLocalPointDataBasedOnUID(const std::string& uid) override {
    const auto it = points.find(uid);
    return it == points.end() ? nullptr : &it->second;
  }
  // Creates the point if it is absent, so a test need not add it first.
  void Won(const std::string& uid) {
    points[uid].UID = uid;
    points[uid].WasCompleted = true;
  }
  std::map<std::string, PointLocationData> points;
};

// One entry of a reply's activePacks list. The id and state go in unescaped, so they must not
// contain quotes or backslashes. The default expiration is one hour after kNow.
std::string PackJson(const std::string& id, const std::string& state, int64_t expiration = kNow + 3'600'000) {
  return R"({"pack_id":")" + id + R"(","state":")" + state + R"(","expiration":)" + std::to_string(expiration) +
         R"(,"started":0,"regenerationDelay":0})";
}
// Builds the smartPacksData part of a reply from entries that are already JSON text, as PackJson
// makes them. The three starter flags are fixed at false, and no packs gives an empty array.
std::string PacksJson(const std::vector<std::string>& packs, int marketIndex = -1) {
  std::string list;
  // The comma goes in front of an entry once the list has text, so entries A and B give A,B with
  // none left over at the end.
  for (const auto& p : packs) list += (list.empty() ? "" : ",") + p;
  return R"({"starterPackUsed_01":false,"starterPackUsed_02":false,"starterPackUsed_03":false,"marketPackIndex":)" +
         std::to_string(marketIndex) + R"(,"activePacks":[)" + list + "]}";
}
// The counterpart of PackJson for data already in the profile. Fields not set here keep the
// defaults of ActivePacks.
ActivePacks Pack(const std::string& id, const std::string& state, int64_t expiration = kNow + 3'600'000) {
  ActivePacks p;
  p.pack_id = id;
  p.state = state;
  p.expiration = expiration;
  return p;
}

// Holds an engine with the player data and the manager under test, and records what the manager
// raises. Tests compare the whole events vector, so an extra event or a changed order fails them
// as much as a missing one.
class SmartPacksTest : public ::testing::Test {
 protected:
  SmartPacksTest() : host_(testing::CloudTestBed::Host()) {
    // Set hands back the client that was installed before; the destructor puts it back.
    previous_ = platform::BackendClient::Set(cloud);
    MyProfile::sessionTicket = "TICKET";
    TitleData::cloudscriptVersion = -1;
    PlayerProfile::smartPacksData = {};
    PlayerProfile::smartPacksData.marketPackIndex = -1;
    PlayerProfile::assistantData = {};
    auto& config = TitleData::smartPacksConfiguration;
    config = {};
    // The starter pack is tied to this point, so tests make it available with
    // points->Won("local_point_first").
    config.firstPackLocalPointId = "local_point_first";
    config.starterPackID = kStarter;
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    player->SetSceneManagers(points);
    // The starter pack is not offered during the tutorial, so the fixture starts with the tutorial
    // done.
    player->SetFTUEWasCompleted(true);
    packs = &engine.CreateObject("SmartPacksManager").AddComponent<SmartPacksManager>();
    // Replaces the signed-in profile's time, so the time an offer has left depends only on the
    // expiration a test sets.
    packs->_serverClock = [] { return kNow; };
    // The handlers are registered under this fixture's address, which is the key the destructor
    // removes them by.
    GameEvents::OnThrowException.Add(this, [this](Report r) { reports.push_back(std::move(r)); });
    GameEvents::OnStartWaiting.Add(this, [this] { events.push_back("wait"); });
    GameEvents::OnEndWaiting.Add(this, [this] { events.push_back("end wait"); });
    GameEvents::OnSoftCurrencyHasChanged.Add(this, [this] { events.push_back("SC"); });
    GameEvents::OnFoodHasChanged.Add(this, [this] { events.push_back("FOOD"); });
    GameEvents::OnHardCurrencyHasChanged.Add(this, [this] { events.push_back("HC"); });
    SmartPacksManager::OnNewPlayerItemsFromPack.Add(this, [this](std::vector<PlayerItemReward>& items) {
      for (const auto& item : items) events.push_back("item " + item.itemId);
    });
    // The player data's own start (it finds no signed-in player) goes by first.
    Run(kFrame);
    // Drops what the start-up frame raised, so a test sees only what it caused itself.
    events.clear();
    reports.clear();
  }
  // The events are static while their handlers capture this fixture, so a handler left behind
  // would write into a destroyed object on the next raise. The body runs before the members are
  // destroyed, so the engine still exists here.
  ~SmartPacksTest() override {
    // These five share one event type and fit in a loop. The pack item and exception events carry
    // arguments, so they are removed separately.
    for (auto* event : {&GameEvents::OnStartWaiting, &GameEvents::OnEndWaiting, &GameEvents::OnSoftCurrencyHasChanged,
                        &GameEvents::OnFoodHasChanged, &GameEvents::OnHardCurrencyHasChanged}) {
      event->RemoveAll(this);
    }
    SmartPacksManager::OnNewPlayerItemsFromPack.RemoveAll(this);
    GameEvents::OnThrowException.RemoveAll(this);
    platform::BackendClient::Set(std::move(previous_));
    MyProfile::sessionTicket.clear();
    PlayerProfile::smartPacksData = {};
    PlayerProfile::assistantData = {};
    TitleData::smartPacksConfiguration = {};
  }

  void Run(double seconds = 0.2) {
    // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when the division
    // lands just below a whole number. The default 0.2 s gives 12 frames, and 3.9 s gives 234.
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  }
  // The pack ids of the "addPack" calls, in order.
  std::vector<std::string> Added() const {
    // Reads the ids out of the recorded request parameters, so it shows what was sent to the
    // server and not what the profile lists afterwards. Clearing cloud->calls starts the list
    // afresh.
    std::vector<std::string> ids;
    for (const auto& c : cloud->calls) {
      if (c.function == "addPack") ids.push_back(engine::json::Value::parse(c.parameters)["smartPackID"].get<std::string>());
    }
    return ids;
  }
  int CountOf(const std::string& function) const {
    const auto names = cloud->functions();
    return static_cast<int>(std::count(names.begin(), names.end(), function));
  }
  // Makes a catalog of two packs with clearly different contents, so a mix-up between them shows
  // in the values. The engine owns the component, so the reference must not be used after the
  // engine is gone.
  Catalog& WithCatalog() {
    Catalog& catalog = engine.CreateObject("Catalog").AddComponent<Catalog>();
    auto builder = std::make_shared<catalog::SmartPack>();
    builder->id = "com.burrow.pack.builder";
    builder->hcAmount = 120;
    builder->CustomData.scAmount = 3000;
    builder->CustomData.foodAmount = 1500;
    // Only weapon_rifle and armor_field are expected in the pack's description. The entry no_more
    // has the number 0 and a_hat has the type "hat"; they are here to be left out.
    builder->CustomData.items = {{"weapon_rifle", "weapon", 1}, {"no_more", "weapon", 0},
                                 {"armor_field", "cloth", 2}, {"a_hat", "hat", 1}};
    builder->CustomData.units = {"dweller_10"};
    auto medic = std::make_shared<catalog::SmartPack>();
    medic->id = "com.burrow.pack.field_medic";
    // Differs from the builder's 120, so a report about the wrong pack can be told by its amount.
    medic->hcAmount = 5;
    catalog.smartPacks = {builder, medic};
    return catalog;
  }

  // Members are built in this order and destroyed in reverse, so the host, the preferences and the
  // save file are in place before the engine and outlast it.
  engine::ScopedApplicationHost host_;
  engine::ScopedPreferenceStore prefs_;
  engine::ScopedSaveFile saveFile_;
  // Runs on a manual clock, so a wait of several seconds costs a test only the frames it steps
  // through.
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  std::shared_ptr<testing::FakeCloud> cloud = std::make_shared<testing::FakeCloud>();
  std::shared_ptr<platform::IBackendClient> previous_;
  std::shared_ptr<Points> points = std::make_shared<Points>();
  // The player and the manager are components of engine objects. These pointers do not own them
  // and are valid only while the engine lives.
  PlayerData* player = nullptr;
  SmartPacksManager* packs = nullptr;
  std::vector<Report> reports;
  std::vector<std::string> events;
  engine::LogCapture log;
};

// ---- triggers

TEST_F(SmartPacksTest, TriggerKeysAddTheirConfiguredPacksAndResetOnlyWhatAddedOne) {
  auto& config = TitleData::smartPacksConfiguration;
  // battle_a stands twice among the wins because a battle adds the packs of all its matching
  // entries, not just the first.
  config.winBattlePacksConfig = {{"battle_a", "pack.win_a"}, {"battle_b", "pack.win_b"}, {"battle_a", "pack.win_a2"}};
  config.loseBattlePacksConfig = {{"battle_a", "pack.lose_a"}};
  // m2 stands twice because a mission adds one pack: its second entry is used only when the pack
  // of the first is already listed.
  config.missionReachedPacksConfig = {{"m1", "pack.m1"}, {"m2", "pack.m2"}, {"m2", "pack.m2b"}};
  // Both lists hold the same two kitchen entries in opposite order, since the outcome depends on
  // it. With kitchen 5 stored, the scan of this list stops at the level 3 entry and adds nothing,
  // while the other list passes the gym, meets level 5 first and adds pack.k5.
  const std::vector<titledata::ModuleUpgradeListItem> low_first = {
      {"kitchen", 3, "pack.k3"}, {"kitchen", 5, "pack.k5"}};
  const std::vector<titledata::ModuleUpgradeListItem> high_first = {
      {"gym", 1, "pack.gym"}, {"kitchen", 5, "pack.k5"}, {"kitchen", 3, "pack.k3"}};
  // Changing to this screen runs the trigger check by itself, so keys stored earlier would be used
  // up before a case begins.
  player->TransitionToZizerizView(false);  // the shelter screen, before any key is stored

  // Serves both as the input and as the expected result. An absent value means the key is not
  // written before the check, or must not exist after it.
  struct Keys {
    std::optional<std::string> battleID = std::nullopt;
    std::optional<bool> battleWon = std::nullopt;
    std::optional<std::string> missions = std::nullopt;  // JSON text as the missions store it
    std::optional<std::string> moduleID = std::nullopt;
    std::optional<int> moduleLevel = std::nullopt;
  };
  // One trigger check: the keys stored, the packs already listed, the upgrade entries in scan
  // order, the packs expected in the requests, and the keys expected afterwards.
  struct Case {
    std::string name;
    Keys stored;
    std::vector<ActivePacks> listed;
    std::vector<titledata::ModuleUpgradeListItem> upgrades;
    std::vector<std::string> added;
    Keys after;  // absent: the key is absent
  };
  // A battle's keys go back to "empty" and false only if a pack was added: battle_a lost adds
  // pack.lose_a and resets them, but with that pack already listed, even as PURCHASED, they stay.
  // Missions differ in that their key is removed. For m0, m2, m1 the first has no entry, then
  // pack.m2 and pack.m1 are added in mission order, although the configuration lists m1 first.
  const Case cases[] = {
      {"battle won", {"battle_a", true}, {}, {}, {"pack.win_a", "pack.win_a2"}, {"empty", false}},
      {"battle lost", {"battle_a", false}, {}, {}, {"pack.lose_a"}, {"empty", false}},
      {"battle result missing counts as won", {"battle_a", std::nullopt}, {}, {}, {"pack.win_a", "pack.win_a2"},
       {"empty", false}},
      {"battle pack listed in another state", {"battle_a", false}, {Pack("pack.lose_a", "PURCHASED")}, {}, {},
       {"battle_a", false}},
      {"one battle pack listed, the next still added", {"battle_a", true}, {Pack("pack.win_a", "EXPIRED")}, {},
       {"pack.win_a2"}, {"empty", false}},
      {"no battle", {"empty", true}, {}, {}, {}, {"empty", true}},
      {"missions walked to the end after the key went",
       {std::nullopt, std::nullopt, R"(["m0","m2","m1"])"}, {}, {}, {"pack.m2", "pack.m1"}, {}},
      {"a listed mission pack passes to the next entry",
       {std::nullopt, std::nullopt, R"(["m2"])"}, {Pack("pack.m2", "ACTIVE")}, {}, {"pack.m2b"}, {}},
      {"missions stored as null", {std::nullopt, std::nullopt, "null"}, {}, {}, {}, {std::nullopt, std::nullopt, "null"}},
      {"upgrade: the level-3 entry first ends the scan",
       {std::nullopt, std::nullopt, std::nullopt, "kitchen", 5}, {}, low_first, {}, {{}, {}, {}, "kitchen", 5}},
      {"upgrade: the level-5 entry first adds its pack",
       {std::nullopt, std::nullopt, std::nullopt, "kitchen", 5}, {}, high_first, {"pack.k5"},
       {{}, {}, {}, "empty", -1}},
      {"upgrade pack listed in another state",
       {std::nullopt, std::nullopt, std::nullopt, "kitchen", 5}, {Pack("pack.k5", "EXPIRED")}, high_first, {},
       {{}, {}, {}, "kitchen", 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the keys of the previous case; otherwise a case that stores only missions would also
    // see an old battle.
    engine::SaveFile::Store().DeleteAll();
    cloud->calls.clear();
    if (c.stored.battleID) engine::SaveFile::SetString("lastBattleID", *c.stored.battleID);
    if (c.stored.battleWon) engine::SaveFile::SetBool("lastBattleResult", *c.stored.battleWon);
    if (c.stored.missions) engine::SaveFile::SetString("activeMissions", *c.stored.missions);
    if (c.stored.moduleID) engine::SaveFile::SetString("lastModuleUpgradeID", *c.stored.moduleID);
    if (c.stored.moduleLevel) engine::SaveFile::SetInt("lastModuleUpgradeLevel", *c.stored.moduleLevel);
    // Replaces the list that decides whether a pack counts as present. A listed pack blocks its
    // own trigger whatever its state, which the PURCHASED and EXPIRED cases cover.
    PlayerProfile::smartPacksData.activePacks = c.listed;
    config.moduleUpgradedPacksConfig = c.upgrades;

    packs->CheckPacksTriggers();
    Run();

    EXPECT_EQ(Added(), c.added);
    // Compares presence first and reads the value only when the key is both expected and there, so
    // a missing key fails once and is not compared through a default value.
    const auto check = [](const char* key, const auto& expected, auto read) {
      SCOPED_TRACE(key);
      EXPECT_EQ(engine::SaveFile::HasKey(key), expected.has_value());
      if (expected && engine::SaveFile::HasKey(key)) {
        EXPECT_EQ(read(key), *expected);
      }
    };
    check("lastBattleID", c.after.battleID, [](const char* k) { return engine::SaveFile::GetString(k); });
    check("lastBattleResult", c.after.battleWon, [](const char* k) { return engine::SaveFile::GetBool(k); });
    check("activeMissions", c.after.missions, [](const char* k) { return engine::SaveFile::GetString(k); });
    check("lastModuleUpgradeID", c.after.moduleID, [](const char* k) { return engine::SaveFile::GetString(k); });
    check("lastModuleUpgradeLevel", c.after.moduleLevel, [](const char* k) { return engine::SaveFile::GetInt(k); });
  }
}

TEST_F(SmartPacksTest, AnUpgradeAddsItsPackOnlyOnceTheShelterScreenIsShown) {
  TitleData::smartPacksConfiguration.moduleUpgradedPacksConfig = {{"kitchen", 2, "pack.k2"}};
  engine::SaveFile::SetString("lastModuleUpgradeID", "kitchen");
  engine::SaveFile::SetInt("lastModuleUpgradeLevel", 2);

  // The check runs but adds nothing on this screen. The keys must survive it, or the upgrade would
  // be forgotten before its pack could be offered.
  packs->CheckPacksTriggers();  // the world view
  Run();
  EXPECT_TRUE(Added().empty());
  EXPECT_EQ(engine::SaveFile::GetString("lastModuleUpgradeID"), "kitchen");

  // No explicit check follows: the change of screen makes the manager run it and add the waiting
  // pack.
  player->TransitionToZizerizView(false);
  Run();
  EXPECT_EQ(Added(), std::vector<std::string>{"pack.k2"});
  EXPECT_EQ(engine::SaveFile::GetInt("lastModuleUpgradeLevel"), -1);
}

// ---- requests and replies

TEST_F(SmartPacksTest, EachAddedPackHasItsSpinnerAndTheLastReplyWins) {
  // Replies are handed out in the order they are scripted: this one lists pack.a alone, the next
  // lists both packs and the market index 1.
  cloud->Answer("addPack", R"({"success":true,"smartPacksData":)" + PacksJson({PackJson("pack.a", "ACTIVE")}) + "}");
  cloud->Answer("addPack", R"({"success":true,"smartPacksData":)" +
                               PacksJson({PackJson("pack.a", "ACTIVE"), PackJson("pack.b", "ACTIVE")}, 1) + "}");
  packs->AddPack("pack.a");
  packs->AddPack("pack.b");
  // Nothing has been stepped yet, so both waits were raised inside the AddPack calls and not when
  // the requests went out later.
  EXPECT_EQ(events, (std::vector<std::string>{"wait", "wait"}));
  Run();
  EXPECT_EQ(events, (std::vector<std::string>{"wait", "wait", "end wait", "end wait"}));
  // A reply replaces the profile's pack data as a whole. After the second there are two entries,
  // not three, so pack.a was not added twice.
  ASSERT_EQ(PlayerProfile::smartPacksData.activePacks.size(), 2u);
  EXPECT_EQ(PlayerProfile::smartPacksData.activePacks[1].pack_id, "pack.b");
  EXPECT_EQ(PlayerProfile::smartPacksData.marketPackIndex, 1);
  EXPECT_TRUE(reports.empty());
}

TEST_F(SmartPacksTest, AFailedAddIsReportedAndKeepsThePackData) {
  PlayerProfile::smartPacksData.activePacks = {Pack("pack.old", "ACTIVE")};
  cloud->Fail("addPack", 1000, "server down");
  packs->AddPack("pack.a");
  Run();
  // The wait is ended on failure too; without that the spinner would stay up for good.
  EXPECT_EQ(events, (std::vector<std::string>{"wait", "end wait"}));
  ASSERT_EQ(PlayerProfile::smartPacksData.activePacks.size(), 1u);
  EXPECT_EQ(PlayerProfile::smartPacksData.activePacks[0].pack_id, "pack.old");
  // Looks for one matching report among all of them, so others may be present. rfind with position
  // 0 tests only the start of the message, because the error text after it varies.
  const bool reported = std::any_of(reports.begin(), reports.end(), [](const Report& r) {
    return r.origin == ErrorManager::GameExceptionOrigin::CLIENT_LOGIC && r.type == Type::ADD_PACK &&
           r.extraMessage.rfind("Error when try to update packs data. Error: ", 0) == 0;
  });
  EXPECT_TRUE(reported);
  EXPECT_TRUE(log.Contains("Error when try to update packs data. Error: ", engine::LogLevel::Error));
}

TEST_F(SmartPacksTest, ConsumedPacksApplyTheReplysTotalsAndRaiseOnlyTheChangedEvents) {
  // Chosen against the reply below: money is equal to it, while food and hard currency differ.
  player->Money = 300;
  player->Food = 40;
  player->HardCurrency = 7;
  // The amounts are new totals, not increments. Hard currency goes from 7 to 127, where adding
  // would give 134, and food from 40 to 1540. Money is 300 on both sides, so no SC event may
  // follow.
  cloud->Answer("consumePacks",
                R"({"success":true,"sc":300,"food":1540,"hc":127,)"
                R"("assistantData":{"last_pause_timestamp":0,"expiration":1700086400000,"skin":"a"},"newUnits":["u1"],)"
                R"("newPlayerItems":[{"itemId":"weapon_rifle","instanceId":"I1","isAtDeadBackpack":false,)"
                R"("isAtBackpack":false,"characterEquipped":"","durability":100}],"smartPacksData":)" +
                    PacksJson({PackJson("pack.b", "PURCHASED")}) + "}");
  packs->ConsumePacks();
  Run();
  // The currency events come before the items. There is no "wait" either, since consuming runs
  // without the spinner that AddPack raises.
  EXPECT_EQ(events, (std::vector<std::string>{"FOOD", "HC", "item weapon_rifle"}));
  EXPECT_EQ(player->Money, 300);
  EXPECT_EQ(player->Food, 1540.0f);
  EXPECT_EQ(player->HardCurrency, 127);
  EXPECT_EQ(PlayerProfile::assistantData.expiration, 1'700'086'400'000);
  ASSERT_EQ(PlayerProfile::smartPacksData.activePacks.size(), 1u);
  EXPECT_EQ(PlayerProfile::smartPacksData.activePacks[0].state, "PURCHASED");
  EXPECT_EQ(CountOf("consumePacks"), 1);

  // A refused grant changes nothing.
  events.clear();
  // Clears the scripted replies so that the next call gets the refusal below and not the earlier
  // grant.
  cloud->replies.clear();
  // The refusal carries different amounts and an empty pack list on purpose: if any part of it
  // were applied, the checks below would notice.
  cloud->Answer("consumePacks", R"({"success":false,"sc":1,"food":1,"hc":1,"smartPacksData":)" + PacksJson({}) + "}");
  packs->ConsumePacks();
  Run();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(player->HardCurrency, 127);
  EXPECT_EQ(PlayerProfile::smartPacksData.activePacks.size(), 1u);
}

TEST_F(SmartPacksTest, AFailedConsumptionIsReported) {
  cloud->Fail("consumePacks", 1000, "server down");
  packs->ConsumePacks();
  Run();
  // The caller of ConsumePacks gets no result, so this report is how a failure becomes visible.
  const bool reported = std::any_of(reports.begin(), reports.end(), [](const Report& r) {
    return r.type == Type::CONSUME_PACKS && r.extraMessage.rfind("Exception when trying to consume pack. Error: ", 0) == 0;
  });
  EXPECT_TRUE(reported);
}

TEST_F(SmartPacksTest, InitConsumesOnlyWhileAPackIsActiveAndGoesOnWithoutTheViewsTemplates) {
  // Runs Init twice on the same manager. A listed pack alone is not enough to send the request;
  // its state has to be ACTIVE.
  for (const std::string state : {"EXPIRED", "ACTIVE"}) {
    SCOPED_TRACE(state);
    cloud->calls.clear();
    PlayerProfile::smartPacksData.activePacks = {Pack("pack.x", state)};
    packs->Init();
    Run();
    EXPECT_EQ(CountOf("consumePacks"), state == "ACTIVE" ? 1 : 0);
  }
  // No templates are registered in this test, so both views stay null while Init still sends its
  // request. Code that uses popup() or buttons() has to allow for null.
  EXPECT_EQ(packs->popup(), nullptr);
  EXPECT_EQ(packs->buttons(), nullptr);
  EXPECT_TRUE(log.Contains("SmartPacksManager - no template market/smart_pack_popup", engine::LogLevel::Error));
}

TEST_F(SmartPacksTest, InitMakesTheViewsFromTheirTemplatesUnderTheirContainers) {
  // The factories stand in for the real templates and add just the component that the manager
  // looks for. They must be registered before Init.
  engine.RegisterTemplate("market/smart_pack_popup", [](engine::GameObject& o) { o.AddComponent<SmartPackPopup>(); });
  engine.RegisterTemplate("market/smart_pack_buttons",
                          [](engine::GameObject& o) { o.AddComponent<SmartPackButtons>(); });
  auto& popups = engine.CreateObject("popups").AddComponent<engine::ui::RectTransform>();
  auto& hud = engine.CreateObject("hud").AddComponent<engine::ui::RectTransform>();
  packs->_popupContainer = popups.refAs<engine::ui::RectTransform>();
  packs->_uiContainer = hud.refAs<engine::ui::RectTransform>();
  packs->Init();
  packs->Init();  // a second start keeps the views
  ASSERT_NE(packs->popup(), nullptr);
  ASSERT_NE(packs->buttons(), nullptr);
  EXPECT_EQ(packs->popup()->gameObject().parent(), &popups.gameObject());
  EXPECT_EQ(packs->buttons()->gameObject().parent(), &hud.gameObject());
  // Counts across the whole engine, so a second popup made by the second Init would show even if
  // the manager kept its pointer to the first.
  EXPECT_EQ(engine.FindObjectsOfType<SmartPackPopup>().size(), 1u);
}

// ---- the starter pack

TEST_F(SmartPacksTest, TheStarterPackIsAddedOnceItsPointWasWonAndNotYetUsed) {
  struct Case {
    std::string name;
    bool won;
    bool used;
    std::vector<std::string> added;
  };
  // The case that opens the pack stands last. The manager is the same for all three, so an id
  // opened earlier could still be in openedPackID when a later case expects it empty.
  const Case cases[] = {
      {"not won", false, false, {}},
      {"won, already used", true, true, {}},
      {"won", true, false, {kStarter}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cloud->calls.clear();
    points->points.clear();
    if (c.won) points->Won("local_point_first");
    // Also empties the list of active packs, so the starter pack is not held back by an entry left
    // from the case before.
    PlayerProfile::smartPacksData = {};
    PlayerProfile::smartPacksData.starterPackUsed_01 = c.used;
    PlayerProfile::smartPacksData.marketPackIndex = -1;
    cloud->replies.clear();
    // The reply lists the starter pack as active. That is what keeps the second check below from
    // requesting it again.
    cloud->Answer("addPack", R"({"success":true,"smartPacksData":)" + PacksJson({PackJson(kStarter, "ACTIVE")}) + "}");
    packs->Init();
    Run();
    packs->CheckFirstStarterPack();  // back from another battle: listed now, nothing to add
    Run();
    EXPECT_EQ(Added(), c.added);
    // Adding the starter pack also opens it, without a button press, once the reply has come.
    EXPECT_EQ(packs->openedPackID(), c.won && !c.used ? kStarter : "");
  }
}

TEST_F(SmartPacksTest, AnOpenDialogDefersTheStarterPackUntilFourSecondsOfRealTimeAfterItCloses) {
  points->Won("local_point_first");
  GameEvents::OnStoryDialogOpen.Invoke();
  packs->CheckFirstStarterPack();
  // Longer than the four seconds on purpose: the wait begins when the dialog closes, so an open
  // one holds the pack back however long it lasts.
  Run(10);
  EXPECT_TRUE(Added().empty());

  engine.set_timeScale(0.25f);  // the wait does not follow the game's time
  GameEvents::OnStoryDialogClose.Invoke("end");
  // 3.9 s and then 0.15 s make 234 and 243 frames, on either side of the 240 that four seconds
  // take. At a time scale of 0.25 only about one second of game time has passed by then, so a wait
  // on game time would fail here.
  Run(3.9);
  EXPECT_TRUE(Added().empty());
  Run(0.15);
  EXPECT_EQ(Added(), std::vector<std::string>{kStarter});
}

TEST_F(SmartPacksTest, ADeferredStarterPackWaitsForTheLastDialogAndNeverRunsInTheTutorial) {
  points->Won("local_point_first");
  GameEvents::OnStoryDialogOpen.Invoke();
  packs->CheckFirstStarterPack();
  GameEvents::OnStoryDialogClose.Invoke("a");
  Run(2);
  // Opens 2 s into the first wait. That wait runs out during the next 3 s and must do nothing,
  // because a dialog has opened since it began.
  GameEvents::OnStoryDialogOpen.Invoke();  // a second dialog within the wait
  Run(3);
  EXPECT_TRUE(Added().empty());
  GameEvents::OnStoryDialogClose.Invoke("b");
  // The full four seconds are counted again from the second close; the time already waited after
  // the first does not carry over.
  Run(3.9);
  EXPECT_TRUE(Added().empty());
  Run(0.2);
  EXPECT_EQ(Added(), std::vector<std::string>{kStarter});

  cloud->calls.clear();
  // The point stays won and the pack data is cleared next, so the unfinished tutorial is the one
  // thing left that can hold the pack back.
  player->SetFTUEWasCompleted(false);
  PlayerProfile::smartPacksData = {};
  GameEvents::OnStoryDialogOpen.Invoke();
  packs->Init();  // a new start forgets what was shown; its check waits for the dialog
  GameEvents::OnStoryDialogClose.Invoke("c");
  // Two seconds more than the wait needs, so the deferred check has had its chance to run.
  Run(6);
  EXPECT_TRUE(Added().empty());
}

// ---- the purchase

TEST_F(SmartPacksTest, APurchaseDescribesTheBoughtPackEvenWhenAnotherWasOpened) {
  WithCatalog();
  auto analytics = std::make_shared<platform::RecordingAnalytics>();
  platform::ScopedAnalytics scoped{analytics};
  // The two offers differ in time left as well: the medic pack has the default hour, the builder
  // pack one minute.
  PlayerProfile::smartPacksData.activePacks = {Pack("com.burrow.pack.field_medic", "ACTIVE"),
                                               Pack("com.burrow.pack.builder", "ACTIVE", kNow + 60'000)};
  // Makes the medic pack the opened one, so a report built from the opened pack and not from the
  // id passed to PackWasConsumed would describe the wrong pack.
  packs->ShowSmartPack("com.burrow.pack.field_medic", true);

  packs->PackWasConsumed("com.burrow.pack.builder");
  Run();

  EXPECT_EQ(CountOf("consumePacks"), 1);
  // The event goes out in chunks of a few fields.
  platform::IAnalytics::Params params;
  // Joins the parameters of the chunks, whose names share the prefix up to the dot, so the checks
  // do not depend on which chunk a field landed in.
  for (const auto& e : analytics->events) {
    if (e.name.rfind("store_pack_purchased.", 0) == 0) params.insert(params.end(), e.params.begin(), e.params.end());
  }
  ASSERT_FALSE(params.empty());
  // Returns the first value under the key, or a visible marker, so a missing field fails with a
  // readable message.
  const auto value = [&](const std::string& key) {
    for (const auto& [k, v] : params) {
      if (k == key) return v;
    }
    return std::string("<missing>");
  };
  EXPECT_EQ(value("packID"), "com.burrow.pack.builder");
  // The medic pack would give 5 here, and 01:00:00 as the time remaining below.
  EXPECT_EQ(value("HCGranted"), "120");
  EXPECT_EQ(value("timeRemaining"), "00:01:00");
}

TEST_F(SmartPacksTest, APurchaseOfAPackTheCatalogLacksStillConsumesAndDescribesNothing) {
  WithCatalog();
  auto analytics = std::make_shared<platform::RecordingAnalytics>();
  platform::ScopedAnalytics scoped{analytics};
  packs->PackWasConsumed("com.burrow.pack.unknown");
  Run();
  // The purchase has already been credited by the store, so the grant is requested even though
  // there is nothing to report about the pack.
  EXPECT_EQ(CountOf("consumePacks"), 1);
  // The prefix has no dot here, so it rules out the plain event name as well as its chunks.
  EXPECT_TRUE(std::none_of(analytics->events.begin(), analytics->events.end(),
                           [](const auto& e) { return e.name.rfind("store_pack_purchased", 0) == 0; }));
  EXPECT_TRUE(log.Contains("SmartPacksManager - the catalog has no pack com.burrow.pack.unknown",
                           engine::LogLevel::Error));
}

TEST_F(SmartPacksTest, ThePacksDescriptionComesFromTheCatalogWithTheHoursWithinTheDay) {
  WithCatalog();
  struct Case {
    int64_t left;
    std::string text;
  };
  // Whole days are dropped: 26 h 5 min 7 s leaves 2 h and reads 02:05:07. Fractions of a second
  // are cut, not rounded, so 59,999 ms reads 00:00:59, and an offer already past its expiration
  // reads zero and not a negative time.
  const Case cases[] = {{(26 * 3600 + 5 * 60 + 7) * 1000LL, "02:05:07"},
                        {59'999, "00:00:59"},
                        {(23 * 3600 + 59 * 60 + 59) * 1000LL, "23:59:59"},
                        {-5'000, "00:00:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PlayerProfile::smartPacksData.activePacks = {Pack("com.burrow.pack.builder", "ACTIVE", kNow + c.left)};
    const auto data = packs->GetPackAnalyticData("com.burrow.pack.builder");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->timeRemaining, c.text);
  }
  // The listed offer is now 5 s past its expiration from the last case, yet the contents are still
  // described in full, since they come from the catalog.
  const auto data = packs->GetPackAnalyticData("com.burrow.pack.builder");
  std::vector<std::string> items;
  for (const auto& item : data->itemsContainer.items) items.push_back(item.itemId);
  EXPECT_EQ(items, (std::vector<std::string>{"weapon_rifle", "armor_field"}));
  EXPECT_EQ(data->units, std::vector<std::string>{"dweller_10"});
  EXPECT_EQ(data->HCGranted, 120);
  EXPECT_EQ(data->SCGranted, 3000);
  EXPECT_EQ(data->FoodGranted, 1500);
  // No pack was shown in this test, so the flag keeps its initial value.
  EXPECT_FALSE(data->openedByButton);
  EXPECT_FALSE(packs->GetPackAnalyticData("com.burrow.pack.unknown").has_value());
}

}  // namespace
}  // namespace burrow
