#include "engine/render/WindowModule.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine::render {
namespace {

// A shared object that is surely no window module: the one holding cos().
std::string MathLibraryPath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(static_cast<double (*)(double)>(&std::cos)), &info) == 0 || !info.dli_fname) return {};
  return info.dli_fname;
}

TEST(WindowModuleTest, WhatIsNoModuleOfThisBuildIsAClearError) {
  std::string pattern = (std::filesystem::temp_directory_path() / "burrow-module-XXXXXX").string();
  ASSERT_TRUE(mkdtemp(pattern.data()));
  const std::filesystem::path dir = pattern;
  const std::string garbage = (dir / kWindowModuleFile).string();
  std::ofstream(garbage) << "not an ELF file";
  const std::string math = MathLibraryPath();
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
    std::string error;
    EXPECT_EQ(LoadWindowModule(c.path, error), nullptr);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::render
