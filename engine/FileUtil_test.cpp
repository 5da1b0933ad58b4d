/*
 * Writes small files into a fresh temporary directory and checks that reading one back gives the
 * same bytes, or no value with the reason told through a flag and a message.
 */
#include "engine/FileUtil.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

struct ReadWholeFileTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the text must be a writable buffer and names the
    // directory only after the call.
    std::string pattern = (fs::temp_directory_path() / "burrow-read-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path Write(const std::string& name, const std::string& contents) {
    std::ofstream(dir / name, std::ios::binary) << contents;
    return dir / name;
  }
};

TEST_F(ReadWholeFileTest, GivesTheBytesExactlyOrSaysWhyNot) {
  // Larger than one read block, with bytes a text read would change.
  std::string big;
  for (int i = 0; i < 200'000; ++i) big.push_back(static_cast<char>(i * 7 % 256));
  // The length 6 is needed: without it the text would end at the zero byte, after four characters.
  const struct {
    std::string name, contents;
  } files[] = {{"big", big}, {"empty", ""}, {"one", "x"}, {"crlf", std::string("a\r\nb\0c", 6)}};
  for (const auto& f : files) {
    // Starts out wrong, so the check below shows that the call itself clears it.
    bool missing = true;
    std::string error;
    const auto text = engine::ReadWholeFile(Write(f.name, f.contents), missing, error);
    ASSERT_TRUE(text) << f.name << ": " << error;
    EXPECT_EQ(*text, f.contents) << f.name;
    EXPECT_FALSE(missing);
  }

  bool missing = false;
  std::string error;
  EXPECT_FALSE(engine::ReadWholeFile(dir / "absent", missing, error));
  EXPECT_TRUE(missing);
  EXPECT_TRUE(error.empty());

  missing = true;
  EXPECT_FALSE(engine::ReadWholeFile(dir, missing, error));
  EXPECT_FALSE(missing);
  EXPECT_EQ(error, "not a regular file");
}

}  // namespace
