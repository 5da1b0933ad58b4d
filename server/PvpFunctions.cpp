// Raids: the player's own raid record, the day's opponents, the settlement of one raid with
// its rating change, the leaderboards and the raids made on the shelter while the game was
// away. Opponents are always bots of the title data, so no raid writes another player's
// state; what players share is the rating table the leaderboards read, which every write of
// a raid record keeps in step.

#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "server/BattleEntry.h"
#include "server/GameFunctions.h"
#include "server/LocalBackend.h"
#include "server/ServerRules.h"
#include "server/ServerState.h"

namespace platform {
namespace {
using namespace server;

constexpr size_t kMaxOpponents = 10;
constexpr int32_t kMaxNameCharacters = 32;
constexpr int kMaxMapPosition = 99;
constexpr int64_t kMaxLeaderboardRows = 100;
constexpr int kBarracksType = 5;
constexpr std::string_view kTutorialCompleted = "COMPLETED";
constexpr std::string_view kStateOffline = "_offline";  // {"lastSettledMs"}: the last settlement of raids while away
constexpr int64_t kMaxInt = std::numeric_limits<int32_t>::max();

int64_t ToInt(int64_t v) { return std::clamp<int64_t>(v, 0, kMaxInt); }

// ---- records, every field with its type whatever was stored or sent

json::Value SquadMember(const json::Value& m) {
  return {{"dwellerId", Text(m, "dwellerId")},
          {"training", Int(m, "training")},
          {"weaponId", Text(m, "weaponId")},
          {"armorId", Text(m, "armorId")}};
}

json::Value Squad(const json::Value& list) {
  json::Value squad = json::Value::array();
  for (const json::Value& m : list) {
    if (m.is_object()) squad.push_back(SquadMember(m));
  }
  return squad;
}

json::Value Pillager(const json::Value& p) {
  return {{"id", Text(p, "id")},
          {"name", Text(p, "name")},
          {"level", Int(p, "level")},
          {"pvpPoints", std::max(0, Int(p, "pvpPoints"))},
          {"squad", Squad(List(p, "squad"))},
          {"didWin", Bool(p, "didWin")},
          {"pillagedSc", std::max(0, Int(p, "pillagedSc"))},
          {"attackerDeltaPvpPoints", Int(p, "attackerDeltaPvpPoints")}};
}

json::Value Record(const json::Value& r) {
  const json::Value& resources = Field(r, "resources");
  json::Value pillagers = json::Value::array();
  for (const json::Value& p : List(resources, "pillagedBy")) {
    if (p.is_object()) pillagers.push_back(Pillager(p));
  }
  return {{"playerId", Text(r, "playerId")},
          {"playerName", Text(r, "playerName")},
          {"pvpPoints", std::max(0, Int(r, "pvpPoints"))},
          {"playerLevel", Int(r, "playerLevel")},
          {"playerMapPositionIndex", Int(r, "playerMapPositionIndex")},
          {"resources",
           {{"sc", std::max(0, Int(resources, "sc"))},
            {"pillagedCount", std::max(0, Int(resources, "pillagedCount"))},
            {"pillagedBy", pillagers}}},
          {"squad", Squad(List(r, "squad"))},
          {"victories", std::max(0, Int(r, "victories"))}};
}

json::Value Targets(const json::Value& t) {
  json::Value opponents = json::Value::array();
  for (const json::Value& o : List(t, "opponents")) {
    if (o.is_object()) opponents.push_back(Record(o));
  }
  json::Value defeated = json::Value::array();
  for (const json::Value& i : List(t, "opponentsDefeated")) {
    if (i.is_number()) defeated.push_back(Int(i));
  }
  return {{"expirationTimestamp", Int64(t, "expirationTimestamp")},
          {"opponents", opponents},
          {"opponentsDefeated", defeated}};
}

// The client's record of the day's opponents: the defeated list stays with us.
json::Value TargetsReply(const json::Value& targets) {
  return {{"expirationTimestamp", targets.at("expirationTimestamp")}, {"opponents", targets.at("opponents")}};
}

json::Value EmptyRecord() { return Record(json::Value::object()); }
json::Value EmptyTargets() { return TargetsReply(Targets(json::Value::object())); }

Shape UpdateShape() { return {{"success", false}, {"errorCode", ""}, {"pvpPlayerData", EmptyRecord()}}; }
Shape TargetsShape() { return {{"success", false}, {"errorCode", ""}, {"pvpTargetsData", EmptyTargets()}}; }
Shape BattleShape() {
  return {{"success", false},
          {"errorCode", ""},
          {"playerPvpData", EmptyRecord()},
          {"targetPvpData", EmptyRecord()},
          {"pvpTargetsData", EmptyTargets()},
          {"sc", 0}};
}
Shape LeaderboardShape() {
  return {{"success", false},
          {"errorCode", ""},
          {"topLeaderboard", json::Value::array()},
          {"leaderboardAroundPlayer", json::Value::array()}};
}
Shape OfflineShape() { return {{"success", false}, {"errorCode", ""}, {"playerPvpData", EmptyRecord()}, {"sc", 0}}; }

// ---- the player's own record

std::string StoredText(CloudContext& ctx, std::string_view key) {
  const std::optional<json::Value> v = ctx.Get(key);
  return v ? Text(*v) : std::string();
}

// The stored record under the account's id and current name (the snapshot shows it so).
json::Value OwnRecord(CloudContext& ctx) {
  json::Value record = Record(LoadSlice(ctx, kStatePvpPlayerData));
  record["playerId"] = ctx.playerId();
  record["playerName"] = StoredText(ctx, kStateDisplayName);
  return record;
}

// Every write of the record moves the player's leaderboard row with it.
void StoreOwnRecord(CloudContext& ctx, const json::Value& record) {
  ctx.Set(kStatePvpPlayerData, record);
  ctx.SetPvpRating(LeaderboardName(StoredText(ctx, kStateDisplayName), StoredText(ctx, kStateCountry)),
                   record["pvpPoints"].get<int64_t>());
}

// The dwellers of the first barracks, in the order they entered, with the catalog ids of what
// they wear.
json::Value ShelterSquad(const json::Value& game, const json::Value& rooms, const json::Value& dwellers,
                         const json::Value& items) {
  json::Value squad = json::Value::array();
  const json::Value* barracks = nullptr;
  for (const json::Value& room : List(rooms, "modules")) {
    if (Int(RoomKind(game, Text(room, "settingsDataUID")), "type") == kBarracksType) {
      barracks = &room;
      break;
    }
  }
  if (!barracks) return squad;
  const auto wornId = [&](const std::string& instanceId) {
    if (instanceId.empty() || !items.is_array()) return std::string();
    for (const json::Value& item : items) {
      if (Text(item, "instanceId") == instanceId) return Text(item, "id");
    }
    return std::string();
  };
  for (const json::Value& uid : List(*barracks, "dwellersInside")) {
    for (const json::Value& d : List(dwellers, "dwellers")) {
      if (!uid.is_string() || Text(d, "uid") != uid.get<std::string>()) continue;
      squad.push_back({{"dwellerId", Text(d, "uid")},
                       {"training", Int(d, "trainingLevel")},
                       {"weaponId", wornId(Text(d, "weaponEquippedUID"))},
                       {"armorId", wornId(Text(d, "clothEquippedUID"))}});
      break;
    }
  }
  return squad;
}

// ---- rules on the raid tuning (pvpOpponentsData)

const json::Value* FindBot(const json::Value& pvp, std::string_view id) {
  if (id.empty()) return nullptr;
  for (const json::Value& bot : List(pvp, "opponents")) {
    if (Text(bot, "id") == id) return &bot;
  }
  const json::Value& tutorial = Field(pvp, "tutorialOpponent");
  return tutorial.is_object() && Text(tutorial, "id") == id ? &tutorial : nullptr;
}

// A bot's value as the client may have scaled it: `sent` within
// [floor(min × value), ceil(max × value)] of the title data's modifier (float32 products).
int64_t ScaledBotValue(const json::Value& pvp, int64_t value, int64_t sent) {
  const json::Value& modifier = Field(pvp, "fakePlayerModifier");
  const float low = static_cast<float>(Number(modifier, "min")) * static_cast<float>(value);
  const float high = static_cast<float>(Number(modifier, "max")) * static_cast<float>(value);
  int64_t lo = ToInt(static_cast<int64_t>(std::floor(static_cast<double>(low))));
  int64_t hi = ToInt(static_cast<int64_t>(std::ceil(static_cast<double>(high))));
  if (lo > hi) std::swap(lo, hi);
  return std::clamp(sent, lo, hi);
}

// Soft currency one raid may take: floor(percent × sc ÷ limit), float32 with the product
// first.
int64_t Pillageable(const json::Value& pvp, int64_t sc) {
  const int limit = Int(pvp, "plunderCountLimit");
  if (limit <= 0 || sc <= 0) return 0;
  const float product = static_cast<float>(Number(pvp, "plunderResourcesPercent")) * static_cast<float>(sc);
  const float share = product / static_cast<float>(limit);
  return ToInt(static_cast<int64_t>(std::floor(static_cast<double>(share))));
}

EloRating EloOf(const json::Value& pvp, const Params& params) {
  const EloRating elo{static_cast<float>(Number(pvp, "eloSmoothFactor")), static_cast<float>(Number(pvp, "eloScoreFactor"))};
  if (!(elo.smooth > 0) || !std::isfinite(elo.score)) params.Refuse(kConfig);
  return elo;
}

// The points of the record the client sent: only the penalty of a raid cut off by a
// disconnect (at most one loss) lowers them; nothing raises them, but a developer backend.
int64_t SentPoints(const json::Value& pvp, bool debug, int64_t stored, int64_t sent) {
  if (sent < 0) return stored;
  if (debug) return ToInt(sent);
  const float score = static_cast<float>(Number(pvp, "eloScoreFactor"));
  const int64_t penalty = std::max<int64_t>(0, static_cast<int64_t>(std::ceil(static_cast<double>(score))));
  if (sent <= stored && sent >= stored - penalty) return sent;
  engine::Log::Info("Local backend: UpdatePvpInfo keeps " + std::to_string(stored) + " points, the client sent " +
                    std::to_string(sent));
  return stored;
}

// At most `count` UTF-8 characters of `text`; "" when it is no UTF-8.
std::string FirstCharacters(const std::string& text, int32_t count) {
  int32_t at = 0;
  int32_t kept = 0;
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t n = 0; at < length; ++n) {
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), at, length, c);
    if (c < 0) return {};
    if (n < count) kept = at;
  }
  return text.substr(0, static_cast<size_t>(kept));
}

