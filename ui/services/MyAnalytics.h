#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "backend/records/PlayerItemReward.h"
#include "backend/records/PvpPlayerRecords.h"
#include "engine/Json.h"
#include "platform/Analytics.h"

namespace burrow {

struct Blueprints;
struct DwellerMoodData;
struct MissionChapterDataProgress;
struct MissionDataProgress;
struct UnitInfoData;

// The device's advertising id as the install-attribution client hands it over.
struct AdvertisingId {
  bool enabled = false;
  std::string type;
  std::string id;
};

// The items a consumed pack granted; reported as the JSON text of this record.
struct PackItemsContainer {
  std::vector<PlayerItemReward> items;
  BURROW_JSON_RECORD(PackItemsContainer, items)
};

// A consumed pack as the offer manager reports it.
struct PackAnalyticData {
  std::string packID;
  bool openedByButton = false;
  std::string timeRemaining;
  PackItemsContainer itemsContainer;
  std::vector<std::string> units;
  int HCGranted = 0;
  int SCGranted = 0;
  int FoodGranted = 0;
};

// The kinds of analytics events; an event is named after its member.
enum class AnalyticEvents : int32_t {
  notifications_enabled = 0,
  rewarded_video = 1,
  ftue = 2,
  player_level_up = 3,
  purchase_hc = 4,
  start_battle = 5,
  end_battle = 6,
  advertising_id = 7,
  error = 8,
  battle_units_equipment = 9,
  finished_battle = 10,
  dweller_mood_collected = 11,
  first_time_check_air_drop = 12,
  air_drop_claim = 13,
  mission_show_details = 14,
  mission_completed = 15,
  mission_claim_reward = 16,
  mission_chapter_completed = 17,
  mission_chapter_claim_reward = 18,
  fragments_completed = 19,
  missions_first_time = 20,
  missions_first_time_show = 21,
  revive_squad_team_unit = 22,
  speed_up_unit_fighter_training = 23,
  store_pack_purchased = 24,
  speed_up_unit_account_training = 25,
  speed_up_unit_food_training = 26,
  invasion_assigned = 27,
  pvp_battle_defense = 28,
  speed_up_unit_gunpowder_training = 29,
  powerup_used = 30,
};

// One parameter's value; an empty optional is "no value".
using AnalyticValue = std::variant<std::string, int32_t, int64_t, bool, std::optional<int32_t>>;
// Parameters in the order they were added; the order decides how they are cut into chunks.
using AnalyticParams = std::vector<std::pair<std::string, AnalyticValue>>;

// The one facade through which the game reports to analytics: each event goes to the
// engine's service (in chunks) and to the backend's player-event log (whole).
class MyAnalytics {
 public:
  MyAnalytics() = delete;

  // The most parameters of one engine event; longer sets go out in numbered chunks.
  static constexpr size_t kCapacityAnalyticsEngine = 10;

  static const std::string& GetEventName(AnalyticEvents eventType);

  // The engine service's text of a value: booleans "true"/"false", no value "".
  static std::string EngineText(const AnalyticValue& value);

  // Points the lower layers' reports (core/AnalyticsReports.h) at SetUserId, TrackAppStart
  // and TrackError; the app calls it when it starts.
  static void ConnectReports();

  static void SetUserId(const std::string& id);

  // The event "AppStart" without parameters, to the engine's service only.
  static void TrackAppStart();

  // A confirmed store purchase, to the engine's service only.
  static void TrackPurchase(const std::string& productId, double amount, const std::string& currency,
                            const std::string& receipt = {}, const std::string& signature = {});

  // Sends `params` to the engine's service as "<name>.0", "<name>.1", ... of at most
  // kCapacityAnalyticsEngine parameters each; an empty set sends nothing.
  static void TrackCustomEventEngine(const std::string& name, const platform::IAnalytics::Params& params);
  // The same for an event kind; null `params` sends the bare event name without parameters.
  static void TrackCustomEventEngine(AnalyticEvents eventType, const AnalyticParams* params);
  // One player event with all parameters to the backend's log, when signed in; the reply
  // and any error are dropped.
  static void TrackEventPlayfab(AnalyticEvents eventType, const AnalyticParams& data);

