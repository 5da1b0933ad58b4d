#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/JsonText.h"

namespace quicktest {

struct Inner {
  std::string id;
  int amount = 7;
  BURROW_JSON_RECORD(Inner, id, amount)
};

struct Outer {
  bool flag = false;
  std::string text = "unset";
  int8_t small = 1;
  uint32_t count = 2;
  int64_t big = 3;
  float ratio = 0.25f;
  double precise = 0;
  std::vector<Inner> items;
  std::optional<Inner> best;
  std::map<std::string, int> byName;
  engine::json::Value extra;
  BURROW_JSON_RECORD(Outer, flag, text, small, count, big, ratio, precise, items, best, byName, extra)
};

}  // namespace quicktest

namespace engine::json {
namespace {

using quicktest::Outer;

// What the plain road makes of a text: the record's wire form, or the error.
std::string SlowRecord(const std::string& text) {
  try {
    return Dump(FromValue<Outer>(detail::ParseValueSlowly(text)));
  } catch (const JsonError& e) {
    return std::string("error: ") + e.what();
  }
}

std::string QuickRecord(const std::string& text) {
  try {
    return Dump(Parse<Outer>(text));
  } catch (const JsonError& e) {
    return std::string("error: ") + e.what();
  }
}

// A value's text with the kind of each number, which printing alone does not show.
std::string Kinds(const Value& v) {
  if (v.is_object()) {
    std::string out = "{";
    for (auto it = v.begin(); it != v.end(); ++it) out += it.key() + ":" + Kinds(it.value()) + ",";
    return out + "}";
  }
  if (v.is_array()) {
    std::string out = "[";
    for (const auto& item : v) out += Kinds(item) + ",";
    return out + "]";
  }
  const char* kind = v.is_number_unsigned() ? "u" : v.is_number_integer() ? "i" : v.is_number_float() ? "f" : "";
  return kind + v.dump();
}

std::string SlowValue(const std::string& text) {
  try {
    return Kinds(detail::ParseValueSlowly(text));
  } catch (const JsonError& e) {
    return std::string("error: ") + e.what();
  }
}

std::string QuickValue(const std::string& text) {
  try {
    return Kinds(ParseValue(text));
  } catch (const JsonError& e) {
    return std::string("error: ") + e.what();
  }
}

std::string SlowCompact(const std::string& text) {
  try {
    return detail::ParseValueSlowly(text).dump();
  } catch (const JsonError& e) {
    return std::string("error: ") + e.what();
  }
}

std::string QuickCompact(const std::string& text) {
  try {
    return CompactText(text);
  } catch (const JsonError& e) {
    return std::string("error: ") + e.what();
  }
}

// The minified text read back: the same value as the text itself. One minifier takes every
// text of a test in turn, as the title data's files are read.
std::string MinifiedCompact(const std::string& text, Minifier* shared = nullptr) {
  try {
    return detail::ParseValueSlowly(shared ? shared->Minified(text) : MinifiedText(text)).dump();
  } catch (const JsonError& e) {
    return std::string("error: ") + e.what();
  }
}

// A text kept as parsed and read later, as a reply's body is: what the quick road refuses is
// read the plain way, as the reply does.
std::string LazyRecord(const std::string& text) {
  try {
    const std::optional<LazyValue> lazy = LazyValue::Parse(text);
    return Dump(lazy ? lazy->Read<Outer>() : FromValue<Outer>(detail::ParseValueSlowly(text)));
  } catch (const JsonError& e) {
    return std::string("error: ") + e.what();
  }
}

std::string LazyKinds(const std::string& text) {
  try {
    const std::optional<LazyValue> lazy = LazyValue::Parse(text);
    return Kinds(lazy ? lazy->ToValue() : detail::ParseValueSlowly(text));
  } catch (const JsonError& e) {
    return std::string("error: ") + e.what();
  }
}

// simdjson reads what it takes into records and values; each text here must come out
// exactly as the plain road has it, errors included.
TEST(JsonQuickTest, ReadsEveryTextAsThePlainParserDoes) {
  const std::string deep = std::string(kMaxDepth, '[') + std::string(kMaxDepth, ']');
  const std::string tooDeep = "{\"extra\":" + std::string(kMaxDepth, '[') + std::string(kMaxDepth, ']') + "}";
  const std::vector<std::string> texts = {
      R"({"flag":true,"text":"a\"b\\c\u00e9\u0000","small":-128,"count":4294967295,"big":-9223372036854775808})",
      R"({"ratio":1e38,"precise":-0.0,"items":[{"id":"x"},null,{"amount":-0}],"best":{"id":"b","amount":2.0}})",
      R"({"byName":{"a":1,"b":null,"a":3},"extra":{"n":[1,-1,1.5,18446744073709551615,-0,-0.0,1e2]}})",
      R"({"text":"first","text":null,"flag":false,"flag":true,"best":{"id":"1"},"best":null})",
      R"({"unknown":{"deep":[[[{}]]]},"extra":"text","items":[]})",
      "{\"z\":\"\\u001f\\t\\b\\f\\r\\n\\/\\u007f\\\"\",\"a\":[0.1,1e-7,-2.5e300,100,1.0],\"\\u00e9\":{},\"A\":[]}",
      "\xEF\xBB\xBF{\"flag\":true}",  // a byte-order mark
      R"({"small":128})",
      R"({"count":-1})",
      R"({"count":4294967296})",
      R"({"big":9223372036854775808})",
      R"({"big":1.5})",
      R"({"big":123456789012345678901234567890})",
      R"({"ratio":1e39})",
      R"({"precise":1e400})",
      R"({"flag":1})",
      R"({"text":5})",
      R"({"items":{}})",
      R"({"items":[{"amount":"x"}]})",
      R"({"byName":{"k":true}})",
      R"({"text":"\ud800"})",
      "{\"text\":\"\xff\"}",
      R"([1,2])",
      R"("text")",
      "",
      "  ",
      R"({"flag":true} x)",
      R"({"flag":tru})",
      "{\"extra\":" + deep + "}",
      tooDeep,
  };
  Minifier minifier;
  for (const std::string& text : texts) {
    EXPECT_EQ(QuickRecord(text), SlowRecord(text)) << text.substr(0, 80);
    EXPECT_EQ(QuickValue(text), SlowValue(text)) << text.substr(0, 80);
    EXPECT_EQ(QuickCompact(text), SlowCompact(text)) << text.substr(0, 80);
    EXPECT_EQ(MinifiedCompact(text), SlowCompact(text)) << text.substr(0, 80);
    EXPECT_EQ(MinifiedCompact(text, &minifier), SlowCompact(text)) << text.substr(0, 80);
    EXPECT_EQ(LazyRecord(text), SlowRecord(text)) << text.substr(0, 80);
    EXPECT_EQ(LazyKinds(text), SlowValue(text)) << text.substr(0, 80);
  }
}

