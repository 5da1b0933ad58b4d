/*
 * Checks reading JSON text into records and writing records back out, mostly against literal
 * expected results. Parse turns text into a record or throws a JsonError whose message names the
 * place at fault. Dump and ToValue give the wire form in declared order, while ToPlainValue gives
 * a Value that must match that wire form once its key order is dropped. The tests share no state,
 * so they can run in any order.
 */
#include "engine/Json.h"

#include <gtest/gtest.h>

namespace jsontest {

// The numbers have gaps: tests cast 42 and 9 into this enum to cover values without a name.
enum class Rarity { NONE = 0, COMMON = 1, RARE = 3 };
BURROW_JSON_ENUM(Rarity, NONE, COMMON, RARE)

struct Item {
  std::string id;
  // A default other than 0 lets a test tell a key that was missing from a field that was merely
  // zeroed.
  int amount = 7;
  Rarity rarity = Rarity::NONE;
  BURROW_JSON_RECORD(Item, id, amount, rarity)
};

struct Reply {
  bool success = false;
  std::string errorCode = "unset";
  int64_t now = 0;
  float ratio = 0.25f;
  double big = 0;
  std::vector<Item> items;
  std::optional<Item> best;
  std::map<std::string, Item> byId;
  engine::json::Value extra;
  BURROW_JSON_RECORD(Reply, success, errorCode, now, ratio, big, items, best, byId, extra)
};

struct Player {
  int victories = 0;
  std::optional<std::string> name;
  std::vector<float> scores;
  // A computed member: it is written ahead of the fields and has no storage of its own. With
  // victories at 2 it gives true.
  static auto JsonProperties() {
    return std::tuple{engine::json::MakeProperty<Player>("IsDefeated", [](const Player& p) { return p.victories > 0; })};
  }
  BURROW_JSON_RECORD(Player, victories, name, scores)
};

}  // namespace jsontest

namespace engine::json {
namespace {

using jsontest::Item;
using jsontest::Player;
using jsontest::Rarity;
using jsontest::Reply;

TEST(JsonReadTest, MatchesKeysExactlyIgnoresUnknownAndKeepsDefaultsForMissing) {
  // "Success" comes after "success" with the opposite value, so matching that ignored case would
  // leave the field false and fail the first check.
  const Reply r = Parse<Reply>(R"({"success": true, "Success": false, "now": 1700000000123, "unknown": [1,2],
      "items": [{"id": "a", "rarity": 3}, {"id": "b", "amount": 2, "rarity": 42}],
      "best": {"id": "x"}, "byId": {"k": {"id": "k1"}}, "ratio": 2, "extra": {"any": [true]}, "errorCode": null})");
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.errorCode, "unset");  // null keeps the created value
  EXPECT_EQ(r.now, 1700000000123);
  // ASSERT rather than EXPECT, because the indexing below would run past the end of a shorter
  // list.
  ASSERT_EQ(r.items.size(), 2u);
  EXPECT_EQ(r.items[0].amount, 7);
  EXPECT_EQ(r.items[0].rarity, Rarity::RARE);
  EXPECT_EQ(static_cast<int>(r.items[1].rarity), 42);  // integers, declared or not
  ASSERT_TRUE(r.best);
  EXPECT_EQ(r.best->id, "x");
  EXPECT_EQ(r.byId.at("k").id, "k1");
  EXPECT_FLOAT_EQ(r.ratio, 2.0f);
  EXPECT_EQ(r.extra["any"][0], true);
  const Reply empty = Parse<Reply>("{}");
  EXPECT_EQ(empty.errorCode, "unset");
  EXPECT_FLOAT_EQ(empty.ratio, 0.25f);
}

