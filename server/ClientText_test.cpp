// Client text in messages and the log: cut short and kept to one printable line.

#include "server/ClientText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "server/ServerTestSupport.h"

namespace platform {
namespace {
namespace json = engine::json;
using server::Shorten;

TEST(ShortenTest, EscapesWhatWouldBreakTheLineAndCutsAtTheMaximum) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    // A std::string rather than a C string, because the nul row carries a zero byte in its middle
    // that would otherwise end the text after "a".
    std::string text;
    // Counts bytes of escaped output, not of input, and leaves out the dots: fifty line breaks at
    // 10 give five two-byte escapes and then "...".
    size_t max;
    std::string out;
  } cases[] = {
      {"plain", "zizeriz_module_1_0", 80, "zizeriz_module_1_0"},
      {"line breaks and tab", "a\nb\r\tc", 80, "a\\nb\\r\\tc"},
      {"escape sequence", "\x1b[2Jx", 80, "\\x1b[2Jx"},
      {"nul", "a\0b"s, 80, "a\\x00b"},
      {"other control bytes and del", "\x01\x1f\x7f", 80, "\\x01\\x1f\\x7f"},
      {"backslash", "a\\nb", 80, "a\\\\nb"},
      {"valid utf-8 stays", "J\u00fcrgen \u6771", 80, "J\u00fcrgen \u6771"},
      {"stray bytes", "\xff\xfe", 80, "\\xff\\xfe"},
      {"sequence cut off", "a\xc3", 80, "a\\xc3"},
      {"overlong form", "\xc0\xaf", 80, "\\xc0\\xaf"},
      {"surrogate", "\xed\xa0\x80", 80, "\\xed\\xa0\\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", 80, "\\xf4\\x90\\x80\\x80"},
      {"C1 control (CSI)", "\xc2\x9b" "2J", 80, "\\u009b2J"},
      {"line and paragraph separators", "a\u2028b\u2029", 80, "a\\u2028b\\u2029"},
      {"exactly the maximum", "abc", 3, "abc"},
      {"one past the maximum", "abcd", 3, "abc..."},
      {"an escape is not split", "abc\n", 4, "abc..."},
      {"a character is not split", "ab\u00fc", 3, "ab..."},
      {"the cut counts escaped text", std::string(50, '\n'), 10, "\\n\\n\\n\\n\\n..."},
      {"the default maximum", std::string(1000, 'a'), server::kClientTextMax,
       std::string(server::kClientTextMax, 'a') + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Shorten(c.text, c.max), c.out);
  }
}

TEST(ShortenTest, TellsValidUtf8) {
  struct Case {
    // A C string will do here, as no row holds a zero byte.
    const char* text;
    bool valid;
  } cases[] = {
      {"", true},          {"plain", true},         {"J\u00fcrgen \u6771 \U0001f600", true},
      {"\xff", false},     {"a\xc3", false},        {"\xc0\xaf", false},
      {"\xed\xa0\x80", false}, {"\xf4\x90\x80\x80", false}, {"\xe2\x82", false},
  };
  for (const Case& c : cases) EXPECT_EQ(server::IsUtf8(c.text), c.valid) << c.text;
}

// ---- what the cloud functions log of what a client sent

constexpr const char* kPrintShop = "zizeriz_module_1_0";
constexpr const char* kEmptySlot = "zizeriz_module_0_3";
constexpr const char* kFirstLocation = "global_location_0";

// A value that would forge a line, paint the terminal and fill the disk if logged as sent;
// what is logged of it, escaped.
constexpr char kHostileStart[] = "r\n[error] forged \x1b[2J\0\x7f\xff\xc2\x9b";
// The length is passed because the start holds a zero byte; the minus 1 drops the literal's
// terminator. Escaped, the start takes 43 characters, so it fits whole within kClientTextMax and
// only the run of 'A' is cut.
const std::string kHostile = std::string(kHostileStart, sizeof kHostileStart - 1) + std::string(1 << 20, 'A');
constexpr const char* kHostileLogged = "r\\n[error] forged \\x1b[2J\\x00\\x7f\\xff\\u009b";
// Ids refused with control bytes or broken UTF-8 before a function sees them still take these.
const std::string kHostileId = "t\xc2\x9b" "2J\u2028x";
constexpr const char* kHostileIdLogged = "t\\u009b2J\\u2028x";

// An open, unfinished location outside any event. The amount is the one thing the setups vary: 2
// for a win at the third point, 9 for worn items.
json::Value Location(int amount) {
  return {{"uid", kFirstLocation}, {"mainProgressAmount", amount}, {"mainProgressCompleted", false},
          {"isEvent", false},      {"eventStarted", false},        {"eventTimestampStart", 0},
          {"eventDuration", 0},    {"eventFinished", false},       {"isLocked", false}};
}

// A battle's end at the first location's third point, with nothing claimed.
json::Value BattleEnd(bool won) {
  json::Value request = testing::BattleEndRequest("local_point_0_2", won, kFirstLocation);
  // Points count from zero, so local_point_0_2 is the third, hence 3. The `won` setup stores 2,
  // one short of it.
  request["progressAmount"] = 3;
  request["unlockGlobalLocation"] = "global_location_1";
  return request;
}

