/*
 * Compares the exact bytes the default sink writes, with std::cerr redirected into a string. Each
 * row of tagged texts is logged twice, with stderr declared a terminal and then not, so the result
 * does not depend on where the tests run. The log's settings are process-wide, so the fixture
 * saves or resets them around each test.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace engine {
namespace {

// Points the default sink's std::cerr at a string, and puts the log back as it was.
class LogStderrTest : public ::testing::Test {
 protected:
  // An installed sink would keep entries away from std::cerr, and a minimum above Info would drop
  // the plain half of each row.
  void SetUp() override {
    previousSink_ = Log::SetSink({});
    previousLevel_ = Log::MinLevel();
    Log::SetMinLevel(LogLevel::Info);
    previousBuf_ = std::cerr.rdbuf(written_.rdbuf());
  }
  // std::cerr must let go of the string's buffer before the fixture destroys it.
  void TearDown() override {
    std::cerr.rdbuf(previousBuf_);
    Log::SetStderrIsTerminal(std::nullopt);
    Log::SetMinLevel(previousLevel_);
    Log::SetSink(std::move(previousSink_));
  }
  // Empties the string too, so each check sees only what was logged since the last one.
  std::string Written() {
    std::string s = written_.str();
    written_.str({});
    return s;
  }

 private:
  std::ostringstream written_;
  std::streambuf* previousBuf_ = nullptr;
  LogSink previousSink_;
  LogLevel previousLevel_ = LogLevel::Info;
};

struct Case {
  const char* name;
  std::string text;
  std::string terminal;
  std::string plain;
};

// Expected texts leave out the level prefix and newline. In "nested", b carries 1;3 and c states 1
// again, because the reset after b cleared bold as well.
const Case kCases[] = {
    {"bold", "<b>PlayfabUtils</b> - functionName: x", "\x1b[1mPlayfabUtils\x1b[0m - functionName: x",
     "PlayfabUtils - functionName: x"},
    {"italic", "functionName: <i>getAllUserData</i>", "functionName: \x1b[3mgetAllUserData\x1b[0m",
     "functionName: getAllUserData"},
    {"hex colour", "<color=#ff8000>warm</color> rest", "\x1b[38;2;255;128;0mwarm\x1b[0m rest", "warm rest"},
    {"named colour", "a <color=red>b</color>", "a \x1b[38;2;255;0;0mb\x1b[0m", "a b"},
    {"nested", "<b>a<i>b</i>c</b>d", "\x1b[1ma\x1b[0m\x1b[1;3mb\x1b[0m\x1b[1mc\x1b[0md", "abcd"},
    {"bold inside colour", "<color=#00ff00>g<b>B</b>g</color>",
     "\x1b[38;2;0;255;0mg\x1b[0m\x1b[1;38;2;0;255;0mB\x1b[0m\x1b[38;2;0;255;0mg\x1b[0m", "gBg"},
    {"unknown tag", "<foo>x</foo> 1<2", "<foo>x</foo> 1<2", "<foo>x</foo> 1<2"},
    {"tag with no end", "<b unclosed", "<b unclosed", "<b unclosed"},
    {"never closed", "<b>to the end", "\x1b[1mto the end\x1b[0m", "to the end"},
    {"tag without a look", "<u>under</u>", "under", "under"},
};

TEST_F(LogStderrTest, TagsBecomeStylesOnATerminalAndGoElsewhere) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Log::SetStderrIsTerminal(true);
    Log::Warning(c.text);
    EXPECT_EQ(Written(), "[warning] " + c.terminal + "\n");
    Log::SetStderrIsTerminal(false);
    Log::Info(c.text);
    EXPECT_EQ(Written(), "[info] " + c.plain + "\n");
  }
}

TEST_F(LogStderrTest, OtherSinksGetTheTagsUnchanged) {
  Log::SetStderrIsTerminal(true);
  const std::string text = "<b>PlayfabUtils</b> - <color=#ff0000>failed</color>";
  {
    // The inner scope ends the capture, whose destructor reinstates the default sink for the last
    // check.
    LogCapture log;
    Log::Error(text);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].text, text);
  }
  EXPECT_EQ(Written(), "");
  // The default sink is back once the capture ends.
  Log::Info("<i>x</i>");
  EXPECT_EQ(Written(), "[info] \x1b[3mx\x1b[0m\n");
}

}  // namespace
}  // namespace engine
