#include "server/JsonMembers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace platform::server {
namespace {
namespace json = engine::json;

// The fast writer writes what dump writes, for every kind of value and every text that needs
// escapes or holds other characters; a text dump refuses is refused alike.
TEST(JsonMembersTest, DumpedIsWhatDumpWrites) {
  struct Case {
    const char* what;
    json::Value value;
  } cases[] = {
      {"null", nullptr},
      {"booleans", {true, false}},
      {"whole numbers", {0, -1, 7, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                         std::numeric_limits<uint64_t>::max()}},
      {"fractions", {18.5, 1.0, -0.0, 0.1, 1e300, -2.5e-8}},
      {"plain texts", {"", "a b", "~!#{}[],:", "0123456789"}},
      {"texts with escapes", {"q\"uote", "back\\slash", "line\nfeed\ttab\r\b\f", std::string("nul\0x", 5),
                              "\x01\x1f", "del\x7f"}},
      {"other characters", {"caf\xc3\xa9", "\xf0\x9f\x90\xbe paw"}},
      {"empty lists and objects", {json::Value::array(), json::Value::object(), {{"a", json::Value::object()}}}},
      {"keys to escape", {{"k\"ey", 1}, {"new\nline", 2}, {"\xc3\xa9", 3}, {"plain", 4}}},
      {"nested", {{"modules", {{{"uid", "a"}, {"stock", 1.5}, {"inside", {"x", nullptr, {{"deep", {1, 2}}}}}}}},
                  {"now", 7}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Dumped(c.value), c.value.dump()) << c.what;
  const json::Value broken = std::string("\xc3(");  // not UTF-8
  EXPECT_THROW(Dumped(broken), json::Value::type_error);
  EXPECT_THROW(Dumped({{"k", broken}}), json::Value::type_error);
}

// A member replaced or added in a text that dump wrote gives the text dump writes for the
// result, whatever the rest holds: nesting, texts with braces, quotes and escapes.
TEST(JsonMembersTest, ChangesWrittenIntoADumpedTextGiveWhatDumpWrites) {
  const json::Value stored = {
      {"a", 1},
      {"b\"q", "}{\\\""},
      {"energy", 18.5},
      {"list", {{{"x", "]"}}, {1, 2, {3}}}},
      {"m", nullptr},
      {"z", {{"deep", {{"deeper", "é"}}}}},
  };
  struct Case {
    const char* what;
    json::Value changes;
  } cases[] = {
      {"nothing", json::Value::object()},
      {"a number", {{"energy", 17.25}}},
      {"the first and the last", {{"a", "one"}, {"z", json::Value::array()}}},
      {"a nested value by a scalar", {{"list", 0}}},
      {"a key needing escapes", {{"b\"q", {{"k", 1}}}}},
      {"added before all", {{"0", true}}},
      {"added between", {{"c", 3}, {"n", {1}}}},
      {"added after all", {{"zz", "end"}}},
      {"replaced and added", {{"energy", 1}, {"f", 2}}},
  };
  const std::string text = stored.dump();
  const auto members = ObjectMembers(text);
  ASSERT_TRUE(members);
  ASSERT_EQ(members->size(), stored.size());
  for (const Case& c : cases) {
    json::Value merged = stored;
    for (auto it = c.changes.begin(); it != c.changes.end(); ++it) merged[it.key()] = it.value();
    EXPECT_EQ(WithMembers(text, *members, c.changes), merged.dump()) << c.what;
  }
}

TEST(JsonMembersTest, PicksTheMembersAskedForThatThereAre) {
  const std::string text = R"( { "a" : 1 , "list":[ {"x":"}"} ] ,"s":"\"," , "e\u0301":2} )";
  const auto members = ObjectMembers(text);
  ASSERT_TRUE(members);
  EXPECT_EQ(PickMembers(text, *members, {"list", "s", "missing"}),
            json::Value({{"list", {{{"x", "}"}}}}, {"s", "\","}}));
  EXPECT_EQ(PickMembers(text, *members, {"e\xcc\x81"}), json::Value({{"e\xcc\x81", 2}}));  // an escaped key
  EXPECT_EQ(PickMembers(text, *members, {}), json::Value::object());
  // Spaced out, a change still lands where its member stands, the rest as written.
  EXPECT_EQ(WithMembers(text, *members, {{"a", 5}}), R"({"a" : 5,"list":[ {"x":"}"} ],"s":"\",","e\u0301":2})");
}

