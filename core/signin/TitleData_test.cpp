/*
 * Checks the loading of title data, the A/B-test variants and the lookups on the decoded records.
 * The loading tests pass a map of key and text to the static TitleData::SetTitleData, then read
 * the static records, the loaded flag, the completion event and the captured log. The A/B tests go
 * one step further: they load variants first and then apply them with SetABTest for a given
 * account creation time. The lookup tests mostly fill records by hand and call their methods, some
 * of which read the static records instead of their own object. Because that state is shared by
 * the whole process, tests must reset it or put back what they change.
 */
#include "core/signin/TitleData.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>

#include "backend/gateway/BackendSession.h"
#include "core/signin/Catalog.h"
#include "core/signin/ConnectionStatus.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerModelLink.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace burrow {
namespace {

using engine::LogLevel;
using Rarity = ItemData::ItemRarity;
using Module = crafting::CraftingModuleType;
using TitleMap = std::map<std::string, std::string>;

// The records outlive the engine of a single test, so a value left behind by one test would show
// up in the next. A record added to TitleData needs a line here too.
void ResetTitleData() {
  TitleData::loaded = false;
  TitleData::version = Const::backendVersionSuffix();
  // This is a reference to the gateway's own variable, so the assignment resets
  // BackendSession::cloudscriptVersion as well.
  TitleData::cloudscriptVersion = -1;
  TitleData::itemRarities = {};
  TitleData::itemTypes = {};
  TitleData::itemUses = {};
  TitleData::enemyData = {};
  TitleData::playerTitleData = {};
  TitleData::storeData = {};
  TitleData::gameData = {};
  TitleData::globalLocations = {};
  TitleData::dwellers = {};
  TitleData::eventsLocationsSystem = {};
  TitleData::invasionEventData = {};
  TitleData::missionsSystemConfiguration = {};
  TitleData::smartPacksConfiguration = {};
  TitleData::actualABTestSegment = {};
  TitleData::lootboxData = {};
  TitleData::pvpOpponentsData = {};
  TitleData::powerupData = {};
  TitleData::craftingData = {};
  TitleData::teamRequirements = {};
  TitleData::segmentsTitleDataKeys.clear();
  TitleData::ABTestData.clear();
  // The handlers capture the fixture that added them, so they have to go before that fixture does.
  // A test that calls this function midway must add its handler again.
  TitleData::OnSetDataCompleted.Clear();
  // Tests set these two hooks to lambdas that refer to their local variables; a hook left in place
  // would refer to variables that no longer exist.
  ConnectionStatus::showNewVersionScreen = nullptr;
  PlayerModelLink::playerLevel = nullptr;
}

// Gives each test its own engine, driven by a manual clock, and a log capture. Members are built
// in the order they are declared, so the clock must stay above the engine that is constructed from
// it.
struct TitleDataTest : ::testing::Test {
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
  engine::LogCapture log;
  // Number of times OnSetDataCompleted was raised, which tells a finished load from one that
  // stopped or threw.
  int completed = 0;

  void SetUp() override {
    ResetTitleData();
    // Must follow the reset, which clears the event's handlers.
    TitleData::OnSetDataCompleted.Add(this, [this] { ++completed; });
  }
  // Runs while the fixture's members still exist, so the handler capturing this fixture is removed
  // before the object it points to is gone.
  void TearDown() override { ResetTitleData(); }

  // Puts the component on a new object at each call, so adding the same singleton twice really
  // makes a second instance. The returned reference is of use only while that component lives.
  template <class T>
  T& Add(const char* name) {
    return engine.CreateObject(name).AddComponent<T>();
  }
};

// ---- loading

TEST_F(TitleDataTest, SuffixedKnownKeysFillTheirRecordsOthersAreVariantsOrIgnored) {
  TitleData::teamRequirements.createCost = 77;  // not delivered: keeps its value
  TitleData::ABTestData["stale"] = "x";        // emptied by every load
  TitleData::SetTitleData({
      {"gameData_16", R"({"nameChangeCosts": [0, 100], "speedUpUnitTime": 60, "unknownKey": true})"},
      {"dwellers", R"({"dwellers": [{"uid": "ignored"}]})"},  // no suffix
      {"gameDataB_16", R"({"speedUpUnitTime": 5})"},          // no known base name
      {"pvp_16OpponentsData", R"({"plunderCountLimit": 4})"},  // the suffix anywhere counts
      {"craftingData_16", R"({"abTesting": true, "weaponConfigs": [{"resultItemRarity": 3}]})"},
  });
  EXPECT_TRUE(TitleData::loaded);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(TitleData::gameData.nameChangeCosts, (std::vector<int>{0, 100}));
  EXPECT_EQ(TitleData::gameData.speedUpUnitTime, 60);
  // The key without a suffix is dropped altogether: it neither fills the record nor appears among
  // the variants compared below.
  EXPECT_TRUE(TitleData::dwellers.dwellers.empty());
  EXPECT_EQ(TitleData::pvpOpponentsData.plunderCountLimit, 4);
  ASSERT_EQ(TitleData::craftingData.weaponConfigs.size(), 1u);
  // Enum fields arrive as numbers; 3 in the text is RARE.
  EXPECT_EQ(TitleData::craftingData.weaponConfigs[0].resultItemRarity, Rarity::RARE);
  EXPECT_EQ(TitleData::teamRequirements.createCost, 77);
  // A variant is kept as raw text under its name without the suffix, "gameDataB_16" becoming
  // "gameDataB". It is decoded only when a test applies it, so a bad variant can't fail the load.
  EXPECT_EQ(TitleData::ABTestData, (TitleMap{{"gameDataB", R"({"speedUpUnitTime": 5})"}}));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);

  // A second load replaces records whole, never merging with the earlier value.
  TitleData::SetTitleData({{"gameData_16", R"({"speedUpFreeTime": 3})"}});
  // The second text does not mention nameChangeCosts, so the list is empty instead of keeping {0,
  // 100} from the first load.
  EXPECT_TRUE(TitleData::gameData.nameChangeCosts.empty());
  EXPECT_EQ(TitleData::gameData.speedUpFreeTime, 3);
  EXPECT_TRUE(TitleData::ABTestData.empty());
  EXPECT_EQ(completed, 2);
}

