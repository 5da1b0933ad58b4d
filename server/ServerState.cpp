/*
 * Reads loosely typed JSON, checks the parameters of a call, builds replies and loads the player's
 * stored slices. The plain readers rest on Field and are lenient: a missing or wrongly typed value
 * becomes an empty or zero one. The Params readers are strict and end the call through Bad and
 * Refuse, which throws the complete reply as a Refusal. The slice loaders create and store a
 * starting value on first use, and throw a runtime_error when stored data has the wrong kind.
 */
#include "server/ServerState.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/Log.h"
#include "server/StartingState.h"

namespace platform::server {

// A missing member, a null member and a non-object all give the same shared null, so calls can be
// chained without checks. A found member is a reference into `object` and lives no longer than it
// does.
const json::Value& Field(const json::Value& object, std::string_view key) {
  static const json::Value kNull;
  if (!object.is_object()) return kNull;
  const auto it = object.find(key);
  return it == object.end() ? kNull : *it;
}

const json::Value& List(const json::Value& object, std::string_view key) {
  static const json::Value kEmpty = json::Value::array();
  const json::Value& v = Field(object, key);
  return v.is_array() ? v : kEmpty;
}

// The first match wins, and the pointer leads into `list`. An entry without a text under `key`
// reads as empty, so an empty `id` matches it.
const json::Value* FindById(const json::Value& list, std::string_view key, std::string_view id) {
  if (!list.is_array()) return nullptr;
  for (const json::Value& entry : list) {
    if (entry.is_object() && TextView(entry, key) == id) return &entry;
  }
  return nullptr;
}

// Finds all ids in one pass, each with the first entry that carries it. For entries a, b, a and
// ids {a, c} the result is {0, none}. The pass ends early once every id has its place.
std::vector<std::optional<size_t>> PlacesById(const json::Value& list, std::string_view key,
                                              const std::vector<std::string>& ids) {
  std::vector<std::optional<size_t>> places(ids.size());
  if (!list.is_array()) return places;
  size_t left = ids.size();
  for (size_t i = 0; i < list.size() && left > 0; ++i) {
    if (!list[i].is_object()) continue;
    const std::string_view id = TextView(list[i], key);
    // Goes on after a match, so an id asked for twice gets its place both times.
    for (size_t k = 0; k < ids.size(); ++k) {
      if (!places[k] && ids[k] == id) {
        places[k] = i;
        --left;
      }
    }
  }
  return places;
}

// Appends the country only when it is two capital letters, else "UN": "Top" with "DE" gives
// "TopDE", with "de" or nothing "TopUN". An empty name stays empty.
std::string LeaderboardName(std::string_view name, std::string_view country) {
  if (name.empty()) return {};
  const bool known = country.size() == 2 && std::isupper(static_cast<unsigned char>(country[0])) &&
                     std::isupper(static_cast<unsigned char>(country[1]));
  return std::string(name) + (known ? std::string(country) : std::string("UN"));
}

std::string Text(const json::Value& v) { return v.is_string() ? v.get<std::string>() : std::string(); }
std::string Text(const json::Value& object, std::string_view key) { return Text(Field(object, key)); }
// The view points into the stored string, so it must not outlive `object` or a change to that
// member. Text returns a copy instead.
std::string_view TextView(const json::Value& object, std::string_view key) {
  const json::Value& v = Field(object, key);
  return v.is_string() ? std::string_view(v.get_ref<const std::string&>()) : std::string_view();
}

bool Bool(const json::Value& object, std::string_view key) {
  const json::Value& v = Field(object, key);
  return v.is_boolean() && v.get<bool>();
}

double Number(const json::Value& v) {
  if (!v.is_number()) return 0;
  const double d = v.get<double>();
  return std::isfinite(d) ? d : 0;
}
double Number(const json::Value& object, std::string_view key) { return Number(Field(object, key)); }

// Saturates instead of wrapping, and rounds fractions down: 2.7 gives 2 and -2.7 gives -3.
// Unsigned values are tested first because they also count as integers, and those above the signed
// range need the cap.
int64_t Int64(const json::Value& v) {
  if (v.is_number_unsigned()) {
    const auto n = v.get<uint64_t>();
    return n > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                         : static_cast<int64_t>(n);
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_float()) {
    const double d = std::floor(v.get<double>());
    if (!std::isfinite(d)) return 0;
    // 2^63 is the first double past the range.
    if (d >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    // -2^63 itself fits, so only values below it are capped. Both bounds must be checked before
    // the cast, which is undefined out of range.
    if (d < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
  }
  return 0;
}
int64_t Int64(const json::Value& object, std::string_view key) { return Int64(Field(object, key)); }

// Clamped to the range of int, so 3000000000 gives 2147483647 and not a negative number.
int Int(const json::Value& v) {
  return static_cast<int>(
      std::clamp<int64_t>(Int64(v), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
int Int(const json::Value& object, std::string_view key) { return Int(Field(object, key)); }

// Makes sure the result has the kind of `empty`, at the price of dropping what was there: a
// non-object parent is replaced whole, and so is a member of another kind.
json::Value& Ensure(json::Value& object, std::string_view key, const json::Value& empty) {
  if (!object.is_object()) object = json::Value::object();
  json::Value& v = object[std::string(key)];
  if (v.type() != empty.type()) v = empty;
  return v;
}

// The reply keeps the defaults of the shape, and an error text is set only in the fields the shape
// has. It leaves by throwing, so no caller continues past it.
[[noreturn]] void Refuse(const Shape& shape, std::string_view text) {
  json::Value reply = shape;
  reply["success"] = false;
  if (reply.contains("errorCode")) reply["errorCode"] = std::string(text);
  if (reply.contains("error")) reply["error"] = std::string(text);
  throw Refusal(std::move(reply));
}

json::Value Success(const Shape& shape, const json::Value& data) {
  json::Value reply = shape;
  reply["success"] = true;
  if (reply.contains("errorCode")) reply["errorCode"] = "";
  if (reply.contains("error")) reply["error"] = "";
  if (data.is_object()) {
    // Merged last, so the data can override even "success".
    for (auto it = data.begin(); it != data.end(); ++it) reply[it.key()] = it.value();
  }
  return reply;
}

json::Value Success(const Shape& shape, json::Value&& data) {
  // The data holds most of the record: the shape fills in what it lacks, copying only those.
  // What the data sets wins, as when it is merged over the shape.
  json::Value reply = data.is_object() ? std::move(data) : json::Value::object();
  // Must be noted before the loop, which would otherwise copy the shape's own "success" and hide
  // that the data had none. Shape {success: false, hc: 0} with data {hc: 1} gives hc 1 and success
  // true.
  const bool succeeded = !reply.contains("success");
  for (auto it = shape.begin(); it != shape.end(); ++it) {
    if (reply.contains(it.key())) continue;
    if (it.key() == "errorCode" || it.key() == "error") {
      reply[it.key()] = "";
    } else {
      reply[it.key()] = it.value();
    }
  }
  if (succeeded) reply["success"] = true;
  return reply;
}

// Members already in `into` under the same key are overwritten. The values of `from` are moved
// out, so it shouldn't be read afterwards.
void MoveMembers(json::Value& into, json::Value&& from) {
  if (!from.is_object()) return;
  for (auto it = from.begin(); it != from.end(); ++it) into[it.key()] = std::move(it.value());
}

// Falls back to an empty object, so callers can read members without a null check.
const json::Value& Title(const CloudContext& ctx, std::string_view base) {
  static const json::Value kEmpty = json::Value::object();
  const json::Value* v = ctx.titleData(base);
  return v && v->is_object() ? *v : kEmpty;
}

// Only reports a difference between the two prices and has no say in what is charged.
void LogPrice(std::string_view function, int64_t charged, int64_t shown) {
  if (charged == shown) return;
  engine::Log::Info("Local backend: " + std::string(function) + " charges " + std::to_string(charged) +
                    ", the client showed " + std::to_string(shown));
}

json::Value EmptyMissions() {
  return {{"first_time", false}, {"current_chapter_uid", ""}, {"chapters", json::Value::array()}};
}

json::Value StoryFields() {
  return {{"storyProgressUpdated", false},
          {"storyCheckpointUid", ""},
          {"storyProgressData", {{"checkpoints", json::Value::array()}}}};
}

void RequireDebug(const CloudContext& ctx, const Shape& shape) {
  if (!ctx.debugFunctions()) Refuse(shape, kDebugDisabled);
}

// ---- parameters

const json::Value& Params::Need(std::string_view key) const {
  // A member sent as null counts as missing, since Field gives null for both.
  const json::Value& v = Field(args_, key);
  if (v.is_null()) Bad(key, "is missing");
  return v;
}

// The log gets the member and the reason, while the caller of the function gets just the general
// bad-request code.
[[noreturn]] void Params::Bad(std::string_view key, std::string_view what) const {
  engine::Log::Info("Local backend: a request is refused: \"" + std::string(key) + "\" " + std::string(what));
  server::Refuse(shape_, kBadRequest);
}

// Fractions are accepted and rounded down by Int64. Non-finite values are refused here, because
// Int64 would quietly turn them into 0.
int64_t Params::Int(std::string_view key) const {
  const json::Value& v = Need(key);
  if (!v.is_number() || (v.is_number_float() && !std::isfinite(v.get<double>()))) Bad(key, "is not a number");
  return Int64(v);
}

double Params::Number(std::string_view key) const {
  const json::Value& v = Need(key);
  if (!v.is_number() || !std::isfinite(v.get<double>())) Bad(key, "is not a number");
  return v.get<double>();
}

std::string Params::Text(std::string_view key) const {
  const json::Value& v = Need(key);
  if (!v.is_string()) Bad(key, "is not a text");
  return v.get<std::string>();
}

std::string Params::TextOrNull(std::string_view key) const {
  const json::Value& v = Field(args_, key);
  if (v.is_null()) {
    // Field can't tell an absent member from a null one, so this looks again: null is allowed and
    // gives an empty text, absence is refused.
    if (!args_.is_object() || !args_.contains(std::string(key))) Bad(key, "is missing");
    return {};
  }
  if (!v.is_string()) Bad(key, "is not a text");
  return v.get<std::string>();
}

bool Params::Bool(std::string_view key) const {
  const json::Value& v = Need(key);
  if (!v.is_boolean()) Bad(key, "is not true or false");
  return v.get<bool>();
}

const json::Value& Params::Array(std::string_view key) const {
  const json::Value& v = Need(key);
  if (!v.is_array()) Bad(key, "is not a list");
  return v;
}

const json::Value& Params::Object(std::string_view key) const {
  const json::Value& v = Need(key);
  if (!v.is_object()) Bad(key, "is not an object");
  return v;
}

bool Params::Has(std::string_view key) const { return !Field(args_, key).is_null(); }

// ---- slices

namespace {

// A key without a known starting kind passes unchecked. A mismatch is broken state and no fault of
// the request, so it throws a plain error and not a Refusal.
void CheckSliceKind(std::string_view key, const json::Value& stored) {
  const auto kind = StartingSliceKind(key);
  if (kind && stored.type() != *kind) {
    throw std::runtime_error("stored state '" + std::string(key) + "' is a " + stored.type_name() + ", not a " +
                             json::Value(*kind).type_name());
  }
}

}  // namespace

json::Value StoredSlice(std::string_view key, json::Value stored) {
  CheckSliceKind(key, stored);
  return stored;
}

json::Value LoadSlice(CloudContext& ctx, std::string_view key) {
  if (std::optional<json::Value> stored = ctx.Take(key)) return StoredSlice(key, std::move(*stored));
  // Storing the starting value at once means later loads find the same one, even if it was built
  // with anything random.
  json::Value value = StartingSlice(ctx, key);
  ctx.Set(key, value);
  return value;
}

std::shared_ptr<const json::Value> ViewSlice(CloudContext& ctx, std::string_view key) {
  if (std::shared_ptr<const json::Value> stored = ctx.View(key)) {
    CheckSliceKind(key, *stored);
    return stored;
  }
  json::Value value = StartingSlice(ctx, key);
  // Stored before the move below, which empties `value`.
  ctx.Set(key, value);
  return std::make_shared<const json::Value>(std::move(value));
}

// Asks the context for just the named members, and when nothing is stored creates the whole slice
// and copies them from it. Names the slice lacks are left out, not set to null.
json::Value LoadSliceMembers(CloudContext& ctx, std::string_view key, std::initializer_list<std::string_view> names) {
  if (std::optional<json::Value> stored = ctx.GetMembers(key, names)) return StoredSlice(key, std::move(*stored));
  const json::Value whole = LoadSlice(ctx, key);
  json::Value members = json::Value::object();
  for (const std::string_view name : names) {
    if (const auto it = whole.find(name); it != whole.end()) members[std::string(name)] = *it;
  }
  return members;
}

// Missing or negative balances read as 0.
Wallet LoadWallet(CloudContext& ctx) {
  const json::Value w = LoadSlice(ctx, kStateVirtualCurrency);
  return {std::max<int64_t>(0, Int64(w, "HC")), std::max<int64_t>(0, Int64(w, "SC"))};
}

// Writes both balances together, so a caller that changes one must pass the other as loaded.
void StoreWallet(CloudContext& ctx, const Wallet& wallet) {
  ctx.Set(kStateVirtualCurrency, json::Value{{"HC", std::max<int64_t>(0, wallet.hc)}, {"SC", std::max<int64_t>(0, wallet.sc)}});
}

}  // namespace platform::server