// ---- "UpdatePvpInfo": the client proposes its record; the server writes its own.

json::Value UpdatePvpInfo(CloudContext& ctx) {
  const Params params(ctx, UpdateShape());
  const json::Value& sent = params.Object("newClientPvpData");
  const json::Value& sentPoints = Field(sent, "pvpPoints");
  if (!sentPoints.is_number() || !std::isfinite(sentPoints.get<double>())) params.Refuse(kBadRequest);

  const json::Value& pvp = Title(ctx, "pvpOpponentsData");
  const json::Value& game = Title(ctx, "gameData");
  const json::Value rooms = LoadSlice(ctx, kStateZizerizProgressData);
  const json::Value dwellers = LoadSlice(ctx, kStatePlayerDwellersData);
  const json::Value items = LoadSlice(ctx, kStateItems);
  const Wallet wallet = LoadWallet(ctx);

  json::Value record = OwnRecord(ctx);
  const int64_t stored = record["pvpPoints"].get<int64_t>();
  record["pvpPoints"] = SentPoints(pvp, ctx.debugFunctions(), stored, Int64(sentPoints));
  record["playerLevel"] = PlayerLevel(game, Title(ctx, "playerTitleData"), rooms);
  record["playerMapPositionIndex"] = 0;
  record["resources"]["sc"] = Pillageable(pvp, wallet.sc);
  record["squad"] = ShelterSquad(game, rooms, dwellers, items);
  record["victories"] = 0;
  StoreOwnRecord(ctx, record);
  return Success(params.shape(), {{"pvpPlayerData", record}});
}

