/*
 * Turns chat records into JSON text and back. On the way out, a record's Serialize sets its own
 * type and calls SerializeBase, which stamps the time, writes the shared keys and lets WriteFields
 * add the rest. On the way in, Deserialize reads the type first, builds the matching record and
 * hands the same parsed object to its ReadFields. The keys in a record's WriteFields and
 * ReadFields must stay in step, since a key that is missing on reading raises no error.
 */
#include "social/ChatMessages.h"

#include <array>
#include <random>
#include <type_traits>
#include <utility>

#include "core/signin/MyProfile.h"
#include "engine/Json.h"
#include "names/SwearGenerator.h"

namespace burrow {

namespace json = engine::json;

// Written by hand: the plain-record writer puts enumerations as text and unset optionals
// as null, where these texts carry numbers and leave an unset key out.
struct ChatMessageBase::Writer {
  json::OrderedValue out = json::OrderedValue::object();

  void Put(const char* key, const std::string& value) { out[key] = value; }
  // Only an unset optional is left out; one that holds an empty string is still written.
  void Put(const char* key, const std::optional<std::string>& value) {
    if (value) out[key] = *value;
  }
  void Put(const char* key, bool value) { out[key] = value; }
  // Takes integers and enumerations only. A bool also counts as integral, but the plain overload
  // above wins for it, so it is written as true or false.
  template <class T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>)
  void Put(const char* key, T value) {
    if constexpr (std::is_enum_v<T>) {
      out[key] = static_cast<std::underlying_type_t<T>>(value);
    } else {
      out[key] = value;
    }
  }
};

// A missing key (or a null) keeps the field as it is; a value of the wrong type fails as
// the record reader does, naming the key.
struct ChatMessageBase::Reader {
  // Held by reference, so the parsed document must outlive the reader.
  const json::Value& in;

  template <class T>
  void Get(const char* key, T& field) const {
    const auto it = in.find(key);
    if (it == in.end() || it->is_null()) return;
    try {
      // An optional is read as a plain string and then assigned, so it becomes set only when the
      // key has a value.
      if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        field = json::FromValue<std::string>(*it);
      } else {
        field = json::FromValue<T>(*it);
      }
    } catch (const json::JsonError& e) {
      throw json::JsonError(std::string("'") + key + "': " + e.what());
    }
  }
};

std::string NewGuid() {
  std::random_device source;
  std::array<uint8_t, 16> bytes{};
  // Four 32-bit draws fill the 16 bytes, lowest byte of each draw first.
  for (size_t i = 0; i < bytes.size(); i += 4) {
    const uint32_t word = source();
    for (size_t b = 0; b < 4; ++b) bytes[i + b] = static_cast<uint8_t>(word >> (8 * b));
  }
  // The high four bits are replaced and the low four stay random: 0xff becomes 0x4f here, and 0xbf
  // on the next line.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Hyphens go before bytes 4, 6, 8 and 10, giving groups of 8-4-4-4-12 digits: 32 digits plus 4
    // hyphens fill the 36 reserved.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0f];
  }
  return text;
}

std::string ChatMessageBase::Serialize() { return SerializeBase(); }

// Overwrites ts on every call, so an Id built from ts changes when the record is serialized again.
// The type must be set before this runs.
std::string ChatMessageBase::SerializeBase() {
  ts = MyProfile::ServerNow();
  Writer w;
  w.Put("type", type);
  w.Put("ts", ts);
  WriteFields(w);
  // A chat line may carry broken UTF-8; it must not stop the write.
  return w.out.dump(-1, ' ', false, json::OrderedValue::error_handler_t::replace);
}

// Throws when the text is not an object or a field has the wrong type, but returns null for a type
// number it doesn't know, so callers must handle both.
std::unique_ptr<ChatMessageBase> ChatMessageBase::Deserialize(std::string_view data) {
  const json::Value doc = json::ParseValue(data);
  if (!doc.is_object()) throw json::JsonError(std::string("expected a JSON object, got ") + doc.type_name());
  const Reader in{doc};
  int32_t kind = 0;  // no type: a chat line
  in.Get("type", kind);

  std::unique_ptr<ChatMessageBase> record;
  switch (static_cast<ChatMessageType>(kind)) {
    case ChatMessageType::normal:
      record = std::make_unique<ChatMessage>();
      break;
    case ChatMessageType::teamJoinRequest:
      record = std::make_unique<JoinRequestMessage>();
      break;
    case ChatMessageType::delete_:
      record = std::make_unique<DeleteRequestMessage>();
      break;
    case ChatMessageType::teamMemberMovement:
      record = std::make_unique<TeamMemberUpdate>();
      break;
    case ChatMessageType::profanity:
      record = std::make_unique<ProfanityCheckMessage>();
      break;
    case ChatMessageType::rpc:
      record = std::make_unique<RPCMessage>();
      break;
    default:
      return nullptr;
  }
  record->type = static_cast<ChatMessageType>(kind);
  in.Get("ts", record->ts);
  record->ReadFields(in);

  // Five hash signs in a row anywhere replace the whole line, not just that part: "oh #####" loses
  // its "oh" too, while "####" is left alone. This runs after ReadFields because msg is empty of
  // the incoming text until then.
  if (auto* line = record->As<ChatMessage>(); line && line->msg.find("#####") != std::string::npos) {
    line->msg = SwearGenerator::GetRandomSwear();
  }
  return record;
}

