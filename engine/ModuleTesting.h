#pragma once

// For the module loaders' error tests: files that are no module of this build.

#include <dlfcn.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace engine {

struct NotModules {
  std::filesystem::path dir;  // a folder of its own, removed with this
  std::string garbage;        // `file` in it, holding no ELF object
  std::string library;        // a real shared object without any module's entry: the one holding cos()

  explicit NotModules(const std::string& file) {
    std::string pattern = (std::filesystem::temp_directory_path() / "burrow-module-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
    garbage = (dir / file).string();
    std::ofstream(garbage) << "not an ELF file";
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(static_cast<double (*)(double)>(&std::cos)), &info) != 0 && info.dli_fname) {
      library = info.dli_fname;
    }
  }
  ~NotModules() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  NotModules(const NotModules&) = delete;
  NotModules& operator=(const NotModules&) = delete;
};

}  // namespace engine
