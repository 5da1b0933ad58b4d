#pragma once

// Parts of the client that pull in large libraries (the window, HTTP) come as modules built
// beside the executable and opened only when a run needs them, so that a run without them
// never loads those libraries.

#include <string>

namespace engine {

// The path of `file` beside the running executable, wherever it was started from: neither
// the environment nor the working folder chooses the code loaded. Empty with `error` set
// when the executable can't be found.
std::string BesideExecutable(const std::string& file, std::string& error);

// What the errors call a module, and the one function looked up in it.
struct ModuleKind {
  std::string name;     // "window module"
  std::string article;  // "a": "... is not a window module"
  const char* entry = nullptr;
};

// Opens the module at `path` (an absolute one) and returns the address of its entry; the
// module then stays loaded. Null with `error` set when the file is missing, is no module, or
// lacks the entry. `handle` is the module's, for dlclose when the entry turns out to come
// from another build.
void* OpenModule(const std::string& path, const ModuleKind& kind, void*& handle, std::string& error);

}  // namespace engine
