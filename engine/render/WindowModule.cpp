/*
 * Opens the window module's shared object, calls its entry point and passes the returned table on
 * only once its version and open function have been checked.
 */
#include "engine/render/WindowModule.h"

#include <dlfcn.h>

#include "engine/Module.h"

namespace engine::render {

const WindowModule* LoadWindowModule(const std::string& path, std::string& error) {
  void* handle = nullptr;
  void* symbol = OpenModule(path, {"window module", "a", kWindowModuleEntry}, handle, error);
  if (!symbol) return nullptr;
  using Entry = const WindowModule* (*)();
  const WindowModule* module = reinterpret_cast<Entry>(symbol)();
  // abi is compared before open is looked at.
  if (!module || module->abi != kWindowModuleAbi || !module->open) {
    error = "the window module '" + path + "' comes from another build of burrow";
    dlclose(handle);
    return nullptr;
  }
  return module;
}

}  // namespace engine::render