// ---- "SetDailyPvpTargets": the client proposes bots; the server keeps them within the bots'
// own values.

json::Value Opponent(const json::Value& pvp, const json::Value& bot, const json::Value& sent) {
  const json::Value& resources = Field(sent, "resources");
  return {{"playerId", Text(bot, "id")},
          {"playerName", FirstCharacters(Text(sent, "playerName"), kMaxNameCharacters)},
          {"pvpPoints", ScaledBotValue(pvp, std::max(0, Int(bot, "pvpPoints")), Int64(sent, "pvpPoints"))},
          {"playerLevel", Int(bot, "level")},
          {"playerMapPositionIndex", std::clamp(Int(sent, "playerMapPositionIndex"), 0, kMaxMapPosition)},
          {"resources",
           {{"sc", ScaledBotValue(pvp, std::max(0, Int(bot, "sc")), Int64(resources, "sc"))},
            {"pillagedCount", 0},
            {"pillagedBy", json::Value::array()}}},
          {"squad", Squad(List(bot, "squad"))},
          {"victories", 0}};
}

// The client's own choice of the day's opponents for a player of a level and points: the
// filter of its level takes opponents whose points lie in the bands it names (float32
// products of the points); a level without a filter takes the whole pool; when no bot fell
// in a band, five random bots stand in.
struct OpponentRule {
  bool anyBot = false;
  std::vector<std::pair<float, float>> bands;

