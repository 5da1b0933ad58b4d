#pragma once

#include <memory>
#include <vector>

#include "backend/records/EnemyData.h"
#include "backend/records/PvpPlayerRecords.h"
#include "backend/service/BackendServiceEvents.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "pvp/EloRatingSystem.h"

namespace burrow {

// The raids on other players. So far the records that tune them, which come from the title
// data ("pvpOpponentsData"), the players' own raid records and the start.
class PVPManager : public engine::Component {
 public:
  // The opponent squad's places in a raid battle.
  static constexpr int kPvpEnemiesCount = 6;
  static constexpr const char* kPvpEnemyId = "enemy_pvp";

  static PVPManager* Instance() { return _instance.get(); }
  // The raids' rating system, with the title data's factors once Init has run.
  EloRatingSystem elo;

  // Starts PvP after the profile is loaded: builds the opponent squad's definitions.
  void Init();
  // Six fresh copies of "enemy_pvp"; none, with an error, when the assets lack it.
  void SetupPvpEnemies();
  // Marks one copy per member of the opponent's squad, in order, with its weapon and
  // armour; the copies are built first when they are not yet.
  void SetOpponentSquad(const std::vector<pvp::PvpSquadMember>& aSquad);
  const std::vector<std::shared_ptr<EnemyData>>& PvpEnemies() const { return _pvpEnemies; }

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

 protected:
  void Awake() override { _instance = refAs<PVPManager>(); }

 private:
  static inline engine::Ref<PVPManager> _instance;
  std::vector<std::shared_ptr<EnemyData>> _pvpEnemies;
};

}  // namespace burrow
