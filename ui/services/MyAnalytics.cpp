/*
 * Turns game happenings into named analytics events and sends them to the engine's analytics
 * service and to the backend's player events. A typical reporting method builds a list of keys and
 * typed values and hands it to Track, which passes it to two senders. The engine sender turns
 * values into text and splits long lists into numbered events; the backend sender keeps the value
 * types as JSON and needs a logged-in client. Sends run inside Guarded, so a throwing send ends as
 * a log line, while lookups made to fill the list run before it, in the caller's path. Totals are
 * read from PlayerProfile and PlayerData at the moment of the call. ConnectReports must run before
 * reports raised through the AnalyticsReports hooks can arrive here.
 */
#include "ui/services/MyAnalytics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "backend/records/CraftingTypes.h"
#include "backend/records/DwellerMoodData.h"
#include "backend/records/MissionProgress.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/records/UnitInfoData.h"
#include "core/AnalyticsReports.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "ui/services/AdjustManager.h"
#include "platform/BackendClient.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "ui/services/ItemTemplateLookup.h"

namespace burrow {

namespace {
// Reporting never breaks the caller: analytics often runs on a failure path already.
template <class F>
void Guarded(const char* what, F&& send) {
  // Runs the callable at once on the caller's thread, so lambdas passed in may capture locals by
  // reference. Only what happens inside the callable is covered; arguments computed before the
  // call are not.
  try {
    send();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("MyAnalytics: ") + what + " failed: " + e.what());
  } catch (...) {
    // Catches what does not derive from std::exception, which carries no text to log. Without this
    // branch such a throw would still reach the caller.
    engine::Log::Warning(std::string("MyAnalytics: ") + what + " failed");
  }
}

// Indexed by the numeric value of AnalyticEvents, so the order here must match the enum: value 2
// gives "ftue". A new name goes at the position of its enum value, and the size must grow with it.
// Too many names fail to compile, but too few leave null pointers at the end, which GetEventName
// would then turn into strings.
constexpr std::array<const char*, 31> kEventNames = {
    "notifications_enabled",
    "rewarded_video",
    "ftue",
    "player_level_up",
    "purchase_hc",
    "start_battle",
    "end_battle",
    "advertising_id",
    "error",
    "battle_units_equipment",
    "finished_battle",
    "dweller_mood_collected",
    "first_time_check_air_drop",
    "air_drop_claim",
    "mission_show_details",
    "mission_completed",
    "mission_claim_reward",
    "mission_chapter_completed",
    "mission_chapter_claim_reward",
    "fragments_completed",
    "missions_first_time",
    "missions_first_time_show",
    "revive_squad_team_unit",
    "speed_up_unit_fighter_training",
    "store_pack_purchased",
    "speed_up_unit_account_training",
    "speed_up_unit_food_training",
    "invasion_assigned",
    "pvp_battle_defense",
    "speed_up_unit_gunpowder_training",
    "powerup_used",
};

// Keeps the type of each value for the JSON body, so a number stays a number and a bool stays a
// bool, unlike EngineText, which flattens them to text.
engine::json::Value BackendValue(const AnalyticValue& value) {
  return std::visit(
      [](const auto& v) -> engine::json::Value {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::optional<int32_t>>) {
          // An empty optional becomes JSON null, so the key still appears in the event body.
          return v ? engine::json::Value(*v) : engine::json::Value(nullptr);
        } else {
          return engine::json::Value(v);
        }
      },
      value);
}

// Items are not escaped, so one that contains a comma reads as two. An empty list gives an empty
// string.
std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) {
    // The test looks at the text so far, not at the position: {"a", "", "b"} gives "a,,b", while
    // {"", "a"} gives just "a".
    if (!out.empty()) out += ",";
    out += item;
  }
  return out;
}