  bool InBand(int64_t points) const {
    const auto p = static_cast<float>(points);
    return std::any_of(bands.begin(), bands.end(), [&](const auto& b) { return b.first <= p && p <= b.second; });
  }
  // Some value of [lo, hi] lies outside every band.
  bool CanMiss(int64_t lo, int64_t hi) const {
    std::vector<int64_t> edges = {lo, hi};
    for (const auto& [low, high] : bands) {
      edges.push_back(static_cast<int64_t>(std::ceil(static_cast<double>(low))) - 1);
      edges.push_back(static_cast<int64_t>(std::floor(static_cast<double>(high))) + 1);
    }
    return std::any_of(edges.begin(), edges.end(), [&](int64_t v) { return v >= lo && v <= hi && !InBand(v); });
  }
  // Every pool bot may have drawn points outside the bands, so the random stand-ins may
  // have been taken.
  bool StandInsPossible(const json::Value& pvp) const {
    const json::Value& modifier = Field(pvp, "fakePlayerModifier");
    const auto low = static_cast<float>(Number(modifier, "min"));
    const auto high = static_cast<float>(Number(modifier, "max"));
    const json::Value& pool = List(pvp, "opponents");
    return std::all_of(pool.begin(), pool.end(), [&](const json::Value& bot) {
      const auto points = static_cast<float>(std::max(0, Int(bot, "pvpPoints")));
      const auto lo = static_cast<int64_t>(std::floor(static_cast<double>(std::min(low, high) * points)));
      const auto hi = static_cast<int64_t>(std::floor(static_cast<double>(std::max(low, high) * points)));
      return CanMiss(lo, hi);
    });
  }
};

// The rule for the player's record as we last stored it (the client reads the same one).
OpponentRule OpponentRuleOf(const json::Value& pvp, const json::Value& record) {
  OpponentRule rule;
  const int level = record["playerLevel"].get<int>();
  const json::Value* filter = nullptr;
  for (const json::Value& f : List(pvp, "opponentFilter")) {
    if (Int(f, "playerLevel") == level) {
      filter = &f;
      break;
    }
  }
  rule.anyBot = !filter || List(*filter, "targets").empty();
  if (rule.anyBot) return rule;
  const json::Value& targets = List(*filter, "targets");
  const json::Value& bands = List(pvp, "dificultyDefinition");
  const auto points = static_cast<float>(record["pvpPoints"].get<int64_t>());
  for (size_t i = 0; i < targets.size() && i < bands.size(); ++i) {
    if (Int(targets[i]) <= 0) continue;
    rule.bands.emplace_back(static_cast<float>(Number(bands[i], "min")) * points,
                            static_cast<float>(Number(bands[i], "max")) * points);
  }
  return rule;
}

