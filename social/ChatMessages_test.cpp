/*
 * Checks the chat records with the server clock set to kNow and moved by hand: the exact text each
 * kind writes, what a text reads back as, and which string identifies a record. One table takes
 * every kind through write, read and write again by way of the base class. The later tests feed
 * hand-written JSON to Deserialize for defaults, masking, unknown kinds and errors. Guids and
 * swear texts are random, so they are matched by their shape or taken from the record after the
 * write.
 */
#include "social/ChatMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "core/ServerClock.h"
#include "engine/Engine.h"
#include "engine/Json.h"

namespace burrow {
namespace {

// A stamp taken from the device clock would not equal this value, so the ts checks would fail.
constexpr int64_t kNow = 1'800'000'000'000;  // far from the device clock on purpose

// Run is given a component's ref(), so the clock sits in a component made on an engine object.
struct ClockOwner : engine::Component {
  ServerClock clock;
};

// Version 4 layout: the third group starts with 4 and the fourth with 8, 9, a or b. Uppercase hex
// fails, and regex_match wants the whole string, so stray text around a guid fails too.
bool IsGuid(const std::string& s) {
  static const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  return std::regex_match(s, form);
}

// Only the symbols the swear generator draws from.
bool IsSwear(std::string s) {
  // The skull takes several bytes in UTF-8, and find_first_not_of works byte by byte, so whole
  // skulls are cut out before the one-byte symbols are checked.
  for (size_t at; (at = s.find("☠")) != std::string::npos;) s.erase(at, std::string("☠").size());
  return !s.empty() && s.find_first_not_of("^#@*$%&!?") == std::string::npos;
}

// Swaps the first occurrence only and returns the text unchanged when `what` is absent, so the
// same call serves the cases without a {guid} mark.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

class ChatMessagesTest : public ::testing::Test {
 protected:
  // Serialize stamps ts from the server clock, so the clock has to be set and running before a
  // test body writes anything.
  ChatMessagesTest() {
    ClockOwner& owner = engine.CreateObject("ServerClock").AddComponent<ClockOwner>();
    owner.clock.Set(kNow);
    owner.clock.Run(owner.ref());
  }

