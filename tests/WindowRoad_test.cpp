// The client's screens drawn off screen as the window shows them: what the draw list places
// must show in the pixels, and a click where a button is drawn must reach it.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/SceneDrawing.h"
#include "app/Scenes.h"
#include "app/WindowedClient.h"
#include "core/ErrorManagerPopup.h"
#include "core/GameEvents.h"
#include "engine/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlWindow.h"
#include "engine/ui/Query.h"
#include "engine/ui/Screen.h"
#include "tests/RoadTest.h"
#include "ui/GameHUD.h"
#include "ui/StartScreens.h"

namespace burrow::tests {
namespace {

using engine::render::DrawItem;
using engine::render::DrawList;
using engine::render::PixelRect;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class WindowRoadTest : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    engine::ui::Screen::SetSize(kWidth, kHeight);
    std::string error;
    window_ = engine::render::SdlWindow::Open({.width = kWidth, .height = kHeight, .visible = false}, error);
    ASSERT_TRUE(window_) << error;
  }
  void TearDown() override {
    RoadTest::TearDown();
    window_.reset();
    engine::ui::Screen::SetSize(1080, 1920);
  }

  // Starts the client and runs its first frames in the start scene.
  void StartClient() {
    client_ = std::make_unique<Client>(ClientOptions{.dataDir = dir_.string(), .localBackend = backend_}, clock_);
    ASSERT_TRUE(client_->Start());
    InstallTouches();
    Step();
  }
  void InstallTouches() {
    client_->engine().input().SetSource(touches_);
  }

  const DrawList& Draw() {
    engine::render::DrawOptions options;
    options.ui = input_.state();
    options.describe = DescribeSceneObject;
    options.canvasScale = CanvasScaleFor(kWidth, kHeight);
    frame_ = engine::render::BuildDrawList(client_->engine(), kWidth, kHeight, options);
    window_->Render(frame_);
    pixels_ = window_->ReadPixels();
    return frame_;
  }

  // Pixels inside `r` that differ from the frame's background.
  int Lit(const PixelRect& r) const {
    const engine::Color32 bg{static_cast<uint8_t>(frame_.background.r * 255 + 0.5f),
                             static_cast<uint8_t>(frame_.background.g * 255 + 0.5f),
                             static_cast<uint8_t>(frame_.background.b * 255 + 0.5f), 255};
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(kHeight, static_cast<int>(r.y + r.h)); ++y) {
      for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(kWidth, static_cast<int>(r.x + r.w)); ++x) {
        const engine::Color32 c = pixels_.at(x, y);
        n += (std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) > 24) ? 1 : 0;
      }
    }
    return n;
  }

  // The drawn text item of `text`, checked to be on the window and showing pixels.
  void ExpectTextShown(const engine::ui::Text* text) {
    ASSERT_TRUE(text);
    const DrawItem* item = frame_.Find(*text, DrawItem::Kind::Text);
    ASSERT_TRUE(item) << text->text;
    EXPECT_GT(item->rect.w, 0);
    EXPECT_GT(Lit(item->rect), 20) << text->text;
  }

  // Presses and releases at the centre of where `button` is drawn, as the window would.
  void ClickDrawn(const engine::ui::Button& button) {
    const DrawItem* item = frame_.Find(button);
    ASSERT_TRUE(item);
    const engine::Vector2 centre{item->rect.x + item->rect.w / 2, item->rect.y + item->rect.h / 2};
    input_.PointerDown(centre, frame_);
    Step();
    input_.PointerUp(centre, frame_);
    Step();
  }

  std::unique_ptr<engine::render::SdlWindow> window_;
  std::shared_ptr<engine::PointerTouches> touches_ = std::make_shared<engine::PointerTouches>();
  engine::render::UiInput input_{touches_};
  DrawList frame_;
  engine::render::FramePixels pixels_;
};

engine::ui::Text* TextReading(engine::GameObject& root, std::string_view name) {
  return engine::ui::FindControl<engine::ui::Text>(root, name);
}

TEST_F(WindowRoadTest, TheSplashsErrorScreenShowsAndItsResetButtonAnswersAClick) {
  StartClient();
  ASSERT_EQ(client_->engine().activeScene().buildIndex, kStartScene);
  auto* splash = client_->engine().FindObjectOfType<SplashScreenManager>();
  ASSERT_TRUE(splash);
  GameEvents::OnPlayfabError.Invoke();
  Step();
  ASSERT_TRUE(splash->shown());
  Draw();
  ExpectTextShown(TextReading(splash->gameObject(), "Title"));
  engine::ui::Button* reset = engine::ui::FindButton(client_->engine(), "RESET PROFILE");
  ASSERT_TRUE(reset);
  const DrawItem* drawn = frame_.Find(*reset);
  ASSERT_TRUE(drawn);
  EXPECT_GT(Lit(drawn->rect), 100);

  ClickDrawn(*reset);
  EXPECT_NE(splash->_txtResponse->text, "");
}

