#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/records/CatalogSkill.h"
#include "backend/records/EnemyData.h"
#include "backend/records/GameUiTypes.h"
#include "backend/records/PvpPlayerRecords.h"
#include "backend/records/TitleDataRecordsWorld.h"
#include "backend/service/BackendServiceEvents.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "pvp/EloRatingSystem.h"

namespace burrow {

struct PointLocationData;
struct PlayerLeaderboardEntry;  // a server row

// The raids on other players: the rating, the opponent squad's enemy definitions, the
// player's own raid record kept current on the server, the penalty of a raid cut off by the
// app's end, and the settlement of a raid when its battle ends. The server decides every
// change of points and soft currency; the client proposes and reports.
class PVPManager : public engine::Component {
 public:
  static constexpr const char* ClassName = "<color=red>PvpManager</color>";
  static constexpr const char* pvpGlobalLocationUID = "global_location_6";
  static constexpr const char* pvpLocalPointUid = "local_point_pvp";
  static constexpr const char* pvpEnemyDataUid = "enemy_pvp";
  // Stored preference: the loss a raid under way would cost (zero or negative).
  static constexpr const char* pvpPointsLostOnDC = "pvpStartBattlePoints";
  // The opponent squad's places in a raid battle.
  static constexpr int kPvpEnemiesCount = 6;
  static constexpr const char* kPvpEnemyId = pvpEnemyDataUid;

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

  static PVPManager* Instance() { return _instance.get(); }

  // The raids' rating system, with the title data's factors once Init has run.
  EloRatingSystem elo;
  const EloRatingSystem& Elo() const { return elo; }

  bool IsPvpUnlocked() const { return _isPvpUnlocked; }
  void SetPvpUnlocked(bool unlocked);
  // The PvP screen is open; world-map locations ignore taps meanwhile.
  bool IsOpen = false;
  bool IsInitialised() const { return _isInit; }
  bool IsProcessingEndBattle() const { return _isProcessingEndBattle; }

  // The PvP screen asks to be shown, with the player's up-to-date record.
  static inline engine::Event<PvpPlayerData&> OpenPvpScreenUI;
  // The player's raid record after the server stored a new one (the profile holds it already).
  static inline engine::Event<PvpPlayerData&>& OnClientPvpDataUpdated = BackendServiceEvents::OnClientPvpDataUpdated;
  static inline engine::Event<> OnPvpUnlockedVariableChanged;
  // The attacks on the shelter while the game was away, for their report.
  static inline engine::Event<PvpResources&> OpenPillageReportUI;

  // ---- start-up and the own record

  // Starts PvP after the profile is loaded: the rating, the opponent squad's definitions, the
  // attacks while away and the own record (only once the PvP tutorial is completed).
  void Init();
  // After the attacks while away were accepted: the penalty of an interrupted raid, the
  // record's send.
  void OnInitComplete();
  // The player's record from the live game: the first barracks' squad, level, pillageable SC.
  PvpPlayerData GetUpToDateClientPvpData(int pvpPoints) const;
  // Proposes the own record unless it equals the stored one; a negative override keeps the
  // stored points.
  void SendClientPvpDataToServer(int overridePvpPoints);
  // Sends the record with these points whatever the stored one holds. Developer use only.
  void DebugResetPlayerPvpPoints(int goalPoints);
  // The simulated attackers of the player's shelter while the game was away.
  std::vector<PvpPillagerData> GetBotPillagers(const PvpPlayerData& defenderPvpData);
  // The attacks made while away, settled with the server; `onComplete` after its success.
  void ProcessOfflinePvpBattles(std::vector<PvpPillagerData> pillagers, std::function<void()> onComplete);
  // The attackers' bot ids: the banding of today's opponents over (id, points) in that order.
  std::vector<std::string> GetTodaysTargetsIds(const PvpPlayerData& clientPvpData,
                                               const std::vector<std::pair<std::string, int>>& possiblePvpTargets);
  // One attacker: the bot with its Elo change against the target, and the plunder of a win.
  PvpPillagerData GetBotAsPillager(const PvpBotData& bot, const PvpPlayerData& targetPvpData, bool didWin);
  // The bot as an attacker before the raid: a fresh name, its points scaled, nothing won.
  static PvpPillagerData BotAsPillager(const PvpBotData& bot, const PvpOpponentsData& tuning);
  // The server settled the attacks while away: its change of the player's points.
  static inline engine::Event<int> OnOfflineBattlesSettled;