TEST_F(TitleDataTest, EveryKindOfRecordDecodesItsNestedFields) {
  // One load with several records, each reaching into nested objects and lists. A nested field
  // that is not decoded would keep its default and fail its check below.
  TitleData::SetTitleData({
      {"gameData_16",
       R"({"repairSpeedUpWatchAdReductionMs": 5000000000, "repairWorkshop": {"reductionPerDweller": [0, 0.25],
           "repairCosts": [{"rarity": 2, "cost": 3}]}, "zizerizModuleSettings": [{"uid": "zizeriz_module_kitchen",
           "levels": [{"level_up_reward": {"food": 9}, "level_up_unlocks": [{"action": 2}]}]}]})"},
      {"enemies_16", R"({"enemies": [{"enemy_id": "e1", "skills": [{"type": "stun", "health": 4, "chance": 0.5}]}]})"},
      {"globalLocations_16",
       R"({"globalLocations": [{"uid": "g1", "localPoints": [{"uid": "p1", "enemies": [{"enemy_id": "e1",
           "factor": 1.5}], "loots": [{"itemsRandom": [{"rarity": 4}]}]}]}]})"},
      {"powerupData_16", R"({"powerups": [{"id": "p", "type": 7, "buildTime": 2.5}],
           "unlockTypesPerLevel": [{"level": 1, "unlockedTypes": [1, 9]}]})"},
      {"pvpOpponentsData_16", R"({"tutorialOpponent": {"squad": [{"dwellerId": "d", "training": 3}]},
           "beAttackedConfig": {"notificationsEnabled": [true, false]}, "fakePlayerModifier": {"min": 0.5}})"},
      {"ABTest_16", R"({"S": {"key": ["gameDataB"], "time": 1700000000000}})"},
      {"missions_system_16", R"({"feature_available": true, "mission_chapters": [{"rewards": {"resources":
           [{"resource_id": "sc", "amount": 5}]}}]})"},
  });
  ASSERT_TRUE(TitleData::loaded);
  // Larger than a 32-bit integer can hold (2147483647), so both the field and the number parsing
  // must be 64 bits wide.
  EXPECT_EQ(TitleData::gameData.repairSpeedUpWatchAdReductionMs, 5000000000);
  EXPECT_EQ(TitleData::gameData.repairWorkshop.reductionPerDweller, (std::vector<float>{0, 0.25f}));
  EXPECT_EQ(TitleData::gameData.repairWorkshop.repairCosts.at(0).cost, 3);
  EXPECT_EQ(TitleData::gameData.zizerizModuleSettings.at(0).levels.at(0).level_up_reward.food, 9);
  EXPECT_EQ(TitleData::gameData.zizerizModuleSettings.at(0).levels.at(0).level_up_unlocks.at(0).action, 2);
  EXPECT_EQ(TitleData::enemyData.enemies.at(0).skills.at(0).health, 4);
  EXPECT_FLOAT_EQ(TitleData::globalLocations.globalLocations.at(0).localPoints.at(0).enemies.at(0).factor, 1.5f);
  EXPECT_EQ(TitleData::globalLocations.globalLocations.at(0).localPoints.at(0).loots.at(0).itemsRandom.at(0).rarity, 4);
  // Power-up types are numbers in the text: 7 is AIRSTRIKE here, and the list [1, 9] below is
  // SNIPER and PROPAGANDA. Renumbering the enum would change the meaning of delivered data.
  EXPECT_EQ(TitleData::powerupData.powerups.at(0).type, Powerup::PowerupType::AIRSTRIKE);
  EXPECT_EQ(TitleData::powerupData.unlockTypesPerLevel.at(0).unlockedTypes,
            (std::vector<Powerup::PowerupType>{Powerup::PowerupType::SNIPER, Powerup::PowerupType::PROPAGANDA}));
  EXPECT_EQ(TitleData::pvpOpponentsData.tutorialOpponent.squad.at(0).training, 3);
  EXPECT_EQ(TitleData::pvpOpponentsData.beAttackedConfig.notificationsEnabled, (std::vector<bool>{true, false}));
  EXPECT_FLOAT_EQ(TitleData::pvpOpponentsData.fakePlayerModifier.min, 0.5f);
  // Also beyond 32 bits; this time is compared with the account's creation time when tests are
  // applied.
  EXPECT_EQ(TitleData::segmentsTitleDataKeys.at("S").time, 1700000000000);
  EXPECT_EQ(TitleData::segmentsTitleDataKeys.at("S").key, (std::vector<std::string>{"gameDataB"}));
  EXPECT_EQ(TitleData::missionsSystemConfiguration.mission_chapters.at(0).rewards.resources.at(0).amount, 5);
}

TEST_F(TitleDataTest, ANewerForcedVersionStopsTheLoadOnTheNewVersionScreen) {
  // The "android" number delivered under "forceUpdate" and whether it must stop the load. The
  // "ios" number stays at 99 in every case, and the load still completes for 17 and 0, so it has
  // no say here.
  struct Case {
    int android;
    bool stops;
  };
  for (const Case c : {Case{18, true}, Case{17, false}, Case{0, false}}) {
    SCOPED_TRACE(c.android);
    // Each case needs a fresh state: the record and the loaded flag of the case before would
    // otherwise satisfy or break the checks. The reset also drops the completion handler, hence
    // the next line.
    ResetTitleData();
    TitleData::OnSetDataCompleted.Add(this, [this] { ++completed; });
    completed = 0;
    int screens = 0;
    // Replaces the real screen with a counter. The lambda refers to a local of this loop pass, and
    // the reset at the start of the next pass removes it.
    ConnectionStatus::showNewVersionScreen = [&] { ++screens; };
    // The map yields its keys in order: "dwellers_16" before "forceUpdate", "gameData_16" after.
    TitleData::SetTitleData({
        {"dwellers_16", R"({"dwellers": [{"uid": "a"}]})"},
        {"forceUpdate", R"({"android": )" + std::to_string(c.android) + R"(, "ios": 99})"},
        {"gameData_16", R"({"speedUpUnitTime": 60})"},
    });
    EXPECT_EQ(screens, c.stops ? 1 : 0);
    EXPECT_EQ(TitleData::loaded, !c.stops);
    EXPECT_EQ(completed, c.stops ? 0 : 1);
    EXPECT_EQ(TitleData::dwellers.dwellers.size(), 1u);  // processed before the stop
    // "gameData_16" sorts after "forceUpdate", so a stopped load never reaches it and the field
    // keeps the 0 from the reset. A stop therefore leaves a mix of loaded and unloaded records,
    // which only the loaded flag reveals.
    EXPECT_EQ(TitleData::gameData.speedUpUnitTime, c.stops ? 0 : 60);
  }
}