std::string LowerCase(std::string text) {
  // std::tolower is undefined for negative values other than EOF, and plain char may be signed, so
  // each character passes through unsigned char first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Matches on the enum's text name, with exact case, because the currency records store their
// rarity as a string. Several records of one rarity add up: amounts 2 and 3 give 5. No match gives
// 0.
int BlueprintAmount(const Blueprints& blueprints, ItemData::ItemRarity rarity) {
  const std::string name = engine::json::EnumName(rarity);
  int amount = 0;
  for (const auto& currency : blueprints.blueprintCurrencies) {
    if (currency.rarity == name) amount += currency.amount;
  }
  return amount;
}

// The invasion configuration's level; no value outside an invasion.
std::optional<int32_t> InvasionLevel(const std::string& id_invasion) {
  // Returning here keeps the configuration lookup from running with an empty id, which is what
  // battles outside an invasion pass in.
  if (id_invasion.empty()) return std::nullopt;
  return TitleData::invasionEventData.GetInvasionEventConfig(id_invasion).level;
}

// The progress copy held by the player data; a zero record (with a warning) before the
// game scene has one.
profile::PlayerProgressData ProgressCopy() {
  if (const PlayerData* data = PlayerData::Instance()) return data->PlayerProgressData();
  // The report still goes out with zeros in place of the stored amounts, so the warning is the
  // only sign that those totals are not real.
  engine::Log::Warning("MyAnalytics: no PlayerData for the battle totals");
  return {};
}

// Rounds towards negative infinity, not towards zero: 100.7 becomes 100 and -0.5 becomes -1. The
// value must fit in 32 bits, since the cast is undefined beyond that.
int32_t Floor(float value) { return static_cast<int32_t>(std::floor(value)); }

// The reward's amounts of "SC", "FOOD" and "HC" and its items, under `prefix` + "_sc",
// "_food", "_hc" and "_items".
void AddReward(AnalyticParams& params, const std::string& prefix, const PlayerMissionReward& reward) {
  // The int32_t braces pick the variant's 32-bit alternative explicitly and make the compiler
  // refuse a narrowing conversion. The same form is used for integers throughout the reports.
  params.emplace_back(prefix + "_sc", int32_t{ResourceRewardAmount(reward, "SC")});
  params.emplace_back(prefix + "_food", int32_t{ResourceRewardAmount(reward, "FOOD")});
  params.emplace_back(prefix + "_hc", int32_t{ResourceRewardAmount(reward, "HC")});
  params.emplace_back(prefix + "_items", Joined(reward.items));
}

// The level of the room in the command center's slot; none while the slot holds no room.
std::optional<int32_t> CommandCenterLevel() {
  const PlayerData* data = PlayerData::Instance();
  // Each step tolerates a missing predecessor: without player data there are no managers, and
  // without managers there is no room, so the result is simply empty before the scene is ready.
  GameSceneManagers* managers = data ? data->SceneManagers() : nullptr;
  const ZizerizModuleData* room = managers ? managers->GetZizerizModuleDataByUID("zizeriz_module_0_0") : nullptr;
  if (!room) return std::nullopt;
  return room->CurrentLevel;
}
}  // namespace

// Returns a reference to static storage, so callers may hold on to it, and its c_str() stays valid
// as a label for Guarded.
const std::string& MyAnalytics::GetEventName(AnalyticEvents eventType) {
  // Built once, on the first call; later calls only index into it.
  static const auto names = [] {
    std::array<std::string, kEventNames.size()> out;
    for (size_t i = 0; i < kEventNames.size(); ++i) out[i] = kEventNames[i];
    return out;
  }();
  static const std::string unknown = "unknown";
  // A negative enum value wraps to a huge index here, so the single upper bound check below sends
  // it to "unknown" as well.
  const auto index = static_cast<size_t>(eventType);
  return index < names.size() ? names[index] : unknown;
}

// The engine side takes text only: true becomes "true", 5 becomes "5", and an empty optional
// becomes an empty string where the backend gets null.
std::string MyAnalytics::EngineText(const AnalyticValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<V, bool>) {
          return v ? "true" : "false";
        } else if constexpr (std::is_same_v<V, std::optional<int32_t>>) {
          return v ? std::to_string(*v) : std::string();
        } else {
          return std::to_string(v);
        }
      },
      value);
}