TEST(JsonMembersTest, AddsBeforeTheFirstMemberThatSortsAfterInAnUnsortedText) {
  const std::string text = R"({"m":1,"b":2,"x":3})";
  const auto members = ObjectMembers(text);
  ASSERT_TRUE(members);
  EXPECT_EQ(WithMembers(text, *members, {{"c", 0}, {"y", 0}}), R"({"c":0,"m":1,"b":2,"x":3,"y":0})");
  EXPECT_EQ(json::ParseValue(WithMembers(text, *members, {{"c", 0}})),
            json::Value({{"m", 1}, {"b", 2}, {"x", 3}, {"c", 0}}));
}

// What can't be spliced is left to be read whole, which says what is wrong with it.
TEST(JsonMembersTest, NoMembersForWhatIsNotOneWellFormedObject) {
  for (const char* text : {"", "[1,2]", "\"text\"", "3", "null", "{\"a\":1", "{\"a\":}", "{\"a\":1}x", "{\"a\":1,}",
                           "{\"a\":1,\"a\":2}", "{\"a\":\"\xff\"}"}) {
    EXPECT_FALSE(ObjectMembers(text)) << text;
  }
  // Texts known to be JSON are walked alike without the check.
  for (const char* text : {"[1,2]", "\"text\"", "3", "null", " {\"a\":1,\"a\":2}"}) {
    EXPECT_FALSE(WellFormedObjectMembers(text)) << text;
  }
  for (const char* text : {"{}", R"( { "a" : 1 , "list":[ {"x":"}"} ] ,"s":"\"," , "e\u0301":{"k":[]}} )"}) {
    const auto checked = ObjectMembers(text);
    const auto trusted = WellFormedObjectMembers(text);
    ASSERT_TRUE(checked && trusted) << text;
    ASSERT_EQ(trusted->size(), checked->size()) << text;
    for (size_t i = 0; i < checked->size(); ++i) {
      const MemberText& a = (*checked)[i];
      const MemberText& b = (*trusted)[i];
      EXPECT_TRUE(a.key == b.key && a.begin == b.begin && a.value == b.value && a.end == b.end) << text << " " << i;
    }
  }

  const auto empty = ObjectMembers("{}");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  EXPECT_EQ(WithMembers("{}", *empty, {{"k", "v"}}), R"({"k":"v"})");
}

// A value rewritten over the text dump wrote for the one before gives what dump writes for
// it, whatever changed: an entry deep in a list, the list's length, a number's kind.
TEST(JsonMembersTest, ARewrittenDumpedTextIsWhatDumpWritesForTheNewValue) {
  const json::Value before = {
      {"modules",
       {{{"uid", "a"}, {"stock", 1}, {"inside", {"x", "y"}}},
        {{"uid", "b}\"[,"}, {"stock", 2.5}, {"inside", json::Value::array()}},
        {{"uid", "c"}, {"stock", 3}, {"inside", {"z"}}}}},
      {"now", 7},
  };
  const auto changed = [&](auto change) {
    json::Value after = before;
    change(after);
    return after;
  };
  struct Case {
    const char* what;
    json::Value after;
  } cases[] = {
      {"nothing", before},
      {"a member of the last entry", changed([](json::Value& v) { v["modules"][2]["stock"] = 4; })},
      {"a member of the middle entry", changed([](json::Value& v) { v["modules"][1]["uid"] = "b2"; })},
      {"an entry of an inner list", changed([](json::Value& v) { v["modules"][0]["inside"][1] = "w"; })},
      {"an integer become the equal float", changed([](json::Value& v) { v["modules"][0]["stock"] = 1.0; })},
      {"a float become the equal integer", changed([](json::Value& v) { v["modules"][1]["stock"] = 2; })},
      {"an entry added", changed([](json::Value& v) { v["modules"].push_back({{"uid", "d"}}); })},
      {"an entry gone", changed([](json::Value& v) { v["modules"].erase(0); })},
      {"the middle entry gone", changed([](json::Value& v) { v["modules"].erase(1); })},
      {"an entry added first", changed([](json::Value& v) { v["modules"].insert(v["modules"].begin(), {{"uid", "0"}}); })},
      {"the first gone and one added",
       changed([](json::Value& v) {
         v["modules"].erase(0);
         v["modules"].push_back({{"uid", "d"}});
       })},
      {"an entry changed and one added",
       changed([](json::Value& v) {
         v["modules"][0]["stock"] = 9;
         v["modules"].push_back(1);
       })},
      {"every entry gone", changed([](json::Value& v) { v["modules"] = json::Value::array(); })},
      {"entries into an empty list", changed([](json::Value& v) { v["modules"][1]["inside"] = {"p", "q"}; })},
      {"a member added to an entry", changed([](json::Value& v) { v["modules"][1]["new"] = true; })},
      {"a member gone", changed([](json::Value& v) { v.erase("now"); })},
      {"another kind", json::Value::array({1, 2})},
  };
  const std::string text = before.dump();
  for (const Case& c : cases) EXPECT_EQ(RewrittenText(text, before, c.after), c.after.dump()) << c.what;
  // Keys spelt with escapes are matched by their value, not their spelling.
  const json::Value escaped = {{"a\"b", 1}, {"a\\u0022b", 2}};
  const json::Value escapedAfter = {{"a\"b", 3}, {"a\\u0022b", 2}};
  EXPECT_EQ(RewrittenText(escaped.dump(), escaped, escapedAfter), escapedAfter.dump());
  // A text written otherwise keeps its own spelling where nothing changed.
  EXPECT_EQ(RewrittenText(R"( [ {"a" : 1, "b":[ 2 ]} , 3 ] )", {{{"a", 1}, {"b", {2}}}, 3}, {{{"a", 1}, {"b", {5}}}, 3}),
            R"([ {"a" : 1, "b":[ 5 ]} , 3 ])");
}

