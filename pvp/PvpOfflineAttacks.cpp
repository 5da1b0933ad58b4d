// The bots' attacks on the shelter while the game was away: the due outcomes of the plan
// become attackers drawn from the bot pool by the same bands as today's opponents.

#include <algorithm>
#include <cmath>
#include <map>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "core/ExtensionMethods.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "names/BotNameGenerator.h"
#include "pvp/COfflineAttacksManager.h"
#include "pvp/PVPManager.h"
#include "pvp/PvpBands.h"

namespace burrow {

namespace {

// The prefix adds no space, so the messages passed in start with one.
std::string Prefixed(const std::string& text) { return std::string(PVPManager::ClassName) + text; }

// Rounds down, not to nearest: 0.5 times 483 is 241.5 and gives 241.
int ScaledDown(float scale, int value) {
  return static_cast<int>(std::floor(static_cast<double>(scale * static_cast<float>(value))));
}

bool Holds(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// Pairs each due outcome with one bot by position and drops outcomes beyond the number of ids.
// Five due attacks against four bots give four attackers. The bands are chosen from the player's
// own profile, while defenderPvpData supplies the points and soft currency for each result.
std::vector<PVPManager::PvpPillagerData> PVPManager::GetBotPillagers(const PvpPlayerData& defenderPvpData) {
  COfflineAttacksManager* attacks = COfflineAttacksManager::Instance();
  std::optional<std::queue<bool>> outcomes = attacks ? attacks->ProcessAttacksQueue() : std::nullopt;
  // Returns before any bot is looked at, so a start with nothing due logs no complaint about
  // filters.
  if (!outcomes || outcomes->empty()) return {};
  const PvpOpponentsData& tuning = TitleData::pvpOpponentsData;
  std::vector<std::pair<std::string, int>> points;
  std::map<std::string, const PvpBotData*> bots;
  for (const PvpBotData& bot : tuning.opponents) {
    // A repeated id keeps its first entry, as a keyed map would.
    if (bots.count(bot.id) != 0) continue;
    points.emplace_back(bot.id, bot.pvpPoints);
    // Points into tuning.opponents, so that list must not change while this function runs.
    bots.emplace(bot.id, &bot);
  }
  // Strongest first, and the stable sort keeps equal bots in their configured order: 100, 300,
  // 200, 300 for a, b, c, d becomes b, d, c, a.
  std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  const std::vector<std::string> ids = GetTodaysTargetsIds(PlayerProfile::pvpPlayerData, points);
  const size_t n = std::min(outcomes->size(), ids.size());
  std::vector<PvpPillagerData> pillagers;
  for (size_t i = 0; i < n; ++i) {
    // The queue says whether the shelter held, which is the opposite of the attacker's didWin,
    // hence the negation below.
    const bool repelled = outcomes->front();
    outcomes->pop();
    const auto bot = bots.find(ids[i]);
    if (bot != bots.end()) pillagers.push_back(GetBotAsPillager(*bot->second, defenderPvpData, !repelled));
  }
  return pillagers;
}

// Has three ways to a result. With no filter for the player's level, it returns every id in the
// order given, unshuffled. With a filter, it returns the picks of PickByBands, shuffled. If the
// bands yield nobody, it draws up to five distinct ids at random.
std::vector<std::string> PVPManager::GetTodaysTargetsIds(
    const PvpPlayerData& clientPvpData, const std::vector<std::pair<std::string, int>>& possiblePvpTargets) {
  const PvpOpponentsData& tuning = TitleData::pvpOpponentsData;
  const PvpOpponentFilter filter = GetOpponentFilter(tuning, clientPvpData.playerLevel);
  std::vector<std::string> ids;
  if (filter.targets.empty()) {
    engine::Log::Error(Prefixed(" No opponent filter found. Returning all possible pvp ids"));
    for (const auto& [id, _] : possiblePvpTargets) ids.push_back(id);
    return ids;
  }
  using Candidate = std::pair<std::string, int>;
  for (const Candidate& c : pvp::PickByBands(filter, tuning, clientPvpData.pvpPoints, possiblePvpTargets,
                                             [](const Candidate& t) { return t.second; },
                                             Prefixed(" Not enough targets fit the criteria!"))) {
    ids.push_back(c.first);
  }
  if (ids.empty()) {
    engine::Log::Warning(Prefixed(" No targets were found. Will add in 5 random targets"));
    // Repeated ids are removed first because the loop below ends only once it has count different
    // ids. Counting duplicates could ask for more than exist and never finish. An empty pool gives
    // a count of 0, so no element is drawn from it.
    std::vector<std::string> all;
    for (const auto& [id, _] : possiblePvpTargets) {
      if (!Holds(all, id)) all.push_back(id);
    }
    // A pool of fewer than five bots gives as many as it has.
    const size_t count = std::min<size_t>(5, all.size());
    while (ids.size() < count) {
      std::string pick = ExtensionMethods::GetRandomElement(all);
      // A repeated draw is discarded and the loop tries again.
      if (!Holds(ids, pick)) ids.push_back(std::move(pick));
    }
  }
  // GetBotPillagers uses just the front of this list when few attacks are due, so without the
  // shuffle the order of picking would decide who attacks.
  ExtensionMethods::Shuffle(ids);
  return ids;
}

// The points change is the attacker's, worked out from the scaled points the pillager shows rather
// than the bot's configured ones. A win takes the target's whole stored soft currency; the bot's
// own amount plays no part.
PVPManager::PvpPillagerData PVPManager::GetBotAsPillager(const PvpBotData& bot, const PvpPlayerData& targetPvpData,
                                                         bool didWin) {
  PvpPillagerData pillager = BotAsPillager(bot, TitleData::pvpOpponentsData);
  pillager.didWin = didWin;
  if (didWin) {
    pillager.attackerDeltaPvpPoints = elo.WinningScore(pillager.pvpPoints, targetPvpData.pvpPoints);
    pillager.pillagedSc = targetPvpData.resources.sc;
  } else {
    pillager.attackerDeltaPvpPoints = elo.LosingScore(pillager.pvpPoints, targetPvpData.pvpPoints);
    pillager.pillagedSc = 0;
  }
  return pillager;
}

// Fills in who the attacker is and leaves the result neutral; GetBotAsPillager sets the outcome.
// The name and the scale factor are both random draws, so swapping them would change both for a
// given seed.
PVPManager::PvpPillagerData PVPManager::BotAsPillager(const PvpBotData& bot, const PvpOpponentsData& tuning) {
  PvpPillagerData pillager;
  pillager.id = bot.id;
  std::string countryCode;  // not shown for an attacker
  pillager.name = BotNameGenerator::GetRandomName(countryCode);
  pillager.level = bot.level;
  pillager.pvpPoints = ScaledDown(GetRandom(tuning.fakePlayerModifier), bot.pvpPoints);  // after the name
  pillager.squad = bot.squad;
  pillager.didWin = false;
  pillager.pillagedSc = 0;
  pillager.attackerDeltaPvpPoints = 0;
  return pillager;
}

}  // namespace burrow
