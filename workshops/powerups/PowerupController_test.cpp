/*
 * Checks the catalogue on small sets of rows made in each test, with no backend service. The tests
 * cover typed configs and their descriptions, lookups that miss, the player's levels and the
 * unlocking of kinds by workshop level. Log lines are part of what is tested, so several tests
 * depend on when the log is counted or cleared. The last test covers the title data's equip slots,
 * which the catalogue takes no part in.
 */
#include "workshops/powerups/PowerupController.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"

namespace burrow {
namespace {

using Type = Powerup::PowerupType;
using engine::LogLevel;

// The defaults give a row with no description and a config that parses but holds no values.
Powerup Row(const std::string& id, Type type, int level, std::string description = {}, std::string config = "{}") {
  Powerup p;
  p.id = id;
  p.type = type;
  p.level = level;
  p.description = std::move(description);
  p.config = std::move(config);
  return p;
}

// The markup that descriptions put around a filled-in value.
std::string Hi(const std::string& text) { return "<color=#F8CF42>" + text + "</color>"; }

// The profile is static and unlock progression writes to it, so it is emptied after each test. The
// log capture is a member and so is already running when a test builds its catalogue.
struct PowerupControllerTest : ::testing::Test {
  ~PowerupControllerTest() override { PlayerProfile::playerPowerupsData = {}; }
  engine::LogCapture log;
};

// Numbers outside the kinds, here 0, 10 and -1, give an empty name. In the list order 5 stands
// before 4.
TEST(PowerupNames, DisplayNamesAndListOrder) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, ""}, {1, "SNIPER"}, {2, "MOTIVATION SPEECH"}, {4, "AMBUSH"}, {5, "FIRST AID"},
      {6, "BARBED WIRE"}, {9, "PROPAGANDA"}, {10, ""}, {-1, ""}};
  for (const auto& [value, name] : cases) {
    EXPECT_EQ(PowerupController::GetPowerupName(static_cast<Type>(value)), name) << value;
  }
  std::vector<int> order;
  for (Type t : PowerupController::PowerupTypes()) order.push_back(static_cast<int>(t));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 5, 4, 6, 7, 8, 9}));
}