  // ---- the reporting operations: each sends its parameters to both sides unless noted
  static void TrackNotificationEnabled(bool en);
  static void TrackRewardedVideo(const std::string& type);
  static void TrackFTUE(int stepIndex, const std::string& stepName);
  static void TrackFtue(const std::string& name, const AnalyticParams* extra = nullptr);
  static void TrackLevelUp(int64_t level);
  static void TrackHCPurchase(const std::string& packId, int amount);
  static void TrackStartBattle(const std::string& battleId, const std::string& currentLocationUid,
                               const std::string& localPointUid, int cost, int explorersAmount, int explorersPower,
                               int enemiesAmount, int enemiesPower, const std::string& id_invasion,
                               const std::string& id_battle_invasion);
  static void TrackEndBattle(const std::string& battleId, bool wonBattle, const std::string& currentLocationUid,
                             const std::string& localPointUid, int survivors, int rewardSC, int rewardFood,
                             int rewardHC, int rewardGunpowder, const std::string& rewardItems,
                             int rewardWeaponsDurability, int rewardClothsDurability, int explorersPower,
                             int unitsRescued, const std::string& id_invasion, const std::string& id_battle_invasion,
                             const Blueprints& rewardBlueprints);
  // "error" with "error_origin", "error_type" and "error_message".
  static void TrackError(const std::string& origin, const std::string& type, const std::string& extraMessage);
  static void TrackBattleUnitsEquipment(const std::string& localPointUID, const UnitInfoData& dweller_0,
                                        const UnitInfoData& dweller_1);
  // To the backend's log only; never fails its caller.
  static void TrackAdvertisingId(const AdvertisingId& data);
  // Throws std::invalid_argument for a mood without its dweller.
  static void TrackDwellerMoodCollected(const DwellerMoodData& dwellerMood);
  static void TrackFirstTimeCheckAirDrop();
  static void TrackAirDropClaimRewards(const std::vector<std::string>& items);
  static void TrackFragmentsCompleted();
  static void TrackMissionFirstTime();
  static void TrackShowMissionDetails(const MissionDataProgress& mission, const std::string& missionDescription);
  static void TrackMissionCompleted(const std::string& chapterUID, const MissionDataProgress& mission,
                                    const std::string& missionDescription);
  // The amounts collected, as passed in.
  static void TrackMissionClaimReward(const std::string& chapterUID, const MissionDataProgress& mission,
                                      const std::string& missionDescription, int sc, int food, int hc);
  static void TrackMissionChapterCompleted(const MissionChapterDataProgress& chapter);
  // The amounts collected, as passed in.
  static void TrackMissionChapterClaimReward(const MissionChapterDataProgress& chapter, int sc, int food, int hc);
  static void TrackMissionFirstTimeShow(const MissionDataProgress& mission);
  static void TrackReviveSquadTeamUnit(const std::string& dwellerUID, int costHC);
  static void TrackSpeedUpFighterTrainingUnit(const std::string& dwellerUID, int newFighterLevel, int costHC);
  static void TrackSpeedUpAccountTrainingUnit(const std::string& dwellerUID, int newAccountLevel, int costHC);
  static void TrackSpeedUpFoodTrainingUnit(const std::string& dwellerUID, int newFoodLevel, int costHC);
  static void TrackSpeedUpGunpowderTrainingUnit(const std::string& dwellerUID, int newGunpowderLevel, int costHC);
  static void TrackInvasionAssigned(const std::string& id_invasion);
  // With the command center's level when its slot holds a room.
  static void TrackPackRewardsGranted(const PackAnalyticData& tSmartPackData);
  // The attacks made on the shelter while the player was away.
  static void TrackPvpBattleDefense(const std::vector<pvp::PvpPillagerData>& pillagers);
  static void TrackPowerupUsed(const std::string& idPowerup, const std::string& battleId,
                               const std::string& globalLocation, const std::string& localPoint, int explorers_power,
                               int enemies_power);

 private:
  // Both sides, as every reporting operation sends.
  static void Track(AnalyticEvents eventType, const AnalyticParams& params);
};

}  // namespace burrow
