#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sdl/SdlWindow.h"

// A recording stand-in for the window's input, so the events' path is seen on its own.
namespace {
std::vector<std::string> g_calls;
std::string At(engine::Vector2 p) { return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)); }
}  // namespace

namespace engine::render {
UiInput::UiInput(std::shared_ptr<PointerTouches> touches) : touches_(std::move(touches)) {}
void UiInput::PointerDown(Vector2 pixel, const DrawList& frame) { g_calls.push_back("down " + At(pixel) + " of " + std::to_string(frame.height)); }
void UiInput::PointerMove(Vector2 pixel) { g_calls.push_back("move " + At(pixel)); }
void UiInput::PointerUp(Vector2 pixel, const DrawList&) { g_calls.push_back("up " + At(pixel)); }
void UiInput::Wheel(float steps) { g_calls.push_back("wheel " + std::to_string(static_cast<int>(steps))); }
void UiInput::TextTyped(const std::string& utf8) { g_calls.push_back("type " + utf8); }
void UiInput::Backspace() { g_calls.push_back("backspace"); }
void UiInput::Submit() { g_calls.push_back("submit"); }
}  // namespace engine::render

namespace engine::render {
namespace {

void PushButton(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

void PushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

TEST(SdlWindowEventsTest, PointerWheelAndKeysReachTheInputAndQuitClosesTheWindow) {
  SdlWindowOptions options;
  options.visible = false;
  options.width = 100;
  options.height = 80;
  std::string error;
  auto window = SdlWindow::Open(options, error);
  ASSERT_TRUE(window) << error;
  UiInput input(nullptr);
  DrawList frame;
  frame.height = 80;
  g_calls.clear();

  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 30;
  motion.motion.y = 40;
  SDL_PushEvent(&motion);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1);  // only the left button touches
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  wheel.wheel.preciseY = -1;
  SDL_PushEvent(&wheel);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "hé", sizeof(text.text.text));
  SDL_PushEvent(&text);
  PushKey(SDLK_BACKSPACE);
  PushKey(SDLK_RETURN);
  PushKey(SDLK_a);
  EXPECT_TRUE(window->PumpEvents(input, frame));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"down 10,20 of 80", "move 30,40", "up 30,40", "wheel -1", "type hé",
                                               "backspace", "submit"}));

  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resize.window.data1 = 300;
  resize.window.data2 = 500;
  SDL_PushEvent(&resize);
  EXPECT_TRUE(window->PumpEvents(input, frame));
  EXPECT_EQ(window->width(), 300);
  EXPECT_EQ(window->height(), 500);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(window->PumpEvents(input, frame));
  EXPECT_FALSE(window->PumpEvents(input, frame));  // stays closed
}

}  // namespace
}  // namespace engine::render
