/*
 * Feeds JSON text through the decoder into PlayerProfile::SetData and checks the slices it fills,
 * then the conversions, blueprint sums, countdowns and item lookups built on them. The slices are
 * static and outlive a test, so the fixture class resets them and the title data before and after
 * each of its tests. Its engine runs on a manual clock that moves only when a test advances it,
 * which is why times can be compared exactly. The plain tests further down work on record values
 * of their own and need no engine.
 */
#include "core/signin/PlayerProfile.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/signin/Catalog.h"
#include "core/signin/MyProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace burrow {
namespace {

using engine::LogLevel;
using R = ItemData::ItemRarity;
using BC = PlayerProfile::BlueprintCurrency;

// It has to equal the "time" in profile_snapshot.json, because the expectations below are worked
// out from it, such as a craft ending at T + 2.5 s.
constexpr int64_t T = 1'798'000'000'000;  // the fixture's server time

// The directory comes from a macro that has to be defined when the tests are compiled. A missing
// file throws with its path; otherwise the empty text would surface later as a puzzling decode
// error.
std::string Fixture() {
  const auto path = std::filesystem::path(BURROW_SIGNIN_TESTDATA) / "profile_snapshot.json";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("missing fixture " + path.string());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Throws engine::json::JsonError on text it can't decode, so in Load a bad text never reaches
// SetData.
PlayerProfileResponse Decode(const std::string& text) { return engine::json::Parse<PlayerProfileResponse>(text); }

// Puts the static slices back to their starting values. A slice added to PlayerProfile needs a
// line here too, or its value carries over into the next test of the same process. Clearing the
// event also drops listeners that captured locals of a finished test.
void ResetProfile() {
  PlayerProfile::OnSetDataCompleted.Clear();
  PlayerProfile::sc = 0;
  PlayerProfile::hc = 0;
  PlayerProfile::loaded = false;
  PlayerProfile::id.clear();
  PlayerProfile::name.clear();
  PlayerProfile::country.clear();
  PlayerProfile::playerItems.clear();
  PlayerProfile::assistantData = {};
  PlayerProfile::explorerTeamData = {};
  PlayerProfile::playerProgressData = {};
  PlayerProfile::zizerizProgressData = {};
  PlayerProfile::playerDwellersData = {};
  PlayerProfile::marketProgressData = {};
  PlayerProfile::playerCratesData = {};
  PlayerProfile::playerEventSystemProgressData = {};
  PlayerProfile::playerInvasionProgressData = {};
  PlayerProfile::ftueStepsData = {};
  PlayerProfile::tutorialsStatesData = {};
  PlayerProfile::playerAirDropData = {};
  PlayerProfile::playerMissionsData = {};
  PlayerProfile::smartPacksData = {};
  PlayerProfile::repairWorkshopData = {};
  PlayerProfile::pvpPlayerData = {};
  PlayerProfile::pvpTargetsData = {};
  PlayerProfile::playerPowerupsData = {};
  PlayerProfile::playerCraftingData = {};
  PlayerProfile::getRemainingRepairTime = nullptr;
}

// The tests write craftingData directly, and applying an A/B test changes gameData, so both would
// otherwise carry over into later tests.
void ResetTitleData() {
  TitleData::loaded = false;
  TitleData::gameData = {};
  TitleData::craftingData = {};
  TitleData::segmentsTitleDataKeys.clear();
  TitleData::ABTestData.clear();
  TitleData::OnSetDataCompleted.Clear();
}

// Runs first in a fresh process (ctest gives every test its own).
TEST(PlayerProfileBeforeLoadTest, CurrenciesReadZeroInsteadOfAnInventedBalance) {
  // The initial values of the statics can only be observed while no load has left its mark, so the
  // test skips instead of failing when it finds one.
  if (PlayerProfile::loaded || !PlayerProfile::name.empty()) GTEST_SKIP() << "a snapshot was loaded in this process";
  EXPECT_EQ(PlayerProfile::sc, 0);
  EXPECT_EQ(PlayerProfile::hc, 0);
  EXPECT_TRUE(PlayerProfile::playerItems.empty());
}

// The member order matters: the engine is built from the clock, so the clock has to be declared
// first. The shared pointer is kept so that tests can advance the time the engine reads. The
// profile pointer doesn't own its component, which goes when its game object is destroyed.
struct PlayerProfileTest : ::testing::Test {
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
  engine::LogCapture log;
  MyProfile* profile = nullptr;

  // Resetting here as well as in TearDown makes a test independent of whatever ran before it in
  // the process.
  void SetUp() override {
    ResetProfile();
    ResetTitleData();
    profile = &engine.CreateObject("MyProfile").AddComponent<MyProfile>();
  }
  void TearDown() override {
    ResetProfile();
    ResetTitleData();
  }

  // Takes both steps of a real load, decoding and then SetData, so a JsonError from either one
  // reaches the test.
  void Load(const std::string& text) { PlayerProfile::SetData(Decode(text)); }
};

// ---- the whole snapshot

TEST_F(PlayerProfileTest, SetDataFillsEverySliceFromTheSnapshot) {
  PlayerProfile::id = "F00DCAFE";
  Load(Fixture());

  EXPECT_TRUE(PlayerProfile::loaded);
  EXPECT_EQ(PlayerProfile::id, "F00DCAFE");  // the sign-in's, not touched
  EXPECT_EQ(PlayerProfile::hc, 250);
  EXPECT_EQ(PlayerProfile::sc, 3400);
  EXPECT_EQ(PlayerProfile::name, "Sam");
  EXPECT_EQ(PlayerProfile::country, "IE");
  EXPECT_EQ(MyProfile::ServerNow(), T);
  EXPECT_EQ(profile->playerSegments, std::vector<std::string>{"S"});

  // Owned items: the class gives the slot, the wire's spellings become the profile's fields.
  const auto& items = PlayerProfile::playerItems;
  ASSERT_EQ(items.size(), 4u);
  // UpdateItems reserves ten places beyond the items it received: 4 + 10 = 14.
  EXPECT_GE(items.capacity(), 14u);
  EXPECT_EQ(items[0].type, EquipType::Weapon);
  EXPECT_EQ(items[1].type, EquipType::Cloth);
  EXPECT_EQ(items[2].type, EquipType::Utility);
  EXPECT_EQ(items[3].type, EquipType::None);  // "Weapon" is not a class
  EXPECT_EQ(items[0].id, "weapon_US_knife01_A");
  EXPECT_EQ(items[0].instanceId, "I-1");
  EXPECT_TRUE(items[0].isAtBackpack);
  EXPECT_TRUE(items[1].isAtDeadBackpack);
  EXPECT_EQ(items[0].characterEquipped, "dweller_1");
  EXPECT_EQ(items[0].durability, 7);
  for (const auto& item : items) EXPECT_FALSE(item.isNew);

  // This is T + 3'600'000 ms, one hour after the snapshot.
  EXPECT_EQ(PlayerProfile::assistantData.expiration, 1'798'003'600'000);
  EXPECT_EQ(PlayerProfile::assistantData.skin, "owl");
  EXPECT_EQ(PlayerProfile::explorerTeamData.deadLocalPoint, "local_point_0_3");
  EXPECT_TRUE(PlayerProfile::explorerTeamData.travelBoosted);

  const auto& progress = PlayerProfile::playerProgressData;
  EXPECT_FLOAT_EQ(progress.foodAmount, 120.5f);
  EXPECT_FLOAT_EQ(progress.energyAmount, 17.25f);
  EXPECT_FLOAT_EQ(progress.gunpowderAmount, 33.5f);
  EXPECT_EQ(progress.timestampStartRefillAdsForEnergy, 1'797'980'000'000);
  ASSERT_EQ(progress.globalLocationsProgress.size(), 2u);
  EXPECT_EQ(progress.globalLocationsProgress[1].eventDuration, 86400);
  EXPECT_TRUE(progress.firstFragmentsWereFound);
  EXPECT_EQ(progress.nameChangeCount, 1);
  EXPECT_EQ(progress.constructorsUnlocked, 2);
  // The arguments run from common to legendary: 12 common, 6 uncommon, 4 rare, 1 epic and 0
  // legendary.
  EXPECT_EQ(progress.playerBlueprints, PlayerProfile::Blueprints(12, 6, 4, 1, 0));

  ASSERT_EQ(PlayerProfile::zizerizProgressData.modules.size(), 2u);
  EXPECT_EQ(PlayerProfile::zizerizProgressData.modules[0].dwellersInside, std::vector<std::string>{"dweller_0"});
  EXPECT_FLOAT_EQ(PlayerProfile::zizerizProgressData.modules[0].currentProductionAmount, 12.5f);
  ASSERT_EQ(PlayerProfile::playerDwellersData.dwellers.size(), 1u);
  const DwellerData& dweller = PlayerProfile::playerDwellersData.dwellers[0];
  EXPECT_EQ(dweller.timestampStartRecovering, 1'797'999'990'000);  // a real server time fits
  EXPECT_EQ(dweller.timestampExpirationGunpowderTraining, 1'797'999'090'004);
  EXPECT_TRUE(dweller.isSquadTeamMemberDead);
  EXPECT_EQ(PlayerProfile::marketProgressData.slots.at(0).cap, 3);
  EXPECT_EQ(PlayerProfile::marketProgressData.purchaseLog.at(0).timesPurchased, 2);
  EXPECT_EQ(PlayerProfile::playerCratesData.crates.at(0).itemsDurability, (std::vector<int>{4, 5}));

  const auto& events = PlayerProfile::playerEventSystemProgressData;
  ASSERT_EQ(events.currentInvokedEvents.size(), 2u);
  const auto& point = events.currentInvokedEvents[0].localPoints.at(0);
  EXPECT_FLOAT_EQ(point.enemies.at(0).scale, 1.25f);
  EXPECT_EQ(point.boss.health, 900);
  EXPECT_EQ(point.iconType, 5);
  EXPECT_TRUE(events.currentInvokedEvents[0].localPoints.at(1).enemies.empty());
  EXPECT_TRUE(events.currentInvokedEvents[1].localPoints.empty());
  EXPECT_EQ(events.oldInvokedEvents, std::vector<std::string>{"event_location_9"});

  // The two keys spelled unlike their fields.
  EXPECT_EQ(PlayerProfile::ftueStepsData.currentStep, 42);
  ASSERT_EQ(PlayerProfile::playerInvasionProgressData.currentInvokedEvents.size(), 1u);
  EXPECT_EQ(PlayerProfile::playerInvasionProgressData.currentInvokedEvents[0].battles.size(), 2u);
  EXPECT_EQ(PlayerProfile::playerInvasionProgressData.oldInvokedEvents, std::vector<std::string>{"invasion_0"});

  EXPECT_EQ(PlayerProfile::tutorialsStatesData.pvpTutorialState, "SELECT_ENEMY");
  EXPECT_EQ(PlayerProfile::playerAirDropData.rewardsConfiguration.at(0).currentChance, 25);
  EXPECT_EQ(PlayerProfile::playerMissionsData.current_chapter_uid, "chapter_2");
  EXPECT_EQ(PlayerProfile::playerMissionsData.chapters.at(0).missions.at(0).reward.resources.at(0).amount, 300);
  EXPECT_EQ(PlayerProfile::smartPacksData.marketPackIndex, 1);
  ASSERT_EQ(PlayerProfile::smartPacksData.activePacks.size(), 2u);
  EXPECT_EQ(PlayerProfile::smartPacksData.activePacks[0].regenerationDelay, 604'800'000);
  EXPECT_EQ(PlayerProfile::repairWorkshopData.repairWorkshopTutorialState, 80);
  EXPECT_EQ(PlayerProfile::repairWorkshopData.slotDatas.at(0).slotId, "repair_slot_0");

  const auto& pvp = PlayerProfile::pvpPlayerData;
  EXPECT_EQ(pvp.pvpPoints, 1210);
  EXPECT_TRUE(pvp.IsDefeated());
  EXPECT_EQ(pvp.resources.pillagedBy.at(0).squad.at(0).dwellerId, "dweller_4");
  EXPECT_EQ(pvp.squad.at(0).training, 3);
  // T + 86'400'000 ms, one day after the snapshot.
  EXPECT_EQ(PlayerProfile::pvpTargetsData.expirationTimestamp, 1'798'086'400'000);
  ASSERT_EQ(PlayerProfile::pvpTargetsData.opponents.size(), 2u);
  EXPECT_EQ(PlayerProfile::pvpTargetsData.opponents[0].resources.sc, 400);
  EXPECT_TRUE(PlayerProfile::pvpTargetsData.opponents[1].IsDefeated());

  EXPECT_EQ(PlayerProfile::playerPowerupsData.powerupUnlocks.at(1).type, Powerup::PowerupType::FIRST_AID);
  EXPECT_TRUE(PlayerProfile::playerPowerupsData.IsUnlocked());
  EXPECT_EQ(PlayerProfile::playerPowerupsData.powerupLabLevelup.at(0).id, "powerup_sniper_2");

  const auto& weapon = PlayerProfile::playerCraftingData.weaponCraftingProgress;
  EXPECT_EQ(weapon.rarity, R::RARE);
  EXPECT_EQ(weapon.maxLvl, 6);
  // T - 600'000 ms, so the recharge began ten minutes before the snapshot.
  EXPECT_EQ(weapon.adRechargeTimestamp, 1'797'999'400'000);
  EXPECT_EQ(PlayerProfile::playerCraftingData.outfitCraftingProgress.adsCharges, 3);
  // The item with the unknown class above became EquipType::None without an error in the log.
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// The second reply carries nothing but a time. Its other slices decode to default records that
// overwrite the loaded ones; only the items are optional on the wire and can therefore be told
// apart as absent.
TEST_F(PlayerProfileTest, MissingSlicesGiveZeroRecordsAndAbsentItemsKeepTheOwnedOnes) {
  Load(Fixture());
  Load(R"({"time": 1798000100000})");

  EXPECT_EQ(PlayerProfile::playerItems.size(), 4u);  // no "items": left as they were
  EXPECT_EQ(PlayerProfile::ftueStepsData.currentStep, 0);
  // One and not zero, because the conversion to the profile's form guarantees a builder even when
  // the wire has no progress record.
  EXPECT_EQ(PlayerProfile::playerProgressData.constructorsUnlocked, 1);
  // An absent blueprint list turns into five entries of zero, not into an empty list.
  EXPECT_EQ(PlayerProfile::playerProgressData.playerBlueprints, PlayerProfile::Blueprints(0, 0, 0, 0, 0));
  EXPECT_TRUE(PlayerProfile::playerInvasionProgressData.currentInvokedEvents.empty());
  EXPECT_TRUE(PlayerProfile::playerEventSystemProgressData.currentInvokedEvents.empty());
  EXPECT_TRUE(PlayerProfile::smartPacksData.activePacks.empty());
  EXPECT_TRUE(PlayerProfile::playerPowerupsData.powerupStorage.empty());
  EXPECT_TRUE(PlayerProfile::playerPowerupsData.powerupLabLevelup.empty());
  EXPECT_TRUE(PlayerProfile::pvpTargetsData.opponents.empty());
  // I-2 is still owned, but the repair slot that held it went with the first snapshot's workshop
  // record.
  EXPECT_FALSE(PlayerProfile::IsItemInRepairWorkshop("I-2"));
  EXPECT_EQ(PlayerProfile::name, "");
  // 1798000100000 - T = 100'000 ms, so the clock follows the newer reply.
  EXPECT_EQ(MyProfile::ServerNow(), T + 100'000);

  Load(R"({"time": 1798000100000, "items": []})");
  EXPECT_TRUE(PlayerProfile::playerItems.empty());
}

TEST_F(PlayerProfileTest, CompletionIsRaisedAfterTheLoadToTheListenersOfThatMoment) {
  Load(Fixture());  // no listener: nothing to call
  std::vector<bool> seen;
  // The first argument is the key that RemoveAll uses below. The callback holds a reference to the
  // local list, so it has to be removed before the test returns.
  PlayerProfile::OnSetDataCompleted.Add(this, [&] { seen.push_back(PlayerProfile::loaded); });
  EXPECT_TRUE(seen.empty());  // added after the load: not called until the next
  // Cleared by hand so that the true recorded next can only come from the second load, which shows
  // that the flag is set before the event is raised.
  PlayerProfile::loaded = false;
  Load(Fixture());
  EXPECT_EQ(seen, std::vector<bool>{true});
  PlayerProfile::OnSetDataCompleted.RemoveAll(this);
}

TEST_F(PlayerProfileTest, SegmentsApplyTheirAbTestsOnlyOnceTheTitleDataAreLoaded) {
  // The test for segment S names gameDataB as the replacement for gameData, so the value read
  // tells which one is in force: 60 is the plain data and 5 the variant.
  TitleData::SetTitleData({{"gameData_16", R"({"speedUpUnitTime": 60})"},
                           {"gameDataB_16", R"({"speedUpUnitTime": 5})"},
                           {"ABTest_16", R"({"S": {"key": ["gameDataB"], "time": 0}})"}});
  ASSERT_TRUE(TitleData::loaded);

  // Only the flag is cleared and the data stay, which imitates a profile that arrives before the
  // title data. The segments are stored all the same, but no test is applied.
  TitleData::loaded = false;
  Load(Fixture());
  EXPECT_EQ(profile->playerSegments, std::vector<std::string>{"S"});
  EXPECT_EQ(TitleData::gameData.speedUpUnitTime, 60);

  // With the flag back, the same snapshot now applies the variant, and speedUpUnitTime goes from
  // 60 to 5.
  TitleData::loaded = true;
  Load(Fixture());
  EXPECT_EQ(TitleData::gameData.speedUpUnitTime, 5);
}

TEST_F(PlayerProfileTest, WithoutTheSignInServiceTheSnapshotStillLoads) {
  // The fixture's profile pointer dangles from here on and must not be used again in this test.
  // SetData finds no instance and skips both the server clock and the segments.
  engine.DestroyImmediate(profile->gameObject());
  ASSERT_EQ(MyProfile::Instance(), nullptr);
  Load(Fixture());
  EXPECT_TRUE(PlayerProfile::loaded);
  EXPECT_EQ(MyProfile::ServerNow(), clock->UtcMilliseconds());  // the device clock
}

// A good snapshot is loaded once, then each bad text has to throw an error that mentions the given
// words. The slices are compared after the loop, so one partial takeover in any case would show.
TEST_F(PlayerProfileTest, MalformedSnapshotsFailNamingTheFieldAndLeaveTheProfileAlone) {
  Load(Fixture());
  struct Case {
    const char* text;
    const char* mentions;
  };
  // HC 3000000000 doesn't fit an int, whose maximum is 2147483647. For the times, 1e400 and
  // 9223372036854775808.0, one above INT64_MAX, already fail in the decoder. INT64_MAX itself
  // decodes and is refused by SetData's range check, as the other message shows. The time cases
  // from 1e400 on carry a valid HC of 5, which would replace the 250 if SetData stored anything
  // before checking the time.
  for (const Case c : {
           Case{"", "empty"},
           Case{"[]", "object"},
           Case{"{\"HC\": 3000000000}", "HC"},
           Case{"{\"SC\": \"lots\"}", "SC"},
           Case{"{\"items\": {}}", "items"},
           Case{"{\"items\": [{\"durability\": 1.5}]}", "items[0].durability"},
           Case{"{\"playerDwellersData\": {\"dwellers\": [{\"timestampStartRecovering\": \"x\"}]}}",
                "timestampStartRecovering"},
           Case{"{\"FTUEStepsData\": 7}", "FTUEStepsData"},
           Case{"{\"playerInvasionProgress\": {\"currentInvokedEvents\": [1]}}", "currentInvokedEvents[0]"},
           Case{"{\"time\": 17980", "not valid JSON"},
           Case{"{\"HC\": 5, \"time\": 1e400}", "'time': number out of range"},
           Case{"{\"HC\": 5, \"time\": 9223372036854775808.0}", "'time': number out of range"},
           Case{"{\"HC\": 5, \"time\": 9223372036854775807}", "'time': the server time"},
           Case{"{\"HC\": 5, \"time\": 946684799999}", "'time': the server time"},   // before 2000
           Case{"{\"HC\": 5, \"time\": 7258118400000}", "'time': the server time"},  // 2200 on
       }) {
    SCOPED_TRACE(c.text);
    try {
      Load(c.text);
      // Records the failure and lets the loop go on, so one run reports every text that was
      // wrongly accepted.
      ADD_FAILURE() << "decoded";
    } catch (const engine::json::JsonError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
  // Still the values of the first load, the clock included.
  EXPECT_EQ(PlayerProfile::hc, 250);
  EXPECT_EQ(PlayerProfile::playerItems.size(), 4u);
  EXPECT_EQ(MyProfile::ServerNow(), T);
}

TEST_F(PlayerProfileTest, ASnapshotWithoutServerTimeKeepsTheClock) {
  // Nothing has been loaded yet, so the starting time is read from the clock instead of assuming
  // T. The manual clock stands still, which allows an exact comparison at the end.
  const int64_t before = MyProfile::ServerNow();
  Load(R"({"HC": 5})");
  EXPECT_TRUE(PlayerProfile::loaded);
  EXPECT_EQ(PlayerProfile::hc, 5);
  EXPECT_EQ(MyProfile::ServerNow(), before);
  EXPECT_TRUE(log.Contains("no server time", LogLevel::Warning));
}

// ---- conversions

TEST(ProfileConversionTest, AtLeastOneBuilder) {
  // Zero and negative counts are raised to 1, while 1 and 3 pass unchanged. The floor is applied
  // in the constructor that converts the wire record, so the wire record itself can still hold 0.
  for (const auto& [wire, expected] : std::vector<std::pair<int, int>>{{0, 1}, {-3, 1}, {1, 1}, {3, 3}}) {
    ::burrow::PlayerProgressData data;
    data.constructorsUnlocked = wire;
    EXPECT_EQ(PlayerProfile::PlayerProgressData(data).constructorsUnlocked, expected) << wire;
  }
}

// Entries whose rarity can't be read are dropped one by one. Only when none is left does the
// result fall back to five zeros, so a list with a single good entry stays a list of one.
TEST(ProfileConversionTest, WireBlueprintsKeepParseableRaritiesOrBecomeFiveZeros) {
  struct Case {
    const char* json;
    std::vector<BC> expected;
  };
  const std::vector<BC> zeros{{R::COMMON, 0}, {R::UNCOMMON, 0}, {R::RARE, 0}, {R::EPIC, 0}, {R::LEGENDARY, 0}};
  // The exact name or a number in range counts as a rarity: "RARE" and "5", which gives LEGENDARY,
  // are kept, while "rare", "7" and a missing rarity are dropped. RELIC is kept here too, although
  // AddCurrency refuses it.
  for (const Case& c : std::vector<Case>{
           {"{}", zeros},
           {R"({"blueprintCurrencies": []})", zeros},
           {R"({"blueprintCurrencies": [{"rarity": "RARE", "amount": 4}, {"rarity": "rare", "amount": 2}]})",
            {{R::RARE, 4}}},
           {R"({"blueprintCurrencies": [{"rarity": "5", "amount": 2}, {"rarity": "RELIC", "amount": 1}]})",
            {{R::LEGENDARY, 2}, {R::RELIC, 1}}},
           {R"({"blueprintCurrencies": [{"rarity": "7", "amount": 2}, {"rarity": "", "amount": 1}, {"amount": 3}]})",
            zeros},
       }) {
    SCOPED_TRACE(c.json);
    const auto wire = engine::json::Parse<::burrow::Blueprints>(c.json);
    EXPECT_EQ(wire.GetBlueprints().blueprintCurrencies, c.expected);
  }
}

// ---- blueprint operations

TEST(BlueprintsTest, AddCurrency) {
  struct Case {
    const char* name;
    std::vector<BC> start;
    R rarity;
    int amount;
    std::vector<BC> expected;
  };
  // Five different amounts, so a change to the wrong entry would be noticed.
  const std::vector<BC> five{{R::COMMON, 1}, {R::UNCOMMON, 2}, {R::RARE, 3}, {R::EPIC, 4}, {R::LEGENDARY, 5}};
  // Traced through some cases: an empty list first becomes five zeros and then EPIC gets 3; COMMON
  // 1 with -4 added gives -3; INT_MAX - 1 with 5 added stops at INT_MAX instead of overflowing. A
  // missing rarity is inserted at its place in rarity order, so COMMON goes before RARE and
  // LEGENDARY after it.
  for (const Case& c : std::vector<Case>{
           {"empty first gets the five", {}, R::EPIC, 3, PlayerProfile::Blueprints(0, 0, 0, 3, 0).blueprintCurrencies},
           {"adds", five, R::RARE, 10, {{R::COMMON, 1}, {R::UNCOMMON, 2}, {R::RARE, 13}, {R::EPIC, 4}, {R::LEGENDARY, 5}}},
           {"subtracts without clamping", five, R::COMMON, -4,
            {{R::COMMON, -3}, {R::UNCOMMON, 2}, {R::RARE, 3}, {R::EPIC, 4}, {R::LEGENDARY, 5}}},
           {"saturates", {{R::RARE, INT_MAX - 1}}, R::RARE, 5, {{R::RARE, INT_MAX}}},
           {"missing rarity of a partial list is added in order", {{R::RARE, 4}}, R::COMMON, 2,
            {{R::COMMON, 2}, {R::RARE, 4}}},
           {"and at the end", {{R::RARE, 4}}, R::LEGENDARY, 1, {{R::RARE, 4}, {R::LEGENDARY, 1}}},
           {"first entry of a repeated rarity", {{R::RARE, 1}, {R::RARE, 1}}, R::RARE, 1, {{R::RARE, 2}, {R::RARE, 1}}},
       }) {
    SCOPED_TRACE(c.name);
    PlayerProfile::Blueprints blueprints;
    // Assigned to the field and not passed to the constructor, which would turn an empty list into
    // five zeros and hide the first case.
    blueprints.blueprintCurrencies = c.start;
    blueprints.AddCurrency(c.rarity, c.amount);
    EXPECT_EQ(blueprints.blueprintCurrencies, c.expected);
  }
}

TEST(BlueprintsTest, RaritiesWithoutBlueprintsAreRefusedWithAnError) {
  for (const R rarity : {R::RELIC, R::NONE}) {
    // A new capture for each rarity, so the message logged for RELIC can't satisfy the check for
    // NONE.
    engine::LogCapture log;
    PlayerProfile::Blueprints blueprints(1, 2, 3, 4, 5);
    blueprints.AddCurrency(rarity, 1);
    EXPECT_EQ(blueprints, PlayerProfile::Blueprints(1, 2, 3, 4, 5));
    const std::string message =
        std::string("Cannot add Blueprint Currency. Rarity ") + (rarity == R::RELIC ? "RELIC" : "NONE") + " not found!";
    EXPECT_TRUE(log.Contains(message, LogLevel::Error)) << message;
  }
}

TEST(BlueprintsTest, AmountsAndAnyNonZero) {
  // EPIC appears twice and the first entry wins, so 7 is reported and not 8. The RELIC amount has
  // no output of its own and is left out.
  PlayerProfile::Blueprints blueprints(std::vector<BC>{{R::EPIC, 7}, {R::RELIC, 9}, {R::EPIC, 1}});
  // Starting at -1 shows that rarities missing from the list are written as 0 and not left
  // untouched.
  int c = -1, u = -1, r = -1, e = -1, l = -1;
  blueprints.GetIndividualBlueprintAmounts(c, u, r, e, l);
  EXPECT_EQ(std::vector<int>({c, u, r, e, l}), std::vector<int>({0, 0, 0, 7, 0}));
  EXPECT_TRUE(blueprints.HasAnyNonZero());
  // Despite the method's name a negative amount doesn't count, and neither does RELIC.
  EXPECT_FALSE(PlayerProfile::Blueprints(std::vector<BC>{{R::RELIC, 9}, {R::COMMON, -2}}).HasAnyNonZero());
  // An empty list given to the constructor is filled up to the five rarities.
  EXPECT_EQ(PlayerProfile::Blueprints(std::vector<BC>{}).blueprintCurrencies.size(), 5u);
  EXPECT_EQ(PlayerProfile::Blueprints().GetBlueprintAmountByRarity(R::COMMON), 0);
}

// ---- times on the server clock

TEST_F(PlayerProfileTest, CraftingLinesCountDownOnTheServerClock) {
  Load(Fixture());  // weapon line ends at T + 2.5 s, outfit line idle
  // A reference into the static slice, not a copy, because the end time is changed further down.
  auto& weapon = PlayerProfile::playerCraftingData.weaponCraftingProgress;
  const auto& outfit = PlayerProfile::playerCraftingData.outfitCraftingProgress;
  EXPECT_TRUE(weapon.IsCrafting());
  EXPECT_FLOAT_EQ(weapon.TimeLeft(), 2.5f);
  EXPECT_FALSE(weapon.IsReady());
  // 3 s is past the 2.5 s that were left; the time left stops at 0 and doesn't become -0.5.
  clock->Advance(3.0);
  EXPECT_EQ(weapon.TimeLeft(), 0.0f);
  EXPECT_TRUE(weapon.IsReady());
  weapon.timestamp = MyProfile::ServerNow() - 10;
  EXPECT_EQ(weapon.TimeLeft(), 0.0f);

  // An idle line counts as ready although it isn't crafting, so IsReady alone doesn't tell that an
  // item was finished.
  EXPECT_FALSE(outfit.IsCrafting());
  EXPECT_TRUE(outfit.IsReady());
  EXPECT_EQ(PlayerProfile::playerCraftingData.GetOutfitCraftingProgress(), 0.0f);
}

TEST_F(PlayerProfileTest, AdChargesRefreshStrictlyAfterTheRechargeTimeEvenPastThirtyTwoBits) {
  Load(Fixture());
  constexpr int64_t kDay = 86'400;
  struct Case {
    int charges;
    int maxCharges;
    int64_t rechargeSec;
    int64_t sinceMs;  // ms from the recharge start to now
    bool refresh;
  };
  // The recharge time of 600 s is 600'000 ms: with exactly that much elapsed there is no refresh,
  // one millisecond later there is. Thirty days are 2'592'000'000 ms, which in 32 bits would wrap
  // to -1'702'967'296 and make the 29-day case refresh too early.
  for (const Case c : {
           Case{1, 3, 600, 600'000, false},  // exactly the recharge time: not strictly before
           Case{1, 3, 600, 600'001, true},
           Case{3, 3, 600, 600'001'000, false},  // full
           Case{4, 3, 600, 600'001'000, false},
           Case{0, 0, 600, 600'001'000, false},  // no charges configured
           Case{1, 3, 30 * kDay, 29 * kDay * 1000, false},  // 2.592e9 ms: wraps in 32 bits
           Case{1, 3, 30 * kDay, 31 * kDay * 1000, true},
       }) {
    SCOPED_TRACE(testing::Message() << c.charges << "/" << c.maxCharges << " " << c.rechargeSec << " " << c.sinceMs);
    // ShouldRefreshAdCharges reads its limits from the title data, so each case writes them there;
    // TearDown restores them.
    TitleData::craftingData.adMaxCharges = c.maxCharges;
    TitleData::craftingData.adRechargeTimeSec = static_cast<int>(c.rechargeSec);
    PlayerProfile::PlayerCurrentCraftingProgress line;
    line.adsCharges = c.charges;
    line.adRechargeTimestamp = MyProfile::ServerNow() - c.sinceMs;
    EXPECT_EQ(line.ShouldRefreshAdCharges(), c.refresh);
  }
  PlayerProfile::PlayerCurrentCraftingProgress far;
  // The recharge time is still the 30 days of the last case, so simply adding its 2'592'000'000 ms
  // to this start would pass the end of int64_t.
  far.adRechargeTimestamp = INT64_MAX;  // garbage from outside must not overflow
  TitleData::craftingData.adMaxCharges = 3;
  EXPECT_FALSE(far.ShouldRefreshAdCharges());
}

TEST_F(PlayerProfileTest, InvasionsDropThePartialSecondAndGoNegativeWhenOver) {
  Load(Fixture());  // invasion_1: 600 s, started 1.999 s before T
  const PlayerProfile::PlayerInvasionEvent invasion = PlayerProfile::playerInvasionProgressData.currentInvokedEvents[0];
  // 1'999 ms have passed, which count as 1 whole second: 600 - 1 = 599, not 598.001.
  EXPECT_EQ(invasion.RealTimeRemaining(), 599.0f);
  // Works on a copy, so the loaded slice keeps its start time.
  PlayerProfile::PlayerInvasionEvent old = invasion;
  old.timestampStart = T - 700'000;
  // 700 s have passed of 600, which gives -100. Callers must expect a negative value once the
  // invasion is over, unlike the crafting time left, which stops at 0.
  EXPECT_EQ(old.RealTimeRemaining(), -100.0f);
  // Subtracting this start from the current time directly would overflow; the result still has to
  // read as long over.
  old.timestampStart = INT64_MIN;
  EXPECT_LT(old.RealTimeRemaining(), 0.0f);
}

TEST_F(PlayerProfileTest, PowerupsAreReadyFromTheirReadyTimeOn) {
  Load(Fixture());
  PlayerPowerupData powerup;
  // Ready when the clock equals the ready time, unlike the ad charges, which need at least one
  // millisecond more.
  powerup.readyTimestamp = T;
  EXPECT_TRUE(powerup.IsReady());
  powerup.readyTimestamp = T + 1;
  EXPECT_FALSE(powerup.IsReady());
  EXPECT_FALSE(PlayerProfile::playerPowerupsData.powerupStorage.at(1).IsReady());  // at T + 60 s
  clock->Advance(61);
  EXPECT_TRUE(PlayerProfile::playerPowerupsData.powerupStorage.at(1).IsReady());
}

// ---- owned items and repairs

TEST_F(PlayerProfileTest, ItemsInRepairAndTheirRemainingTime) {
  Load(Fixture());  // I-2 is repaired until T + 90 s
  const auto& items = PlayerProfile::playerItems;
  // Starts at -1 to show that the time is written, as 0, even when the item isn't in repair.
  float left = -1;
  EXPECT_FALSE(items[0].IsItemInRepairWorkshop(left));
  EXPECT_EQ(left, 0.0f);
  EXPECT_TRUE(items[1].IsItemInRepairWorkshop());
  EXPECT_TRUE(items[1].IsItemInRepairWorkshop(left));
  EXPECT_FLOAT_EQ(left, 90.0f);  // no workshop screen: the time to the slot's end
  // Once the hook is set, its answer replaces the one worked out from the slot: 42 instead of 90.
  // It receives the item's instance id, and the -1 would expose a call with a wrong one.
  PlayerProfile::getRemainingRepairTime = [](const std::string& instanceId) { return instanceId == "I-2" ? 42.0f : -1.0f; };
  EXPECT_TRUE(items[1].IsItemInRepairWorkshop(left));
  EXPECT_EQ(left, 42.0f);
  EXPECT_FALSE(PlayerProfile::IsItemInRepairWorkshop("i-2"));  // exact comparison
}

TEST_F(PlayerProfileTest, OwnedItemsByInstanceId) {
  Load(Fixture());
  EXPECT_EQ(PlayerProfile::GetPlayerItem("I-3")->type, EquipType::Utility);
  EXPECT_FALSE(PlayerProfile::GetPlayerItem("I-9"));

  // The lookup returns a copy, so the new durability reaches the profile only through
  // UpdateOrAddPlayerItem.
  PlayerProfile::PlayerItem changed = *PlayerProfile::GetPlayerItem("I-1");
  changed.durability = 1;
  PlayerProfile::UpdateOrAddPlayerItem(changed);
  PlayerProfile::PlayerItem added;
  added.instanceId = "I-9";
  PlayerProfile::UpdateOrAddPlayerItem(added);
  // I-1 was replaced in place at index 0 and I-9 was appended, so 4 items became 5.
  ASSERT_EQ(PlayerProfile::playerItems.size(), 5u);
  EXPECT_EQ(PlayerProfile::playerItems[0].durability, 1);
  EXPECT_EQ(PlayerProfile::playerItems[4].instanceId, "I-9");

  EXPECT_TRUE(PlayerProfile::RemovePlayerItem("I-1"));
  // The second removal finds nothing and reports false, leaving the count at 5 - 1 = 4.
  EXPECT_FALSE(PlayerProfile::RemovePlayerItem("I-1"));
  EXPECT_EQ(PlayerProfile::playerItems.size(), 4u);
}

TEST_F(PlayerProfileTest, CatalogTemplatesOfAnItem) {
  Load(Fixture());
  const PlayerProfile::PlayerItem knife = PlayerProfile::playerItems[0];
  // Item templates are looked up in the Catalog component, and asking before one exists throws.
  // std::out_of_range, expected below for an id the catalog lacks, derives from std::logic_error,
  // so a handler for the latter catches both.
  EXPECT_THROW(knife.GetCustomData(), std::logic_error);  // no catalog yet

  Catalog& catalog = engine.CreateObject("Catalog").AddComponent<Catalog>();
  auto weapon = std::make_shared<Catalog::WeaponData>();
  weapon->type = EquipType::Weapon;
  weapon->damage = 7;
  // The key has to match the item's id, not its instance id: the knife's id is weapon_US_knife01_A
  // and its instance id I-1.
  catalog.items["weapon_US_knife01_A"] = weapon;
  catalog.items["US_armor_suit01_A"] = std::make_shared<Catalog::ClothData>();

  EXPECT_EQ(knife.GetCustomDataWeapon().damage, 7);
  // The catalog's own object comes back, not a copy of it.
  EXPECT_EQ(knife.GetCustomData(), weapon);
  // The entry exists but is a weapon, so asking for it as cloth fails in the cast and not in the
  // lookup.
  EXPECT_THROW(knife.GetCustomDataCloth(), std::bad_cast);
  EXPECT_NO_THROW(PlayerProfile::playerItems[1].GetCustomDataCloth());
  EXPECT_THROW(PlayerProfile::playerItems[2].GetCustomData(), std::out_of_range);
}

}  // namespace
}  // namespace burrow
