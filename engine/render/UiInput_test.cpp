#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/ClickableObject.h"
#include "engine/Input.h"
#include "engine/Renderer.h"
#include "engine/render/DrawList.h"
#include "engine/render/Pointer.h"
#include "engine/render/RenderTest.h"

namespace engine::render {
namespace {

struct UiInputTest : RenderTest, ::testing::Test {
  GameObject& screen = Screen("Screen");

  // A placed rect: `r` in window pixels.
  GameObject& At(GameObject& parent, const std::string& name, PixelRect r) {
    GameObject& o = Child(parent, name);
    auto& rt = *o.GetComponent<ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 1};
    rt.set_anchoredPosition({r.x, -r.y});
    rt.sizeDelta = {r.w, r.h};
    return o;
  }
  ui::Button& ButtonAt(const std::string& name, PixelRect r, int& clicks) {
    ui::Button& b = At(screen, name, r).AddComponent<ui::Button>();
    b.onClick.AddListener([&clicks] { ++clicks; });
    return b;
  }
};

TEST_F(UiInputTest, TheTopMostRaycastTargetDecidesWhatIsHit) {
  int clicks = 0;
  ui::Button& under = ButtonAt("Under", {0, 0, 1080, 400}, clicks);
  ui::Text& label = Label(under.gameObject(), "Label", "Under");
  ui::Button& off = ButtonAt("Off", {0, 500, 1080, 100}, clicks);
  off.interactable = false;
  At(screen, "Blocker", {0, 0, 100, 100}).AddComponent<ui::Image>();
  At(screen, "Decoration", {100, 0, 100, 100}).AddComponent<ui::Image>().raycastTarget = false;
  GameObject& passThrough = At(screen, "Pass Through", {200, 0, 100, 100});
  passThrough.AddComponent<ui::CanvasGroup>().blocksRaycasts = false;
  passThrough.AddComponent<ui::Image>();
  GameObject& dialog = Screen("Dialog", 5);
  GameObject& panel = At(dialog, "Panel", {0, 300, 1080, 300});
  panel.AddComponent<ui::Image>();
  ui::Button& ok = At(panel, "OK", {0, 0, 200, 100}).AddComponent<ui::Button>();

  const DrawList frame = Draw();
  ASSERT_NE(frame.Find(label), nullptr);
  struct Case {
    const char* name;
    Vector2 pixel;
    const Component* expected;
  };
  const Case cases[] = {
      {"a control", {500, 100}, &under},
      {"its label", {540, 200}, &under},
      {"an image over it", {50, 50}, nullptr},
      {"an image that is no target", {150, 50}, &under},
      {"a group letting rays through", {250, 50}, &under},
      {"a control that can't be used", {500, 550}, nullptr},
      {"a higher canvas's control", {100, 350}, &ok},
      {"a higher canvas's panel over a control", {600, 350}, nullptr},
      {"nothing", {500, 1500}, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(HitTest(frame, c.pixel), c.expected) << c.name;
  engine.DestroyImmediate(ok.gameObject());
  EXPECT_EQ(HitTest(frame, {100, 350}), nullptr);  // the panel still blocks
}

TEST_F(UiInputTest, APressAndReleaseOnOneButtonClicksItAndFeedsTheTouch) {
  int yes = 0, no = 0;
  ButtonAt("Yes", {0, 0, 500, 200}, yes);
  ButtonAt("No", {500, 0, 500, 200}, no);
  auto touches = std::make_shared<PointerTouches>();
  UiInput input(touches);
  const DrawList frame = Draw();

  input.PointerDown({100, 50}, frame);
  EXPECT_NE(input.state().pressed.get(), nullptr);
  DrawOptions held;
  held.ui = input.state();
  EXPECT_EQ(Draw(held).Find(*engine.Find("Yes")->GetComponent<ui::Button>())->state,
            ControlState::Pressed);
  std::vector<Touch> reported;
  touches->ReadTouches(reported);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].phase, TouchPhase::Began);
  EXPECT_EQ(reported[0].position, (Vector2{100, kHeight - 50}));  // the engine's y grows up
  input.PointerMove({120, 60});
  input.PointerUp({120, 60}, frame);
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(input.state().pressed.get(), nullptr);

  // Pressed on one, released on the other: neither.
  input.PointerDown({100, 50}, frame);
  input.PointerUp({700, 50}, frame);
  input.PointerDown({700, 50}, frame);
  input.PointerUp({100, 50}, frame);
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 0);

  // The button goes away while held.
  input.PointerDown({100, 50}, frame);
  engine.DestroyImmediate(*engine.Find("Yes"));
  input.PointerUp({100, 50}, frame);
  EXPECT_EQ(yes, 1);
}