// Only the white space between tokens goes: the order of keys, repeated keys and escapes
// stay as written, and so does white space inside texts.
TEST(JsonQuickTest, MinifyingKeepsKeysAndEscapesAsWritten) {
  EXPECT_EQ(MinifiedText("\xEF\xBB\xBF {\n  \"b\" : 1 ,\t\"a\" : [ 1 , { } ] ,\r\n \"b\" : \"x \\u00e9 y\" }\n"),
            "{\"b\":1,\"a\":[1,{}],\"b\":\"x \\u00e9 y\"}");
  EXPECT_EQ(MinifiedText(" [ ] "), "[]");
}

struct Envelope {
  std::string name;
  LazyValue result;
  std::vector<LazyValue> more;
  BURROW_JSON_RECORD(Envelope, name, result, more)
};

std::string Read(const LazyValue& value) {
  try {
    return Dump(value.Read<Outer>());
  } catch (const JsonError& e) {
    return std::string("error: ") + e.what();
  }
}

std::string ReadPlainly(const Value& value) {
  try {
    return Dump(FromValue<Outer>(value));
  } catch (const JsonError& e) {
    return std::string("error: ") + e.what();
  }
}

// A lazy value inside a record points into the parsed text, and reads later as the value in
// that place reads the plain way; one that may hold -0 makes its Value by the plain road.
TEST(JsonQuickTest, LazyValuesInRecordsReadAsTheirPlaceInTheText) {
  const std::vector<std::string> inner = {
      R"({"flag":true,"items":[{"id":"x","amount":-0}],"best":{"id":"b"}})",
      R"({"extra":{"n":[1,-0,{"z":[-0.0,-0,2]}],"m":{"a":-0}},"text":"t"})",
      R"({"extra":[{"a":[]},{"b":{"c":[null,-0]}}],"count":-0})",
      R"({"text":5})",
      R"({"items":[{"amount":1.5}]})",
      R"([1,2])",
      R"(null)",
  };
  for (const std::string& text : inner) {
    SCOPED_TRACE(text);
    // Repeated keys: the last counts, as in a Value.
    const std::string body =
        R"({"name":"n","result":{"text":"first"},"more":[1,)" + text + R"(,{"k":-0}],"result":)" + text + "}";
    const Value plain = detail::ParseValueSlowly(body);
    LazyValue kept;
    LazyValue alsoKept;
    {
      const std::optional<LazyValue> parsed = LazyValue::Parse(body);
      ASSERT_TRUE(parsed);
      const Envelope envelope = parsed->Read<Envelope>();
      EXPECT_EQ(envelope.name, "n");
      ASSERT_EQ(envelope.more.size(), 3u);
      kept = envelope.result;
      alsoKept = envelope.more[1];
      EXPECT_EQ(Kinds(envelope.more[2].ToValue()), Kinds(plain["more"][2]));
      // The plain road's record holds Values, which read the same.
      const Envelope plainEnvelope = FromValue<Envelope>(plain);
      EXPECT_EQ(Read(plainEnvelope.result), ReadPlainly(plain["result"]));
    }
    // The text outlives the record and the parse that made them.
    EXPECT_EQ(kept.is_null(), plain["result"].is_null());
    EXPECT_EQ(Kinds(kept.ToValue()), Kinds(plain["result"]));
    EXPECT_EQ(Kinds(alsoKept.ToValue()), Kinds(plain["more"][1]));
    EXPECT_EQ(Read(kept), ReadPlainly(plain["result"]));
    EXPECT_EQ(Read(alsoKept), ReadPlainly(plain["more"][1]));
  }
}