// ---- chat line

std::optional<std::string> ChatMessage::Id() const { return id + std::to_string(ts); }

std::string ChatMessage::Serialize() {
  type = ChatMessageType::normal;
  return SerializeBase();
}

void ChatMessage::WriteFields(Writer& out) const {
  out.Put("msg", msg);
  out.Put("nm", nm);
  out.Put("tn", tn);
  out.Put("id", id);
  out.Put("av", av);
  out.Put("lv", lv);
  out.Put("vp", vp);
}

void ChatMessage::ReadFields(const Reader& in) {
  in.Get("msg", msg);
  in.Get("nm", nm);
  in.Get("tn", tn);
  in.Get("id", id);
  in.Get("av", av);
  in.Get("lv", lv);
  in.Get("vp", vp);
}

// ---- join request

std::optional<std::string> JoinRequestMessage::Id() const { return guid; }

// Makes a new guid on each call, replacing one that was set or read before, so serializing twice
// gives two different Ids. It must come before SerializeBase, which writes the guid out.
std::string JoinRequestMessage::Serialize() {
  guid = NewGuid();
  type = ChatMessageType::teamJoinRequest;
  return SerializeBase();
}

void JoinRequestMessage::WriteFields(Writer& out) const {
  out.Put("nm", nm);
  out.Put("id", id);
  out.Put("guid", guid);
}

void JoinRequestMessage::ReadFields(const Reader& in) {
  in.Get("nm", nm);
  in.Get("id", id);
  in.Get("guid", guid);
}

// ---- delete notice

std::optional<std::string> DeleteRequestMessage::Id() const { return guid; }

// Keeps the guid already in the record, unlike the join request, so it has to be filled in before
// the call.
std::string DeleteRequestMessage::Serialize() {
  type = ChatMessageType::delete_;
  return SerializeBase();
}

void DeleteRequestMessage::WriteFields(Writer& out) const {
  out.Put("guid", guid);
  out.Put("ttd", ttd);
}

void DeleteRequestMessage::ReadFields(const Reader& in) {
  in.Get("guid", guid);
  in.Get("ttd", ttd);
}

// ---- member movement

std::optional<std::string> TeamMemberUpdate::Id() const { return id + std::to_string(ts); }

// The Id joins id and ts with no separator, so id "u7" at ts 1700 gives "u71700". It is settled
// only once SerializeBase has stamped ts.
std::string TeamMemberUpdate::Serialize() {
  type = ChatMessageType::teamMemberMovement;
  return SerializeBase();
}

void TeamMemberUpdate::WriteFields(Writer& out) const {
  out.Put("id", id);
  out.Put("nm", nm);
  out.Put("kn", kn);
  out.Put("j", j);
}

void TeamMemberUpdate::ReadFields(const Reader& in) {
  in.Get("id", id);
  in.Get("nm", nm);
  in.Get("kn", kn);
  in.Get("j", j);
}

// ---- word-filter check

std::optional<std::string> ProfanityCheckMessage::Id() const { return guid; }

// No guid is generated here either; the one in the record goes out as it stands.
std::string ProfanityCheckMessage::Serialize() {
  type = ChatMessageType::profanity;
  return SerializeBase();
}

void ProfanityCheckMessage::WriteFields(Writer& out) const {
  out.Put("msg", msg);
  out.Put("guid", guid);
}

void ProfanityCheckMessage::ReadFields(const Reader& in) {
  in.Get("msg", msg);
  in.Get("guid", guid);
}

// ---- remote-procedure notice

std::optional<std::string> RPCMessage::Id() const { return std::nullopt; }

std::string RPCMessage::Serialize() {
  type = ChatMessageType::rpc;
  return SerializeBase();
}

void RPCMessage::WriteFields(Writer& out) const { out.Put("rpcType", rpcType); }

// Without this key, rpcType keeps the value the new record started with. Such a record has no Id,
// so callers can't rely on one to tell two notices apart.
void RPCMessage::ReadFields(const Reader& in) { in.Get("rpcType", rpcType); }

}  // namespace burrow