  // Declared before the engine because the engine is built from it and members are initialised in
  // this order. Advancing it moves the server time along.
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
};

// Whole texts are compared rather than parsed values, so the order of the keys and the absence of
// spaces are pinned too.
TEST_F(ChatMessagesTest, EachKindIsWrittenWithItsOwnTypeTheServerTimeAndItsKeysInOrderAndReadsBack) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<ChatMessageBase>()> make;
    ChatMessageType kind;
    std::string text;  // "{guid}" stands for the guid the write made
  };
  const std::string ts = std::to_string(kNow);
  const Case cases[] = {
      {"chat line",
       [] {
         auto m = std::make_unique<ChatMessage>();
         // A wrong type on purpose: the write must put normal (0) back, or the text would start
         // with "type":5.
         m->type = ChatMessageType::rpc;
         m->msg = "hi \"you\" é";
         m->nm = "Ann";
         m->tn = "t1";
         m->id = "P1";
         // Too large for 32 bits, so narrowing it on writing or reading would change the text.
         m->av = 1234567890123;
         m->lv = 12;
         m->vp = true;
         return m;
       },
       ChatMessageType::normal,
       R"({"type":0,"ts":)" + ts + R"(,"msg":"hi \"you\" é","nm":"Ann","tn":"t1","id":"P1","av":1234567890123,"lv":12,"vp":true})"},
      {"join request",
       [] {
         auto m = std::make_unique<JoinRequestMessage>();
         m->nm = "Bob";
         m->id = "P2";
         // Must not survive the write, which makes a new guid; the expected text then takes the
         // one that was made.
         m->guid = "old";
         return m;
       },
       ChatMessageType::teamJoinRequest, R"({"type":1,"ts":)" + ts + R"(,"nm":"Bob","id":"P2","guid":"{guid}"})"},
      {"delete of a join request",
       [] {
         auto m = std::make_unique<DeleteRequestMessage>();
         m->type = ChatMessageType::profanity;
         m->guid = "0f3c2b1a-0000-4000-8000-000000000001";
         // ttd is the kind of the record to remove, here 1, and is separate from the notice's own
         // type, 2.
         m->ttd = ChatMessageType::teamJoinRequest;
         return m;
       },
       ChatMessageType::delete_,
       R"({"type":2,"ts":)" + ts + R"(,"guid":"0f3c2b1a-0000-4000-8000-000000000001","ttd":1})"},
      {"member removed by another",
       [] {
         auto m = std::make_unique<TeamMemberUpdate>();
         m->id = "P3";
         m->nm = "Cy";
         // With kn set, its key stands between nm and j. The next case leaves it unset and expects
         // no kn key at all, not a null.
         m->kn = "Ann";
         m->j = false;
         return m;
       },
       ChatMessageType::teamMemberMovement, R"({"type":3,"ts":)" + ts + R"(,"id":"P3","nm":"Cy","kn":"Ann","j":false})"},
      {"member joined",
       [] {
         auto m = std::make_unique<TeamMemberUpdate>();
         m->id = "P4";
         m->nm = "Di";
         m->j = true;
         return m;
       },
       ChatMessageType::teamMemberMovement, R"({"type":3,"ts":)" + ts + R"(,"id":"P4","nm":"Di","j":true})"},
      {"word-filter check",
       [] {
         auto m = std::make_unique<ProfanityCheckMessage>();
         m->type = ChatMessageType::delete_;
         m->msg = "some words";
         // Not even in guid form, and still expected unchanged: this kind keeps what the sender
         // set, unlike a join request.
         m->guid = "kept-guid";
         return m;
       },
       ChatMessageType::profanity, R"({"type":4,"ts":)" + ts + R"(,"msg":"some words","guid":"kept-guid"})"},
      {"rpc whose type held 0",
       [] {
         auto m = std::make_unique<RPCMessage>();
         // This is also the default, so a notice whose type nobody set must still be written as 5.
         m->type = ChatMessageType::normal;
         m->rpcType = RPCMessage::RPCType::updateTeam;
         return m;
       },
       ChatMessageType::rpc, R"({"type":5,"ts":)" + ts + R"(,"rpcType":1})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ChatMessageBase> record = c.make();
    // A stale stamp that the write has to replace with kNow.
    record->ts = 5;
    const std::string written = record->Serialize();
    EXPECT_EQ(record->kind(), c.kind);
    EXPECT_EQ(record->ts, kNow);
    const JoinRequestMessage* join = record->As<JoinRequestMessage>();
    if (join) {
      EXPECT_TRUE(IsGuid(join->guid)) << join->guid;
    }
    // Built after the write, since a join request has its final guid only then.
    EXPECT_EQ(written, Replace(c.text, "{guid}", join ? join->guid : ""));

    const std::unique_ptr<ChatMessageBase> read = ChatMessageBase::Deserialize(written);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->kind(), c.kind);
    const ChatMessageBase& readRef = *read;
    const ChatMessageBase& writtenRef = *record;
    // typeid on a reference to a polymorphic base gives the class of the object itself, so this
    // catches a reader that sets the right kind on the wrong class.
    EXPECT_EQ(typeid(readRef), typeid(writtenRef));
    EXPECT_EQ(read->ts, kNow);
    // For the chat line both sides are "P11800000000000", which holds only if id and ts both came
    // through.
    EXPECT_EQ(read->Id(), record->Id());
    // Written again at the same server time, the record read gives the same text.
    const std::string again = read->Serialize();
    // The second write renewed the guid once more, so the expected text needs the one now in the
    // read record, not the one from the first write.
    const JoinRequestMessage* readJoin = read->As<JoinRequestMessage>();
    EXPECT_EQ(again, Replace(c.text, "{guid}", readJoin ? readJoin->guid : ""));
  }
}

// Two writes of one join request, 1.5 s apart, must differ in stamp and guid, while two writes of
// a word-filter check must leave its guid alone.
TEST_F(ChatMessagesTest, EveryWriteStampsTheServerTimeAndAJoinRequestGetsAFreshGuid) {
  JoinRequestMessage join;
  join.id = "P2";
  join.Serialize();
  // Copied now, because the next Serialize overwrites the guid inside the record.
  const std::string first = join.guid;
  const std::optional<std::string> firstId = join.Id();
  // Seconds here, milliseconds in ts: 1.5 shows up below as 1500.
  clock->Advance(1.5);
  const std::string text = join.Serialize();
  EXPECT_EQ(join.ts, kNow + 1500);
  EXPECT_TRUE(IsGuid(first)) << first;
  EXPECT_TRUE(IsGuid(join.guid)) << join.guid;
  EXPECT_NE(join.guid, first);
  EXPECT_NE(join.Id(), firstId);
  EXPECT_NE(text.find("\"guid\":\"" + join.guid + "\""), std::string::npos) << text;

  ProfanityCheckMessage check;
  check.guid = NewGuid();
  const std::string kept = check.guid;
  check.Serialize();
  check.Serialize();
  EXPECT_EQ(check.guid, kept);
  EXPECT_TRUE(IsGuid(kept)) << kept;
  EXPECT_NE(NewGuid(), NewGuid());
}