TEST_F(TitleDataTest, CloudscriptVersionIsTheKeysWholeNumber) {
  TitleData::SetTitleData({{"gameData_16", "{}"}});
  EXPECT_EQ(TitleData::cloudscriptVersion, -1);  // no key: the live revision
  struct Case {
    const char* text;
    int revision;
  };
  // Blanks around the number and a leading sign are accepted, so " 12\n" gives 12 and "+3" gives
  // 3. Fractions and words are errors, as the next test shows.
  for (const Case c : {Case{"7", 7}, Case{" 12\n", 12}, Case{"-1", -1}, Case{"+3", 3}}) {
    SCOPED_TRACE(c.text);
    TitleData::SetTitleData({{"cloudscriptVersion_16", c.text}});
    EXPECT_EQ(TitleData::cloudscriptVersion, c.revision);
    EXPECT_EQ(BackendSession::cloudscriptVersion, c.revision);  // the revision the gateway's calls name
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// A text that can't be decoded ends the load with a clear error; sign-in tries again.
TEST_F(TitleDataTest, UnreadableTextIsReportedAndKeepsTheRecordAndTheFlags) {
  // A key with a text that can't be decoded. The mentions field is what must follow the key in the
  // log message; left empty, only the common beginning of the message is checked.
  struct Case {
    const char* key;
    const char* text;
    const char* mentions = "";
  };
  // The last three rows check the reported field path and reason: 1e400 and -1e999 exceed what a
  // double can hold, and 9223372036854775808.0 is 2^63, one more than the largest 64-bit signed
  // integer. 99999999999 does not fit an int, so it is refused instead of being cut down.
  const Case cases[] = {
      {"gameData_16", "{\"nameChangeCosts\": [1, 2"},       // cut off
      {"gameData_16", "[1, 2]"},                            // not an object
      {"gameData_16", ""},                                  // empty
      {"gameData_16", R"({"nameChangeCosts": "many"})"},   // a field of the wrong type
      {"gameData_16", R"({"speedUpUnitTime": 1.5})"},      // not a whole number
      {"ABTest_16", R"({"S": {"time": "soon"}})"},
      {"cloudscriptVersion_16", "7.5"},
      {"cloudscriptVersion_16", "seven"},
      {"cloudscriptVersion_16", "99999999999"},
      {"forceUpdate", "{\"android\": "},
      {"gameData_16", R"({"nameChangeCosts": [1, 1e400]})", "'nameChangeCosts[1]': number out of range"},
      {"gameData_16", R"({"speedUpUnitTime": 9223372036854775808.0})", "'speedUpUnitTime': number out of range"},
      {"forceUpdate", R"({"android": -1e999})", "'android': number out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.text);
    ResetTitleData();
    TitleData::OnSetDataCompleted.Add(this, [this] { ++completed; });
    completed = 0;
    // The same message can be due in several cases, so an entry from the case before would hide a
    // missing one.
    log.Clear();
    // Values other than the defaults, so that a record left alone can be told from one that was
    // reset to its defaults.
    TitleData::gameData.nameChangeCosts = {5};
    TitleData::cloudscriptVersion = 4;
    TitleData::segmentsTitleDataKeys["old"] = {};
    // The second key sorts after every bad key in the table, so the load must have ended before
    // reaching it. The text under it is valid and would set createCost to 9.
    EXPECT_THROW(TitleData::SetTitleData({{c.key, c.text}, {"teamRequirements_16", R"({"createCost": 9})"}}),
                 engine::json::JsonError);
    // A full example is "Cannot read the title data key [gameData_16]: 'nameChangeCosts[1]':
    // number out of range", where the index counts from 0.
    EXPECT_TRUE(log.Contains(std::string("Cannot read the title data key [") + c.key + "]: " + c.mentions,
                             LogLevel::Error));
    // Holds even for [1, 1e400], where the first element is readable: the record must be decoded
    // completely before it replaces the old one, or the list would be left half filled.
    EXPECT_EQ(TitleData::gameData.nameChangeCosts, (std::vector<int>{5}));
    EXPECT_EQ(TitleData::cloudscriptVersion, 4);
    EXPECT_EQ(TitleData::teamRequirements.createCost, 0);  // after the bad key: not read
    EXPECT_FALSE(TitleData::loaded);
    EXPECT_EQ(completed, 0);
  }
}

TEST_F(TitleDataTest, DestroyingAnyTitleDataClearsTheLoadedFlag) {
  // Emptied so that the check after the component is added proves that waking sets the suffix.
  TitleData::version.clear();
  TitleData& first = Add<TitleData>("TitleData");
  EXPECT_EQ(TitleData::version, "_16");
  TitleData::loaded = true;
  // The duplicate's clean-up clears the flag although the first instance lives on and the records
  // are untouched. The returned reference is dropped because its component is already being
  // destroyed.
  Add<TitleData>("TitleData");  // a duplicate, destroyed on wake
  EXPECT_FALSE(TitleData::loaded);
  EXPECT_EQ(TitleData::Instance(), &first);
  // Set again because the duplicate cleared it; otherwise the last check would prove nothing.
  TitleData::loaded = true;
  engine.DestroyImmediate(first.gameObject());
  EXPECT_FALSE(TitleData::loaded);
}

// ---- A/B tests

struct AbTestTest : TitleDataTest {
  // Must equal the time given for test "S" in the JSON below, which repeats it as plain digits.
  static constexpr int64_t T = 1'700'000'000'000;
  // Belongs to the engine; the tests set its creationTime, which SetABTest compares with the time
  // of each test.
  MyProfile* profile = nullptr;

  void SetUp() override {
    // The base part must come first: it resets all records and would wipe the data loaded below.
    TitleDataTest::SetUp();
    profile = &Add<MyProfile>("MyProfile");
    // The base value is 60, variant B gives 5 and variant C gives 7, so the number found
    // afterwards tells which variant was applied last. Dropping the last character of a variant's
    // name gives the record it replaces: "gameDataB" goes to "gameData" and "actualABTestSegmentB"
    // to "actualABTestSegment". Tests "R", "M" and "N" have time 0, so the accounts created at T
    // qualify for them.
    TitleData::SetTitleData({
        {"gameData_16", R"({"speedUpUnitTime": 60})"},
        {"gameDataB_16", R"({"speedUpUnitTime": 5})"},
        {"gameDataC_16", R"({"speedUpUnitTime": 7})"},
        {"actualABTestSegmentB_16", R"({"segment": "B"})"},
        {"ABTest_16", R"({"S": {"key": ["gameDataB", "actualABTestSegmentB"], "time": 1700000000000},
                        "R": {"key": ["gameDataC"], "time": 0},
                        "M": {"key": ["", "gameDataMissing", "gameDataC"], "time": 0},
                        "N": {"time": 0}})"},
    });
    ASSERT_TRUE(TitleData::loaded);
  }
};

TEST_F(AbTestTest, ATestAppliesToAccountsCreatedAtOrAfterItsTime) {
  struct Case {
    int64_t created;
    int unitTime;
    const char* segment;
  };
  // The limit is inclusive: an account created at T takes part, one created at T - 1 keeps the
  // base value.
  for (const Case c : {Case{T - 1, 60, ""}, Case{T, 5, "B"}, Case{T + 1, 5, "B"}}) {
    SCOPED_TRACE(c.created);
    // SetABTest does not restore base values, so the 5 from an earlier case would remain without
    // this.
    TitleData::gameData.speedUpUnitTime = 60;
    TitleData::actualABTestSegment = {};
    profile->creationTime = c.created;
    TitleData::SetABTest({"S"});
    EXPECT_EQ(TitleData::gameData.speedUpUnitTime, c.unitTime);
    EXPECT_EQ(TitleData::actualABTestSegment.segment, c.segment);
  }
}

TEST_F(AbTestTest, LaterSegmentsWinUnknownOnesAndMissingVariantsChangeNothing) {
  // Late enough for "S" and for the tests with time 0, so only the order and the names decide the
  // results below.
  profile->creationTime = T;
  // "R" writes 7 first and "S" then replaces it with 5; in the opposite order below, 7 remains.
  TitleData::SetABTest({"R", "S"});
  EXPECT_EQ(TitleData::gameData.speedUpUnitTime, 5);
  TitleData::SetABTest({"S", "R"});
  EXPECT_EQ(TitleData::gameData.speedUpUnitTime, 7);

  TitleData::gameData.speedUpUnitTime = 60;
  // "nobody" has no test at all and "N" is a test without variants; neither counts as an error.
  TitleData::SetABTest({"nobody", "N"});
  EXPECT_EQ(TitleData::gameData.speedUpUnitTime, 60);
  // The variants listed for one test are applied in order, and a name that can't be used does not
  // end the list: "gameDataC" comes last and still sets 7.
  TitleData::SetABTest({"M"});  // empty and undelivered names are skipped, the rest applies
  EXPECT_EQ(TitleData::gameData.speedUpUnitTime, 7);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(AbTestTest, VariantsOfTheTestsThemselvesAndUnreadableVariantsAreSafe) {
  profile->creationTime = T;
  // Written straight into the variants, as if delivered. Without its last character the name is
  // "ABTest", so applying it replaces the whole map of tests.
  TitleData::ABTestData["ABTestX"] = R"({"S": {"key": ["gameDataC"], "time": 0}})";
  TitleData::ABTestData["gameDataZ"] = "{broken";
  // The order matters: the tests are replaced first, then comes the unreadable variant, then a
  // good one, which shows that the old list is worked through to its end.
  TitleData::segmentsTitleDataKeys["S"].key = {"ABTestX", "gameDataZ", "gameDataB"};
  // The first variant replaces the tests while they are being applied.
  TitleData::SetABTest({"S", "S"});
  EXPECT_TRUE(log.Contains("Cannot read the A/B-test variant [gameDataZ] of segment [S]", LogLevel::Error));
  EXPECT_EQ(TitleData::gameData.speedUpUnitTime, 7);  // the second "S" is the replaced test
  EXPECT_EQ(TitleData::segmentsTitleDataKeys.at("S").key, (std::vector<std::string>{"gameDataC"}));
}

// ---- lookups

TEST(TitleDataLookups, NameChangeAndBuilderCostsReadTheLoadedGameData) {
  // There is no fixture here, so the test starts from a reset and empties gameData itself further
  // down.
  ResetTitleData();
  TitleData::gameData.nameChangeCosts = {0, 100, 250};
  TitleData::gameData.constructorUnlockCost = {50, 150};
  const TitleData::GameData other;  // called on any record, the loaded lists count
  // The count is used as an index from 0 and held within the list: 5 gives the last cost, 250, and
  // -1 the first, 0.
  for (const auto& [count, cost] : std::vector<std::pair<int, int>>{{0, 0}, {1, 100}, {2, 250}, {5, 250}, {-1, 0}}) {
    EXPECT_EQ(other.GetNameChangeCost(count), cost) << count;
  }
  // Here the count starts at 1, so 1 gives 50 and 2 gives 150. Outside the list the answer is -1
  // instead of the nearest cost, which keeps "no such builder" apart from a cost of 0.
  for (const auto& [count, cost] : std::vector<std::pair<int, int>>{{0, -1}, {1, 50}, {2, 150}, {3, -1}, {-2, -1}}) {
    EXPECT_EQ(other.GetNewConstructorCost(count), cost) << count;
  }
  TitleData::gameData = {};
  // With no costs loaded a name change costs 0, while a new builder still gives -1.
  EXPECT_EQ(other.GetNameChangeCost(0), 0);
  EXPECT_EQ(other.GetNameChangeCost(3), 0);
  EXPECT_EQ(other.GetNewConstructorCost(1), -1);
}

TEST_F(TitleDataTest, RewardIdByPlayerLevelFallsBackToTheClosestRange) {
  TitleData::LootboxData box;
  box.id = "box";
  // Each entry is a range of levels, both ends included, with its reward id. Levels 11 to 14
  // belong to no entry.
  box.boxReward = {{{1, 5}, "A"}, {{6, 10}, "B"}, {{15, 20}, "C"}};
  struct Case {
    int level;
    const char* reward;
    bool warns;
  };
  // Level 12 lies in the gap and gives "B", level 30 lies above all ranges and gives "C", and
  // levels below 1 give the first entry. Each of these fallbacks logs a warning; a level inside a
  // range must not.
  for (const Case c : {Case{7, "B", false}, Case{1, "A", false}, Case{10, "B", false}, Case{12, "B", true},
                       Case{30, "C", true}, Case{0, "A", true}, Case{-4, "A", true}}) {
    SCOPED_TRACE(c.level);
    log.Clear();
    EXPECT_EQ(box.GetRewardIdFromPlayerLevel(c.level), c.reward);
    EXPECT_EQ(log.Contains("Reward level [" + std::to_string(c.level) +
                               "] for lootbox id [box] out of range, returning closest reward id.",
                           LogLevel::Warning),
              c.warns);
  }

  TitleData::CrateLootData crate;
  crate.type = "ads";
  crate.boxReward = box.boxReward;
  // Level 13 is 3 above the end of "B" and 2 below the start of "C", yet the answer is "B": in a
  // gap the range below the level is taken, not the one with the smaller distance.
  EXPECT_EQ(crate.GetRewardIdFromPlayerLevel(13), "B");
  EXPECT_TRUE(log.Contains("Reward level [13] for crate id [ads] out of range", LogLevel::Warning));
}

TEST_F(TitleDataTest, RewardIdByPlayerLevelSurvivesShortRanges) {
  TitleData::LootboxData box;
  box.id = "box";
  // Covers ranges with no value, one value and two values; reading a second value without checking
  // the size would run past the end of the first two.
  box.boxReward = {{{}, "E"}, {{3}, "S"}, {{4, 8}, "W"}};
  EXPECT_EQ(box.GetRewardIdFromPlayerLevel(3), "S");  // one value: that level alone
  EXPECT_EQ(box.GetRewardIdFromPlayerLevel(5), "W");
  EXPECT_EQ(box.GetRewardIdFromPlayerLevel(1), "E");  // the first entry is the fallback
  EXPECT_TRUE(log.Contains("Reward [E] for lootbox id [box] has no player levels.", LogLevel::Error));

  box.boxReward.clear();
  log.Clear();
  // With no entries there is no fallback either, so the id is empty and the caller must be ready
  // for that.
  EXPECT_EQ(box.GetRewardIdFromPlayerLevel(3), "");
  EXPECT_TRUE(log.Contains("out of range", LogLevel::Warning));
}

TEST_F(TitleDataTest, RewardIdWithoutALevelUsesThePlayersLevel) {
  TitleData::LootboxData box;
  box.boxReward = {{{1, 5}, "A"}, {{6, 10}, "B"}};
  // The reset left the playerLevel hook unset, so the method must check it before calling it.
  EXPECT_EQ(box.GetRewardIdFromPlayerLevel(), "A");  // no player data: level 1
  EXPECT_TRUE(log.Contains("No player data", LogLevel::Error));
  std::optional<int> level;  // connected, but no player model yet
  // The hook reads the variable at each call, so setting level further down is enough to make the
  // player data available.
  PlayerModelLink::playerLevel = [&level] { return level; };
  log.Clear();
  EXPECT_EQ(box.GetRewardIdFromPlayerLevel(), "A");
  EXPECT_TRUE(log.Contains("No player data", LogLevel::Error));
  level = 7;
  log.Clear();
  EXPECT_EQ(box.GetRewardIdFromPlayerLevel(), "B");
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(TitleDataTest, RewardByIdFallsBackToTheFirstReward) {
  TitleData::lootboxData.rewards.resize(2);
  TitleData::lootboxData.rewards[0].id = "r1";
  TitleData::lootboxData.rewards[1].id = "r2";
  TitleData::lootboxData.rewards[1].hc = {9};
  EXPECT_EQ(TitleData::lootboxData.GetReward("r2").GetMaxHC(), 9);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);

  TitleData::InvasionBattleConfig battle;
  battle.rewardId = "nope";
  // The battle record holds only the id of its reward; GetReward looks it up in the static
  // TitleData::lootboxData filled above.
  EXPECT_EQ(battle.GetReward().id, "r1");
  EXPECT_TRUE(log.Contains("Undefined reward ID: [nope]. Returning first reward", LogLevel::Error));

  TitleData::lootboxData.rewards.clear();
  log.Clear();
  // Without any rewards the fallback is an empty record, not an access to a first element that
  // does not exist.
  EXPECT_EQ(TitleData::lootboxData.GetReward("r1").id, "");
  EXPECT_TRUE(log.Contains("Undefined reward ID: [r1].", LogLevel::Error));
}

TEST_F(TitleDataTest, RewardRangesGiveTheirTopAndDrawsWithinThem) {
  // A fixed seed makes the draws the same at every run, so the checks on them can't fail by
  // chance.
  engine::SharedRandom().InitState(11);
  TitleData::LootboxReward reward;
  reward.id = "r";
  reward.food = {10, 50};
  reward.sc = {25};
  std::set<int> drawn;
  // 2000 draws are ample to hit each of the 41 values from 10 to 50, so the set shows that both
  // ends can be drawn and nothing outside them.
  for (int i = 0; i < 2000; ++i) drawn.insert(reward.GetRandomFoodReward());
  EXPECT_EQ(*drawn.begin(), 10);
  EXPECT_EQ(*drawn.rbegin(), 50);
  EXPECT_EQ(drawn.size(), 41u);
  EXPECT_EQ(reward.GetMaxFood(), 50);
  // A range with one value stands for a fixed amount: the top and the draw are both 25.
  EXPECT_EQ(reward.GetMaxSC(), 25);
  EXPECT_EQ(reward.GetRandomSCReward(), 25);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

  EXPECT_EQ(reward.GetRandomHCReward(), 0);  // no range: 0, silently
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  // Asking for the top of a missing range also gives 0 but logs a warning, unlike the draw above.
  EXPECT_EQ(reward.GetMaxHC(), 0);
  EXPECT_EQ(reward.GetMaxGunpowder(), 0);
  EXPECT_TRUE(log.Contains("Lootbox [r] doesn't define hc", LogLevel::Warning));
  EXPECT_TRUE(log.Contains("Lootbox [r] doesn't define gunpowder", LogLevel::Warning));

  // The top end can be drawn, so computing it as an exclusive limit in int, INT_MAX + 1, would
  // overflow.
  reward.gunpowder = {INT_MAX - 1, INT_MAX};
  EXPECT_GE(reward.GetRandomGunpowderReward(), INT_MAX - 1);
}

TEST_F(TitleDataTest, BlueprintRewardsFollowTheRarityOrderAndSkipEmptyOnes) {
  engine::SharedRandom().InitState(3);
  TitleData::LootboxReward reward;
  reward.id = "r";
  // Three cases side by side: ranges that give something, a range of {0} for rare, and none at all
  // for uncommon and epic.
  reward.commonBlueprints = {2, 4};
  reward.rareBlueprints = {0};
  reward.legendaryBlueprints = {1};
  using BC = profile::BlueprintCurrency;
  // The tops come in rarity order without the rarities that give nothing. A missing range is
  // logged, while {0} counts as defined and is left out silently.
  EXPECT_EQ(reward.GetMaxBlueprints(), (std::vector<BC>{{Rarity::COMMON, 4}, {Rarity::LEGENDARY, 1}}));
  EXPECT_TRUE(log.Contains("Lootbox [r] doesn't define uncommonBlueprints", LogLevel::Warning));
  EXPECT_TRUE(log.Contains("Lootbox [r] doesn't define epicBlueprints", LogLevel::Warning));
  EXPECT_FALSE(log.Contains("rareBlueprints"));

  const auto random = reward.GetRandomBlueprintRewards();
  ASSERT_EQ(random.size(), 2u);
  EXPECT_EQ(random[0].rarity, Rarity::COMMON);
  EXPECT_GE(random[0].amount, 2);
  EXPECT_LE(random[0].amount, 4);
  EXPECT_EQ(random[1], (BC{Rarity::LEGENDARY, 1}));

  // Three answers must be kept apart: a defined range, an empty list for a blueprint rarity that
  // has no range set, and no value for a rarity that has no blueprint range at all.
  EXPECT_EQ(reward.GetBlueprintRewardRange(Rarity::RARE), std::vector<int>{0});
  EXPECT_EQ(reward.GetBlueprintRewardRange(Rarity::EPIC), std::vector<int>{});
  EXPECT_EQ(reward.GetBlueprintRewardRange(Rarity::RELIC), std::nullopt);
  EXPECT_EQ(reward.GetBlueprintRewardRange(Rarity::NONE), std::nullopt);
}

TEST(TitleDataLookups, CurrenciesCountOnlyRangesThatGiveSomething) {
  TitleData::LootboxReward reward;
  // Counted because its top is 100, even though a draw may give 0. With food that makes 2; the
  // soft spot is hc, whose top is 0 and which does not count.
  reward.sc = {0, 100};
  reward.hc = {0, 0};
  reward.food = {5};
  reward.assistant_duration = {3};  // not a currency
  EXPECT_EQ(reward.GetMaxCurrenciesCount(), 2);
  reward.epicBlueprints = {1, 2};
  EXPECT_EQ(reward.GetMaxCurrenciesCount(), 3);
  EXPECT_FALSE(TitleData::LootboxReward::HasReward({}));
  // The last value decides, not the first: {5, 0} gives nothing and {0, 5} does.
  EXPECT_FALSE(TitleData::LootboxReward::HasReward({5, 0}));
  EXPECT_TRUE(TitleData::LootboxReward::HasReward({0, 5}));
}

TEST_F(TitleDataTest, LootboxItemCountComesFromTheCatalogContainer) {
  TitleData::LootboxReward reward;
  EXPECT_EQ(reward.GetLootboxMaxItem(), 0);  // no container: not asked
  reward.playfab_container_id = "box3";
  EXPECT_EQ(reward.GetLootboxMaxItem(), 0);  // no catalog yet
  EXPECT_TRUE(log.Contains("Can't find lootbox id [box3].", LogLevel::Error));
  // The lookup finds the catalog by itself once the component exists; the reward is not told about
  // it.
  Add<Catalog>("Catalog").lootboxData = {{"box1", 1}, {"box3", 3}};
  EXPECT_EQ(reward.GetLootboxMaxItem(), 3);
  log.Clear();
  reward.playfab_container_id = "box9";
  EXPECT_EQ(reward.GetLootboxMaxItem(), 0);
  EXPECT_TRUE(log.Contains("Can't find lootbox id [box9].", LogLevel::Error));
}

TEST(TitleDataLookups, CostIsHardCurrencyElseSoftCurrencyElseFree) {
  struct Case {
    TitleData::MultiCurrencyCost cost;
    bool success;
    const char* currency;
    int amount;
  };
  // The first two values are HC and SC. HC wins whenever it is above 0, so {10, 300} costs 10 HC;
  // a negative amount counts as none, so {-5, 20} costs 20 SC.
  const Case cases[] = {
      {{0, 300, 50, "iap"}, true, "SC", 300},
      {{10, 300, 0, ""}, true, "HC", 10},
      {{0, 0, 50, "iap"}, false, "", 0},
      {{-5, 20, 0, ""}, true, "SC", 20},
      {{0, -1, 0, ""}, false, "", 0},
  };
  for (const Case& c : cases) {
    const auto price = c.cost.GetCost();
    EXPECT_EQ(price.success, c.success) << c.cost.HC << " " << c.cost.SC;
    EXPECT_EQ(price.currency, c.currency);
    EXPECT_EQ(price.cost, c.amount);
    // The in-app code stays empty even in the rows that carry "iap": this method never offers an
    // in-app price, and such a row without HC or SC reports no success.
    EXPECT_EQ(price.inAppCode, "");
  }
}

TEST(TitleDataLookups, CraftingIsAvailableWithoutTheTestOrToSegmentB) {
  struct Case {
    bool abTesting;
    const char* segment;
    bool available;
  };
  for (const Case c : {Case{false, "", true}, Case{false, "A", true}, Case{true, "B", true}, Case{true, "b", false},
                       Case{true, "", false}, Case{true, "A", false}}) {
    // Availability depends on this static segment as well as on the record's own flag. The
    // comparison is exact, so "b" is not "B".
    TitleData::actualABTestSegment.segment = c.segment;
    TitleData::CraftingData data;
    data.abTesting = c.abTesting;
    EXPECT_EQ(data.IsFeatureAvailable(), c.available) << c.abTesting << " " << c.segment;
  }
  // No fixture resets the static here, so the last segment would leak into later tests.
  TitleData::actualABTestSegment = {};
}

TEST_F(TitleDataTest, CraftingRecipesByLevelAndRarity) {
  TitleData::CraftingData data;
  const TitleData::CraftingConfig epic{2, Rarity::EPIC, Rarity::RARE, 5, 10, 60, 1, 3};
  const TitleData::CraftingConfig common{2, Rarity::COMMON, Rarity::COMMON, 1, 2, 10, 1, 1};
  const TitleData::CraftingConfig commonSlow{2, Rarity::COMMON, Rarity::COMMON, 1, 2, 99, 1, 1};
  // Out of rarity order, with an exact repeat of epic and two common recipes that differ in one
  // number, 10 against 99. The level 1 recipe must not show up in the answers for level 2.
  data.weaponConfigs = {epic, {1, Rarity::RARE}, common, epic, commonSlow};
  data.outfitConfigs = {{2, Rarity::LEGENDARY}};

  EXPECT_EQ(data.GetWeaponCraftingConfig(2, Rarity::COMMON), common);  // first match
  EXPECT_EQ(data.GetOutfitCraftingConfig(2, Rarity::LEGENDARY).resultItemRarity, Rarity::LEGENDARY);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  // A missing recipe gives a default record, so a caller can't take the result as proof that the
  // recipe exists.
  EXPECT_EQ(data.GetWeaponCraftingConfig(2, Rarity::RARE), TitleData::CraftingConfig{});
  EXPECT_TRUE(log.Contains("Crafting config for WorkshopLevel 2 & Rarity RARE not found!", LogLevel::Error));

  // The four level 2 recipes are epic, common, epic and common; the answer has each rarity once,
  // in enum order.
  EXPECT_EQ(data.GetValidRaritiesForWorkshopLevel(2, Module::WEAPONS_CRAFTING),
            (std::vector<Rarity>{Rarity::COMMON, Rarity::EPIC}));
  EXPECT_EQ(data.GetValidRaritiesForWorkshopLevel(2, Module::OUTFIT_CRAFTING),
            (std::vector<Rarity>{Rarity::LEGENDARY}));
  // A level without recipes is an ordinary case here and gives an empty list.
  EXPECT_TRUE(data.GetValidRaritiesForWorkshopLevel(7, Module::WEAPONS_CRAFTING).empty());
  // Exact repeats go; recipes of one rarity keep their order.
  EXPECT_EQ(data.GetValidCraftingConfigForWorkshopLevel(2, Module::WEAPONS_CRAFTING),
            (std::vector<TitleData::CraftingConfig>{common, commonSlow, epic}));
  // The casts make values that are not among the enum's workshop kinds; they throw instead of
  // falling through to one of the two recipe lists.
  EXPECT_THROW(data.GetValidRaritiesForWorkshopLevel(2, static_cast<Module>(5)), std::invalid_argument);
  EXPECT_THROW(data.GetValidCraftingConfigForWorkshopLevel(2, static_cast<Module>(-1)), std::invalid_argument);
}

TEST(TitleDataLookups, EquipSlotsByLevelAndTheirMaximum) {
  TitleData::PowerupData data;
  EXPECT_EQ(data.MaxEquipSlots(), 0);
  EXPECT_EQ(data.EquipSlotsAtLevel(2), 0);
  data.equipSlotsPerLevel = {1, 2, 3};
  EXPECT_EQ(data.MaxEquipSlots(), 3);
  // The level is an index from 0 held within the list: 0 gives 1 slot, 9 gives the last entry and
  // -1 the first.
  for (const auto& [level, slots] : std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}, {9, 3}, {-1, 1}}) {
    EXPECT_EQ(data.EquipSlotsAtLevel(level), slots) << level;
  }
  // The maximum is the largest entry, not the last one, so the list need not rise with the level.
  data.equipSlotsPerLevel = {4, 2};
  EXPECT_EQ(data.MaxEquipSlots(), 4);
}

TEST_F(TitleDataTest, InvasionLookupsByIdLogWhatTheyDontFind) {
  TitleData::InvasionEventData data;
  data.eventConfigs.resize(2);
  // Both events share one id and differ only in level, so getting level 1 below shows that the
  // first match wins.
  data.eventConfigs[0].id = data.eventConfigs[1].id = "e1";
  data.eventConfigs[0].level = 1;
  data.eventConfigs[1].level = 2;
  data.battleConfigs.resize(1);
  data.battleConfigs[0].battle_id = "b1";
  data.battleConfigs[0].food_cost = 4;
  EXPECT_EQ(data.GetInvasionEventConfig("e1").level, 1);
  EXPECT_EQ(data.GetInvasionBattleConfig("b1").food_cost, 4);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  // Ids are compared exactly, case included; a miss gives an empty record together with a logged
  // error.
  EXPECT_EQ(data.GetInvasionEventConfig("E1").id, "");
  EXPECT_EQ(data.GetInvasionBattleConfig("b2").battle_id, "");
  EXPECT_TRUE(log.Contains("Invasion Event Id [E1] not found", LogLevel::Error));
  EXPECT_TRUE(log.Contains("BattleId [b2] not found", LogLevel::Error));
}

// ---- enemies

TitleData::EnemyConfig Soldier() {
  // The values from hp to chemicalKnowledge, and power, are scaled by a factor in the tests below;
  // the texts, skills, speed, radii and body parts are not. A new strength field belongs here and
  // in those tests.
  TitleData::EnemyConfig e;
  e.enemy_id = "soldier";
  e.type = "assault";
  e.name = "Soldier";
  e.faction = "Ge";
  e.weapon_Id = "rifle";
  e.hp = 10;
  e.dps = 7;
  e.unarmed_firerate = 3;
  e.abilityValue = 5;
  e.armor = 4;
  e.critical = 2;
  e.dodge = 1;
  e.damageBonus = 6;
  e.chemicalArmor = 2.5f;
  e.chemicalDamageBonus = 8;
  e.chemicalKnowledge = 1.25f;
  e.skills.resize(1);
  e.skills[0].type = "stun";
  e.skills[0].health = 3;
  e.power = 20;
  e.moveSpeed = 1.5f;
  e.radiusDetection = 9;
  e.radiusAttack = 4;
  e.head = 1;
  e.torso = 2;
  e.legs = 3;
  return e;
}

TEST(TitleDataEnemies, FactoringFloorsEveryStrengthValueInSinglePrecision) {
  const TitleData::EnemyConfig e = Soldier();
  const TitleData::EnemyConfig f = e.GetFactoredEnemy(0.7f);
  // 10 x 0.7f is 7 in single precision (6.99999... in double).
  EXPECT_EQ(f.hp, 7);
  EXPECT_EQ(f.dps, 4);  // 4.9
  EXPECT_EQ(f.unarmed_firerate, 2);
  EXPECT_EQ(f.abilityValue, 3);
  EXPECT_EQ(f.armor, 2);
  EXPECT_EQ(f.critical, 1);
  EXPECT_EQ(f.dodge, 0);
  EXPECT_EQ(f.damageBonus, 4);
  // Float fields are rounded down too, not just the whole numbers: 2.5 x 0.7 is 1.75 and becomes
  // 1, and 1.25 x 0.7 is 0.875 and becomes 0.
  EXPECT_EQ(f.chemicalArmor, 1.0f);  // 1.75
  EXPECT_EQ(f.chemicalDamageBonus, 5);
  EXPECT_EQ(f.chemicalKnowledge, 0.0f);
  EXPECT_EQ(f.power, 14);
  // What is not strength stays.
  EXPECT_EQ(f.enemy_id, e.enemy_id);
  EXPECT_EQ(f.faction, e.faction);
  EXPECT_EQ(f.weapon_Id, e.weapon_Id);
  EXPECT_EQ(f.skills, e.skills);
  EXPECT_EQ(f.moveSpeed, e.moveSpeed);
  EXPECT_EQ(f.radiusAttack, e.radiusAttack);
  EXPECT_EQ(f.legs, e.legs);

  // 10 x 1e10 does not fit an int, and converting such a float directly is undefined in C++. The
  // result is therefore held at the int limits, and a factor that is not a number gives 0.
  EXPECT_EQ(e.GetFactoredEnemy(1e10f).hp, std::numeric_limits<int>::max());
  EXPECT_EQ(e.GetFactoredEnemy(-1e10f).hp, std::numeric_limits<int>::min());
  EXPECT_EQ(e.GetFactoredEnemy(std::nanf("")).hp, 0);
}

TEST_F(TitleDataTest, FactoredEnemiesOfALineUp) {
  TitleData::enemyData.enemies = {Soldier()};
  const TitleData::FactoredEnemy placed{"soldier", 2};
  // The id is looked up in the static enemyData, the definition found is scaled by 2, and the
  // result is then copied into the record used at a local point.
  const TitleData::LocalPointEnemy p = placed.GetFactoredLocalPointEnemy();
  EXPECT_EQ(p.uid, "soldier");
  EXPECT_EQ(p.faction, "Ge");
  EXPECT_EQ(p.type, "assault");
  // The factor changes the strength only; the scale stays 1 with a factor of 2.
  EXPECT_EQ(p.scale, 1.0f);
  EXPECT_EQ(p.hp, 20);
  EXPECT_EQ(p.dps, 14.0f);
  // Filled from abilityValue, 5 x 2, under another name.
  EXPECT_EQ(p.skillPower, 10.0f);
  EXPECT_EQ(p.weapon, "rifle");
  EXPECT_EQ(p.unarmedFireRate, 6.0f);
  EXPECT_EQ(p.power, 40);
  EXPECT_EQ(p.radiusDetection, 9.0f);
  EXPECT_EQ(p.head, 1);
  EXPECT_EQ(p.skills.size(), 1u);
  // The remaining strength values become a list of named stats in a fixed order, with critical as
  // "criticalChance", damageBonus as "damage" and dodge as "evasion". They are scaled and rounded
  // down first: chemicalKnowledge is 1.25 x 2 = 2.5 and arrives as 2.
  EXPECT_EQ(p.stats, (std::vector<TitleData::EnemyStat>{{"armor", 8},
                                                        {"criticalChance", 4},
                                                        {"damage", 12},
                                                        {"evasion", 2},
                                                        {"chemicalArmor", 5},
                                                        {"chemicalDamage", 16},
                                                        {"chemicalKnowledge", 2}}));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);

  const TitleData::FactoredEnemy missing{"ghost", 3};
  // An unknown id gives the zero record, which stays zero whatever the factor, so the line-up gets
  // an empty enemy and not an exception.
  EXPECT_EQ(missing.GetFactoredEnemyConfig().hp, 0);
  EXPECT_EQ(missing.GetFactoredLocalPointEnemy().uid, "");
  EXPECT_TRUE(log.Contains("Enemy Id [ghost] not found", LogLevel::Error));
}