TEST(JsonReadTest, BadInputFailsWithAClearError) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each expected text is only searched for within the message, quoted path included. The numeric
  // cases sit just past an edge: 9223372036854775808.0 is 2^63, one above the int64_t maximum, and
  // -9223372036854777856.0 is the next double below -2^63. 1e39 fits a double but not the float it
  // is read into, while 1e400 fits neither.
  for (const Case& c : {Case{"", "empty JSON text"}, Case{"   ", "empty JSON text"}, Case{"{", "not valid JSON"},
                        Case{"[1]", "expected a JSON object"}, Case{"\"text\"", "expected a JSON object"},
                        Case{R"({"now": "soon"})", "'now': expected a number"},
                        Case{R"({"success": 1})", "'success': expected true or false"},
                        Case{R"({"items": [{"amount": 1.5}]})", "'items[0].amount': expected a whole number"},
                        Case{R"({"items": {}})", "'items': expected a list"},
                        Case{R"({"items": [{"amount": 99999999999}]})", "'items[0].amount': number out of range"},
                        Case{R"({"best": 3})", "'best': expected an object"},
                        Case{R"({"now": 1e400})", "'now': number out of range"},
                        Case{R"({"items": [{"amount": 1}, {"amount": -1e400}]})", "'items[1].amount': number out of range"},
                        Case{R"({"byId": {"k": {"id": "a"}, "m": {"amount": 2e999}}})", "'byId.m.amount': number out of range"},
                        Case{R"([{}, [1e400]])", "'[1][0]': number out of range"},
                        Case{R"({"items": [{"amount": 1}, {"id": "a",}]})", "'items[1]': not valid JSON"},
                        Case{R"({"now": 9223372036854775808.0})", "'now': number out of range"},
                        Case{R"({"now": -9223372036854777856.0})", "'now': number out of range"},
                        Case{R"({"now": 1e19})", "'now': number out of range"},
                        Case{R"({"items": [{"amount": 2147483648.0}]})", "'items[0].amount': number out of range"},
                        Case{R"({"items": [{"amount": -2147483649.0}]})", "'items[0].amount': number out of range"},
                        Case{R"({"ratio": 1e39})", "'ratio': number out of range"}}) {
    try {
      (void)Parse<Reply>(c.text);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const JsonError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.text << " -> " << e.what();
    }
  }
}