// Members of a kept text as a reply reads "data" from its body.
TEST(JsonQuickTest, LazyMembersAreTheLastOfTheirKeyAndNoneElsewhere) {
  const std::optional<LazyValue> body = LazyValue::Parse(R"({"data":1,"other":[],"data":{"text":"t"}})");
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->is_object());
  const std::optional<LazyValue> data = body->find("data");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->Read<Outer>().text, "t");
  EXPECT_FALSE(body->find("dat"));
  EXPECT_FALSE(body->find("other")->find("data"));
  EXPECT_FALSE(data->find("missing"));
  EXPECT_FALSE(LazyValue::Parse("{\"data\":tru}"));
  EXPECT_FALSE(LazyValue::Parse(""));

  // Made from a Value, it answers the same.
  const LazyValue made(Value{{"data", {{"text", "v"}}}});
  EXPECT_TRUE(made.is_object());
  EXPECT_EQ(made.find("data")->Read<Outer>().text, "v");
  EXPECT_FALSE(made.find("other"));
  EXPECT_TRUE(LazyValue().is_null());
  EXPECT_FALSE(LazyValue().find("data"));
}

// Items of a kept list, text or Value alike: each one where it stands, none of anything else.
TEST(JsonQuickTest, LazyItemsAreTheListsOwnInOrder) {
  const Value plain = Value::parse(R"({"list":[{"a":1},[2,[3]],"four",null,{}],"object":{"x":[1]}})");
  const std::optional<LazyValue> parsed = LazyValue::Parse(plain.dump());
  ASSERT_TRUE(parsed);
  for (const LazyValue& body : {*parsed, LazyValue(plain)}) {
    const std::vector<LazyValue> items = body.find("list")->items();
    EXPECT_TRUE(body.find("list")->is_array());
    EXPECT_FALSE(body.is_array());
    EXPECT_FALSE(items[2].is_array());
    ASSERT_EQ(items.size(), plain["list"].size());
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].ToValue(), plain["list"][i]) << i;
    EXPECT_EQ(items[0].find("a")->ToValue(), 1);
    EXPECT_EQ(items[1].items()[1].items()[0].ToValue(), 3);
    EXPECT_TRUE(body.items().empty());
    EXPECT_TRUE(body.find("object")->items().empty());
    EXPECT_TRUE(items[2].items().empty());
    EXPECT_TRUE(items[4].items().empty());
  }
  EXPECT_TRUE(LazyValue().items().empty());
}

// A text decoded while another one is still being read gets a parser of its own.
TEST(JsonQuickTest, TreesHeldAtOnceKeepTheirOwnTexts) {
  detail::QuickTree first;
  ASSERT_TRUE(first.Parse(R"({"text":"one"})", kMaxDepth));
  EXPECT_EQ(Parse<Outer>(R"({"text":"two"})").text, "two");
  {
    detail::QuickTree second;
    ASSERT_TRUE(second.Parse(R"(["three"])", kMaxDepth));
    EXPECT_EQ(second.nodes()[1].text(), "three");
  }
  EXPECT_EQ(first.nodes()[2].text(), "one");
}

}  // namespace
}  // namespace engine::json
