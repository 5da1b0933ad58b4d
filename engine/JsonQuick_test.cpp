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
  for (const std::string& text : texts) {
    EXPECT_EQ(QuickRecord(text), SlowRecord(text)) << text.substr(0, 80);
    EXPECT_EQ(QuickValue(text), SlowValue(text)) << text.substr(0, 80);
    EXPECT_EQ(QuickCompact(text), SlowCompact(text)) << text.substr(0, 80);
  }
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
