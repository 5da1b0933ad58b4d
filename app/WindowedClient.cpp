/*
 * Opens a desktop window through a module loaded at run time and drives the engine with it. Each
 * turn of RunWindowed's loop pumps the window's events into the touches the engine reads, passes
 * on pauses and size changes, runs one engine frame, then builds and shows its draw list. Builds
 * without window support keep the same functions, but OpenWindow then only reports an error.
 */
#include "app/WindowedClient.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "app/Client.h"
#include "app/DrawingTable.h"
#include "app/SceneDrawing.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Module.h"
#include "engine/render/WindowModule.h"
#include "engine/ui/Screen.h"
#include "ui/CameraController.h"
#ifndef BURROW_HAS_WINDOW
// Defined as 0 when the build sets nothing, since HasWindow uses the name as a value and not only
// in #if.
#define BURROW_HAS_WINDOW 0
#endif

namespace burrow {
namespace {

constexpr double kFramesPerSecond = 60;
constexpr double kCaretBlinkSeconds = 0.53;

// Wheel away zooms in, towards zooms out; the game only has the two.
void ZoomByWheel(engine::Engine& engine, float steps) {
  auto* controller = engine.FindObjectOfType<CameraController>();
  if (!controller || steps == 0) return;
  // Zoom takes no direction, so it is called only when the camera is not yet in the state asked
  // for. Further steps the same way do nothing.
  if ((steps > 0) != controller->zoomIn()) controller->Zoom();
}

}  // namespace

bool HasWindow() { return BURROW_HAS_WINDOW != 0; }

void WindowPause::Follow(engine::Engine& engine, bool away) {
  // Only a change gets through. paused_ starts false, so a window that is present from the start
  // reports nothing.
  if (away == paused_) return;
  paused_ = away;
  engine::Log::Info(away ? "Window away: the game pauses" : "Window back: the game resumes");
  engine.SetApplicationPaused(away);
}

std::unique_ptr<engine::render::IWindow> OpenWindow(int width, int height, bool visible, std::string& error) {
#if BURROW_HAS_WINDOW
  const std::string path = engine::BesideExecutable(engine::render::kWindowModuleFile, error);
  if (path.empty()) return nullptr;
  const engine::render::WindowModule* module = engine::render::LoadWindowModule(path, error);
  if (!module) return nullptr;
  engine::render::WindowOptions options;
  options.width = width;
  options.height = height;
  options.visible = visible;
  return module->open(options, error);
#else
  (void)width;
  (void)height;
  (void)visible;
  error = "this build has no window (it was built without SDL2)";
  return nullptr;
#endif
}

float CanvasScaleFor(int width, int height) { return engine::render::CanvasScaleFor(width, height); }

int RunWindowed(engine::Engine& engine, engine::render::IWindow& window, const ClientOptions& options) {
  auto touches = std::make_shared<engine::PointerTouches>();
  engine.input().SetSource(touches);
  engine::render::UiInput input(touches);
  input.onWheel = [&engine](float steps) { ZoomByWheel(engine, steps); };

  int width = window.width();
  int height = window.height();
  engine::ui::Screen::SetSize(width, height);
  engine::render::DrawList last;
  last.width = width;
  last.height = height;

  const auto period = std::chrono::duration<double>(1.0 / kFramesPerSecond);
  auto next = std::chrono::steady_clock::now();
  const double start = engine.realtimeSinceStartup();
  WindowPause pause;
  while (!engine.quitRequested()) {
    // Events are handled against the previous frame's draw list, which is what the player was
    // looking at when tapping. Before the first frame that list holds only the window's size.
    if (!window.PumpEvents(input, last)) {
      engine::Log::Info("Window closed");
      engine.RequestQuit();
      break;
    }
    pause.Follow(engine, window.away());
    if (window.width() != width || window.height() != height) {
      width = window.width();
      height = window.height();
      engine::ui::Screen::SetSize(width, height);
    }
    engine.Frame();
    engine::render::DrawOptions draw;
    draw.ui = input.state();
    // Shown for the first half of each 1.06 second cycle: visible at 0.3 s, hidden at 0.7 s,
    // visible again at 1.2 s.
    draw.ui.caretVisible = std::fmod(engine.realtimeSinceStartup(), 2 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
    UseGameDrawing(draw);
    draw.canvasScale = CanvasScaleFor(width, height);
    last = engine::render::BuildDrawList(engine, width, height, draw);
    window.Render(last);
    if (options.seconds > 0 && engine.realtimeSinceStartup() - start >= options.seconds) break;
    // Counted on from the last deadline, not from now, so small oversleeps do not add up.
    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
    const auto now = std::chrono::steady_clock::now();
    if (next < now) next = now;  // running late: don't try to catch up
    std::this_thread::sleep_until(next);
  }
  engine.input().SetSource(nullptr);

  if (!options.screenshotPath.empty()) {
    std::string error;
    if (!window.SaveScreenshot(options.screenshotPath, error)) {
      engine::Log::Error("Cannot save the screenshot: " + error);
      return 1;
    }
    engine::Log::Info("Screenshot saved to " + options.screenshotPath);
  }
  return 0;
}

}  // namespace burrow
