// The window module's one entry point, looked up by name when the module is loaded.

#include "engine/render/WindowModule.h"
#include "engine/render/sdl/SdlWindow.h"

namespace {

std::unique_ptr<engine::render::IWindow> OpenSdlWindow(const engine::render::WindowOptions& options,
                                                       std::string& error) {
  return engine::render::SdlWindow::Open(options, error);
}

constexpr engine::render::WindowModule kModule{engine::render::kWindowModuleAbi, &OpenSdlWindow};

}  // namespace

extern "C" __attribute__((visibility("default"))) const engine::render::WindowModule* burrow_window_module() {
  return &kModule;
}