  // ---- the leaderboard

  using PlayerLeaderboardEntry = pvp::PlayerLeaderboardEntry;
  using GetLeaderboardsResponse =
      std::function<void(std::vector<PlayerLeaderboardEntry>& topPlayerLeaderboard,
                         std::vector<PlayerLeaderboardEntry>& aroundPlayerLeaderboard)>;
  // The panel's request: dropped while one is in flight (that callback never comes).
  void GetLeaderboards(GetLeaderboardsResponse callback);
  void GetPvpLeaderboard(GetLeaderboardsResponse onSuccessCallback, std::function<void()> onErrorCallback);
  // Both lists filled from the bot pool with generated names. Developer use only.
  void BuildFakeLeaderboardsWithBots();
  // The server's two lists as one ranking, renumbered and split again (top, around).
  static void MergeLeaderboards(const std::vector<::burrow::PlayerLeaderboardEntry>& topRows,
                                const std::vector<::burrow::PlayerLeaderboardEntry>& aroundRows, int topCount,
                                const std::string& playerId, std::vector<PlayerLeaderboardEntry>& top,
                                std::vector<PlayerLeaderboardEntry>& around);
  std::vector<PlayerLeaderboardEntry> leaderboardTopPlayers;
  std::vector<PlayerLeaderboardEntry> leaderboardAroundPlayer;
  bool IsFetchingLeaderboards() const { return isFetchingLeaderboards; }

  // ---- today's opponents

  using TargetsCallback = std::function<void(PvpDailyTargets&)>;
  // The current set through `callback`: the stored one until it expires (or is empty), else a
  // new one chosen and stored.
  void GetDailyTargets(TargetsCallback callback);
  // Chooses a set for the stored own record from the bots and proposes it to the server.
  void AssignNewPvpTargets(TargetsCallback onSuccessCallback, std::function<void()> onFaliureCallback);
  // The set for a player: the bands of the filter of its level, named, placed, shuffled.
  std::vector<PvpPlayerData> GetTodaysTargets(const PvpPlayerData& clientPvpData,
                                              const std::vector<PvpPlayerData>& possiblePvpTargets);
  void SetDailyPvpTargets(std::vector<PvpPlayerData> opponents, TargetsCallback onSuccessCallback,
                          std::function<void()> onFaliureCallback);
  // Every pool bot as an opponent (its own random points and soft currency), in pool order.
  static std::vector<PvpPlayerData> GetBotsAsPlayers(const PvpOpponentsData& tuning);
  static PvpPlayerData GetBotAsPlayer(const PvpBotData& bot, const PvpOpponentsData& tuning);
  // The filter of a level; an empty one, with an error, when the level has none.
  static PvpOpponentFilter GetOpponentFilter(const PvpOpponentsData& tuning, int playerLevel);
  // A scale drawn between the two ends (min × (1 − r) + max × r).
  static float GetRandom(const FloatMinMax& range);
  void LoadNewOpponentsNotification(std::vector<PvpPlayerData>& opponents);
  void ReportNewOpponents(std::vector<PvpPlayerData>& opponents);
  // Assigns a new set without callbacks. Developer use only.
  void DebugReassignPvpTargets() { AssignNewPvpTargets(nullptr, nullptr); }