TEST(TitleDataEnemies, KindAndFactionParseByMemberNameIgnoringCase) {
  TitleData::EnemyConfig e;
  struct Case {
    const char* type;
    enemy::EnemyType expected;
  };
  // The whole name must match: "tank_0_ge" is TANK_0_GE and not TANK_0, although it begins with
  // that name.
  for (const Case c : {Case{"TANK_0", enemy::EnemyType::TANK_0}, Case{"tank_0_ge", enemy::EnemyType::TANK_0_GE},
                       Case{"Grenadier", enemy::EnemyType::GRENADIER}}) {
    e.type = c.type;
    EXPECT_EQ(e.GetEnemyType(), c.expected) << c.type;
  }
  e.faction = "jp";
  EXPECT_EQ(e.GetEnemyFaction(), enemy::EnemyFaction::JP);

  struct Bad {
    const char* text;
    bool faction;
    const char* message;
  };
  // Neither a part of a name nor a number is accepted, so "tank" and "1" fail. Unlike the lookups
  // by id, a failure here is an exception and not a default value.
  for (const Bad b : {Bad{"US", true, "Cannot parse US into enemyFaction"},
                      Bad{"", true, "Cannot parse  into enemyFaction"},
                      Bad{"tank", false, "Cannot parse tank into EnemyType"},
                      Bad{"1", false, "Cannot parse 1 into EnemyType"}}) {
    // Both fields get the bad text; the faction flag then picks which of the two parsers is
    // called.
    e.faction = e.type = b.text;
    try {
      if (b.faction) {
        e.GetEnemyFaction();
      } else {
        e.GetEnemyType();
      }
      // Reached only if the call returned normally, which would otherwise let the case pass
      // unnoticed.
      ADD_FAILURE() << b.text << " parsed";
    } catch (const std::invalid_argument& error) {
      // The whole message is compared, with the text inserted as it is; for an empty text that
      // leaves two blanks in a row.
      EXPECT_STREQ(error.what(), b.message);
    }
  }
}

}  // namespace
}  // namespace burrow
