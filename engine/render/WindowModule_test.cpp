/*
 * Gives the loader a bare file name, a missing file, a directory, a garbage file and a library
 * without the entry point, and expects null and a fitting message each time.
 */
#include "engine/render/WindowModule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ModuleTesting.h"

namespace engine::render {
namespace {

TEST(WindowModuleTest, WhatIsNoModuleOfThisBuildIsAClearError) {
  const engine::NotModules files(kWindowModuleFile);
  const std::filesystem::path& dir = files.dir;
  const std::string& garbage = files.garbage;
  const std::string& math = files.library;
  ASSERT_FALSE(math.empty());

  struct Case {
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {kWindowModuleFile, "is not absolute"},
      {(dir / "elsewhere" / kWindowModuleFile).string(), "is missing (it is built beside the executable)"},
      {dir.string(), "is missing"},
      {garbage, "cannot load the window module: " + garbage},
      {math, "is not a window module: it has no burrow_window_module"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Fresh for each case, so a message left by the one before can't satisfy this one.
    std::string error;
    EXPECT_EQ(LoadWindowModule(c.path, error), nullptr);
    // Matched as a part, so the text around it may change.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace engine::render
