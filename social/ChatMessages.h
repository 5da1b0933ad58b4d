#pragma once

// The small JSON records that travel through the chat service: chat lines, join requests,
// delete notices, member movements, word-filter checks and remote-procedure notices.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace burrow {

enum class ChatMessageType : int32_t {
  normal = 0,
  teamJoinRequest = 1,
  delete_ = 2,  // "delete" is a C++ keyword
  teamMemberMovement = 3,
  profanity = 4,
  rpc = 5,
};

// A fresh random GUID, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" in lowercase hex.
std::string NewGuid();

class ChatMessageBase {
 public:
  ChatMessageType type = ChatMessageType::normal;
  int64_t ts = 0;  // server ms at the last write

  virtual ~ChatMessageBase() = default;

  // What identifies the record within its channel; none when nothing does.
  virtual std::optional<std::string> Id() const = 0;

  // Sets this record's kind, stamps `ts` with the server clock and writes the JSON text.
  virtual std::string Serialize();

  // The record of a text; none for an unknown kind. Throws (engine::json::JsonError) on text
  // that is not JSON or holds a known key with the wrong type.
  static std::unique_ptr<ChatMessageBase> Deserialize(std::string_view data);

  ChatMessageType kind() const { return type; }

  // This record as `T`, or null when it is another kind.
  template <class T>
  T* As() {
    return dynamic_cast<T*>(this);
  }
  template <class T>
  const T* As() const {
    return dynamic_cast<const T*>(this);
  }

 protected:
  struct Writer;
  struct Reader;

  // Stamps `ts` and writes `type`, `ts`, then the record's own keys.
  std::string SerializeBase();

  // The record's own keys, in order; reading fills them back from the same keys.
  virtual void WriteFields(Writer& out) const = 0;
  virtual void ReadFields(const Reader& in) = 0;
};

class ChatMessage : public ChatMessageBase {
 public:
  std::string msg;
  std::string nm;
  std::string tn;  // carried unchanged
  std::string id;
  int64_t av = 0;   // carried unchanged
  int32_t lv = 0;   // carried unchanged
  bool vp = false;  // carried unchanged

  std::optional<std::string> Id() const override;  // id followed by the digits of ts
  std::string Serialize() override;

 protected:
  void WriteFields(Writer& out) const override;
  void ReadFields(const Reader& in) override;
};

class JoinRequestMessage : public ChatMessageBase {
 public:
  std::string nm;
  std::string id;
  std::string guid;  // renewed on every write

  std::optional<std::string> Id() const override;  // guid
  std::string Serialize() override;

 protected:
  void WriteFields(Writer& out) const override;
  void ReadFields(const Reader& in) override;
};

class DeleteRequestMessage : public ChatMessageBase {
 public:
  std::string guid;  // the Id of the record to remove
  ChatMessageType ttd = ChatMessageType::normal;

  std::optional<std::string> Id() const override;  // guid
  std::string Serialize() override;

 protected:
  void WriteFields(Writer& out) const override;
  void ReadFields(const Reader& in) override;
};

class TeamMemberUpdate : public ChatMessageBase {
 public:
  std::string id;
  std::string nm;
  std::optional<std::string> kn;  // who removed them; unset (no key at all) otherwise
  bool j = false;                 // joined or admitted

  std::optional<std::string> Id() const override;  // id followed by the digits of ts
  std::string Serialize() override;

 protected:
  void WriteFields(Writer& out) const override;
  void ReadFields(const Reader& in) override;
};

class ProfanityCheckMessage : public ChatMessageBase {
 public:
  std::string msg;
  std::string guid;  // set by the sender once, kept on writing

  std::optional<std::string> Id() const override;  // guid
  std::string Serialize() override;

 protected:
  void WriteFields(Writer& out) const override;
  void ReadFields(const Reader& in) override;
};

class RPCMessage : public ChatMessageBase {
 public:
  enum class RPCType : int32_t { attacked = 0, updateTeam = 1 };

  RPCType rpcType = RPCType::attacked;

  std::optional<std::string> Id() const override;  // none
  std::string Serialize() override;

 protected:
  void WriteFields(Writer& out) const override;
  void ReadFields(const Reader& in) override;
};

}  // namespace burrow