// Fills the hooks through which core code reports without including this class. Calling it again
// just assigns the same handlers once more.
void MyAnalytics::ConnectReports() {
  AnalyticsReports::setUserId = &MyAnalytics::SetUserId;
  AnalyticsReports::appStart = &MyAnalytics::TrackAppStart;
  AnalyticsReports::error = &MyAnalytics::TrackError;
  // The attribution client is initialized with the player id, so this can only happen once sign-in
  // has produced one.
  AnalyticsReports::signedIn = [](const std::string& playerId) {
    AdjustManager::Use([&](AdjustManager& attribution) { attribution.Initialize(playerId); });
  };
}

void MyAnalytics::SetUserId(const std::string& id) {
  Guarded("SetUserId", [&] { platform::Analytics::Current().SetUserId(id); });
}

// Goes to the engine service alone and under a literal name, as it has no entry in kEventNames.
// TrackPurchase likewise bypasses Track and uses the service's transaction call.
void MyAnalytics::TrackAppStart() {
  Guarded("AppStart", [] { platform::Analytics::Current().CustomEvent("AppStart", {}); });
}

void MyAnalytics::TrackPurchase(const std::string& productId, double amount, const std::string& currency,
                                const std::string& /*receipt*/, const std::string& /*signature*/) {
  Guarded("Purchase", [&] { platform::Analytics::Current().Transaction(productId, amount, currency); });
}

void MyAnalytics::TrackCustomEventEngine(const std::string& name, const platform::IAnalytics::Params& params) {
  Guarded(name.c_str(), [&] {
    platform::IAnalytics& analytics = platform::Analytics::Current();
    platform::IAnalytics::Params chunk;
    int counter = 0;
    for (const auto& param : params) {
      chunk.push_back(param);
      // A full chunk is sent at once and the counter moves on, so the next chunk gets a fresh
      // suffix.
      if (chunk.size() == kCapacityAnalyticsEngine) {
        analytics.CustomEvent(name + "." + std::to_string(counter++), chunk);
        chunk.clear();
      }
    }
    // Sends the remainder. When the count is an exact multiple of the capacity the chunk is
    // already empty, and the check avoids a trailing event without parameters.
    if (!chunk.empty()) analytics.CustomEvent(name + "." + std::to_string(counter), chunk);
  });
}

void MyAnalytics::TrackCustomEventEngine(AnalyticEvents eventType, const AnalyticParams* params) {
  const std::string& name = GetEventName(eventType);
  // A null pointer means an event without parameters, sent once under its bare name with no
  // numeric suffix. A list, by contrast, goes through the splitting overload.
  if (!params) {
    Guarded(name.c_str(), [&] { platform::Analytics::Current().CustomEvent(name, {}); });
    return;
  }
  platform::IAnalytics::Params texts;
  texts.reserve(params->size());
  for (const auto& [key, value] : *params) texts.emplace_back(key, EngineText(value));
  TrackCustomEventEngine(name, texts);
}

// Sends one event with all parameters in a single body; no splitting is done on this side.
void MyAnalytics::TrackEventPlayfab(AnalyticEvents eventType, const AnalyticParams& data) {
  Guarded("TrackEventPlayfab", [&] {
    platform::IBackendClient* client = platform::BackendClient::Current();
    // Without a logged-in client the event is dropped, not queued, so anything reported before
    // login reaches the engine service only.
    if (!client || !client->IsClientLoggedIn()) return;
    platform::WriteEventRequest request;
    request.eventName = GetEventName(eventType);
    // Assignment by key means that a key occurring twice keeps its last value here, whereas the
    // engine side receives both entries.
    for (const auto& [key, value] : data) request.body[key] = BackendValue(value);
    // Both callbacks are empty: the call is fire and forget, and an error answered by the backend
    // is neither logged nor retried.
    client->WritePlayerEvent(request, [](const platform::EmptyResult&) {}, [](const platform::BackendError&) {});
  });
}

