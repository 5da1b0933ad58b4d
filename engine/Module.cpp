#include "engine/Module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace engine {
namespace {

std::string LastLoadError() {
  const char* why = dlerror();
  return why ? why : "unknown error";
}

}  // namespace

std::string BesideExecutable(const std::string& file, std::string& error) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    error = "cannot tell where the executable is: " + ec.message();
    return {};
  }
  return (exe.parent_path() / file).string();
}

void* OpenModule(const std::string& path, const ModuleKind& kind, void*& handle, std::string& error) {
  handle = nullptr;
  const std::string what = "the " + kind.name;
  // A relative path would be looked up in the library path or the working folder.
  if (!std::filesystem::path(path).is_absolute()) {
    error = what + "'s path '" + path + "' is not absolute";
    return nullptr;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = what + " '" + path + "' is missing (it is built beside the executable)";
    return nullptr;
  }
  // Now: a symbol the module lacks fails here rather than in the middle of its work. Local:
  // the libraries it brings stay with it.
  handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    error = "cannot load " + what + ": " + LastLoadError();
    return nullptr;
  }
  dlerror();
  void* symbol = dlsym(handle, kind.entry);
  if (!symbol) {
    error = "'" + path + "' is not " + kind.article + " " + kind.name + ": it has no " + kind.entry;
    dlclose(handle);
    handle = nullptr;
    return nullptr;
  }
  return symbol;
}

}  // namespace engine
