/*
 * Turns the chat requests, replies and events into JSON bodies and back, for both ends of the
 * wire. The encoders build a JSON value and hand it to Dump. The decoders run inside Decode:
 * ParseObject checks and parses the body, the field readers take out what is needed, and the first
 * Bad thrown on the way becomes the error text. Field names are spelled once in the writing and
 * once in the reading function of a kind, so the two must be changed together. Keys the readers
 * don't ask for are ignored, and no state is kept between calls.
 */
#include "platform/ChatWire.h"

#include <array>
#include <utility>

#include "engine/Json.h"
#include "platform/BackendHttpProtocol.h"

namespace platform::chatwire {
namespace {

using Value = engine::json::Value;

// Thrown inside a decode only, turned into its error text.
struct Bad {
  // Goes to the peer or the log as it stands, so it is built complete, with the "op 2: " or "event
  // 2: " prefix where there is one.
  std::string why;
};

// The -1 gives compact text on one line. The replace handler writes U+FFFD for bytes that are not
// UTF-8; the library's default would throw instead, and the encoders have no catch around them.
std::string Dump(const Value& value) { return value.dump(-1, ' ', false, Value::error_handler_t::replace); }

Value ParseObject(std::string_view body) {
  // Looks at the raw text, so a body nested too deep is refused before the parser builds a tree
  // from it.
  if (!http::WithinJsonDepth(body)) throw Bad{"the body is nested too deep"};
  Value value = Value::parse(body, nullptr, /*allow_exceptions=*/false);
  // With exceptions off the parser reports bad JSON as a discarded value, which has to be caught
  // here before its type is asked for.
  if (value.is_discarded()) throw Bad{"the body is not JSON"};
  if (!value.is_object()) throw Bad{std::string("the body must be a JSON object, not ") + value.type_name()};
  return value;
}

// Hands out a reference into `object`, so the parsed value must outlive its use. A key holding
// null counts as present and fails the caller's type check instead.
const Value& Member(const Value& object, const char* key, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end()) throw Bad{where + "'" + key + "' is missing"};
  return *it;
}

std::string Text(const Value& object, const char* key, const std::string& where = {}, size_t maxBytes = 0) {
  const Value& v = Member(object, key, where);
  if (!v.is_string()) throw Bad{where + "'" + key + "' must be a text"};
  std::string out = v.get<std::string>();
  if (maxBytes > 0 && out.size() > maxBytes) {
    throw Bad{where + "'" + key + "' is longer than " + std::to_string(maxBytes) + " bytes"};
  }
  return out;
}

std::string Name(const Value& object, const char* key, const std::string& where = {}) {
  return Text(object, key, where, kMaxChatNameBytes);
}

// Refuses 1.0 as well as "1", since the library keeps a number with a fraction part as floating
// point.
int32_t Int(const Value& object, const char* key, const std::string& where = {}) {
  const Value& v = Member(object, key, where);
  if (!v.is_number_integer()) throw Bad{where + "'" + key + "' must be a whole number"};
  // The parser stores numbers from 0 up as unsigned and negative ones as signed, so each is
  // compared in its own type. Read as int64_t, 18446744073709551615 would turn into -1 and pass as
  // in range.
  if (v.is_number_unsigned() ? v.get<uint64_t>() > INT32_MAX
                             : (v.get<int64_t>() > INT32_MAX || v.get<int64_t>() < INT32_MIN)) {
    throw Bad{where + "'" + key + "' is out of range"};
  }
  return v.get<int32_t>();
}

// `maxBytes` bounds each entry, not the list, and 0 again means no limit. An empty list is good.
std::vector<std::string> Texts(const Value& object, const char* key, const std::string& where = {},
                               size_t maxBytes = 0) {
  const Value& v = Member(object, key, where);
  if (!v.is_array()) throw Bad{where + "'" + key + "' must be a list of texts"};
  std::vector<std::string> out;
  out.reserve(v.size());
  for (const Value& item : v) {
    if (!item.is_string()) throw Bad{where + "'" + key + "' must be a list of texts"};
    out.push_back(item.get<std::string>());
    if (maxBytes > 0 && out.back().size() > maxBytes) {
      throw Bad{where + "an entry of '" + key + "' is longer than " + std::to_string(maxBytes) + " bytes"};
    }
  }
  return out;
}

// Runs `read` and keeps its exceptions from leaving. If it throws, the assignment never happens,
// so `value` stays empty and a half-read result cannot get out; if it returns, `error` stays
// empty. Bad does not derive from std::exception and so needs its own catch.
template <class T, class F>
Decoded<T> Decode(F read) {
  Decoded<T> out;
  try {
    out.value = read();
  } catch (const Bad& bad) {
    out.error = bad.why;
  } catch (const std::exception& e) {  // the JSON library's own, for what the checks missed
    out.error = e.what();
  }
  return out;
}

struct OpName {
  Op::Kind kind;
  const char* name;
};
// Read both ways: NameOf finds the name when encoding, ReadOp the kind when decoding. The array
// size must match the rows, because a spare slot would hold a null name that ReadOp's comparison
// cannot take.
constexpr std::array<OpName, 8> kOps = {{
    {Op::Kind::Subscribe, "subscribe"},
    {Op::Kind::Unsubscribe, "unsubscribe"},
    {Op::Kind::Publish, "publish"},
    {Op::Kind::Private, "private"},
    {Op::Kind::Status, "status"},
    {Op::Kind::AddFriends, "addFriends"},
    {Op::Kind::RemoveFriends, "removeFriends"},
    {Op::Kind::Disconnect, "disconnect"},
}};

struct EventName {
  Event::Kind kind;
  const char* name;
};
// "private" stands in both tables without a clash: ops carry it under "op", events under "kind".
constexpr std::array<EventName, 6> kEvents = {{
    {Event::Kind::Messages, "messages"},
    {Event::Kind::Private, "private"},
    {Event::Kind::Subscribed, "subscribed"},
    {Event::Kind::Unsubscribed, "unsubscribed"},
    {Event::Kind::Status, "status"},
    {Event::Kind::Closed, "closed"},
}};

// A kind without a row gives an empty name, which the reading side then refuses as unknown.
template <class Table, class Kind>
const char* NameOf(const Table& table, Kind kind) {
  for (const auto& entry : table) {
    if (entry.kind == kind) return entry.name;
  }
  return "";
}

// Writes only the fields that belong to the op's kind; what else is set in `op` is dropped. The
// switch has no default, so a compiler's switch warning can point at a kind added without a case.
Value OpValue(const Op& op) {
  // The library reads a braced list of pairs that start with a text as an object, so this is
  // {"op": name} and not a nested array.
  Value v = {{"op", NameOf(kOps, op.kind)}};
  switch (op.kind) {
    case Op::Kind::Subscribe:
      v["channels"] = op.names;
      v["history"] = op.history;
      break;
    case Op::Kind::Unsubscribe:
      v["channels"] = op.names;
      break;
    case Op::Kind::Publish:
      v["channel"] = op.target;
      v["text"] = op.text;
      v["webhook"] = op.webhook;
      break;
    case Op::Kind::Private:
      v["target"] = op.target;
      v["text"] = op.text;
      break;
    case Op::Kind::Status:
      v["status"] = op.status;
      break;
    case Op::Kind::AddFriends:
    case Op::Kind::RemoveFriends:
      v["users"] = op.names;
      break;
    case Op::Kind::Disconnect:
      break;
  }
  return v;
}

// `index` counts from 0 and goes into the messages: a third op without its text gives "op 2:
// 'text' is missing". Every field of the kind must be there, as the defaults in Op do not stand in
// for a missing key.
Op ReadOp(const Value& v, size_t index) {
  const std::string where = "op " + std::to_string(index) + ": ";
  if (!v.is_object()) throw Bad{where + "must be a JSON object"};
  const std::string name = Text(v, "op", where, kMaxChatNameBytes);
  Op op;
  // Needed because a fresh Op already has the kind Disconnect: without the flag an unknown name
  // would be taken for a disconnect.
  bool known = false;
  for (const auto& entry : kOps) {
    if (name == entry.name) {
      op.kind = entry.kind;
      known = true;
    }
  }
  if (!known) throw Bad{where + "no such op"};
  switch (op.kind) {
    case Op::Kind::Subscribe:
      op.names = Texts(v, "channels", where, kMaxChatNameBytes);
      op.history = Int(v, "history", where);
      break;
    case Op::Kind::Unsubscribe:
      op.names = Texts(v, "channels", where, kMaxChatNameBytes);
      break;
    case Op::Kind::Publish: {
      op.target = Name(v, "channel", where);
      op.text = Text(v, "text", where);
      const Value& hook = Member(v, "webhook", where);
      if (!hook.is_boolean()) throw Bad{where + "'webhook' must be true or false"};
      op.webhook = hook.get<bool>();
      break;
    }
    case Op::Kind::Private:
      op.target = Name(v, "target", where);
      op.text = Text(v, "text", where);
      break;
    case Op::Kind::Status:
      op.status = Int(v, "status", where);
      break;
    case Op::Kind::AddFriends:
    case Op::Kind::RemoveFriends:
      op.names = Texts(v, "users", where, kMaxChatNameBytes);
      break;
    case Op::Kind::Disconnect:
      break;
  }
  return op;
}

// The counterpart of ReadEvent. Messages and Private share one shape and differ only in how many
// senders they may name.
Value EventValue(const Event& e) {
  Value v = {{"kind", NameOf(kEvents, e.kind)}};
  switch (e.kind) {
    case Event::Kind::Messages:
    case Event::Kind::Private:
      v["channel"] = e.channel;
      v["senders"] = e.senders;
      v["texts"] = e.texts;
      break;
    case Event::Kind::Subscribed:
      v["channel"] = e.channel;
      v["channels"] = e.channels;
      v["results"] = e.results;
      break;
    case Event::Kind::Unsubscribed:
      v["channel"] = e.channel;
      v["channels"] = e.channels;
      break;
    case Event::Kind::Status:
      v["user"] = e.user;
      v["status"] = e.status;
      break;
    case Event::Kind::Closed:
      v["reason"] = e.reason;
      break;
  }
  return v;
}

// Works as ReadOp does, `known` included, since a fresh Event already has the kind Messages. The
// texts and lists are read without a byte limit of their own.
Event ReadEvent(const Value& v, size_t index) {
  const std::string where = "event " + std::to_string(index) + ": ";
  if (!v.is_object()) throw Bad{where + "must be a JSON object"};
  const std::string name = Text(v, "kind", where);
  Event e;
  bool known = false;
  for (const auto& entry : kEvents) {
    if (name == entry.name) {
      e.kind = entry.kind;
      known = true;
    }
  }
  if (!known) throw Bad{where + "no such event"};
  switch (e.kind) {
    case Event::Kind::Messages:
    case Event::Kind::Private:
      e.channel = Text(v, "channel", where);
      e.senders = Texts(v, "senders", where);
      e.texts = Texts(v, "texts", where);
      // A private text names its one sender; a channel's batch one per text.
      if (e.kind == Event::Kind::Messages
              ? e.senders.size() != e.texts.size()
              : (e.senders.empty() || (e.senders.size() != 1 && e.senders.size() != e.texts.size()))) {
        // One sender with two texts is good for Private but not for Messages, and two senders with
        // three texts fail for both. Messages may be empty on both sides, while Private needs at
        // least one sender.
        throw Bad{where + "'senders' does not match 'texts'"};
      }
      break;
    case Event::Kind::Subscribed: {
      e.channel = Text(v, "channel", where);
      e.channels = Texts(v, "channels", where);
      const Value& results = Member(v, "results", where);
      // Results belong to channels by position, so the sizes must agree before any entry is read.
      if (!results.is_array() || results.size() != e.channels.size()) {
        throw Bad{where + "'results' must be a list of true or false, one per channel"};
      }
      for (const Value& r : results) {
        if (!r.is_boolean()) throw Bad{where + "'results' must be a list of true or false, one per channel"};
        e.results.push_back(r.get<bool>());
      }
      break;
    }
    case Event::Kind::Unsubscribed:
      e.channel = Text(v, "channel", where);
      e.channels = Texts(v, "channels", where);
      break;
    case Event::Kind::Status:
      e.user = Text(v, "user", where);
      e.status = Int(v, "status", where);
      break;
    case Event::Kind::Closed:
      e.reason = Text(v, "reason", where);
      break;
  }
  return e;
}

}  // namespace