  static inline engine::Event<std::vector<PvpPlayerData>&> OnReportNewOpponents;
  // Set in the scene: the new-opponents notification, made under "UIElements" on the first
  // stored set.
  engine::Ref<engine::GameObject> _newOpponentsNotificationTemplate;
  bool NewOpponentsNotificationWasLoaded() const { return _newOpponentsNotificationWasLoaded; }
  // The PvP map's spawn points; the map sets it. A set holds at most that many opponents.
  std::function<int()> spawnPointsCount;
  static constexpr int kDefaultSpawnPoints = 10;

  // ---- a raid

  void OpenPvpScreen();
  // A battle starts: on a raid, stores the loss it would cost should the app end meanwhile.
  void OnPvpBattleStart(int battleTime);
  // A battle ended: on a raid, settles it with the server.
  void ProcessPvpBattle(bool battleWon);

  // ---- the opponent squad as enemies

  // Six fresh copies of "enemy_pvp"; none, with an error, when the assets lack it.
  void SetupPvpEnemies();
  const std::vector<std::shared_ptr<EnemyData>>& PvpEnemies() const { return _pvpEnemies; }
  // Each member as an enemy definition and an enemy entry, in order; both none, with an
  // error, for an empty squad. Members past the six places are warned about and dropped.
  void GetSquadAsEnemies(const std::vector<PvpSquadMember>& squad, std::optional<std::vector<EnemyData>>& enemyDataList,
                         std::optional<std::vector<titledata::LocalPointEnemy>>& localPointEnemyList);
  // Place i marked with the member's weapon and outfit; none, with an error, without places.
  std::shared_ptr<EnemyData> GetPvpEnemy(const PvpSquadMember& member, int i);
  static titledata::LocalPointEnemy GetLocalPointEnemy(const PvpSquadMember& member);
  static int GetSquadPower(const std::vector<PvpSquadMember>& squad);
  static int GetSquadMemberPower(const PvpSquadMember& member);
  static int CalculateMaxHealth(const PvpSquadMember& member);
  static int CalculateDPS(const PvpSquadMember& member);
  static int CalulateSkillPower(const PvpSquadMember& member);
  static std::optional<std::vector<titledata::EnemyStat>> GetStatsFromItems(const PvpSquadMember& member);
  static std::vector<catalog::Skill> GetSkillsFromItems(const PvpSquadMember& member);
  // The raid's cost by the opponent's level (the level is the index; past the table, the
  // last cost).
  static int GetCostOfBattlePerTargetLevel(int targetLevel);
  static int GetCostOfBattle(const PvpPlayerData& opponent) { return GetCostOfBattlePerTargetLevel(opponent.playerLevel); }

  // ---- the change triggers

  void HandleOnBarracksDwellersHasChanged();
  void HandleDwellerEquipmentChanged();
  void HandleSoftCurrencyChanged();
  void HandleScreenHasChanged(ScreenType screen);
  void HandlePlayerLevelChanged(int level);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Task<void> SendClientPvpDataAsync(PvpPlayerData record, bool debug);
  engine::Task<void> SetDailyPvpTargetsAsync(std::vector<PvpPlayerData> opponents, TargetsCallback onSuccess,
                                             std::function<void()> onFailure);
  engine::Task<void> ProcessPvpBattleAsync(std::string targetId, bool battleWon, EloRatingSystem::EloInfo eloInfo);
  engine::Task<void> GetPvpLeaderboardAsync(GetLeaderboardsResponse onSuccess, std::function<void()> onError);
  engine::Task<void> ProcessOfflinePvpBattlesAsync(std::vector<PvpPillagerData> pillagers,
                                                   std::function<void()> onComplete);
  // The world map's current battle point when it is a raid's.
  static const PointLocationData* CurrentPvpPoint();
  void SendForAChange();
  engine::Routine SendAfterThisFrame();

  static inline engine::Ref<PVPManager> _instance;
  std::vector<std::shared_ptr<EnemyData>> _pvpEnemies;
  bool _isInit = false;
  bool _isPvpUnlocked = false;
  bool _isProcessingEndBattle = false;
  bool _newOpponentsNotificationWasLoaded = false;
  bool isFetchingLeaderboards = false;
};

}  // namespace burrow