// Writes a player's stored state straight into place, so that a row can reach the log line it is
// after without playing up to it. The one exception is BoughtLootbox, which makes a real purchase.
class ClientTextLogTest : public testing::ServerTest {
 protected:
  void SetLocations(const Player& p, int amount) {
    // Reads the stored progress first and swaps only the location list, so the rest of the new
    // player's progress survives the write.
    json::Value progress = State(p, kStatePlayerProgressData);
    progress["globalLocationsProgress"] = json::Value::array({Location(amount)});
    SetState(p, kStatePlayerProgressData, progress);
  }
  // An entry paid for with enough food, a whole fight's time ago.
  void Entered(const Player& p) {
    SetState(p, "_battle", {{"open", true}, {"startedPoint", ""}, {"foodPaid", 20}, {"startedMs", now_ - 60'000}});
  }
  // Buys through the backend so that the returned container id is one it issued itself. The
  // wallet's 3000 covers the price of 2500.
  std::string BoughtLootbox(const Player& p) {
    SetWallet(p, 100, 3000);
    const json::Value bought = Call(
        p, "BuyLootbox", {{"lootBoxId", "lootbox_supply"}, {"currencyCode", "SC"}, {"currencyCost", 2500}, {"playerLevel", 1}});
    return bought.value("grantedContainerIID", "");
  }
};

// Whether every byte is printable ASCII: what each escaped line here comes to.
bool PrintableAscii(const std::string& text) {
  // Bytes from 0x80 up fail on either kind of char: they are negative, so below ' ', where char is
  // signed, and above '~' where it is not.
  for (const char c : text) {
    if (c < ' ' || c > '~') return false;
  }
  return true;
}

// Each row readies a new player, clears the log, makes one call with a hostile value and then
// checks all the lines logged: their number, that they are printable and short, and that the
// expected one shows the value escaped.
TEST_F(ClientTextLogTest, EveryLineTakingClientTextLogsItEscapedAndShort) {
  using Self = std::remove_pointer_t<decltype(this)>;
  struct Case {
    const char* name;
    // Prepares the player, unlogged; returns what the call needs of it.
    std::function<std::string(Self&, const Player&)> setup;
    // The test is handed in as Self, the class TEST_F generates, because the fixture's protected
    // helpers can't be reached through a reference to the fixture class itself.
    std::function<void(Self&, const Player&, const std::string& prepared)> call;
    const char* line;    // the start of the line that takes the value
    const char* logged;  // the value as that line shows it
    size_t lines;        // all the call logs
  };
  const auto none = [](Self&, const Player&) { return std::string(); };
  const auto end = [](json::Value request) {
    // The request is captured by copy: the callback runs long after `end` has returned, when a
    // reference to its parameter would dangle.
    return [request](Self& t, const Player& p, const std::string&) { t.Call(p, "processEndBattle", request); };
  };
  // A paid win: it also logs the food it credits.
  const auto won = [](Self& t, const Player& p) {
    t.SetLocations(p, 2);
    t.Entered(p);
    return std::string();
  };
  const auto worn = [](Self& t, const Player& p) {
    t.SetLocations(p, 9);  // items wear from here on
    return std::string();
  };
  // Each request below is a plain battle end with a single field made hostile, so a failing row
  // points at that field. The unlock and the rescue need a win and are paired with the `won`
  // setup.
  json::Value unknownPoint = BattleEnd(false);
  unknownPoint["localPointUID"] = kHostile;
  json::Value unlock = BattleEnd(true);
  unlock["unlockGlobalLocation"] = kHostile;
  json::Value rescued = BattleEnd(true);
  // From the outside in, the braces are the list, its one object and that object's one pair.
  rescued["rescuedDwellers"] = json::Value::array({{{"uid", kHostile}}});
  json::Value destroyed = BattleEnd(false);
  destroyed["itemsToDestroy"] = json::Value::array({kHostile});
  json::Value wornItems = BattleEnd(false);
  wornItems["itemsToUpdateDurability"] = json::Value::array({{{"instanceId", kHostile}, {"durability", 1}}});

  const Case cases[] = {
      {"battle reward items", none,
       [](Self& t, const Player& p, const std::string&) {
         // An ordinary id goes first so that the start of the line is fixed. Two hostile ones
         // follow, which shows that the list as a whole is bounded and not just one value.
         t.Call(p, "getBattleRewardItems",
                {{"items", json::Value::array({"item_a", kHostile, kHostile})}, {"items_durability", {5, 5, 5}}});
       },
       "Local backend: getBattleRewardItems finds nothing owed for [item_a,", kHostileLogged, 1},
      {"lootbox reward items", none,
       [](Self& t, const Player& p, const std::string&) {
         t.Call(p, "GrantLootboxRewardItems", {{"rewardId", kHostile}});
       },
       "Local backend: GrantLootboxRewardItems finds nothing owed for '", kHostileLogged, 1},
      {"collected resource", none,
       [](Self& t, const Player& p, const std::string&) {
         t.Call(p, "recollectProductionFromZizerizModule",
                {{"module_uid", kPrintShop}, {"amount", 0}, {"currentProduction", 0}, {"resourceType", kHostile}});
       },
       "Local backend: recollectProductionFromZizerizModule collects MONEY, the client named ", kHostileLogged, 1},
      {"market slot of a build", none,
       [](Self& t, const Player& p, const std::string&) {
         // This call logs two lines. Only the one with the expected start must show the value, but
         // both must be printable and short.
         t.Call(p, "startBuildingZizerizModule",
                {{"module_uid", kEmptySlot},
                 {"module_settings_uid", "zizeriz_module_dinning_hall"},
                 {"cost", 150},
                 {"duration", 0},
                 {"slot_market_uid", kHostile}});
       },
       "Local backend: startBuildingZizerizModule builds from market slot ", kHostileLogged, 2},
      {"battle point", none, end(unknownPoint), "Local backend: processEndBattle is refused: no battle point '",
       kHostileLogged, 1},
      {"unlocked location", won, end(unlock), "Local backend: processEndBattle unlocks '", kHostileLogged, 2},
      {"rescued dwellers", won, end(rescued), "Local backend: processEndBattle rescues [", kHostileLogged, 2},
      {"destroyed items", worn, end(destroyed), "Local backend: processEndBattle destroys [", kHostileLogged, 1},
      {"worn items", worn, end(wornItems), "Local backend: processEndBattle wears [", kHostileLogged, 1},
      {"lootbox currency", [](Self& t, const Player& p) {
         t.SetWallet(p, 100, 3000);
         return std::string();
       },
       [](Self& t, const Player& p, const std::string&) {
         t.Call(p, "BuyLootbox",
                {{"lootBoxId", "lootbox_supply"}, {"currencyCode", kHostile}, {"currencyCost", 2500}, {"playerLevel", 1}});
       },
       "Local backend: BuyLootbox charges 2500 SC, the client showed 2500 ", kHostileLogged, 1},
      {"lootbox reward", [](Self& t, const Player& p) { return t.BoughtLootbox(p); },
       [](Self& t, const Player& p, const std::string& container) {
         t.Call(p, "OpenLootbox", {{"containerIID", container}, {"rewardId", kHostile}});
       },
       "Local backend: OpenLootbox gives the reward 'reward_supply_1' chosen at purchase, the client showed '",
       kHostileLogged, 1},
      {"store purchase", none,
       [](Self& t, const Player& p, const std::string&) {
         // The one row that sends kHostileId. That id is valid UTF-8 without ASCII control bytes,
         // yet its U+009B and U+2028 still have to be escaped in the log.
         const Reply reply = t.backend_.Handle(
             "RedeemLocalPurchase", {{"ItemId", "com.burrow.hc.pouch"}, {"TransactionId", kHostileId}}, p.ticket);
         // The message is evaluated only when the check fails, so reply.error is not dereferenced
         // while it is empty.
         EXPECT_FALSE(reply.error) << reply.error->errorMessage;
       },
       "Local backend: store purchase ", kHostileIdLogged, 1},
  };
  int players = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A player of its own for each row, hostile-1, hostile-2 and so on, keeps one row's wallet and
    // progress out of the next.
    const Player p = NewPlayer("hostile-" + std::to_string(++players));
    const std::string prepared = c.setup(*this, p);
    // Has to stay between setup and call: c.lines counts what the call logs, and a setup may go
    // through the backend too.
    log_.Clear();
    c.call(*this, p, prepared);

    std::vector<std::string> lines;
    for (const engine::LogEntry& e : log_.entries()) {
      size_t from = 0;
      // Splits entries at raw line breaks, so an unescaped value gives itself away: kHostile
      // logged as sent would end one line after "r" and start another with "[error] forged".
      for (size_t nl = e.text.find('\n'); nl != std::string::npos; nl = e.text.find('\n', from)) {
        lines.push_back(e.text.substr(from, nl - from));
        from = nl + 1;
      }
      // The rest after the last break, or the whole text when there is none. An entry ending in a
      // break adds an empty line, which counts as well.
      lines.push_back(e.text.substr(from));
    }
    EXPECT_EQ(lines.size(), c.lines);
    bool found = false;
    for (const std::string& line : lines) {
      // Cut here too, or a line that let the megabyte through would flood the test report.
      SCOPED_TRACE(line.substr(0, 300));
      EXPECT_TRUE(PrintableAscii(line));
      // Bounds the whole line: text cut at kClientListMax takes up to 243 characters with its
      // dots, and the remainder is room for the backend's own words.
      EXPECT_LE(line.size(), 500u);
      if (line.starts_with(c.line)) {
        found = true;
        // Looks behind the fixed start, and for the value's escaped beginning only, so it holds
        // wherever the cut falls after that.
        EXPECT_NE(line.find(c.logged, std::string_view(c.line).size()), std::string::npos);
      }
    }
    // A reworded line would match no start and skip the check on c.logged; this makes the row fail
    // instead.
    EXPECT_TRUE(found) << "no line starting " << c.line;
  }
}

}  // namespace
}  // namespace platform