TEST_F(UiInputTest, TogglesFlipAndSceneTapAreasHearTheirReleaseAnywhere) {
  ui::Toggle& toggle = At(screen, "Toggle", {0, 0, 200, 100}).AddComponent<ui::Toggle>();
  ui::PointerArea& room = At(screen, "Room", {0, 400, 1080, 400}).AddComponent<ui::PointerArea>();
  std::vector<std::string> heard;
  room.onPointerDown.AddListener([&] { heard.push_back("down"); });
  room.onPointerUp.AddListener([&] { heard.push_back("up"); });
  UiInput input(nullptr);
  const DrawList frame = Draw();

  input.PointerDown({50, 50}, frame);
  input.PointerUp({50, 50}, frame);
  EXPECT_TRUE(toggle.isOn());
  input.PointerDown({500, 500}, frame);
  input.PointerUp({500, 1500}, frame);  // dragged off it
  EXPECT_EQ(heard, (std::vector<std::string>{"down"})) << "the release waits for the frame that reports it";
  engine.Step(1.0 / 60);
  EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));
  engine.Step(1.0 / 60);
  EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"})) << "heard once";
}

// A room's tap reads the engine's touch when it hears the release: that touch has ended by
// then, however the press and release fell across frames; and it knows a drag from a tap.
TEST_F(UiInputTest, ASceneTapAreaHearsItsReleaseInTheFrameWhoseTouchHasEnded) {
  struct Case {
    const char* name;
    int framesHeld;     // frames stepped between press and release
    float moved;        // pixels the finger moves while down
    int framesToHear;   // frames after the release until the area hears it
    bool dragged;
  };
  const Case cases[] = {
      {"held a frame", 1, 0, 1, false},
      {"held several frames", 5, 0, 1, false},
      {"pressed and released in one frame", 0, 0, 2, false},
      {"a wobble under the drag threshold", 1, IDragHandler::kDragThreshold / 2, 1, false},
      {"a drag", 3, IDragHandler::kDragThreshold * 4, 1, true},
      {"a drag within one frame", 0, IDragHandler::kDragThreshold * 4, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& roomObject = At(screen, c.name, {0, 400, 1080, 400});
    ui::PointerArea& room = roomObject.AddComponent<ui::PointerArea>();
    auto touches = std::make_shared<PointerTouches>();
    engine.input().SetSource(touches);
    std::vector<std::pair<TouchPhase, bool>> seen;
    room.onPointerUp.AddListener([&] {
      const TouchPhase phase = engine.input().touchCount() > 0 ? engine.input().GetTouch(0).phase : TouchPhase::Canceled;
      seen.emplace_back(phase, room.ReleasedFromDrag());
    });
    UiInput input(touches);
    const DrawList frame = Draw();
    input.PointerDown({500, 500}, frame);
    for (int i = 0; i < c.framesHeld; ++i) engine.Step(1.0 / 60);
    if (c.moved > 0) input.PointerMove({500, 500 + c.moved});
    input.PointerUp({500, 500 + c.moved}, frame);
    for (int i = 1; i < c.framesToHear; ++i) {
      engine.Step(1.0 / 60);
      EXPECT_TRUE(seen.empty()) << "heard before the touch ended, frame " << i;
    }
    engine.Step(1.0 / 60);
    EXPECT_EQ(seen, (std::vector<std::pair<TouchPhase, bool>>{{TouchPhase::Ended, c.dragged}}));
    engine.Step(1.0 / 60);
    EXPECT_EQ(seen.size(), 1u) << "heard once";
    engine.DestroyImmediate(roomObject);
  }
}

// A room of the scene: its box, a world-space canvas just in front of it whose pointer area
// takes taps on the whole room, and a figure standing inside it that takes taps of its own.
TEST_F(UiInputTest, AFigureInARoomTakesThePressBeforeTheRoomButNotBeforeControlsOverIt) {
  Camera& camera = engine.CreateObject("Main Camera").AddComponent<Camera>();
  camera.isMainCamera = true;
  camera.SetPixelSize(kWidth, kHeight);
  camera.transform().localPosition = {0, 0, -10};
  GameObject& roomObject = engine.CreateObject("Room");
  roomObject.AddComponent<Renderer>().size = {6, 3, 3};
  GameObject& canvas = engine.CreateObject("Canvas");
  canvas.SetParent(&roomObject);
  canvas.transform().localPosition = {0, 0, -1.8f};
  canvas.AddComponent<ui::RectTransform>().sizeDelta = {600, 300};
  auto& worldCanvas = canvas.AddComponent<ui::Canvas>();
  worldCanvas.renderMode = ui::Canvas::RenderMode::WorldSpace;
  worldCanvas.pixelsPerUnit = 100;
  GameObject& pointer = Child(canvas, "Room Pointer");
  pointer.GetComponent<ui::RectTransform>()->Stretch();
  ui::PointerArea& room = pointer.AddComponent<ui::PointerArea>();
  // The figure, scaled down from its own units, and a button of the room's canvas.
  GameObject& figure = engine.CreateObject("Figure");
  figure.SetParent(&roomObject);
  figure.transform().localPosition = {1, 0, 0};
  figure.transform().localScale = {0.5f, 0.5f, 0.5f};
  figure.AddComponent<Renderer>().size = {1.6f, 2.8f, 0.9f};
  ClickableObject& clickable = figure.AddComponent<ClickableObject>();
  std::vector<std::string> heard;
  room.onPointerDown.AddListener([&] { heard.push_back("room down"); });
  room.onPointerUp.AddListener([&] { heard.push_back("room up"); });
  clickable.onPress.Add(&clickable, [&] { heard.push_back("figure down"); });
  clickable.onRelease.Add(&clickable, [&] { heard.push_back("figure up"); });
  const auto pixelOf = [&](Vector3 world) {
    const Vector3 p = camera.WorldToScreenPoint(world);
    return Vector2{p.x, kHeight - p.y};
  };
  const Vector2 onFigure = pixelOf({1, 0.5f, 0});
  const Vector2 besideIt = pixelOf({-1.5f, 0, 0});
  int clicks = 0;

  const auto tap = [&](Vector2 at) {
    heard.clear();
    UiInput input(nullptr);
    const DrawList frame = Draw();
    input.PointerDown(at, frame);
    engine.Step(1.0 / 60);
    input.PointerUp(at, frame);
    engine.Step(1.0 / 60);
    return heard;
  };
  using Heard = std::vector<std::string>;
  ASSERT_EQ(HitTest(Draw(), onFigure), &room) << "the room's canvas lies over the figure";
  EXPECT_EQ(tap(onFigure), (Heard{"figure down", "figure up"}));
  EXPECT_EQ(tap(besideIt), (Heard{"room down", "room up"}));
  // A finger pressed on the figure and lifted beside it (a drag of the scene) releases
  // nothing; the next tap on it is whole again.
  {
    heard.clear();
    UiInput input(nullptr);
    const DrawList frame = Draw();
    input.PointerDown(onFigure, frame);
    engine.Step(1.0 / 60);
    input.PointerMove(besideIt);
    input.PointerUp(besideIt, frame);
    engine.Step(1.0 / 60);
    engine.Step(1.0 / 60);
    EXPECT_EQ(heard, Heard{"figure down"});
  }
  EXPECT_EQ(tap(onFigure), (Heard{"figure down", "figure up"}));

  // A button of the room's own canvas over the figure still takes its tap.
  ui::Button& build = At(canvas, "Build", {350, 0, 250, 300}).AddComponent<ui::Button>();
  build.onClick.AddListener([&clicks] { ++clicks; });
  EXPECT_EQ(tap(onFigure), Heard{});
  EXPECT_EQ(clicks, 1);
  build.gameObject().SetActive(false);
  EXPECT_EQ(tap(onFigure), (Heard{"figure down", "figure up"}));

  // So does the interface: a button over the figure, and a pop-up's panel over everything.
  GameObject& hudCanvas = Screen("HUD", 1);
  ui::Button& hud = At(hudCanvas, "HUD Button", {onFigure.x - 20, onFigure.y - 20, 40, 40}).AddComponent<ui::Button>();
  hud.onClick.AddListener([&clicks] { ++clicks; });
  EXPECT_EQ(tap(onFigure), Heard{});
  EXPECT_EQ(clicks, 2);
  hud.gameObject().SetActive(false);
  // A tap area of the interface is no part of the scene: it keeps its tap.
  ui::PointerArea& panelArea = At(hudCanvas, "HUD Area", {onFigure.x - 20, onFigure.y - 20, 40, 40})
                                   .AddComponent<ui::PointerArea>();
  panelArea.onPointerDown.AddListener([&] { heard.push_back("interface down"); });
  EXPECT_EQ(tap(onFigure), Heard{"interface down"});
  panelArea.gameObject().SetActive(false);
  GameObject& popup = Screen("Pop-up", 5);
  popup.AddComponent<ui::Image>();
  EXPECT_EQ(tap(onFigure), Heard{});
  EXPECT_EQ(tap(besideIt), Heard{});
  popup.SetActive(false);
  EXPECT_EQ(tap(onFigure), (Heard{"figure down", "figure up"}));
}

TEST_F(UiInputTest, AClickedFieldTakesTypingWithinItsLimitUntilSubmittedOrLeft) {
  ui::InputField& field = At(screen, "Name", {0, 0, 1080, 100}).AddComponent<ui::InputField>();
  field.characterLimit = 4;
  std::string submitted;
  field.onEndEdit.AddListener([&](const std::string& s) { submitted = s; });
  int clicks = 0;
  ButtonAt("Elsewhere", {0, 1000, 1080, 100}, clicks);
  UiInput input(nullptr);
  const DrawList frame = Draw();

  input.TextTyped("ignored");  // nothing focused
  EXPECT_EQ(field.text, "");
  input.PointerDown({50, 50}, frame);
  input.PointerUp({50, 50}, frame);
  EXPECT_EQ(input.state().focused.get(), &field);
  input.TextTyped("Zoë");
  input.TextTyped("!!");  // one fits
  EXPECT_EQ(field.text, "Zoë!");
  input.Backspace();
  input.Backspace();  // a whole two-byte character
  EXPECT_EQ(field.text, "Zo");
  input.Submit();
  EXPECT_EQ(submitted, "Zo");
  EXPECT_EQ(input.state().focused.get(), nullptr);

  input.PointerDown({50, 50}, frame);
  input.PointerUp({50, 50}, frame);
  input.PointerDown({50, 1050}, frame);  // a press elsewhere drops the focus
  EXPECT_EQ(input.state().focused.get(), nullptr);
  input.PointerUp({50, 1050}, frame);
  EXPECT_EQ(clicks, 1);

  input.PointerDown({50, 50}, frame);
  input.PointerUp({50, 50}, frame);
  engine.DestroyImmediate(field.gameObject());
  input.TextTyped("x");
  input.Backspace();
  input.Submit();
  EXPECT_EQ(input.state().focused.get(), nullptr);
}

// A control of the game's own that takes taps and drags, logging them.
class DragControl : public ui::Selectable, public IPointerClickHandler, public IDragHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerClick(const PointerEventData& data) override {
    log->push_back("click" + std::string(data.frame ? " with frame" : ""));
  }
  void OnBeginDrag(const PointerEventData&) override { log->push_back("begin drag"); }
  void OnEndDrag(const PointerEventData&) override { log->push_back("end drag"); }
};