// Compares the whole path, so "/chat/poll/" or a path with its query still attached is not a
// match.
bool IsChatPath(std::string_view path) { return path == kConnectPath || path == kSendPath || path == kPollPath; }

std::string EncodeConnect(const ConnectRequest& r) {
  return Dump({{"appId", r.appId},
               {"appVersion", r.appVersion},
               {"userId", r.userId},
               {"transport", static_cast<int32_t>(r.transport)}});
}

Decoded<ConnectRequest> DecodeConnect(std::string_view body) {
  return Decode<ConnectRequest>([&] {
    const Value v = ParseObject(body);
    ConnectRequest r;
    r.appId = Name(v, "appId");
    r.appVersion = Name(v, "appVersion");
    r.userId = Name(v, "userId");
    const int32_t transport = Int(v, "transport");
    // Checked before the cast, because static_cast would take any number into the enum without
    // complaint.
    if (transport != 0 && transport != 1) throw Bad{"'transport' must be 0 or 1"};
    r.transport = static_cast<ChatTransport>(transport);
    return r;
  });
}

// An empty session alone marks a refusal. The HTTP status has to agree with it, since
// DecodeConnectReply picks the shape to read by the status and not by the keys.
std::string EncodeConnectReply(const ConnectReply& r) {
  if (r.session.empty()) return ErrorBody(r.error);
  return Dump({{"session", r.session}, {"user", r.user}});
}

