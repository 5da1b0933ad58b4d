#pragma once

#include "backend/records/PvpPlayerRecords.h"
#include "backend/service/BackendServiceEvents.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace burrow {

// The raids on other players. So far the records that tune them, which come from the title
// data ("pvpOpponentsData"), the players' own raid records and the start.
class PVPManager : public engine::Component {
 public:
  // Starts PvP after the profile is loaded.
  void Init();

  using PvpSquadMember = pvp::PvpSquadMember;
  using PvpPillagerData = pvp::PvpPillagerData;
  using PvpResources = pvp::PvpResources;
  using PvpPlayerData = pvp::PvpPlayerData;
  using PvpDailyTargets = pvp::PvpDailyTargets;
  using PvpBotData = pvp::PvpBotData;
  using PvpOpponentFilter = pvp::PvpOpponentFilter;
  using FloatMinMax = pvp::FloatMinMax;
  using BeAttackedConfig = pvp::BeAttackedConfig;
  using PvpOpponentsData = pvp::PvpOpponentsData;

  // The player's raid record after the server stored a new one (the profile holds it already).
  static inline engine::Event<PvpPlayerData&>& OnClientPvpDataUpdated = BackendServiceEvents::OnClientPvpDataUpdated;
};

}  // namespace burrow