TEST_F(WindowRoadTest, TheStartScreensClearDataAsksInReadableTextAndOnlyYesWipes) {
  ASSERT_TRUE(Launch());
  InstallTouches();
  engine::Engine& engine = client_->engine();
  int wipes = 0;
  GameEvents::CleanAllData.Add(this, [&wipes] { ++wipes; });
  auto* screen = engine.FindObjectOfType<StartScreen>();
  ASSERT_TRUE(screen && screen->shown());
  Draw();
  ExpectTextShown(engine::ui::FindControl<engine::ui::Text>(screen->gameObject(), "Title"));
  engine::ui::Button* clear = engine::ui::FindButton(engine, "CLEAR DATA");
  ASSERT_TRUE(clear);
  ExpectTextShown(TextReading(clear->gameObject(), "Label"));
  ClickDrawn(*clear);
  EXPECT_EQ(wipes, 0);

  Draw();
  ExpectTextShown(engine::ui::FindControl<engine::ui::Text>(screen->gameObject(), "Question"));
  EXPECT_EQ(engine::ui::FindControl<engine::ui::Text>(screen->gameObject(), "Question")->text, "Delete your progress?");
  for (const char* answer : {"Yes", "No"}) {
    engine::ui::Button* button = engine::ui::FindButton(engine, answer);
    ASSERT_TRUE(button) << answer;
    ExpectTextShown(TextReading(button->gameObject(), "Label"));
  }
  ClickDrawn(*engine::ui::FindButton(engine, "No"));
  EXPECT_EQ(wipes, 0);
  Draw();
  ClickDrawn(*engine::ui::FindButton(engine, "CLEAR DATA"));
  Draw();
  ClickDrawn(*engine::ui::FindButton(engine, "Yes"));
  GameEvents::CleanAllData.RemoveAll(this);
  EXPECT_EQ(wipes, 1);
}

TEST_F(WindowRoadTest, TheGameScenesHudAndTheFatalErrorScreenShowAndTheirButtonsAnswerClicks) {
  ASSERT_TRUE(Launch());
  InstallTouches();
  engine::Engine& engine = client_->engine();
  // The start screen lies over the HUD until its drawn button is clicked.
  Draw();
  engine::ui::Button* start = engine::ui::FindButton(engine, "START");
  ASSERT_TRUE(start);
  ExpectTextShown(TextReading(start->gameObject(), "Label"));
  ClickDrawn(*start);
  StepSeconds(0.5);
  EXPECT_FALSE(engine::ui::FindButton(engine, "START"));

  Draw();
  auto* hud = engine.FindObjectOfType<GameHUD>();
  ASSERT_TRUE(hud && hud->_btnHC);
  const DrawItem* hc = frame_.Find(*hud->_btnHC, DrawItem::Kind::Rect);
  ASSERT_TRUE(hc);
  EXPECT_GT(Lit(hc->rect), 100);
  ExpectTextShown(TextReading(hud->_btnHC->gameObject(), "Label"));
  // The footer's tabs along the bottom, their labels readable.
  for (const char* label : {"MARKET", "SHELTER", "MAP"}) {
    engine::ui::Button* tab = engine::ui::FindButton(engine, label);
    ASSERT_TRUE(tab) << label;
    const DrawItem* item = frame_.Find(*tab, DrawItem::Kind::Rect);
    ASSERT_TRUE(item) << label;
    EXPECT_GT(item->rect.y, kHeight / 2) << label;
    ExpectTextShown(TextReading(tab->gameObject(), "Label"));
  }

  auto* popup = engine.FindObjectOfType<ErrorManagerPopup>();
  ASSERT_TRUE(popup);
  ErrorManager::GameException report;
  report.origin = ErrorManager::GameExceptionOrigin::BACKEND_ERROR;
  GameEvents::OnThrowException.Invoke(report);
  Step();
  ASSERT_TRUE(popup->shown());
  Draw();
  ExpectTextShown(popup->_txtTitle.get());
  engine::ui::Button* close = engine::ui::FindButton(engine, "CLOSE");
  ASSERT_TRUE(close);
  // Closing leads on with the restart, which rebuilds the scene and the screen with it.
  int restarts = 0;
  GameEvents::OnRestartGame.Add(this, [&restarts] { ++restarts; });
  const engine::Ref<ErrorManagerPopup> shownPopup = popup->refAs<ErrorManagerPopup>();
  ClickDrawn(*close);
  GameEvents::OnRestartGame.RemoveAll(this);
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(shownPopup && shownPopup->shown());
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