// A refusal that could be read is a value too: its `session` is empty and its `error` filled.
// Decoded's own error means the body itself was bad, so a caller has to look at both.
Decoded<ConnectReply> DecodeConnectReply(int status, std::string_view body) {
  return Decode<ConnectReply>([&] {
    const Value v = ParseObject(body);
    ConnectReply r;
    if (status == 200) {
      r.session = Name(v, "session");
      r.user = Name(v, "user");
      if (r.session.empty()) throw Bad{"'session' is empty"};
    } else {
      r.error = Text(v, "error", {}, kMaxChatBodyBytes);
      // Keeps `error` filled for every refusal, so it can be shown or tested without a special
      // case.
      if (r.error.empty()) r.error = "refused";
    }
    return r;
  });
}

std::string EncodeSend(const SendRequest& r) {
  // Made an array from the start: a default value is null and would stay so with no ops, and
  // DecodeSend refuses that. The count is not checked here; 65 ops encode, but the other side
  // takes 64 at most.
  Value ops = Value::array();
  for (const Op& op : r.ops) ops.push_back(OpValue(op));
  return Dump({{"session", r.session}, {"ops", std::move(ops)}});
}

// All or nothing: one bad op fails the whole send, and the ops read before it are dropped with it.
Decoded<SendRequest> DecodeSend(std::string_view body) {
  return Decode<SendRequest>([&] {
    const Value v = ParseObject(body);
    SendRequest r;
    r.session = Name(v, "session");
    const Value& ops = Member(v, "ops", {});
    if (!ops.is_array()) throw Bad{"'ops' must be a list"};
    if (ops.size() > kMaxChatOps) throw Bad{"more than " + std::to_string(kMaxChatOps) + " ops in one send"};
    for (size_t i = 0; i < ops.size(); ++i) r.ops.push_back(ReadOp(ops[i], i));
    return r;
  });
}