// The two sends are guarded separately, so an exception from the engine service does not keep the
// event from the backend.
void MyAnalytics::Track(AnalyticEvents eventType, const AnalyticParams& params) {
  TrackCustomEventEngine(eventType, &params);
  TrackEventPlayfab(eventType, params);
}

// ---------------------------------------------------------------- reporting operations

void MyAnalytics::TrackNotificationEnabled(bool en) {
  Track(AnalyticEvents::notifications_enabled, {{"notif_enabled", en}});
}

void MyAnalytics::TrackRewardedVideo(const std::string& type) {
  Track(AnalyticEvents::rewarded_video, {{"type", type}});
  // The attribution client gets the same ad type as an impression, in addition to the two regular
  // destinations.
  AdjustManager::Use([&](AdjustManager& attribution) { attribution.TrackAdImpression(type); });
}

void MyAnalytics::TrackFTUE(int stepIndex, const std::string& stepName) {
  Track(AnalyticEvents::ftue, {{"FTUEStep", int32_t{stepIndex}}, {"FTUEStepDescription", stepName}});
}

// Shares the "ftue" event with TrackFTUE but uses other keys: this one sends "name" plus optional
// extras, the other a step index and description. Whoever reads the event must expect both shapes.
void MyAnalytics::TrackFtue(const std::string& name, const AnalyticParams* extra) {
  AnalyticParams params = {{"name", name}};
  // Extras follow the name, so an extra that is itself called "name" would replace it in the
  // backend body.
  if (extra) params.insert(params.end(), extra->begin(), extra->end());
  Track(AnalyticEvents::ftue, params);
}

void MyAnalytics::TrackLevelUp(int64_t level) { Track(AnalyticEvents::player_level_up, {{"level", level}}); }

void MyAnalytics::TrackHCPurchase(const std::string& packId, int amount) {
  Track(AnalyticEvents::purchase_hc, {{"pack_id", packId}, {"hc_earn", int32_t{amount}}});
}

// The totals describe the player just after paying for the battle, which relies on the call coming
// before the cost is taken from the stored food.
void MyAnalytics::TrackStartBattle(const std::string& battleId, const std::string& currentLocationUid,
                                   const std::string& localPointUid, int cost, int explorersAmount,
                                   int explorersPower, int enemiesAmount, int enemiesPower,
                                   const std::string& id_invasion, const std::string& id_battle_invasion) {
  const profile::PlayerProgressData progress = ProgressCopy();
  // The food total subtracts first and rounds afterwards: 120.7 food and a cost of 20 give 100.
  // With the zero record from ProgressCopy, a cost of 15 is reported as -15. The invasion level
  // stays in the list even when it is empty.
  Track(AnalyticEvents::start_battle, {
                                          {"battle_id", battleId},
                                          {"current_location_uid", currentLocationUid},
                                          {"local_point_uid", localPointUid},
                                          {"battle_cost", int32_t{cost}},
                                          {"explorers_amount", int32_t{explorersAmount}},
                                          {"explorers_power", int32_t{explorersPower}},
                                          {"enemies_amount", int32_t{enemiesAmount}},
                                          {"enemies_power", int32_t{enemiesPower}},
                                          {"id_invasion", id_invasion},
                                          {"id_battle_invasion", id_battle_invasion},
                                          {"total_sc", int32_t{PlayerProfile::sc}},
                                          {"total_hc", int32_t{PlayerProfile::hc}},
                                          {"total_food", Floor(progress.foodAmount - static_cast<float>(cost))},
                                          {"level_invasion", InvasionLevel(id_invasion)},
                                      });
}

