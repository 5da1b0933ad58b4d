/*
 * Tests how due offline attacks become bot attackers, from the inside out. The first tests build a
 * single attacker from a bot, the next runs a stored plan through GetBotPillagers, and the last
 * checks which ids GetTodaysTargetsIds picks. The tests share the tuning data, player profile,
 * save file and random generator, so each sets the values it depends on. Random results are
 * checked either by replaying a seed or by testing which ids may and must appear.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "names/BotNameGenerator.h"
#include "pvp/OfflineAttacksTestBed.h"
#include "pvp/PVPManager.h"

namespace burrow {
namespace {

using testing::OfflineAttacksTestBed;
using Pillager = PVPManager::PvpPillagerData;
using Bot = PVPManager::PvpBotData;
using Points = std::vector<std::pair<std::string, int>>;

// The modifier range {1, 1} makes the scale factor exactly 1, so a bot's points reach the attacker
// unchanged unless a test says otherwise. The defender's 500 points and 40 soft currency are the
// base for the expected results.
class OfflineAttackersTest : public OfflineAttacksTestBed {
 protected:
  OfflineAttackersTest() {
    auto& tuning = TitleData::pvpOpponentsData;
    tuning.fakePlayerModifier = {1, 1};
    pvp->elo = EloRatingSystem(400, 32);
    defender.pvpPoints = 500;
    defender.resources.sc = 40;
  }
  static Bot MakeBot(std::string id, int points) {
    Bot bot;
    bot.id = std::move(id);
    bot.pvpPoints = points;
    bot.level = 3;
    // Far from the defender's 40, so loot taken from the bot by mistake would show at once.
    bot.sc = 999;
    return bot;
  }
  // A plan whose every attack is past.
  void PlanDue(const std::vector<bool>& outcomes) {
    // Times and outcomes are stored as two lists matched by position, so both need the same
    // length. A time of Now() - 1 makes each attack already due.
    engine::SaveFile::SetDateTimeList(COfflineAttacksManager::kAttacksQueueKey,
                                      std::vector<int64_t>(outcomes.size(), Now() - 1));
    engine::SaveFile::SetBoolList(COfflineAttacksManager::kAttacksResultsQueueKey, outcomes);
  }
  // Keeps the order, so a test can compare who attacks and in what sequence.
  static std::vector<std::string> Ids(const std::vector<Pillager>& pillagers) {
    std::vector<std::string> ids;
    for (const auto& p : pillagers) ids.push_back(p.id);
    return ids;
  }

  PVPManager::PvpPlayerData defender;
};

// A win is worth 32 * (1 - 0.471) = 16.9, rounded to 17, and a loss 32 * 0.471 = 15.1, rounded to
// 15 and taken away. The loss is negative as returned, so nothing has to negate it later.
TEST_F(OfflineAttackersTest, AWinTakesTheStoredSoftCurrencyAndGainsALossTakesNothingAndLoses) {
  Bot bot = MakeBot("bot_1", 480);
  bot.squad.resize(2);
  // Makes the second member differ from a default one, so the squad comparison below checks
  // contents as well as size.
  bot.squad[1].training = 4;
  // 480 against 500 with factors 400 and 32: a win chance of 0.471.
  const struct {
    bool didWin;
    int sc;
    int delta;
  } cases[] = {{true, 40, 17}, {false, 0, -15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.didWin);
    const Pillager p = pvp->GetBotAsPillager(bot, defender, c.didWin);
    EXPECT_EQ(p.id, "bot_1");
    EXPECT_FALSE(p.name.empty());
    EXPECT_EQ(p.level, 3);
    EXPECT_EQ(p.pvpPoints, 480);
    EXPECT_EQ(p.squad, bot.squad);
    EXPECT_EQ(p.didWin, c.didWin);
    EXPECT_EQ(p.pillagedSc, c.sc);
    EXPECT_EQ(p.attackerDeltaPvpPoints, c.delta);
  }
}

// The first half pins the factor to 0.5 to show the rounding. The second lets it vary and repeats
// the draws to show their order.
TEST_F(OfflineAttackersTest, TheAttackersPointsAreTheBotsScaledDownAfterItsNameIsDrawn) {
  PVPManager::PvpOpponentsData tuning;
  tuning.fakePlayerModifier = {0.5f, 0.5f};
  EXPECT_EQ(PVPManager::BotAsPillager(MakeBot("b", 483), tuning).pvpPoints, 241);  // 241.5 floored

  tuning.fakePlayerModifier = {0.5f, 1.5f};
  // Seeding the same value twice gives the same sequence, so the draws made by hand below must
  // match those inside BotAsPillager: the name first, then the factor. In the other order the
  // expected name and points would come from the wrong draws.
  engine::SharedRandom().InitState(5);
  const Pillager p = PVPManager::BotAsPillager(MakeBot("b", 1000), tuning);
  engine::SharedRandom().InitState(5);
  std::string code;
  const std::string name = BotNameGenerator::GetRandomName(code);
  const float factor = PVPManager::GetRandom(tuning.fakePlayerModifier);
  EXPECT_EQ(p.name, name);
  EXPECT_EQ(p.pvpPoints, static_cast<int>(std::floor(factor * 1000.0f)));
  EXPECT_EQ(p.didWin, false);
  EXPECT_EQ(p.pillagedSc, 0);
  EXPECT_EQ(p.attackerDeltaPvpPoints, 0);
}

// With no filter every bot qualifies, so the order is plain: highest points first, and b before d
// because both have 300 and b is listed first. The outcomes false, true, false mean the shelter
// lost, held, lost, so the attackers' didWin reads true, false, true.
TEST_F(OfflineAttackersTest, WithoutAFilterTheDueAttacksComeFromTheStrongestBotsFirst) {
  auto& tuning = TitleData::pvpOpponentsData;
  tuning.opponents = {MakeBot("a", 100), MakeBot("b", 300), MakeBot("c", 200), MakeBot("d", 300)};
  PlanDue({false, true, false});
  const std::vector<Pillager> pillagers = pvp->GetBotPillagers(defender);
  EXPECT_EQ(Ids(pillagers), (std::vector<std::string>{"b", "d", "c"}));
  ASSERT_EQ(pillagers.size(), 3u);
  EXPECT_EQ(pillagers[0].didWin, true);
  EXPECT_EQ(pillagers[1].didWin, false);
  EXPECT_EQ(pillagers[2].didWin, true);
  EXPECT_EQ(pillagers[0].pillagedSc, 40);
  EXPECT_EQ(pillagers[1].pillagedSc, 0);
  EXPECT_TRUE(log.Contains("<color=red>PvpManager</color> No opponent filter found. Returning all possible pvp ids",
                           engine::LogLevel::Error));
  // Once all its attacks are used the plan is gone from the save, so the same attacks cannot
  // strike twice.
  EXPECT_FALSE(engine::SaveFile::HasKey(COfflineAttacksManager::kAttacksQueueKey));

  // More due attacks than bots: one each.
  PlanDue({false, false, false, false, false});
  EXPECT_EQ(pvp->GetBotPillagers(defender).size(), 4u);
  // Nothing due, or no plan: nobody, and no bots looked at.
  log.Clear();
  // The call before used up the plan, so this one finds none.
  EXPECT_TRUE(pvp->GetBotPillagers(defender).empty());
  // An attack still in the future is not due and yields nobody.
  engine::SaveFile::SetDateTimeList(COfflineAttacksManager::kAttacksQueueKey, {Now() + 1});
  engine::SaveFile::SetBoolList(COfflineAttacksManager::kAttacksResultsQueueKey, {false});
  EXPECT_TRUE(pvp->GetBotPillagers(defender).empty());
  // The log was cleared above, so a missing message proves the early return happened before any
  // bots were chosen.
  EXPECT_FALSE(log.Contains("No opponent filter found"));
}

// At 100 points the bands reach from 50 to 90, holding a and b, and from 100 to 150, holding c and
// d. The upper end counts, so d at 150 is in and e at 151 is out. Targets {1, 2} take one of a or
// b and both c and d, three in all. Targets {2, 3} find two candidates where three are wanted,
// giving four ids and a warning.
TEST_F(OfflineAttackersTest, TheIdsFollowTheBandsOfThePlayersPointsAndFallBackOnRandomOnes) {
  auto& tuning = TitleData::pvpOpponentsData;
  tuning.dificultyDefinition = {{0.5f, 0.9f}, {1.0f, 1.5f}};
  PlayerProfile::pvpPlayerData.playerLevel = 4;
  const Points points = {{"a", 60}, {"b", 80}, {"c", 100}, {"d", 150}, {"e", 151}, {"f", 200}};
  // At 1000 points the lowest band starts at 500, so none of these fit and the random fallback is
  // used. Seven bots give five ids, while the three-bot case gives three.
  const Points far = {{"x", 1}, {"y", 2}, {"z", 3}, {"w", 4}, {"v", 5}, {"u", 6}, {"t", 7}};
  struct Case {
    const char* name;
    int clientPoints;
    std::vector<int> targets;
    Points map;
    size_t count;
    std::set<std::string> from;  // every id drawn is one of these
    std::set<std::string> all;   // and these are always drawn
    const char* warning;
  } cases[] = {
      {"two bands, one cut", 100, {1, 2}, points, 3, {"a", "b", "c", "d"}, {"c", "d"}, nullptr},
      {"a band short", 100, {2, 3}, points, 4, {"a", "b", "c", "d"}, {"a", "b", "c", "d"},
       "<color=red>PvpManager</color> Not enough targets fit the criteria!"},
      {"none fit, seven bots", 1000, {1, 1}, far, 5, {"x", "y", "z", "w", "v", "u", "t"}, {},
       "<color=red>PvpManager</color> No targets were found. Will add in 5 random targets"},
      {"none fit, three bots", 1000, {1, 1}, {{"x", 1}, {"y", 2}, {"z", 3}}, 3, {"x", "y", "z"}, {"x", "y", "z"},
       "<color=red>PvpManager</color> No targets were found. Will add in 5 random targets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    // The key 4 matches the playerLevel set above; under another level no filter would be found
    // and every id would come back.
    tuning.opponentFilter = {{4, c.targets}};
    PlayerProfile::pvpPlayerData.pvpPoints = c.clientPoints;
    const std::vector<std::string> ids = pvp->GetTodaysTargetsIds(PlayerProfile::pvpPlayerData, c.map);
    ASSERT_EQ(ids.size(), c.count);
    const std::set<std::string> distinct(ids.begin(), ids.end());
    // Fewer distinct ids than ids would mean the same bot was picked twice.
    EXPECT_EQ(distinct.size(), ids.size());
    for (const auto& id : ids) EXPECT_TRUE(c.from.count(id)) << id;
    for (const auto& id : c.all) EXPECT_TRUE(distinct.count(id)) << id;
    if (c.warning) {
      EXPECT_TRUE(log.Contains(c.warning, engine::LogLevel::Warning));
    } else {
      // A filled set of bands must stay quiet, so any warning fails the case.
      EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    }
  }
  // The order is shuffled: some seed puts the second band's ids first.
  tuning.opponentFilter = {{4, {2, 2}}};
  PlayerProfile::pvpPlayerData.pvpPoints = 100;
  std::set<std::string> firsts;
  // Each band holds exactly the two candidates asked for, so every seed picks the same four ids
  // and only their order can vary.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    engine::SharedRandom().InitState(seed);
    firsts.insert(pvp->GetTodaysTargetsIds(PlayerProfile::pvpPlayerData, points).front());
  }
  // More than one id has come first across the twenty seeds, so the order is not fixed.
  EXPECT_GT(firsts.size(), 1u);
}

}  // namespace
}  // namespace burrow
