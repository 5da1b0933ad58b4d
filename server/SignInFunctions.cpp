#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/Unicode.h"
#include "server/AllianceFunctions.h"
#include "server/GameFunctions.h"
#include "server/LocalBackend.h"
#include "server/ServerState.h"

namespace platform {
namespace json = engine::json;

namespace {

// Display names: 4 to 16 characters before the two-letter country code.
constexpr size_t kMinNameLength = 4;
constexpr size_t kMaxNameLength = 16;
// Longer input is refused before it is looked at character by character.
constexpr size_t kMaxNameBytes = 256;

// Error kinds the client's name pop-up knows, by name.
constexpr const char* kNameTaken = "NAME_TAKEN";
constexpr const char* kNeedMoreCharacters = "NEED_MORE_CHARACTERS";
constexpr const char* kTooMuchCharacters = "TOO_MUCH_CHARACTERS";
constexpr const char* kValidation = "VALIDATION";
// Not one of them: the client treats it as a failed change.
constexpr const char* kNotEnoughHc = "NOT_ENOUGH_HC";

const json::Value* Member(const json::Value& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// A whole number that fits 32 bits, else none.
std::optional<int> WholeInt(const json::Value* v) {
  if (!v || !v->is_number_integer()) return std::nullopt;
  if (v->is_number_unsigned()) {
    const auto n = v->get<uint64_t>();
    if (n > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(n);
  }
  const auto n = v->get<int64_t>();
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(n);
}

std::string TextOf(const std::optional<json::Value>& v) {
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

// The price of the next change: the cost at the number of changes made so far, the last
// one past the list's end, 0 for an empty list.
int NameChangePrice(const CloudContext& ctx, int changesMade) {
  const json::Value* game = ctx.titleData("gameData");
  const json::Value* costs = game ? Member(*game, "nameChangeCosts") : nullptr;
  if (!costs || !costs->is_array() || costs->empty() || changesMade < 0) return 0;
  const size_t at = std::min(static_cast<size_t>(changesMade), costs->size() - 1);
  const int price = WholeInt(&(*costs)[at]).value_or(0);
  return price < 0 ? 0 : price;
}

// Why a name is refused, or nothing. Letters and digits of any script, and single spaces,
// '_', '-' and '.' between them; the country code is two capital letters.
const char* CheckName(const std::string& full, std::string& base, std::string& country) {
  if (full.size() < 2 || full.size() > kMaxNameBytes) return full.size() < 2 ? kNeedMoreCharacters : kTooMuchCharacters;
  country = full.substr(full.size() - 2);
  for (char c : country) {
    if (c < 'A' || c > 'Z') return kValidation;
  }
  base = full.substr(0, full.size() - 2);

  size_t characters = 0;
  int32_t at = 0;
  const auto length = static_cast<int32_t>(base.size());
  bool previousSeparator = true;  // no separator first
  while (at < length) {
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(base.data()), at, length, c);
    if (c < 0) return kValidation;  // not UTF-8
    const bool separator = c == ' ' || c == '_' || c == '-' || c == '.';
    if (separator ? previousSeparator : !engine::unicode::IsAlphanumeric(static_cast<char32_t>(c))) return kValidation;
    previousSeparator = separator;
    ++characters;
  }
  if (characters > 0 && previousSeparator) return kValidation;  // a separator last
  if (characters < kMinNameLength) return kNeedMoreCharacters;
  if (characters > kMaxNameLength) return kTooMuchCharacters;
  return nullptr;
}

// What a refusal for length answers in place of the name.
std::string TooLongText() {
  return "a name has at most " + std::to_string(kMaxNameLength) + " characters before the country code";
}

bool IsUtf8(const std::string& text) {
  int32_t at = 0;
  const auto length = static_cast<int32_t>(text.size());
  while (at < length) {
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), at, length, c);
    if (c < 0) return false;
  }
  return true;
}

// Echoes the name sent, unless it is no text a reply can carry.
// `nameChangeCount` is the number of changes made after this call, so that the client can
// offer the next change at its price without a new snapshot.
json::Value NameReply(bool success, std::string_view errorCode, const std::string& name, int hc, int nameChangeCount) {
  return json::Value{{"success", success},
                     {"errorCode", std::string(errorCode)},
                     {"name", IsUtf8(name) ? name : std::string()},
                     {"hc", hc},
                     {"nameChangeCount", nameChangeCount}};
}

// "changePlayerName": "name" is the display name followed by the country code. The price
// comes from our title data and the number of changes made; the client's "hcCost" is only
// what it showed the player.
json::Value ChangePlayerName(CloudContext& ctx) {
  const json::Value* nameArg = Member(ctx.args(), "name");
  const std::string full = nameArg && nameArg->is_string() ? nameArg->get<std::string>() : std::string();

  // Read as every other function reads them: a player without a snapshot yet has its
  // starting gift and no changes made.
  server::Wallet wallet = server::LoadWallet(ctx);
  const int hc = static_cast<int>(std::min<int64_t>(wallet.hc, std::numeric_limits<int32_t>::max()));

  json::Value progress = server::LoadSlice(ctx, kStatePlayerProgressData);
  const int changesMade = std::max(0, WholeInt(Member(progress, "nameChangeCount")).value_or(0));

  if (!nameArg || !nameArg->is_string()) return NameReply(false, kValidation, full, hc, changesMade);
  std::string base;
  std::string country;
  if (const char* refused = CheckName(full, base, country)) {
    // A name too long is not sent back: it may be megabytes.
    return NameReply(false, refused, refused == kTooMuchCharacters ? TooLongText() : full, hc, changesMade);
  }
  if (ctx.OtherAccountHoldsText(kStateDisplayName, base)) return NameReply(false, kNameTaken, full, hc, changesMade);

  const int price = NameChangePrice(ctx, changesMade);
  if (const std::optional<int> shown = WholeInt(Member(ctx.args(), "hcCost")); shown && *shown != price) {
    engine::Log::Info("Local backend: changePlayerName charges " + std::to_string(price) + " HC, the client showed " +
                      std::to_string(*shown));
  }
  if (hc < price) return NameReply(false, kNotEnoughHc, full, hc, changesMade);

  wallet.hc -= price;
  server::StoreWallet(ctx, wallet);
  progress["nameChangeCount"] = changesMade + 1;
  ctx.Set(kStatePlayerProgressData, progress);
  ctx.Set(kStateDisplayName, base);
  ctx.Set(kStateCountry, country);
  ctx.RenamePvpRating(server::LeaderboardName(base, country));
  return NameReply(true, "", full, hc - price, changesMade + 1);
}

// "resetProfile": the caller's whole saved state goes, the server's own keys with it; the
// account and its links stay, and the next snapshot starts afresh.
json::Value ResetProfile(CloudContext& ctx) {
  ctx.ClearState();
  ctx.DeletePvpRating();
  // After the clear, so that the record of the leave is what the new profile starts with.
  server::LeaveAlliance(ctx, ctx.playerId());
  return json::Value{{"success", true}, {"error", ""}, {"result", ""}};
}

// "getPlayerInfoSmall": the short view of the caller's own account, or of the account that
// holds the game-services user the caller proved it holds (the account switch looks it up).
json::Value GetPlayerInfoSmall(CloudContext& ctx) {
  const json::Value* arg = Member(ctx.args(), "userId");
  if (!arg || !arg->is_string() || arg->get<std::string>().empty()) {
    throw CloudScriptError("InvalidParams", "The parameter \"userId\" must be a backend player id");
  }
  const std::string userId = arg->get<std::string>();
  const std::optional<CloudContext::AccountView> account = ctx.Account(userId);
  bool allowed = userId == ctx.playerId();
  if (!allowed && account && !account->googleId.empty()) allowed = account->googleId == ctx.provenGameServicesUser();
  if (!allowed || !account) {
    // The same answer for a stranger's account and for none, so ids can't be probed.
    throw CloudScriptError("AccessDenied", "That account is not yours to read");
  }
  const bool empty = !account->hasState;
  return json::Value{{"name", TextOf(ctx.GetOf(userId, kStateDisplayName))},
                     {"country", TextOf(ctx.GetOf(userId, kStateCountry))},
                     {"error", empty},
                     {"accountDontExist", empty},
                     {"creationTime", account->createdMs}};
}

// "saveAppPauseTimeData": when the player left the game, by our clock; the assistant's
// record carries it too.
json::Value SaveAppPauseTimeData(CloudContext& ctx) {
  ctx.Set(kStateAppPauseTimeData, json::Value{{"pauseTime", ctx.nowMs()}});
  json::Value assistant = server::LoadSlice(ctx, kStateAssistantData);
  assistant["last_pause_timestamp"] = ctx.nowMs();
  ctx.Set(kStateAssistantData, assistant);
  return json::Value{{"success", true}, {"errorCode", ""}, {"error", ""}};
}

}  // namespace

void RegisterSignInFunctions(LocalBackend& backend) {
  backend.RegisterCloudFunction("changePlayerName", ChangePlayerName);
  backend.RegisterCloudFunction("resetProfile", ResetProfile);
  backend.RegisterCloudFunction("getPlayerInfoSmall", GetPlayerInfoSmall, FunctionAccess::ReadsOnly);
  backend.RegisterCloudFunction("saveAppPauseTimeData", SaveAppPauseTimeData);
}

}  // namespace platform