TEST_F(UiInputTest, APressThatMovesTenPixelsIsADragWhoseEndComesAfterTheTap) {
  std::vector<std::string> log;
  auto& control = At(screen, "Handle", {0, 0, 400, 400}).AddComponent<DragControl>();
  control.log = &log;
  // Inside it, a child's image takes the press; the drag still reaches the control.
  At(control.gameObject(), "Grip", {0, 0, 100, 100}).AddComponent<ui::Image>();
  UiInput input(nullptr);
  const DrawList frame = Draw();

  struct Case {
    const char* name;
    std::vector<Vector2> moves;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"a tap", {}, {"click with frame"}},
      {"a wobble under the threshold", {{59, 50}, {50, 59}}, {"click with frame"}},
      {"a drag, begun once", {{50, 60}, {80, 80}}, {"begin drag", "click with frame", "end drag"}},
  };
  for (const Case& c : cases) {
    log.clear();
    input.PointerDown({50, 50}, frame);
    for (Vector2 move : c.moves) input.PointerMove(move);
    input.PointerUp({50, 50}, frame);
    EXPECT_EQ(log, c.log) << c.name;
  }

  // A drag of a plain button ends nowhere and still clicks it.
  int clicks = 0;
  ButtonAt("Plain", {500, 0, 400, 400}, clicks);
  const DrawList again = Draw();
  log.clear();
  input.PointerDown({600, 50}, again);
  input.PointerMove({700, 50});
  input.PointerUp({600, 50}, again);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.empty());

  // A control that can't be used takes no tap through SendClick either.
  control.interactable = false;
  EXPECT_FALSE(SendClick(control, {}));
  EXPECT_TRUE(log.empty());
}

TEST_F(UiInputTest, WheelStepsGoToTheZoom) {
  UiInput input(nullptr);
  const DrawList frame;
  input.Wheel(1, frame);  // no listener yet
  float total = 0;
  input.onWheel = [&](float steps) { total += steps; };
  input.Wheel(1, frame);
  input.Wheel(-2, frame);
  EXPECT_EQ(total, -1);
}

}  // namespace
}  // namespace engine::render