// Nothing is written here; ts is set by hand, so Id is shown to follow the current fields: "P1"
// and 1700000000123 give "P11700000000123".
TEST_F(ChatMessagesTest, IdNamesTheRecordWithinItsChannel) {
  ChatMessage line;
  line.id = "P1";
  line.ts = 1'700'000'000'123;
  TeamMemberUpdate moved;
  moved.id = "P9";
  moved.ts = 42;
  JoinRequestMessage join;
  join.guid = "g-join";
  DeleteRequestMessage del;
  del.guid = "P11700000000123";
  ProfanityCheckMessage check;
  check.guid = "g-check";
  RPCMessage rpc;
  rpc.ts = 42;
  struct Case {
    const char* name;
    // A reference, because ChatMessageBase is abstract and cannot be held by value; the records
    // above outlive the table.
    const ChatMessageBase& record;
    std::optional<std::string> id;
  };
  for (const Case& c : {Case{"chat line: sender id then ts digits", line, "P11700000000123"},
                        Case{"member movement", moved, "P942"}, Case{"join request", join, "g-join"},
                        Case{"delete", del, "P11700000000123"}, Case{"word-filter check", check, "g-check"},
                        Case{"rpc", rpc, std::nullopt}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.record.Id(), c.id);
  }
  // A delete notice names a chat line by the line's Id.
  EXPECT_EQ(del.Id(), line.Id());
}