json::Value SetDailyPvpTargets(CloudContext& ctx) {
  const Params params(ctx, TargetsShape());
  const json::Value& proposed = params.Array("opponents");
  for (const json::Value& o : proposed) {
    if (!o.is_object()) params.Refuse(kBadRequest);
  }
  json::Value targets = Targets(LoadSlice(ctx, kStatePvpTargetsData));
  const bool current = ctx.nowMs() + kToleranceMs < targets["expirationTimestamp"].get<int64_t>() &&
                       !targets["opponents"].empty();
  if (current) return Success(params.shape(), {{"pvpTargetsData", TargetsReply(targets)}});

  const json::Value& pvp = Title(ctx, "pvpOpponentsData");
  const std::string tutorialBot = Text(Field(pvp, "tutorialOpponent"), "id");
  json::Value bots = json::Value::array();
  std::set<std::string> taken;
  for (const json::Value& o : proposed) {
    const std::string id = Text(o, "playerId");
    const json::Value* bot = FindBot(pvp, id);
    if (bot && taken.insert(id).second) bots.push_back(Opponent(pvp, *bot, o));
  }
  // Only bots the client's own choice could have given this player: the tutorial bot while
  // its tutorial runs (it takes the first place), the others by the bands of the player's
  // points, or as random stand-ins when none of them is in a band.
  const OpponentRule rule = OpponentRuleOf(pvp, OwnRecord(ctx));
  const bool tutorialRuns = Text(LoadSlice(ctx, kStateTutorialsStatesData), "pvpTutorialState") != kTutorialCompleted;
  const auto isTutorialBot = [&](const json::Value& o) { return !tutorialBot.empty() && o["playerId"] == tutorialBot; };
  const bool standIns = std::none_of(bots.begin(), bots.end(), [&](const json::Value& o) {
    return !isTutorialBot(o) && rule.InBand(o["pvpPoints"].get<int64_t>());
  }) && rule.StandInsPossible(pvp);
  json::Value opponents = json::Value::array();
  for (json::Value& o : bots) {
    if (opponents.size() >= kMaxOpponents) break;
    const bool pickable = isTutorialBot(o) ? tutorialRuns
                                           : rule.anyBot || standIns || rule.InBand(o["pvpPoints"].get<int64_t>());
    if (pickable) opponents.push_back(std::move(o));
  }
  if (opponents.size() != proposed.size()) {
    engine::Log::Info("Local backend: SetDailyPvpTargets keeps " + std::to_string(opponents.size()) + " of " +
                      std::to_string(proposed.size()) + " opponents");
  }
  const int64_t cooldownMs = static_cast<int64_t>(std::max(0, Int(pvp, "opponentAssignmentCooldown"))) * 1000;
  targets = {{"expirationTimestamp", ctx.nowMs() + cooldownMs},
             {"opponents", opponents},
             {"opponentsDefeated", json::Value::array()}};
  ctx.Set(kStatePvpTargetsData, targets);
  return Success(params.shape(), {{"pvpTargetsData", TargetsReply(targets)}});
}

// ---- "ProcessPvpBattle": one raid on one of the day's opponents, rated from stored points.