// Sends the rewards under "earn_" keys and the resulting holdings under "total_" keys. The earned
// amounts are reported as passed in, whatever the outcome; only the totals depend on wonBattle.
void MyAnalytics::TrackEndBattle(const std::string& battleId, bool wonBattle, const std::string& currentLocationUid,
                                 const std::string& localPointUid, int survivors, int rewardSC, int rewardFood,
                                 int rewardHC, int rewardGunpowder, const std::string& rewardItems,
                                 int rewardWeaponsDurability, int rewardClothsDurability, int explorersPower,
                                 int unitsRescued, const std::string& id_invasion,
                                 const std::string& id_battle_invasion, const Blueprints& rewardBlueprints) {
  AnalyticParams params = {
      {"battle_id", battleId},
      {"won_battle", wonBattle},
      {"current_location_uid", currentLocationUid},
      {"local_point_uid", localPointUid},
      {"survivors", int32_t{survivors}},
      {"earn_sc", int32_t{rewardSC}},
      {"earn_food", int32_t{rewardFood}},
      {"earn_hc", int32_t{rewardHC}},
      {"earn_gunpowder", int32_t{rewardGunpowder}},
  };
  // One key per rarity, built from the lower-cased enum name, so an addition to blueprintRarities
  // adds both an "earn_blueprint_" and a "total_blueprint_" key without further changes.
  for (const auto rarity : crafting::blueprintRarities) {
    params.emplace_back("earn_blueprint_" + LowerCase(engine::json::EnumName(rarity)),
                        int32_t{BlueprintAmount(rewardBlueprints, rarity)});
  }
  // A lost battle brings nothing home: its totals are the amounts before it.
  const int won = wonBattle ? 1 : 0;
  const profile::PlayerProgressData progress = ProgressCopy();
  const PlayerData* data = PlayerData::Instance();
  // The sums expect stored amounts that do not yet contain the reward. If it were credited before
  // this call, a win would count it twice.
  params.emplace_back("total_sc", int32_t{PlayerProfile::sc + won * rewardSC});
  params.emplace_back("total_hc", int32_t{PlayerProfile::hc + won * rewardHC});
  // Only the stored amount is fractional, so it is rounded down before the whole-number reward is
  // added: 120.7 plus 30 gives 150.
  params.emplace_back("total_food", int32_t{Floor(progress.foodAmount) + won * rewardFood});
  params.emplace_back("total_gunpowder", int32_t{Floor(progress.gunpowderAmount) + won * rewardGunpowder});
  for (const auto rarity : crafting::blueprintRarities) {
    // Without player data the held amount counts as 0, in line with the zero record used for food
    // and gunpowder.
    const int held = data ? data->GetBlueprintCurrencyByType(rarity) : 0;
    params.emplace_back("total_blueprint_" + LowerCase(engine::json::EnumName(rarity)),
                        int32_t{held + won * BlueprintAmount(rewardBlueprints, rarity)});
  }
  params.emplace_back("earn_items", rewardItems);
  params.emplace_back("weapons_durability", int32_t{rewardWeaponsDurability});
  params.emplace_back("cloths_durability", int32_t{rewardClothsDurability});
  params.emplace_back("explorers_power", int32_t{explorersPower});
  params.emplace_back("units_rescued", int32_t{unitsRescued});
  params.emplace_back("id_invasion", id_invasion);
  params.emplace_back("id_battle_invasion", id_battle_invasion);
  params.emplace_back("level_invasion", InvasionLevel(id_invasion));
  Track(AnalyticEvents::end_battle, params);
}

// Also serves as the handler of AnalyticsReports::error. If sending it throws, Guarded answers
// with a log line rather than another error report, so the failure does not feed itself.
void MyAnalytics::TrackError(const std::string& origin, const std::string& type, const std::string& extraMessage) {
  Track(AnalyticEvents::error, {{"error_origin", origin}, {"error_type", type}, {"error_message", extraMessage}});
}

