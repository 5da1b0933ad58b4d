#pragma once

#include <memory>
#include <string>

#include "engine/render/DrawList.h"

namespace engine {
class Engine;
}

namespace burrow {

struct ClientOptions;

// Whether this build can open a window and write screenshots (it has SDL2).
bool HasWindow();

// A desktop window, or an off-screen one when `visible` is false; null with `error` set when
// it can't be had (or this build has no window).
std::unique_ptr<engine::render::IWindow> OpenWindow(int width, int height, bool visible, std::string& error);

// Window pixels per canvas unit: the screens are laid out for a 1080 × 1920 phone.
float CanvasScaleFor(int width, int height);

// The game pauses once when its window goes away (minimised or unfocused) and resumes once
// when it is back: the desktop's background, where a phone sends the app to its own.
class WindowPause {
 public:
  void Follow(engine::Engine& engine, bool away);
  bool paused() const { return paused_; }

 private:
  bool paused_ = false;
};

// The frame loop of a client with a screen: the window's events feed the engine's touches,
// each frame is drawn, the window's going away pauses the game, closing the window quits. Runs at 60 frames per second against the real
// clock until `options.seconds` have passed (0: no limit) or quitting is requested, then
// writes `options.screenshotPath` when given. Returns the process's exit status.
int RunWindowed(engine::Engine& engine, engine::render::IWindow& window, const ClientOptions& options);

}  // namespace burrow