json::Value ProcessPvpBattle(CloudContext& ctx) {
  const Params params(ctx, BattleShape());
  const std::string targetId = params.Text("pvpTargetId");
  const bool won = params.Bool("battleWon");
  const json::Value& eloInfo = params.Object("eloInfo");

  // A set that expired during the raid still settles it.
  json::Value targets = Targets(LoadSlice(ctx, kStatePvpTargetsData));
  json::Value& opponents = targets["opponents"];
  const auto found = std::find_if(opponents.begin(), opponents.end(),
                                  [&](const json::Value& o) { return o["playerId"] == targetId; });
  if (targetId.empty() || found == opponents.end()) params.Refuse(kNotFound);
  const int index = static_cast<int>(found - opponents.begin());
  json::Value& target = *found;

  const json::Value& pvp = Title(ctx, "pvpOpponentsData");
  const EloRating elo = EloOf(pvp, params);
  json::Value record = OwnRecord(ctx);
  const int64_t mine = record["pvpPoints"].get<int64_t>();
  const int64_t theirs = target["pvpPoints"].get<int64_t>();
  if (Int64(eloInfo, "attackerRating") != mine || Int64(eloInfo, "targetRating") != theirs) {
    engine::Log::Info("Local backend: ProcessPvpBattle rates " + std::to_string(mine) + " against " +
                      std::to_string(theirs) + ", the client showed " +
                      std::to_string(Int64(eloInfo, "attackerRating")) + " against " +
                      std::to_string(Int64(eloInfo, "targetRating")));
  }

  json::Value& defeated = targets["opponentsDefeated"];
  const bool beaten = target["victories"].get<int>() > 0 ||
                      std::find(defeated.begin(), defeated.end(), json::Value(index)) != defeated.end();
  // A settlement sent again (or a second raid on a beaten opponent) moves no points.
  int64_t owed = 0;
  if (!beaten) {
    const int64_t change = won ? elo.Win(mine, theirs) : elo.Loss(mine, theirs);
    record["pvpPoints"] = ToInt(mine + change);
    if (won) {
      target["victories"] = target["victories"].get<int>() + 1;
      defeated.push_back(index);
      // The raid's soft currency: noted for the battle under way, or owed by the one that ended.
      json::Value battle = LoadBattle(ctx);
      owed = NoteRaidDefeat(battle, targets["expirationTimestamp"].get<int64_t>(), index,
                            target["resources"]["sc"].get<int64_t>());
      ctx.Set(kStateBattle, battle);
    }
  }
  Wallet wallet = LoadWallet(ctx);
  if (owed > 0) {
    const int64_t credited = std::min(
        owed, FreeRoom(Title(ctx, "gameData"), LoadSlice(ctx, kStateZizerizProgressData), Resource::Money,
                       static_cast<double>(wallet.sc)));
    engine::Log::Info("Local backend: ProcessPvpBattle pays the raid's " + std::to_string(credited) + " SC");
    wallet.sc += credited;
    StoreWallet(ctx, wallet);
  }
  const std::string tutorialBot = Text(Field(pvp, "tutorialOpponent"), "id");
  if (won && !tutorialBot.empty() && targetId == tutorialBot) {
    json::Value tutorials = LoadSlice(ctx, kStateTutorialsStatesData);
    if (Text(tutorials, "pvpTutorialState") != kTutorialCompleted) {
      tutorials["pvpTutorialState"] = kTutorialCompleted;
      ctx.Set(kStateTutorialsStatesData, tutorials);
    }
  }
  const json::Value targetRecord = target;
  ctx.Set(kStatePvpTargetsData, targets);
  StoreOwnRecord(ctx, record);
  return Success(params.shape(), {{"playerPvpData", record},
                                  {"targetPvpData", targetRecord},
                                  {"pvpTargetsData", TargetsReply(targets)},
                                  {"sc", wallet.sc}});
}

// ---- "GetPvpLeaderboard": the accounts' ratings with the caller's own bots among them.

struct Row {
  std::string id;
  std::string name;
  int64_t points = 0;
  int64_t position = 0;
};

bool RanksAhead(const Row& a, const Row& b) { return a.points != b.points ? a.points > b.points : a.id < b.id; }

json::Value RowsOf(std::vector<Row> rows, int64_t from, int64_t to) {
  std::erase_if(rows, [&](const Row& r) { return r.position < from || r.position > to; });
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.position < b.position; });
  json::Value list = json::Value::array();
  for (const Row& r : rows) {
    list.push_back({{"DisplayName", r.name},
                    {"PlayFabId", r.id},
                    {"Position", ToInt(r.position)},
                    {"StatValue", ToInt(r.points)}});
  }
  return list;
}