// Reports clothing, weapon and health for exactly two dwellers, with the keys told apart by the
// prefixes "dweller_0" and "dweller_1".
void MyAnalytics::TrackBattleUnitsEquipment(const std::string& localPointUID, const UnitInfoData& dweller_0,
                                            const UnitInfoData& dweller_1) {
  const auto& lookup = ItemTemplateLookup::byInstanceId;
  const auto templateId = [&](const std::string& instanceId) -> std::string {
    // An unconnected lookup and an unknown instance id end the same way, in the placeholder text
    // below, so the event does not tell the two apart. Testing the function first matters because
    // calling an empty std::function throws.
    const auto found = lookup ? lookup(instanceId) : std::nullopt;
    return found ? found->ID : std::string("not found item data");
  };
  AnalyticParams params = {{"local_point_uid", localPointUID}};
  // The pairs carry pointers so that the unit records are not copied into the temporary list,
  // which copies its elements.
  for (const auto& [prefix, dweller] : {std::pair<const char*, const UnitInfoData*>{"dweller_0", &dweller_0},
                                        std::pair<const char*, const UnitInfoData*>{"dweller_1", &dweller_1}}) {
    const std::string p = prefix;
    params.emplace_back(p + "_cloth", dweller->ClothEquippedUID);
    params.emplace_back(p + "_cloth_item_data", templateId(dweller->ClothEquippedUID));
    params.emplace_back(p + "_weapon", dweller->WeaponEquippedUID);
    params.emplace_back(p + "_weapon_item_data", templateId(dweller->WeaponEquippedUID));
    params.emplace_back(p + "_health", int32_t{dweller->Health});
    params.emplace_back(p + "_max_health", int32_t{dweller->MaxHealth});
  }
  Track(AnalyticEvents::battle_units_equipment, params);
  engine::Log::Info("<b>TRACK EVENT</b>: BATTLE UNITS EQUIPMENT, local point uid: " + localPointUID);
}

// Calls the backend sender directly instead of Track, so the id does not go to the engine's
// analytics service.
void MyAnalytics::TrackAdvertisingId(const AdvertisingId& data) {
  // TrackEventPlayfab guards its own send, but the parameter list is built before it is entered;
  // this outer block covers that step too.
  try {
    TrackEventPlayfab(AnalyticEvents::advertising_id, {{"advertising_id", data.id}, {"advertising_type", data.type}});
  } catch (...) {
    // The attribution client reports from its own callbacks: nothing may reach it.
  }
}

// Needs a mood with its dweller attached. The check throws to the caller before anything is sent,
// because both reported ids are read through that pointer.
void MyAnalytics::TrackDwellerMoodCollected(const DwellerMoodData& dwellerMood) {
  if (!dwellerMood.DwellerData) throw std::invalid_argument("TrackDwellerMoodCollected: the mood has no dweller");
  Track(AnalyticEvents::dweller_mood_collected,
        {{"dweller_uid", dwellerMood.DwellerData->UID}, {"module_uid", dwellerMood.DwellerData->ModuleUID}});
}

void MyAnalytics::TrackFirstTimeCheckAirDrop() { Track(AnalyticEvents::first_time_check_air_drop, {}); }

void MyAnalytics::TrackAirDropClaimRewards(const std::vector<std::string>& items) {
  Track(AnalyticEvents::air_drop_claim, {{"items", Joined(items)}});
}

void MyAnalytics::TrackFragmentsCompleted() { Track(AnalyticEvents::fragments_completed, {}); }

void MyAnalytics::TrackMissionFirstTime() { Track(AnalyticEvents::missions_first_time, {}); }

// Reports the reward the mission offers, read from its record. It carries no chapter id, unlike
// the completed and claimed reports.
void MyAnalytics::TrackShowMissionDetails(const MissionDataProgress& mission, const std::string& missionDescription) {
  AnalyticParams params = {{"mission_uid", mission.UID},
                           {"mission_description", missionDescription},
                           {"mission_type", mission.Type.UID}};
  AddReward(params, "mission_reward", mission.Reward);
  Track(AnalyticEvents::mission_show_details, params);
}

