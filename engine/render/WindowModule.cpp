#include "engine/render/WindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace engine::render {
namespace {

std::string LastLoadError() {
  const char* why = dlerror();
  return why ? why : "unknown error";
}

}  // namespace

const WindowModule* LoadWindowModule(const std::string& path, std::string& error) {
  // A relative path would be looked up in the library path or the working folder.
  if (!std::filesystem::path(path).is_absolute()) {
    error = "the window module's path '" + path + "' is not absolute";
    return nullptr;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "the window module '" + path + "' is missing (it is built beside the executable)";
    return nullptr;
  }
  // Now: a symbol the module lacks fails here rather than in the middle of a frame. Local:
  // SDL's symbols stay with the module.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    error = "cannot load the window module: " + LastLoadError();
    return nullptr;
  }
  using Entry = const WindowModule* (*)();
  dlerror();
  void* symbol = dlsym(handle, kWindowModuleEntry);
  if (!symbol) {
    error = "'" + path + "' is not a window module: it has no " + kWindowModuleEntry;
    dlclose(handle);
    return nullptr;
  }
  const WindowModule* module = reinterpret_cast<Entry>(symbol)();
  if (!module || module->abi != kWindowModuleAbi || !module->open) {
    error = "the window module '" + path + "' comes from another build of burrow";
    dlclose(handle);
    return nullptr;
  }
  return module;
}

}  // namespace engine::render