json::Value GetPvpLeaderboard(CloudContext& ctx) {
  const Params params(ctx, LeaderboardShape());
  const int64_t around = std::clamp<int64_t>(params.Int("playersAroundUserCount"), 0, kMaxLeaderboardRows);
  const int64_t top = std::clamp<int64_t>(params.Int("topPlayersCount"), 0, kMaxLeaderboardRows);

  // The bots stand where their points put them among the accounts' rows; only the caller
  // sees them.
  const json::Value& pvp = Title(ctx, "pvpOpponentsData");
  const json::Value targets = Targets(ctx.Get(kStatePvpTargetsData).value_or(json::Value::object()));
  std::vector<Row> bots;
  for (const json::Value& o : targets["opponents"]) {
    const std::string id = Text(o, "playerId");
    const std::string name = Text(o, "playerName");
    const bool shown = !name.empty() && FindBot(pvp, id) &&
                       std::none_of(bots.begin(), bots.end(), [&](const Row& b) { return b.id == id; });
    if (shown) bots.push_back({id, name + "UN", Int(o, "pvpPoints"), 0});
  }
  std::sort(bots.begin(), bots.end(), RanksAhead);
  const auto botsAhead = [&](const Row& row) {
    return static_cast<int64_t>(
        std::count_if(bots.begin(), bots.end(), [&](const Row& b) { return RanksAhead(b, row); }));
  };
  for (size_t i = 0; i < bots.size(); ++i) {
    bots[i].position = ctx.PvpRatingsAhead(bots[i].points, bots[i].id) + static_cast<int64_t>(i);
  }
  // The accounts ranked `from` on, `count` of them, with the bots, at their positions.
  const auto ranked = [&](int64_t from, int64_t count) {
    std::vector<Row> rows = bots;
    int64_t rank = from;
    for (const CloudContext::PvpRating& r : ctx.RankedPvpRatings(from, count)) {
      Row row{r.accountId, r.displayName, r.points, 0};
      row.position = rank++ + botsAhead(row);
      rows.push_back(std::move(row));
    }
    return rows;
  };

  json::Value reply = Success(params.shape(), json::Value::object());
  if (top > 0) reply["topLeaderboard"] = RowsOf(ranked(0, top), 0, top - 1);
  const std::optional<CloudContext::PvpRating> own = ctx.PvpRatingOf(ctx.playerId());
  if (own && !own->displayName.empty()) {
    const int64_t rank = ctx.PvpRatingsAhead(own->points, ctx.playerId());
    const int64_t position = rank + botsAhead(Row{ctx.playerId(), own->displayName, own->points, 0});
    // A row `around` places from the caller's is at most `around` accounts from it.
    const int64_t from = std::max<int64_t>(0, rank - around);
    reply["leaderboardAroundPlayer"] =
        RowsOf(ranked(from, rank - from + around + 1), position - around, position + around);
  }
  return reply;
}

// ---- "ProcessOfflinePvpBattles": the bots' raids on the shelter while the game was away.

struct Attack {
  int64_t rating = 0;
  bool won = false;
};

// How many raids the time away allows: one per minHoursDelayBetweenAttacks, at most the
// server setting offlineAttacks.maxPerSettlement.
int64_t AttacksAllowed(const CloudContext& ctx, const json::Value& pvp, int64_t awayMs) {
  const json::Value& config = Field(pvp, "beAttackedConfig");
  int64_t most = std::max(0, Int(config, "maxAttacksReceived"));
  const json::Value& setting = Field(Field(ctx.serverSettings(), "offlineAttacks"), "maxPerSettlement");
  if (setting.is_number() && Number(setting) >= 0 && Number(setting) == std::floor(Number(setting))) {
    most = Int64(setting);
  } else if (!setting.is_null()) {
    engine::Log::Warning("Local backend: the server setting offlineAttacks.maxPerSettlement is not a whole number; " +
                         std::to_string(most) + " is used");
  }
  const double gapMs = Number(config, "minHoursDelayBetweenAttacks") * 3'600'000.0;
  if (!(gapMs > 0)) return most;
  const double byTime = std::floor(static_cast<double>(std::max<int64_t>(awayMs, 0)) / gapMs);
  return std::min<int64_t>(most, static_cast<int64_t>(std::min(byTime, 1e9)));
}

// A simulated raid succeeds as the client's plan decides it: the defence holds with the
// chance winAttackChances (in percent), whoever attacks. The draw is ours.
bool RaidSucceeds(const json::Value& pvp, std::mt19937_64& random) {
  const double holds = Number(Field(pvp, "beAttackedConfig"), "winAttackChances") / 100.0;
  return !(std::uniform_real_distribution<double>(0.0, 1.0)(random) < holds);
}

