/*
 * Runs the desktop host on real folders and files, and the locale and data-folder helpers on
 * tables of cases. The host tests start in a fresh temporary folder, let the constructor read or
 * create the id file there, and often build a second host on the same folder to prove what reached
 * the disk. Log messages are checked through a capture opened before the call under test. The
 * table tests pass locales and environment values as arguments, so the machine's own settings
 * don't decide their results.
 */
#include "platform/DesktopHost.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

struct DesktopHostTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    // mkdtemp replaces the six X in place, so it needs a writable string, and `dir` is taken from
    // that string only afterwards.
    std::string pattern = (fs::temp_directory_path() / "burrow-host-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
};

bool IsHexId(const std::string& id) {
  return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST_F(DesktopHostTest, DeviceIdIsMadeOnceAndKeptAcrossInstances) {
  // Neither level exists yet, so the constructor has to create both folders before it can write
  // the id.
  const fs::path data = dir / "new" / "folder";
  std::string first;
  {
    DesktopHost host(data.string());
    first = host.deviceUniqueIdentifier();
    EXPECT_TRUE(IsHexId(first)) << first;
    EXPECT_EQ(host.persistentDataPath(), data.string());
  }
  EXPECT_TRUE(fs::exists(data / "device-id"));
  DesktopHost again(data.string());
  EXPECT_EQ(again.deviceUniqueIdentifier(), first);
  EXPECT_NE(DesktopHost((dir / "other").string()).deviceUniqueIdentifier(), first);
}

TEST_F(DesktopHostTest, UnusableDeviceIdFileIsKeptAsideAndReplaced) {
  { std::ofstream(dir / "device-id") << "\n\n"; }
  // Opened before the host, because the message about the bad file comes from the constructor.
  engine::LogCapture log;
  DesktopHost host(dir.string());
  EXPECT_TRUE(IsHexId(host.deviceUniqueIdentifier()));
  EXPECT_TRUE(log.Contains("device-id.corrupt", engine::LogLevel::Error));
  EXPECT_TRUE(fs::exists(dir / "device-id.corrupt"));
  // A further host finds the same id only if the replacement was written to the file, not just
  // kept in memory.
  EXPECT_EQ(DesktopHost(dir.string()).deviceUniqueIdentifier(), host.deviceUniqueIdentifier());
}

// The id needn't be 32 hex digits; the blanks and the line break around it are dropped.
TEST_F(DesktopHostTest, HandSetDeviceIdIsRespected) {
  { std::ofstream(dir / "device-id") << "  my-test-device-01 \n"; }
  EXPECT_EQ(DesktopHost(dir.string()).deviceUniqueIdentifier(), "my-test-device-01");
}

TEST_F(DesktopHostTest, FactsOpenUrlAndQuit) {
  DesktopHost host(dir.string());
  EXPECT_FALSE(host.version().empty());
  EXPECT_EQ(host.identifier(), "com.varnock.burrow");
  EXPECT_EQ(host.platform(), engine::RuntimePlatform::Desktop);

  engine::LogCapture log;
  host.OpenURL("https://example.com/a b;rm -rf ~");
  EXPECT_TRUE(log.Contains("Opening URL: https://example.com/a b;rm -rf ~", engine::LogLevel::Info));

  host.Quit();  // no engine: nothing to stop, and no crash
  // Quit takes no engine, so creating this one must be enough to make it the current engine.
  engine::Engine engine(std::make_shared<engine::ManualClock>());
  EXPECT_FALSE(engine.quitRequested());
  host.Quit();
  EXPECT_TRUE(engine.quitRequested());

  EXPECT_FALSE(host.keepAwake());
  host.SetKeepAwake(true);
  EXPECT_TRUE(host.keepAwake());
}

TEST(NumberFormatTest, ComesFromTheLocale) {
  struct Case {
    const char* locale;
    const char* decimal;
    const char* group;
    std::vector<int> sizes;
  };
  // Group sizes count from the right and the last one repeats: with {3, 2} the number 1234567 is
  // written 12,34,567, with {3} 1,234,567.
  const Case cases[] = {
      {"en_US", ".", ",", {3}},
      {"de_DE", ",", ".", {3}},
      {"en_IN", ".", ",", {3, 2}},
      {"fr_FR", ",", "\u202f", {3}},  // narrow no-break space
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const engine::NumberFormatInfo info = NumberFormatForLocale(c.locale);
    EXPECT_EQ(info.decimalSeparator, c.decimal);
    EXPECT_EQ(info.groupSeparator, c.group);
    EXPECT_EQ(info.negativeSign, "-");
    EXPECT_EQ(info.groupSizes, c.sizes);
  }
}

// The default locale of a POSIX environment is answered without opening ICU, so the
// answer must be ICU's own for that locale, and the environment read as ICU reads it.
TEST(NumberFormatTest, ThePosixLocaleIsAnsweredAsIcuAnswersIt) {
  const engine::NumberFormatInfo icu = NumberFormatForLocale("en_US_POSIX");
  const engine::NumberFormatInfo posix = PosixNumberFormat();
  EXPECT_EQ(posix.decimalSeparator, icu.decimalSeparator);
  EXPECT_EQ(posix.groupSeparator, icu.groupSeparator);
  EXPECT_EQ(posix.negativeSign, icu.negativeSign);
  EXPECT_EQ(posix.groupSizes, icu.groupSizes);
  EXPECT_TRUE(posix.groupSizes.empty());

  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    bool posix;
  };
  // Empty counts as unset, so the second row falls through to LANG. LC_ALL wins even when the
  // others say C. A codeset or modifier is ignored, so C.UTF-8 and C@modifier are POSIX, while
  // Cy_GB merely starts with the same letter.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, true},        {"", "", "C.UTF-8", true},
      {nullptr, nullptr, "POSIX", true},        {nullptr, nullptr, "de_DE.UTF-8", false},
      {"C", nullptr, "de_DE.UTF-8", true},      {"de_DE.UTF-8", "C", "C", false},
      {nullptr, "fr_FR", "C", false},           {nullptr, nullptr, "en_US@euro", false},
      {nullptr, nullptr, "C@modifier", true},   {nullptr, nullptr, "Cy_GB", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcMessages ? c.lcMessages : "-") + " " +
                 (c.lang ? c.lang : "-"));
    EXPECT_EQ(LocaleIsPosix(c.lcAll, c.lcMessages, c.lang), c.posix);
  }
}

TEST(DataDirTest, FollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  };
  // An unusable XDG value doesn't end the search: HOME comes next, and without it a folder
  // relative to the working directory.
  const Case cases[] = {
      {"/x/data", "/home/u", "/x/data/burrow"},
      {nullptr, "/home/u", "/home/u/.local/share/burrow"},
      {"", "/home/u", "/home/u/.local/share/burrow"},
      {"relative", "/home/u", "/home/u/.local/share/burrow"},  // XDG ignores relative paths
      {nullptr, nullptr, "./burrow-data"},
      {"", "", "./burrow-data"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DataDirFor(c.xdg, c.home), c.expected) << (c.xdg ? c.xdg : "null") << " " << (c.home ? c.home : "null");
  }
}

}  // namespace
}  // namespace platform