void MyAnalytics::TrackMissionCompleted(const std::string& chapterUID, const MissionDataProgress& mission,
                                        const std::string& missionDescription) {
  AnalyticParams params = {{"mission_uid", mission.UID},
                           {"chapter_uid", chapterUID},
                           {"mission_description", missionDescription},
                           {"mission_type", mission.Type.UID}};
  AddReward(params, "mission_reward", mission.Reward);
  Track(AnalyticEvents::mission_completed, params);
}

// The amounts come from the caller and go under keys ending in "_collected", which keeps them
// apart from the offered amounts that AddReward writes. Only the item list is still taken from the
// mission record.
void MyAnalytics::TrackMissionClaimReward(const std::string& chapterUID, const MissionDataProgress& mission,
                                          const std::string& missionDescription, int sc, int food, int hc) {
  Track(AnalyticEvents::mission_claim_reward, {{"mission_uid", mission.UID},
                                               {"chapter_uid", chapterUID},
                                               {"mission_description", missionDescription},
                                               {"mission_type", mission.Type.UID},
                                               {"mission_reward_sc_collected", int32_t{sc}},
                                               {"mission_reward_food_collected", int32_t{food}},
                                               {"mission_reward_hc_collected", int32_t{hc}},
                                               {"mission_reward_items", Joined(mission.Reward.items)}});
}

void MyAnalytics::TrackMissionChapterCompleted(const MissionChapterDataProgress& chapter) {
  AnalyticParams params = {{"chapter_uid", chapter.uid}};
  AddReward(params, "chapter_reward", chapter.rewards);
  Track(AnalyticEvents::mission_chapter_completed, params);
}

// Uses the same "chapter_reward_" keys as the completed report, but SC, food and HC are here the
// caller's amounts rather than those in the chapter's reward. The event name is what separates the
// two meanings.
void MyAnalytics::TrackMissionChapterClaimReward(const MissionChapterDataProgress& chapter, int sc, int food,
                                                 int hc) {
  Track(AnalyticEvents::mission_chapter_claim_reward, {{"chapter_uid", chapter.uid},
                                                       {"chapter_reward_sc", int32_t{sc}},
                                                       {"chapter_reward_food", int32_t{food}},
                                                       {"chapter_reward_hc", int32_t{hc}},
                                                       {"chapter_reward_items", Joined(chapter.rewards.items)}});
}

void MyAnalytics::TrackMissionFirstTimeShow(const MissionDataProgress& mission) {
  Track(AnalyticEvents::missions_first_time_show, {{"mission_uid", mission.UID}});
}

void MyAnalytics::TrackReviveSquadTeamUnit(const std::string& dwellerUID, int costHC) {
  Track(AnalyticEvents::revive_squad_team_unit, {{"dweller_uid", dwellerUID}, {"cost_hc", int32_t{costHC}}});
}

// The four speed-up reports share one shape: the dweller, the new level as passed in, and the HC
// cost. They differ in event name and in the level's key, so a change to the common part has to be
// made in each.
void MyAnalytics::TrackSpeedUpFighterTrainingUnit(const std::string& dwellerUID, int newFighterLevel, int costHC) {
  Track(AnalyticEvents::speed_up_unit_fighter_training,
        {{"dweller_uid", dwellerUID}, {"new_fighter_level", int32_t{newFighterLevel}}, {"cost_hc", int32_t{costHC}}});
}

void MyAnalytics::TrackSpeedUpAccountTrainingUnit(const std::string& dwellerUID, int newAccountLevel, int costHC) {
  Track(AnalyticEvents::speed_up_unit_account_training,
        {{"dweller_uid", dwellerUID}, {"new_account_level", int32_t{newAccountLevel}}, {"cost_hc", int32_t{costHC}}});
}