// The entries named as changed are written anew and the rest of the text kept; a text whose
// shape no longer fits the value gives none, for the caller to write the value whole.
TEST(JsonMembersTest, NamedEntriesWrittenIntoADumpedTextGiveWhatDumpWrites) {
  const json::Value before = {
      {"modules",
       {{{"uid", "a"}, {"stock", 1}},
        {{"uid", "b}\"[,"}, {"stock", 2.5}, {"inside", {"]", ","}}},
        {{"uid", "c"}, {"stock", 3}}}},
      {"now", 7},
  };
  const std::string text = before.dump();
  const auto changed = [&](auto change) {
    json::Value after = before;
    change(after);
    return after;
  };
  struct Case {
    const char* what;
    json::Value after;
    std::vector<size_t> entries;
  };
  const Case fits[] = {
      {"nothing", before, {}},
      {"the first", changed([](json::Value& v) { v["modules"][0]["stock"] = 9; }), {0}},
      {"the middle one", changed([](json::Value& v) { v["modules"][1]["inside"][0] = "w"; }), {1}},
      {"the last, named twice", changed([](json::Value& v) { v["modules"][2]["new"] = true; }), {2, 2}},
      {"two, out of order",
       changed([](json::Value& v) {
         v["modules"][2]["stock"] = 1.0;
         v["modules"][0]["uid"] = "a2";
       }),
       {2, 0}},
  };
  for (const Case& c : fits) {
    const std::optional<std::string> out = WithEntries(text, c.after, "modules", c.entries);
    ASSERT_TRUE(out) << c.what;
    EXPECT_EQ(*out, c.after.dump()) << c.what;
  }
  const Case misfits[] = {
      {"an entry added", changed([](json::Value& v) { v["modules"].push_back(1); }), {3}},
      {"an entry gone", changed([](json::Value& v) { v["modules"].erase(2); }), {}},
      {"a member added", changed([](json::Value& v) { v["later"] = 1; }), {}},
      {"a member gone", changed([](json::Value& v) { v.erase("now"); }), {}},
      {"an entry past the end", before, {3}},
      {"the list no list", changed([](json::Value& v) { v["modules"] = 1; }), {}},
  };
  for (const Case& c : misfits) EXPECT_FALSE(WithEntries(text, c.after, "modules", c.entries)) << c.what;
  EXPECT_FALSE(WithEntries(text, before, "rooms", {}));
  // A text written otherwise keeps its own spelling but for the entry written anew.
  EXPECT_EQ(WithEntries(R"( { "l" : [ 1 , {"a" : 2} ], "n":3 } )", {{"l", {1, {{"a", 5}}}}, {"n", 3}}, "l", {1}),
            R"( { "l" : [ 1 , {"a":5} ], "n":3 } )");
}

}  // namespace
}  // namespace platform::server
