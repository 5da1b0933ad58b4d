/*
 * Pushes hand-made events into SDL's own queue, lets a hidden window drain them with PumpEvents,
 * and checks what came out on the other side. The first test follows pointer, wheel and text
 * through UiInput to a touch list, a wheel callback and a real input field; the second follows
 * only window events to away(). PumpEvents also takes the last drawn frame, because a click is
 * matched against the items drawn there. Events must be queued before the pump that is to see
 * them.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/render/sdl/SdlWindow.h"
#include "engine/ui/Controls.h"

namespace engine::render {
namespace {

// A hidden 100 x 80 window; null with `error` set when SDL can't give one.
std::unique_ptr<SdlWindow> OpenHidden(std::string& error) {
  WindowOptions options;
  options.visible = false;
  options.width = 100;
  options.height = 80;
  return SdlWindow::Open(options, error);
}

// Zeroing the event first leaves every field not set here at 0. SDL_PushEvent copies it into the
// queue, so the local may go out of scope.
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

void PushText(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event holds its text in a fixed array; SDL_strlcpy cuts longer text to fit and still ends
  // it with a null.
  SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
  SDL_PushEvent(&e);
}

// The window's events through a real input: a click focuses a drawn field, then keys type
// into it; the pointer is the first touch (y turned up), the wheel reaches the zoom, and a
// resize and the quit are seen.
TEST(SdlWindowEventsTest, PointerWheelKeysResizeAndQuitReachTheInput) {
  std::string error;
  auto window = OpenHidden(error);
  ASSERT_TRUE(window) << error;

  Engine engine(std::make_shared<ManualClock>());
  auto& field = engine.CreateObject("Name").AddComponent<ui::InputField>();
  std::vector<std::string> submitted;
  field.onEndEdit.AddListener([&submitted](const std::string& text) { submitted.push_back(text); });
  engine.Step(1.0 / 60);
  DrawList frame;
  frame.width = 100;
  frame.height = 80;
  DrawItem item;
  item.rect = {0, 0, 100, 40};
  item.raycastTarget = true;
  // The source ties the drawn rect to the field: the press at (10, 20) lies in it, so the field
  // takes the focus and the typed text.
  item.source = field.ref();
  frame.items.push_back(item);

  auto touches = std::make_shared<PointerTouches>();
  UiInput input(touches);
  std::vector<float> wheel;
  input.onWheel = [&wheel](float steps) { wheel.push_back(steps); };

  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 90, 70);  // only the left button touches
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 12, 22);
  SDL_Event scroll{};
  scroll.type = SDL_MOUSEWHEEL;
  scroll.wheel.y = -1;
  scroll.wheel.preciseY = -1;
  SDL_PushEvent(&scroll);
  PushText("hé");
  PushText("j");
  // Takes back the "j" just typed, leaving "hé" for Return to submit.
  PushKey(SDLK_BACKSPACE);
  PushKey(SDLK_a);  // keys come as text; only the editing keys act
  PushKey(SDLK_RETURN);
  EXPECT_TRUE(window->PumpEvents(input, frame));

  std::vector<Touch> seen;
  touches->ReadTouches(seen);
  ASSERT_EQ(seen.size(), 1u);
  // Press and release came in one pump, yet the touch still reads as Began, at the place of the
  // press and not of the release.
  EXPECT_EQ(seen[0].phase, TouchPhase::Began);
  EXPECT_EQ(seen[0].position.x, 10);
  // SDL counts y downwards and touches count it upwards: 80 - 20 = 60.
  EXPECT_EQ(seen[0].position.y, 60);
  EXPECT_EQ(wheel, std::vector<float>{-1});
  EXPECT_EQ(field.text, "hé");
  EXPECT_EQ(submitted, std::vector<std::string>{"hé"});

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

void PushWindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  SDL_PushEvent(&e);
}

// Away while minimised or without focus; back only when restored and focused again.
TEST(SdlWindowEventsTest, MinimisedOrUnfocusedIsAwayUntilBothAreUndone) {
  std::string error;
  auto window = OpenHidden(error);
  ASSERT_TRUE(window) << error;
  auto touches = std::make_shared<PointerTouches>();
  UiInput input(touches);
  const DrawList frame;
  ASSERT_TRUE(window->PumpEvents(input, frame));
  EXPECT_FALSE(window->away()) << "a new window is not away";

  struct Step {
    const char* name;
    std::vector<Uint8> events;
    bool away;
  };
  // The steps run on one window and build on each other, so their order matters: "restored without
  // focus" is still away because the focus was lost two steps earlier.
  const Step steps[] = {
      {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, true},
      {"restored", {SDL_WINDOWEVENT_RESTORED}, false},
      {"focus lost", {SDL_WINDOWEVENT_FOCUS_LOST}, true},
      {"then minimised", {SDL_WINDOWEVENT_MINIMIZED}, true},
      {"restored without focus", {SDL_WINDOWEVENT_RESTORED}, true},
      {"focus back", {SDL_WINDOWEVENT_FOCUS_GAINED}, false},
      {"minimised and restored between two pumps", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    for (Uint8 event : step.events) PushWindowEvent(event);
    ASSERT_TRUE(window->PumpEvents(input, frame));
    EXPECT_EQ(window->away(), step.away);
  }
}

}  // namespace
}  // namespace engine::render