json::Value ProcessOfflinePvpBattles(CloudContext& ctx) {
  const Params params(ctx, OfflineShape());
  const json::Value& sent = params.Array("pillagerData");
  for (const json::Value& p : sent) {
    if (!p.is_object()) params.Refuse(kBadRequest);
  }
  const json::Value& pvp = Title(ctx, "pvpOpponentsData");
  json::Value record = OwnRecord(ctx);
  Wallet wallet = LoadWallet(ctx);
  const json::Value offline = ctx.Get(kStateOffline).value_or(json::Value::object());
  const json::Value pause = ctx.Get(kStateAppPauseTimeData).value_or(json::Value::object());

  // Simulated raids come from the client's plan, within what the time away allows, rated
  // from the bots' own points and decided by our draw; otherwise the raids on record are
  // settled.
  std::vector<Attack> attacks;
  const auto rating = [&](const json::Value& attacker) {
    const json::Value* bot = FindBot(pvp, Text(attacker, "id"));
    const int64_t points = std::max<int64_t>(0, Int64(attacker, "pvpPoints"));
    return bot ? ScaledBotValue(pvp, std::max(0, Int(*bot, "pvpPoints")), points) : points;
  };
  if (Bool(pvp, "fakeAttacksEnabled")) {
    const int64_t since = std::max(Int64(pause, "pauseTime"), Int64(offline, "lastSettledMs"));
    const int64_t allowed = AttacksAllowed(ctx, pvp, ctx.nowMs() - since);
    size_t otherwise = 0;
    for (const json::Value& p : sent) {
      if (static_cast<int64_t>(attacks.size()) >= allowed) break;
      if (!FindBot(pvp, Text(p, "id"))) continue;
      const bool won = RaidSucceeds(pvp, ctx.random());
      if (won != Bool(p, "didWin")) ++otherwise;
      attacks.push_back({rating(p), won});
    }
    if (attacks.size() != sent.size()) {
      engine::Log::Info("Local backend: ProcessOfflinePvpBattles settles " + std::to_string(attacks.size()) + " of " +
                        std::to_string(sent.size()) + " raids");
    }
    if (otherwise > 0) {
      engine::Log::Info("Local backend: ProcessOfflinePvpBattles decides " + std::to_string(otherwise) + " of " +
                        std::to_string(attacks.size()) + " raids otherwise than the client reported");
    }
  } else {
    for (const json::Value& p : record["resources"]["pillagedBy"]) attacks.push_back({rating(p), Bool(p, "didWin")});
  }

  // A successful raid takes the share our record last offered, no more than the present
  // balance allows.
  const int64_t offered = record["resources"]["sc"].get<int64_t>();
  int64_t points = record["pvpPoints"].get<int64_t>();
  if (!attacks.empty()) {
    const EloRating elo = EloOf(pvp, params);
    for (const Attack& a : attacks) {
      // The attacker's gain is the player's loss, and a repelled raid the other way round.
      if (a.won) {
        wallet.sc -= std::min(offered, Pillageable(pvp, wallet.sc));
        points -= elo.Win(a.rating, points);
      } else {
        points -= elo.Loss(a.rating, points);
      }
      points = ToInt(points);
    }
  }
  record["pvpPoints"] = points;
  record["resources"] = {
      {"sc", Pillageable(pvp, wallet.sc)}, {"pillagedCount", 0}, {"pillagedBy", json::Value::array()}};
  StoreWallet(ctx, wallet);
  StoreOwnRecord(ctx, record);
  ctx.Set(kStateOffline, json::Value{{"lastSettledMs", ctx.nowMs()}});
  return Success(params.shape(), {{"playerPvpData", record}, {"sc", ToInt(wallet.sc)}});
}

}  // namespace

void RegisterPvpFunctions(LocalBackend& backend) {
  backend.RegisterCloudFunction("UpdatePvpInfo", UpdatePvpInfo);
  backend.RegisterCloudFunction("SetDailyPvpTargets", SetDailyPvpTargets);
  backend.RegisterCloudFunction("ProcessPvpBattle", ProcessPvpBattle);
  backend.RegisterCloudFunction("GetPvpLeaderboard", GetPvpLeaderboard, FunctionAccess::ReadsOnly);
  backend.RegisterCloudFunction("ProcessOfflinePvpBattles", ProcessOfflinePvpBattles);
}

}  // namespace platform