// The text has two places split by a bar, so a kind with a single value leaves nothing after it.
// Durations drop the fraction, 59.9 giving 59s, and once a larger unit appears the smaller ones
// stay, 3600 giving 1h 0m 0s.
TEST_F(PowerupControllerTest, EachKindReadsItsOwnConfigAndFillsItsDescription) {
  struct Case {
    Type type;
    std::string config;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {Type::SNIPER, R"({"damage":1500})", Hi("1,500") + "|"},
      {Type::MOTIVATION_SPEECH, R"({"damageMod":0.15,"duration":90})", Hi("15%") + "|" + Hi("1m 30s")},
      {Type::STIMULANT, R"({"damageReceivedMod":0.25,"duration":3600})", Hi("25%") + "|" + Hi("1h 0m 0s")},
      // Seven significant digits, not six.
      {Type::STIMULANT, R"({"damageReceivedMod":0.1234567,"duration":0})", Hi("12.34567%") + "|" + Hi("0s")},
      {Type::FIRST_AID, R"({"heal":12000,"duration":59.9})", Hi("12,000") + "|" + Hi("59s")},
      {Type::BARBED_WIRE, R"({"enemiesInmobilizedCount":3,"duration":5})", Hi("3") + "|" + Hi("5s")},
      {Type::AIRSTRIKE, R"({"damage":999})", Hi("999") + "|"},
      {Type::MEDIC, R"({"heal":40,"duration":61})", Hi("40") + "|" + Hi("1m 1s")},
      {Type::PROPAGANDA, R"({"duration":125})", Hi("2m 5s") + "|"},
      // A missing key reads as 0; a key of another kind is not read.
      {Type::MEDIC, R"({"damage":40})", Hi("0") + "|" + Hi("0s")},
  };
  for (const Case& c : cases) {
    const PowerupController catalogue(nullptr, {Row("p", c.type, 1, "{0}|{1}", c.config)}, {}, {});
    const PowerupDefinition* p = catalogue.FindPowerup("p");
    ASSERT_NE(p, nullptr) << c.config;
    EXPECT_EQ(p->GetDescription(), c.expected) << c.config;
  }
  // No kind in the cases may fall back to the base description, which would log a warning.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// The third level has no text of its own and borrows the first level's, but fills in its own
// 2,000. The second level has its own text and must not borrow.
TEST_F(PowerupControllerTest, AHigherLevelWithoutTextTakesLevelOnesAndTheComparisonShowsBoth) {
  const PowerupController catalogue(nullptr,
                                    {Row("s1", Type::SNIPER, 1, "Deals {0}.", R"({"damage":1000})"),
                                     Row("s2", Type::SNIPER, 2, "Hits for {0}!", R"({"damage":1500})"),
                                     Row("s3", Type::SNIPER, 3, "", R"({"damage":2000})")},
                                    {}, {});
  const PowerupDefinition* s2 = catalogue.FindPowerup("s2");
  const PowerupDefinition* s3 = s2->TryGetNextLevelPowerup();
  ASSERT_NE(s3, nullptr);
  EXPECT_EQ(s3->id, "s3");
  EXPECT_EQ(s3->DescriptionFormat(), "Deals {0}.");
  EXPECT_EQ(s3->GetDescription(), "Deals " + Hi("2,000") + ".");
  // The comparison uses this level's own text, the before plain, the after highlighted.
  EXPECT_EQ(s2->GetComparisonDescription(*s3), "Hits for <b>1,500 \u27a4 " + Hi("(2,000)") + "</b>!");
  // Counted before the next lookup, because asking for a fourth level logs a warning on purpose.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  EXPECT_EQ(s3->TryGetNextLevelPowerup(), nullptr);
  EXPECT_TRUE(log.Contains("Powerup of type SNIPER and level 4 not found!", LogLevel::Warning));
}

// This kind has no values to fill in, so its placeholder stays in the text as written, and both
// description methods log a warning that names the kind.
TEST_F(PowerupControllerTest, TheAmbushKeepsItsTextAndSaysItHasNoOverride) {
  const PowerupController catalogue(nullptr, {Row("a1", Type::PARATROOPER, 1, "Calls {0} in", "{}"),
                                              Row("a2", Type::PARATROOPER, 2, "", "{}")},
                                    {}, {});
  const PowerupDefinition& a1 = *catalogue.FindPowerup("a1");
  EXPECT_EQ(a1.GetDescription(), "Calls {0} in");
  EXPECT_TRUE(log.Contains("PARATROOPER Powerup doesn't override GetDescription.", LogLevel::Warning));
  EXPECT_EQ(a1.GetComparisonDescription(*catalogue.FindPowerup("a2")), "Calls {0} in");
  EXPECT_TRUE(log.Contains("PARATROOPER Powerup doesn't override GetComparisonDescription.", LogLevel::Warning));
}

// A NONE row and an unknown type yield no definition. A row whose config is an array is kept with
// its values at 0, and the good row after them is still read in full.
TEST_F(PowerupControllerTest, BadRowsAndUnknownIdsCostOnlyThemselves) {
  const PowerupController catalogue(nullptr,
                                    {Row("none", Type::NONE, 1), Row("odd", static_cast<Type>(12), 1),
                                     Row("broken", Type::SNIPER, 1, "{0}", "[1500]"),
                                     Row("aid", Type::FIRST_AID, 1, "{0}", R"({"heal":7})")},
                                    {{Type::SNIPER, 1}}, {});
  EXPECT_TRUE(log.Contains("odd", LogLevel::Error));
  EXPECT_TRUE(log.Contains("broken", LogLevel::Error));
  EXPECT_EQ(catalogue.FindPowerup("none"), nullptr);
  EXPECT_EQ(catalogue.FindPowerup("odd"), nullptr);
  ASSERT_NE(catalogue.FindPowerup("broken"), nullptr);
  EXPECT_EQ(catalogue.FindPowerup("broken")->GetDescription(), Hi("0"));
  EXPECT_EQ(catalogue.FindPowerup("aid")->GetDescription(), Hi("7"));

  // Cleared so that the count below covers the three lookups and not the errors from building the
  // catalogue.
  log.Clear();
  EXPECT_EQ(catalogue.GetPowerup("stale"), nullptr);
  EXPECT_EQ(catalogue.GetPowerupType("stale"), Type::NONE);
  EXPECT_EQ(catalogue.GetPlayerPowerup({"stale", 1}), nullptr);
  // One error per call: the player lookup stops at the unknown id and doesn't go on to complain
  // about ownership.
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
  EXPECT_TRUE(log.Contains("stale", LogLevel::Error));
}

// First aid has two records, and the first, at level 3, wins over the later one at level 1. The
// sniper has rows but no record, so it counts as locked.
TEST_F(PowerupControllerTest, ARecordActsAtThePlayersLevelAndALockedKindShowsLevelOne) {
  const PowerupController catalogue(nullptr,
                                    {Row("aid1", Type::FIRST_AID, 1), Row("aid2", Type::FIRST_AID, 2),
                                     Row("aid3", Type::FIRST_AID, 3), Row("s1", Type::SNIPER, 1),
                                     Row("s2", Type::SNIPER, 2)},
                                    {{Type::FIRST_AID, 3}, {Type::FIRST_AID, 1}}, {});
  EXPECT_EQ(catalogue.GetPlayerPowerupLevel(Type::FIRST_AID), 3);  // the first record counts
  EXPECT_EQ(catalogue.GetPlayerPowerupLevel(Type::SNIPER), 0);
  // Starts as the opposite of what is expected, so the check fails if the call leaves it unset.
  bool unlocked = true;
  EXPECT_EQ(catalogue.GetPlayerPowerup_IncluedLocked(Type::SNIPER, unlocked)->id, "s1");
  EXPECT_FALSE(unlocked);
  EXPECT_EQ(catalogue.GetPlayerPowerup_IncluedLocked(Type::FIRST_AID, unlocked)->id, "aid3");
  EXPECT_TRUE(unlocked);
  // The id names level 1, yet the result is the definition at the player's level.
  EXPECT_EQ(catalogue.GetPlayerPowerup({"aid1", 5})->id, "aid3");
  // The id exists in the catalogue, so the null comes from the missing unlock record.
  EXPECT_EQ(catalogue.GetPlayerPowerup({"s2", 5}), nullptr);
  EXPECT_TRUE(log.Contains("Player doesn't own this powerup!", LogLevel::Error));
}

// The row for level 3 is listed before the one for level 1, so stopping at the first row that is
// too high would miss the two kinds of level 1.
TEST_F(PowerupControllerTest, WorkshopLevelsUnlockKindsOnceAndNeverLowerOne) {
  PowerupController catalogue(nullptr, {}, {},
                              {{3, {Type::STIMULANT}}, {1, {Type::SNIPER, Type::MOTIVATION_SPEECH}}});
  using Records = std::vector<std::pair<Type, int>>;
  const auto records = [&] {
    Records out;
    for (const auto& u : catalogue.UnlockedPowerups()) out.emplace_back(u.type, u.level);
    return out;
  };
  // Read separately from the catalogue to show that the records were also written to the profile.
  const auto profile = [] {
    Records out;
    for (const auto& u : PlayerProfile::playerPowerupsData.powerupUnlocks) out.emplace_back(u.type, u.level);
    return out;
  };
  catalogue.UpdatePlayerUnlockProgression(2);
  EXPECT_EQ(records(), (Records{{Type::SNIPER, 1}, {Type::MOTIVATION_SPEECH, 1}}));
  EXPECT_EQ(profile(), records());
  // The two kinds from before aren't granted again; the new one goes at the end.
  catalogue.UpdatePlayerUnlockProgression(3);
  EXPECT_EQ(records(), (Records{{Type::SNIPER, 1}, {Type::MOTIVATION_SPEECH, 1}, {Type::STIMULANT, 1}}));
  EXPECT_EQ(profile(), records());

  // The sniper is already at level 4, so its row must not add a second record or put it back to
  // level 1.
  PowerupController levelled(nullptr, {}, {{Type::SNIPER, 4}}, {{1, {Type::SNIPER, Type::MOTIVATION_SPEECH}}});
  levelled.UpdatePlayerUnlockProgression(1);
  // At level 0 no row applies, and the records gained before stay.
  levelled.UpdatePlayerUnlockProgression(0);
  ASSERT_EQ(levelled.UnlockedPowerups().size(), 2u);
  EXPECT_EQ(levelled.UnlockedPowerups()[0].level, 4);
  EXPECT_EQ(levelled.GetUnlockedPowerupsTypes(), (std::vector<Type>{Type::SNIPER, Type::MOTIVATION_SPEECH}));
}

// The level is the index into the list, and a level past its end, such as 9, takes the last value,
// 3.
TEST(PowerupEquipSlots, SlotsFollowTheWorkshopLevelUpToTheLastValue) {
  TitleData::PowerupData data;
  data.equipSlotsPerLevel = {0, 1, 2, 3};
  for (const auto& [level, slots] : std::vector<std::pair<int, int>>{{0, 0}, {2, 2}, {3, 3}, {9, 3}}) {
    EXPECT_EQ(data.EquipSlotsAtLevel(level), slots) << level;
  }
  EXPECT_EQ(data.MaxEquipSlots(), 3);
}

}  // namespace
}  // namespace burrow