TEST(JsonReadTest, NestingIsBoundedSoCopyingAndPrintingCantRunOutOfStack) {
  // The outer object and "extra" add two levels, so nested(d) is d + 2 levels deep.
  const auto nested = [](size_t depth) {
    return R"({"items": [{"id": "a"}], "extra": {"deep": )" + std::string(depth, '[') + std::string(depth, ']') + "}}";
  };
  const Reply r = Parse<Reply>(nested(kMaxDepth - 2));  // the outer object and "extra" count
  EXPECT_EQ(r.items.size(), 1u);
  EXPECT_FALSE(r.extra.dump().empty());
  // kMaxDepth - 1 brackets make 257 levels, the first depth refused; 100000 shows that far deeper
  // text still ends in an error instead of exhausting the stack.
  for (size_t depth : {kMaxDepth - 1, size_t{100000}}) {
    try {
      (void)Parse<Reply>(nested(depth));
      ADD_FAILURE() << "no error at depth " << depth;
    } catch (const JsonError& e) {
      // The closing quote is left out of the expected path because more [0] steps follow, one for
      // each further bracket.
      EXPECT_NE(std::string(e.what()).find("'extra.deep[0]"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("nested deeper than 256 levels"), std::string::npos) << e.what();
    }
  }
  // Brackets inside texts don't count.
  EXPECT_EQ(Parse<Reply>(R"({"errorCode": ")" + std::string(1000, '[') + R"("})").errorCode.size(), 1000u);
}

TEST(JsonReadTest, WholeNumbersWrittenAsFloatsReadUpToTheEdgeOfTheirType) {
  struct Case {
    const char* text;
    int64_t now;
    int amount;
  };
  // These are the outermost doubles that still fit: -2^63 is exactly INT64_MIN, and
  // 9223372036854774784 is 2^63 - 1024, the largest double below 2^63. Doubles hold both int
  // limits exactly.
  for (const Case& c : {Case{R"({"now": -9223372036854775808.0, "items": [{"amount": 2147483647.0}]})", INT64_MIN, INT32_MAX},
                        Case{R"({"now": 9223372036854774784.0, "items": [{"amount": -2147483648.0}]})",
                             9223372036854774784, INT32_MIN},
                        Case{R"({"now": -0.0, "items": [{"amount": 1e9}]})", 0, 1000000000}}) {
    const Reply r = Parse<Reply>(c.text);
    EXPECT_EQ(r.now, c.now) << c.text;
    ASSERT_EQ(r.items.size(), 1u);
    EXPECT_EQ(r.items[0].amount, c.amount) << c.text;
  }
}

TEST(JsonWriteTest, WireFormKeepsOrderWritesNullsShortFloatsAndEnumNames) {
  Player p;
  p.victories = 2;
  // Whole floats print without a fraction, and 0.1f prints as 0.1; widened to double it would show
  // as 0.10000000149011612.
  p.scores = {12.0f, 0.5f, 0.1f, 1e20f, -3.25f, 16777216.0f};
  EXPECT_EQ(Dump(p), R"({"IsDefeated":true,"victories":2,"name":null,"scores":[12,0.5,0.1,1e+20,-3.25,16777216]})");

  Item item{"sword", 1, Rarity::RARE};
  EXPECT_EQ(Dump(item), R"({"id":"sword","amount":1,"rarity":"RARE"})");
  // No enumerator has the value 9, so the number itself is written, still as a string.
  item.rarity = static_cast<Rarity>(9);
  EXPECT_EQ(Dump(item), R"({"id":"sword","amount":1,"rarity":"9"})");

  // Keys stay in the order they were added, so "zeta" precedes "alpha".
  OrderedValue params = OrderedValue::object();
  params["zeta"] = 1;
  params["alpha"] = ToValue(0.3f);
  params["item"] = ToValue(Item{"a", 2, Rarity::COMMON});
  EXPECT_EQ(params.dump(), R"({"zeta":1,"alpha":0.3,"item":{"id":"a","amount":2,"rarity":"COMMON"}})");
}

TEST(JsonWriteTest, PlainValuesAreTheWireFormWithoutItsOrder) {
  Reply full;
  full.success = true;
  full.errorCode = "";
  full.now = -5;
  full.ratio = 0.1f;
  full.big = 1e300;
  full.items = {Item{"a", 1, Rarity::COMMON}, Item{"b", 0, static_cast<Rarity>(9)}};
  full.best = Item{"c", 3, Rarity::RARE};
  full.byId = {{"z", Item{}}, {"a", Item{"x", -1, Rarity::NONE}}};
  full.extra = Value::parse(R"({"n": [1, -2, 3.5, null, true], "s": {"k": "v"}})");
  Player player;
  player.victories = 1;
  player.name = "n";
  player.scores = {16777216.0f, -0.0f, 1e20f};
  const std::vector<Value> cases = {
      ToPlainValue(Reply{}), ToPlainValue(full), ToPlainValue(Player{}), ToPlainValue(player),
      ToPlainValue(std::vector<std::optional<Item>>{std::nullopt, Item{}}),
  };
  // Converting the ordered result to Value sorts its keys, which makes it comparable with the
  // direct route above.
  const std::vector<Value> wire = {
      Value(ToValue(Reply{})), Value(ToValue(full)), Value(ToValue(Player{})), Value(ToValue(player)),
      Value(ToValue(std::vector<std::optional<Item>>{std::nullopt, Item{}})),
  };
  ASSERT_EQ(cases.size(), wire.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i], wire[i]) << i;
    EXPECT_EQ(cases[i].dump(), wire[i].dump()) << i;  // integer and float kinds alike
  }
  // Keys come out sorted by character code, so the capital in "IsDefeated" puts it first, and
  // -0.0f is written as plain 0.
  EXPECT_EQ(ToPlainValue(player).dump(), R"({"IsDefeated":true,"name":"n","scores":[16777216,0,1e+20],"victories":1})");
}

TEST(JsonWriteTest, FloatsReadBackAsTheSameValue) {
  // Covers the largest float, the smallest normal one and a subnormal. -0.0f may read back as 0,
  // since the two compare equal.
  for (float f : {0.1f, 1.0f / 3.0f, 123456.789f, 3.4028235e38f, 1.17549435e-38f, -0.0f, 7e-45f}) {
    const std::string text = ToValue(f).dump();
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), f) << text;
    // The two spare characters leave room for an ending such as ".0", but not for the digits of a
    // widened double.
    EXPECT_LE(text.size(), FloatText(f).size() + 2) << text;  // no 17-digit double forms
  }
}

}  // namespace
}  // namespace engine::json
