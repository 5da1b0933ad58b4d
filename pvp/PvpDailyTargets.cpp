// Today's opponents: bots of the title data's pool chosen by the bands of the player's
// points, named, placed on the map and proposed to the server, which keeps the set until
// its expiry.

#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend/records/PvpRecords.h"
#include "backend/service/IBackendService.h"
#include "core/ExtensionMethods.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "names/BotNameGenerator.h"
#include "player/PlayerData.h"
#include "pvp/PVPManager.h"
#include "pvp/PvpBands.h"
#include "pvp/PVPTutorialManager.h"

namespace burrow {

namespace {

// Keeps the player in raid opponents. GetDailyTargets hands out the set in PlayerProfile while it
// is current and otherwise starts AssignNewPvpTargets, which turns the bots into player records,
// picks among them in GetTodaysTargets and lets an unfinished tutorial's bot replace the first
// pick. The proposal goes out in a coroutine, and a successful reply runs the success callback
// before the listeners of OnReportNewOpponents hear of the set.
std::string Prefixed(const std::string& text) { return std::string(PVPManager::ClassName) + text; }

// The product is taken in single precision and rounded down, so 1.5 times 5 gives 7, not 8.
int ScaledDown(float scale, int value) {
  return static_cast<int>(std::floor(static_cast<double>(scale * static_cast<float>(value))));
}

bool Holds(const std::vector<PVPManager::PvpPlayerData>& set, const PVPManager::PvpPlayerData& entry) {
  for (const auto& e : set) {
    if (e == entry) return true;
  }
  return false;
}

}  // namespace

float PVPManager::GetRandom(const FloatMinMax& range) {
  const float r = engine::SharedRandom().Value();
  return range.min * (1 - r) + range.max * r;
}

// The name stays empty and the place 0 until GetTodaysTargets fills them in. Points and soft
// currency take separate draws, so a bot with low points can still carry much.
PVPManager::PvpPlayerData PVPManager::GetBotAsPlayer(const PvpBotData& bot, const PvpOpponentsData& tuning) {
  PvpPlayerData player;
  player.playerId = bot.id;
  player.pvpPoints = ScaledDown(GetRandom(tuning.fakePlayerModifier), bot.pvpPoints);  // points first
  player.playerLevel = bot.level;
  player.playerMapPositionIndex = 0;
  player.resources.sc = ScaledDown(GetRandom(tuning.fakePlayerModifier), bot.sc);
  player.squad = bot.squad;
  player.victories = 0;
  return player;
}

std::vector<PVPManager::PvpPlayerData> PVPManager::GetBotsAsPlayers(const PvpOpponentsData& tuning) {
  std::vector<PvpPlayerData> players;
  players.reserve(tuning.opponents.size());
  for (const PvpBotData& bot : tuning.opponents) players.push_back(GetBotAsPlayer(bot, tuning));
  return players;
}

// Matches the level exactly, and the first match wins. An unlisted level yields a filter without
// targets, which GetTodaysTargets takes as its sign to return the pool.
PVPManager::PvpOpponentFilter PVPManager::GetOpponentFilter(const PvpOpponentsData& tuning, int playerLevel) {
  for (const PvpOpponentFilter& filter : tuning.opponentFilter) {
    if (filter.playerLevel == playerLevel) return filter;
  }
  engine::Log::Error(Prefixed(" No filter exists for player level " + std::to_string(playerLevel) + "."));
  return {};
}

void PVPManager::GetDailyTargets(TargetsCallback callback) {
  PvpDailyTargets& stored = PlayerProfile::pvpTargetsData;
  // The expiry moment itself already counts as expired.
  const bool expired = MyProfile::ServerNow() >= stored.expirationTimestamp;
  if (expired || stored.opponents.empty()) {
    AssignNewPvpTargets(std::move(callback), nullptr);
    return;
  }
  if (callback) callback(stored);
}

void PVPManager::AssignNewPvpTargets(TargetsCallback onSuccessCallback, std::function<void()> onFaliureCallback) {
  const PvpOpponentsData& tuning = TitleData::pvpOpponentsData;
  const std::vector<PvpPlayerData> pool = GetBotsAsPlayers(tuning);
  std::vector<PvpPlayerData> set = GetTodaysTargets(PlayerProfile::pvpPlayerData, pool);
  const PVPTutorialManager* tutorial = PVPTutorialManager::Instance();
  // Without a tutorial manager the tutorial counts as unfinished.
  if (!tutorial || !tutorial->IsTutorialFinished()) {
    const PvpPlayerData bot = GetBotAsPlayer(tuning.tutorialOpponent, tuning);
    if (set.empty()) {
      // Nothing else to raid: the tutorial's bot alone, named like the others.
      PvpPlayerData alone = bot;
      std::string code;
      alone.playerName = BotNameGenerator::GetRandomName(code);
      set.push_back(std::move(alone));
    } else {
      // GetTodaysTargets has already shuffled, so the replaced entry need not come from the first
      // band.
      PvpPlayerData& first = set.front();  // keeps its name and place
      first.playerId = bot.playerId;
      first.pvpPoints = bot.pvpPoints;
      first.playerLevel = bot.playerLevel;
      first.resources = bot.resources;
      first.squad = bot.squad;
      first.victories = bot.victories;
    }
  }
  SetDailyPvpTargets(std::move(set), std::move(onSuccessCallback), std::move(onFaliureCallback));
}

std::vector<PVPManager::PvpPlayerData> PVPManager::GetTodaysTargets(const PvpPlayerData& clientPvpData,
                                                                     const std::vector<PvpPlayerData>& pool) {
  const PvpOpponentsData& tuning = TitleData::pvpOpponentsData;
  const PvpOpponentFilter filter = GetOpponentFilter(tuning, clientPvpData.playerLevel);
  if (filter.targets.empty()) {
    engine::Log::Error(Prefixed(" No opponent filter found. Returning all possible pvp targets"));
    return pool;
  }
  // With 1000 points, a band of 0.5 to 0.9 takes bots of 500 to 900. Picks are joined band by
  // band, so the set is still in band order here.
  std::vector<PvpPlayerData> set =
      pvp::PickByBands(filter, tuning, clientPvpData.pvpPoints, pool, [](const PvpPlayerData& p) { return p.pvpPoints; },
                       Prefixed(" Not enough targets fit the criteria!"));
  if (set.empty()) {
    engine::Log::Warning(Prefixed(" No valid targets found. Adding 5 randoms"));
    // With fewer than five different bots, as many as there are.
    std::vector<PvpPlayerData> distinct;
    for (const PvpPlayerData& p : pool) {
      if (!Holds(distinct, p)) distinct.push_back(p);
    }
    // The cap on different bots lets the loop below end: it rejects repeats, so asking for five
    // out of three different ones would never finish.
    const size_t count = std::min<size_t>(5, distinct.size());
    while (set.size() < count) {
      PvpPlayerData pick = ExtensionMethods::GetRandomElement(pool);
      if (!Holds(set, pick)) set.push_back(std::move(pick));
    }
  }
  const int spawnPoints = spawnPointsCount ? spawnPointsCount() : kDefaultSpawnPoints;
  if (static_cast<int>(set.size()) > spawnPoints) {
    // Each opponent needs a place of its own on the map.
    engine::Log::Warning(Prefixed(" " + std::to_string(set.size()) + " opponents for " + std::to_string(spawnPoints) +
                                  " map places: the rest are left out"));
    // Cuts from the end, so the later bands lose first. A count of zero or less empties the set
    // and skips the loop below.
    set.resize(static_cast<size_t>(std::max(0, spawnPoints)));
  }
  for (size_t i = 0; i < set.size(); ++i) {
    PvpPlayerData& entry = set[i];
    if (entry.playerName.empty()) {
      std::string code;
      entry.playerName = BotNameGenerator::GetRandomName(code);
    }
    // Looks only at entries before this one. Later ones still hold the 0 from GetBotAsPlayer,
    // which would make place 0 look taken.
    const auto taken = [&](int place) {
      for (size_t k = 0; k < i; ++k) {
        if (set[k].playerMapPositionIndex == place) return true;
      }
      return false;
    };
    int place = 0;
    // Redraws until a free place comes up. This ends because the cut above leaves no more entries
    // than places: with 3 of each, the last entry still has one free.
    do {
      place = engine::SharedRandom().Range(0, spawnPoints);
    } while (taken(place));
    entry.playerMapPositionIndex = place;
  }
  ExtensionMethods::Shuffle(set);
  return set;
}

void PVPManager::SetDailyPvpTargets(std::vector<PvpPlayerData> opponents, TargetsCallback onSuccessCallback,
                                    std::function<void()> onFaliureCallback) {
  SetDailyPvpTargetsAsync(std::move(opponents), std::move(onSuccessCallback), std::move(onFaliureCallback)).Forget();
}

// Parameters are taken by value because the coroutine must own them across the await; references
// to the caller's objects could dangle by then. A reply without success runs onFailure, while a
// throwing call or a missing service runs neither callback.
engine::Task<void> PVPManager::SetDailyPvpTargetsAsync(std::vector<PvpPlayerData> opponents, TargetsCallback onSuccess,
                                                       std::function<void()> onFailure) {
  // The manager may be destroyed during the await, so its members are touched only after this is
  // checked below.
  const engine::Ref<PVPManager> self = refAs<PVPManager>();
  const PlayerData* player = PlayerData::Instance();
  const std::shared_ptr<IBackendService> service = player ? player->BackendService() : nullptr;
  if (!service) {
    engine::Log::Error(Prefixed(" No backend service to store the daily opponents"));
    co_return;
  }
  engine::Log::Info(Prefixed(" Set Daily Pvp Targets request."));
  SetDailyPvpTargetsResponse reply;
  try {
    reply = co_await service->SetDailyPvpTargets(std::move(opponents));
  } catch (const std::exception&) {
    co_return;  // the service has reported the failed call; no callback runs
  }
  if (!reply.success) {
    engine::Log::Error(Prefixed(" Error setting Daily PVP Targets!"));
    if (onFailure) onFailure();
    co_return;
  }
  engine::Log::Info(Prefixed(" Set Daily Pvp Targets response."));
  // Passes the profile's set, not the reply's, and needs no living manager. The check of self
  // comes after it because the callback could destroy the manager too.
  if (onSuccess) onSuccess(PlayerProfile::pvpTargetsData);
  if (!self) co_return;
  // A separate copy: listeners get it by mutable reference, and their changes do not reach the
  // profile.
  std::vector<PvpPlayerData> stored = reply.pvpTargetsData.opponents;
  if (self->_newOpponentsNotificationWasLoaded) {
    self->ReportNewOpponents(stored);
  } else {
    self->LoadNewOpponentsNotification(stored);
  }
}

void PVPManager::LoadNewOpponentsNotification(std::vector<PvpPlayerData>& opponents) {
  if (const engine::GameObject* notification = _newOpponentsNotificationTemplate.get()) {
    engine::GameObject* parent = engine().Find("UIElements");
    // The template stays asleep; its copy wakes here, in time to hear the report below.
    engine().Instantiate(*notification, parent).SetActive(true);
  }
  // Set before listeners run and even without a template, so the copy is attempted once per
  // manager.
  _newOpponentsNotificationWasLoaded = true;
  ReportNewOpponents(opponents);
}

void PVPManager::ReportNewOpponents(std::vector<PvpPlayerData>& opponents) {
  if (!OnReportNewOpponents.empty()) OnReportNewOpponents.Invoke(opponents);
}

}  // namespace burrow