// The texts carry no op names, so each belongs to its op by position, and a taken op still needs
// its empty text.
std::string EncodeErrors(const std::vector<std::string>& errors) { return Dump({{"errors", errors}}); }

Decoded<std::vector<std::string>> DecodeErrors(std::string_view body) {
  // The parsed object is a temporary that lives until the end of the full expression; Texts
  // returns copies, so nothing points into it afterwards.
  return Decode<std::vector<std::string>>([&] { return Texts(ParseObject(body), "errors"); });
}

std::string EncodePoll(std::string_view session) { return Dump({{"session", session}}); }

Decoded<std::string> DecodePoll(std::string_view body) {
  return Decode<std::string>([&] { return Name(ParseObject(body), "session"); });
}

std::string EncodeEvents(const std::vector<Event>& events) {
  // An array from the start, so that a poll with nothing to tell gives {"events":[]} and not null,
  // which DecodeEvents refuses.
  Value list = Value::array();
  for (const Event& e : events) list.push_back(EventValue(e));
  return Dump({{"events", std::move(list)}});
}

// One unreadable event fails the whole batch, and the events before it are not handed out.
Decoded<std::vector<Event>> DecodeEvents(std::string_view body) {
  return Decode<std::vector<Event>>([&] {
    const Value v = ParseObject(body);
    const Value& list = Member(v, "events", {});
    if (!list.is_array()) throw Bad{"'events' must be a list"};
    std::vector<Event> out;
    out.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) out.push_back(ReadEvent(list[i], i));
    return out;
  });
}

// The same shape DecodeConnectReply reads for any status but 200.
std::string ErrorBody(std::string_view error) { return Dump({{"error", error}}); }

}  // namespace platform::chatwire