void MyAnalytics::TrackSpeedUpFoodTrainingUnit(const std::string& dwellerUID, int newFoodLevel, int costHC) {
  Track(AnalyticEvents::speed_up_unit_food_training,
        {{"dweller_uid", dwellerUID}, {"new_food_level", int32_t{newFoodLevel}}, {"cost_hc", int32_t{costHC}}});
}

void MyAnalytics::TrackSpeedUpGunpowderTrainingUnit(const std::string& dwellerUID, int newGunpowderLevel,
                                                    int costHC) {
  Track(AnalyticEvents::speed_up_unit_gunpowder_training,
        {{"dweller_uid", dwellerUID},
         {"new_gunpowder_level", int32_t{newGunpowderLevel}},
         {"cost_hc", int32_t{costHC}}});
}

// Expects a real invasion id: unlike InvasionLevel, it looks up the configuration without testing
// for an empty one, and sends the level as a plain number.
void MyAnalytics::TrackInvasionAssigned(const std::string& id_invasion) {
  const auto config = TitleData::invasionEventData.GetInvasionEventConfig(id_invasion);
  Track(AnalyticEvents::invasion_assigned,
        {{"id_invasion", id_invasion},
         {"level_invasion", int32_t{config.level}},
         {"duration", int32_t{config.duration}}});
}

void MyAnalytics::TrackPackRewardsGranted(const PackAnalyticData& tSmartPackData) {
  AnalyticParams params = {{"packID", tSmartPackData.packID},
                           {"openedByButton", tSmartPackData.openedByButton},
                           {"HCGranted", int32_t{tSmartPackData.HCGranted}},
                           {"SCGranted", int32_t{tSmartPackData.SCGranted}},
                           {"FoodGranted", int32_t{tSmartPackData.FoodGranted}},
                           {"timeRemaining", tSmartPackData.timeRemaining}};
  // With no room the key is left out altogether, whereas level_invasion in the battle reports is
  // sent as an empty value.
  if (const auto level = CommandCenterLevel()) params.emplace_back("commandCenterLevel", *level);
  // Parameter values are flat, so the item container travels as JSON text inside one string, while
  // the units become a comma-separated list.
  params.emplace_back("items", engine::json::Dump(tSmartPackData.itemsContainer));
  params.emplace_back("units", Joined(tSmartPackData.units));
  Track(AnalyticEvents::store_pack_purchased, params);
}

void MyAnalytics::TrackPvpBattleDefense(const std::vector<pvp::PvpPillagerData>& pillagers) {
  // An attack counts as defended when the pillager did not win: of 5 pillagers with 2 winners, 5
  // are reported as received and 3 as defended.
  const auto defended = std::count_if(pillagers.begin(), pillagers.end(), [](const auto& p) { return !p.didWin; });
  // The list is wrapped in an object under "pillagers" and then dumped to text, so the reader has
  // to parse attackersJson as a JSON document of its own.
  engine::json::OrderedValue wrapper = engine::json::OrderedValue::object();
  wrapper["pillagers"] = engine::json::ToValue(pillagers);
  Track(AnalyticEvents::pvp_battle_defense, {{"attacksReceived", static_cast<int32_t>(pillagers.size())},
                                             {"attacksDefended", static_cast<int32_t>(defended)},
                                             {"attackersJson", wrapper.dump()}});
}

// Both services receive the keys exactly as spelled here, a mix of camel case and underscores.
// Start and end battle use "battle_id" for the key that is "battleId" here, so joining these
// events has to allow for both.
void MyAnalytics::TrackPowerupUsed(const std::string& idPowerup, const std::string& battleId,
                                   const std::string& globalLocation, const std::string& localPoint,
                                   int explorers_power, int enemies_power) {
  Track(AnalyticEvents::powerup_used, {{"idPowerup", idPowerup},
                                       {"battleId", battleId},
                                       {"globalLocation", globalLocation},
                                       {"localPoint", localPoint},
                                       {"explorers_power", int32_t{explorers_power}},
                                       {"enemies_power", int32_t{enemies_power}}});
}

}  // namespace burrow