// Masking applies to chat lines alone and needs at least five # in a row: "## ### #" has six in
// all but no run longer than three, so it is kept.
TEST_F(ChatMessagesTest, ReadingKeepsDefaultsForMissingKeysAndHidesMaskedChatLines) {
  struct Case {
    const char* name;
    std::string text;
    std::function<void(const ChatMessageBase&)> check;
  };
  // Throws instead of returning null because the callers use the result at once. ASSERT_NE is no
  // help here, as it needs a function that returns void.
  const auto line = [](const ChatMessageBase& r) -> const ChatMessage& {
    EXPECT_EQ(r.kind(), ChatMessageType::normal);
    const ChatMessage* m = r.As<ChatMessage>();
    if (!m) throw std::runtime_error("not a chat line");
    return *m;
  };
  const Case cases[] = {
      {"five # among words: the whole text becomes a swear", R"({"type":0,"msg":"you ##### fool","id":"P1","lv":3})",
       [&](const ChatMessageBase& r) {
         const ChatMessage& m = line(r);
         EXPECT_NE(m.msg, "you ##### fool");
         // The words around the # go as well, while the other fields of the line stay as they were
         // sent.
         EXPECT_EQ(m.msg.find("fool"), std::string::npos);
         EXPECT_TRUE(IsSwear(m.msg)) << m.msg;
         EXPECT_EQ(m.id, "P1");
         EXPECT_EQ(m.lv, 3);
       }},
      {"six # in a row", R"({"msg":"######"})", [&](const ChatMessageBase& r) { EXPECT_TRUE(IsSwear(line(r).msg)); }},
      {"four # kept", R"({"type":0,"msg":"only #### here"})",
       [&](const ChatMessageBase& r) { EXPECT_EQ(line(r).msg, "only #### here"); }},
      {"# groups apart kept", R"({"type":0,"msg":"## ### #"})",
       [&](const ChatMessageBase& r) { EXPECT_EQ(line(r).msg, "## ### #"); }},
      {"no type: a chat line", R"({"msg":"plain","nm":"Ann","ts":77})",
       [&](const ChatMessageBase& r) {
         EXPECT_EQ(line(r).msg, "plain");
         EXPECT_EQ(line(r).nm, "Ann");
         // Reading takes ts from the text; the server clock is asked only on a write.
         EXPECT_EQ(r.ts, 77);
       }},
      {"a word-filter text keeps its #", R"({"type":4,"msg":"a ##### b","guid":"g"})",
       [](const ChatMessageBase& r) {
         const auto* m = r.As<ProfanityCheckMessage>();
         // ASSERT_NE leaves just this lambda, which is enough to keep the lines below from using a
         // null m.
         ASSERT_NE(m, nullptr);
         EXPECT_EQ(m->msg, "a ##### b");
         EXPECT_EQ(m->guid, "g");
       }},
      {"member who left: no kn, defaults elsewhere", R"({"type":3,"id":"P5"})",
       [](const ChatMessageBase& r) {
         const auto* m = r.As<TeamMemberUpdate>();
         ASSERT_NE(m, nullptr);
         EXPECT_EQ(m->id, "P5");
         EXPECT_EQ(m->nm, "");
         // Unset is not the same as an empty name: an empty string would still be a value.
         EXPECT_FALSE(m->kn.has_value());
         EXPECT_FALSE(m->j);
         EXPECT_EQ(m->ts, 0);
       }},
      {"null values keep defaults", R"({"type":3,"id":null,"kn":null,"j":null})",
       [](const ChatMessageBase& r) {
         const auto* m = r.As<TeamMemberUpdate>();
         ASSERT_NE(m, nullptr);
         // An explicit null acts like a missing key, whereas a value of the wrong type throws, as
         // the last test shows.
         EXPECT_EQ(m->id, "");
         EXPECT_FALSE(m->kn.has_value());
       }},
      {"unknown keys ignored", R"({"type":5,"rpcType":1,"extra":[1,{"a":2}],"msg":"x"})",
       [](const ChatMessageBase& r) {
         const auto* m = r.As<RPCMessage>();
         ASSERT_NE(m, nullptr);
         // msg is a key of other kinds, but this record has no such field, so it is skipped just
         // like extra.
         EXPECT_EQ(m->rpcType, RPCMessage::RPCType::updateTeam);
       }},
      {"delete of a chat line", R"({"type":2,"guid":"P11700000000123","ttd":0})",
       [](const ChatMessageBase& r) {
         const auto* m = r.As<DeleteRequestMessage>();
         ASSERT_NE(m, nullptr);
         EXPECT_EQ(m->ttd, ChatMessageType::normal);
         EXPECT_EQ(m->Id(), "P11700000000123");
       }},
      {"join request", R"({"type":1,"nm":"Bob","id":"P2","guid":"g1","ts":9})",
       [](const ChatMessageBase& r) {
         const auto* m = r.As<JoinRequestMessage>();
         ASSERT_NE(m, nullptr);
         EXPECT_EQ(m->nm, "Bob");
         EXPECT_EQ(m->id, "P2");
         EXPECT_EQ(m->Id(), "g1");
         EXPECT_EQ(m->ts, 9);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<ChatMessageBase> read = ChatMessageBase::Deserialize(c.text);
    ASSERT_NE(read, nullptr);
    c.check(*read);
  }
}

// Callers have to tell two outcomes apart: sound JSON of an unknown kind gives null, while broken
// or wrongly typed text throws.
TEST_F(ChatMessagesTest, UnknownKindsGiveNoRecordAndBrokenTextFailsWithTheJsonError) {
  // 6 is the first value past rpc; with a negative number and the largest int32_t beside it, a
  // check of only one bound would be caught.
  for (const char* text : {R"({"type":6,"msg":"x"})", R"({"type":-1})", R"({"type":2147483647})"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ChatMessageBase::Deserialize(text), nullptr);
  }
  // Broken or cut-off text, roots that are not objects, and known keys of the wrong type. 1e20
  // does not fit the 32-bit lv and 1.5 is no whole number, so such values must fail rather than be
  // cut down to fit.
  for (const char* text : {"not json", "", "{\"type\":1", "[1,2]", "5", R"({"type":"1"})", R"({"type":0,"msg":5})",
                           R"({"type":3,"j":"yes"})", R"({"type":0,"lv":1e20})", R"({"type":3,"kn":false})",
                           R"({"type":0,"ts":"soon"})", R"({"type":1.5})"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ChatMessageBase::Deserialize(text), engine::json::JsonError);
  }
}

}  // namespace
}  // namespace burrow
