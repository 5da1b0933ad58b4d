#pragma once

// What every family of cloud functions shares: reading our own JSON (title data, stored
// slices) leniently, reading the client's parameters strictly, refusing, and loading the
// player's slices (created from the starting state when missing).

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Json.h"
#include "server/LocalBackend.h"

namespace platform::server {
namespace json = engine::json;

// The name the leaderboards show for a player: the display name followed by its two-letter
// country, "UN" when none is known (the client cuts two letters off every name); "" while
// the player has no name, which keeps it off the leaderboards.
std::string LeaderboardName(std::string_view name, std::string_view country);

// ---- our own data: a value of the wrong kind counts as missing

const json::Value& Field(const json::Value& object, std::string_view key);
const json::Value& List(const json::Value& object, std::string_view key);  // an empty list when not a list
// The first object of `list` whose text `key` is `id`, or null.
const json::Value* FindById(const json::Value& list, std::string_view key, std::string_view id);
// Where the first such object of each of `ids` stands, found in one walk of the list.
std::vector<std::optional<size_t>> PlacesById(const json::Value& list, std::string_view key,
                                              const std::vector<std::string>& ids);
std::string Text(const json::Value& v);
std::string Text(const json::Value& object, std::string_view key);
// The same without a copy: valid while `object` stays as it is.
std::string_view TextView(const json::Value& object, std::string_view key);
bool Bool(const json::Value& object, std::string_view key);
double Number(const json::Value& v);  // 0 when not a finite number
double Number(const json::Value& object, std::string_view key);
int64_t Int64(const json::Value& v);  // floored, clamped to 64 bits
int64_t Int64(const json::Value& object, std::string_view key);
int Int(const json::Value& v);  // floored, clamped to 32 bits (the client reads these as int)
int Int(const json::Value& object, std::string_view key);
// The member `key` of an object, created as `empty` when missing or of another kind.
json::Value& Ensure(json::Value& object, std::string_view key, const json::Value& empty);

// The refusal texts the client never tolerates: it restarts and reloads, which
// resynchronises a client out of step.
inline constexpr std::string_view kBadRequest = "REFUSED_BAD_REQUEST";
inline constexpr std::string_view kNotFound = "REFUSED_NOT_FOUND";
inline constexpr std::string_view kNotOwned = "REFUSED_NOT_OWNED";
inline constexpr std::string_view kNotReady = "REFUSED_NOT_READY";
inline constexpr std::string_view kNotEnoughHc = "REFUSED_NOT_ENOUGH_HC";
inline constexpr std::string_view kNotEnoughSc = "REFUSED_NOT_ENOUGH_SC";
inline constexpr std::string_view kNotEnoughFood = "REFUSED_NOT_ENOUGH_FOOD";
inline constexpr std::string_view kNotEnoughGunpowder = "REFUSED_NOT_ENOUGH_GUNPOWDER";
inline constexpr std::string_view kNotEnoughBlueprints = "REFUSED_NOT_ENOUGH_BLUEPRINTS";
inline constexpr std::string_view kNotEnoughEnergy = "REFUSED_NOT_ENOUGH_ENERGY";
inline constexpr std::string_view kNoFreeBuilder = "REFUSED_NO_FREE_BUILDER";
inline constexpr std::string_view kRequirements = "REFUSED_REQUIREMENTS";
inline constexpr std::string_view kCapReached = "REFUSED_CAP_REACHED";
inline constexpr std::string_view kMaxLevel = "REFUSED_MAX_LEVEL";
inline constexpr std::string_view kNoFreeSlot = "REFUSED_NO_FREE_SLOT";
inline constexpr std::string_view kBusy = "REFUSED_BUSY";
inline constexpr std::string_view kLocked = "REFUSED_LOCKED";
inline constexpr std::string_view kLimit = "REFUSED_LIMIT";
inline constexpr std::string_view kConfig = "REFUSED_CONFIG";
inline constexpr std::string_view kDebugDisabled = "DEBUG_FUNCTIONS_DISABLED";

// A reply record: every field with its empty value, in the record's order. `success`
// false; the error texts are set by Refuse.
using Shape = json::Value;

// Throws the refusal: `shape` with "success" false and `text` in its "errorCode" and
// "error" fields (whichever it has). The dispatcher undoes the function's writes.
[[noreturn]] void Refuse(const Shape& shape, std::string_view text);

// The function's reply on success: `shape` with "success" true, its error fields "", and
// `data` merged over it.
json::Value Success(const Shape& shape, const json::Value& data);
// The same, moving the data in rather than copying it (a reply may carry large slices).
json::Value Success(const Shape& shape, json::Value&& data);
// Moves the members of `from` (an object) into `into`, replacing those it has.
void MoveMembers(json::Value& into, json::Value&& from);

// The title data `<base>`, an empty object when it is missing or not an object.
const json::Value& Title(const CloudContext& ctx, std::string_view base);

// The client asked to pay `shown`; we charge `charged`. A difference is worth a log line.
void LogPrice(std::string_view function, int64_t charged, int64_t shown);

// The missions slice's empty record, and the story fields of a reply that reaches no
// checkpoint (missions and story are settled elsewhere).
json::Value EmptyMissions();
json::Value StoryFields();

// Refuses debug-only functions unless the backend was started with them on.
void RequireDebug(const CloudContext& ctx, const Shape& shape);

// The client's parameters, read strictly: a key missing or of the wrong JSON type refuses
// the call with REFUSED_BAD_REQUEST.
class Params {
 public:
  Params(const CloudContext& ctx, Shape shape) : args_(ctx.args()), shape_(std::move(shape)) {}

  int64_t Int(std::string_view key) const;  // a whole number (a float is floored)
  double Number(std::string_view key) const;
  std::string Text(std::string_view key) const;
  // A text that may be null ("offerId": null): null reads as "".
  std::string TextOrNull(std::string_view key) const;
  bool Bool(std::string_view key) const;
  const json::Value& Array(std::string_view key) const;
  const json::Value& Object(std::string_view key) const;
  bool Has(std::string_view key) const;

  [[noreturn]] void Refuse(std::string_view text) const { server::Refuse(shape_, text); }
  const Shape& shape() const { return shape_; }

 private:
  const json::Value& Need(std::string_view key) const;
  [[noreturn]] void Bad(std::string_view key, std::string_view what) const;

  const json::Value& args_;
  Shape shape_;
};

// A stored slice, checked against the kind its starting state has: one of another kind fails
// the call.
json::Value StoredSlice(std::string_view key, json::Value stored);
// The player's slice `key` as stored, or the starting state (stored then) when it has none.
// A stored value of the wrong kind fails the call.
json::Value LoadSlice(CloudContext& ctx, std::string_view key);
// The same for a slice the call only reads: shared with the parsed value the backend keeps.
std::shared_ptr<const json::Value> ViewSlice(CloudContext& ctx, std::string_view key);
// The same for a few members of an object slice (those it has), the rest left unread; write
// changes back with CloudContext::SetMembers.
json::Value LoadSliceMembers(CloudContext& ctx, std::string_view key, std::initializer_list<std::string_view> names);

// The wallet {"HC", "SC"}.
struct Wallet {
  int64_t hc = 0;
  int64_t sc = 0;
};
Wallet LoadWallet(CloudContext& ctx);
void StoreWallet(CloudContext& ctx, const Wallet& wallet);

}  // namespace platform::server
