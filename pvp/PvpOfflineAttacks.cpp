#include <string>
#include <utility>
#include <vector>

#include "pvp/PVPManager.h"

namespace burrow {

std::vector<PVPManager::PvpPillagerData> PVPManager::GetBotPillagers(const PvpPlayerData&) {
  // No attacks are planned while the game is away yet, so none comes due.
  return {};
}

std::vector<std::string> PVPManager::GetTodaysTargetsIds(const PvpPlayerData&,
                                                         const std::vector<std::pair<std::string, int>>&) {
  return {};
}

PVPManager::PvpPillagerData PVPManager::GetBotAsPillager(const PvpBotData& bot, const PvpPlayerData&, bool didWin) {
  PvpPillagerData pillager = BotAsPillager(bot, {});
  pillager.didWin = didWin;
  return pillager;
}

PVPManager::PvpPillagerData PVPManager::BotAsPillager(const PvpBotData& bot, const PvpOpponentsData&) {
  PvpPillagerData pillager;
  pillager.id = bot.id;
  return pillager;
}

}  // namespace burrow
